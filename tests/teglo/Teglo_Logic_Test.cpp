// The VDM-1's logic without a window: set-up strings, what each screen cell shows, the dirty
// marks that keep repaints small, the state and contents records, and the picture drawing
// only the cells that changed.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include "Teglo_Display.h"
#include "Teglo_Files.h"
#include "Teglo_Picture.h"
#include "Teglo_Setup.h"
#include "foundation/Streams.h"
#include "tests/support/Readme_Table.h"

// The command tables leave the text out where a command has none.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace {

using TCommand = TTeglo_Setup_Command;

// --- set-up strings ------------------------------------------------------------------------

TEST(Teglo_Setup, Keywords_And_Values) {
    struct TCase {
        const char* P;
        std::vector<TCommand> Commands;
    } const Cases[] = {
        {"TOP 3", {{TCommand::Top, 3}}},
        {"TOP 12", {{TCommand::Top, 0x12}}}, // hexadecimal: clamped to 15 when applied
        {"TOP 12.", {{TCommand::Top, 12}}},
        {"top 12 .", {{TCommand::Top, 12}}},
        {"START D000", {{TCommand::Start, 0xD000}}},
        {"start 52224.", {{TCommand::Start, 52224}}},
        {"PORT FE", {{TCommand::Port, 0xFE}}},
        {"PORT 254.", {{TCommand::Port, 254}}},
        {"CURSOR NONE CURSOR BLINK CURSOR SOLID CURSOR other",
         {{TCommand::Cursor, 0},
          {TCommand::Cursor, 1},
          {TCommand::Cursor, 2},
          {TCommand::Cursor, 2}}},
        {"FONT 6574", {{TCommand::Font, 0, "6574"}}},
        {"font myfont", {{TCommand::Font, 0, "MYFONT"}}},
        {"FONT \"fonts/My Font.c\"", {{TCommand::Font, 0, "fonts/My Font.c"}}},
        {"TITLE \"Sol Screen\"", {{TCommand::Title, 0, "Sol Screen"}}},
        {"TITLE video", {{TCommand::Title, 0, "VIDEO"}}},
        {"CLEAR CONTROL NOCONTROL INVERT NORMAL TEST",
         {{TCommand::Clear},
          {TCommand::Control},
          {TCommand::No_Control},
          {TCommand::Invert},
          {TCommand::Normal},
          {TCommand::Test}}},
        {"START D000, TOP 2; CLEAR\r\nTEST",
         {{TCommand::Start, 0xD000}, {TCommand::Top, 2}, {TCommand::Clear}, {TCommand::Test}}},
        {"", {}},
        {" , ; ", {}},
    };
    for (const TCase& Case : Cases) {
        const TTeglo_Setup Setup = Parse_Teglo_Setup(Case.P);
        EXPECT_EQ(Setup.Commands, Case.Commands) << Case.P;
        EXPECT_TRUE(Setup.Messages.empty()) << Case.P << ": " << Setup.Messages.front();
    }
}

TEST(Teglo_Setup, What_Cannot_Be_Read_Is_Reported) {
    struct TCase {
        const char* P;
        std::vector<TCommand> Commands;
        const char* Message;
    } const Cases[] = {
        {"START ZZ", {{TCommand::Start, 0}}, "START value \"ZZ\" is not a number; 0 is used"},
        {"TOP", {{TCommand::Top, 0}}, "TOP has no value; 0 is used"},
        {"PORT G1 TOP 1",
         {{TCommand::Top, 1}},
         "PORT value \"G1\" is not a number; the port is unchanged"},
        {"PORT 100000000", {}, "PORT value 4294967296 is too large; the port is unchanged"},
        {"CURSOR", {}, "CURSOR has no mode; the cursor is unchanged"},
        {"FONT", {}, "FONT has no file name"},
        {"BLINK CLEAR", {{TCommand::Clear}}, "unknown option \"BLINK\" is ignored"},
        {"START 10000000000000000",
         {{TCommand::Start, 0}},
         "START value \"10000000000000000\" is not a number; 0 is used"},
    };
    for (const TCase& Case : Cases) {
        const TTeglo_Setup Setup = Parse_Teglo_Setup(Case.P);
        EXPECT_EQ(Setup.Commands, Case.Commands) << Case.P;
        ASSERT_EQ(Setup.Messages.size(), 1u) << Case.P;
        EXPECT_EQ(Setup.Messages[0], Case.Message) << Case.P;
    }
}

