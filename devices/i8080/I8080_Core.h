// The Intel 8080 as a plain step function: the registers, the flags and one
// switch over the opcode, run against a bus the caller supplies as a template
// argument. The core knows nothing of components, windows or threads.
#pragma once
#include "I8080_Opcodes.h"

#include <array>
#include <cstdint>
#include <utility>

// The flag bits of the 8080's F register (S Z 0 AC 0 P 1 CY).
enum : uint8_t {
    Flag_CY = 0x01,
    Flag_One = 0x02, // always set
    Flag_P = 0x04,
    Flag_AC = 0x10,
    Flag_Z = 0x40,
    Flag_S = 0x80
};

struct TI8080_Registers {
    uint8_t A = 0, F = Flag_One, B = 0, C = 0, D = 0, E = 0, H = 0, L = 0;
    uint16_t SP = 0, PC = 0;
    bool Int_Enable = false; // the INTE flip-flop
    bool EI_Delay = false;   // EI ran last: an interrupt waits one more instruction
    bool Halted = false;     // HLT executed; only an interrupt or a reset leaves it
    uint64_t Cycles = 0;     // states executed
};

// S, Z and P of a result byte, with the constant bit 1 set.
inline constexpr std::array<uint8_t, 256> I8080_SZP = [] {
    std::array<uint8_t, 256> T{};
    for (int V = 0; V < 256; ++V) {
        int Bits = 0;
        for (int B = 0; B < 8; ++B)
            Bits += (V >> B) & 1;
        T[V] =
            uint8_t((V & 0x80) | (V == 0 ? Flag_Z : 0) | ((Bits & 1) == 0 ? Flag_P : 0) | Flag_One);
    }
    return T;
}();

