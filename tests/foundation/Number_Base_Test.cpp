// Base conversion, number reading with radix suffixes, decimal rendering and
// register padding.
#include <gtest/gtest.h>
#include <ostream>

#include <string>

#include "foundation/Number_Base.h"
#include "tests/support/Case_Name.h"

namespace {

// The message of the ENumber_Error that F raises, "" when none.
template <class F>
std::string Failure_Of(F&& Call) {
    // Only ENumber_Error is caught, so any other exception escapes and fails the test; its what()
    // text is compared with "Invalid base" or "Numeric error".
    try {
        Call();
    } catch (const ENumber_Error& E) {
        return E.what();
    }
    return "";
}

} // namespace

// X is the digit string read in base From and rendered in base To.
struct tCvtb_Case {
    int32_t From, To;
    std::string X, Expected; // Expected is the result or the failure message
};
// Shown as the case's text in test listings, not as its bytes.
inline void PrintTo(const tCvtb_Case& C, std::ostream* Out) {
    *Out << C.X << " from base " << C.From << " to " << C.To;
}

class Cvtb_Cases : public ::testing::TestWithParam<tCvtb_Case> {};

TEST_P(Cvtb_Cases, Converts_Or_Fails) {
    const tCvtb_Case& C = GetParam();
    std::string Result;
    // Result is assigned only if Cvtb returns, so a failing row is judged by its message alone.
    const std::string Failure = Failure_Of([&] { Result = Cvtb(C.From, C.To, C.X); });
    EXPECT_EQ(Failure.empty() ? Result : Failure, C.Expected) << C.From << "->" << C.To << " " << C.X;
}

// In base 49 the digits go past Z into punctuation, "-" being 48, so 2400 decimal is "--".
// Thirty-six ones in base 2 give 2^36 - 1 = 68719476735, but thirty-seven zeros are refused as
// Invalid base. Length also counts toward Numeric error: 15 hex digits pass while 16, even
// "…0001", fail; base 4 allows 31 digits and base 8 allows 21. In base 10, nineteen nines convert,
// while twenty digits fail.
INSTANTIATE_TEST_SUITE_P(
    Examples, Cvtb_Cases,
    ::testing::Values(
        tCvtb_Case{16, 10, "FF", "255"}, tCvtb_Case{10, 16, "255", "FF"},
        tCvtb_Case{10, 2, "0", "0"}, tCvtb_Case{16, 10, "", "0"}, tCvtb_Case{16, 2, "00A", "1010"},
        tCvtb_Case{36, 10, "Z", "35"}, tCvtb_Case{49, 10, "-", "48"},
        tCvtb_Case{10, 49, "2400", "--"},
        tCvtb_Case{10, 8, "9999999999999999999", "1053071060221171777777"},
        tCvtb_Case{16, 10, "00000000000000F", "15"},
        tCvtb_Case{2, 10, std::string(36, '1'), "68719476735"},
        tCvtb_Case{4, 10, std::string(31, '3'), "4611686018427387903"},
        tCvtb_Case{8, 10, "777777777777777777777", "9223372036854775807"},
        // Failures.
        tCvtb_Case{16, 10, "ff", "Invalid base"}, tCvtb_Case{50, 10, "1", "Invalid base"},
        tCvtb_Case{10, 50, "1", "Invalid base"}, tCvtb_Case{1, 10, "0", "Invalid base"},
        tCvtb_Case{10, 16, "-5", "Invalid base"}, tCvtb_Case{10, 16, " 5", "Invalid base"},
        tCvtb_Case{2, 10, "102", "Invalid base"},
        tCvtb_Case{10, 16, std::string(37, '0'), "Invalid base"},
        tCvtb_Case{16, 10, "0000000000000001", "Numeric error"},
        tCvtb_Case{4, 10, std::string(32, '0'), "Numeric error"},
        tCvtb_Case{8, 10, std::string(22, '0'), "Numeric error"},
        tCvtb_Case{10, 16, "10000000000000000000", "Numeric error"},
        tCvtb_Case{10, 16, std::string(36, '9'), "Numeric error"}),
    [](const auto& I) {
        return Case_Name(I.index, std::to_string(I.param.From) + " to " +
                                      std::to_string(I.param.To) + " " + I.param.X);
    });