TEST(Teglo_Setup, The_Readme_Lists_The_Options_Of_The_Table) {
    Expect_Readme_Lists_Options("devices/teglo/README.md", Teglo_Setup_Options());
}

TEST(Teglo_Setup, Values_Are_Hexadecimal_Or_Decimal_With_A_Point) {
    struct TCase {
        const char* Text;
        bool Ok;
        int64_t Value;
    } const Cases[] = {{"12", true, 0x12},  {"12.", true, 12},
                       {"ff", true, 0xFF},  {"FFFFFFFFFFFFFFFF", true, -1},
                       {"1 2", true, 0x12}, {"10000000000000000", false, 0},
                       {"", false, 0},      {".", false, 0},
                       {"1A.", false, 0},   {"18446744073709551616.", false, 0},
                       {"0x10", false, 0}};
    for (const TCase& Case : Cases) {
        int64_t Value = 0;
        EXPECT_EQ(Read_Setup_Value(Case.Text, Value), Case.Ok) << Case.Text;
        if (Case.Ok) {
            EXPECT_EQ(Value, Case.Value) << Case.Text;
        }
    }
}

// --- the display memory and its cells ------------------------------------------------------

size_t Count_Dirty(TTeglo_Display& Display) {
    size_t Count = 0;
    Display.Take_Dirty([&](int, int, const TTeglo_Cell&) { ++Count; });
    return Count;
}

TEST(Teglo_Display, Cells_Show_Glyphs_Cursors_And_Kept_Cells) {
    TTeglo_Display D;
    // Bit 7 of a byte asks for a cursor and the low seven bits pick the glyph, so 0xC1 shows glyph
    // 0x41 with a cursor; 0x7F alone is a kept cell, while 0xFF is glyph 0x7F with a cursor.
    const uint8_t Bytes[] = {0x41, 0xC1, 0x01, 0x81, 0x7F, 0xFF, 0x20};
    D.Store(D.Low(), Bytes, sizeof Bytes);
    auto Cell = [&](int Column) { return D.Cell(0, Column); };
    EXPECT_EQ(Cell(0).Glyph, 0x41);
    EXPECT_FALSE(Cell(0).Cursor);
    EXPECT_EQ(Cell(1).Glyph, 0x41);
    // A new display starts in the dark phase of the blink, so only a Blink call lights the cursor.
    EXPECT_FALSE(Cell(1).Cursor); // blinking, in its dark phase
    D.Blink();
    EXPECT_TRUE(Cell(1).Cursor);
    D.Set_Cursor_Mode(Cursor_None);
    EXPECT_FALSE(Cell(1).Cursor);
    D.Set_Cursor_Mode(Cursor_Solid);
    EXPECT_TRUE(Cell(1).Cursor);
    EXPECT_FALSE(Cell(0).Cursor);

    EXPECT_EQ(Cell(2).Glyph, 1); // control codes shown with their glyphs
    // Switching control display off turns bytes below 32 into spaces; the test is made on the
    // byte, so 0x81 still shows glyph 1.
    D.Set_Display_Control(false);
    EXPECT_EQ(Cell(2).Glyph, ' ');
    EXPECT_EQ(Cell(3).Glyph, 1); // 81: not below 32, so glyph 1, with a cursor
    EXPECT_TRUE(Cell(3).Cursor);
    EXPECT_TRUE(Cell(4).Keep);
    EXPECT_FALSE(Cell(5).Keep); // FF: glyph 7F with a cursor
    EXPECT_EQ(Cell(5).Glyph, 0x7F);
    EXPECT_TRUE(Cell(5).Cursor);
    EXPECT_EQ(Cell(6).Byte, 0x20);
}

TEST(Teglo_Display, The_Top_Line_Scrolls_The_Memory_Lines) {
    TTeglo_Display D;
    for (int Line = 0; Line < 16; ++Line)
        D.Put(size_t(Line * 64), uint8_t('A' + Line));
    D.Set_Top_Line(8);
    EXPECT_EQ(D.Cell(0, 0).Byte, 'A' + 8);
    EXPECT_EQ(D.Cell(15, 0).Byte, 'A' + 7);
    D.Set_Top_Line(18);
    EXPECT_EQ(D.Top_Line(), 15);
    D.Set_Top_Line(-3);
    EXPECT_EQ(D.Top_Line(), 0);
}

