// The bare 8080 core: the CP/M CPU test programs, documented cycle counts,
// flag results, interrupts and the undocumented opcodes.
#include "Array_Machine.h"

#include <gtest/gtest.h>

namespace {

// ---------------------------------------------------------------- programs

class CPM_Program_Test : public testing::TestWithParam<cpm::TProgram> {};

// Loads each program from cpm::Programs into a new TArray_Machine with Load_CPM and runs it with a
// budget of 5'000'000'000. It passes when the bus reports a return to CP/M and Check_Output
// returns an empty string for the console text.
TEST_P(CPM_Program_Test, Passes) {
    const std::string Name = GetParam().Name;
#ifdef VUX_SKIP_LONG_CPU_TESTS
    if (Name == "8080EXM.COM") GTEST_SKIP() << "8080EXM runs only in the optimised build";
#endif
    // An empty folder path turns the test into a skip, so a run without the programs reports no
    // failure.
    if (cpm::Tests_Folder().empty())
        GTEST_SKIP() << "CPU test programs not found (set VUX_CPU_TESTS to their folder)";
    const std::vector<uint8_t> Program = cpm::Read_Program(Name);
    ASSERT_FALSE(Program.empty()) << "cannot read " << Name;

    auto Machine = std::make_unique<TArray_Machine>();
    Machine->Load_CPM(Program);
    Machine->Run(5'000'000'000ull);
    EXPECT_TRUE(Machine->Bus.Exited) << Name << " did not return to CP/M";
    EXPECT_EQ(cpm::Check_Output(Name, Machine->Bus.Console), "") << Machine->Bus.Console;
}

// The test name is the program name cut at its first dot, so 8080EXM.COM gives 8080EXM. A name
// without a dot stays whole, because find returns npos and substr then keeps everything.
INSTANTIATE_TEST_SUITE_P(All, CPM_Program_Test, testing::ValuesIn(cpm::Programs()),
                         [](const auto& Info) {
                             std::string N = Info.param.Name;
                             return N.substr(0, N.find('.'));
                         });

// ---------------------------------------------------------------- cycles

// States per opcode from the 8080 data sheet, typed independently of the
// opcode table; conditional calls and returns are listed when not taken.
const uint8_t Documented_Cycles[256] = {
    4, 10, 7,  5,  5,  5,  7,  4,  4, 10, 7,  5,  5,  5,  7, 4,  // 00
    4, 10, 7,  5,  5,  5,  7,  4,  4, 10, 7,  5,  5,  5,  7, 4,  // 10
    4, 10, 16, 5,  5,  5,  7,  4,  4, 10, 16, 5,  5,  5,  7, 4,  // 20
    4, 10, 13, 5,  10, 10, 10, 4,  4, 10, 13, 5,  5,  5,  7, 4,  // 30
    5, 5,  5,  5,  5,  5,  7,  5,  5, 5,  5,  5,  5,  5,  7, 5,  // 40
    5, 5,  5,  5,  5,  5,  7,  5,  5, 5,  5,  5,  5,  5,  7, 5,  // 50
    5, 5,  5,  5,  5,  5,  7,  5,  5, 5,  5,  5,  5,  5,  7, 5,  // 60
    7, 7,  7,  7,  7,  7,  7,  7,  5, 5,  5,  5,  5,  5,  7, 5,  // 70
    4, 4,  4,  4,  4,  4,  7,  4,  4, 4,  4,  4,  4,  4,  7, 4,  // 80
    4, 4,  4,  4,  4,  4,  7,  4,  4, 4,  4,  4,  4,  4,  7, 4,  // 90
    4, 4,  4,  4,  4,  4,  7,  4,  4, 4,  4,  4,  4,  4,  7, 4,  // A0
    4, 4,  4,  4,  4,  4,  7,  4,  4, 4,  4,  4,  4,  4,  7, 4,  // B0
    5, 10, 10, 10, 11, 11, 7,  11, 5, 10, 10, 10, 11, 17, 7, 11, // C0
    5, 10, 10, 10, 11, 11, 7,  11, 5, 10, 10, 10, 11, 17, 7, 11, // D0
    5, 10, 10, 18, 11, 11, 7,  11, 5, 5,  10, 4,  11, 17, 7, 11, // E0
    5, 10, 10, 4,  11, 11, 7,  11, 5, 5,  10, 4,  11, 17, 7, 11, // F0
};

// Mask C7h keeps bits 7-6 and 2-0: C0h matches the eight conditional returns (C0h, C8h ... F8h)
// and C4h the eight conditional calls (C4h ... FCh). Unconditional CD and C9 give C5h and C1h, so
// they are excluded.
bool Is_Conditional_Call_Or_Return(int Op) { return (Op & 0xC7) == 0xC0 || (Op & 0xC7) == 0xC4; }

// Flags under which condition (Op >> 3) & 7 holds (Holds) or fails.
uint8_t Flags_For(int Op, bool Holds) {
    static const uint8_t Bit[4] = {Flag_Z, Flag_CY, Flag_P, Flag_S};
    // Y is the condition field: 0 NZ, 1 Z, 2 NC, 3 C, 4 PO, 5 PE, 6 P, 7 M. Y >> 1 picks the flag
    // it tests from Bit.
    const int Y = (Op >> 3) & 7;
    const bool Set_When_Holds = (Y & 1) != 0; // Z C PE M hold when the flag is set
    // Example: RNZ (C0h) with Holds true gives Y 0, so Set_When_Holds is false and the result is
    // Flag_One alone. RZ (C8h) with Holds true gives Y 1, which yields Flag_One | Flag_Z.
    return uint8_t(Flag_One | (Holds == Set_When_Holds ? Bit[Y >> 1] : 0));
}

// Runs one instruction on a new machine and returns its total cycle count. The bytes after the
// opcode make any immediate or address operand 2000h (low byte first). SP 8000h keeps pushes and
// pops in ordinary memory.
uint64_t Cycles_Of(int Op, uint8_t Flags) {
    auto Machine = std::make_unique<TArray_Machine>();
    Machine->Bus.Memory[0x1000] = uint8_t(Op);
    Machine->Bus.Memory[0x1001] = 0x00;
    Machine->Bus.Memory[0x1002] = 0x20;
    Machine->Core.R.PC = 0x1000;
    Machine->Core.R.SP = 0x8000;
    Machine->Core.R.F = Flags;
    Machine->Core.Step();
    return Machine->Core.R.Cycles;
}

// Checks the core's opcode table itself. A taken conditional call or return costs six more states
// than the untaken count, e.g. CNZ 11 -> 17 and RNZ 5 -> 11. Every other opcode must have
// Cycles_Taken zero.
TEST(I8080_Cycles, Table_Matches_Data_Sheet) {
    for (int Op = 0; Op < 256; ++Op) {
        EXPECT_EQ(I8080_Opcodes[Op].Cycles, Documented_Cycles[Op]) << "opcode " << Op;
        EXPECT_EQ(I8080_Opcodes[Op].Cycles_Taken,
                  Is_Conditional_Call_Or_Return(Op) ? Documented_Cycles[Op] + 6 : 0)
            << "opcode " << Op;
    }
}

TEST(I8080_Cycles, Executed_Cycles_Follow_The_Condition) {
    for (int Op = 0; Op < 256; ++Op) {
        if (Is_Conditional_Call_Or_Return(Op)) {
            // The untaken case must cost the table value and the taken case six more, so this
            // checks both that the core reads the condition and that it charges the right count.
            EXPECT_EQ(Cycles_Of(Op, Flags_For(Op, false)), Documented_Cycles[Op])
                << "opcode " << Op;
            EXPECT_EQ(Cycles_Of(Op, Flags_For(Op, true)), Documented_Cycles[Op] + 6u)
                << "opcode " << Op;
        } else {
            // All other opcodes run with only Flag_One set, as flags do not change their cost
            // here.
            EXPECT_EQ(Cycles_Of(Op, Flag_One), Documented_Cycles[Op]) << "opcode " << Op;
        }
    }
}

TEST(I8080_Cycles, Conditional_Jumps_Take_Ten_Either_Way) {
    // Steps of 8 from C2h visit exactly the eight conditional jumps (C2h, CAh ... FAh). They cost
    // 10 states whether or not they jump, unlike conditional calls and returns.
    for (int Op = 0xC2; Op < 0x100; Op += 8) {
        EXPECT_EQ(Cycles_Of(Op, Flags_For(Op, true)), 10u);
        EXPECT_EQ(Cycles_Of(Op, Flags_For(Op, false)), 10u);
    }
}

// ---------------------------------------------------------------- flags

struct TFlag_Case {
    const char* What;
    std::vector<uint8_t> Code; // run once from 0100h
    uint8_t A, F_In, Operand;  // Operand goes into B; HL holds FF00h
    // A and F expected after the single step.
    uint8_t Want_A, Want_F;
};

// Lets gtest print a case by its description instead of its raw bytes.
std::ostream& operator<<(std::ostream& Out, const TFlag_Case& C) { return Out << C.What; }

// Replaces every character that is not a letter or digit with '_', since gtest accepts only those
// in test names: "ADD half carry" becomes ADD_half_carry. The cast keeps isalnum away from
// negative char values.
std::string Test_Name(std::string What) {
    for (char& C : What)
        if (!std::isalnum(uint8_t(C))) C = '_';
    return What;
}

class I8080_Flags : public testing::TestWithParam<TFlag_Case> {};

// Each case sets A, F, B and HL, then runs one instruction and compares A and the whole F byte.
// Extra or missing bits, including Flag_One, therefore fail.
TEST_P(I8080_Flags, Result_And_Flags) {
    const TFlag_Case& C = GetParam();
    auto Machine = std::make_unique<TArray_Machine>();
    Machine->Load(0x0100, C.Code);
    Machine->Core.R.PC = 0x0100;
    Machine->Core.R.A = C.A;
    Machine->Core.R.F = C.F_In;
    Machine->Core.R.B = C.Operand;
    // HL FF00h lets DAD B carry: with B 01h, BC is at least 0100h, so the sum passes FFFFh
    // whatever C holds.
    Machine->Core.Set_HL(0xFF00);
    Machine->Core.Step();
    EXPECT_EQ(int(Machine->Core.R.A), int(C.Want_A));
    EXPECT_EQ(int(Machine->Core.R.F), int(C.Want_F));
}

const uint8_t One = Flag_One;
// Worked cases: 0Fh + 01h = 10h carries out of bit 3, so AC is set, and 10h has odd parity, so P
// is clear. ANA takes AC from bit 3 of either operand: 08h has it, while 31h and 12h do not. DAD B
// gives HL 0000h with CY, but Z stays as it came in.
INSTANTIATE_TEST_SUITE_P(
    Cases, I8080_Flags,
    testing::Values(
        TFlag_Case{"ADD half carry", {0x80}, 0x0F, One, 0x01, 0x10, One | Flag_AC},
        TFlag_Case{"ADD to zero",
                   {0x80},
                   0xFF,
                   One,
                   0x01,
                   0x00,
                   One | Flag_Z | Flag_AC | Flag_P | Flag_CY},
        TFlag_Case{"ADC uses carry", {0x88}, 0x01, One | Flag_CY, 0x01, 0x03, One | Flag_P},
        TFlag_Case{"SUB borrow from bit 4", {0x90}, 0x10, One, 0x01, 0x0F, One | Flag_P},
        TFlag_Case{
            "SUB below zero", {0x90}, 0x00, One, 0x01, 0xFF, One | Flag_S | Flag_P | Flag_CY},
        TFlag_Case{"SUB A sets AC", {0x97}, 0x3E, One, 0x00, 0x00, One | Flag_Z | Flag_AC | Flag_P},
        TFlag_Case{"SBB uses borrow",
                   {0x98},
                   0x05,
                   One | Flag_CY,
                   0x04,
                   0x00,
                   One | Flag_Z | Flag_AC | Flag_P},
        TFlag_Case{"CMP keeps A", {0xB8}, 0x05, One, 0x06, 0x05, One | Flag_S | Flag_P | Flag_CY},
        TFlag_Case{"ANA AC from bit 3",
                   {0xA0},
                   0x08,
                   One | Flag_CY,
                   0x00,
                   0x00,
                   One | Flag_Z | Flag_AC | Flag_P},
        TFlag_Case{"ANA no AC", {0xA0}, 0x31, One, 0x12, 0x10, One},
        TFlag_Case{"XRA clears carry",
                   {0xAF},
                   0x5A,
                   One | Flag_CY | Flag_AC,
                   0x00,
                   0x00,
                   One | Flag_Z | Flag_P},
        TFlag_Case{
            "ORA clears carry", {0xB0}, 0x01, One | Flag_CY, 0x80, 0x81, One | Flag_S | Flag_P},
        TFlag_Case{
            "INR keeps carry", {0x3C}, 0x0F, One | Flag_CY, 0x00, 0x10, One | Flag_AC | Flag_CY},
        TFlag_Case{"DCR to 0F", {0x3D}, 0x10, One, 0x00, 0x0F, One | Flag_P},
        TFlag_Case{"DCR to zero", {0x3D}, 0x01, One, 0x00, 0x00, One | Flag_Z | Flag_AC | Flag_P},
        TFlag_Case{"DAA both digits", {0x27}, 0x9B, One, 0x00, 0x01, One | Flag_AC | Flag_CY},
        TFlag_Case{"DAA low digit", {0x27}, 0x3C, One, 0x00, 0x42, One | Flag_AC | Flag_P},
        TFlag_Case{"DAA after half carry", {0x27}, 0x10, One | Flag_AC, 0x00, 0x16, One},
        TFlag_Case{
            "DAA keeps carry", {0x27}, 0x00, One | Flag_CY, 0x00, 0x60, One | Flag_P | Flag_CY},
        TFlag_Case{"RLC", {0x07}, 0x80, One, 0x00, 0x01, One | Flag_CY},
        TFlag_Case{"RRC", {0x0F}, 0x01, One, 0x00, 0x80, One | Flag_CY},
        TFlag_Case{"RAL", {0x17}, 0x80, One, 0x00, 0x00, One | Flag_CY},
        TFlag_Case{"RAR", {0x1F}, 0x00, One | Flag_CY, 0x00, 0x80, One},
        TFlag_Case{"CMA leaves flags", {0x2F}, 0x0F, One | Flag_Z, 0x00, 0xF0, One | Flag_Z},
        TFlag_Case{"CMC", {0x3F}, 0x00, One | Flag_CY, 0x00, 0x00, One},
        TFlag_Case{"STC", {0x37}, 0x00, One, 0x00, 0x00, One | Flag_CY},
        TFlag_Case{
            "DAD carry only", {0x09}, 0x00, One | Flag_Z, 0x01, 0x00, One | Flag_Z | Flag_CY}),
    [](const auto& Info) { return Test_Name(Info.param.What); });

// ---------------------------------------------------------------- pairs

TEST(I8080_Stack, Push_And_Pop_Psw_Round_Trip_Only_Real_Flag_Bits) {
    auto Machine = std::make_unique<TArray_Machine>();
    // POP PSW takes F from 2000h and A from 2001h. PUSH PSW then writes them back to the same
    // place, so SP ends where it began.
    Machine->Load(0x0100, {0xF1, 0xF5}); // POP PSW; PUSH PSW
    Machine->Core.R.PC = 0x0100;
    Machine->Core.R.SP = 0x2000;
    Machine->Bus.Memory[0x2000] = 0xFF;
    Machine->Bus.Memory[0x2001] = 0x12;
    Machine->Core.Step();
    Machine->Core.Step();
    EXPECT_EQ(Machine->Core.R.A, 0x12);
    // FFh popped into F is pushed back as D7h: bits 5 and 3 are dropped and bit 1 stays one.
    EXPECT_EQ(Machine->Bus.Memory[0x2000], 0xD7);
    EXPECT_EQ(Machine->Bus.Memory[0x2001], 0x12);
    EXPECT_EQ(Machine->Core.R.SP, 0x2000);
}

// XTHL exchanges L with the byte at SP and H with the byte at SP+1.
TEST(I8080_Stack, Xthl_Swaps_With_Top_Of_Stack) {
    auto Machine = std::make_unique<TArray_Machine>();
    Machine->Load(0x0100, {0xE3});
    Machine->Core.R.PC = 0x0100;
    Machine->Core.R.SP = 0x3000;
    Machine->Core.Set_HL(0xABCD);
    Machine->Bus.Memory[0x3000] = 0x34;
    Machine->Bus.Memory[0x3001] = 0x12;
    Machine->Core.Step();
    EXPECT_EQ(Machine->Core.Get_HL(), 0x1234);
    EXPECT_EQ(Machine->Bus.Memory[0x3000], 0xCD);
    EXPECT_EQ(Machine->Bus.Memory[0x3001], 0xAB);
}

// ---------------------------------------------------------------- undocumented

// Each undocumented opcode against its documented twin, from the same state.
TEST(I8080_Undocumented, Behave_As_Their_Twins) {
    // Pairs of undocumented opcode and documented twin: 08h-38h act as NOP, CBh as JMP, D9h as
    // RET, and DDh, EDh and FDh as CALL. Each runs with operand 1234h and 5678h on the stack.
    const std::pair<uint8_t, uint8_t> Twins[] = {
        {0x08, 0x00}, {0x10, 0x00}, {0x18, 0x00}, {0x20, 0x00}, {0x28, 0x00}, {0x30, 0x00},
        {0x38, 0x00}, {0xCB, 0xC3}, {0xD9, 0xC9}, {0xDD, 0xCD}, {0xED, 0xCD}, {0xFD, 0xCD}};
    for (auto [Odd, Twin] : Twins) {
        auto Run = [](uint8_t Op) {
            auto Machine = std::make_unique<TArray_Machine>();
            Machine->Load(0x0100, {Op, 0x34, 0x12});
            Machine->Bus.Memory[0x4000] = 0x78;
            Machine->Bus.Memory[0x4001] = 0x56;
            Machine->Core.R.PC = 0x0100;
            Machine->Core.R.SP = 0x4000;
            Machine->Core.Step();
            // The returned object is a copy of the machine after the step.
            return std::make_unique<TArray_Machine>(*Machine);
        };
        auto A = Run(Odd), B = Run(Twin);
        EXPECT_EQ(A->Core.R.PC, B->Core.R.PC) << int(Odd);
        EXPECT_EQ(A->Core.R.SP, B->Core.R.SP) << int(Odd);
        EXPECT_EQ(A->Core.R.Cycles, B->Core.R.Cycles) << int(Odd);
        // With the opcode bytes made equal, memcmp compares only what the instruction wrote, such
        // as the return address 0103h that CALL pushes at 3FFEh.
        A->Bus.Memory[0x0100] = B->Bus.Memory[0x0100]; // the opcodes themselves differ
        EXPECT_EQ(0, std::memcmp(A->Bus.Memory, B->Bus.Memory, sizeof A->Bus.Memory)) << int(Odd);
    }
}

// ---------------------------------------------------------------- interrupts

TEST(I8080_Interrupts, Refused_Until_The_Instruction_After_EI) {
    auto Machine = std::make_unique<TArray_Machine>();
    Machine->Load(0x0100, {0xFB, 0x00, 0x00}); // EI; NOP; NOP
    Machine->Core.R.PC = 0x0100;
    Machine->Core.R.SP = 0x2000;
    // Interrupt returns false when it refuses a request, and the refusal must leave the machine
    // unchanged.
    EXPECT_FALSE(Machine->Core.Interrupt(7)) << "INTE is off";
    Machine->Core.Step();
    EXPECT_TRUE(Machine->Core.R.Int_Enable);
    EXPECT_EQ(Machine->Bus.Inte_Changes, 1);
    // INTE is already on, but a request is still refused until the instruction after EI has run.
    EXPECT_FALSE(Machine->Core.Interrupt(7)) << "still inside the EI";
    Machine->Core.Step();
    const uint64_t Before = Machine->Core.R.Cycles;
    // RST 7 jumps to 7 * 8 = 0038h and pushes the next PC, 0102h, low byte at 1FFEh. INTE is
    // cleared, counting as a second change on the bus, and the response costs 11 states.
    ASSERT_TRUE(Machine->Core.Interrupt(7));
    EXPECT_EQ(Machine->Core.R.PC, 0x0038);
    EXPECT_EQ(Machine->Core.R.SP, 0x1FFE);
    EXPECT_EQ(Machine->Bus.Memory[0x1FFE], 0x02);
    EXPECT_EQ(Machine->Bus.Memory[0x1FFF], 0x01);
    EXPECT_FALSE(Machine->Core.R.Int_Enable);
    EXPECT_EQ(Machine->Bus.Inte_Changes, 2);
    EXPECT_EQ(Machine->Core.R.Cycles - Before, 11u);
}

TEST(I8080_Interrupts, Wake_A_Halted_Cpu_Past_The_HLT) {
    auto Machine = std::make_unique<TArray_Machine>();
    Machine->Load(0x0200, {0xFB, 0x76}); // EI; HLT
    Machine->Core.R.PC = 0x0200;
    Machine->Core.R.SP = 0x2000;
    Machine->Core.Step();
    // The first step runs EI and the second runs HLT. PC is already 0202h, past the HLT, when the
    // CPU halts.
    Machine->Core.Step();
    ASSERT_TRUE(Machine->Core.R.Halted);
    Machine->Core.Step();
    EXPECT_EQ(Machine->Core.R.PC, 0x0202) << "a halted CPU does not fetch";
    // The EI delay has passed by now, so RST 2 is accepted. It clears Halted, jumps to 2 * 8 =
    // 0010h and pushes 0202h, so the return lands after the HLT.
    ASSERT_TRUE(Machine->Core.Interrupt(2));
    EXPECT_FALSE(Machine->Core.R.Halted);
    EXPECT_EQ(Machine->Core.R.PC, 0x0010);
    EXPECT_EQ(Machine->Bus.Memory[0x1FFE], 0x02);
    EXPECT_EQ(Machine->Bus.Memory[0x1FFF], 0x02);
}

TEST(I8080_Interrupts, Reset_Clears_PC_Inte_And_Halt_Only) {
    auto Machine = std::make_unique<TArray_Machine>();
    Machine->Core.R.PC = 0x1234;
    Machine->Core.R.A = 0x55;
    Machine->Core.R.Int_Enable = true;
    Machine->Core.R.Halted = true;
    // Reset must clear PC, INTE and Halted and leave the other registers as they are; A is checked
    // as a sample.
    Machine->Core.Reset();
    EXPECT_EQ(Machine->Core.R.PC, 0);
    EXPECT_FALSE(Machine->Core.R.Int_Enable);
    EXPECT_FALSE(Machine->Core.R.Halted);
    EXPECT_EQ(Machine->Core.R.A, 0x55);
}

} // namespace
