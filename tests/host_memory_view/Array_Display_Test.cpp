// The page formatter: cell texts in every base, size and sign, the character columns, the
// Radix-50 view, page extent, and the scroll map over the whole 64-bit range.
#include <gtest/gtest.h>

#include "Fake_Memory.h"
#include "foundation/Number_Base.h"
#include "host/memory_view/Array_Display.h"

namespace {

// Builds a 64K fake memory, serves it as the default of a memory space, and points a page
// formatter at that space and a settings record. Display is declared last because members are
// built in declaration order, so Space and Settings exist before it is built from them. The tests
// change Settings after that and expect the next call to use the new values.
struct Display_Fixture : ::testing::Test {
    TFake_Memory Main{0, 0xFFFF};
    TComponent_List_Memory_Space Space{{}, &Main};
    TMemory_View_Settings Settings;
    TArray_Display Display{Space, Settings};
    // Receives the lines of each Display call. A later call replaces the earlier lines: the page
    // test draws five lines, then three.
    std::vector<TDisplay_Line> Lines;

    // The default settings are decimal with the high bound at INT64_MAX, which gives 19-digit
    // addresses. This helper switches to hexadecimal and a 64K top, so addresses take four digits,
    // as in "0010: ".
    void Hex_64K() {
        Settings.Base = 16;
        Settings.High_Physical_Address = 0xFFFF;
    }
};

// Raw may carry more bits than Size bytes hold. Only the low Size bytes are formatted, so 0x1FF at
// size 1 shows 255. Signed is passed on as the inverse of Settings.Unsigned.
struct Cell_Case {
    int32_t Base;
    int32_t Size;
    bool Signed;
    uint64_t Raw;
    std::string Expected;
};

// Reads a cell's digits back (leading sign place removed in decimal).
unsigned __int128 Value_Of_Digits(const std::string& Text, int32_t Base) {
    // The digits are accumulated in 128 bits, so a text worth more than 64 bits reads back as a
    // larger number instead of wrapping round to the expected value.
    unsigned __int128 Value = 0;
    for (char C : Text)
        Value = Value * static_cast<unsigned>(Base) + static_cast<unsigned>(Digit_Value(C));
    return Value;
}

} // namespace

// Decimal cells start with a sign place: a blank, or '-' when the value is read as signed and is
// negative. For example, the signed byte 0xFB is -5 and shows as "-005". Other bases ignore the
// sign, so signed 0xFF in hexadecimal is still "FF". In base 49 the digit for 48 is '-', and in
// base 36 the digit for 35 is 'Z'.
TEST_F(Display_Fixture, Cell_Texts) {
    const Cell_Case Cases[] = {
        {10, 1, false, 5, " 005"},
        {10, 1, true, 0xFB, "-005"},
        {10, 1, true, 0xFF, "-001"},
        {10, 1, false, 0xFF, " 255"},
        {16, 1, true, 0xFF, "FF"},
        {16, 1, false, 0xFF, "FF"},
        {10, 4, true, 0xFFFFFFFF, "-" + std::string(17, '0') + "1"},
        {2, 4, false, 0xFFFFFFFF, std::string(32, '1')},
        {10, 2, false, 65535, " 00065535"},
        {10, 2, true, 0x8000, "-00032768"},
        {16, 2, false, 0x1234, "1234"},
        {16, 4, false, 0x12345678, "012345678"},
        {8, 1, false, 255, "0377"},
        {8, 2, false, 0xFFFF, "000177777"},
        {2, 1, false, 5, "00000101"}, // widened to the eight digits a byte needs
        {3, 1, false, 255, "100110"},
        {49, 1, false, 255, "5A"},
        {49, 1, false, 48, "0-"},
        {36, 1, false, 35, "0Z"},
        {16, 8, false, 0x0123456789ABCDEF, "0123456789ABCDEF"},
        {10, 8, true, UINT64_MAX, "-" + std::string(19, '0') + "1"},
        {10, 8, false, UINT64_MAX, " 18446744073709551615"},
        {10, 8, true, 0x8000000000000000, "-09223372036854775808"},
        {10, 1, false, 0x1FF, " 255"}, // only the cell's own bytes count
    };
    // The same Display object formats every case, so Cell_Text must read the base, size and sign
    // from Settings on each call.
    for (const Cell_Case& C : Cases) {
        Settings.Base = C.Base;
        Settings.Number_Size = C.Size;
        Settings.Unsigned = !C.Signed;
        EXPECT_EQ(Display.Cell_Text(C.Raw), C.Expected)
            << "base " << C.Base << " size " << C.Size << (C.Signed ? " signed" : "");
    }
}