TEST(Teglo_Display, Only_Changed_Cells_Are_Dirty) {
    TTeglo_Display D;
    // 64 columns times 16 rows gives the 1,024 cells; taking the dirty cells also clears their
    // marks, so a second take finds none.
    EXPECT_EQ(Count_Dirty(D), 1024u); // a new display draws everything once
    EXPECT_EQ(Count_Dirty(D), 0u);
    D.Store(D.Low() + 70, reinterpret_cast<const uint8_t*>("AB"), 2);
    D.Put(70, uint8_t('C')); // the same cell again
    std::vector<std::pair<int, int>> Cells;
    // Setting the top line to the value it already has marks nothing; only a real change marks the
    // whole screen.
    D.Set_Top_Line(0);
    D.Take_Dirty([&](int Row, int Column, const TTeglo_Cell&) { Cells.push_back({Row, Column}); });
    EXPECT_EQ(Cells, (std::vector<std::pair<int, int>>{{1, 6}, {1, 7}}));
    D.Set_Top_Line(1); // scrolling redraws the screen
    EXPECT_EQ(Count_Dirty(D), 1024u);
    D.Set_Top_Line(1);
    EXPECT_EQ(Count_Dirty(D), 0u);
    // Screen row 0 now shows memory line 1: the dirty cell comes out at its screen place.
    D.Put(64 + 5, uint8_t('X'));
    Cells.clear();
    D.Take_Dirty([&](int Row, int Column, const TTeglo_Cell&) { Cells.push_back({Row, Column}); });
    EXPECT_EQ(Cells, (std::vector<std::pair<int, int>>{{0, 5}}));
}

TEST(Teglo_Display, Blinking_Marks_Only_Cursor_Cells) {
    TTeglo_Display D;
    Count_Dirty(D);
    // Blink returns whether any cell changed, yet the blink phase still flips when no cursor
    // exists, so Cursor_State is true afterwards.
    EXPECT_FALSE(D.Blink()); // no cursor anywhere
    EXPECT_TRUE(D.Cursor_State());
    D.Put(3, 0x80);
    D.Put(1000, 0xC1);
    Count_Dirty(D);
    // Both 0x80 and 0xC1 carry bit 7, so exactly those two cells are marked; in solid mode a blink
    // changes nothing and marks nothing.
    EXPECT_TRUE(D.Blink());
    EXPECT_EQ(Count_Dirty(D), 2u);
    D.Set_Cursor_Mode(Cursor_Solid);
    EXPECT_FALSE(D.Blink());
    EXPECT_EQ(Count_Dirty(D), 0u);
}

TEST(Teglo_Display, Range_Ends_And_Moves) {
    TTeglo_Display D;
    // The default window is the 1,024 bytes from 0xCC00 to 0xCFFF; both ends are inside and the
    // next address outside.
    EXPECT_EQ(D.Low(), 0xCC00);
    EXPECT_EQ(D.High(), 0xCFFF);
    EXPECT_FALSE(D.In_Range(0xCBFF));
    EXPECT_TRUE(D.In_Range(0xCFFF));
    EXPECT_FALSE(D.In_Range(0xD000));
    const uint8_t Two[] = {1, 2};
    // Store returns how many bytes landed: from the last address only one of the two fits, and
    // Fetch gives 0xFF for the byte past the end.
    EXPECT_EQ(D.Store(0xCFFF, Two, 2), 1u);
    uint8_t Out[2] = {};
    D.Fetch(0xCFFF, Out, 2);
    EXPECT_EQ(Out[0], 1);
    EXPECT_EQ(Out[1], 0xFF);
    // Set_Low refuses a start whose last byte would pass INT64_MAX: INT64_MAX - 1023 ends exactly
    // at INT64_MAX, but INT64_MAX - 1022 would need one more, and the refused call leaves Low as
    // it was.
    EXPECT_TRUE(D.Set_Low(INT64_MAX - 1023));
    EXPECT_EQ(D.High(), INT64_MAX);
    EXPECT_FALSE(D.Set_Low(INT64_MAX - 1022));
    EXPECT_EQ(D.Low(), INT64_MAX - 1023);
    EXPECT_TRUE(D.Set_Low(INT64_MIN));
    EXPECT_TRUE(D.In_Range(INT64_MIN + 1023));
    EXPECT_FALSE(D.In_Range(INT64_MAX));
    // Byte 1023 still holds the 1 stored at 0xCFFF before the window moved twice.
    EXPECT_EQ(D.Bytes()[1023], 1); // moving keeps the bytes
}

