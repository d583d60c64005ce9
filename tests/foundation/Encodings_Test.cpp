// Radix-50 and EBCDIC.
#include <gtest/gtest.h>

#include "foundation/EBCDIC.h"
#include "foundation/Radix50.h"

TEST(Radix50, Packs_Three_Characters) {
    EXPECT_EQ(Rad50("ABC"), 1683);
    EXPECT_EQ(Rad50("AB"), 42);
    EXPECT_EQ(Rad50(""), 0);
    EXPECT_EQ(Rad50("ABCD"), 1683); // only three characters count
    EXPECT_EQ(Rad50("999"), 63999 - 65536);
    EXPECT_EQ(Rad50("a"), -1); // not in the alphabet: code -1
}

TEST(Radix50, Unpacks_Low_Word_Then_High_Word) {
    EXPECT_EQ(Rad(1683), "ABC   ");
    EXPECT_EQ(Rad(0), "      ");
    EXPECT_EQ(Rad(1683 + (int64_t{27 * 1600 + 28 * 40 + 39} << 16)), "ABC$.9");
    // A place whose digit would be 40 or more is left out.
    EXPECT_EQ(Rad(64000), "     ");
}

// A negative value is shifted as an unsigned one: every character comes from
// the alphabet, no digit is negative.
TEST(Radix50, Negative_Value_Gives_No_Negative_Digit) {
    EXPECT_EQ(Rad(-1), "8OFO");
    for (int64_t X : {int64_t{-2}, int64_t{-65536}, INT64_MIN, int64_t{-1600}}) {
        const std::string Text = Rad(X);
        EXPECT_LE(Text.size(), 6u);
        EXPECT_TRUE(Valid_Radix50(Text)) << X;
    }
}

TEST(Radix50, ASCII_To_RAD_Two_Bytes_Per_Group) {
    EXPECT_EQ(ASCII_To_RAD("ABCD"), std::string("\x93\x06\x04\x00", 4));
    EXPECT_EQ(ASCII_To_RAD(""), "");
}

TEST(Radix50, Valid_Radix50) {
    EXPECT_TRUE(Valid_Radix50("AZ$. 09"));
    EXPECT_TRUE(Valid_Radix50(""));
    EXPECT_FALSE(Valid_Radix50("ab"));
    EXPECT_FALSE(Valid_Radix50("A-B"));
}

TEST(EBCDIC, From_EBCDIC) {
    EXPECT_EQ(From_EBCDIC("\xC1\x81\xF5\x40"), "AA5 ");
    EXPECT_EQ(From_EBCDIC("\x4A\x4F\x5F\x7B\x7C\x7D\x7F\xE0\x6D"), "[!^#@'\"\\_");
    EXPECT_EQ(From_EBCDIC(std::string("\x00\xFF\xA1", 3)), "   ");
}

TEST(EBCDIC, To_EBCDIC_Takes_The_Lowest_Code) {
    EXPECT_EQ(To_EBCDIC("A"), "\x81");
    EXPECT_EQ(To_EBCDIC(" "), std::string(1, '\0'));
    EXPECT_EQ(To_EBCDIC("Z9"), "\xA9\xF9");
    EXPECT_EQ(To_EBCDIC("a~"), std::string(2, '\0'));
    const std::string Text = "HELLO, WORLD. (1+2)*3=9? $5 & 50% <OK> 'A' \"B\" [X]";
    EXPECT_EQ(From_EBCDIC(To_EBCDIC(Text)), Text);
}

TEST(EBCDIC, Valid_EBCDIC) {
    EXPECT_TRUE(Valid_EBCDIC("HELLO, WORLD."));
    EXPECT_FALSE(Valid_EBCDIC("hello"));
    EXPECT_FALSE(Valid_EBCDIC("{"));
}