// Every base and size: cells are all Field_Width wide (so columns line up) and read back.
TEST_F(Display_Fixture, Every_Radix_Gives_Aligned_Cells_That_Read_Back) {
    // Only bases 2 to 49 are tried, because 50 selects the Radix-50 view, which has no numeric
    // cells of its own.
    for (int32_t Base = 2; Base <= 49; ++Base) {
        for (int32_t Size : {1, 2, 4, 8}) {
            Settings.Base = Base;
            Settings.Number_Size = Size;
            // Size 8 needs its own case, because shifting a 64-bit value by 64 places is undefined
            // in C++.
            const uint64_t Largest = Size == 8 ? UINT64_MAX : (uint64_t{1} << (8 * Size)) - 1;
            // The largest value needs the most digits, so it checks the width. Zero checks that
            // short values are zero-filled to that same width.
            for (uint64_t V : {uint64_t{0}, uint64_t{1}, uint64_t{0x5A}, Largest / 3, Largest}) {
                const std::string Text = Display.Cell_Text(V);
                ASSERT_EQ(Text.size(), static_cast<size_t>(Display.Field_Width()))
                    << "base " << Base << " size " << Size << " value " << V;
                // Only base 10 has a sign place. These values are expected to show a blank there
                // under the default settings, and the sign place is dropped before the digits are
                // read back.
                const std::string Digits = Base == 10 ? Text.substr(1) : Text;
                if (Base == 10) {
                    EXPECT_EQ(Text[0], ' ');
                }
                EXPECT_EQ(Value_Of_Digits(Digits, Base), V) << Base << " " << Text;
            }
        }
    }
}

TEST_F(Display_Fixture, Address_Width_Follows_The_High_Bound_And_Base) {
    // INT64_MAX, the default high bound, has 19 decimal digits.
    EXPECT_EQ(Display.Address_Width(), 19); // 9223372036854775807
    Hex_64K();
    EXPECT_EQ(Display.Address_Width(), 4);
    EXPECT_EQ(Display.Address_Text(0x12), "0012");
    // The Radix-50 view writes addresses in decimal, and 65535 has five digits.
    Settings.Base = Radix50_View_Base;
    EXPECT_EQ(Display.Address_Width(), 5); // decimal 65535
}

TEST_F(Display_Fixture, Cells_Per_Line) {
    // Decimal bytes, 19-digit addresses: 80 - 21 columns for cells of 4 + 1 + 1.
    EXPECT_EQ(Display.Cells_Per_Line(80), 9);
    EXPECT_EQ(Display.Cells_Per_Line(10), 1) << "narrower than one cell: still one cell";
    EXPECT_EQ(Display.Cells_Per_Line(0), 1);
    // The cell becomes 4 + 1 + 2 = 7 columns, and 59 / 7 leaves eight cells.
    Settings.Ascii_Ebcdic = Text_Column_EBCDIC; // two columns per character
    EXPECT_EQ(Display.Cells_Per_Line(80), 8);
    Settings.Ascii_Ebcdic = Text_Column_None;
    // With no text column a cell takes 4 + 1 = 5 columns, and 59 / 5 gives eleven.
    EXPECT_EQ(Display.Cells_Per_Line(80), 11);
    Settings.Ascii_Ebcdic = Text_Column_ASCII;
    Hex_64K();
    // A 4-digit address plus ": " leaves 74 columns. A hex byte cell takes 2 + 1 + 1 = 4, so 74 /
    // 4 gives 18.
    EXPECT_EQ(Display.Bytes_Per_Line(80), 18);
    Settings.Number_Size = 2;
    // A 2-byte cell takes 4 + 1 + 2 = 7 columns, so 74 / 7 gives 10 cells, which is 20 bytes.
    EXPECT_EQ(Display.Bytes_Per_Line(80), 20);
    Settings.Base = Radix50_View_Base;
    // The Radix-50 view always covers 16 bytes per line, whatever the width; even 5 columns gives
    // 16.
    EXPECT_EQ(Display.Bytes_Per_Line(80), 16);
    EXPECT_EQ(Display.Bytes_Per_Line(5), 16);
}