// --- state and contents records ------------------------------------------------------------

// A string stream whose writes start failing after a number of them.
class TFailing_Stream final : public TCOM_String_Stream {
public:
    // _Good is how many writes pass through before every later one is dropped.
    explicit TFailing_Stream(int Good_Writes) : _Good(Good_Writes) {}
    // Each call is counted even when dropped, so tests can see how many writes the writer tried
    // after the first failure.
    void Write(const void* Buffer, int32_t Size) override {
        ++Writes;
        if (Writes <= _Good) TCOM_String_Stream::Write(Buffer, Size);
    }
    // Once any write has been dropped the stream reports facility 1, code 29; before that it
    // reports no error.
    void Last_Error(tUEC& UEC) override { UEC = Writes > _Good ? tUEC{1, 29} : tUEC{0, 0}; }
    int Writes = 0;

private:
    int _Good;
};

// A state record is 25 bytes: Low and High as 8 bytes each, the read and write latencies as 4
// bytes each, then one profiling byte, all in host byte order as memcpy lays them down.
std::string State_Bytes(int64_t Low, int64_t High, int32_t Read, int32_t Write, uint8_t Profiling) {
    std::string Bytes(25, '\0');
    std::memcpy(&Bytes[0], &Low, 8);
    std::memcpy(&Bytes[8], &High, 8);
    std::memcpy(&Bytes[16], &Read, 4);
    std::memcpy(&Bytes[20], &Write, 4);
    Bytes[24] = char(Profiling);
    return Bytes;
}

TEST(Teglo_Files, State_Record_Round_Trips) {
    TCOM_String_Stream Stream;
    TTeglo_State State{0xD000, 0xD3FF, 250, -3, true};
    EXPECT_EQ(Write_Teglo_State(&Stream, State).Code, 0);
    EXPECT_EQ(Stream.Contents, State_Bytes(0xD000, 0xD3FF, 250, -3, 1));
    Stream.Seek(0);
    TTeglo_State Read;
    std::string Why;
    // Code starts as {9, 9} so the check below proves a successful read sets it to 0.
    tUEC Code{9, 9};
    ASSERT_TRUE(Read_Teglo_State(&Stream, Read, Why, Code)) << Why;
    EXPECT_EQ(Code.Code, 0);
    EXPECT_EQ(Read.Low, 0xD000);
    EXPECT_EQ(Read.High, 0xD3FF);
    EXPECT_EQ(Read.Read_Latency, 250);
    EXPECT_EQ(Read.Write_Latency, -3);
    EXPECT_TRUE(Read.Profiling);
}

// Each refused record must set facility 1 with the listed code, give a Why containing the listed
// text, and leave State untouched, which the preset Low of 77 shows.
TEST(Teglo_Files, Unsound_State_Records_Are_Refused) {
    struct TCase {
        std::string Bytes;
        int32_t Code;
        const char* Why;
    } const Cases[] = {
        {State_Bytes(0xCC00, 0xCFFF, 0, 0, 0).substr(0, 24), 38,
         "the record is short (24 of 25 bytes)"},
        {"", 38, "the record is short (0 of 25 bytes)"},
        {State_Bytes(0xCC00, 0xD3FF, 0, 0, 0), 13, "its addresses 52224 to 54271 are not"},
        {State_Bytes(INT64_MAX - 10, INT64_MIN + 1012, 0, 0, 0), 13, "are not the 1,024 bytes"},
        {State_Bytes(0xCC00, 0xCFFF, 0, 0, 2), 13, "its profiling flag is 2, not 0 or 1"},
    };
    for (const TCase& Case : Cases) {
        TCOM_String_Stream Stream(Case.Bytes);
        TTeglo_State State;
        State.Low = 77;
        std::string Why;
        tUEC Code{0, 0};
        EXPECT_FALSE(Read_Teglo_State(&Stream, State, Why, Code));
        EXPECT_EQ(Code.Facility, 1);
        EXPECT_EQ(Code.Code, Case.Code);
        EXPECT_NE(Why.find(Case.Why), std::string::npos) << Why;
        EXPECT_EQ(State.Low, 77); // untouched
    }
}

