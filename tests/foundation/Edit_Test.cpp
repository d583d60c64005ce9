// The string normaliser, one row per behaviour.
#include <gtest/gtest.h>
#include <ostream>

#include "foundation/Edit.h"
#include "tests/support/Case_Name.h"

// One row gives the input, the option bits passed to both Edit and FEdit, and the text that both
// must return.
struct tEdit_Case {
    std::string Text;
    int32_t Options;
    std::string Expected;
};
// Shown as the case's text in test listings, not as its bytes.
inline void PrintTo(const tEdit_Case& C, std::ostream* Out) {
    *Out << '"' << C.Text << "\" options " << C.Options;
}

class Edit_Cases : public ::testing::TestWithParam<tEdit_Case> {};

TEST_P(Edit_Cases, Normalises) {
    const tEdit_Case& C = GetParam();
    EXPECT_EQ(Edit(C.Text, C.Options), C.Expected) << "options " << C.Options;
    // Dst starts as "old", so the check shows that FEdit replaces what the string held rather than
    // appending to it.
    std::string Dst = "old";
    FEdit(Dst, C.Text, C.Options);
    EXPECT_EQ(Dst, C.Expected);
}

// The row built with an explicit length of 9 keeps its embedded NUL, which a plain literal would
// end at. When two options convert the same bracket, the result equals the lower bit alone;
// "[(x)]" shows that a bracket produced by one conversion is not converted again by the other.
INSTANTIATE_TEST_SUITE_P(
    Options, Edit_Cases,
    ::testing::Values(
        tEdit_Case{"", Edit_All, ""}, tEdit_Case{"  a  b  ", 152, "a b"},
        tEdit_Case{"  a  b  ", 136, "a  b"}, tEdit_Case{" \ta \t b\t ", 16, " a b "},
        tEdit_Case{"x 'a  b'", 258, "x'a  b'"}, tEdit_Case{"x \"a 'b\" c", 258, "x\"a 'b\"c"},
        tEdit_Case{" a\tb ", 2, "ab"},
        tEdit_Case{std::string("a\r\nb\x7f\0c\x0c\t", 9), 4, "abc\t"},
        tEdit_Case{"abc xyz", 32, "ABC XYZ"}, tEdit_Case{"ABC", 512, "abc"},
        tEdit_Case{"aB", 32 | 512, "AB"}, tEdit_Case{"'ab' cd", 32 | 256, "'ab' CD"},
        tEdit_Case{"\xC1\xE2", 1, "Ab"},
        // Bracket conversions, each tested on the character as it came in.
        tEdit_Case{"[x]", 0x40, "(x)"}, tEdit_Case{"[x]", 0x400, "{x}"},
        tEdit_Case{"[x]", 0x40 | 0x400, "(x)"}, tEdit_Case{"(x)", 0x800, "[x]"},
        tEdit_Case{"(x)", 0x1000, "{x}"}, tEdit_Case{"(x)", 0x800 | 0x1000, "[x]"},
        tEdit_Case{"{x}", 0x2000, "(x)"}, tEdit_Case{"{x}", 0x4000, "[x]"},
        tEdit_Case{"{x}", 0x2000 | 0x4000, "(x)"}, tEdit_Case{"[(x)]", 0x40 | 0x800, "([x])"},
        // Code pages.
        tEdit_Case{"\xE9\xFF\xF7\x9A\x9C", 32, "\xE9\xFF\xF7\x9A\x9C"},
        tEdit_Case{"\xE9\xFF\xF7\x9A\x9C", 32 | 0x8000, "\xC9\x9F\xF7\x8A\x8C"},
        tEdit_Case{"\xC9\x9F\xD7\x8A\x8C", 512 | 0x8000, "\xE9\xFF\xD7\x9A\x9C"},
        tEdit_Case{"\x87\x81\x94", 32 | 0x10000, "\x80\x9A\x99"},
        tEdit_Case{"\x80\x9A\x99", 512 | 0x10000, "\x87\x81\x94"},
        tEdit_Case{"\xE9", 32 | 0x8000 | 0x10000, "\xE9"},
        tEdit_Case{"\xE9\xC0\x9F\xF1", 0x20000 | 0x8000, "eAY\xF1"},
        tEdit_Case{"\xE9\xC0", 0x20000 | 0x8000 | 32, "EA"},
        tEdit_Case{"\x82\x99\xA0", 0x20000 | 0x10000, "eOa"}, tEdit_Case{"\xE9", 0x20000, "\xE9"},
        tEdit_Case{"a\xA0\xA0 b", 16 | 0x8000, "a b"}, tEdit_Case{"a\xA0\xA0 b", 16, "a\xA0\xA0 b"},
        // Trailing blanks stay when the text ends inside a quoted stretch.
        tEdit_Case{"'abc  ", 128 | 256, "'abc  "}, tEdit_Case{"'abc'  ", 128 | 256, "'abc'"},
        // Every option: upper case, no blanks, no controls.
        tEdit_Case{" raster\r\n", Edit_All, "RASTER"}, tEdit_Case{" 0x1f ,", Edit_All, "0X1F,"}),
    [](const auto& I) {
        return Case_Name(I.index, I.param.Text + " " + std::to_string(I.param.Options));
    });

// Only the ASCII letters a to z change: the bytes 0xE4 and 0xF6 and the quotes, digits, dot and
// underscore pass through unchanged.
TEST(Upper, Only_Ascii_Letters_Change) {
    EXPECT_EQ(Upper("Tape1 'a.b' z_9"), "TAPE1 'A.B' Z_9");
    EXPECT_EQ(Upper(std::string("\xE4\xF6x", 3)), std::string("\xE4\xF6X", 3));
    EXPECT_EQ(Upper(""), "");
}
