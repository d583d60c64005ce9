// Disassembly text in every radix, and the listing line.
#include "I8080_Disassembler.h"
#include "I8080_Opcodes.h"

#include <gtest/gtest.h>

namespace {

// Bytes holds one to three instruction bytes and Radix picks the number notation. From the cases,
// radix 0 gives the same text as 16. Hex numbers take an H suffix and a leading 0 when they start
// with a letter, octal takes Q, binary takes B, and decimal is bare.
struct TCase {
    std::vector<uint8_t> Bytes;
    int Radix;
    const char* Text;
};

TEST(I8080_Disassembler, Instruction_Text) {
    // Word operands are read low byte first, so C3 00 01 gives 0100H. Byte operands keep a fixed
    // width, so 5 in binary is 00000101B. The codes CB, DD, D9 and 08 are expected to read as JMP,
    // CALL, RET and NOP.
    const TCase Cases[] = {
        {{0x3E, 0xFF}, 16, "MVI A,0FFH"},
        {{0x3E, 0xFF}, 0, "MVI A,0FFH"},
        {{0x3E, 0xFF}, 10, "MVI A,255"},
        {{0x3E, 0xFF}, 8, "MVI A,377Q"},
        {{0x3E, 0x05}, 2, "MVI A,00000101B"},
        {{0xC3, 0x00, 0x01}, 16, "JMP 0100H"},
        {{0xC3, 0x00, 0x01}, 10, "JMP 256"},
        {{0xCD, 0x34, 0xA2}, 16, "CALL 0A234H"},
        {{0x31, 0x00, 0xF0}, 16, "LXI SP,0F000H"},
        {{0xD3, 0x01}, 16, "OUT 01H"},
        {{0xDB, 0xFE}, 16, "IN 0FEH"},
        {{0x40}, 16, "MOV B,B"},
        {{0x77}, 16, "MOV M,A"},
        {{0x76}, 16, "HLT"},
        {{0xFF}, 16, "RST 7"},
        {{0xF5}, 16, "PUSH PSW"},
        {{0x0A}, 16, "LDAX B"},
        {{0x22, 0x06, 0x00}, 16, "SHLD 0006H"},
        {{0xCB, 0x00, 0x02}, 16, "JMP 0200H"},
        {{0xDD, 0x00, 0x02}, 16, "CALL 0200H"},
        {{0xD9}, 16, "RET"},
        {{0x08}, 16, "NOP"},
    };
    for (const TCase& C : Cases) {
        // Zero-filled so the disassembler can always read three bytes, even for one- or two-byte
        // cases such as {0x40}.
        uint8_t B[3] = {};
        std::copy(C.Bytes.begin(), C.Bytes.end(), B);
        EXPECT_EQ(I8080_Disassemble(B, C.Radix), C.Text);
    }
}

// The address width follows the radix: 4 digits in hex, 5 in decimal (00010) and 6 in octal
// (000010), with no suffix. Only the instruction's own bytes are shown; the 0x99 after MVI is not.
// The bytes field is padded to three bytes plus two blanks. For example, "000" plus 10 blanks
// makes 13 characters, the same as "000 000 000" plus two blanks.
TEST(I8080_Disassembler, Listing_Line_Pads_Short_Instructions) {
    const uint8_t Mvi[3] = {0x3E, 0xFF, 0x99};
    EXPECT_EQ(I8080_Listing_Line(0x0100, Mvi, 16), "0100  3E FF     MVI A,0FFH");
    const uint8_t Jmp[3] = {0xC3, 0x00, 0x01};
    EXPECT_EQ(I8080_Listing_Line(0xFFFF, Jmp, 16), "FFFF  C3 00 01  JMP 0100H");
    const uint8_t Nop[3] = {0x00, 0x00, 0x00};
    EXPECT_EQ(I8080_Listing_Line(10, Nop, 10), "00010  000          NOP");
    EXPECT_EQ(I8080_Listing_Line(8, Nop, 8), "000010  000          NOP");
}

TEST(I8080_Opcode_Table, Lengths_Follow_The_Operand_Kind) {
    // Checks all 256 entries: no operand gives length 1, a byte or port operand gives 2, and any
    // other operand gives 3.
    for (int Op = 0; Op < 256; ++Op) {
        const TI8080_Opcode& E = I8080_Opcodes[Op];
        const int Want = E.Operand == TI8080_Operand::None ? 1
                         : E.Operand == TI8080_Operand::Byte || E.Operand == TI8080_Operand::Port
                             ? 2
                             : 3;
        EXPECT_EQ(E.Length, Want) << Op;
    }
}

TEST(I8080_Opcode_Table, Register_Use_Of_Typical_Instructions) {
    // Sets bit R for each register index R; the indices must stay below 16 to fit the mask.
    auto Bits = [](std::initializer_list<int> Regs) {
        uint16_t M = 0;
        for (int R : Regs)
            M |= uint16_t(1u << R);
        return M;
    };
    // The expected masks count M as reading H and L, treat F as one register bit, and have PUSH
    // and CALL both read and write SP.
    struct {
        uint8_t Op;
        uint16_t Reads, Writes;
    } const Cases[] = {
        {0x78, Bits({I8080_Reg_B}), Bits({I8080_Reg_A})},              // MOV A,B
        {0x7E, Bits({I8080_Reg_H, I8080_Reg_L}), Bits({I8080_Reg_A})}, // MOV A,M
        {0x70, Bits({I8080_Reg_B, I8080_Reg_H, I8080_Reg_L}), 0},      // MOV M,B
        {0x88, Bits({I8080_Reg_A, I8080_Reg_B, I8080_Reg_F}),
         Bits({I8080_Reg_A, I8080_Reg_F})},                                             // ADC B
        {0xB9, Bits({I8080_Reg_A, I8080_Reg_C}), Bits({I8080_Reg_F})},                  // CMP C
        {0xC5, Bits({I8080_Reg_B, I8080_Reg_C, I8080_Reg_SP}), Bits({I8080_Reg_SP})},   // PUSH B
        {0xF1, Bits({I8080_Reg_SP}), Bits({I8080_Reg_SP, I8080_Reg_A, I8080_Reg_F})},   // POP PSW
        {0xCD, Bits({I8080_Reg_SP, I8080_Reg_PC}), Bits({I8080_Reg_SP, I8080_Reg_PC})}, // CALL
        {0xEB, Bits({I8080_Reg_D, I8080_Reg_E, I8080_Reg_H, I8080_Reg_L}),
         Bits({I8080_Reg_D, I8080_Reg_E, I8080_Reg_H, I8080_Reg_L})}, // XCHG
        {0x31, 0, Bits({I8080_Reg_SP})},                              // LXI SP
        {0x76, 0, 0},                                                 // HLT
    };
    for (const auto& C : Cases) {
        EXPECT_EQ(I8080_Register_Use(C.Op).Reads, C.Reads) << int(C.Op);
        EXPECT_EQ(I8080_Register_Use(C.Op).Writes, C.Writes) << int(C.Op);
    }
}

TEST(I8080_Opcode_Table, Mnemonics_Are_Counted_Once) {
    // 78 distinct mnemonics, with valid indices 0..77. The alias code CB shares its index with C3,
    // and index 78 has no name.
    EXPECT_EQ(I8080_Mnemonic_Count(), 78);
    EXPECT_STREQ(I8080_Mnemonic_Name(I8080_Mnemonic_Index(0xCB)), "JMP");
    EXPECT_EQ(I8080_Mnemonic_Index(0xCB), I8080_Mnemonic_Index(0xC3));
    EXPECT_EQ(I8080_Mnemonic_Name(78), nullptr);
}

} // namespace
