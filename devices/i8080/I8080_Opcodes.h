// The one table of the 8080's 256 opcodes: mnemonic, fixed operand text,
// kind of immediate operand, length and cycle counts. The disassembler, the
// assembler, the profiler and the register watchpoints all read it.
#pragma once
#include <cstdint>

// What follows the opcode byte.
enum class TI8080_Operand : uint8_t {
    None,    // nothing
    Byte,    // 8-bit data (MVI, ADI ...)
    Word,    // 16-bit data (LXI)
    Address, // 16-bit memory address (JMP, CALL, LDA ...)
    Port     // 8-bit port number (IN, OUT)
};

struct TI8080_Opcode {
    const char* Mnemonic;   // Intel mnemonic, upper case
    const char* Registers;  // fixed operand text before any immediate ("B,C", "SP", "3"), or ""
    TI8080_Operand Operand; // immediate operand that follows the opcode
    uint8_t Length;         // bytes, opcode included
    uint8_t Cycles;         // states; for a conditional call or return: when not taken
    uint8_t Cycles_Taken;   // states of a conditional call or return when taken, else 0
    bool Documented;        // false for the twins of NOP, JMP, RET and CALL
};

// Constant in the header so the core folds its cycle counts at compile time.
// Conditional calls and returns carry both cycle counts; the undocumented
// twins decode as the instruction they behave like.
inline constexpr TI8080_Opcode I8080_Opcodes[256] = {
    {"NOP", "", TI8080_Operand::None, 1, 4, 0, true},       // 00
    {"LXI", "B", TI8080_Operand::Word, 3, 10, 0, true},     // 01
    {"STAX", "B", TI8080_Operand::None, 1, 7, 0, true},     // 02
    {"INX", "B", TI8080_Operand::None, 1, 5, 0, true},      // 03
    {"INR", "B", TI8080_Operand::None, 1, 5, 0, true},      // 04
    {"DCR", "B", TI8080_Operand::None, 1, 5, 0, true},      // 05
    {"MVI", "B", TI8080_Operand::Byte, 2, 7, 0, true},      // 06
    {"RLC", "", TI8080_Operand::None, 1, 4, 0, true},       // 07
    {"NOP", "", TI8080_Operand::None, 1, 4, 0, false},      // 08
    {"DAD", "B", TI8080_Operand::None, 1, 10, 0, true},     // 09
    {"LDAX", "B", TI8080_Operand::None, 1, 7, 0, true},     // 0A
    {"DCX", "B", TI8080_Operand::None, 1, 5, 0, true},      // 0B
    {"INR", "C", TI8080_Operand::None, 1, 5, 0, true},      // 0C
    {"DCR", "C", TI8080_Operand::None, 1, 5, 0, true},      // 0D
    {"MVI", "C", TI8080_Operand::Byte, 2, 7, 0, true},      // 0E
    {"RRC", "", TI8080_Operand::None, 1, 4, 0, true},       // 0F
    {"NOP", "", TI8080_Operand::None, 1, 4, 0, false},      // 10
    {"LXI", "D", TI8080_Operand::Word, 3, 10, 0, true},     // 11
    {"STAX", "D", TI8080_Operand::None, 1, 7, 0, true},     // 12
    {"INX", "D", TI8080_Operand::None, 1, 5, 0, true},      // 13
    {"INR", "D", TI8080_Operand::None, 1, 5, 0, true},      // 14
    {"DCR", "D", TI8080_Operand::None, 1, 5, 0, true},      // 15
    {"MVI", "D", TI8080_Operand::Byte, 2, 7, 0, true},      // 16
    {"RAL", "", TI8080_Operand::None, 1, 4, 0, true},       // 17
    {"NOP", "", TI8080_Operand::None, 1, 4, 0, false},      // 18
    {"DAD", "D", TI8080_Operand::None, 1, 10, 0, true},     // 19
    {"LDAX", "D", TI8080_Operand::None, 1, 7, 0, true},     // 1A
    {"DCX", "D", TI8080_Operand::None, 1, 5, 0, true},      // 1B
    {"INR", "E", TI8080_Operand::None, 1, 5, 0, true},      // 1C
    {"DCR", "E", TI8080_Operand::None, 1, 5, 0, true},      // 1D
    {"MVI", "E", TI8080_Operand::Byte, 2, 7, 0, true},      // 1E
    {"RAR", "", TI8080_Operand::None, 1, 4, 0, true},       // 1F
    {"NOP", "", TI8080_Operand::None, 1, 4, 0, false},      // 20
    {"LXI", "H", TI8080_Operand::Word, 3, 10, 0, true},     // 21
    {"SHLD", "", TI8080_Operand::Address, 3, 16, 0, true},  // 22
    {"INX", "H", TI8080_Operand::None, 1, 5, 0, true},      // 23
    {"INR", "H", TI8080_Operand::None, 1, 5, 0, true},      // 24
    {"DCR", "H", TI8080_Operand::None, 1, 5, 0, true},      // 25
    {"MVI", "H", TI8080_Operand::Byte, 2, 7, 0, true},      // 26
    {"DAA", "", TI8080_Operand::None, 1, 4, 0, true},       // 27
    {"NOP", "", TI8080_Operand::None, 1, 4, 0, false},      // 28
    {"DAD", "H", TI8080_Operand::None, 1, 10, 0, true},     // 29
    {"LHLD", "", TI8080_Operand::Address, 3, 16, 0, true},  // 2A
    {"DCX", "H", TI8080_Operand::None, 1, 5, 0, true},      // 2B
    {"INR", "L", TI8080_Operand::None, 1, 5, 0, true},      // 2C
    {"DCR", "L", TI8080_Operand::None, 1, 5, 0, true},      // 2D
    {"MVI", "L", TI8080_Operand::Byte, 2, 7, 0, true},      // 2E
    {"CMA", "", TI8080_Operand::None, 1, 4, 0, true},       // 2F
    {"NOP", "", TI8080_Operand::None, 1, 4, 0, false},      // 30
    {"LXI", "SP", TI8080_Operand::Word, 3, 10, 0, true},    // 31
    {"STA", "", TI8080_Operand::Address, 3, 13, 0, true},   // 32
    {"INX", "SP", TI8080_Operand::None, 1, 5, 0, true},     // 33
    {"INR", "M", TI8080_Operand::None, 1, 10, 0, true},     // 34
    {"DCR", "M", TI8080_Operand::None, 1, 10, 0, true},     // 35
    {"MVI", "M", TI8080_Operand::Byte, 2, 10, 0, true},     // 36
    {"STC", "", TI8080_Operand::None, 1, 4, 0, true},       // 37
    {"NOP", "", TI8080_Operand::None, 1, 4, 0, false},      // 38
    {"DAD", "SP", TI8080_Operand::None, 1, 10, 0, true},    // 39
    {"LDA", "", TI8080_Operand::Address, 3, 13, 0, true},   // 3A
    {"DCX", "SP", TI8080_Operand::None, 1, 5, 0, true},     // 3B
    {"INR", "A", TI8080_Operand::None, 1, 5, 0, true},      // 3C
    {"DCR", "A", TI8080_Operand::None, 1, 5, 0, true},      // 3D
    {"MVI", "A", TI8080_Operand::Byte, 2, 7, 0, true},      // 3E
    {"CMC", "", TI8080_Operand::None, 1, 4, 0, true},       // 3F
    {"MOV", "B,B", TI8080_Operand::None, 1, 5, 0, true},    // 40
    {"MOV", "B,C", TI8080_Operand::None, 1, 5, 0, true},    // 41
    {"MOV", "B,D", TI8080_Operand::None, 1, 5, 0, true},    // 42
    {"MOV", "B,E", TI8080_Operand::None, 1, 5, 0, true},    // 43
    {"MOV", "B,H", TI8080_Operand::None, 1, 5, 0, true},    // 44
    {"MOV", "B,L", TI8080_Operand::None, 1, 5, 0, true},    // 45
    {"MOV", "B,M", TI8080_Operand::None, 1, 7, 0, true},    // 46
    {"MOV", "B,A", TI8080_Operand::None, 1, 5, 0, true},    // 47
    {"MOV", "C,B", TI8080_Operand::None, 1, 5, 0, true},    // 48
    {"MOV", "C,C", TI8080_Operand::None, 1, 5, 0, true},    // 49
    {"MOV", "C,D", TI8080_Operand::None, 1, 5, 0, true},    // 4A
    {"MOV", "C,E", TI8080_Operand::None, 1, 5, 0, true},    // 4B
    {"MOV", "C,H", TI8080_Operand::None, 1, 5, 0, true},    // 4C
    {"MOV", "C,L", TI8080_Operand::None, 1, 5, 0, true},    // 4D
    {"MOV", "C,M", TI8080_Operand::None, 1, 7, 0, true},    // 4E
    {"MOV", "C,A", TI8080_Operand::None, 1, 5, 0, true},    // 4F
    {"MOV", "D,B", TI8080_Operand::None, 1, 5, 0, true},    // 50
    {"MOV", "D,C", TI8080_Operand::None, 1, 5, 0, true},    // 51
    {"MOV", "D,D", TI8080_Operand::None, 1, 5, 0, true},    // 52
    {"MOV", "D,E", TI8080_Operand::None, 1, 5, 0, true},    // 53
    {"MOV", "D,H", TI8080_Operand::None, 1, 5, 0, true},    // 54
    {"MOV", "D,L", TI8080_Operand::None, 1, 5, 0, true},    // 55
    {"MOV", "D,M", TI8080_Operand::None, 1, 7, 0, true},    // 56
    {"MOV", "D,A", TI8080_Operand::None, 1, 5, 0, true},    // 57
    {"MOV", "E,B", TI8080_Operand::None, 1, 5, 0, true},    // 58
    {"MOV", "E,C", TI8080_Operand::None, 1, 5, 0, true},    // 59
    {"MOV", "E,D", TI8080_Operand::None, 1, 5, 0, true},    // 5A
    {"MOV", "E,E", TI8080_Operand::None, 1, 5, 0, true},    // 5B
    {"MOV", "E,H", TI8080_Operand::None, 1, 5, 0, true},    // 5C
    {"MOV", "E,L", TI8080_Operand::None, 1, 5, 0, true},    // 5D
    {"MOV", "E,M", TI8080_Operand::None, 1, 7, 0, true},    // 5E
    {"MOV", "E,A", TI8080_Operand::None, 1, 5, 0, true},    // 5F
    {"MOV", "H,B", TI8080_Operand::None, 1, 5, 0, true},    // 60
    {"MOV", "H,C", TI8080_Operand::None, 1, 5, 0, true},    // 61
    {"MOV", "H,D", TI8080_Operand::None, 1, 5, 0, true},    // 62
    {"MOV", "H,E", TI8080_Operand::None, 1, 5, 0, true},    // 63
    {"MOV", "H,H", TI8080_Operand::None, 1, 5, 0, true},    // 64
    {"MOV", "H,L", TI8080_Operand::None, 1, 5, 0, true},    // 65
    {"MOV", "H,M", TI8080_Operand::None, 1, 7, 0, true},    // 66
    {"MOV", "H,A", TI8080_Operand::None, 1, 5, 0, true},    // 67
    {"MOV", "L,B", TI8080_Operand::None, 1, 5, 0, true},    // 68
    {"MOV", "L,C", TI8080_Operand::None, 1, 5, 0, true},    // 69
    {"MOV", "L,D", TI8080_Operand::None, 1, 5, 0, true},    // 6A
    {"MOV", "L,E", TI8080_Operand::None, 1, 5, 0, true},    // 6B
    {"MOV", "L,H", TI8080_Operand::None, 1, 5, 0, true},    // 6C
    {"MOV", "L,L", TI8080_Operand::None, 1, 5, 0, true},    // 6D
    {"MOV", "L,M", TI8080_Operand::None, 1, 7, 0, true},    // 6E
    {"MOV", "L,A", TI8080_Operand::None, 1, 5, 0, true},    // 6F
    {"MOV", "M,B", TI8080_Operand::None, 1, 7, 0, true},    // 70
    {"MOV", "M,C", TI8080_Operand::None, 1, 7, 0, true},    // 71
    {"MOV", "M,D", TI8080_Operand::None, 1, 7, 0, true},    // 72
    {"MOV", "M,E", TI8080_Operand::None, 1, 7, 0, true},    // 73
    {"MOV", "M,H", TI8080_Operand::None, 1, 7, 0, true},    // 74
    {"MOV", "M,L", TI8080_Operand::None, 1, 7, 0, true},    // 75
    {"HLT", "", TI8080_Operand::None, 1, 7, 0, true},       // 76
    {"MOV", "M,A", TI8080_Operand::None, 1, 7, 0, true},    // 77
    {"MOV", "A,B", TI8080_Operand::None, 1, 5, 0, true},    // 78
    {"MOV", "A,C", TI8080_Operand::None, 1, 5, 0, true},    // 79
    {"MOV", "A,D", TI8080_Operand::None, 1, 5, 0, true},    // 7A
    {"MOV", "A,E", TI8080_Operand::None, 1, 5, 0, true},    // 7B
    {"MOV", "A,H", TI8080_Operand::None, 1, 5, 0, true},    // 7C
    {"MOV", "A,L", TI8080_Operand::None, 1, 5, 0, true},    // 7D
    {"MOV", "A,M", TI8080_Operand::None, 1, 7, 0, true},    // 7E
    {"MOV", "A,A", TI8080_Operand::None, 1, 5, 0, true},    // 7F
    {"ADD", "B", TI8080_Operand::None, 1, 4, 0, true},      // 80
    {"ADD", "C", TI8080_Operand::None, 1, 4, 0, true},      // 81
    {"ADD", "D", TI8080_Operand::None, 1, 4, 0, true},      // 82
    {"ADD", "E", TI8080_Operand::None, 1, 4, 0, true},      // 83
    {"ADD", "H", TI8080_Operand::None, 1, 4, 0, true},      // 84
    {"ADD", "L", TI8080_Operand::None, 1, 4, 0, true},      // 85
    {"ADD", "M", TI8080_Operand::None, 1, 7, 0, true},      // 86
    {"ADD", "A", TI8080_Operand::None, 1, 4, 0, true},      // 87
    {"ADC", "B", TI8080_Operand::None, 1, 4, 0, true},      // 88
    {"ADC", "C", TI8080_Operand::None, 1, 4, 0, true},      // 89
    {"ADC", "D", TI8080_Operand::None, 1, 4, 0, true},      // 8A
    {"ADC", "E", TI8080_Operand::None, 1, 4, 0, true},      // 8B
    {"ADC", "H", TI8080_Operand::None, 1, 4, 0, true},      // 8C
    {"ADC", "L", TI8080_Operand::None, 1, 4, 0, true},      // 8D
    {"ADC", "M", TI8080_Operand::None, 1, 7, 0, true},      // 8E
    {"ADC", "A", TI8080_Operand::None, 1, 4, 0, true},      // 8F
    {"SUB", "B", TI8080_Operand::None, 1, 4, 0, true},      // 90
    {"SUB", "C", TI8080_Operand::None, 1, 4, 0, true},      // 91
    {"SUB", "D", TI8080_Operand::None, 1, 4, 0, true},      // 92
    {"SUB", "E", TI8080_Operand::None, 1, 4, 0, true},      // 93
    {"SUB", "H", TI8080_Operand::None, 1, 4, 0, true},      // 94
    {"SUB", "L", TI8080_Operand::None, 1, 4, 0, true},      // 95
    {"SUB", "M", TI8080_Operand::None, 1, 7, 0, true},      // 96
    {"SUB", "A", TI8080_Operand::None, 1, 4, 0, true},      // 97
    {"SBB", "B", TI8080_Operand::None, 1, 4, 0, true},      // 98
    {"SBB", "C", TI8080_Operand::None, 1, 4, 0, true},      // 99
    {"SBB", "D", TI8080_Operand::None, 1, 4, 0, true},      // 9A
    {"SBB", "E", TI8080_Operand::None, 1, 4, 0, true},      // 9B
    {"SBB", "H", TI8080_Operand::None, 1, 4, 0, true},      // 9C
    {"SBB", "L", TI8080_Operand::None, 1, 4, 0, true},      // 9D
    {"SBB", "M", TI8080_Operand::None, 1, 7, 0, true},      // 9E
    {"SBB", "A", TI8080_Operand::None, 1, 4, 0, true},      // 9F
    {"ANA", "B", TI8080_Operand::None, 1, 4, 0, true},      // A0
    {"ANA", "C", TI8080_Operand::None, 1, 4, 0, true},      // A1
    {"ANA", "D", TI8080_Operand::None, 1, 4, 0, true},      // A2
    {"ANA", "E", TI8080_Operand::None, 1, 4, 0, true},      // A3
    {"ANA", "H", TI8080_Operand::None, 1, 4, 0, true},      // A4
    {"ANA", "L", TI8080_Operand::None, 1, 4, 0, true},      // A5
    {"ANA", "M", TI8080_Operand::None, 1, 7, 0, true},      // A6
    {"ANA", "A", TI8080_Operand::None, 1, 4, 0, true},      // A7
    {"XRA", "B", TI8080_Operand::None, 1, 4, 0, true},      // A8
    {"XRA", "C", TI8080_Operand::None, 1, 4, 0, true},      // A9
    {"XRA", "D", TI8080_Operand::None, 1, 4, 0, true},      // AA
    {"XRA", "E", TI8080_Operand::None, 1, 4, 0, true},      // AB
    {"XRA", "H", TI8080_Operand::None, 1, 4, 0, true},      // AC
    {"XRA", "L", TI8080_Operand::None, 1, 4, 0, true},      // AD
    {"XRA", "M", TI8080_Operand::None, 1, 7, 0, true},      // AE
    {"XRA", "A", TI8080_Operand::None, 1, 4, 0, true},      // AF
    {"ORA", "B", TI8080_Operand::None, 1, 4, 0, true},      // B0
    {"ORA", "C", TI8080_Operand::None, 1, 4, 0, true},      // B1
    {"ORA", "D", TI8080_Operand::None, 1, 4, 0, true},      // B2
    {"ORA", "E", TI8080_Operand::None, 1, 4, 0, true},      // B3
    {"ORA", "H", TI8080_Operand::None, 1, 4, 0, true},      // B4
    {"ORA", "L", TI8080_Operand::None, 1, 4, 0, true},      // B5
    {"ORA", "M", TI8080_Operand::None, 1, 7, 0, true},      // B6
    {"ORA", "A", TI8080_Operand::None, 1, 4, 0, true},      // B7
    {"CMP", "B", TI8080_Operand::None, 1, 4, 0, true},      // B8
    {"CMP", "C", TI8080_Operand::None, 1, 4, 0, true},      // B9
    {"CMP", "D", TI8080_Operand::None, 1, 4, 0, true},      // BA
    {"CMP", "E", TI8080_Operand::None, 1, 4, 0, true},      // BB
    {"CMP", "H", TI8080_Operand::None, 1, 4, 0, true},      // BC
    {"CMP", "L", TI8080_Operand::None, 1, 4, 0, true},      // BD
    {"CMP", "M", TI8080_Operand::None, 1, 7, 0, true},      // BE
    {"CMP", "A", TI8080_Operand::None, 1, 4, 0, true},      // BF
    {"RNZ", "", TI8080_Operand::None, 1, 5, 11, true},      // C0
    {"POP", "B", TI8080_Operand::None, 1, 10, 0, true},     // C1
    {"JNZ", "", TI8080_Operand::Address, 3, 10, 0, true},   // C2
    {"JMP", "", TI8080_Operand::Address, 3, 10, 0, true},   // C3
    {"CNZ", "", TI8080_Operand::Address, 3, 11, 17, true},  // C4
    {"PUSH", "B", TI8080_Operand::None, 1, 11, 0, true},    // C5
    {"ADI", "", TI8080_Operand::Byte, 2, 7, 0, true},       // C6
    {"RST", "0", TI8080_Operand::None, 1, 11, 0, true},     // C7
    {"RZ", "", TI8080_Operand::None, 1, 5, 11, true},       // C8
    {"RET", "", TI8080_Operand::None, 1, 10, 0, true},      // C9
    {"JZ", "", TI8080_Operand::Address, 3, 10, 0, true},    // CA
    {"JMP", "", TI8080_Operand::Address, 3, 10, 0, false},  // CB
    {"CZ", "", TI8080_Operand::Address, 3, 11, 17, true},   // CC
    {"CALL", "", TI8080_Operand::Address, 3, 17, 0, true},  // CD
    {"ACI", "", TI8080_Operand::Byte, 2, 7, 0, true},       // CE
    {"RST", "1", TI8080_Operand::None, 1, 11, 0, true},     // CF
    {"RNC", "", TI8080_Operand::None, 1, 5, 11, true},      // D0
    {"POP", "D", TI8080_Operand::None, 1, 10, 0, true},     // D1
    {"JNC", "", TI8080_Operand::Address, 3, 10, 0, true},   // D2
    {"OUT", "", TI8080_Operand::Port, 2, 10, 0, true},      // D3
    {"CNC", "", TI8080_Operand::Address, 3, 11, 17, true},  // D4
    {"PUSH", "D", TI8080_Operand::None, 1, 11, 0, true},    // D5
    {"SUI", "", TI8080_Operand::Byte, 2, 7, 0, true},       // D6
    {"RST", "2", TI8080_Operand::None, 1, 11, 0, true},     // D7
    {"RC", "", TI8080_Operand::None, 1, 5, 11, true},       // D8
    {"RET", "", TI8080_Operand::None, 1, 10, 0, false},     // D9
    {"JC", "", TI8080_Operand::Address, 3, 10, 0, true},    // DA
    {"IN", "", TI8080_Operand::Port, 2, 10, 0, true},       // DB
    {"CC", "", TI8080_Operand::Address, 3, 11, 17, true},   // DC
    {"CALL", "", TI8080_Operand::Address, 3, 17, 0, false}, // DD
    {"SBI", "", TI8080_Operand::Byte, 2, 7, 0, true},       // DE
    {"RST", "3", TI8080_Operand::None, 1, 11, 0, true},     // DF
    {"RPO", "", TI8080_Operand::None, 1, 5, 11, true},      // E0
    {"POP", "H", TI8080_Operand::None, 1, 10, 0, true},     // E1
    {"JPO", "", TI8080_Operand::Address, 3, 10, 0, true},   // E2
    {"XTHL", "", TI8080_Operand::None, 1, 18, 0, true},     // E3
    {"CPO", "", TI8080_Operand::Address, 3, 11, 17, true},  // E4
    {"PUSH", "H", TI8080_Operand::None, 1, 11, 0, true},    // E5
    {"ANI", "", TI8080_Operand::Byte, 2, 7, 0, true},       // E6
    {"RST", "4", TI8080_Operand::None, 1, 11, 0, true},     // E7
    {"RPE", "", TI8080_Operand::None, 1, 5, 11, true},      // E8
    {"PCHL", "", TI8080_Operand::None, 1, 5, 0, true},      // E9
    {"JPE", "", TI8080_Operand::Address, 3, 10, 0, true},   // EA
    {"XCHG", "", TI8080_Operand::None, 1, 4, 0, true},      // EB
    {"CPE", "", TI8080_Operand::Address, 3, 11, 17, true},  // EC
    {"CALL", "", TI8080_Operand::Address, 3, 17, 0, false}, // ED
    {"XRI", "", TI8080_Operand::Byte, 2, 7, 0, true},       // EE
    {"RST", "5", TI8080_Operand::None, 1, 11, 0, true},     // EF
    {"RP", "", TI8080_Operand::None, 1, 5, 11, true},       // F0
    {"POP", "PSW", TI8080_Operand::None, 1, 10, 0, true},   // F1
    {"JP", "", TI8080_Operand::Address, 3, 10, 0, true},    // F2
    {"DI", "", TI8080_Operand::None, 1, 4, 0, true},        // F3
    {"CP", "", TI8080_Operand::Address, 3, 11, 17, true},   // F4
    {"PUSH", "PSW", TI8080_Operand::None, 1, 11, 0, true},  // F5
    {"ORI", "", TI8080_Operand::Byte, 2, 7, 0, true},       // F6
    {"RST", "6", TI8080_Operand::None, 1, 11, 0, true},     // F7
    {"RM", "", TI8080_Operand::None, 1, 5, 11, true},       // F8
    {"SPHL", "", TI8080_Operand::None, 1, 5, 0, true},      // F9
    {"JM", "", TI8080_Operand::Address, 3, 10, 0, true},    // FA
    {"EI", "", TI8080_Operand::None, 1, 4, 0, true},        // FB
    {"CM", "", TI8080_Operand::Address, 3, 11, 17, true},   // FC
    {"CALL", "", TI8080_Operand::Address, 3, 17, 0, false}, // FD
    {"CPI", "", TI8080_Operand::Byte, 2, 7, 0, true},       // FE
    {"RST", "7", TI8080_Operand::None, 1, 11, 0, true},     // FF
};

