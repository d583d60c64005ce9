// Register editing without a window: the fit and range rules, "Modify Register" and "Enter
// numeric value" in each mode, and the edits on the real 8080 component.
#include <gtest/gtest.h>

#include <limits>

#include "foundation/EBCDIC.h"
#include "host/core/Register_Editing.h"
#include "tests/host/Host_Test_Support.h"

namespace {

// Each row asks whether Value fits in Bits bits. 0xFF fits in 8 bits but 0x100 does not, 0 bits
// hold only 0, and 1<<62 fits in 63 bits. The rows at 64 and 80 bits test full width, where a mask
// built as 1<<Bits would be undefined for a 64-bit integer.
TEST(Register_Rules, Fits_In_Bits_Without_Shifting_By_64) {
    const struct {
        uint64_t Value;
        int32_t Bits;
        bool Fits;
    } Cases[] = {{0xFF, 8, true},
                 {0x100, 8, false},
                 {1, 1, true},
                 {2, 1, false},
                 {0, 0, true},
                 {1, 0, false},
                 {~uint64_t{0}, 64, true},
                 {~uint64_t{0}, 63, false},
                 {uint64_t{1} << 62, 63, true},
                 {~uint64_t{0}, 80, true}};
    for (const auto& C : Cases)
        EXPECT_EQ(Fits_In_Bits(C.Value, C.Bits), C.Fits) << C.Value << " in " << C.Bits;
}

// The maximum is the unsigned top of n bytes, 2^(8n)-1, which is 255 for one byte. Eight bytes are
// clamped to the int64_t limits, because 2^64-1 has no int64_t form.
TEST(Register_Rules, Ranges_By_Byte_Count) {
    const struct {
        int32_t Bytes;
        int64_t Minimum, Maximum;
    } Cases[] = {{1, -128, 255},
                 {2, -32768, 65535},
                 {3, -16777216, 16777215},
                 {7, -72057594037927936, 72057594037927935},
                 {8, std::numeric_limits<int64_t>::min(), std::numeric_limits<int64_t>::max()}};
    for (const auto& C : Cases) {
        const TValue_Range R = Range_For_Bytes(C.Bytes);
        EXPECT_EQ(R.Minimum, C.Minimum) << C.Bytes;
        EXPECT_EQ(R.Maximum, C.Maximum) << C.Bytes;
    }
    // A byte count of 0, above 8 or below 0 gives an empty range, which shows as Maximum below
    // Minimum.
    for (int32_t Open : {0, 9, -1}) {
        const TValue_Range R = Range_For_Bytes(Open);
        EXPECT_LT(R.Maximum, R.Minimum) << Open;
    }
}

// The name is the first word of a register line, and the text is whatever follows the spaces after
// it. A line with only a name has empty text.
TEST(Register_Rules, Line_Name_And_Text) {
    EXPECT_EQ(Register_Name_Of_Line("INTE  01    interrupts enabled"), "INTE");
    EXPECT_EQ(Register_Text_Of_Line("INTE  01    interrupts enabled"), "01    interrupts enabled");
    EXPECT_EQ(Register_Text_Of_Line("A     7F"), "7F");
    EXPECT_EQ(Register_Text_Of_Line("X"), "");
}

TEST(Modify_Register_Model, OK_Only_For_Values_That_Fit) {
    TModify_Register_Model Model;
    // Open takes the name, the width in bits, the base and the value. The text starts as the value
    // in that base, so 0x3C shows as 3C.
    Model.Open("A", 8, 16, 0x3C);
    EXPECT_EQ(Model.Title(), "Modify Register A");
    EXPECT_EQ(Model.Text, "3C");
    // A suffix sets the base for one entry: H is hexadecimal, a point is decimal and Q is octal,
    // so 17Q reads as 15. Otherwise the open base 16 applies. The value must still fit in 8 bits,
    // so FF passes while 1FF and 256. fail.
    const struct {
        const char* Text;
        bool OK;
        uint64_t Value;
    } Cases[] = {{"3C", true, 0x3C}, {"100H", false, 0}, {"7FH", true, 0x7F}, {"255.", true, 255},
                 {"256.", false, 0}, {"101B", false, 0}, {"17Q", true, 15},   {"", false, 0},
                 {"FF", true, 0xFF}, {"1FF", false, 0}};
    // (B is a digit in base 16: 101B is hexadecimal and does not fit.)
    for (const auto& C : Cases) {
        Model.Text = C.Text;
        uint64_t V = 0;
        EXPECT_EQ(Model.Value(V), C.OK) << C.Text;
        if (C.OK) {
            EXPECT_EQ(V, C.Value) << C.Text;
        }
    }
    // G is no digit in base 16, so it is refused outright. 100H reads, but 0x100 overflows 8 bits,
    // so it is only incomplete.
    EXPECT_EQ(Model.Check("G"), TField_State::Refused);
    EXPECT_EQ(Model.Check("100H"), TField_State::Incomplete);

    // A 64-bit register takes any value that reads; a wider one takes none.
    Model.Open("R", 64, 16, 0);
    Model.Text = "7FFFFFFFFFFFFFFH";
    EXPECT_TRUE(Model.OK_Enabled());
    Model.Open("Q", 80, 16, 0);
    Model.Text = "1";
    EXPECT_FALSE(Model.OK_Enabled());
}

TEST(GenNum_Model, Each_Mode_Reads_Its_Text) {
    TGenNum_Model Model;
    // Open takes the base, the register's byte count and the text. One byte gives the range of
    // Range_For_Bytes(1).
    Model.Open(16, 1, "01    interrupts enabled");
    EXPECT_EQ(Model.Minimum, -128);
    EXPECT_EQ(Model.Maximum, 255);
    EXPECT_FALSE(Model.Valid()); // the description must go first
    // Each row reopens the model with its own byte count and then sets the mode. In character
    // modes the first character goes in the low byte, so ASCII AB is 0x4241. Radix50 ABC is
    // 1*1600+2*40+3 = 1683, which needs two bytes, while AB is 1*40+2 = 42 and fits in one.
    const struct {
        TGenNum_Mode Mode;
        int32_t Length;
        const char* Text;
        bool Valid;
        int64_t Value;
    } Cases[] = {
        {TGenNum_Mode::Numeric, 1, "FF", true, 255},
        {TGenNum_Mode::Numeric, 1, "100", false, 0},   // above the range
        {TGenNum_Mode::Numeric, 0, "1234", true, 0x1234},
        // Digits that do not convert are no value (not the codes of the characters).
        {TGenNum_Mode::Numeric, 8, "FFFFFFFFFFFFFFFFF", false, 0},
        {TGenNum_Mode::ASCII, 1, "A", true, 0x41},
        {TGenNum_Mode::ASCII, 1, "AB", false, 0},
        {TGenNum_Mode::ASCII, 2, "AB", true, 0x4241},
        {TGenNum_Mode::EBCDIC, 2, "A5", true, 0xF581}, // the lowest code of each
        {TGenNum_Mode::EBCDIC, 2, "a", false, 0},
        {TGenNum_Mode::Radix50, 2, "ABC", true, 1683},
        {TGenNum_Mode::Radix50, 1, "AB", true, 42},
        {TGenNum_Mode::Radix50, 1, "ABC", false, 0},   // two bytes' worth
        {TGenNum_Mode::Radix50, 8, "ABCD", false, 0},  // a fourth character would be lost
        {TGenNum_Mode::Radix50, 2, "a", false, 0},
    };
    for (const auto& C : Cases) {
        Model.Open(16, C.Length, C.Text);
        Model.Mode = C.Mode;
        int64_t V = 0;
        EXPECT_EQ(Model.Valid(), C.Valid) << C.Text;
        if (C.Valid) {
            ASSERT_TRUE(Model.Value(V));
            EXPECT_EQ(V, C.Value) << C.Text;
        }
    }
}

TEST(GenNum_Model, Switching_Modes_Shows_The_Value_Again) {
    TGenNum_Model Model;
    // The value 0x4241 shows as AB in ASCII, 16961 in decimal and its bits in base 2.
    Model.Open(16, 2, "4241");
    Model.Choose(TGenNum_Mode::ASCII, 16);
    EXPECT_EQ(Model.Text, "AB");
    Model.Choose(TGenNum_Mode::Numeric, 10);
    EXPECT_EQ(Model.Text, "16961");
    Model.Choose(TGenNum_Mode::Numeric, 2);
    EXPECT_EQ(Model.Text, "100001001000001");
    Model.Text = "693";
    Model.Choose(TGenNum_Mode::Numeric, 16); // not valid in base 2: kept as typed
    EXPECT_EQ(Model.Text, "693");
    // In base 16, 693 reads as 0x693 = 1683. Radix50 shows that as ABC, and EBCDIC shows it as its
    // two bytes, low byte first.
    Model.Choose(TGenNum_Mode::Radix50, 16);
    EXPECT_EQ(Model.Text, "ABC");
    Model.Choose(TGenNum_Mode::EBCDIC, 16);
    EXPECT_EQ(Model.Text, From_EBCDIC("\x93\x06"));

    // The arrows wrap within the register's bytes.
    Model.Open(16, 1, "0");
    // In one byte, 0 minus 1 wraps to 0xFF, and 0xFF plus 1 wraps back to 0.
    Model.Step(-1);
    EXPECT_EQ(Model.Text, "FF");
    Model.Step(+1);
    EXPECT_EQ(Model.Text, "0");
    Model.Text = "G";
    Model.Step(+1); // no value, nothing to step
    EXPECT_EQ(Model.Text, "G");
}

TEST(GenNum_Model, Keys_Each_Mode_Takes) {
    TGenNum_Model Model;
    Model.Open(16, 2, "0");
    EXPECT_TRUE(Model.Key_Allowed('f'));
    EXPECT_EQ(Model.Key_Typed('f'), 'F');
    EXPECT_FALSE(Model.Key_Allowed('G'));
    Model.Choose(TGenNum_Mode::Numeric, 8);
    EXPECT_FALSE(Model.Key_Allowed('8'));
    // Each character mode has its own key set: EBCDIC takes Q but neither q nor ~, Radix50 takes $
    // but not -, and ASCII takes ~.
    Model.Choose(TGenNum_Mode::EBCDIC, 8);
    EXPECT_TRUE(Model.Key_Allowed('Q'));
    EXPECT_FALSE(Model.Key_Allowed('q'));
    EXPECT_FALSE(Model.Key_Allowed('~'));
    Model.Choose(TGenNum_Mode::Radix50, 8);
    EXPECT_TRUE(Model.Key_Allowed('$'));
    EXPECT_FALSE(Model.Key_Allowed('-'));
    Model.Choose(TGenNum_Mode::ASCII, 8);
    EXPECT_TRUE(Model.Key_Allowed('~'));
}

// --- On the 8080 -------------------------------------------------------------

class Register_Editor_Test : public THost_Test {};

TEST_F(Register_Editor_Test, Edits_Registers_Of_The_8080) {
    if (!Have_Plugin("I8080.so"))
        GTEST_SKIP() << "I8080.so is not built";
    ASSERT_TRUE(Run_Script("LOAD I8080 /NAME=CPU\n"));
    TRegister_Editor Editor(Host.Registry.Master_CPU);
    EXPECT_EQ(Editor.Default_Base(), 16);
    // Register 0 is A (8 bits), INTE is 1 bit.
    int32_t INTE = -1;
    // The scan keeps the last register of size 1 among the first 32, and the test treats that one
    // as INTE.
    for (int32_t I = 0; I < 32; ++I)
        if (Editor.Size(I) == 1)
            INTE = I;
    ASSERT_GE(INTE, 0);
    ASSERT_EQ(Editor.Size(0), 8);
    ASSERT_TRUE(Editor.Zero(0));
    // V starts at 99, so the check shows that Read really wrote the zeroed value.
    uint64_t V = 99;
    ASSERT_TRUE(Editor.Read(0, V));
    EXPECT_EQ(V, 0u);
    EXPECT_TRUE(Editor.Decrement(0));
    ASSERT_TRUE(Editor.Read(0, V));
    EXPECT_EQ(V, 0xFFu);
    EXPECT_TRUE(Editor.Increment(0)); // 0x100 with size 8
    ASSERT_TRUE(Editor.Read(0, V));
    EXPECT_EQ(V, 0u);
    EXPECT_TRUE(Editor.Write(INTE, 1));
    ASSERT_TRUE(Editor.Read(INTE, V));
    EXPECT_EQ(V, 1u);
    // Past the register file nothing is editable.
    EXPECT_FALSE(Editor.Editable(1000));
    EXPECT_FALSE(Editor.Increment(1000));
    EXPECT_FALSE(TRegister_Editor(nullptr).Zero(0));
}

} // namespace
