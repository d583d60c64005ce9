// Kelvo, the PC 108-key keyboard: what each key sends under which name, the four latch groups,
// the order in which modifiers let go after a character, and the lock LEDs.
#include <QImage>

#include "Keyboard_Fixture.h"

namespace keyboards_test {
namespace {

// Builds the bench for the Kelvo case and connects the recorder before each test, stopping the
// test if that fails.
class Kelvo_Test : public ::testing::Test, public TBench {
protected:
    Kelvo_Test() : TBench(Kelvo_Case) {}
    void SetUp() override { ASSERT_TRUE(Connect_Recorder()); }
};

struct TKey_Case {
    const char* Key;
    int Code;
    const char* Name;
};

// The lower legend is the character sent, so "! 1" sends '1' and "\" '" sends the apostrophe.
TEST_F(Kelvo_Test, Character_Keys_Send_Their_Lower_Legend_Or_Their_Special_Character) {
    const TKey_Case Cases[] = {
        {"Key_Q", 'q', "q"},           {"Key_Z", 'z', "z"},           {"Key_~ `", '`', "`"},
        {"Key_! 1", '1', "1"},         {"Key_) 0", '0', "0"},         {"Key__ -", '-', "-"},
        {"Key_+ =", '=', "="},         {"Key_| \\", '\\', "\\"},      {"Key_{ [", '[', "["},
        {"Key_} ]", ']', "]"},         {"Key_: ;", ';', ";"},         {"Key_\" '", '\'', "'"},
        {"Key_< ,", ',', ","},         {"Key_> .", '.', "."},         {"Key_? /", '/', "/"},
        {"Key_Tab", 9, "\t"},          {"Escape_Button", 27, "\x1B"}, {"Return_Button", 13, "\r"},
        {"Backspace_Button", 8, "\b"}, {"Space_Button", 32, " "},     {"Key_Delete", 127, "\x7F"},
    };
    for (const TKey_Case& C : Cases) {
        const auto [Code, Name] = Sent_By(C.Key);
        EXPECT_EQ(Code, C.Code) << C.Key;
        EXPECT_EQ(Name, C.Name) << C.Key;
    }
}

// Right Shift here is code 135, not Dastra's 136. Tab, Space and Return keep their codes under
// Shift.
TEST_F(Kelvo_Test, The_Right_Shift_Gives_The_Upper_Legend_But_Not_To_Special_Characters) {
    const TKey_Case Cases[] = {
        {"Key_~ `", '~', "~"}, {"Key_@ 2", '@', "@"},     {"Key_& 7", '&', "&"},
        {"Key__ -", '_', "_"}, {"Key_| \\", '|', "|"},    {"Key_\" '", '"', "\""},
        {"Key_? /", '?', "?"}, {"Key_Q", 'Q', "Q"},       {"Return_Button", 13, "\r"},
        {"Key_Tab", 9, "\t"},  {"Space_Button", 32, " "},
    };
    for (const TKey_Case& C : Cases) {
        // Shift presses, the character presses and releases, and then Shift lets go.
        const TEvents Heard = Clicks({"Right_Shift_Button", C.Key});
        EXPECT_EQ(Heard,
                  (TEvents{Event(135, 1), Event(C.Code, 1), Event(C.Code, 0), Event(135, 0)}))
            << C.Key;
        EXPECT_EQ(Recorder.Names, (std::vector<std::string>{"RIGHT_SHIFT", C.Name})) << C.Key;
    }
}

// Names come from an upper-cased caption (PRINT SCREEN SYSRQ) or from the key-name table
// (CAPS_LOCK, NKP_ names). Keypad keys whose object names end in a blank still need that blank to
// be found. Codes run from 128 (LEFT) up to 181 (NUM LOCK), and the keypad runs 165..180.
TEST_F(Kelvo_Test, Special_Keys_Send_Their_Tag_Named_By_Caption_Or_By_The_Key_Name_Table) {
    const TKey_Case Cases[] = {
        {"Key_F1", 142, "F1"},
        {"Key_F5", 146, "F5"},
        {"Key_F12", 153, "F12"},
        {"Key_Wake Up", 162, "WAKE UP"},
        {"Key_Sleep", 160, "SLEEP"},
        {"Key_Power", 161, "POWER"},
        {"Key_Print Screen SysRq", 154, "PRINT SCREEN SYSRQ"},
        {"Key_Scroll Lock", 155, "SCROLL LOCK"},
        {"Key_Pause", 156, "PAUSE"},
        {"Key_Insert", 157, "INSERT"},
        {"Key_Home", 158, "HOME"},
        {"Key_Page Up", 164, "PAGE UP"},
        {"Key_End", 159, "END"},
        {"Key_Page Down", 163, "PAGE DOWN"},
        {"Key_Num Lock", 181, "NUM LOCK"},
        {"Shift_Lock_Button", 133, "CAPS_LOCK"},
        {"Popup_Button", 132, "POPUP"},
        {"Up_Button", 130, "UP"},
        {"Down_Button", 131, "DOWN"},
        {"Left_Button", 128, "LEFT"},
        {"Right_Button", 129, "RIGHT"},
        {"Key_/", 179, "NKP_/"},
        {"Key_*", 180, "NKP_*"},
        {"Key_-", 178, "NKP_-"},
        {"Key_+", 176, "NKP_+"},
        {"Key_Enter", 175, "NKP_ENTER"},
        {"Key_7 Home", 172, "NKP_7"},
        {"Key_8 ", 173, "NKP_8"},
        {"Key_9 PgUp", 174, "NKP_9"},
        {"Key_4 ", 169, "NKP_4"},
        {"Key_5 ", 170, "NKP_5"},
        {"Key_6 ", 171, "NKP_6"},
        {"Key_1 End", 166, "NKP_1"},
        {"Key_2 ", 167, "NKP_2"},
        {"Key_3 PgDn", 168, "NKP_3"},
        {"Key_0 Ins", 165, "NKP_0"},
        {"Key_. Del", 177, "NKP_."},
    };
    for (const TKey_Case& C : Cases) {
        const auto [Code, Name] = Sent_By(C.Key);
        EXPECT_EQ(Code, C.Code) << C.Key;
        EXPECT_EQ(Name, C.Name) << C.Key;
    }
    // The queued name of the Print Screen key is the key-name table's.
    EXPECT_STREQ(Keys->Get_Key_Name(154), "PRINT SCREEN SYSRQ");
}

TEST_F(Kelvo_Test, Special_Keys_Leave_The_Modifiers_Latched) {
    // Function and arrow keys send a press and a release but leave Left Control (136) latched. A
    // character key would release it.
    EXPECT_EQ(Clicks({"Left_Control_Button", "Key_F5", "Up_Button"}),
              (TEvents{Event(136, 1), Event(146, 1), Event(146, 0), Event(130, 1), Event(130, 0)}));
    EXPECT_TRUE(Board.Latched("Left_Control_Button"));
}

TEST_F(Kelvo_Test, The_Other_Key_Of_A_Latch_Group_Releases_The_First_Before_Its_Own_Press) {
    // First is clicked, and then Second is clicked from the same latch group. Second_Name is the
    // only name expected afterwards.
    struct TGroup_Case {
        const char* First;
        int First_Code;
        const char* Second;
        int Second_Code;
        const char* Second_Name;
    };
    const TGroup_Case Cases[] = {
        {"Left_Shift_Button", 134, "Right_Shift_Button", 135, "RIGHT_SHIFT"},
        {"Right_Shift_Button", 135, "Left_Shift_Button", 134, "LEFT_SHIFT"},
        {"Left_Control_Button", 136, "Right_Control_Button", 137, "RIGHT_CONTROL"},
        {"Left_Alt_button", 138, "Right_Alt_Button", 139, "RIGHT_ALT"},
        {"Right_Windows_Button", 141, "Left_Windows_Button", 140, "LEFT_WINDOWS"},
    };
    for (const TGroup_Case& C : Cases) {
        Clicks({C.First});
        // Switching within a group releases the first key before the second is pressed. The
        // release adds no name.
        EXPECT_EQ(Clicks({C.Second}), (TEvents{Event(C.First_Code, 0), Event(C.Second_Code, 1)}))
            << C.Second;
        EXPECT_EQ(Recorder.Names, std::vector<std::string>{C.Second_Name});
        EXPECT_FALSE(Board.Latched(C.First)) << C.First;
        EXPECT_TRUE(Board.Latched(C.Second)) << C.Second;
        // A second click on a latched key releases it.
        Clicks({C.Second}); // lets go again
        EXPECT_FALSE(Board.Latched(C.Second)) << C.Second;
    }
    // Keys of different groups latch together.
    Clicks({"Left_Shift_Button", "Left_Control_Button", "Left_Alt_button"});
    // Keys from the shift, control and alt groups all latch together: three presses and no
    // releases.
    EXPECT_EQ(Recorder.Events, (TEvents{Event(134, 1), Event(136, 1), Event(138, 1)}));
}

TEST_F(Kelvo_Test, After_A_Character_Every_Latched_Modifier_Lets_Go_Shift_Windows_Alt_Ctrl) {
    // Modifiers let go in the order Shift, Windows, Alt, Control, not in the order they were
    // pressed.
    const TEvents Heard = Clicks({"Right_Control_Button", "Left_Alt_button", "Right_Windows_Button",
                                  "Right_Shift_Button", "Key_Q"});
    // Ctrl on a capital Q: 81 - 64.
    EXPECT_EQ(Heard,
              (TEvents{Event(137, 1), Event(138, 1), Event(141, 1), Event(135, 1), Event(17, 1),
                       Event(17, 0), Event(135, 0), Event(141, 0), Event(138, 0), Event(137, 0)}));
    // The queued name of the control character is the character itself.
    EXPECT_EQ(Recorder.Names, (std::vector<std::string>{"RIGHT_CONTROL", "LEFT_ALT",
                                                        "RIGHT_WINDOWS", "RIGHT_SHIFT", "\x11"}));
    for (const char* Key :
         {"Right_Control_Button", "Left_Alt_button", "Right_Windows_Button", "Right_Shift_Button"})
        EXPECT_FALSE(Board.Latched(Key)) << Key;
}

// LED names ignore case: "num lock" lights Num Lock, and "Num Lock" reads it back. All three LEDs
// start unlit.
TEST_F(Kelvo_Test, LED_Names_Are_Upper_Cased_And_Each_LED_Shows_Its_State) {
    QWidget* Num = Board.Page->findChild<QWidget*>("Num_Lock_LED");
    QWidget* Caps = Board.Page->findChild<QWidget*>("Caps_Lock_LED");
    QWidget* Scroll = Board.Page->findChild<QWidget*>("Scroll_Lock_LED");
    ASSERT_NE(Num, nullptr);
    ASSERT_NE(Caps, nullptr);
    ASSERT_NE(Scroll, nullptr);
    for (QWidget* LED : {Num, Caps, Scroll})
        EXPECT_FALSE(LED->property("lit").toBool()) << LED->objectName().toStdString();

    Keys->Set_LED_State("num lock", true);
    EXPECT_TRUE(Num->property("lit").toBool());
    EXPECT_TRUE(Keys->Get_LED_State("NUM LOCK"));
    EXPECT_TRUE(Keys->Get_LED_State("Num Lock"));
    EXPECT_FALSE(Keys->Get_LED_State("CAPS LOCK"));
    Keys->Set_LED_State("Scroll Lock", true);
    EXPECT_TRUE(Scroll->property("lit").toBool());
    Keys->Set_LED_State("NUM LOCK", false);
    EXPECT_FALSE(Num->property("lit").toBool());
    EXPECT_FALSE(Keys->Get_LED_State("NUM LOCK"));
    // Other names change nothing, and the lock keys only send their codes.
    Keys->Set_LED_State("NUMLOCK", true);
    Keys->Set_LED_State(nullptr, true);
    EXPECT_FALSE(Keys->Get_LED_State("NUMLOCK"));
    EXPECT_FALSE(Keys->Get_LED_State(nullptr));
    // Clicking a lock key sends only its code and leaves its LED unlit.
    Board.Click("Key_Num Lock");
    Board.Click("Shift_Lock_Button");
    EXPECT_FALSE(Num->property("lit").toBool());
    EXPECT_FALSE(Caps->property("lit").toBool());
}

// The white pixels of a key as drawn.
int White_Pixels(QWidget* Key) {
    // Counts the pixels of the key's rendering whose lightness is above 200 on the 0..255 scale.
    const QImage Image = Key->grab().toImage();
    int White = 0;
    for (int Y = 0; Y < Image.height(); ++Y)
        for (int X = 0; X < Image.width(); ++X)
            if (Image.pixelColor(X, Y).lightness() > 200) ++White;
    return White;
}

TEST_F(Kelvo_Test, Picture_Keys_Draw_A_Picture_And_A_Latched_Key_Is_Drawn_Down) {
    // Picture keys have no legend text yet draw more than 40 light pixels. Space draws none, which
    // shows a plain frame has no light pixels.
    for (const char* Key :
         {"Backspace_Button", "Left_Windows_Button", "Right_Windows_Button", "Popup_Button",
          "Up_Button", "Down_Button", "Left_Button", "Right_Button"}) {
        EXPECT_TRUE(Board.Key(Key)->text().isEmpty()) << Key;
        // The frame's edges are gray; the picture is white.
        EXPECT_GT(White_Pixels(Board.Key(Key)), 40) << Key;
    }
    EXPECT_EQ(White_Pixels(Board.Key("Space_Button")), 0);

    QWidget* Shift = Board.Key("Left_Shift_Button");
    // Latching Left Shift changes its rendering, so the up and down images differ.
    const QImage Up = Shift->grab().toImage();
    Board.Click("Left_Shift_Button");
    const QImage Down = Shift->grab().toImage();
    EXPECT_NE(Up, Down);
    // Legends split at blanks into lines; an underscore shows as a blank only when drawn.
    EXPECT_EQ(Board.Key("Key_! 1")->text(), "!\n1");
    EXPECT_EQ(Board.Key("Key_Print Screen SysRq")->text(), "Print\nScreen\nSysRq");
    // The underscore stays in the legend text.
    EXPECT_EQ(Board.Key("Shift_Lock_Button")->text(), "Caps_lock");
}

} // namespace
} // namespace keyboards_test
