// Dastra, the LA120 keyboard: its keys, the two Shift keys and CAPS LOCK that latch on their
// own, the order of releases after a character, LED names compared exactly, and the set-up
// display that memory-space writes fill.
#include <QLabel>

#include "Keyboard_Fixture.h"

namespace keyboards_test {
namespace {

// Builds the bench for the Dastra case. SetUp stops the test if the recorder cannot be connected,
// so every test reads recorded events.
class Dastra_Test : public ::testing::Test, public TBench {
protected:
    Dastra_Test() : TBench(Dastra_Case) {}
    void SetUp() override { ASSERT_TRUE(Connect_Recorder()); }
};

// Key is the widget's object name, Code is the key code sent and Name is the queued name.
struct TKey_Case {
    const char* Key;
    int Code;
    const char* Name;
};

// A letter key with a control legend, such as "BELL G", still sends its lower-case letter. Control
// keys send their ASCII codes: 9, 27, 13, 10, 8 and 127.
TEST_F(Dastra_Test, Character_Keys_Send_Their_Lower_Legend_Or_Their_Special_Character) {
    const TKey_Case Cases[] = {
        {"Key_Q", 'q', "q"},         {"Key_BELL G", 'g', "g"},      {"Key_VT K", 'k', "k"},
        {"Key_FF L", 'l', "l"},      {"Key_+ ;", ';', ";"},         {"Key_* :", ':', ":"},
        {"Key_| \\", '\\', "\\"},    {"Key_~ `", '`', "`"},         {"Key_@ 2", '2', "2"},
        {"Key_TAB", 9, "\t"},        {"Escape_Button", 27, "\x1B"}, {"Return_Button", 13, "\r"},
        {"Key_LINE FEED", 10, "\n"}, {"Backspace_Button", 8, "\b"}, {"Key_DELETE", 127, "\x7F"},
        {"Space_Button", 32, " "},
    };
    for (const TKey_Case& C : Cases) {
        const auto [Code, Name] = Sent_By(C.Key);
        EXPECT_EQ(Code, C.Code) << C.Key;
        EXPECT_EQ(Name, C.Name) << C.Key;
    }
}

TEST_F(Dastra_Test, The_Right_Shift_Gives_The_Upper_Legend_But_Not_To_Special_Characters) {
    const TKey_Case Cases[] = {
        {"Key_+ ;", '+', "+"},       {"Key_* :", '*', "*"}, {"Key_@ 2", '@', "@"},
        {"Key_BELL G", 'G', "G"},    {"Key_Q", 'Q', "Q"},   {"Return_Button", 13, "\r"},
        {"Key_LINE FEED", 10, "\n"},
    };
    for (const TKey_Case& C : Cases) {
        // Right Shift (136) is pressed first and released only after the character's press and
        // release. Return and Line Feed keep their codes under Shift.
        EXPECT_EQ(Clicks({"Right_Shift_Button", C.Key}),
                  (TEvents{Event(136, 1), Event(C.Code, 1), Event(C.Code, 0), Event(136, 0)}))
            << C.Key;
        // Only presses add names: the shift, then the character.
        EXPECT_EQ(Recorder.Names, (std::vector<std::string>{"RIGHT_SHIFT", C.Name})) << C.Key;
    }
}

TEST_F(Dastra_Test, Special_Keys_Send_Their_Codes_Named_By_The_Key_Name_Table) {
    // Special keys use codes 128..154, and BREAK sends 0. Keypad digits count up from 141, so
    // Key_5 sends 146. Keypad names carry the NKP_ prefix.
    const TKey_Case Cases[] = {
        {"Key_SET-UP", 132, "SET-UP"},
        {"Key_LINE LOCAL", 128, "LINE LOCAL"},
        {"Key_HERE IS", 129, "HERE IS"},
        {"Key_LOCAL FORM FEED", 130, "LOCAL FORM FEED"},
        {"Key_LOCAL LINE FEED", 131, "LOCAL LINE FEED"},
        {"Key_PF1", 137, "PF1"},
        {"Key_PF4", 140, "PF4"},
        {"Key_BREAK", 0, "BREAK"},
        {"Key_0", 141, "NKP_0"},
        {"Key_1", 142, "NKP_1"},
        {"Key_5", 146, "NKP_5"},
        {"Key_9", 150, "NKP_9"},
        {"Key_.", 151, "NKP_."},
        {"Key_,", 152, "NKP_,"},
        {"Key_-", 153, "NKP_-"},
        {"Key_ENTER", 154, "NKP_ENTER"},
    };
    for (const TKey_Case& C : Cases) {
        const auto [Code, Name] = Sent_By(C.Key);
        EXPECT_EQ(Code, C.Code) << C.Key;
        EXPECT_EQ(Name, C.Name) << C.Key;
    }
}

TEST_F(Dastra_Test, View_Sends_Nothing) {
    // VIEW records no event, and no key is queued.
    EXPECT_TRUE(Clicks({"Key_VIEW"}).empty());
    EXPECT_EQ(Keys->Get_Key(), nullptr);
}

TEST_F(Dastra_Test, Caps_Lock_Latches_Capitals_And_Stays_After_A_Character) {
    // CAPS LOCK (134) turns letters to capitals but leaves digits alone, so "! 1" still sends '1'.
    // It stays latched after a character. The second click sends its release before the next key,
    // and letters go back to lower case.
    EXPECT_EQ(Clicks({"Shift_Lock_Button", "Key_A", "Key_! 1"}),
              (TEvents{Event(134, 1), Event('A', 1), Event('A', 0), Event('1', 1), Event('1', 0)}));
    EXPECT_EQ(Recorder.Names, (std::vector<std::string>{"CAPS LOCK", "A", "1"}));
    EXPECT_TRUE(Board.Latched("Shift_Lock_Button"));
    EXPECT_EQ(Clicks({"Shift_Lock_Button", "Key_A"}),
              (TEvents{Event(134, 0), Event('a', 1), Event('a', 0)}));
    EXPECT_FALSE(Board.Latched("Shift_Lock_Button"));
}

TEST_F(Dastra_Test, Both_Shifts_Latch_And_Let_Go_Right_Then_Left_Then_Control) {
    // Control on A sends 1 (65 - 64). After the character, Right Shift (136) lets go before Left
    // Shift (135), and Control (133) lets go last. CAPS LOCK keeps its latch.
    EXPECT_EQ(Clicks({"Left_Shift_Button", "Right_Shift_Button", "Control_Button",
                      "Shift_Lock_Button", "Key_A"}),
              (TEvents{Event(135, 1), Event(136, 1), Event(133, 1), Event(134, 1), Event(1, 1),
                       Event(1, 0), Event(136, 0), Event(135, 0), Event(133, 0)}));
    EXPECT_FALSE(Board.Latched("Left_Shift_Button"));
    EXPECT_FALSE(Board.Latched("Right_Shift_Button"));
    EXPECT_FALSE(Board.Latched("Control_Button"));
    EXPECT_TRUE(Board.Latched("Shift_Lock_Button"));
}

TEST_F(Dastra_Test, LED_Names_Compare_Exactly_Blank_And_Case_Included) {
    // LED names must match exactly. "on line" lights nothing, and the Local LED answers only to
    // "LOCAL " with its trailing blank.
    QWidget* On_Line = Board.Page->findChild<QWidget*>("On_Line_LED");
    QWidget* Local = Board.Page->findChild<QWidget*>("Local_LED");
    ASSERT_NE(On_Line, nullptr);
    ASSERT_NE(Local, nullptr);
    Keys->Set_LED_State("on line", true);
    EXPECT_FALSE(On_Line->property("lit").toBool());
    EXPECT_FALSE(Keys->Get_LED_State("ON LINE"));
    Keys->Set_LED_State("ON LINE", true);
    EXPECT_TRUE(On_Line->property("lit").toBool());
    EXPECT_TRUE(Keys->Get_LED_State("ON LINE"));
    EXPECT_FALSE(Keys->Get_LED_State("on line"));
    Keys->Set_LED_State("LOCAL", true);
    EXPECT_FALSE(Local->property("lit").toBool());
    Keys->Set_LED_State("LOCAL ", true);
    EXPECT_TRUE(Local->property("lit").toBool());
    EXPECT_TRUE(Keys->Get_LED_State("LOCAL "));
    EXPECT_FALSE(Keys->Get_LED_State("LOCAL"));
    // These LEDs must exist on the page, although no name is tried for them here.
    for (const char* Field :
         {"Alt_Char_Set_LED", "LED_3", "CTS_LED", "DSR_LED", "Setup_LED", "Paper_Out_LED"})
        EXPECT_NE(Board.Page->findChild<QWidget*>(Field), nullptr) << Field;
}

// The display covers addresses 0..15 and shows the highest written address on the left. Writing
// 'A' at 3 gives "A   ", and then 'B' at 0 fills the right end to give "A  B". Writes at 16 or -1
// are outside the width and change nothing. Writes with IO type 1 are ignored. Value 13 or 10 with
// IO type 0 clears the display, whatever the address.
TEST_F(Dastra_Test, Memory_Space_Writes_Within_Its_Width_Fill_The_Set_Up_Display) {
    auto* Display = Board.Page->findChild<QLabel*>("Setup_Display");
    ASSERT_NE(Display, nullptr);
    EXPECT_EQ(Display->text(), "");
    struct TWrite {
        int64_t Address;
        int32_t Value;
        int32_t IO_Type;
        const char* Text; // shown afterwards
    };
    const TWrite Writes[] = {
        {3, 65, 0, "A   "},
        {0, 'B', 0, "A  B"},
        {1, 'C', 1, "A  B"},
        {16, 'D', 0, "A  B"},
        {-1, 'D', 0, "A  B"},
        {15, 'E', 0, "E           A  B"},
        {0, 13, 1, "E           A  B"},
        {7, 13, 0, ""},
        {0, 'F', 0, "F"},
        {0, 10, 0, ""},
    };
    for (const TWrite& W : Writes) {
        const tUEC Result = Board.KB->Write(W.Address, W.Value, 8, W.IO_Type);
        // Every write returns facility -1 and code 0, whether or not it changed the display.
        EXPECT_EQ(Result.Facility, -1);
        EXPECT_EQ(Result.Code, 0);
        EXPECT_EQ(Display->text().toStdString(), W.Text) << W.Address << " " << W.Value;
    }
    // Display writes never reach the recorder as key events.
    EXPECT_TRUE(Recorder.Events.empty());
}

} // namespace
} // namespace keyboards_test