// Registers as the register watchpoints and the component's register file
// number them (the first ten; the pairs of the register file map onto these).
enum TI8080_Register : uint8_t {
    I8080_Reg_A,
    I8080_Reg_F,
    I8080_Reg_B,
    I8080_Reg_C,
    I8080_Reg_D,
    I8080_Reg_E,
    I8080_Reg_H,
    I8080_Reg_L,
    I8080_Reg_SP,
    I8080_Reg_PC,
    I8080_Reg_Count
};

// Which registers one instruction reads and writes (bit n = register n).
// Instruction fetch does not count as a use of PC; a transfer of control
// (jump, call, return, restart, PCHL) writes PC whether or not it is taken,
// and a call or restart reads it (it is pushed).
struct TI8080_Register_Use {
    uint16_t Reads;
    uint16_t Writes;
};

TI8080_Register_Use I8080_Register_Use(uint8_t Opcode);

// True for an instruction that Step Over runs to its return (CALL, Ccc, RST).
bool I8080_Is_Call(uint8_t Opcode);

// Distinct mnemonics in table order (78 of them), so that per-mnemonic counters
// can live in a small array; I8080_Mnemonic_Index(op) gives an opcode's slot.
int I8080_Mnemonic_Count();
const char* I8080_Mnemonic_Name(int Index);
int I8080_Mnemonic_Index(uint8_t Opcode);