// 38 columns hold a 6-column address and eight cells of 2 + 1 + 1.
TEST_F(Display_Fixture, ASCII_Column_Shows_Control_Codes_In_Reverse_Video) {
    Hex_64K();
    Main.Put(0x10, std::string("Hi\x01\x02\x7Fz\xC1\x00", 8));
    Settings.Home_Index = 0x10;
    Display.Display(38, 0, Lines); // eight cells per line
    ASSERT_EQ(Lines.size(), 1u);
    // A new run starts each time reverse video switches on or off, and it switches three times
    // here.
    ASSERT_EQ(Lines[0].Runs.size(), 4u);
    EXPECT_EQ(Lines[0].Runs[0].Text, "0010: 48 69 01 02 7F 7A C1 00 Hi");
    EXPECT_FALSE(Lines[0].Runs[0].Reverse);
    // Control codes show reversed as the code plus 0x40 with bit 7 cleared: 0x01 gives A, 0x02
    // gives B, and 0x7F gives '?'.
    EXPECT_EQ(Lines[0].Runs[1].Text, "AB?");
    EXPECT_TRUE(Lines[0].Runs[1].Reverse);
    EXPECT_EQ(Lines[0].Runs[2].Text, "zA"); // bit 7 cleared
    EXPECT_FALSE(Lines[0].Runs[2].Reverse);
    EXPECT_EQ(Lines[0].Runs[3].Text, "@");
    EXPECT_TRUE(Lines[0].Runs[3].Reverse);
}

TEST_F(Display_Fixture, EBCDIC_Column_Translates_Each_Byte_And_Spaces_It) {
    Hex_64K();
    Settings.Ascii_Ebcdic = Text_Column_EBCDIC;
    Main.Put(0, "\xC1\x81\xF5\x40");
    // 26 columns hold 6 for the address and four cells of 2 + 1 + 2.
    Display.Display(26, 0, Lines); // four cells
    ASSERT_EQ(Lines.size(), 1u);
    // No byte here is a control code, so the whole line is a single plain run.
    ASSERT_EQ(Lines[0].Runs.size(), 1u);
    EXPECT_EQ(Lines[0].Text(), "0000: C1 81 F5 40 A A 5   ");
}

TEST_F(Display_Fixture, No_Column) {
    Hex_64K();
    Settings.Ascii_Ebcdic = Text_Column_None;
    Main.Put(0, "AB");
    Display.Display(12, 0, Lines); // 12 - 6 = 6 columns: two cells of 2 + 1
    EXPECT_EQ(Lines.at(0).Text(), "0000: 41 42 ");
}

