// Trelby, the Apple II keyboard: its keys, separate Shift latches, no LEDs, and two instances
// in one program that each send only to their own receivers.
#include <QLabel>

#include "Keyboard_Fixture.h"

namespace keyboards_test {
namespace {

// Each test starts from a keyboard built from Trelby_Case; SetUp asserts that the recorder is
// connected, so a failed connection stops the test before any click is checked.
class Trelby_Test : public ::testing::Test, public TBench {
protected:
    Trelby_Test() : TBench(Trelby_Case) {}
    void SetUp() override { ASSERT_TRUE(Connect_Recorder()); }
};

// One expected result per key: the widget name to click, the code it must send and the name that
// must come with it.
struct TKey_Case {
    const char* Key;
    int Code;
    const char* Name;
};

TEST_F(Trelby_Test, Keys_Send_Their_Lower_Legend_And_With_The_Right_Shift_The_Upper_One) {
    struct TCase {
        const char* Key;
        char Plain, Shifted;
    };
    // Plain is what a lone click sends and Shifted what follows a Right_Shift click; lettered keys
    // send lower case plain and upper case shifted, so "Key_BELL G" gives 'g' then 'G', while
    // Escape, Return and Space send 27, 13 and 32 either way.
    const TCase Cases[] = {
        {"Key_\" 2", '2', '"'},   {"Key_' 7", '7', '\''},    {"Key_0", '0', '0'},
        {"Key_* :", ':', '*'},    {"Key_= -", '-', '='},     {"Key_@ P", 'p', '@'},
        {"Key_^ N", 'n', '^'},    {"Key_BELL G", 'g', 'G'},  {"Key_+ ;", ';', '+'},
        {"Key_Q", 'q', 'Q'},      {"Escape_Button", 27, 27}, {"Return_Button", 13, 13},
        {"Space_Button", 32, 32},
    };
    for (const TCase& C : Cases) {
        const auto [Code, Name] = Sent_By(C.Key);
        EXPECT_EQ(Code, uint8_t(C.Plain)) << C.Key;
        // A printable key's name is the one-character string of its plain code.
        EXPECT_EQ(Name, std::string(1, C.Plain)) << C.Key;
        // The latched Right_Shift (131) goes down first and comes up last, wrapping the key's down
        // and up events, so one shifted key press makes four events.
        EXPECT_EQ(Clicks({"Right_Shift_Button", C.Key}),
                  (TEvents{Event(131, 1), Event(uint8_t(C.Shifted), 1),
                           Event(uint8_t(C.Shifted), 0), Event(131, 0)}))
            << C.Key;
    }
}

TEST_F(Trelby_Test, Special_Keys_Send_Their_Codes_Named_By_The_Key_Name_Table) {
    // REPT sends code 0 but still carries its own name.
    const TKey_Case Cases[] = {
        {"Key_RESET", 133, "RESET"},
        {"Key_REPT", 0, "REPT"},
        {"Left_Button", 128, "LEFT"},
        {"Right_Button", 129, "RIGHT"},
    };
    for (const TKey_Case& C : Cases) {
        const auto [Code, Name] = Sent_By(C.Key);
        EXPECT_EQ(Code, C.Code) << C.Key;
        EXPECT_EQ(Name, C.Name) << C.Key;
    }
}

TEST_F(Trelby_Test, Both_Shifts_Latch_And_Let_Go_Right_Then_Left_Then_Control) {
    // Control with A sends code 1; after the key, the latches let go in the order right shift,
    // left shift, control, not the order they were set.
    EXPECT_EQ(Clicks({"Left_Shift_Button", "Right_Shift_Button", "Control_Button", "Key_A"}),
              (TEvents{Event(130, 1), Event(131, 1), Event(132, 1), Event(1, 1), Event(1, 0),
                       Event(131, 0), Event(130, 0), Event(132, 0)}));
    // Only key-downs add a name: eight events but four names, the last being the one-character
    // name of code 1.
    EXPECT_EQ(Recorder.Names,
              (std::vector<std::string>{"LEFT_SHIFT", "RIGHT_SHIFT", "CONTROL", "\x01"}));
}

TEST_F(Trelby_Test, The_LED_Slots_Keep_Their_Defaults) {
    // Slot 0 has no LED name, an unknown LED cannot be switched on, and the page holds no label to
    // show one.
    EXPECT_EQ(Keys->Get_LED_Name(0), nullptr);
    Keys->Set_LED_State("ANY", true);
    EXPECT_FALSE(Keys->Get_LED_State("ANY"));
    EXPECT_TRUE(Board.Page->findChildren<QLabel*>().isEmpty());
}

TEST_F(Trelby_Test, Two_Instances_Each_Send_Only_To_Their_Own_Receivers) {
    TRecording_UI Second_Host;
    // Built from the same file but with its own host and recorder, so anything sent across
    // instances would show up in the wrong recorder.
    TKeyboard_Instance Second(Trelby_Case.File, &Second_Host);
    ASSERT_NE(Second.KB, nullptr);
    ASSERT_NE(Second.KB, Board.KB);
    TRecorder Second_Recorder;
    Second_Recorder.Keyboard_Of = Second.KB;
    ASSERT_EQ(Second.KB->Connect_Input(&Second_Recorder).Code, 0);

    Board.Click("Key_Q");
    Second.Click("Key_RESET");
    Second.Click("Key_RESET");
    EXPECT_EQ(Recorder.Events, (TEvents{Event('q', 1), Event('q', 0)}));
    EXPECT_EQ(Recorder.Names, std::vector<std::string>{"q"});
    // Two RESET clicks give a down and an up each, so four events but only two names.
    EXPECT_EQ(Second_Recorder.Events.size(), 4u);
    EXPECT_EQ(Second_Recorder.Names, (std::vector<std::string>{"RESET", "RESET"}));
    // Latches are each window's own too.
    Second.Click("Left_Shift_Button");
    EXPECT_TRUE(Second.Latched("Left_Shift_Button"));
    EXPECT_FALSE(Board.Latched("Left_Shift_Button"));
    // The inspection nodes show each its own host.
    TCOM_Debug_Interface* Node = Second.KB->Debugger();
    ASSERT_NE(Node, nullptr);
    TCOM_Debug_Interface* UI_Node = Node->Child(3);
    ASSERT_NE(UI_Node, nullptr);
    // The expected title uses the host's address taken as a TUI_Interface*; with multiple
    // inheritance that pointer need not equal the TRecording_UI address.
    EXPECT_EQ(std::string(UI_Node->Get_Title()),
              "_UI = " + std::to_string(reinterpret_cast<uintptr_t>(
                             static_cast<TUI_Interface*>(&Second_Host))));
    // Both inspection nodes are released, the child before its parent.
    UI_Node->Kill();
    Node->Kill();
}

} // namespace
} // namespace keyboards_test