// For Good from 0 to 4, the write numbered Good + 1 fails and no further write is tried, so a
// state record takes at least five writes.
TEST(Teglo_Files, Writing_Stops_At_The_First_Error) {
    for (int Good = 0; Good < 5; ++Good) {
        TFailing_Stream Stream(Good);
        const tUEC Result = Write_Teglo_State(&Stream, TTeglo_State{});
        EXPECT_EQ(Result.Facility, 1);
        EXPECT_EQ(Result.Code, 29);
        EXPECT_EQ(Stream.Writes, Good + 1);
    }
    TTeglo_Display::TBytes Bytes{};
    // A contents record takes at least three writes, and it too stops at the first failing one.
    for (int Good = 0; Good < 3; ++Good) {
        TFailing_Stream Stream(Good);
        EXPECT_EQ(Write_Teglo_Contents(&Stream, 0xCC00, Bytes).Code, 29);
        EXPECT_EQ(Stream.Writes, Good + 1);
    }
}

// A contents record begins with its first and last address, 8 bytes each, followed by the data
// bytes.
std::string Contents_Bytes(int64_t First, int64_t Last, const std::string& Data) {
    std::string Bytes(16, '\0');
    std::memcpy(&Bytes[0], &First, 8);
    std::memcpy(&Bytes[8], &Last, 8);
    return Bytes + Data;
}

TEST(Teglo_Files, Contents_Record_Round_Trips_And_Keeps_Only_The_Display_Bytes) {
    TTeglo_Display::TBytes Saved;
    // I * 7 is truncated to a byte, giving a pattern that repeats every 256 bytes and differs from
    // its neighbours.
    for (size_t I = 0; I < Saved.size(); ++I)
        Saved[I] = uint8_t(I * 7);
    TCOM_String_Stream Stream;
    ASSERT_EQ(Write_Teglo_Contents(&Stream, 0xCC00, Saved).Code, 0);
    EXPECT_EQ(Stream.Contents.size(), 16u + 1024u);
    EXPECT_EQ(Stream.Contents.substr(0, 16), Contents_Bytes(0xCC00, 0xCFFF, ""));
    Stream.Seek(0);
    TTeglo_Display::TBytes Read{};
    std::string Why;
    tUEC Code;
    ASSERT_TRUE(Read_Teglo_Contents(&Stream, 0xCC00, Read, Why, Code)) << Why;
    EXPECT_EQ(Read, Saved);

    // Another place: what overlaps lands, the rest of the display reads 0.
    TCOM_String_Stream Shifted(Contents_Bytes(0xCBFE, 0xCC01, "\x01\x02\x03\x04"));
    ASSERT_TRUE(Read_Teglo_Contents(&Shifted, 0xCC00, Read, Why, Code)) << Why;
    EXPECT_EQ(Read[0], 3);
    EXPECT_EQ(Read[1], 4);
    EXPECT_EQ(Read[2], 0);
    // A record followed by more data (inside a larger file) is read to its end only.
    TCOM_String_Stream Followed(Contents_Bytes(0xCC00, 0xCC00, "A") + "more");
    ASSERT_TRUE(Read_Teglo_Contents(&Followed, 0xCC00, Read, Why, Code)) << Why;
    EXPECT_EQ(Read[0], 'A');
    // Position 17 is the 16 header bytes plus one data byte, so "more" stays unread for whatever
    // follows the record.
    EXPECT_EQ(Followed._Position, 17);
}

// Each case must fail with its code and text while the buffer, prefilled with 0x55, keeps its
// first and last byte.
TEST(Teglo_Files, Unsound_Contents_Records_Change_Nothing) {
    struct TCase {
        std::string Bytes;
        int32_t Code;
        const char* Why;
    } const Cases[] = {
        {std::string(10, '\0'), 38, "the record is short (10 of 16 bytes of addresses)"},
        {Contents_Bytes(0xCC00, 0xCFFF, std::string(1000, 'x')), 38,
         "the record is short (it ends after 1000 of 1024 bytes)"},
        {Contents_Bytes(0xCFFF, 0xCC00, ""), 13,
         "its last address 52224 lies below its first 53247"},
        {Contents_Bytes(0, INT64_MAX, ""), 13, "it holds more bytes than a screen has"},
        {Contents_Bytes(INT64_MIN, INT64_MAX, ""), 13, "it holds more bytes than a screen has"},
    };
    for (const TCase& Case : Cases) {
        TCOM_String_Stream Stream(Case.Bytes);
        TTeglo_Display::TBytes Bytes;
        Bytes.fill(0x55);
        std::string Why;
        tUEC Code;
        EXPECT_FALSE(Read_Teglo_Contents(&Stream, 0xCC00, Bytes, Why, Code));
        EXPECT_EQ(Code.Code, Case.Code) << Why;
        EXPECT_NE(Why.find(Case.Why), std::string::npos) << Why;
        EXPECT_EQ(Bytes[0], 0x55);
        EXPECT_EQ(Bytes[1023], 0x55);
    }
}