// A line covers 16 bytes. The even words at offsets 0, 2, … fill eight places of 6 columns, then
// come 8 blanks, then the odd words at offsets 1, 3, … in eight more places, then 16 character
// columns. Word 0x0693 = 1683 = 1·1600 + 2·40 + 3, which reads "ABC".
TEST_F(Display_Fixture, Radix50_Line) {
    Settings.Base = Radix50_View_Base;
    Main.Put(0, std::string("\x93\x06", 2));
    Main.Put(15, std::string("\x00\x01", 2)); // the byte after the line feeds the last odd word
    Display.Display(200, 0, Lines);
    ASSERT_EQ(Lines.size(), 1u);
    const std::string Text = Lines[0].Text();
    ASSERT_EQ(Text.size(), 112u + 16u);
    EXPECT_EQ(Text.substr(0, 6), "ABC   ");
    // The even words 1 to 7 are zero, and a zero word is written as blanks.
    EXPECT_EQ(Text.substr(6, 42), std::string(42, ' '));
    EXPECT_EQ(Text.substr(48, 8), std::string(8, ' '));
    EXPECT_EQ(Text.substr(56, 6), "  F   "); // odd word 0: 0x06 with 0x00 above
    EXPECT_EQ(Text.substr(98, 6), " FP   "); // odd word 7: 0x00 with 0x01 above = 256
    // 0x93 with bit 7 cleared is the control code 0x13 and shows as 'S'. 0x06 shows as 'F' and
    // each zero byte as '@'. All of them are reversed, so they form one run.
    EXPECT_EQ(Lines[0].Runs.back().Text, std::string("SF") + std::string(14, '@'));
    EXPECT_TRUE(Lines[0].Runs.back().Reverse);

    // Past the high bound the byte after the line is not read: it counts as 0.
    Settings.High_Physical_Address = 15;
    // Odd word 7 now reads 0x0000 and is written as six blanks.
    Display.Display(200, 0, Lines);
    EXPECT_EQ(Lines.at(0).Text().substr(98, 6), std::string(6, ' '));

    // A word from 64000 up has a place without a character; the column still holds six.
    Main.Put(0, "\xFF\xFF");
    Settings.High_Physical_Address = 0xFFFF;
    Display.Display(200, 0, Lines);
    // Only the length is checked here: the place without a character must not shorten the line.
    EXPECT_EQ(Lines.at(0).Text().size(), 112u + 16u);
}

// At 38 columns a line holds 8 bytes. Four rows give LPP 4 and Max_Data 4 · 8 = 32, and a fifth,
// partial line starts at byte 32.
TEST_F(Display_Fixture, Page_Extent_And_Max_Data) {
    Hex_64K();
    Display.Display(38, 4, Lines); // 8 bytes per line, 4 whole lines and a partial one
    EXPECT_EQ(Lines.size(), 5u);
    EXPECT_EQ(Display.LPP(), 4);
    EXPECT_EQ(Display.Line_Bytes(), 8);
    EXPECT_EQ(Display.Max_Data(), 32);
    EXPECT_EQ(Lines[4].Index, 32);

    // Bytes 0 to 0x17 make three lines of 8. Max_Data then drops to 16.
    Settings.High_Physical_Address = 0x17; // three lines left
    Display.Display(38, 4, Lines);
    EXPECT_EQ(Lines.size(), 3u);
    EXPECT_EQ(Display.Max_Data(), 16);
}

// A home past the high bound leaves nothing to draw. Max_Data stays at 1 rather than 0.
TEST_F(Display_Fixture, Empty_Range_Draws_Nothing) {
    Hex_64K();
    Settings.Home_Index = 0x10000;
    Display.Display(38, 4, Lines);
    EXPECT_TRUE(Lines.empty());
    EXPECT_EQ(Display.Max_Data(), 1);
}

TEST_F(Display_Fixture, Bytes_Past_The_High_Bound_Are_Blank_And_Unanswered_Bytes_Dashed) {
    Hex_64K();
    // A high bound of 0x13 needs two hex digits, so the address is "10: ". Cells past the bound
    // show as blanks, and so do their characters.
    Settings.High_Physical_Address = 0x13;
    Main.Put(0x10, "ABCD");
    Settings.Home_Index = 0x10;
    Display.Display(38, 0, Lines);
    EXPECT_EQ(Lines.at(0).Text(), "10: 41 42 43 44             ABCD    ");

    // Examine fails from 0x12 upward, so those cells show "--" and their characters are blank.
    Main.Set_Range(0, 0x11); // the default memory answers two of the four bytes
    Settings.High_Physical_Address = 0xFFFF;
    Display.Display(38, 1, Lines);
    ASSERT_EQ(Lines.size(), 2u);
    EXPECT_EQ(Lines[0].Text(), "0010: 41 42 -- -- -- -- -- -- AB      ");
}

// A space with no components answers no byte, so every cell is dashed. Two rows plus the partial
// line make three lines.
TEST_F(Display_Fixture, No_Memory_At_All_Shows_Dashes) {
    TComponent_List_Memory_Space Nothing;
    TArray_Display Empty(Nothing, Settings);
    Hex_64K();
    Empty.Display(38, 2, Lines);
    ASSERT_EQ(Lines.size(), 3u);
    EXPECT_EQ(Lines[0].Text(), "0000: -- -- -- -- -- -- -- --         ");
}

