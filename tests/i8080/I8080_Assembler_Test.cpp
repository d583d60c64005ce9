// The 8080 assembler driven by a stand-in master. Golden cases live in asm/:
// NAME.asm is assembled; NAME.lst holds the expected bytes per statement and
// NAME.msg the expected messages (none when the file is missing).
#include "Fake_Master.h"
#include "I8080_Assembler.h"
#include "I8080_Disassembler.h"
#include "I8080_Opcodes.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

// Read in binary so line endings compare exactly. A missing file gives an empty string.
std::string Read_File(const std::filesystem::path& Path) {
    std::ifstream File(Path, std::ios::binary);
    std::stringstream Text;
    Text << File.rdbuf();
    return Text.str();
}

std::filesystem::path Golden_Folder() {
    // VUX_SOURCE_DIR comes from the build as the source tree's root.
    return std::filesystem::path(VUX_SOURCE_DIR) / "tests" / "i8080" / "asm";
}

class Golden : public testing::TestWithParam<std::string> {};

// Each case gets a fresh master and assembler, so symbols and messages cannot carry over between
// cases.
TEST_P(Golden, Assembles_As_Expected) {
    const std::filesystem::path Base = Golden_Folder() / GetParam();
    TFake_Master Master;
    TI8080_Assembler Assembler;
    Assembler.Initialize(&Master);
    const std::string Listing =
        Master.Assemble_Source(Assembler, Read_File(Base.string() + ".asm"));
    EXPECT_EQ(Listing, Read_File(Base.string() + ".lst"));
    std::string Messages;
    // Every message ends in a newline, so a .msg file must end with one too.
    for (const std::string& M : Master.Status.Messages)
        Messages += M + "\n";
    const std::filesystem::path Msg = Base.string() + ".msg";
    EXPECT_EQ(Messages, std::filesystem::exists(Msg) ? Read_File(Msg) : "");
}

// Names are sorted for a stable order. Each file stem becomes a test name, so stems must be valid
// test names.
std::vector<std::string> Golden_Cases() {
    std::vector<std::string> Names;
    for (const auto& Entry : std::filesystem::directory_iterator(Golden_Folder()))
        if (Entry.path().extension() == ".asm") Names.push_back(Entry.path().stem().string());
    std::sort(Names.begin(), Names.end());
    return Names;
}

INSTANTIATE_TEST_SUITE_P(Cases, Golden, testing::ValuesIn(Golden_Cases()),
                         [](const auto& Info) { return Info.param; });

// The golden source holds every documented opcode: with the 12 undocumented
// twins that makes all 256.
TEST(I8080_Assembler, Every_Opcode_Appears_In_The_Golden_Source) {
    // Each listing line is "AAAA BB ...", so characters 5 and 6 are the first opcode byte of the
    // statement.
    std::istringstream Listing(Read_File(Golden_Folder() / "all_opcodes.lst"));
    std::vector<bool> Seen(256);
    std::string Line;
    while (std::getline(Listing, Line))
        Seen[std::stoi(Line.substr(5, 2), nullptr, 16)] = true;
    for (int Op = 0; Op < 256; ++Op)
        EXPECT_EQ(Seen[size_t(Op)], I8080_Opcodes[Op].Documented) << Op;
}

// Disassembly in every radix reads back to the same instruction (the twin
// for an undocumented opcode), with the table's length, as the host's
// disassembly view relies on.
TEST(I8080_Assembler, Disassembly_Reassembles_In_Every_Radix) {
    TFake_Master Master;
    TI8080_Assembler Assembler;
    Assembler.Initialize(&Master);
    for (int Radix : {16, 10, 8, 2}) {
        for (int Op = 0; Op < 256; ++Op) {
            // The fixed operand bytes A5 and 5A let the loop below check that immediate and
            // address operands survive the round trip.
            const uint8_t Bytes[3] = {uint8_t(Op), 0xA5, 0x5A};
            const std::string Text = I8080_Disassemble(Bytes, Radix);
            const char* Output = nullptr;
            const uint8_t* Machine = nullptr;
            int32_t Len = 0, Segment = 0;
            int64_t PC = 0x100;
            const tUEC R =
                Assembler.Assemble(Text.c_str(), Output, Machine, Len, PC, Segment, &Master.Status);
            ASSERT_EQ(R.Code, 0) << Text;
            ASSERT_EQ(Len, I8080_Opcodes[Op].Length) << Text;
            const TI8080_Opcode& E = I8080_Opcodes[Op];
            // For an undocumented opcode the reassembled byte is the documented one with the same
            // mnemonic.
            EXPECT_STREQ(I8080_Opcodes[Machine[0]].Mnemonic, E.Mnemonic) << Text;
            EXPECT_TRUE(I8080_Opcodes[Machine[0]].Documented) << Text;
            if (E.Documented) {
                EXPECT_EQ(Machine[0], Op) << Text;
            }
            for (int32_t I = 1; I < Len; ++I)
                EXPECT_EQ(Machine[I], Bytes[I]) << Text;
        }
    }
    EXPECT_TRUE(Master.Status.Messages.empty());
}