// --- the picture ---------------------------------------------------------------------------

// A character set that records what it is asked to draw: 8 x 11 glyphs for codes below 128,
// each a solid block of white.
class TRecording_Set final : public TVUX_Character_Set {
public:
    bool Get_Invert() override { return false; }
    void Set_Invert(bool) override {}
    void Clear() override {}
    // DC is taken as a QPainter pointer; each drawn code is recorded, then a white block 8 wide
    // and 11 or, when Short, 5 tall fills the cell's place.
    bool Draw(uintptr_t DC, int32_t X, int32_t Y, int32_t Code) override {
        Drawn.push_back(Code);
        reinterpret_cast<QPainter*>(DC)->fillRect(X, Y, 8, Short ? 5 : 11, Qt::white);
        return true;
    }
    // Codes 0 to 127 have glyphs, except the one set in Missing.
    bool Has_Glyph(int32_t Code) override { return Code >= 0 && Code < 128 && Code != Missing; }
    int32_t Height() override { return 11; }
    void Initialize() override {}
    void Load(const char*) override {}
    void Terminate() override {}
    int32_t Width(int32_t) override { return 8; }

    std::vector<int32_t> Drawn;
    // A short glyph leaves the lower rows of the cell uncovered, so tests can see whether the
    // picture paints the ground there itself.
    bool Short = false;
    // -1 lies outside 0 to 127, so by default no code in that range is missing.
    int32_t Missing = -1;
};

class Teglo_Picture : public ::testing::Test {
protected:
    QRgb Pixel(int X, int Y) const { return Picture.Image().pixel(X, Y); }
    // The bottom pixel row of a cell, where the cursor line goes.
    bool Cursor_Line(int Row, int Column) const {
        // Cells start one pixel in, at x = 1 + Column * 8 and y = 1 + Row * 11, so a cell's bottom
        // pixel row is at y = Row * 11 + 11.
        for (int X = 0; X < 8; ++X)
            if (Pixel(Column * 8 + 1 + X, Row * 11 + 11) != qRgb(255, 255, 255)) return false;
        return true;
    }
    TTeglo_Display Display;
    TRecording_Set Set;
    TTeglo_Picture Picture;
    // 514 by 178 is 64 * 8 + 2 by 16 * 11 + 2, the picture's own size with a one-pixel border on
    // each side.
    const QSize Window{514, 178};
};

TEST_F(Teglo_Picture, Draws_Only_What_Changed) {
    // Render returns how many cells it drew: all 1,024 the first time, none when nothing has
    // changed.
    EXPECT_EQ(Picture.Render(Display, &Set, Window), 1024);
    EXPECT_EQ(Picture.Image().size(), QSize(64 * 8 + 2, 16 * 11 + 2));
    EXPECT_EQ(Picture.Render(Display, &Set, Window), 0);
    Set.Drawn.clear();
    Display.Put(65, 'Q');
    EXPECT_EQ(Picture.Render(Display, &Set, Window), 1);
    EXPECT_EQ(Set.Drawn, std::vector<int32_t>{'Q'});
    // A window of another size draws everything again; so does a set-up's full redraw.
    EXPECT_EQ(Picture.Render(Display, &Set, QSize(600, 200)), 1024);
    Display.Mark_All_Dirty();
    EXPECT_EQ(Picture.Render(Display, &Set, QSize(600, 200)), 1024);
}