// Digits must be upper case, the text non-empty and at most 36 characters long; "-" is a digit in
// base 49 but not in base 48, and an embedded NUL is refused.
TEST(Valid_Base, Rules) {
    EXPECT_TRUE(Valid_Base("FF", 16));
    EXPECT_FALSE(Valid_Base("FG", 16));
    EXPECT_FALSE(Valid_Base("ff", 16));
    EXPECT_FALSE(Valid_Base("", 16));
    EXPECT_TRUE(Valid_Base(std::string(36, '1'), 2));
    EXPECT_FALSE(Valid_Base(std::string(37, '1'), 2));
    EXPECT_TRUE(Valid_Base("!\"#$%&?()*+~-", 49));
    EXPECT_FALSE(Valid_Base("-", 48));
    EXPECT_FALSE(Valid_Base(std::string("1\0", 2), 10));
}

// Callers read the result as a signed 64-bit value: a value beyond it is a
// "Numeric error", not a wrap to a negative number.
TEST(Cvtb_To_Int64, Refuses_Values_Beyond_Int64) {
    // INT64_MAX is accepted, and one more is refused; an empty text reads as 0.
    EXPECT_EQ(Cvtb_To_Int64(10, "9223372036854775807"), INT64_MAX);
    EXPECT_EQ(Cvtb_To_Int64(16, "7FFFFFFFFFFFFFF"), 0x7FFFFFFFFFFFFFF);
    EXPECT_EQ(Cvtb_To_Int64(16, ""), 0);
    EXPECT_EQ(Failure_Of([] { Cvtb_To_Int64(10, "9223372036854775808"); }), "Numeric error");
    EXPECT_EQ(Failure_Of([] { Cvtb_To_Int64(10, "9999999999999999999"); }), "Numeric error");
    EXPECT_EQ(Failure_Of([] { Cvtb_To_Int64(16, "x"); }), "Invalid base");
}

// Base_In is the base passed in; Base_Out is the base the call leaves in its in-out argument.
struct tTranslate_Case {
    std::string Text;
    int32_t Base_In;
    bool Reads;
    int64_t Value;
    int32_t Base_Out;
};
// Shown as the case's text in test listings, not as its bytes.
inline void PrintTo(const tTranslate_Case& C, std::ostream* Out) {
    *Out << '"' << C.Text << "\" in base " << C.Base_In;
}

class Translate_Value_Cases : public ::testing::TestWithParam<tTranslate_Case> {};

TEST_P(Translate_Value_Cases, Reads_With_Suffix) {
    const tTranslate_Case& C = GetParam();
    int32_t Base = C.Base_In;
    // Value is preset to -12345 and compared only when reading succeeds, since a failed read makes
    // no promise about it.
    int64_t Value = -12345;
    EXPECT_EQ(Translate_Value(C.Text, Base, Value), C.Reads) << C.Text;
    if (C.Reads) {
        EXPECT_EQ(Value, C.Value) << C.Text;
    }
    EXPECT_EQ(Base, C.Base_Out) << C.Text;
}

// The suffix sets the base, so "1FH" reads 31 from base 10. In base 16, B and D are digits, so
// "1B" is 27 and "12D" is 301, while in base 10 "12D" is decimal 12. The base changes even when
// reading fails: "H" leaves 16 and "19Q" leaves 8. "ff" reads in base 16, but the lower-case
// suffix in "1fh" is not taken.
INSTANTIATE_TEST_SUITE_P(
    Examples, Translate_Value_Cases,
    ::testing::Values(
        tTranslate_Case{"1FH", 10, true, 31, 16}, tTranslate_Case{"101B", 10, true, 5, 2},
        tTranslate_Case{"12D", 16, true, 301, 16}, tTranslate_Case{"12D", 10, true, 12, 10},
        tTranslate_Case{"17Q", 10, true, 15, 8}, tTranslate_Case{"17O", 16, true, 15, 8},
        tTranslate_Case{"12.", 16, true, 12, 10}, tTranslate_Case{"1B", 16, true, 27, 16},
        tTranslate_Case{"ff", 16, true, 255, 16}, tTranslate_Case{"42", 10, true, 42, 10},
        tTranslate_Case{"", 10, false, 0, 10}, tTranslate_Case{"H", 10, false, 0, 16},
        tTranslate_Case{"19Q", 10, false, 0, 8}, tTranslate_Case{"1fh", 10, false, 0, 10},
        tTranslate_Case{"-1", 10, false, 0, 10},
        tTranslate_Case{"7FFFFFFFFFFFFFFH", 10, true, 0x7FFFFFFFFFFFFFF, 16}),
    [](const auto& I) {
        return Case_Name(I.index, I.param.Text + " in " + std::to_string(I.param.Base_In));
    });