TEST_F(Display_Fixture, Panel_Shorter_Than_One_Line) {
    Hex_64K();
    // A zero or negative row count still draws the partial line, and the page step stays 1.
    // Scrolling still moves 8 bytes per position: position 3 is home 24, and the maximum is 0xFFFF
    // / 8 = 8191.
    for (int32_t Rows : {0, -3}) {
        Display.Display(38, Rows, Lines);
        EXPECT_EQ(Lines.size(), 1u); // the partial line
        EXPECT_EQ(Display.LPP(), 0);
        EXPECT_EQ(Display.Max_Data(), 1);
        EXPECT_EQ(Display.Scroll_Page_Step(), 1);
        EXPECT_EQ(Display.Scroll_Maximum(), 0xFFFF / 8);
        Display.Scroll_To(3);
        EXPECT_EQ(Settings.Home_Index, 24);
        EXPECT_EQ(Display.Scroll_Position(), 3);
        // The home is put back so the next pass starts from 0.
        Settings.Home_Index = 0;
    }
}

TEST_F(Display_Fixture, Scroll_Positions_Count_From_The_Low_Bound) {
    Hex_64K();
    // Set_Low also moves the home to the new low bound.
    Settings.Set_Low(0x1000);
    Display.Display(38, 4, Lines);
    EXPECT_EQ(Lines.at(0).Index, 0x1000);
    EXPECT_EQ(Display.Scroll_Maximum(), (0xFFFF - 0x1000) / 8);
    Display.Scroll_To(2);
    EXPECT_EQ(Settings.Home_Index, 0x1010);
    EXPECT_EQ(Display.Scroll_Position(), 2);
    // A home below the low bound reports position 0.
    Settings.Home_Index = 0x10; // below the low bound (a Goto may put it there)
    EXPECT_EQ(Display.Scroll_Position(), 0);
    // Scrolling up from below the low bound clamps to the low bound.
    Display.Scroll_Lines(-5);
    EXPECT_EQ(Settings.Home_Index, 0x1000);
    // The last line start is 0x1000 + 7679 · 8 = 0xFFF8.
    Display.Scroll_Lines(1'000'000);
    EXPECT_EQ(Settings.Home_Index, 0x1000 + (0xFFFF - 0x1000) / 8 * 8);
    // A negative position clamps to the low bound.
    Display.Scroll_To(-7);
    EXPECT_EQ(Settings.Home_Index, 0x1000);
}

TEST_F(Display_Fixture, Scrolling_Saturates_At_The_Top_Of_The_64_Bit_Range) {
    // 50 columns hold an 18-column address and eight cells of 4.
    Settings.Base = 16; // 16-digit addresses; 50 columns give 8 one-byte cells
    Display.Display(50, 10, Lines);
    ASSERT_EQ(Display.Line_Bytes(), 8);
    // There are more lines than positions here, so positions are spread over the range. The last
    // position maps to the last 8-aligned line start, INT64_MAX - 7.
    EXPECT_EQ(Display.Scroll_Maximum(), Scroll_Position_Limit);
    EXPECT_EQ(Display.Home_Of_Position(0), 0);
    EXPECT_EQ(Display.Home_Of_Position(Scroll_Position_Limit), INT64_MAX - 7);
    int64_t Previous = -1;
    // The mapping must rise strictly and give line starts that are multiples of 8.
    for (int32_t P : {0, 1, 1000, 1 << 20, Scroll_Position_Limit / 2, Scroll_Position_Limit - 1,
                      Scroll_Position_Limit}) {
        const int64_t Home = Display.Home_Of_Position(P);
        EXPECT_GT(Home, Previous) << P;
        EXPECT_EQ(Home % 8, 0);
        Previous = Home;
    }

    // A step of INT64_MAX lines saturates at the last line instead of overflowing. Further steps
    // down stay there, and INT64_MIN returns to the low bound 0.
    Display.Scroll_Lines(INT64_MAX);
    EXPECT_EQ(Settings.Home_Index, INT64_MAX - 7);
    EXPECT_EQ(Display.Scroll_Position(), Scroll_Position_Limit);
    Display.Display(50, 10, Lines); // one line left; nothing wraps past the top
    ASSERT_EQ(Lines.size(), 1u);
    EXPECT_EQ(Lines[0].Text().substr(0, 18), "7FFFFFFFFFFFFFF8: ");
    Display.Scroll_Lines(1);
    EXPECT_EQ(Settings.Home_Index, INT64_MAX - 7);
    Display.Scroll_Lines(INT64_MIN);
    EXPECT_EQ(Settings.Home_Index, 0);

    // A home that is not aligned to a line still reports the last position.
    Settings.Home_Index = INT64_MAX; // a Goto to the very last byte
    Display.Display(50, 10, Lines);
    ASSERT_EQ(Lines.size(), 1u);
    EXPECT_EQ(Display.Scroll_Position(), Scroll_Position_Limit);
}

