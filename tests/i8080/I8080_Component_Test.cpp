// I8080.so loaded with dlopen and wired to a memory and a console component
// as the host wires them: the CPU test programs through the real bus, and the
// CPU role's execution control, registers, signals, debugging aids and state.
#include "Component_Harness.h"

#include "component/Assembler_Interfaces.h"
#include "foundation/Streams.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>

namespace {

// Loaded once per process and shared by every test in this file.
const TComponent_Library& Library() {
    static const TComponent_Library Lib(Component_Path("I8080.so"));
    return Lib;
}

class I8080_Component : public testing::Test {
protected:
    // Each test builds its own machine. The clock speed of 0 set here is replaced by
    // Clock_Keeps_Real_Time, which sets its own.
    void SetUp() override {
        ASSERT_TRUE(Library().Loaded()) << Library().Error();
        M = std::make_unique<TCPM_Machine>(Library());
        ASSERT_NE(M->CPU, nullptr);
        CPU = M->CPU;
        C = M->CPU_Component;
        CPU->Set_Clock_Speed(0);
    }
    // Code at Address, PC there, SP at F000h.
    void Program(uint16_t Address, const std::vector<uint8_t>& Bytes) {
        M->Load(Address, Bytes);
        // Sets PC.
        CPU->Set_Current_Address(0, true, Address);
        M->Set("SP", 0xF000);
    }
    uint8_t Memory(uint16_t Address) { return M->Test_Memory().Bytes[Address]; }
    std::vector<std::string> Report(int32_t Domain) {
        std::vector<std::string> Lines;
        TProfiler* P = C->Profiler();
        // Lines are collected until Report_Line returns null.
        for (int32_t I = 0; const char* Line = P->Report_Line(Domain, I); ++I)
            Lines.push_back(Line);
        return Lines;
    }