// A value past the int64 range raises Numeric error instead of returning false, with or without a
// suffix.
TEST(Translate_Value, Value_Beyond_Int64_Is_Numeric_Error) {
    int32_t Base = 10;
    int64_t Value = 0;
    EXPECT_EQ(Failure_Of([&] { Translate_Value("9999999999999999999", Base, Value); }),
              "Numeric error");
    EXPECT_EQ(Failure_Of([&] { Translate_Value("10000000000000000H", Base, Value); }),
              "Numeric error");
}

// At most 11 decimals are kept, so 1/3 gives "0.33333333333" and 1e-12 rounds to "0"; trailing
// zeros and a trailing point are dropped, so 3.0 gives "3".
TEST(Num1, Shortest_Decimal) {
    const std::pair<double, const char*> Cases[] = {
        {12, "12"},       {2.5, "2.5"},        {-0.125, "-0.125"},       {3.0, "3"},
        {0.1, "0.1"},     {-7, "-7"},          {1.0 / 3, "0.33333333333"}, {1e-12, "0"},
        {1234567.5, "1234567.5"}, {1843.0 / 1000, "1.843"}};
    for (auto [X, Text] : Cases)
        EXPECT_EQ(Num1(X), Text) << X;
}

// Up to 1e252 the number is written out in full, so 1e252 becomes a 1 followed by 252 zeros.
TEST(Num2, Positional_Below_Exponent_253) {
    EXPECT_EQ(Num2(1.5L), "1.5");
    EXPECT_EQ(Num2(1234.5L), "1234.5");
    EXPECT_EQ(Num2(100.0L), "100");
    EXPECT_EQ(Num2(0.0L), "0");
    EXPECT_EQ(Num2(0.001L), "0.001");
    EXPECT_EQ(Num2(-0.0025L), "-0.0025");
    EXPECT_EQ(Num2(1e20L), "100000000000000000000");
    EXPECT_EQ(Num2(1e252L), "1" + std::string(252, '0'));
}

// Beyond the positional range the exponent must survive: stripping trailing
// zeros from the whole text would turn 1E+0300 into 1E+03.
TEST(Num2, Keeps_The_Exponent_Beyond_252) {
    EXPECT_EQ(Num2(1e300L), "1E+0300");
    EXPECT_EQ(Num2(-2.5e-300L), "-2.5E-0300");
    EXPECT_EQ(Num2(1e253L), "1E+0253");
}

// Zeros are added in front up to a digit count that depends on base and width, for example 4 for
// base 16 with width 2 and 3 for base 10 with width 1; longer text is kept whole, and a width of 0
// or below adds nothing.
TEST(Number_Format, Pads_To_The_Register_Width) {
    EXPECT_EQ(Number_Format(16, 2, "1F"), "001F");
    EXPECT_EQ(Number_Format(8, 2, "7"), "000007");
    EXPECT_EQ(Number_Format(10, 1, "9"), "009");
    EXPECT_EQ(Number_Format(2, 1, "1"), "01");
    EXPECT_EQ(Number_Format(16, 1, "1234"), "1234");
    EXPECT_EQ(Number_Format(16, 0, "5"), "5");
    EXPECT_EQ(Number_Format(16, -3, "5"), "5");
}

// The width is a minimum: 0x12345 keeps all five digits at width 4, UINT64_MAX fills 16 digits,
// and a width of 0 or below adds no padding.
TEST(Hex, Upper_Case_Digits_Padded_To_A_Width) {
    struct TCase {
        uint64_t Value;
        int32_t Width;
        const char* Text;
    } const Cases[] = {
        {0, 1, "0"},
        {0xAB, 1, "AB"},
        {10, 4, "000A"},
        {0x12345, 4, "12345"},
        {UINT64_MAX, 1, "FFFFFFFFFFFFFFFF"},
        {7, 0, "7"},
        {7, -3, "7"},
    };
    for (const TCase& C : Cases)
        EXPECT_EQ(Hex(C.Value, C.Width), C.Text) << C.Value << " " << C.Width;
}