// The host asks for lengths with text it got from the disassembler; the
// length comes back even when an operand cannot be evaluated.
TEST(I8080_Assembler, Text_Gives_The_Length_Even_When_An_Operand_Fails) {
    // "SOMEWHERE" is not defined in the empty master, so evaluation fails, yet Len is still set.
    TFake_Master Master;
    TI8080_Assembler Assembler;
    Assembler.Initialize(&Master);
    const char* Output = nullptr;
    const uint8_t* Machine = nullptr;
    int32_t Len = 0, Segment = 0;
    int64_t PC = 0;
    EXPECT_NE(
        Assembler.Assemble("JMP SOMEWHERE", Output, Machine, Len, PC, Segment, &Master.Status).Code,
        0);
    EXPECT_EQ(Len, 3);
}

// Without a master only literals, character constants and $ can be evaluated.
TEST(I8080_Assembler, Works_Without_A_Master_For_Plain_Numbers) {
    TI8080_Assembler Assembler;
    Assembler.Initialize(nullptr);
    TFake_Status Status;
    const struct {
        const char* Text;
        std::vector<uint8_t> Bytes;
    } Cases[] = {{"MVI A,0FFH", {0x3E, 0xFF}},
                 {"jmp $", {0xC3, 0x34, 0x12}},
                 {"LXI SP,1010B", {0x31, 0x0A, 0x00}},
                 {"ADI 'A'", {0xC6, 0x41}},
                 {"LOOP: RST 7 ; comment", {0xFF}}};
    for (const auto& C : Cases) {
        const char* Output = nullptr;
        const uint8_t* Machine = nullptr;
        int32_t Len = 0, Segment = 0;
        // With PC at 1234h, "jmp $" must encode C3 34 12, low byte first.
        int64_t PC = 0x1234;
        ASSERT_EQ(Assembler.Assemble(C.Text, Output, Machine, Len, PC, Segment, &Status).Code, 0)
            << C.Text;
        EXPECT_EQ(std::vector<uint8_t>(Machine, Machine + Len), C.Bytes) << C.Text;
    }
    EXPECT_TRUE(Status.Messages.empty());
}

// Instructions are mapped to their source line; a failed one is unmapped.
TEST(I8080_Assembler, Maps_Instructions_And_Withdraws_Failures) {
    TFake_Master Master;
    TI8080_Assembler Assembler;
    Assembler.Initialize(&Master);
    Master.Assemble_Source(Assembler, "        NOP\nX:      DB 1\n        MOV A,Q\n        HLT\n");
    ASSERT_EQ(Master.Mappings.size(), 2u);
    EXPECT_EQ(Master.Mappings[0], std::make_pair(int64_t(0), int32_t(1)));
    EXPECT_EQ(Master.Mappings[1], std::make_pair(int64_t(2), int32_t(4)));
}

TEST(I8080_Assembler, Describes_Its_Sources) {
    TI8080_Assembler Assembler;
    // Digits may follow the first character of a symbol but may not start one.
    EXPECT_EQ(std::string(Assembler.Source_Extensions()).substr(0, 4), "asm|");
    EXPECT_EQ(std::string(Assembler.Valid_Symbol_After()).find('9') != std::string::npos, true);
    EXPECT_EQ(std::string(Assembler.Valid_Symbol_Initial()).find('9'), std::string::npos);
    EXPECT_EQ(Assembler.Version(), 20);
}

} // namespace