TEST_F(Display_Fixture, Scrolling_Over_The_Whole_Signed_Range) {
    Settings.Base = 16;
    // The low bound INT64_MIN spans the whole signed range. Addresses are written as 64-bit two's
    // complement, so the first line reads 8000000000000000.
    Settings.Set_Low(INT64_MIN);
    Display.Display(50, 10, Lines);
    ASSERT_EQ(Lines.size(), 11u);
    EXPECT_EQ(Lines[0].Text().substr(0, 18), "8000000000000000: ");
    EXPECT_EQ(Display.Home_Of_Position(0), INT64_MIN);
    EXPECT_EQ(Display.Home_Of_Position(Scroll_Position_Limit), INT64_MAX - 7);
    Display.Scroll_To(Scroll_Position_Limit / 2);
    // Half the positions must land near address 0, within 1e10.
    EXPECT_NEAR(static_cast<double>(Settings.Home_Index), 0.0, 1e10);
}

TEST_F(Display_Fixture, Empty_Range_Does_Not_Scroll) {
    Hex_64K();
    // With the low bound above the high bound there is nothing to show: scrolling does not move,
    // and every position maps to the low bound.
    Settings.Set_Low(0x2000);
    Settings.Set_High(0x1000);
    Display.Display(38, 4, Lines);
    EXPECT_TRUE(Lines.empty());
    EXPECT_EQ(Display.Scroll_Maximum(), 0);
    EXPECT_EQ(Display.Scroll_Position(), 0);
    Display.Scroll_Lines(10);
    EXPECT_EQ(Settings.Home_Index, 0x2000);
    EXPECT_EQ(Display.Home_Of_Position(5), 0x2000);
}

TEST(Memory_View_Settings, Setters_Check_And_Readers_Cope) {
    TMemory_View_Settings S;
    // Set_Radix accepts 2 to 50. Fifty selects the Radix-50 view, whose number base reads as 10.
    EXPECT_FALSE(S.Set_Radix(1));
    EXPECT_FALSE(S.Set_Radix(51));
    EXPECT_TRUE(S.Set_Radix(50));
    EXPECT_TRUE(S.Radix50_View());
    EXPECT_EQ(S.Number_Base(), 10);
    EXPECT_TRUE(S.Set_Radix(7));
    EXPECT_EQ(S.Number_Base(), 7);
    // A cell size of 3 and a text column of 5 are refused.
    EXPECT_FALSE(S.Set_Cell_Size(3));
    EXPECT_TRUE(S.Set_Cell_Size(8));
    EXPECT_FALSE(S.Set_Text_Column(5));
    S.Set_Low(0xC000);
    EXPECT_EQ(S.Home_Index, 0xC000);
    S.Set_High(0xFFFF);
    // Reset_Range restores the bounds 0 and INT64_MAX.
    S.Reset_Range();
    EXPECT_EQ(S.Low_Physical_Address, 0);
    EXPECT_EQ(S.High_Physical_Address, INT64_MAX);

    // These fields are written directly, bypassing the setters. The Checked readers then fall back
    // to base 10, a cell size of 1 and the ASCII column.
    S.Base = 99;
    S.Number_Size = 3;
    S.Ascii_Ebcdic = -4;
    EXPECT_EQ(S.Checked_Base(), 10);
    EXPECT_EQ(S.Checked_Number_Size(), 1);
    EXPECT_EQ(S.Checked_Text_Column(), Text_Column_ASCII);
}