TEST_F(Teglo_Picture, Kept_Cells_Stay_And_Cells_Are_Cleared_Before_A_Glyph) {
    Display.Fill(0x7F);
    // Every byte is 0x7F, a kept cell, so no cell is drawn.
    EXPECT_EQ(Picture.Render(Display, &Set, Window), 0);
    Display.Put(0, 'A');
    Picture.Render(Display, &Set, Window);
    // Pixel (1, 11) is the bottom row of cell (0, 0), covered by the 11-row glyph.
    EXPECT_EQ(Pixel(1, 11), qRgb(255, 255, 255));
    // A shorter glyph after a taller one: the rest of the cell is ground again.
    Set.Short = true;
    Display.Put(0, 'B');
    Picture.Render(Display, &Set, Window);
    EXPECT_EQ(Pixel(1, 5), qRgb(255, 255, 255));
    // The short glyph covers rows 1 to 5 only, so rows 6 and 11 being black proves the cell was
    // cleared before B was drawn.
    EXPECT_EQ(Pixel(1, 6), qRgb(0, 0, 0));
    EXPECT_EQ(Pixel(1, 11), qRgb(0, 0, 0));
    EXPECT_EQ(Pixel(0, 0), qRgb(0, 0, 0)); // the border
}

TEST_F(Teglo_Picture, Cursor_Lines_Follow_The_Mode_And_The_Blink) {
    // With a short glyph the bottom row stays free, so any white there is the cursor line alone.
    Set.Short = true;
    Display.Put(0, 0xC1);
    Picture.Render(Display, &Set, Window);
    EXPECT_FALSE(Cursor_Line(0, 0));
    Display.Blink();
    Picture.Render(Display, &Set, Window);
    EXPECT_TRUE(Cursor_Line(0, 0));
    // x = 9 is the first pixel of cell (0, 1); the cursor line must not spill into it.
    EXPECT_EQ(Pixel(1 + 8, 11), qRgb(0, 0, 0)); // only along its own cell
    Display.Blink();
    Picture.Render(Display, &Set, Window);
    EXPECT_FALSE(Cursor_Line(0, 0));
    Display.Set_Cursor_Mode(Cursor_Solid);
    // The test marks every cell dirty here before rendering the solid cursor.
    Display.Mark_All_Dirty();
    Picture.Render(Display, &Set, Window);
    EXPECT_TRUE(Cursor_Line(0, 0));
}

TEST_F(Teglo_Picture, Inverted_Screens_Have_A_Light_Ground) {
    Display.Set_Invert(true);
    Set.Short = true;
    // A space with bit 7 set: no glyph to see, only the cursor line.
    Display.Put(0, 0x80 | ' ');
    Display.Set_Cursor_Mode(Cursor_Solid);
    Picture.Render(Display, &Set, Window);
    EXPECT_EQ(Pixel(0, 0), qRgb(255, 255, 255));
    // (20, 20) lies inside cell (1, 2), so the ground itself is light, not only the border.
    EXPECT_EQ(Pixel(20, 20), qRgb(255, 255, 255));
    EXPECT_EQ(Pixel(1, 11), qRgb(0, 0, 0)); // a dark cursor line
    Display.Set_Invert(false);
    Picture.Render(Display, &Set, Window);
    // Clearing the inversion darkens the border on the next render without any explicit
    // Mark_All_Dirty.
    EXPECT_EQ(Pixel(0, 0), qRgb(0, 0, 0));
}

TEST_F(Teglo_Picture, A_Code_Without_A_Glyph_Is_Written_In_The_Picture_Font) {
    Set.Missing = 'M';
    Display.Put(0, 'M');
    Picture.Render(Display, &Set, Window);
    // The set is never asked to draw a code it lacks; the picture writes that code in its own
    // font.
    EXPECT_EQ(std::count(Set.Drawn.begin(), Set.Drawn.end(), 'M'), 0);
    // Without a set at all the cells take the font's size and still draw.
    TTeglo_Picture Plain;
    Display.Mark_All_Dirty();
    // With a null set the picture sizes its cells from its font, still draws all 1,024 cells, and
    // reports a nonzero cell width.
    EXPECT_EQ(Plain.Render(Display, nullptr, Window), 1024);
    EXPECT_GT(Plain.Cell_Size().width(), 0);
}

} // namespace

int main(int argc, char** argv) {
    // The offscreen platform lets the tests run without a display unless a platform is already
    // chosen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // The application must exist before any test builds a picture, since the picture uses a font.
    QGuiApplication Application(argc, argv); // the picture's font
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