    std::unique_ptr<TCPM_Machine> M;
    TCPU* CPU = nullptr;
    TComponent* C = nullptr;
};

// ---------------------------------------------------------------- programs

class I8080_Component_Programs : public I8080_Component,
                                 public testing::WithParamInterface<cpm::TProgram> {};

TEST_P(I8080_Component_Programs, Pass_Through_The_Bus) {
    const std::string Name = GetParam().Name;
#ifdef VUX_SKIP_LONG_CPU_TESTS
    // Built with VUX_SKIP_LONG_CPU_TESTS, the long exerciser is skipped.
    if (Name == "8080EXM.COM") GTEST_SKIP() << "8080EXM runs only in the optimised build";
#endif
    if (cpm::Tests_Folder().empty())
        GTEST_SKIP() << "CPU test programs not found (set VUX_CPU_TESTS to their folder)";
    const std::vector<uint8_t> Program = cpm::Read_Program(Name);
    ASSERT_FALSE(Program.empty()) << "cannot read " << Name;
    M->Load_CPM(Program);
    CPU->Run();
    EXPECT_TRUE(M->Console.Exited) << Name << " did not return to CP/M";
    // An empty result from Check_Output means the console text matched what the program should
    // print.
    EXPECT_EQ(cpm::Check_Output(Name, M->Console.Text), "") << M->Console.Text;
}

INSTANTIATE_TEST_SUITE_P(All, I8080_Component_Programs, testing::ValuesIn(cpm::Programs()),
                         [](const auto& Info) {
                             std::string N = Info.param.Name;
                             // Test names are the program file names without extension, for
                             // example 8080EXM.
                             return N.substr(0, N.find('.'));
                         });

// ---------------------------------------------------------------- identity

TEST_F(I8080_Component, Describes_Itself) {
    EXPECT_EQ(C->Component_Type(), Component_Type_CPU);
    EXPECT_STREQ(C->Name(), "I8080");
    EXPECT_EQ(C->Version(), 20);
    EXPECT_EQ(CPU->Default_Base(), 16);
    EXPECT_FALSE(CPU->Big_Endian());
    EXPECT_EQ(CPU->Get_High_Memory(), 0xFFFF);
    EXPECT_EQ(CPU->Get_High_Port(), 0xFF);
    // Addresses translate to themselves, and only memory space 0 has a description.
    EXPECT_EQ(CPU->Translate(0, 0x1234), 0x1234);
    EXPECT_STREQ(CPU->Memory_Space_Description(0, true), "Memory");
    EXPECT_EQ(CPU->Memory_Space_Description(1, true), nullptr);
    TAssembler* A = CPU->Get_Assembler(nullptr);
    ASSERT_NE(A, nullptr);
    EXPECT_EQ(std::string(A->Source_Extensions()).substr(0, 4), "asm|");
    A->Terminate();
}

TEST_F(I8080_Component, Connections_Check_Their_Arguments) {
    TTest_Memory Other;
    // A null input is refused with 6, and disconnecting an output that was never connected gives
    // 2. Output 0 is the machine's memory.
    EXPECT_EQ(C->Connect_Input(nullptr).Code, 6);
    EXPECT_EQ(C->Disconnect_Output(&Other).Code, 2);
    EXPECT_EQ(C->Input_Component(-1), nullptr);
    EXPECT_EQ(C->Output_Component(0), M->Memory);
    EXPECT_EQ(C->Output_Component(2), nullptr);
}

TEST_F(I8080_Component, Debugger_Shows_The_Registers) {
    M->Set("A", 0x12);
    TCOM_Debug_Interface* Node = C->Debugger();
    ASSERT_NE(Node, nullptr);
    EXPECT_STREQ(Node->Get_Title(), "I8080");
    ASSERT_GT(Node->Count(), 0);
    TCOM_Debug_Interface* First = Node->Child(0);
    ASSERT_NE(First, nullptr);
    // The first child is register A, its value in two hex digits.
    EXPECT_STREQ(First->Get_Title(), "A = 12");
    // Every node from Debugger and Child is released with Kill.
    First->Kill();
    Node->Kill();
}

// ---------------------------------------------------------------- registers

TEST_F(I8080_Component, Register_File) {
    // Indices follow this order, and index 15 answers size 0, which marks the end of the register
    // file.
    const std::pair<const char*, int32_t> Want[] = {{"A", 8},   {"F", 8},    {"B", 8},   {"C", 8},
                                                    {"D", 8},   {"E", 8},    {"H", 8},   {"L", 8},
                                                    {"SP", 16}, {"PC", 16},  {"BC", 16}, {"DE", 16},
                                                    {"HL", 16}, {"PSW", 16}, {"INTE", 1}};
    int32_t I = 0;
    for (auto [Name, Size] : Want) {
        EXPECT_STREQ(CPU->Register_Name(I), Name);
        EXPECT_EQ(CPU->Register_Size(I), Size);
        ++I;
    }
    EXPECT_EQ(CPU->Register_Size(I), 0);
    EXPECT_STREQ(CPU->Register_Description(1), "S Z - A - P - C");
}

TEST_F(I8080_Component, Pairs_And_Halves_Are_The_Same_Registers) {
    M->Set("BC", 0x1234);
    EXPECT_EQ(M->Get("B"), 0x12u);
    EXPECT_EQ(M->Get("C"), 0x34u);
    M->Set("H", 0xAB);
    M->Set("L", 0xCD);
    EXPECT_EQ(M->Get("HL"), 0xABCDu);
    // Writing PSW 12FFh puts 12h in A and FFh in F. Clearing bits 3 and 5 and setting bit 1 turns
    // FFh into D7h.
    M->Set("PSW", 0x12FF);
    EXPECT_EQ(M->Get("A"), 0x12u);
    EXPECT_EQ(M->Get("F"), 0xD7u) << "bits 3 and 5 read 0, bit 1 reads 1";
    M->Set("DE", 0xBEEF);
    EXPECT_EQ(M->Get("D"), 0xBEu);
    M->Set("PC", 0x4321);
    EXPECT_EQ(CPU->Get_Current_Address(0, true), 0x4321);
}

TEST_F(I8080_Component, Examine_Outside_The_Register_File) {
    uint64_t Value = 0;
    int32_t Size = 8;
    // Index 15 is one past INTE, so it is out of range just like -1.
    EXPECT_EQ(C->Examine(15, Size, &Value, false).Code, 5);
    EXPECT_EQ(C->Examine(-1, Size, &Value, false).Code, 5);
    // Memory examine fails because the memory belongs to another component, yet a deposit there
    // still returns 0.
    EXPECT_NE(C->Examine(0x100, Size, &Value, true).Code, 0) << "the CPU holds no memory";
    EXPECT_EQ(C->Deposit(0x100, 8, &Value, true).Code, 0);
    EXPECT_EQ(Size, 8) << "Examine leaves the size in bits";
}

TEST_F(I8080_Component, Inte_Register_And_Signal_Follow_Each_Other) {
    bool State = true;
    ASSERT_TRUE(C->Get_Signal("INTE", State));
    EXPECT_FALSE(State);
    // Writing the INTE register also changes signal 1 and reports it to the host. Signal names
    // match regardless of case.
    M->Set("INTE", 1);
    ASSERT_TRUE(C->Get_Signal("inte", State));
    EXPECT_TRUE(State);
    ASSERT_EQ(M->UI.Signal_Changes.size(), 1u);
    EXPECT_EQ(M->UI.Signal_Changes[0], std::make_pair(int32_t(1), true));
    EXPECT_EQ(C->Signal_Count(), 2);
    EXPECT_STREQ(C->Signal_Name(0), "INT");
    EXPECT_FALSE(C->Signal_Out(0));
    EXPECT_TRUE(C->Signal_Out(1));
    EXPECT_EQ(C->Signal_Index("NMI"), -1);
    EXPECT_FALSE(C->Get_Signal("NMI", State));
}

// ---------------------------------------------------------------- the bus

TEST_F(I8080_Component, Instructions_Are_Fetched_Over_The_Bus) {
    // MVI A takes two bus reads, the opcode and its operand.
    Program(0x0100, {0x3E, 0x42, 0x32, 0x00, 0x20}); // MVI A,42h; STA 2000h
    const uint64_t Reads = M->Test_Memory().Reads;
    CPU->Step(true);
    EXPECT_EQ(M->Test_Memory().Reads - Reads, 2u);
    EXPECT_EQ(M->Get("A"), 0x42u);
    CPU->Step(true);
    EXPECT_EQ(Memory(0x2000), 0x42);
}

TEST_F(I8080_Component, Ports_Are_Answered_By_Their_Owner) {
    Program(0x0100, {0xDB, 0x10, 0xD3, 0x07, 0xDB, 0x20}); // IN 10h; OUT 7; IN 20h
    CPU->Step(true);
    // Port 10h is answered with 5Ah by the console component.
    EXPECT_EQ(M->Get("A"), 0x5Au);
    CPU->Step(true);
    ASSERT_EQ(M->Console.Port_Writes.size(), 1u);
    EXPECT_EQ(M->Console.Port_Writes[0], std::make_pair(int64_t(7), int32_t(0x5A)));
    CPU->Step(true);
    // An IN from a port that nothing owns reads FFh.
    EXPECT_EQ(M->Get("A"), 0xFFu) << "no component owns port 20h";
}

TEST_F(I8080_Component, Writes_It_Did_Not_Ask_For_Change_Nothing) {
    M->Set("A", 0x11);
    // Writes sent to the CPU component itself, for memory or a port, leave its registers alone.
    EXPECT_EQ(C->Write(0x0000, 0x99, 8, IO_Type_Memory).Code, 0);
    EXPECT_EQ(C->Write(0x0000, 0x99, 8, IO_Type_Port).Code, 0);
    EXPECT_EQ(M->Get("A"), 0x11u);
}

// ---------------------------------------------------------------- stepping

struct TStep_Case {
    const char* What;
    std::vector<uint8_t> Code; // at 0100h; a subroutine at 0200h and at 0008h: INR A; RET
    // True steps into a call; false runs it until it returns.
    bool Into;
    uint16_t Want_PC;
    // Each INR A in a subroutine adds one, so 1 means the subroutine ran to its RET.
    uint32_t Want_A;
};
std::ostream& operator<<(std::ostream& Out, const TStep_Case& S) { return Out << S.What; }

class I8080_Component_Step : public I8080_Component,
                             public testing::WithParamInterface<TStep_Case> {};

TEST_P(I8080_Component_Step, One_Step) {
    const TStep_Case& S = GetParam();
    M->Load(0x0200, {0x3C, 0xC9});
    M->Load(0x0008, {0x3C, 0xC9});
    Program(0x0100, S.Code);
    CPU->Step(S.Into);
    EXPECT_EQ(CPU->Get_Current_Address(0, true), S.Want_PC);
    EXPECT_EQ(M->Get("A"), S.Want_A);
    if (!S.Into) {
        // Stepping over must leave the stack where it started.
        EXPECT_EQ(M->Get("SP"), 0xF000u);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, I8080_Component_Step,
    testing::Values(TStep_Case{"into CALL", {0xCD, 0x00, 0x02}, true, 0x0200, 0},
                    TStep_Case{"over CALL", {0xCD, 0x00, 0x02}, false, 0x0103, 1},
                    TStep_Case{"over RST 1", {0xCF}, false, 0x0101, 1},
                    TStep_Case{"over undocumented CALL", {0xDD, 0x00, 0x02}, false, 0x0103, 1},
                    TStep_Case{"over CNZ taken", {0xC4, 0x00, 0x02}, false, 0x0103, 1},
                    TStep_Case{"over JMP", {0xC3, 0x00, 0x02}, false, 0x0200, 0}),
    [](const auto& Info) {
        std::string Name = Info.param.What;
        for (char& C : Name)
            if (!std::isalnum(uint8_t(C))) C = '_';
        return Name;
    });

TEST_F(I8080_Component, Step_Over_Stops_At_A_Breakpoint_Inside) {
    M->Load(0x0200, {0x3C, 0x3C, 0xC9}); // INR A; INR A; RET
    Program(0x0100, {0xCD, 0x00, 0x02});
    // The breakpoint at 0201h ends the step over after the first INR A, before the subroutine
    // returns.
    ASSERT_EQ(CPU->Set_Breakpoint(0x0201, 0, true).Code, 0);
    CPU->Step(false);
    EXPECT_EQ(CPU->Get_Current_Address(0, true), 0x0201);
    EXPECT_EQ(M->Get("A"), 1u);
    ASSERT_EQ(M->UI.Breakpoints.size(), 1u);
    EXPECT_EQ(M->UI.Breakpoints[0], 0x0201);
}

// ---------------------------------------------------------------- running

TEST_F(I8080_Component, Run_Gives_The_Host_Time_And_Returns_After_Stop) {
    Program(0x0100, {0xC3, 0x00, 0x01}); // JMP 0100h
    M->UI.On_Idle = [&] {
        // The third idle call stops the endless JMP loop.
        if (M->UI.Idle_Count == 3) CPU->Stop();
    };
    const auto Start = std::chrono::steady_clock::now();
    CPU->Run();
    const auto Took = std::chrono::steady_clock::now() - Start;
    EXPECT_EQ(M->UI.Idle_Count, 3);
    // The stop lands between instructions, so PC is back at the JMP at 0100h.
    EXPECT_EQ(CPU->Get_Current_Address(0, true), 0x0100);
    // Idle comes about every 10 ms, not every instruction.
    EXPECT_GE(Took, std::chrono::milliseconds(20));
}

TEST_F(I8080_Component, Stop_Before_Run_Does_Not_Prevent_It) {
    Program(0x0100, {0x3C, 0xC3, 0x00, 0x01}); // INR A; JMP 0100h
    // This Stop comes before Run and must not cancel it. A non-zero A shows instructions ran
    // before the idle call stopped them.
    CPU->Stop();
    M->UI.On_Idle = [&] { CPU->Stop(); };
    CPU->Run();
    EXPECT_NE(M->Get("A"), 0u);
}

TEST_F(I8080_Component, Breakpoint_Stops_Run_And_Run_Continues_Past_It) {
    Program(0x0100, {0x3C, 0xC3, 0x00, 0x01}); // INR A; JMP 0100h
    ASSERT_EQ(CPU->Set_Breakpoint(0x0100, 0, true).Code, 0);
    // Run starts on the breakpoint and passes it once, then stops the next time the loop reaches
    // 0100h.
    CPU->Run();
    EXPECT_EQ(CPU->Get_Current_Address(0, true), 0x0100);
    EXPECT_EQ(M->Get("A"), 1u) << "the breakpoint at the start is passed once";
    CPU->Run();
    EXPECT_EQ(M->Get("A"), 2u);
    EXPECT_EQ(CPU->Cancel_Breakpoint(0x0100, 0, true).Code, 0);
    // A second cancel finds no breakpoint and gives 3, and 10000h lies beyond the 16-bit address
    // space and gives 5.
    EXPECT_EQ(CPU->Cancel_Breakpoint(0x0100, 0, true).Code, 3);
    EXPECT_EQ(CPU->Set_Breakpoint(0x10000, 0, true).Code, 5);
}

TEST_F(I8080_Component, Breakpoint_The_Host_Declines_Does_Not_Stop) {
    Program(0x0100, {0x3C, 0xC3, 0x00, 0x01});
    CPU->Set_Breakpoint(0x0100, 0, true);
    M->UI.Stop_On_Breakpoint = false;
    M->UI.On_Idle = [&] { CPU->Stop(); };
    // Because the host declines, the breakpoint is reported on every pass until the idle call
    // stops the run.
    CPU->Run();
    EXPECT_GT(M->UI.Breakpoints.size(), 1u);
}

TEST_F(I8080_Component, Halt_Ends_Run_And_Restart_Leaves_It) {
    Program(0x0100, {0x00, 0x76}); // NOP; HLT
    CPU->Run();
    EXPECT_TRUE(CPU->Halted());
    // PC is left past the HLT, and state 0 is reported as entered.
    EXPECT_EQ(CPU->Get_Current_Address(0, true), 0x0102);
    ASSERT_FALSE(M->UI.State_Changes.empty());
    EXPECT_EQ(M->UI.State_Changes.back(), std::make_pair(int32_t(0), true));
    EXPECT_STREQ(C->Get_State_Name(0), "Halted");
    CPU->Restart();
    EXPECT_FALSE(CPU->Halted());
    // Restart clears the halt and sets PC to 0.
    EXPECT_EQ(CPU->Get_Current_Address(0, true), 0);
}

// ---------------------------------------------------------------- interrupts

TEST_F(I8080_Component, Interrupt_Request_Runs_The_Vector_Of_The_Set_Up) {
    // RST=5 vectors the interrupt to 0028h. The idle call raises INT while the CPU loops at 0101h
    // after EI.
    C->Set_Up("RST=5");
    M->Load(0x0028, {0x3E, 0x77, 0xD3, cpm::Exit_Port}); // MVI A,77h; OUT exit
    Program(0x0100, {0xFB, 0xC3, 0x01, 0x01});           // EI; JMP 0101h
    M->UI.On_Idle = [&] { C->Set_Signal("INT", true); };
    CPU->Run();
    EXPECT_TRUE(M->Console.Exited);
    EXPECT_EQ(M->Get("A"), 0x77u);
    EXPECT_EQ(M->Get("INTE"), 0u) << "accepting an interrupt clears INTE";
    // SP was F000h, so the return address 0101h is pushed low byte first at EFFEh and EFFFh.
    EXPECT_EQ(Memory(0xEFFE), 0x01);
    EXPECT_EQ(Memory(0xEFFF), 0x01);
    // INTE goes on with EI and off when the interrupt is accepted.
    ASSERT_EQ(M->UI.Signal_Changes.size(), 2u);
    EXPECT_EQ(M->UI.Signal_Changes[0], std::make_pair(int32_t(1), true));
    EXPECT_EQ(M->UI.Signal_Changes[1], std::make_pair(int32_t(1), false));
}

TEST_F(I8080_Component, Halted_Cpu_Waits_For_An_Interrupt) {
    // No Set_Up here, and the test expects 0038h, the RST 7 address.
    M->Load(0x0038, {0xD3, cpm::Exit_Port}); // RST 7: OUT exit
    Program(0x0100, {0xFB, 0x76});           // EI; HLT
    M->UI.On_Idle = [&] {
        // INT is raised only at the second idle call, so the CPU must stay in HLT until then.
        if (M->UI.Idle_Count == 2) C->Set_Signal("INT", true);
    };
    CPU->Run();
    EXPECT_TRUE(M->Console.Exited);
    EXPECT_FALSE(CPU->Halted());
    EXPECT_EQ(Memory(0xEFFE), 0x02) << "the return address is past the HLT";
}

// ---------------------------------------------------------------- watchpoints, trace, profile

TEST_F(I8080_Component, Register_Watchpoints_Are_Reported_As_Internal) {
    Program(0x0100,
            {0x3E, 0x01, 0x06, 0x02, 0x7E, 0xC3, 0x06, 0x01}); // MVI A,1; MVI B,2; MOV A,M; JMP $
    // Register 2 is B in the register file order. MVI B,2 at 0102h writes it, and the run stops
    // after that instruction.
    ASSERT_EQ(CPU->Set_Internal_Watchpoint(2, false, Access_Write).Code, 0); // B
    CPU->Run();
    ASSERT_EQ(M->UI.Watchpoints.size(), 1u);
    EXPECT_EQ(M->UI.Watchpoints[0].Address, 2);
    EXPECT_EQ(M->UI.Watchpoints[0].Access, Access_Write);
    EXPECT_TRUE(M->UI.Watchpoints[0].Internal);
    EXPECT_FALSE(M->UI.Watchpoints[0].Memory);
    EXPECT_EQ(CPU->Get_Current_Address(0, true), 0x0104) << "stopped after the write";

    // Register 12 is HL. The second Run carries on from 0104h, where MOV A,M reads HL.
    ASSERT_EQ(CPU->Set_Internal_Watchpoint(12, false, Access_Read).Code, 0); // HL, read by MOV A,M
    CPU->Run();
    ASSERT_EQ(M->UI.Watchpoints.size(), 2u);
    EXPECT_EQ(M->UI.Watchpoints[1].Address, 12);
    EXPECT_EQ(M->UI.Watchpoints[1].Access, Access_Read);

    // Only the write bit is set on B, so clearing the read bit finds nothing and gives 3.
    EXPECT_EQ(CPU->Clear_Internal_Watchpoint(2, false, Access_Read).Code, 3);
    EXPECT_EQ(CPU->Clear_Internal_Watchpoint(2, false, Access_Write).Code, 0);
    EXPECT_NE(CPU->Set_Internal_Watchpoint(0, true, Access_Read).Code, 0) << "no cache to watch";
}

TEST_F(I8080_Component, Port_Watchpoints_Report_In_And_Out_After_The_Instruction) {
    // IN 10h; OUT 7; OUT 10h; JMP $
    Program(0x0100, {0xDB, 0x10, 0xD3, 0x07, 0xD3, 0x10, 0xC3, 0x06, 0x01});
    M->UI.CPU_To_Stop = CPU;
    // The program ends in JMP $, so this Run returns only once a watchpoint stops it.
    ASSERT_EQ(C->Set_Watchpoint(0x10, false, Access_Write).Code, 0);
    CPU->Run();
    ASSERT_EQ(M->UI.Watchpoints.size(), 1u) << "the IN of port 10h is not watched, OUT 7 is another port";
    EXPECT_EQ(M->UI.Watchpoints[0].Address, 0x10);
    EXPECT_EQ(M->UI.Watchpoints[0].Access, Access_Write);
    EXPECT_TRUE(M->UI.Watchpoints[0].Port);
    EXPECT_FALSE(M->UI.Watchpoints[0].Internal);
    EXPECT_FALSE(M->UI.Watchpoints[0].Memory);
    EXPECT_EQ(CPU->Get_Current_Address(0, true), 0x0106) << "stopped after the OUT";

    // Reads are seen by a step as well; cleared bits report nothing more.
    ASSERT_EQ(C->Set_Watchpoint(0x10, false, Access_Read).Code, 0);
    // Back to the IN 10h, which now trips the read bit on a single step.
    CPU->Set_Current_Address(0, true, 0x0100);
    CPU->Step(true);
    ASSERT_EQ(M->UI.Watchpoints.size(), 2u);
    EXPECT_EQ(M->UI.Watchpoints[1].Access, Access_Read);
    // With both bits cleared, stepping IN 10h, OUT 7 and OUT 10h again adds no report.
    ASSERT_EQ(C->Clear_Watchpoint(0x10, false, Access_RW).Code, 0);
    CPU->Set_Current_Address(0, true, 0x0100);
    for (int I = 0; I < 3; ++I)
        CPU->Step(true);
    EXPECT_EQ(M->UI.Watchpoints.size(), 2u);
}

TEST_F(I8080_Component, Port_Watchpoint_Calls_Check_Their_Arguments) {
    struct TCase {
        const char* What;
        bool Set;
        int64_t Port;
        bool Memory;
        int32_t Access;
        int32_t Want;
    };
    // Ports 0 to FFh are valid, and anything outside them gives 5. Memory watchpoints belong to
    // the memory component, so they are accepted with 0. Clearing a bit that is not set gives 3.
    const TCase Cases[] = {
        {"set port 0", true, 0x00, false, Access_Read, 0},
        {"set port FFh", true, 0xFF, false, Access_Write, 0},
        {"set port 100h", true, 0x100, false, Access_Read, 5},
        {"set port -1", true, -1, false, Access_Read, 5},
        {"memory is not the CPU's", true, 0x12345, true, Access_Read, 0},
        {"clear a bit not set", false, 0xFF, false, Access_Read, 3},
        {"clear the bit set", false, 0xFF, false, Access_Write, 0},
        {"clear it again", false, 0xFF, false, Access_Write, 3},
        {"clear a port never set", false, 0x42, false, Access_RW, 3},
        {"clear port 100h", false, 0x100, false, Access_RW, 3},
        {"clear memory", false, 0x12345, true, Access_RW, 0},
    };
    for (const TCase& T : Cases) {
        const tUEC R = T.Set ? C->Set_Watchpoint(T.Port, T.Memory, T.Access)
                             : C->Clear_Watchpoint(T.Port, T.Memory, T.Access);
        EXPECT_EQ(R.Code, T.Want) << T.What;
    }
    // Port 0 is still armed, FFh no longer: one port counts.
    TCOM_Debug_Interface* Node = C->Debugger();
    ASSERT_NE(Node, nullptr);
    std::string Count;
    for (int32_t I = 0; I < Node->Count(); ++I) {
        TCOM_Debug_Interface* Line = Node->Child(I);
        // rfind at position 0 tests for the title prefix.
        if (std::string(Line->Get_Title()).rfind("Port watchpoints", 0) == 0) Count = Line->Get_Title();
        Line->Kill();
    }
    Node->Kill();
    EXPECT_EQ(Count, "Port watchpoints = 1");
}

TEST_F(I8080_Component, Trace_Logs_Address_Instruction_And_Registers) {
    Program(0x0100, {0x3E, 0x12});
    C->Set_Trace(true);
    EXPECT_TRUE(C->Get_Trace());
    CPU->Step(true);
    ASSERT_EQ(M->UI.Traces.size(), 1u);
    const std::string& T = M->UI.Traces[0];
    // The trace line starts with the address, two blanks and the instruction bytes.
    EXPECT_EQ(T.substr(0, 12), "0100  3E 12 ");
    EXPECT_NE(T.find("MVI A,12H"), std::string::npos) << T;
    EXPECT_NE(T.find("A=12"), std::string::npos) << T;
    EXPECT_NE(T.find("SP=F000"), std::string::npos) << T;
}

TEST_F(I8080_Component, Profiler_Counts_Mnemonics_And_Addresses) {
    // MVI B,3; loop: DCR B; JNZ loop; OUT exit
    Program(0x0100, {0x06, 0x03, 0x05, 0xC2, 0x02, 0x01, 0xD3, cpm::Exit_Port});
    C->Set_Profiling(true, false);
    EXPECT_TRUE(C->Get_Profiling());
    CPU->Run();
    TProfiler* P = C->Profiler();
    ASSERT_NE(P, nullptr);
    EXPECT_STREQ(P->Domain_Name(0), "Instructions");
    EXPECT_STREQ(P->Domain_Name(1), "Addresses");
    EXPECT_EQ(P->Domain_Name(2), nullptr);
    const std::vector<std::string> Mnemonics = Report(0);
    ASSERT_EQ(Mnemonics.size(), 4u);
    EXPECT_EQ(Mnemonics[0].substr(0, 3), "DCR");
    EXPECT_EQ(Mnemonics[0].back(), '3');
    EXPECT_EQ(Mnemonics[1].substr(0, 3), "JNZ");
    const std::vector<std::string> Addresses = Report(1);
    ASSERT_EQ(Addresses.size(), 4u);
    EXPECT_EQ(Addresses[1].substr(0, 4), "0102");
    EXPECT_NE(Addresses[1].find("DCR B"), std::string::npos);
    EXPECT_EQ(Addresses[1].back(), '3');
    // Clear(-1) empties every domain.
    P->Clear(-1);
    EXPECT_EQ(P->Report_Line(0, 0), nullptr);
    EXPECT_EQ(P->Report_Line(1, 0), nullptr);
}

// ---------------------------------------------------------------- immediate mode

TEST_F(I8080_Component, Run_From_Stream_Executes_Without_Storing) {
    // No bytes are loaded; this only sets PC to 0100h and SP.
    Program(0x0100, {});
    TCOM_String_Stream Code(std::string("\x3E\x42", 2)); // MVI A,42h
    // The stream's bytes are executed without being written to memory, so memory at 0100h stays 0.
    CPU->Run_From_Stream(&Code);
    EXPECT_EQ(M->Get("A"), 0x42u);
    EXPECT_EQ(CPU->Get_Current_Address(0, true), 0x0100) << "falling off the end keeps PC";
    EXPECT_EQ(Memory(0x0100), 0x00);
    TCOM_String_Stream Jump(std::string("\xC3\x34\x12", 3)); // JMP 1234h
    CPU->Run_From_Stream(&Jump);
    EXPECT_EQ(CPU->Get_Current_Address(0, true), 0x1234);
}

// ---------------------------------------------------------------- disassembly

TEST_F(I8080_Component, Disassembles_From_Memory) {
    M->Load(0x0100, {0x3E, 0xFF});
    // Radix 0 and 16 both show hex operands, but only 16 adds the address and byte columns; 10
    // shows decimal.
    const std::pair<int32_t, const char*> Cases[] = {
        {0, "MVI A,0FFH"}, {10, "MVI A,255"}, {16, "0100  3E FF     MVI A,0FFH"}};
    for (auto [Radix, Want] : Cases) {
        TCOM_String_Stream Out;
        EXPECT_EQ(CPU->Disassemble(0x0100, Radix, 1, &Out).Code, 0);
        EXPECT_EQ(Out.Contents, Want);
    }
    // The disassembler reads memory directly, so the bus read counter stays at 0.
    EXPECT_EQ(M->Test_Memory().Reads, 0u) << "disassembly does not touch the bus";
}

// ---------------------------------------------------------------- set-up and clock

TEST_F(I8080_Component, Set_Up_Sets_Clock_And_Reports_What_It_Does_Not_Know) {
    C->Set_Up("RST=3, CLOCK=4000");
    EXPECT_EQ(CPU->Get_Clock_Speed(), 4000);
    EXPECT_TRUE(M->UI.Errors.empty());
    // RST 9 is rejected and SPEED is unknown, one error each, and the clock keeps 4000.
    C->Set_Up("RST=9 SPEED=1");
    EXPECT_EQ(M->UI.Errors.size(), 2u);
    EXPECT_EQ(CPU->Get_Clock_Speed(), 4000);
}

// A freshly made component, free of the fixture's clock setting, shows the default speed.
TEST(I8080_Component_Clock, Defaults_To_2000_kHz) {
    ASSERT_TRUE(Library().Loaded()) << Library().Error();
    TTest_UI UI;
    TComponent* C = Library().Make(0, &UI);
    ASSERT_NE(C, nullptr);
    EXPECT_EQ(C->CPU()->Get_Clock_Speed(), 2000);
    C->Terminate();
}

// At 2000 kHz a program of two million cycles takes one second of real time.
TEST_F(I8080_Component, Clock_Keeps_Real_Time) {
    // LXI B,33333; loop: DCX B; MOV A,B; ORA C; XTHL; XTHL; JNZ loop (60 states); OUT exit
    Program(0x0100, {0x01, 0x35, 0x82, 0x0B, 0x78, 0xB1, 0xE3, 0xE3, 0xC2, 0x03, 0x01, 0xD3,
                     cpm::Exit_Port});
    // LXI B loads 33333. 33333 passes of 60 states, plus 10 for LXI and 10 for OUT, make exactly
    // 2,000,000 states. The run must take one second within 20 ms.
    CPU->Set_Clock_Speed(2000);
    const auto Start = std::chrono::steady_clock::now();
    CPU->Run();
    const double Seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - Start).count();
    EXPECT_TRUE(M->Console.Exited);
    EXPECT_NEAR(Seconds, 1.0, 0.02);
}

// ---------------------------------------------------------------- state

TEST_F(I8080_Component, State_Round_Trip) {
    // F is written as D7h, a value whose fixed bits already read as stored, so it comes back
    // unchanged.
    const std::pair<const char*, uint32_t> Values[] = {
        {"A", 0x12},    {"F", 0xD7},    {"BC", 0x3456}, {"DE", 0x789A},
        {"HL", 0xBCDE}, {"SP", 0xF00D}, {"PC", 0x1234}, {"INTE", 1}};
    for (auto [Name, V] : Values)
        M->Set(Name, V);
    C->Set_Signal("INT", true);
    TCOM_String_Stream State;
    ASSERT_EQ(C->Save_State(&State).Code, 0);
    for (auto [Name, V] : Values)
        M->Set(Name, 0);
    C->Set_Signal("INT", false);
    // Rewind so the restore reads the saved bytes from the start.
    State.Seek(0);
    ASSERT_EQ(C->Restore_State(&State).Code, 0);
    for (auto [Name, V] : Values)
        EXPECT_EQ(M->Get(Name), Name == std::string("F") ? 0xD7 : V) << Name;
    bool Int = false;
    C->Get_Signal("INT", Int);
    EXPECT_TRUE(Int);
}

TEST_F(I8080_Component, Damaged_State_Is_Reported_And_Changes_Nothing) {
    M->Set("A", 0x12);
    TCOM_String_Stream Good;
    ASSERT_EQ(C->Save_State(&Good).Code, 0);
    const std::string Saved = Good.Contents;
    // A saved state is always 292 bytes.
    ASSERT_EQ(Saved.size(), 260u + 8u + 24u);
    struct {
        const char* What;
        std::string Bytes;
    } Cases[] = {
        {"empty", ""},
        {"foreign signature", std::string("\x34\x12") + Saved.substr(2)},
        {"other version", Saved.substr(0, 3) + "\x07" + Saved.substr(4)},
        {"cut short", Saved.substr(0, Saved.size() - 1)},
        {"damaged flag byte", Saved.substr(0, 268 + 12) + "\x05" + Saved.substr(268 + 13)},
    };
    // A is changed after saving, so any restore that took effect would bring back 12h. Each bad
    // stream must log exactly one error and leave A at 99h.
    M->Set("A", 0x99);
    for (auto& Case : Cases) {
        M->UI.Errors.clear();
        TCOM_String_Stream Bad(Case.Bytes);
        EXPECT_NE(C->Restore_State(&Bad).Code, 0) << Case.What;
        EXPECT_EQ(M->UI.Errors.size(), 1u) << Case.What;
        EXPECT_EQ(M->Get("A"), 0x99u) << Case.What;
    }
}

} // namespace
