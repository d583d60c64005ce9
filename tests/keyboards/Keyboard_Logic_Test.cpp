// The keyboards' rules and tables without a window: every key of each table has a unique
// object name and stays inside the window, the result-code texts, and Dastra's set-up display.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "Keyboard_Logic.h"

namespace {

// Records each Key_Event as "<code> 1" for a press or "<code> 0" for a release, so a test can
// check whether any key event happened at all.
class TEvent_Log final : public TKey_Event_Sink {
public:
    void Key_Event(int32_t Code, bool Press) override {
        Events.push_back(std::to_string(Code) + (Press ? " 1" : " 0"));
    }
    std::vector<std::string> Events;
};

// A key without a Field is named "Key_" plus its legend, so the legend "! 1" gives "Key_! 1", the
// name Keyboard_Test clicks.
std::string Object_Name(const tKey_Definition& Key) {
    return Key.Field != nullptr ? Key.Field : std::string("Key_") + Key.Legend;
}

const tKeyboard_Family* const Families[] = {&Kelvo_Family, &Dastra_Family, &Trelby_Family};

// Key X and Width are in quarter pitches: with Pitch 40, a key at X 8 of Width 4 ends at Left + 12
// * 40 / 4 = Left + 120, which must not pass the family's Width.
TEST(Keyboard_Tables, Every_Key_Has_Its_Own_Object_Name_And_A_Sound_Definition) {
    for (const tKeyboard_Family* F : Families) {
        std::set<std::string> Names;
        for (const tKey_Definition& Key : F->Keys) {
            const std::string Name = Object_Name(Key);
            EXPECT_TRUE(Names.insert(Name).second) << F->Device.Name << ": " << Name;
            // A key spanning Rows rows ends on row Row + Rows - 1, which must still have an entry
            // in Row_Top.
            EXPECT_LT(size_t(Key.Row + Key.Rows - 1), F->Row_Top.size()) << Name;
            EXPECT_GE(Key.X, 0) << Name;
            EXPECT_LE(F->Left + (Key.X + Key.Width) * F->Pitch / 4, F->Width) << Name;
            EXPECT_LE(F->Row_Top[Key.Row + Key.Rows - 1] + F->Key_Height, F->Height) << Name;
            if (Key.Action == tKey_Action::Modifier) {
                // ASSERT rather than EXPECT, since a negative index would turn huge when cast to
                // size_t below.
                ASSERT_GE(Key.Modifier, 0) << Name;
                EXPECT_LT(size_t(Key.Modifier), F->Modifiers.size()) << Name;
            }
            // A key drawn as a picture must carry an empty legend.
            if (Key.Picture != tKey_Picture::None) {
                EXPECT_STREQ(Key.Legend, "") << Name;
            }
        }
        // Each entry must name an existing modifier; a negative int8_t turns huge as size_t and
        // fails.
        for (const int8_t M : F->Releases_After_Character)
            EXPECT_LT(size_t(M), F->Modifiers.size()) << F->Device.Name;
    }
}

TEST(Keyboard_Tables, No_Two_Keys_Overlap) {
    for (const tKeyboard_Family* F : Families)
        for (size_t I = 0; I < F->Keys.size(); ++I)
            for (size_t J = I + 1; J < F->Keys.size(); ++J) {
                const tKey_Definition &A = F->Keys[I], &B = F->Keys[J];
                // The spans are half-open, so keys that only touch do not overlap: X 0 Width 4
                // against X 4 gives 0 < 8 but not 4 < 4.
                const bool Columns = A.X < B.X + B.Width && B.X < A.X + A.Width;
                const bool Rows = A.Row < B.Row + B.Rows && B.Row < A.Row + A.Rows;
                EXPECT_FALSE(Columns && Rows)
                    << F->Device.Name << ": " << Object_Name(A) << " and " << Object_Name(B);
            }
}

// Trelby has no case here; for each listed family the code one past the last text, and any
// negative code, must give the "Unknown error number" text.
TEST(Keyboard_Errors, Texts_Of_The_Result_Codes) {
    struct TCase {
        const tKeyboard_Family* Family;
        const char* Name;
        std::vector<std::string> Texts; // codes 0 up; the next code is unknown
    };
    const TCase Cases[] = {
        {&Kelvo_Family,
         "PC 108-key Keyboard",
         {"Success", "Component not found", "Invalid component", "No Matching Watchpoint"}},
        {&Dastra_Family,
         "LA120 Keyboard",
         {"Success", "Component not found", "Invalid component", "No Matching Watchpoint"}},
    };
    for (const TCase& C : Cases) {
        TKeyboard_Error_Interface Texts(*C.Family);
        EXPECT_EQ(Texts.Get_Facility(), -1);
        EXPECT_STREQ(Texts.Get_Name(), C.Name);
        EXPECT_EQ(Texts.Version(), 11);
        EXPECT_EQ(Texts.Facility_Version(), 0);
        for (size_t Code = 0; Code < C.Texts.size(); ++Code) {
            EXPECT_STREQ(Texts.Translate_Error(int32_t(Code)), C.Texts[Code].c_str());
            EXPECT_EQ(Texts.Severity(int32_t(Code)), 2);
            int32_t Size = 0, Typ = 0;
            // Only the returned text is checked; Size and Typ are not.
            EXPECT_STREQ(Texts.Translate_Error_Ex(int32_t(Code), Size, Typ), C.Texts[Code].c_str());
        }
        const int32_t Unknown = int32_t(C.Texts.size());
        EXPECT_EQ(std::string(Texts.Translate_Error(Unknown)),
                  "Unknown error number " + std::to_string(Unknown));
        EXPECT_STREQ(Texts.Translate_Error(-5), "Unknown error number -5");
    }
}

// The text grows leftwards to the highest address written: 'A' at 3 gives four characters, and 'D'
// at 5 widens it to six. Addresses 16 and -1 change nothing, value 13 or 10 at address 0 empties
// it, and address 15 gives sixteen characters.
TEST(Dastra_Setup_Display, Address_0_Is_The_Rightmost_Character) {
    TEvent_Log Log;
    TKeyboard_Logic Logic(Dastra_Family, Log);
    struct TStep {
        int64_t Address;
        int32_t Value;
        const char* Text; // the display after the write
    };
    const TStep Steps[] = {
        {3, 'A', "A   "},    {0, 'B', "A  B"},    {1, 'C', "A CB"}, {5, 'D', "D A CB"},
        {16, 'E', "D A CB"}, {-1, 'E', "D A CB"}, {0, 13, ""},      {15, 'F', "F               "},
        {0, 10, ""},
    };
    for (const TStep& S : Steps) {
        Logic.Display_Write(S.Address, S.Value);
        EXPECT_EQ(Logic.Display_Text(), S.Text) << S.Address << " " << S.Value;
    }
    // Writes to the display must never raise key events.
    EXPECT_TRUE(Log.Events.empty());
}

} // namespace