// TBus supplies:
//   uint8_t Read(uint16_t Address);            memory read (also instruction fetch)
//   void Write(uint16_t Address, uint8_t Value);
//   uint8_t In(uint8_t Port);
//   void Out(uint8_t Port, uint8_t Value);
//   void Halt();                               HLT has just executed
//   void Interrupt_Enable(bool On);            INTE has just changed
//
// TRegister_File is TI8080_Registers, or TI8080_Registers& for a second core
// that runs on another core's registers (the same CPU over another bus).
template <class TBus, class TRegister_File = TI8080_Registers> class TI8080_Core {
public:
    TRegister_File R;

    explicit TI8080_Core(TBus& Bus) : _Bus(Bus) {}
    TI8080_Core(TBus& Bus, TI8080_Registers& Shared) : R(Shared), _Bus(Bus) {}

    // The 8080's reset line clears PC and INTE and leaves the halt state; the
    // other registers keep what they held.
    void Reset() {
        R.PC = 0;
        R.EI_Delay = false;
        R.Halted = false;
        Set_Interrupt_Enable(false);
    }

    // Executes one instruction. A halted core only lets time pass.
    [[gnu::always_inline]] inline void Step() {
        if (R.Halted) [[unlikely]] {
            R.Cycles += 4;
            return;
        }
        R.EI_Delay = false;
        const uint8_t Op = Fetch();
        R.Cycles += I8080_Opcodes[Op].Cycles;
        // clang-format off
        switch (Op) {
        case 0x00: break;                                         // NOP
        case 0x01: Set_BC(Fetch16()); break;                      // LXI B,d16
        case 0x02: _Bus.Write(Get_BC(), R.A); break;              // STAX B
        case 0x03: Set_BC(uint16_t(Get_BC() + 1)); break;         // INX B
        case 0x04: R.B = Inc(R.B); break;                         // INR B
        case 0x05: R.B = Dec(R.B); break;                         // DCR B
        case 0x06: R.B = Fetch(); break;                          // MVI B,d8
        case 0x07: Rlc(); break;                                  // RLC
        case 0x08: break;                                         // NOP (undocumented)
        case 0x09: Dad(Get_BC()); break;                          // DAD B
        case 0x0A: R.A = _Bus.Read(Get_BC()); break;              // LDAX B
        case 0x0B: Set_BC(uint16_t(Get_BC() - 1)); break;         // DCX B
        case 0x0C: R.C = Inc(R.C); break;                         // INR C
        case 0x0D: R.C = Dec(R.C); break;                         // DCR C
        case 0x0E: R.C = Fetch(); break;                          // MVI C,d8
        case 0x0F: Rrc(); break;                                  // RRC
        case 0x10: break;                                         // NOP (undocumented)
        case 0x11: Set_DE(Fetch16()); break;                      // LXI D,d16
        case 0x12: _Bus.Write(Get_DE(), R.A); break;              // STAX D
        case 0x13: Set_DE(uint16_t(Get_DE() + 1)); break;         // INX D
        case 0x14: R.D = Inc(R.D); break;                         // INR D
        case 0x15: R.D = Dec(R.D); break;                         // DCR D
        case 0x16: R.D = Fetch(); break;                          // MVI D,d8
        case 0x17: Ral(); break;                                  // RAL
        case 0x18: break;                                         // NOP (undocumented)
        case 0x19: Dad(Get_DE()); break;                          // DAD D
        case 0x1A: R.A = _Bus.Read(Get_DE()); break;              // LDAX D
        case 0x1B: Set_DE(uint16_t(Get_DE() - 1)); break;         // DCX D
        case 0x1C: R.E = Inc(R.E); break;                         // INR E
        case 0x1D: R.E = Dec(R.E); break;                         // DCR E
        case 0x1E: R.E = Fetch(); break;                          // MVI E,d8
        case 0x1F: Rar(); break;                                  // RAR
        case 0x20: break;                                         // NOP (undocumented)
        case 0x21: Set_HL(Fetch16()); break;                      // LXI H,d16
        case 0x22: Shld(); break;                                 // SHLD a16
        case 0x23: Set_HL(uint16_t(Get_HL() + 1)); break;         // INX H
        case 0x24: R.H = Inc(R.H); break;                         // INR H
        case 0x25: R.H = Dec(R.H); break;                         // DCR H
        case 0x26: R.H = Fetch(); break;                          // MVI H,d8
        case 0x27: Daa(); break;                                  // DAA
        case 0x28: break;                                         // NOP (undocumented)
        case 0x29: Dad(Get_HL()); break;                          // DAD H
        case 0x2A: Lhld(); break;                                 // LHLD a16
        case 0x2B: Set_HL(uint16_t(Get_HL() - 1)); break;         // DCX H
        case 0x2C: R.L = Inc(R.L); break;                         // INR L
        case 0x2D: R.L = Dec(R.L); break;                         // DCR L
        case 0x2E: R.L = Fetch(); break;                          // MVI L,d8
        case 0x2F: R.A = uint8_t(~R.A); break;                    // CMA
        case 0x30: break;                                         // NOP (undocumented)
        case 0x31: R.SP = Fetch16(); break;                       // LXI SP,d16
        case 0x32: _Bus.Write(Fetch16(), R.A); break;             // STA a16
        case 0x33: R.SP = uint16_t(R.SP + 1); break;              // INX SP
        case 0x34: Inc_M(); break;                                // INR M
        case 0x35: Dec_M(); break;                                // DCR M
        case 0x36: Mvi_M(); break;                                // MVI M,d8
        case 0x37: R.F |= Flag_CY; break;                         // STC
        case 0x38: break;                                         // NOP (undocumented)
        case 0x39: Dad(R.SP); break;                              // DAD SP
        case 0x3A: R.A = _Bus.Read(Fetch16()); break;             // LDA a16
        case 0x3B: R.SP = uint16_t(R.SP - 1); break;              // DCX SP
        case 0x3C: R.A = Inc(R.A); break;                         // INR A
        case 0x3D: R.A = Dec(R.A); break;                         // DCR A
        case 0x3E: R.A = Fetch(); break;                          // MVI A,d8
        case 0x3F: R.F ^= Flag_CY; break;                         // CMC
        case 0x40: break;                                         // MOV B,B
        case 0x41: R.B = R.C; break;                              // MOV B,C
        case 0x42: R.B = R.D; break;                              // MOV B,D
        case 0x43: R.B = R.E; break;                              // MOV B,E
        case 0x44: R.B = R.H; break;                              // MOV B,H
        case 0x45: R.B = R.L; break;                              // MOV B,L
        case 0x46: R.B = _Bus.Read(Get_HL()); break;              // MOV B,M
        case 0x47: R.B = R.A; break;                              // MOV B,A
        case 0x48: R.C = R.B; break;                              // MOV C,B
        case 0x49: break;                                         // MOV C,C
        case 0x4A: R.C = R.D; break;                              // MOV C,D
        case 0x4B: R.C = R.E; break;                              // MOV C,E
        case 0x4C: R.C = R.H; break;                              // MOV C,H
        case 0x4D: R.C = R.L; break;                              // MOV C,L
        case 0x4E: R.C = _Bus.Read(Get_HL()); break;              // MOV C,M
        case 0x4F: R.C = R.A; break;                              // MOV C,A
        case 0x50: R.D = R.B; break;                              // MOV D,B
        case 0x51: R.D = R.C; break;                              // MOV D,C
        case 0x52: break;                                         // MOV D,D
        case 0x53: R.D = R.E; break;                              // MOV D,E
        case 0x54: R.D = R.H; break;                              // MOV D,H
        case 0x55: R.D = R.L; break;                              // MOV D,L
        case 0x56: R.D = _Bus.Read(Get_HL()); break;              // MOV D,M
        case 0x57: R.D = R.A; break;                              // MOV D,A
        case 0x58: R.E = R.B; break;                              // MOV E,B
        case 0x59: R.E = R.C; break;                              // MOV E,C
        case 0x5A: R.E = R.D; break;                              // MOV E,D
        case 0x5B: break;                                         // MOV E,E
        case 0x5C: R.E = R.H; break;                              // MOV E,H
        case 0x5D: R.E = R.L; break;                              // MOV E,L
        case 0x5E: R.E = _Bus.Read(Get_HL()); break;              // MOV E,M
        case 0x5F: R.E = R.A; break;                              // MOV E,A
        case 0x60: R.H = R.B; break;                              // MOV H,B
        case 0x61: R.H = R.C; break;                              // MOV H,C
        case 0x62: R.H = R.D; break;                              // MOV H,D
        case 0x63: R.H = R.E; break;                              // MOV H,E
        case 0x64: break;                                         // MOV H,H
        case 0x65: R.H = R.L; break;                              // MOV H,L
        case 0x66: R.H = _Bus.Read(Get_HL()); break;              // MOV H,M
        case 0x67: R.H = R.A; break;                              // MOV H,A
        case 0x68: R.L = R.B; break;                              // MOV L,B
        case 0x69: R.L = R.C; break;                              // MOV L,C
        case 0x6A: R.L = R.D; break;                              // MOV L,D
        case 0x6B: R.L = R.E; break;                              // MOV L,E
        case 0x6C: R.L = R.H; break;                              // MOV L,H
        case 0x6D: break;                                         // MOV L,L
        case 0x6E: R.L = _Bus.Read(Get_HL()); break;              // MOV L,M
        case 0x6F: R.L = R.A; break;                              // MOV L,A
        case 0x70: _Bus.Write(Get_HL(), R.B); break;              // MOV M,B
        case 0x71: _Bus.Write(Get_HL(), R.C); break;              // MOV M,C
        case 0x72: _Bus.Write(Get_HL(), R.D); break;              // MOV M,D
        case 0x73: _Bus.Write(Get_HL(), R.E); break;              // MOV M,E
        case 0x74: _Bus.Write(Get_HL(), R.H); break;              // MOV M,H
        case 0x75: _Bus.Write(Get_HL(), R.L); break;              // MOV M,L
        case 0x76: Halt(); break;                                 // HLT
        case 0x77: _Bus.Write(Get_HL(), R.A); break;              // MOV M,A
        case 0x78: R.A = R.B; break;                              // MOV A,B
        case 0x79: R.A = R.C; break;                              // MOV A,C
        case 0x7A: R.A = R.D; break;                              // MOV A,D
        case 0x7B: R.A = R.E; break;                              // MOV A,E
        case 0x7C: R.A = R.H; break;                              // MOV A,H
        case 0x7D: R.A = R.L; break;                              // MOV A,L
        case 0x7E: R.A = _Bus.Read(Get_HL()); break;              // MOV A,M
        case 0x7F: break;                                         // MOV A,A
        case 0x80: Add(R.B, 0); break;                            // ADD B
        case 0x81: Add(R.C, 0); break;                            // ADD C
        case 0x82: Add(R.D, 0); break;                            // ADD D
        case 0x83: Add(R.E, 0); break;                            // ADD E
        case 0x84: Add(R.H, 0); break;                            // ADD H
        case 0x85: Add(R.L, 0); break;                            // ADD L
        case 0x86: Add(_Bus.Read(Get_HL()), 0); break;            // ADD M
        case 0x87: Add(R.A, 0); break;                            // ADD A
        case 0x88: Add(R.B, R.F & Flag_CY); break;                // ADC B
        case 0x89: Add(R.C, R.F & Flag_CY); break;                // ADC C
        case 0x8A: Add(R.D, R.F & Flag_CY); break;                // ADC D
        case 0x8B: Add(R.E, R.F & Flag_CY); break;                // ADC E
        case 0x8C: Add(R.H, R.F & Flag_CY); break;                // ADC H
        case 0x8D: Add(R.L, R.F & Flag_CY); break;                // ADC L
        case 0x8E: Add(_Bus.Read(Get_HL()), R.F & Flag_CY); break;// ADC M
        case 0x8F: Add(R.A, R.F & Flag_CY); break;                // ADC A
        case 0x90: Sub(R.B, 0); break;                            // SUB B
        case 0x91: Sub(R.C, 0); break;                            // SUB C
        case 0x92: Sub(R.D, 0); break;                            // SUB D
        case 0x93: Sub(R.E, 0); break;                            // SUB E
        case 0x94: Sub(R.H, 0); break;                            // SUB H
        case 0x95: Sub(R.L, 0); break;                            // SUB L
        case 0x96: Sub(_Bus.Read(Get_HL()), 0); break;            // SUB M
        case 0x97: Sub(R.A, 0); break;                            // SUB A
        case 0x98: Sub(R.B, R.F & Flag_CY); break;                // SBB B
        case 0x99: Sub(R.C, R.F & Flag_CY); break;                // SBB C
        case 0x9A: Sub(R.D, R.F & Flag_CY); break;                // SBB D
        case 0x9B: Sub(R.E, R.F & Flag_CY); break;                // SBB E
        case 0x9C: Sub(R.H, R.F & Flag_CY); break;                // SBB H
        case 0x9D: Sub(R.L, R.F & Flag_CY); break;                // SBB L
        case 0x9E: Sub(_Bus.Read(Get_HL()), R.F & Flag_CY); break;// SBB M
        case 0x9F: Sub(R.A, R.F & Flag_CY); break;                // SBB A
        case 0xA0: And(R.B); break;                               // ANA B
        case 0xA1: And(R.C); break;                               // ANA C
        case 0xA2: And(R.D); break;                               // ANA D
        case 0xA3: And(R.E); break;                               // ANA E
        case 0xA4: And(R.H); break;                               // ANA H
        case 0xA5: And(R.L); break;                               // ANA L
        case 0xA6: And(_Bus.Read(Get_HL())); break;               // ANA M
        case 0xA7: And(R.A); break;                               // ANA A
        case 0xA8: Xor(R.B); break;                               // XRA B
        case 0xA9: Xor(R.C); break;                               // XRA C
        case 0xAA: Xor(R.D); break;                               // XRA D
        case 0xAB: Xor(R.E); break;                               // XRA E
        case 0xAC: Xor(R.H); break;                               // XRA H
        case 0xAD: Xor(R.L); break;                               // XRA L
        case 0xAE: Xor(_Bus.Read(Get_HL())); break;               // XRA M
        case 0xAF: Xor(R.A); break;                               // XRA A
        case 0xB0: Or(R.B); break;                                // ORA B
        case 0xB1: Or(R.C); break;                                // ORA C
        case 0xB2: Or(R.D); break;                                // ORA D
        case 0xB3: Or(R.E); break;                                // ORA E
        case 0xB4: Or(R.H); break;                                // ORA H
        case 0xB5: Or(R.L); break;                                // ORA L
        case 0xB6: Or(_Bus.Read(Get_HL())); break;                // ORA M
        case 0xB7: Or(R.A); break;                                // ORA A
        case 0xB8: Compare(R.B); break;                           // CMP B
        case 0xB9: Compare(R.C); break;                           // CMP C
        case 0xBA: Compare(R.D); break;                           // CMP D
        case 0xBB: Compare(R.E); break;                           // CMP E
        case 0xBC: Compare(R.H); break;                           // CMP H
        case 0xBD: Compare(R.L); break;                           // CMP L
        case 0xBE: Compare(_Bus.Read(Get_HL())); break;           // CMP M
        case 0xBF: Compare(R.A); break;                           // CMP A
        case 0xC0: Return_If(!Flag(Flag_Z)); break;               // RNZ
        case 0xC1: Set_BC(Pop()); break;                          // POP B
        case 0xC2: Jump_If(!Flag(Flag_Z)); break;                 // JNZ a16
        case 0xC3: R.PC = Fetch16(); break;                       // JMP a16
        case 0xC4: Call_If(!Flag(Flag_Z)); break;                 // CNZ a16
        case 0xC5: Push(Get_BC()); break;                         // PUSH B
        case 0xC6: Add(Fetch(), 0); break;                        // ADI d8
        case 0xC7: Restart_At(0x00); break;                       // RST 0
        case 0xC8: Return_If(Flag(Flag_Z)); break;                // RZ
        case 0xC9: R.PC = Pop(); break;                           // RET
        case 0xCA: Jump_If(Flag(Flag_Z)); break;                  // JZ a16
        case 0xCB: R.PC = Fetch16(); break;                       // JMP a16 (undocumented)
        case 0xCC: Call_If(Flag(Flag_Z)); break;                  // CZ a16
        case 0xCD: Call(); break;                                 // CALL a16
        case 0xCE: Add(Fetch(), R.F & Flag_CY); break;            // ACI d8
        case 0xCF: Restart_At(0x08); break;                       // RST 1
        case 0xD0: Return_If(!Flag(Flag_CY)); break;              // RNC
        case 0xD1: Set_DE(Pop()); break;                          // POP D
        case 0xD2: Jump_If(!Flag(Flag_CY)); break;                // JNC a16
        case 0xD3: Output(); break;                               // OUT p8
        case 0xD4: Call_If(!Flag(Flag_CY)); break;                // CNC a16
        case 0xD5: Push(Get_DE()); break;                         // PUSH D
        case 0xD6: Sub(Fetch(), 0); break;                        // SUI d8
        case 0xD7: Restart_At(0x10); break;                       // RST 2
        case 0xD8: Return_If(Flag(Flag_CY)); break;               // RC
        case 0xD9: R.PC = Pop(); break;                           // RET (undocumented)
        case 0xDA: Jump_If(Flag(Flag_CY)); break;                 // JC a16
        case 0xDB: R.A = _Bus.In(Fetch()); break;                 // IN p8
        case 0xDC: Call_If(Flag(Flag_CY)); break;                 // CC a16
        case 0xDD: Call(); break;                                 // CALL a16 (undocumented)
        case 0xDE: Sub(Fetch(), R.F & Flag_CY); break;            // SBI d8
        case 0xDF: Restart_At(0x18); break;                       // RST 3
        case 0xE0: Return_If(!Flag(Flag_P)); break;               // RPO
        case 0xE1: Set_HL(Pop()); break;                          // POP H
        case 0xE2: Jump_If(!Flag(Flag_P)); break;                 // JPO a16
        case 0xE3: Xthl(); break;                                 // XTHL
        case 0xE4: Call_If(!Flag(Flag_P)); break;                 // CPO a16
        case 0xE5: Push(Get_HL()); break;                         // PUSH H
        case 0xE6: And(Fetch()); break;                           // ANI d8
        case 0xE7: Restart_At(0x20); break;                       // RST 4
        case 0xE8: Return_If(Flag(Flag_P)); break;                // RPE
        case 0xE9: R.PC = Get_HL(); break;                        // PCHL
        case 0xEA: Jump_If(Flag(Flag_P)); break;                  // JPE a16
        case 0xEB: Xchg(); break;                                 // XCHG
        case 0xEC: Call_If(Flag(Flag_P)); break;                  // CPE a16
        case 0xED: Call(); break;                                 // CALL a16 (undocumented)
        case 0xEE: Xor(Fetch()); break;                           // XRI d8
        case 0xEF: Restart_At(0x28); break;                       // RST 5
        case 0xF0: Return_If(!Flag(Flag_S)); break;               // RP
        case 0xF1: Set_PSW(Pop()); break;                         // POP PSW
        case 0xF2: Jump_If(!Flag(Flag_S)); break;                 // JP a16
        case 0xF3: Set_Interrupt_Enable(false); break;            // DI
        case 0xF4: Call_If(!Flag(Flag_S)); break;                 // CP a16
        case 0xF5: Push(Get_PSW()); break;                        // PUSH PSW
        case 0xF6: Or(Fetch()); break;                            // ORI d8
        case 0xF7: Restart_At(0x30); break;                       // RST 6
        case 0xF8: Return_If(Flag(Flag_S)); break;                // RM
        case 0xF9: R.SP = Get_HL(); break;                        // SPHL
        case 0xFA: Jump_If(Flag(Flag_S)); break;                  // JM a16
        case 0xFB: Enable_Interrupts(); break;                    // EI
        case 0xFC: Call_If(Flag(Flag_S)); break;                  // CM a16
        case 0xFD: Call(); break;                                 // CALL a16 (undocumented)
        case 0xFE: Compare(Fetch()); break;                       // CPI d8
        case 0xFF: Restart_At(0x38); break;                       // RST 7
        }
        // clang-format on
    }

    // Accepts an interrupt whose acknowledge cycle supplies RST Vector (0-7),
    // if INTE is set and the instruction after an EI has run. Leaves the halt
    // state; PC already points past the HLT.
    bool Interrupt(uint8_t Vector) {
        if (!R.Int_Enable || R.EI_Delay) return false;
        R.Halted = false;
        Set_Interrupt_Enable(false);
        R.Cycles += I8080_Opcodes[0xC7].Cycles;
        Push(R.PC);
        R.PC = uint16_t((Vector & 7) * 8);
        return true;
    }

    uint16_t Get_BC() const { return uint16_t(R.B << 8 | R.C); }
    uint16_t Get_DE() const { return uint16_t(R.D << 8 | R.E); }
    uint16_t Get_HL() const { return uint16_t(R.H << 8 | R.L); }
    uint16_t Get_PSW() const { return uint16_t(R.A << 8 | R.F); }
    void Set_BC(uint16_t V) { R.B = uint8_t(V >> 8), R.C = uint8_t(V); }
    void Set_DE(uint16_t V) { R.D = uint8_t(V >> 8), R.E = uint8_t(V); }
    void Set_HL(uint16_t V) { R.H = uint8_t(V >> 8), R.L = uint8_t(V); }
    // Bits 3 and 5 of F always read 0 and bit 1 always reads 1.
    void Set_PSW(uint16_t V) { R.A = uint8_t(V >> 8), R.F = uint8_t((V & 0xD7) | Flag_One); }

private:
    TBus& _Bus;

    static constexpr int Extra_Taken =
        I8080_Opcodes[0xC4].Cycles_Taken - I8080_Opcodes[0xC4].Cycles;
    static_assert(Extra_Taken == I8080_Opcodes[0xC0].Cycles_Taken - I8080_Opcodes[0xC0].Cycles);

    uint8_t Fetch() { return _Bus.Read(R.PC++); }
    uint16_t Fetch16() {
        const uint16_t Low = Fetch();
        const uint16_t High = Fetch();
        return uint16_t(High << 8 | Low);
    }
    void Push(uint16_t V) {
        _Bus.Write(--R.SP, uint8_t(V >> 8));
        _Bus.Write(--R.SP, uint8_t(V));
    }
    uint16_t Pop() {
        const uint16_t Low = _Bus.Read(R.SP++);
        const uint16_t High = _Bus.Read(R.SP++);
        return uint16_t(High << 8 | Low);
    }
    bool Flag(uint8_t Mask) const { return (R.F & Mask) != 0; }
    // Jcc takes 10 states either way; Ccc and Rcc take 6 more when taken.
    void Jump_If(bool Condition) {
        const uint16_t Target = Fetch16();
        if (Condition) R.PC = Target;
    }
    void Call() {
        const uint16_t Target = Fetch16();
        Push(R.PC);
        R.PC = Target;
    }
    void Call_If(bool Condition) {
        const uint16_t Target = Fetch16();
        if (!Condition) return;
        R.Cycles += Extra_Taken;
        Push(R.PC);
        R.PC = Target;
    }
    void Return_If(bool Condition) {
        if (!Condition) return;
        R.Cycles += Extra_Taken;
        R.PC = Pop();
    }
    void Restart_At(uint16_t Vector) {
        Push(R.PC);
        R.PC = Vector;
    }
    void Shld() {
        const uint16_t Address = Fetch16();
        _Bus.Write(Address, R.L);
        _Bus.Write(uint16_t(Address + 1), R.H);
    }
    void Lhld() {
        const uint16_t Address = Fetch16();
        R.L = _Bus.Read(Address);
        R.H = _Bus.Read(uint16_t(Address + 1));
    }
    void Inc_M() {
        const uint16_t Address = Get_HL();
        _Bus.Write(Address, Inc(_Bus.Read(Address)));
    }
    void Dec_M() {
        const uint16_t Address = Get_HL();
        _Bus.Write(Address, Dec(_Bus.Read(Address)));
    }
    void Mvi_M() {
        const uint8_t Value = Fetch();
        _Bus.Write(Get_HL(), Value);
    }
    void Output() {
        const uint8_t Port = Fetch();
        _Bus.Out(Port, R.A);
    }
    void Xchg() {
        std::swap(R.D, R.H);
        std::swap(R.E, R.L);
    }
    void Enable_Interrupts() {
        Set_Interrupt_Enable(true);
        R.EI_Delay = true;
    }
    void Halt() {
        R.Halted = true;
        _Bus.Halt();
    }
    void Set_Interrupt_Enable(bool On) {
        if (R.Int_Enable == On) return;
        R.Int_Enable = On;
        _Bus.Interrupt_Enable(On);
    }
    void Xthl() {
        const uint8_t Low = _Bus.Read(R.SP), High = _Bus.Read(uint16_t(R.SP + 1));
        _Bus.Write(uint16_t(R.SP + 1), R.H);
        _Bus.Write(R.SP, R.L);
        R.H = High, R.L = Low;
    }

    // Arithmetic. Subtraction sets AC as the carry out of bit 3 of the
    // complement addition the 8080 performs, i.e. when no borrow left bit 4.
    void Add(uint8_t V, unsigned Carry) {
        const unsigned Res = unsigned(R.A) + V + Carry;
        R.F = uint8_t(I8080_SZP[Res & 0xFF] | ((R.A ^ V ^ Res) & Flag_AC) | (Res >> 8));
        R.A = uint8_t(Res);
    }
    uint8_t Subtract(uint8_t V, unsigned Borrow) {
        const unsigned Res = unsigned(R.A) - V - Borrow;
        R.F = uint8_t(I8080_SZP[Res & 0xFF] | (~(R.A ^ V ^ Res) & Flag_AC) | ((Res >> 8) & 1));
        return uint8_t(Res);
    }
    void Sub(uint8_t V, unsigned Borrow) { R.A = Subtract(V, Borrow); }
    void Compare(uint8_t V) { Subtract(V, 0); }
    // ANA sets AC from bit 3 of either operand; XRA and ORA clear AC and CY.
    void And(uint8_t V) {
        const uint8_t Ac = uint8_t(((R.A | V) & 0x08) << 1);
        R.A &= V;
        R.F = uint8_t(I8080_SZP[R.A] | Ac);
    }
    void Xor(uint8_t V) { R.A ^= V, R.F = I8080_SZP[R.A]; }
    void Or(uint8_t V) { R.A |= V, R.F = I8080_SZP[R.A]; }
    uint8_t Inc(uint8_t V) {
        ++V;
        R.F = uint8_t((R.F & Flag_CY) | I8080_SZP[V] | ((V & 0x0F) == 0 ? Flag_AC : 0));
        return V;
    }
    uint8_t Dec(uint8_t V) {
        --V;
        R.F = uint8_t((R.F & Flag_CY) | I8080_SZP[V] | ((V & 0x0F) != 0x0F ? Flag_AC : 0));
        return V;
    }
    void Dad(uint16_t V) {
        const unsigned Res = unsigned(Get_HL()) + V;
        R.F = uint8_t((R.F & ~Flag_CY) | (Res >> 16));
        Set_HL(uint16_t(Res));
    }
    void Daa() {
        unsigned Correction = 0, Carry = R.F & Flag_CY;
        if ((R.A & 0x0F) > 9 || (R.F & Flag_AC)) Correction |= 0x06;
        if (R.A > 0x99 || Carry) Correction |= 0x60, Carry = 1;
        const unsigned Res = unsigned(R.A) + Correction;
        R.F = uint8_t(I8080_SZP[Res & 0xFF] | ((R.A ^ Correction ^ Res) & Flag_AC) | Carry);
        R.A = uint8_t(Res);
    }
    void Rlc() {
        const uint8_t Cy = R.A >> 7;
        R.A = uint8_t(R.A << 1 | Cy), R.F = uint8_t((R.F & ~Flag_CY) | Cy);
    }
    void Rrc() {
        const uint8_t Cy = R.A & 1;
        R.A = uint8_t(R.A >> 1 | Cy << 7), R.F = uint8_t((R.F & ~Flag_CY) | Cy);
    }
    void Ral() {
        const uint8_t Cy = R.A >> 7;
        R.A = uint8_t(R.A << 1 | (R.F & Flag_CY)), R.F = uint8_t((R.F & ~Flag_CY) | Cy);
    }
    void Rar() {
        const uint8_t Cy = R.A & 1;
        R.A = uint8_t(R.A >> 1 | (R.F & Flag_CY) << 7), R.F = uint8_t((R.F & ~Flag_CY) | Cy);
    }
};
