// The generic screen's logic without a window: the characters bytes show, the display buffer
// and what addresses outside 0 to FFFFh do, the dirty range, set-up strings, the state and
// contents records and the error texts.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <tuple>
#include <vector>

#include "Quenby_Display.h"
#include "Quenby_Errors.h"
#include "Quenby_Files.h"
#include "Quenby_Setup.h"
#include "foundation/Streams.h"
#include "tests/support/Readme_Table.h"

namespace {

// --- characters ----------------------------------------------------------------------------

TEST(Quenby_Characters, Every_Code_Is_Blank_Latin_1_Or_A_Middle_Dot) {
    // Each row pairs a byte with the character Quenby_Character must give for it: 0 and 20h give a
    // blank, 21h to 7Eh and A0h to FFh give the Latin-1 character of the same code, and the
    // control ranges 01h to 1Fh and 7Fh to 9Fh give a middle dot (B7h).
    struct TCase {
        int Code;
        char16_t Shown;
    } const Cases[] = {
        {0x00, u' '},    {0x20, u' '},    {0x21, u'!'},    {0x41, u'A'},    {0x7E, u'~'},
        {0x01, u'\xB7'}, {0x1F, u'\xB7'}, {0x7F, u'\xB7'}, {0x80, u'\xB7'}, {0x9F, u'\xB7'},
        {0xA0, u'\xA0'}, {0xE9, u'\xE9'}, {0xFF, u'\xFF'},
    };
    for (const TCase& Case : Cases)
        EXPECT_EQ(Quenby_Character(uint8_t(Case.Code)), Case.Shown) << "code " << Case.Code;
    // Only 0 and 32 are blank: every other code can be told from an empty cell.
    for (int Code = 0; Code < 256; ++Code) {
        // A0h is skipped here because its expected value, the no-break space A0h, is already
        // checked in the table above.
        if (Code != 0 && Code != 32 && Code != 0xA0) {
            EXPECT_NE(Quenby_Character(uint8_t(Code)), u' ') << "code " << Code;
        }
    }
}

// --- the display buffer --------------------------------------------------------------------

std::vector<uint8_t> Fetched(const TQuenby_Display& Display, int64_t Address, size_t Count) {
    // The vector starts as EEh, so any byte that Fetch did not write shows as EEh. That cannot be
    // confused with the FFh that Fetch gives outside the buffer, or with a stored value.
    std::vector<uint8_t> Out(Count, 0xEE);
    Display.Fetch(Address, Out.data(), Count);
    return Out;
}

// A fresh display has a 25 by 80 layout whose range runs from 0 to INT64_MAX, so every
// non-negative address is in range and only negatives are refused. All 2000 cells start dirty, and
// Take_Dirty returns that number as its count.
TEST(Quenby_Display, Starts_As_25_By_80_Answering_Every_Non_Negative_Address) {
    TQuenby_Display Display;
    EXPECT_EQ(Display.Rows(), 25);
    EXPECT_EQ(Display.Columns(), 80);
    EXPECT_EQ(Display.Low(), 0);
    EXPECT_EQ(Display.High(), INT64_MAX);
    EXPECT_TRUE(Display.In_Range(0x5000));
    EXPECT_FALSE(Display.In_Range(-1));
    EXPECT_EQ(Display.Take_Dirty([](int32_t, int32_t, uint8_t) {}), 25 * 80);
}

TEST(Quenby_Display, Addresses_Outside_The_Buffer_Never_Reach_It) {
    // Each row stores Count bytes of 5Ah at Address and gives how many land in the 65536-byte
    // buffer (0 to FFFFh) and where the first one lands. For example, -2 with 4 bytes writes
    // addresses 0 and 1, while INT64_MAX - 1 and INT64_MIN store nothing.
    struct TCase {
        int64_t Address;
        size_t Count;
        int64_t First_Stored; // -1: nothing stored
        size_t Stored;
    } const Cases[] = {
        {0x100, 3, 0x100, 3},  {0xFFFE, 4, 0xFFFE, 2},
        {0x10000, 2, -1, 0},   {-2, 4, 0, 2},
        {-4, 4, -1, 0},        {INT64_MAX - 1, 4, -1, 0},
        {INT64_MIN, 4, -1, 0}, {-1, 0x10002, 0, 0x10000},
    };
    for (const TCase& Case : Cases) {
        TQuenby_Display Display;
        // Clears the dirty range that a new display starts with, so that Has_Dirty afterwards
        // reflects only this Store.
        Display.Take_Dirty([](int32_t, int32_t, uint8_t) {});
        const std::vector<uint8_t> Bytes(Case.Count, 0x5A);
        EXPECT_EQ(Display.Store(Case.Address, Bytes.data(), Case.Count), Case.Stored)
            << Case.Address;
        size_t Count = 0;
        // Counting 5Ah over the whole buffer shows that the Store wrote exactly Stored bytes and
        // no more.
        for (uint8_t Byte : Display.Bytes())
            Count += Byte == 0x5A;
        EXPECT_EQ(Count, Case.Stored) << Case.Address;
        if (Case.First_Stored >= 0) {
            EXPECT_EQ(Display.Bytes()[size_t(Case.First_Stored)], 0x5A);
        }
        // A Store that reaches no byte leaves nothing dirty, while any stored byte marks the
        // display dirty.
        EXPECT_EQ(Display.Has_Dirty(), Case.Stored != 0) << Case.Address;
    }
}

// Bytes at 0 to FFFFh come back as stored. Addresses beyond FFFFh, below 0 and at INT64_MAX read
// as FFh and never wrap round to the start of the buffer.
TEST(Quenby_Display, Fetch_Reads_FF_Outside_The_Buffer) {
    TQuenby_Display Display;
    const uint8_t Bytes[] = {1, 2};
    Display.Store(0xFFFE, Bytes, 2);
    Display.Store(0, Bytes, 2);
    EXPECT_EQ(Fetched(Display, 0xFFFE, 4), (std::vector<uint8_t>{1, 2, 0xFF, 0xFF}));
    EXPECT_EQ(Fetched(Display, -2, 4), (std::vector<uint8_t>{0xFF, 0xFF, 1, 2}));
    EXPECT_EQ(Fetched(Display, INT64_MAX, 2), (std::vector<uint8_t>{0xFF, 0xFF}));
}

TEST(Quenby_Display, A_Layout_Sets_The_Range_And_Cells_Follow_It) {
    TQuenby_Display Display;
    // 10 rows of 40 columns take 400 (190h) bytes, so the range is F000h to F000h + 190h - 1 =
    // F18Fh, and row 1, column 0 sits at F000h + 40 = F028h.
    Display.Set_Layout(0xF000, 10, 40);
    EXPECT_EQ(Display.High(), 0xF18F);
    EXPECT_TRUE(Display.In_Range(0xF18F));
    EXPECT_FALSE(Display.In_Range(0xF190));
    EXPECT_FALSE(Display.In_Range(0xEFFF));
    EXPECT_EQ(Display.Cell_Address(1, 0), 0xF028);
    const uint8_t B = 'B';
    Display.Store(0xF028, &B, 1);
    EXPECT_EQ(Display.Cell_Byte(1, 0), 'B');
    // Cells past FFFFh or below 0 show a blank.
    Display.Set_Layout(0xFFF0, 2, 16);
    EXPECT_EQ(Display.Cell_Byte(1, 0), 0);
    // With start -8, column 7 is address -1 and shows a blank, while column 8 is address 0 and
    // shows the Z stored there.
    Display.Set_Layout(-8, 1, 16);
    const uint8_t Z = 'Z';
    Display.Store(0, &Z, 1);
    EXPECT_EQ(Display.Cell_Byte(0, 7), 0);
    EXPECT_EQ(Display.Cell_Byte(0, 8), 'Z');
}

TEST(Quenby_Display, Only_Dirty_Cells_Of_The_Layout_Are_Drawn) {
    TQuenby_Display Display;
    // 4 rows of 8 columns cover 1000h to 101Fh. The first Take_Dirty draws all 32 cells of the new
    // layout and clears the dirty range.
    Display.Set_Layout(0x1000, 4, 8);
    EXPECT_EQ(Display.Take_Dirty([](int32_t, int32_t, uint8_t) {}), 32);
    EXPECT_FALSE(Display.Has_Dirty());
    const uint8_t Text[] = {'a', 'b'};
    Display.Store(0x1009, Text, 2); // line 1, columns 1 and 2
    Display.Store(0x5000, Text, 1); // in range, outside the layout: nothing to draw
    std::vector<std::tuple<int32_t, int32_t, uint8_t>> Drawn;
    // The dirty range is one span from the lowest to the highest address stored since the last
    // take, here 1009h (row 1, column 1) to 5000h. Only the cells of the layout inside that span
    // are drawn, in address order.
    Display.Take_Dirty([&](int32_t R, int32_t C, uint8_t B) { Drawn.emplace_back(R, C, B); });
    // The range 1009h .. 5000h covers the rest of the layout: drawn again, unchanged.
    ASSERT_EQ(Drawn.size(), 32u - 9u);
    EXPECT_EQ(Drawn[0], std::make_tuple(1, 1, uint8_t('a')));
    EXPECT_EQ(Drawn[1], std::make_tuple(1, 2, uint8_t('b')));
    // The last cell, 101Fh at row 3, column 7, was never written and still holds 0.
    EXPECT_EQ(Drawn.back(), std::make_tuple(3, 7, uint8_t(0)));
    // Taking clears the range, so a second take draws nothing.
    EXPECT_EQ(Display.Take_Dirty([](int32_t, int32_t, uint8_t) {}), 0);
}

// --- set-up strings ------------------------------------------------------------------------

TEST(Quenby_Setup, Keywords_And_Values) {
    // A number is read as hex unless it ends in a point, which makes it decimal, so 0A and 10.
    // give the same rows, and 28 and 40. give the same columns. Keywords ignore case, and commas
    // or semicolons may separate them. A title may be quoted or a bare word; the bare word is
    // turned to upper case.
    struct TCase {
        const char* P;
        std::optional<int64_t> Start;
        std::optional<int32_t> Rows, Columns;
        std::optional<std::string> Title;
    } const Cases[] = {
        {"START F000 ROWS 10. COLUMNS 40.", 0xF000, 10, 40, {}},
        {"start f000, rows 0A; columns 28", 0xF000, 10, 40, {}},
        {"ROWS 10 .", {}, 10, {}, {}},
        {"START 61440.", 61440, {}, {}, {}},
        {"START FFFFFFFFFFFFFFF0", -16, {}, {}, {}},
        {"ROWS 1 COLUMNS 100", {}, 1, 256, {}},
        {"TITLE \"Main screen\"", {}, {}, {}, "Main screen"},
        {"TITLE 'Main screen'", {}, {}, {}, "Main screen"},
        {"title plain", {}, {}, {}, "PLAIN"},
        {"ROWS 5 ROWS 6", {}, 6, {}, {}},
        {"", {}, {}, {}, {}},
    };
    // COLUMNS 100 is hex 256, the top of the allowed range. FFFFFFFFFFFFFFF0 becomes -16 as a
    // signed 64-bit start. A repeated keyword keeps its last value, and an empty string sets
    // nothing and reports nothing.
    for (const TCase& Case : Cases) {
        const TQuenby_Setup Setup = Parse_Quenby_Setup(Case.P);
        EXPECT_EQ(Setup.Start, Case.Start) << Case.P;
        EXPECT_EQ(Setup.Rows, Case.Rows) << Case.P;
        EXPECT_EQ(Setup.Columns, Case.Columns) << Case.P;
        EXPECT_EQ(Setup.Title, Case.Title) << Case.P;
        EXPECT_TRUE(Setup.Messages.empty()) << Case.P << ": " << Setup.Messages.front();
    }
}

TEST(Quenby_Setup, What_Cannot_Be_Read_Is_Reported_And_Keeps_The_Old_Value) {
    // Each bad value yields exactly one message and leaves rows and columns unset. A START that is
    // not a number is set to 0 rather than left unset. COLUMNS 101 is hex 257, and sixteen Fs read
    // as -1; both lie outside 1 to 256.
    struct TCase {
        const char* P;
        const char* Message;
        std::optional<int64_t> Start;
    } const Cases[] = {
        {"ROWS 0", "ROWS value 0 is outside 1 to 256; it stays as it was", {}},
        {"ROWS 257.", "ROWS value 257 is outside 1 to 256; it stays as it was", {}},
        {"COLUMNS 101", "COLUMNS value 257 is outside 1 to 256; it stays as it was", {}},
        {"COLUMNS FFFFFFFFFFFFFFFF",
         "COLUMNS value -1 is outside 1 to 256; it stays as it was",
         {}},
        {"ROWS ZZ", "ROWS value \"ZZ\" is not a number; it stays as it was", {}},
        {"COLUMNS", "COLUMNS has no value; it stays as it was", {}},
        {"START QQ", "START value \"QQ\" is not a number; 0 is used", 0},
        {"TITLE", "TITLE has no text", {}},
        {"CURSOR", "unknown option \"CURSOR\" is ignored", {}},
    };
    for (const TCase& Case : Cases) {
        const TQuenby_Setup Setup = Parse_Quenby_Setup(Case.P);
        ASSERT_EQ(Setup.Messages.size(), 1u) << Case.P;
        EXPECT_EQ(Setup.Messages[0], Case.Message);
        EXPECT_FALSE(Setup.Rows || Setup.Columns) << Case.P;
        EXPECT_EQ(Setup.Start, Case.Start) << Case.P;
    }
}

TEST(Quenby_Setup, The_Readme_Lists_The_Options_Of_The_Table) {
    // Checks the device's README against the option table that Quenby_Setup_Options returns.
    Expect_Readme_Lists_Options("devices/quenby/README.md", Quenby_Setup_Options());
}

// --- state and contents records ------------------------------------------------------------

std::string State_Bytes(int64_t Low, int64_t High, int32_t Read, int32_t Write, uint8_t Profiling) {
    // A state record is 25 bytes: Low at 0 and High at 8, the read and write latencies as 4-byte
    // values at 16 and 20, and the profiling flag as one byte at 24, all in the host's byte order
    // as memcpy copies them.
    std::string Bytes(25, '\0');
    std::memcpy(&Bytes[0], &Low, 8);
    std::memcpy(&Bytes[8], &High, 8);
    std::memcpy(&Bytes[16], &Read, 4);
    std::memcpy(&Bytes[20], &Write, 4);
    Bytes[24] = char(Profiling);
    return Bytes;
}

std::string Contents_Bytes(int64_t First, int64_t Last, const std::string& Data) {
    // A contents record opens with its first and last address, 8 bytes each, followed by the data
    // bytes.
    std::string Bytes(16, '\0');
    std::memcpy(&Bytes[0], &First, 8);
    std::memcpy(&Bytes[8], &Last, 8);
    return Bytes + Data;
}

TEST(Quenby_Files, State_Records_Round_Trip_And_Unsound_Ones_Are_Refused) {
    // These states include the default full range and one that starts below 0. Each must write
    // exactly the bytes that State_Bytes builds and read back with a zero code.
    for (const tScreen_State& Good :
         {tScreen_State{0xF000, 0xF18F, 5, 6, true}, tScreen_State{0, INT64_MAX, 0, 0, false},
          tScreen_State{-16, 0x10, 0, 0, false}}) {
        TCOM_String_Stream Stream;
        ASSERT_EQ(Write_Quenby_State(&Stream, Good).Code, 0);
        EXPECT_EQ(Stream.Contents, State_Bytes(Good.Low, Good.High, Good.Read_Latency,
                                               Good.Write_Latency, Good.Profiling));
        Stream.Seek(0);
        tScreen_State Read;
        std::string Why;
        // Code starts as {9, 9}, so a successful read is seen to reset it to 0.
        tUEC Code{9, 9};
        ASSERT_TRUE(Read_Quenby_State(&Stream, Read, Why, Code)) << Why;
        EXPECT_EQ(Code.Code, 0);
        EXPECT_EQ(Read.Low, Good.Low);
        EXPECT_EQ(Read.High, Good.High);
        EXPECT_EQ(Read.Read_Latency, Good.Read_Latency);
        EXPECT_EQ(Read.Profiling, Good.Profiling);
    }
    // A record cut short fails with code 38, and one whose values make no sense fails with 13,
    // both under facility 1, with Why naming the reason.
    struct TCase {
        std::string Bytes;
        int32_t Code;
        const char* Why;
    } const Cases[] = {
        {State_Bytes(0, 10, 0, 0, 0).substr(0, 20), 38, "the record is short (20 of 25 bytes)"},
        {State_Bytes(0xF18F, 0xF000, 0, 0, 0), 13, "its last address 61440 lies below its first"},
        {State_Bytes(INT64_MAX, INT64_MAX, 0, 0, 0), 13, "leaves no room for a screen"},
        {State_Bytes(0, 10, 0, 0, 3), 13, "its profiling flag is 3, not 0 or 1"},
    };
    for (const TCase& Case : Cases) {
        TCOM_String_Stream Stream(Case.Bytes);
        tScreen_State State;
        // Low is preset to 77 to show that a refused record leaves the caller's state untouched.
        State.Low = 77;
        std::string Why;
        tUEC Code{0, 0};
        EXPECT_FALSE(Read_Quenby_State(&Stream, State, Why, Code));
        EXPECT_EQ(Code.Facility, 1);
        EXPECT_EQ(Code.Code, Case.Code);
        EXPECT_NE(Why.find(Case.Why), std::string::npos) << Why;
        EXPECT_EQ(State.Low, 77);
    }
}

TEST(Quenby_Files, Contents_Cover_The_Whole_Buffer_And_A_Restore_Keeps_The_Range) {
    // Each byte holds I * 7 + 1 truncated to a byte, so neighbouring bytes differ and a shifted
    // copy would be caught.
    auto Saved = std::make_unique<TQuenby_Display::TBytes>();
    for (size_t I = 0; I < Saved->size(); ++I)
        (*Saved)[I] = uint8_t(I * 7 + 1);
    TCOM_String_Stream Stream;
    // The whole 65536-byte buffer is written whatever layout is in use, after a header of 0 and
    // FFFFh.
    ASSERT_EQ(Write_Quenby_Contents(&Stream, *Saved).Code, 0);
    ASSERT_EQ(Stream.Contents.size(), 16u + 65536u);
    EXPECT_EQ(Stream.Contents.substr(0, 16), Contents_Bytes(0, 0xFFFF, ""));

    // Read_Quenby_Contents keeps only saved bytes whose address lies both in the given Low to High
    // range and in 0 to FFFFh, and zeroes the rest. For -16 to 0Fh that keeps 0 to 0Fh, and 10000h
    // to 1FFFFh keeps nothing.
    struct TCase {
        int64_t Low, High;
        int64_t Kept_From, Kept_To; // Kept_From > Kept_To: nothing kept
    } const Cases[] = {
        {0, INT64_MAX, 0, 0xFFFF},         {0xF000, 0xF18F, 0xF000, 0xF18F}, {-16, 0x0F, 0, 0x0F},
        {0xFFF0, 0x1000F, 0xFFF0, 0xFFFF}, {0x10000, 0x1FFFF, 1, 0},
    };
    for (const TCase& Case : Cases) {
        Stream.Seek(0);
        auto Read = std::make_unique<TQuenby_Display::TBytes>();
        // The 55h fill shows that bytes outside the kept span are set to 0 rather than left as
        // they were.
        Read->fill(0x55);
        std::string Why;
        tUEC Code;
        ASSERT_TRUE(Read_Quenby_Contents(&Stream, Case.Low, Case.High, *Read, Why, Code)) << Why;
        for (int64_t A = 0; A <= 0xFFFF; ++A) {
            const bool Kept = A >= Case.Kept_From && A <= Case.Kept_To;
            ASSERT_EQ((*Read)[size_t(A)], Kept ? (*Saved)[size_t(A)] : 0)
                << "range " << Case.Low << " address " << A;
        }
    }
}

TEST(Quenby_Files, Unsound_Contents_Records_Change_Nothing) {
    // Each row is an unsound record. 7 bytes cannot hold the two addresses, and 100 data bytes
    // fall short of the 65536 the header promises. A last address below the first is refused, and
    // INT64_MIN to INT64_MAX is larger than the buffer.
    struct TCase {
        std::string Bytes;
        int32_t Code;
        const char* Why;
    } const Cases[] = {
        {std::string(7, '\0'), 38, "the record is short (7 of 16 bytes of addresses)"},
        {Contents_Bytes(0, 0xFFFF, std::string(100, 'x')), 38,
         "the record is short (it ends after 100 of 65536 bytes)"},
        {Contents_Bytes(10, 9, ""), 13, "its last address 9 lies below its first 10"},
        {Contents_Bytes(INT64_MIN, INT64_MAX, ""), 13, "it holds more bytes than a screen has"},
    };
    for (const TCase& Case : Cases) {
        TCOM_String_Stream Stream(Case.Bytes);
        auto Bytes = std::make_unique<TQuenby_Display::TBytes>();
        Bytes->fill(0x55);
        std::string Why;
        tUEC Code;
        EXPECT_FALSE(Read_Quenby_Contents(&Stream, 0, INT64_MAX, *Bytes, Why, Code));
        EXPECT_EQ(Code.Code, Case.Code) << Why;
        EXPECT_NE(Why.find(Case.Why), std::string::npos) << Why;
        // The first and last bytes keep their 55h fill, showing that a refused read writes
        // nothing.
        EXPECT_EQ((*Bytes)[0], 0x55);
        EXPECT_EQ((*Bytes)[0xFFFF], 0x55);
    }
}

// --- error texts ---------------------------------------------------------------------------

TEST(Quenby_Errors, The_Provider_Is_VUX_Screen_With_The_Common_Texts) {
    // The error provider reports facility -1 and version 11. For codes 0 to 7 it gives the same
    // texts from Translate_Error and Translate_Error_Ex, each at severity 0.
    tMemory_EI Errors;
    EXPECT_EQ(Errors.Get_Facility(), -1);
    EXPECT_STREQ(Errors.Get_Name(), "VUX Screen");
    EXPECT_EQ(Errors.Facility_Version(), 0);
    EXPECT_EQ(Errors.Version(), 11);
    const char* Texts[] = {
        "Success",          "Invalid range",        "Component not found", "No matching watchpoint",
        "Access violation", "Address out of range", "Invalid component",   "Memory exhausted"};
    for (int32_t Code = 0; Code < 8; ++Code) {
        EXPECT_STREQ(Errors.Translate_Error(Code), Texts[Code]);
        EXPECT_EQ(Errors.Severity(Code), 0);
        int32_t Size = 0, Typ = 0;
        EXPECT_STREQ(Errors.Translate_Error_Ex(Code, Size, Typ), Texts[Code]);
    }
    // Codes outside 0 to 7, negative ones included, get a text naming the number, and the severity
    // stays 0 even for 99.
    EXPECT_STREQ(Errors.Translate_Error(8), "Unknown error number 8");
    EXPECT_STREQ(Errors.Translate_Error(-3), "Unknown error number -3");
    EXPECT_EQ(Errors.Severity(99), 0);
}

} // namespace
