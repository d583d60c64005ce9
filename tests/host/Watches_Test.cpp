// Watch lines without a window: every display kind on chosen bytes, the chunking of long
// watches, and the rules of the "Enter watch" dialog (address, bounds, symbols, sizes).
#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "assembler/master/Master_Assembler.h"
#include "host/core/Watch_Dialog_Model.h"
#include "host/core/Watches.h"
#include "host/memory_view/Memory_Space.h"
#include "tests/host_memory_view/Fake_Memory.h"

namespace {

struct tChunk_Case {
    std::vector<uint8_t> Bytes;
    int32_t Base;
    const char* Shown;
};

class Watch_Chunk : public ::testing::TestWithParam<tChunk_Case> {};

TEST_P(Watch_Chunk, Shows_The_Bytes_In_The_Chosen_Kind) {
    const tChunk_Case& C = GetParam();
    EXPECT_EQ(Watch_Chunk_Text(C.Bytes.data(), C.Bytes.size(), C.Base), C.Shown);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, Watch_Chunk,
    ::testing::Values(
        // Numbers: little-endian, zero-filled to the width of the chunk's largest value.
        tChunk_Case{{0x01, 0x02, 0x03}, 16, "030201 "},
        tChunk_Case{{'H', 'E', 'L'}, 16, "4C4548 "},
        tChunk_Case{{0x05}, 2, "00000101 "},
        tChunk_Case{{0x07, 0x00}, 8, "000007 "},
        tChunk_Case{{0x05, 0x00}, 10, "5 "},
        tChunk_Case{{0x01, 0, 0, 0, 0}, 36, "00000001 "},
        // A chunk of 8 with its top bit set reads as unsigned 64-bit.
        tChunk_Case{{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, 16, "FFFFFFFFFFFFFFFF "},
        tChunk_Case{{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, 10, "18446744073709551615 "},
        tChunk_Case{{1, 0, 0, 0, 0, 0, 0, 0}, 8, "000000000000000000001 "},
        // Characters: what does not print shows as a dot.
        tChunk_Case{{'H', 'i', 0x01, 0x7F, 0xC1}, Watch_ASCII, "Hi..."},
        tChunk_Case{{0xC1, 0x81, 0xF5, 0x40, 0x00}, Watch_EBCDIC, "AA5  "},
        // Radix-50: every 16-bit word, a last odd byte as a word of its own.
        tChunk_Case{{0x93, 0x06}, Watch_Radix50, "ABC"},
        tChunk_Case{{0x93, 0x06, 0x93, 0x06, 0x01}, Watch_Radix50, "ABCABC  A"},
        tChunk_Case{{0xFF, 0xFF}, Watch_Radix50, "8O"}, // 65535: the first place has no letter
        // Floats: the shortest text that reads back.
        tChunk_Case{{0x00, 0x00, 0xC0, 0x3F}, Watch_Single, "1.5"},
        tChunk_Case{{0xCD, 0xCC, 0xCC, 0x3D}, Watch_Single, "0.1"},
        tChunk_Case{{0x00, 0x00, 0xC0, 0x7F}, Watch_Single, Invalid_Float_Text},
        tChunk_Case{{0x00, 0x00, 0x80, 0xFF}, Watch_Single, Invalid_Float_Text},
        tChunk_Case{{0x9A, 0x99, 0x99, 0x99, 0x99, 0x99, 0xB9, 0x3F}, Watch_Double, "0.1"},
        tChunk_Case{{0, 0, 0, 0, 0, 0, 0xF0, 0x7F}, Watch_Double, Invalid_Float_Text},
        tChunk_Case{{0, 0, 0, 0, 0, 0, 0, 0xC0, 0xFF, 0x3F}, Watch_Extended, "1.5"},
        tChunk_Case{{0, 0, 0, 0, 0, 0, 0, 0x80, 0x00, 0xC0}, Watch_Extended, "-2"},
        tChunk_Case{{0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, Watch_Extended, "0"},
        tChunk_Case{{1, 0, 0, 0, 0, 0, 0, 0, 0, 0}, Watch_Extended, "4e-4951"},
        tChunk_Case{{0xAB, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xFD, 0x3F}, Watch_Extended,
                    "0.33333333333333333334"},
        // No value: infinity, an unnormal (exponent without the integer bit), a NaN.
        tChunk_Case{{0, 0, 0, 0, 0, 0, 0, 0x80, 0xFF, 0x7F}, Watch_Extended, Invalid_Float_Text},
        tChunk_Case{{0, 0, 0, 0, 0, 0, 0, 0x40, 0xFF, 0x3F}, Watch_Extended, Invalid_Float_Text},
        tChunk_Case{{0, 0, 0, 0, 0, 0, 0, 0xC0, 0xFF, 0xFF}, Watch_Extended, Invalid_Float_Text}));

TEST(Watch_Line, Reads_Memory_In_Chunks_And_Writes_The_Address_In_The_Display_Base) {
    TFake_Memory Main{0, 0xFFFF};
    TComponent_List_Memory_Space Space{{}, &Main};
    for (int I = 0; I < 20; ++I)
        Main.Bytes[0x100 + I] = static_cast<uint8_t>(I + 1);
    Main.Put(0x40, "HELLO");

    EXPECT_EQ(Watch_Line({0x12, 3, 16}, Space, 16), "12:  000000 ");
    EXPECT_EQ(Watch_Line({0x40, 5, Watch_ASCII}, Space, 16), "40:  HELLO");
    EXPECT_EQ(Watch_Line({0x40, 5, Watch_ASCII}, Space, 10), "64:  HELLO");
    // Twenty bytes in decimal: bytes 0-7, 8-15 and 16-19, each a number of its own.
    EXPECT_EQ(Watch_Line({0x100, 20, 10}, Space, 16),
              "100:  578437695752307201 1157159078456920585 336794129 ");
    // Two singles in one watch are separated by a blank.
    Main.Put(0x200, std::string("\x00\x00\xC0\x3F\x00\x00\x20\xC0", 8));
    EXPECT_EQ(Watch_Line({0x200, 8, Watch_Single}, Space, 16), "200:  1.5 -2.5");
    // Unanswered bytes read as 0; the top of the address range does not overflow.
    EXPECT_EQ(Watch_Line({std::numeric_limits<int64_t>::max(), 2, 16}, Space, 16),
              "7FFFFFFFFFFFFFFF:  0000 ");
}

TEST(Watch_List, Edits_Only_Existing_Entries) {
    TWatch_List List;
    List.Add({1, 1, 10});
    List.Add({2, 1, 10});
    EXPECT_FALSE(List.Replace(-1, {9, 9, 9}));
    EXPECT_FALSE(List.Delete(-1));
    EXPECT_FALSE(List.Delete(2));
    EXPECT_TRUE(List.Replace(1, {3, 2, 16}));
    EXPECT_TRUE(List.Delete(0));
    ASSERT_EQ(List.Count(), 1);
    EXPECT_EQ(List.Watches[0].Address, 3);
    EXPECT_EQ(List.Watches[0].Base, 16);
}

// --- "Enter watch" ----------------------------------------------------------

struct tAddress_Case {
    const char* Text;
    int32_t Base;
    int64_t Low, High;
    bool OK;
    int64_t Address;
};

class Watch_Address : public ::testing::TestWithParam<tAddress_Case> {};

TEST_P(Watch_Address, Reads_In_The_Base_Within_The_Bounds) {
    const tAddress_Case& C = GetParam();
    TNew_Watch_Model Model;
    Model.Open(C.Base, C.Low, C.High, nullptr);
    Model.Set_Address_Text(C.Text);
    EXPECT_EQ(Model.OK_Enabled(), C.OK) << C.Text;
    if (C.OK) {
        EXPECT_EQ(Model.Watch().Address, C.Address) << C.Text;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Watch_Address,
    ::testing::Values(tAddress_Case{"", 16, 0, 0xFFFF, false, 0},
                      tAddress_Case{"FFFF", 16, 0, 0xFFFF, true, 0xFFFF},
                      tAddress_Case{"10000", 16, 0, 0xFFFF, false, 0},
                      tAddress_Case{"FF", 16, 0x100, 0xFFFF, false, 0},
                      tAddress_Case{"ff", 16, 0, 0xFFFF, true, 0xFF},
                      tAddress_Case{"19", 8, 0, 0xFFFF, false, 0},
                      tAddress_Case{"64", 10, 0, 0xFFFF, true, 64},
                      // Bounds upside down: any address passes, 64-bit ones included.
                      tAddress_Case{"123456789ABCDE", 16, 10, 5, true, 0x123456789ABCDE},
                      // Valid digits that do not convert are no address, never address 0.
                      tAddress_Case{"FFFFFFFFFFFFFFFFF", 16, 10, 5, false, 0}));

TEST(New_Watch_Model, Symbols_Give_Address_And_Size) {
    TAssembler_Context Context;
    auto Define = [&](const char* Name, int64_t Address, int32_t Size) {
        TSymbol_Slot& Slot = Context.New_Slot(Name);
        Slot.Own.Address = Address;
        Slot.Own.Size = Size;
        Context.Symbol_Table.Add(Name, Address, 0, 0, Size, &Slot);
    };
    Define("MSG", 0x12, 13);
    Define("TEXT", 0x40, 0);
    Define("FAR", 0x20000, 2);

    TNew_Watch_Model Model;
    Model.Open(16, 0, 0xFFFF, &Context);
    Model.Set_Address_Text("MSG");
    EXPECT_TRUE(Model.OK_Enabled());
    EXPECT_EQ(Model.Size, 13);
    EXPECT_EQ(Model.Watch().Address, 0x12);
    Model.Set_Address_Text("TEXT"); // size 0 counts as 1
    EXPECT_EQ(Model.Size, 1);
    EXPECT_EQ(Model.Watch().Address, 0x40);
    Model.Set_Address_Text("FAR"); // outside the bounds
    EXPECT_FALSE(Model.OK_Enabled());
    Model.Set_Address_Text("MS"); // on its way to a symbol: kept, not refused
    EXPECT_EQ(Model.Check_Address("MS"), TField_State::Incomplete);
    EXPECT_FALSE(Model.OK_Enabled());
    Model.Set_Address_Text("7F"); // numbers still read
    EXPECT_TRUE(Model.OK_Enabled());

    // Without symbols a letter beyond the base is refused while typing.
    Model.Open(16, 0, 0xFFFF, nullptr);
    EXPECT_EQ(Model.Check_Address("MSG"), TField_State::Refused);
    Model.Set_Address_Text("MSG");
    EXPECT_FALSE(Model.OK_Enabled());
}

TEST(New_Watch_Model, Display_Choice_And_Size) {
    TNew_Watch_Model Model;
    Model.Open(16, 0, 0xFFFF, nullptr);
    EXPECT_EQ(Model.Display, TWatch_Display::Decimal);
    EXPECT_EQ(Model.Size, 1);
    Model.Set_Size(20);
    EXPECT_EQ(Model.Watch().Size, 20);
    Model.Choose(TWatch_Display::Extended);
    EXPECT_FALSE(Model.Size_Enabled());
    Model.Set_Size(3); // the spin is disabled
    EXPECT_EQ(Model.Watch().Size, 10);
    EXPECT_EQ(Model.Watch().Base, Watch_Extended);
    Model.Choose(TWatch_Display::Other);
    Model.Other_Radix = 36;
    EXPECT_TRUE(Model.Size_Enabled());
    EXPECT_EQ(Model.Watch().Base, 36);

    // Filling from a watch shows it again, the address in the dialog's base.
    const struct {
        TWatch Watch;
        TWatch_Display Display;
    } Cases[] = {{{0x1234, 3, 16}, TWatch_Display::Hexadecimal},
                 {{0x40, 5, Watch_ASCII}, TWatch_Display::ASCII},
                 {{0x40, 4, Watch_Single}, TWatch_Display::Single},
                 {{0x40, 7, 7}, TWatch_Display::Other}};
    for (const auto& C : Cases) {
        Model.Open(16, 0, 0xFFFF, nullptr);
        Model.Fill(C.Watch);
        EXPECT_EQ(Model.Display, C.Display);
        const TWatch Back = Model.Watch();
        EXPECT_EQ(Back.Address, C.Watch.Address);
        EXPECT_EQ(Back.Size, C.Watch.Size);
        EXPECT_EQ(Back.Base, C.Watch.Base);
    }
    Model.Fill({0x1234, 3, 16});
    EXPECT_EQ(Model.Address_Text, "1234");
}

} // namespace
