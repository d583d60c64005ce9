// Keys as the panel's commands see them: Qt's portable key texts, the character each key
// types, and what the window around the panel hears (its key hook first, undo and modified
// changes once each).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/Editor_Commands.h"
#include "tests/support/Case_Name.h"

namespace {

// One key text together with its key, its modifiers and the character it should type; -1 means the
// key types no character.
struct Key_Case {
    const char* Text;
    int32_t Key;
    bool Shift, Ctrl, Alt;
    int32_t Character;
};

class Key_Text : public testing::TestWithParam<Key_Case> {};

TEST_P(Key_Text, Reads_As_The_Key_And_The_Character_It_Types) {
    const Key_Case& C = GetParam();
    tKey_Stroke K;
    ASSERT_TRUE(Parse_Key_Stroke(C.Text, K)) << C.Text;
    EXPECT_EQ(K.Key, C.Key);
    EXPECT_EQ(K.Shift, C.Shift);
    EXPECT_EQ(K.Ctrl, C.Ctrl);
    EXPECT_EQ(K.Alt, C.Alt);
    EXPECT_EQ(K.Character, C.Character);
}

// Letters read as their upper-case key. A Ctrl letter types its control code, such as Ctrl+K as
// 'K' − 64 = 11, and a plain or Ctrl+Alt letter types itself in the case Shift gives. Alt alone,
// Ctrl with a digit, and named keys such as Del or PgDown type nothing. Keys with no name of their
// own, such as "+" or F3, read as Key_Other.
INSTANTIATE_TEST_SUITE_P(
    Cases, Key_Text,
    testing::Values(Key_Case{"Ctrl+K", 'K', false, true, false, 11},
                    Key_Case{"Ctrl+Shift+I", 'I', true, true, false, 9},
                    Key_Case{"Shift+Down", Key_Arrow_Down, true, false, false, -1},
                    Key_Case{"x", 'X', false, false, false, 'x'},
                    Key_Case{"Shift+x", 'X', true, false, false, 'X'},
                    Key_Case{"Return", Key_Enter, false, false, false, 13},
                    Key_Case{"Ctrl+Return", Key_Enter, false, true, false, 13},
                    Key_Case{"Tab", Key_Tab, false, false, false, 9},
                    Key_Case{"Backspace", Key_Backspace, false, false, false, 8},
                    Key_Case{"Del", Key_Delete, false, false, false, -1},
                    Key_Case{"PgDown", Key_Page_Down, false, false, false, -1},
                    Key_Case{"Alt+F", 'F', false, false, true, -1},
                    Key_Case{"Ctrl+Alt+q", 'Q', false, true, true, 'q'},
                    Key_Case{"Ctrl+1", '1', false, true, false, -1},
                    Key_Case{"Space", ' ', false, false, false, ' '},
                    Key_Case{"Ctrl++", Key_Other, false, true, false, -1},
                    Key_Case{"Shift", Key_Shift, false, false, false, -1},
                    Key_Case{"Shift+F3", Key_Other, true, false, false, -1}),
    [](const auto& I) { return Case_Name(I.index, I.param.Text); });

// An empty text, a modifier with no key, an unknown name and two letters are all refused.
TEST(Key_Text, Unknown_Keys_Are_Refused) {
    tKey_Stroke K;
    for (const char* Bad : {"", "Ctrl+", "Bogus", "Ctrl+Bogus", "ab"})
        EXPECT_FALSE(Parse_Key_Stroke(Bad, K)) << Bad;
}

// Keys reported with or without a control character in their text type the same.
TEST(Key_Character, Control_Letters_Do_Not_Depend_On_The_Text) {
    // Ctrl+Y types 'Y' − 64 = 25 whether its text is empty or already holds that control
    // character.
    EXPECT_EQ(Character_Of('Y', true, false, ""), 25);
    EXPECT_EQ(Character_Of('Y', true, false, "\x19"), 25);
    EXPECT_EQ(Character_Of('Y', false, false, "y"), 'y');
    // A key with no name of its own takes its character from the text's byte, read unsigned as
    // 0xE9; with no text it types nothing.
    EXPECT_EQ(Character_Of(Key_Other, false, false, "\xe9"), 0xE9);
    EXPECT_EQ(Character_Of(Key_Other, false, false, ""), -1);
    // A named key such as Delete types nothing, whatever its text holds.
    EXPECT_EQ(Character_Of(Key_Delete, false, false, "\x7f"), -1);
}

// Records what the panel tells its window; its key hook takes Escape and Ctrl+W, returning true to
// say the key was used.
class Recording_Owner : public TEditor_Owner {
public:
    void Notify(int32_t) override {}
    void Open_File(const std::string& Name) override { Calls.push_back("Open_File " + Name); }
    void Include_File() override { Calls.push_back("Include_File"); }
    void Save_File() override { Calls.push_back("Save_File"); }
    void Find() override { Calls.push_back("Find"); }
    void Replace() override { Calls.push_back("Replace"); }
    void Undo() override { Calls.push_back("Undo"); }
    bool Key_Down(const tKey_Stroke& K) override {
        Calls.push_back("Key_Down");
        return K.Key == Key_Escape || (K.Key == 'W' && K.Ctrl);
    }
    void Undo_State(bool Can_Undo, bool Modified) override {
        States.push_back(std::string(Can_Undo ? "undo" : "no undo") +
                         (Modified ? " modified" : " clean"));
    }
    std::vector<std::string> Calls;
    std::vector<std::string> States;
};

// An ASSERT here ends only this helper, so a failed parse skips the press while the test goes on.
void Press(TEditor_Commands& P, const char* Text) {
    tKey_Stroke K;
    ASSERT_TRUE(Parse_Key_Stroke(Text, K)) << Text;
    P.Key_Press(K);
}

TEST(Panel_Owner, Its_Key_Hook_Comes_First_And_May_Take_The_Key) {
    Recording_Owner Owner;
    TEditor_Commands Panel(&Owner);
    // Ctrl+K then S saves the file; the owner's hook sees every key first, including the two keys
    // it takes, so four Key_Down calls come before Save_File.
    Press(Panel, "Ctrl+K");
    Press(Panel, "Esc"); // taken by the window: the prefix is still pending
    EXPECT_TRUE(Panel.Control_K);
    Press(Panel, "Ctrl+W"); // likewise
    Press(Panel, "s");
    EXPECT_EQ(Owner.Calls, (std::vector<std::string>{"Key_Down", "Key_Down", "Key_Down", "Key_Down",
                                                     "Save_File"}));
    // Ctrl+Z is the window's undo.
    Press(Panel, "Ctrl+Z");
    EXPECT_EQ(Owner.Calls.back(), "Undo");
}

TEST(Panel_Owner, Hears_Each_Change_Of_Undo_And_Modified_Once) {
    Recording_Owner Owner;
    TEditor_Commands Panel(&Owner);
    // Two typed characters and one cursor move are logged, and the three undos below take them all
    // back.
    Press(Panel, "a");
    Press(Panel, "b");
    Press(Panel, "Left");
    Panel.Undo();
    Panel.Undo();
    Panel.Undo();
    // The owner hears "undo modified" once, at the first change, and "no undo clean" once, when
    // the log is empty, not a state for each step.
    EXPECT_EQ(Owner.States, (std::vector<std::string>{"undo modified", "no undo clean"}));
    // Once both characters are undone, no line is left.
    EXPECT_EQ(Panel.Editor.Line_Count(), 0);
}

} // namespace
