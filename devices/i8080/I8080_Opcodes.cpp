// The 8080 opcode table and what can be derived from it.
#include "I8080_Opcodes.h"

#include <cstring>

namespace {

constexpr uint16_t Bit(int Register) { return uint16_t(1u << Register); }
constexpr uint16_t HL = Bit(I8080_Reg_H) | Bit(I8080_Reg_L);

// B C D E H L M A as encoded in the opcode; M reads the address in HL.
constexpr uint16_t Reg8(int Code) {
    constexpr uint16_t Masks[8] = {Bit(I8080_Reg_B),
                                   Bit(I8080_Reg_C),
                                   Bit(I8080_Reg_D),
                                   Bit(I8080_Reg_E),
                                   Bit(I8080_Reg_H),
                                   Bit(I8080_Reg_L),
                                   0,
                                   Bit(I8080_Reg_A)};
    return Masks[Code & 7];
}
constexpr uint16_t Memory_Address(int Code) { return (Code & 7) == 6 ? HL : 0; }

// BC DE HL SP, or with PSW in place of SP for PUSH and POP.
constexpr uint16_t Pair(int Code, bool Psw) {
    switch (Code & 3) {
    case 0: return Bit(I8080_Reg_B) | Bit(I8080_Reg_C);
    case 1: return Bit(I8080_Reg_D) | Bit(I8080_Reg_E);
    case 2: return HL;
    default: return Psw ? Bit(I8080_Reg_A) | Bit(I8080_Reg_F) : Bit(I8080_Reg_SP);
    }
}

constexpr uint16_t A = Bit(I8080_Reg_A), F = Bit(I8080_Reg_F), SP = Bit(I8080_Reg_SP),
                   PC = Bit(I8080_Reg_PC);

struct TMnemonics {
    const char* Names[96];
    int Count = 0;
    uint8_t Index_Of[256];
    TMnemonics() {
        for (int Op = 0; Op < 256; ++Op) {
            int I = 0;
            while (I < Count && std::strcmp(Names[I], I8080_Opcodes[Op].Mnemonic) != 0)
                ++I;
            if (I == Count) Names[Count++] = I8080_Opcodes[Op].Mnemonic;
            Index_Of[Op] = uint8_t(I);
        }
    }
};

const TMnemonics& Mnemonics() {
    static const TMnemonics Table;
    return Table;
}

} // namespace

TI8080_Register_Use I8080_Register_Use(uint8_t Op) {
    const int Y = (Op >> 3) & 7, Z = Op & 7, P = (Op >> 4) & 3;
    if (Op >= 0x40 && Op < 0x80) { // MOV d,s (and HLT)
        if (Op == 0x76) return {0, 0};
        return {uint16_t(Reg8(Z) | Memory_Address(Z) | Memory_Address(Y)), Reg8(Y)};
    }
    if (Op >= 0x80 && Op < 0xC0) { // ADD ADC SUB SBB ANA XRA ORA CMP r
        const uint16_t Carry_In = (Y == 1 || Y == 3) ? F : 0;
        return {uint16_t(A | Reg8(Z) | Memory_Address(Z) | Carry_In),
                uint16_t(F | (Y == 7 ? 0 : A))};
    }
    if (Op < 0x40) {
        switch (Z) {
        case 0: return {0, 0}; // NOP
        case 1:                // LXI rp / DAD rp
            if ((Op & 8) == 0) return {0, Pair(P, false)};
            return {uint16_t(HL | Pair(P, false)), uint16_t(HL | F)};
        case 2:
            switch (Y) {
            case 0:
            case 2: return {uint16_t(A | Pair(P, false)), 0}; // STAX
            case 1:
            case 3: return {Pair(P, false), A}; // LDAX
            case 4: return {HL, 0};             // SHLD
            case 5: return {0, HL};             // LHLD
            case 6: return {A, 0};              // STA
            default: return {0, A};             // LDA
            }
        case 3: return {Pair(P, false), Pair(P, false)}; // INX, DCX
        case 4:
        case 5: // INR, DCR
            return {uint16_t(Reg8(Y) | Memory_Address(Y)), uint16_t(Reg8(Y) | F)};
        case 6: return {Memory_Address(Y), Reg8(Y)}; // MVI
        default:
            switch (Y) {
            case 0:
            case 1: return {A, uint16_t(A | F)}; // RLC RRC
            case 2:
            case 3: return {uint16_t(A | F), uint16_t(A | F)}; // RAL RAR
            case 4: return {uint16_t(A | F), uint16_t(A | F)}; // DAA
            case 5: return {A, A};                             // CMA
            case 6: return {0, F};                             // STC
            default: return {F, F};                            // CMC
            }
        }
    }
    switch (Z) {
    case 0: return {uint16_t(F | SP), uint16_t(SP | PC)}; // Rcc
    case 1:
        if ((Op & 8) == 0) return {SP, uint16_t(SP | Pair(P, true))}; // POP
        switch (P) {
        case 0:
        case 1: return {SP, uint16_t(SP | PC)}; // RET
        case 2: return {HL, PC};                // PCHL
        default: return {HL, SP};               // SPHL
        }
    case 2: return {F, PC}; // Jcc
    case 3:
        switch (Y) {
        case 0:
        case 1: return {0, PC};                 // JMP
        case 2: return {A, 0};                  // OUT
        case 3: return {0, A};                  // IN
        case 4: return {uint16_t(HL | SP), HL}; // XTHL
        case 5: {
            constexpr uint16_t DE = Bit(I8080_Reg_D) | Bit(I8080_Reg_E);
            return {uint16_t(DE | HL), uint16_t(DE | HL)};
        }                       // XCHG
        default: return {0, 0}; // DI, EI
        }
    case 4: return {uint16_t(F | SP | PC), uint16_t(SP | PC)}; // Ccc
    case 5:
        if ((Op & 8) == 0) return {uint16_t(Pair(P, true) | SP), SP}; // PUSH
        return {uint16_t(SP | PC), uint16_t(SP | PC)};                // CALL
    case 6: { // ADI ACI SUI SBI ANI XRI ORI CPI
        const uint16_t Carry_In = (Y == 1 || Y == 3) ? F : 0;
        return {uint16_t(A | Carry_In), uint16_t(F | (Y == 7 ? 0 : A))};
    }
    default: return {uint16_t(SP | PC), uint16_t(SP | PC)}; // RST
    }
}

bool I8080_Is_Call(uint8_t Op) {
    return (Op & 0xC7) == 0xC4 || (Op & 0xC7) == 0xC7 || Op == 0xCD || Op == 0xDD || Op == 0xED ||
           Op == 0xFD;
}

int I8080_Mnemonic_Count() { return Mnemonics().Count; }

const char* I8080_Mnemonic_Name(int Index) {
    return Index >= 0 && Index < Mnemonics().Count ? Mnemonics().Names[Index] : nullptr;
}

int I8080_Mnemonic_Index(uint8_t Opcode) { return Mnemonics().Index_Of[Opcode]; }
