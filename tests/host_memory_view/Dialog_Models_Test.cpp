// The shared number field and the rules of the "Choose radix" and "Goto Address" dialogs.
#include <gtest/gtest.h>

#include "host/memory_view/Memory_Dialog_Models.h"

struct Field_Case {
    int32_t Base;
    TNumber_Field_Options Options;
    std::string Text;
    TField_State Expected;
};

// Refused is for a character that cannot belong to the field. Incomplete is for a text that is not
// yet a value but could become one: an empty text, a number out of range, or one below the
// minimum. So 1 and 50 against the 2..49 limits are Incomplete, not Refused.
TEST(Number_Field, Check) {
    const TNumber_Field_Options Plain{};
    const TNumber_Field_Options List{.List = true};
    const TNumber_Field_Options Suffixed{.Suffixes = true};
    const TNumber_Field_Options Zero{.Empty_Is_Zero = true};
    const TNumber_Field_Options Radix{.Minimum = 2, .Maximum = 49};
    const Field_Case Cases[] = {
        {16, Plain, "1A", TField_State::Reads},
        {16, Plain, "1G", TField_State::Refused},
        {16, Plain, "", TField_State::Incomplete},
        {16, Zero, "", TField_State::Reads},
        {16, Plain, "1 2", TField_State::Refused},
        {16, List, "1 2", TField_State::Reads},
        {16, List, " ", TField_State::Incomplete},
        {16, Plain, "7FFFFFFFFFFFFFF", TField_State::Reads},       // fifteen digits
        {16, Plain, "0000000000000001", TField_State::Incomplete}, // sixteen: too many
        {10, Plain, "9223372036854775807", TField_State::Reads},
        {10, Plain, "9223372036854775808", TField_State::Incomplete},
        {10, Plain, "4294967296", TField_State::Reads}, // past 32 bits
        {2, Plain, "102", TField_State::Refused},
        {10, Plain, "12H", TField_State::Refused},
        {10, Suffixed, "12H", TField_State::Reads},
        {10, Suffixed, "H", TField_State::Incomplete},
        {49, Plain, "-~+", TField_State::Reads}, // the last digits of the alphabet
        {10, Radix, "1", TField_State::Incomplete},
        {10, Radix, "50", TField_State::Incomplete},
        {10, Radix, "49", TField_State::Reads},
        {10, Radix, "2", TField_State::Reads},
        {10, Radix, "2x", TField_State::Refused},
    };
    // A new field is built for each case from that case's base and options.
    for (const Field_Case& C : Cases) {
        const TNumber_Field Field(C.Base, C.Options);
        EXPECT_EQ(Field.Check(C.Text), C.Expected) << "base " << C.Base << " '" << C.Text << "'";
    }
}

TEST(Number_Field, Normalises_To_Upper_Case_And_Reads_64_Bit_Values) {
    // Normalised upper-cases the text and keeps its spaces.
    EXPECT_EQ(TNumber_Field::Normalised("ff a"), "FF A");
    const TNumber_Field Field(16);
    int64_t Value = 0;
    ASSERT_TRUE(Field.Read("100000000", Value));
    EXPECT_EQ(Value, int64_t{1} << 32);
    std::vector<int64_t> Values;
    const TNumber_Field Suffixed(10, {.List = true, .Suffixes = true});
    // With suffixes, "10H" reads as hexadecimal 16 in a base-10 field. The blanks around and
    // between entries only separate them.
    ASSERT_TRUE(Suffixed.Read_List(" 10H  10 ", Values));
    EXPECT_EQ(Values, (std::vector<int64_t>{16, 10}));
}

TEST(Choose_Radix, Presets_The_Current_Base_And_Reads_2_To_49) {
    TChoose_Radix_Model M;
    M.Open(7);
    EXPECT_EQ(M.Text, "7");
    EXPECT_TRUE(M.OK_Enabled());
    EXPECT_EQ(M.Radix(), 7);
    // The Radix-50 view reads as base 10, so the field is preset to "10". The typed "50" disables
    // OK, and Radix() then gives 0.
    M.Open(50); // the Radix-50 view has no numeric base of its own
    EXPECT_EQ(M.Text, "10");
    M.Text = "50";
    EXPECT_FALSE(M.OK_Enabled());
    EXPECT_EQ(M.Radix(), 0);
}

TEST(Goto, History_Is_Kept_Per_Base) {
    TGoto_Model M;
    M.Open(16);
    M.Text = "C000";
    int64_t Address = 0;
    ASSERT_TRUE(M.Accept(Address));
    EXPECT_EQ(Address, 0xC000);
    // A second accept of "C000" adds no second history entry.
    ASSERT_TRUE(M.Accept(Address)); // the same text is listed once
    M.Text = "";
    // An empty address is accepted as 0, and "" joins the history.
    ASSERT_TRUE(M.Accept(Address)) << "an empty address goes to 0";
    EXPECT_EQ(Address, 0);
    EXPECT_EQ(M.History(), (std::vector<std::string>{"C000", ""}));
    M.Open(16);
    EXPECT_EQ(M.History().size(), 2u);
    // Each base keeps its own history. Opening base 8 shows an empty one and clears the text.
    M.Open(8);
    EXPECT_TRUE(M.History().empty());
    EXPECT_TRUE(M.Text.empty());
}

TEST(Goto, Addresses_Are_Read_As_64_Bits) {
    TGoto_Model M;
    M.Open(16);
    M.Text = "123456789ABC";
    int64_t Address = 0;
    ASSERT_TRUE(M.Accept(Address));
    EXPECT_EQ(Address, 0x123456789ABC);
    // Sixteen F's exceed int64_t, so OK is disabled and a refused Accept adds nothing to the
    // history.
    M.Text = "FFFFFFFFFFFFFFFF";
    EXPECT_FALSE(M.OK_Enabled());
    EXPECT_FALSE(M.Accept(Address));
    EXPECT_EQ(M.History().size(), 1u);
}
