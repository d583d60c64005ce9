// I8080.so over the default memory (VUXMemory.so) with the direct memory path
// (DIRECT=1) and without it (DIRECT=0): the same program under the same
// changes gives the same transcript of everything a user or another component
// can see, and the CPU test programs pass both ways. A memory that lends its
// bytes shows whether the path is really taken.
#include "Component_Harness.h"

#include "component/Direct_View.h"
#include "foundation/Streams.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <memory>

namespace {

const TComponent_Library& CPU_Library() {
    static const TComponent_Library Lib(Component_Path("I8080.so"));
    return Lib;
}
const TComponent_Library& Memory_Library() {
    static const TComponent_Library Lib(Component_Path("VUXMemory.so"));
    return Lib;
}

std::string Hex(int64_t Value, int Digits) {
    char Text[24];
    std::snprintf(Text, sizeof Text, "%0*llX", Digits, (unsigned long long)Value);
    return Text;
}

// A clock that adds up what the memory blocks for.
class TCounting_Clock final : public TBase_Master_Clock {
public:
    void Block(TComponent*, int64_t Time) override { ++Blocks, Total += Time; }
    int64_t Blocks = 0, Total = 0;
};

// The host: watchpoint notices go to the transcript with the CPU's PC at that
// moment, so they show the instruction they fired in.
class TTranscript_UI final : public TTest_UI {
public:
    std::string* Log = nullptr;
    TCPU* CPU = nullptr;
    TCounting_Clock Counting_Clock;

    TMaster_Clock* Clock() override { return &Counting_Clock; }
    void Watchpoint_Notice(int64_t Address, int32_t Access, intptr_t Tag, TComponent* Component,
                           bool Memory, bool Internal, bool Port) override {
        TTest_UI::Watchpoint_Notice(Address, Access, Tag, Component, Memory, Internal, Port);
        *Log += "notice " + Hex(Address, 4) + " " + std::to_string(Access) + " at PC " +
                Hex(CPU->Get_Current_Address(0, true), 4) + "\n";
    }
};

// A component that only records the Write calls it gets.
class TRecorder final : public TBase_Component {
public:
    std::string* Log = nullptr;
    tUEC Write(int64_t Address, int32_t Value, int32_t, int32_t IO_Type) override {
        if (IO_Type == IO_Type_Memory)
            *Log += "copy " + Hex(Address, 4) + " " + Hex(Value, 2) + "\n";
        return {-1, 0};
    }
    tUEC Terminate() override { return {-1, 0}; }
};

// The CPU, the default memory RAM (0000-FFFFh) and the console, connected as a
// script's CONNECT connects them; other memories join through Link.
class TMachine {
public:
    explicit TMachine(bool Direct) {
        UI.Log = &Log;
        CPU_Component = CPU_Library().Make(0, &UI);
        RAM = Memory_Library().Make(1, &UI);
        if (!CPU_Component || !RAM) return;
        CPU = CPU_Component->CPU();
        UI.CPU = CPU;
        CPU_Component->Set_Up(Direct ? "CLOCK=0 DIRECT=1" : "CLOCK=0 DIRECT=0");
        Console.CPU_To_Stop = CPU;
        Console.Offers_Views = true;
        Recorder.Log = &Log;
    }
    ~TMachine() {
        for (auto It = _Links.rbegin(); It != _Links.rend(); ++It) {
            It->first->Disconnect_Output(It->second);
            It->second->Disconnect_Input(It->first);
            if (It->Both) {
                It->first->Disconnect_Input(It->second);
                It->second->Disconnect_Output(It->first);
            }
        }
        for (TComponent* C : _Memories)
            C->Terminate();
        if (RAM) RAM->Terminate();
        if (CPU_Component) CPU_Component->Terminate();
    }
    bool Ready() const { return CPU != nullptr && RAM != nullptr; }

    // CONNECT A B: both directions.
    void Link(TComponent* A, TComponent* B) {
        Connect_Both(A, B);
        _Links.push_back({A, B, true});
    }
    // As a loaded component connects itself to a memory.
    void Link_One_Way(TComponent* From, TComponent* To) {
        Connect_One_Way(From, To);
        _Links.push_back({From, To, false});
    }
    TComponent* New_Memory(const char* Setup) {
        TComponent* M = Memory_Library().Make(int32_t(2 + _Memories.size()), &UI);
        if (M) {
            M->Set_Up(Setup);
            _Memories.push_back(M);
        }
        return M;
    }
    static void Deposit(TComponent* Memory, uint16_t Address, const std::vector<uint8_t>& Bytes) {
        for (size_t I = 0; I < Bytes.size(); ++I) {
            uint8_t B = Bytes[I];
            Memory->Deposit(int64_t(Address + I), 8, &B, true);
        }
    }
    static std::string Dump(TComponent* Memory, uint16_t Address, int Count) {
        std::string Text = Hex(Address, 4) + ":";
        for (int I = 0; I < Count; ++I) {
            uint64_t Value = 0;
            int32_t Size = 8;
            Text += Memory->Examine(Address + I, Size, &Value, true).Code == 0
                        ? " " + Hex(int64_t(Value & 0xFF), 2)
                        : " --";
        }
        return Text;
    }

    TTranscript_UI UI;
    TTest_Console Console;
    TRecorder Recorder;
    TComponent* CPU_Component = nullptr;
    TCPU* CPU = nullptr;
    TComponent* RAM = nullptr;
    std::string Log;

private:
    struct TLink {
        TComponent *first, *second;
        bool Both;
    };
    std::vector<TLink> _Links;
    std::vector<TComponent*> _Memories;
};

// The probe: touches page 30h, then reads 2000h..2007h one by one (each value
// to the console), writing each back plus one; then reads 3000h, writes it
// plus one and reads it again, and exits. Console outputs 1 to 8 are the
// reads of 2000h..2007h, 9 and 10 those of 3000h.
const std::vector<uint8_t> Probe = {
    0x3A, 0x00, 0x30, // 0100 LDA 3000h
    0x21, 0x00, 0x20, // 0103 LXI H,2000h
    0x06, 0x08,       // 0106 MVI B,8
    0x7E,             // 0108 MOV A,M
    0xD3, 0x01,       // 0109 OUT 1
    0x3C,             // 010B INR A
    0x77,             // 010C MOV M,A
    0x23,             // 010D INX H
    0x05,             // 010E DCR B
    0xC2, 0x08, 0x01, // 010F JNZ 0108h
    0x3A, 0x00, 0x30, // 0112 LDA 3000h
    0xD3, 0x01,       // 0115 OUT 1
    0x3C,             // 0117 INR A
    0x32, 0x00, 0x30, // 0118 STA 3000h
    0x3A, 0x00, 0x30, // 011B LDA 3000h
    0xD3, 0x01,       // 011E OUT 1
    0xD3, 0x00,       // 0120 OUT 0 (exit)
    0x76,             // 0122 HLT
};

struct TScenario {
    const char* Name;
    // Wiring and changes before the run; null: CONNECT CPU RAM, CONNECT CPU CONSOLE.
    std::function<void(TMachine&)> Prepare;
    // A change right after console output number N (from 1).
    std::function<void(TMachine&, int N)> At_Output;
    const char* Expected;   // the transcript holds this
    const char* Unexpected; // and not this (null: no such text)
};

void Default_Wiring(TMachine& M) {
    M.Link(M.CPU_Component, M.RAM);
    M.Link(M.CPU_Component, &M.Console);
}

// Runs the probe on a machine with the direct path on or off; the transcript
// holds every console byte, notice, answer copy, the time blocked and the
// bytes the memories hold at the end.
std::string Transcript(const TScenario& S, bool Direct) {
    TMachine M(Direct);
    if (!M.Ready()) return "machine not built";
    TMachine::Deposit(M.RAM, 0x0100, Probe);
    TMachine::Deposit(M.RAM, 0x2000, {'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h'});
    TMachine::Deposit(M.RAM, 0x3000, {'R'});
    std::vector<TComponent*> Shown = {M.RAM};
    if (S.Prepare)
        S.Prepare(M);
    else
        Default_Wiring(M);
    int Outputs = 0;
    M.Console.On_Output = [&] {
        M.Log += "out " + Hex(uint8_t(M.Console.Text.back()), 2) + "\n";
        if (S.At_Output) S.At_Output(M, ++Outputs);
    };
    M.CPU->Set_Current_Address(0, true, 0x0100);
    M.CPU->Run();
    if (!M.Console.Exited) M.Log += "did not exit\n";
    M.Log += "blocked " + std::to_string(M.UI.Counting_Clock.Blocks) + " times, " +
             std::to_string(M.UI.Counting_Clock.Total) + " ns\n";
    M.Log += "RAM " + TMachine::Dump(M.RAM, 0x2000, 8) + " " + TMachine::Dump(M.RAM, 0x3000, 1);
    for (int32_t I = 0; TComponent* Peer = M.CPU_Component->Output_Component(I); ++I)
        if (Peer != M.RAM && Peer != &M.Console)
            M.Log += "\nother " + TMachine::Dump(Peer, 0x2000, 8);
    for (const std::string& E : M.UI.Errors)
        M.Log += "\nerror " + E;
    return M.Log + "\n";
}

TComponent* Second_Memory(TMachine& M, std::vector<uint8_t> Bytes) {
    TComponent* RAM2 = M.New_Memory("RANGE=2000-20FF");
    TMachine::Deposit(RAM2, 0x2000, Bytes);
    return RAM2;
}

TTest_Memory& Test_Memory() {
    static TTest_Memory Memory; // outlives every machine; emptied before use
    return Memory;
}

const TScenario Scenarios[] = {
    {"Plain", nullptr, nullptr,
     "out 61\nout 62\nout 63\nout 64\nout 65\nout 66\nout 67\nout 68\nout 52\nout 53\n", "notice"},
    {"Read_Watchpoint_Before_The_Run",
     [](TMachine& M) {
         Default_Wiring(M);
         M.RAM->Set_Watchpoint(0x2003, true, Access_Read);
     },
     nullptr, "out 63\nnotice 2003 1 at PC 0109\nout 64\n", nullptr},
    {"Write_Watchpoint_Set_While_Running", nullptr,
     [](TMachine& M, int N) {
         if (N == 2) M.RAM->Set_Watchpoint(0x2005, true, Access_Write);
     },
     "out 66\nnotice 2005 2 at PC 010D\n", nullptr},
    {"Watchpoint_Cleared_While_Running",
     [](TMachine& M) {
         Default_Wiring(M);
         M.RAM->Set_Watchpoint(0x2006, true, Access_RW);
         M.RAM->Set_Watchpoint(0x2000, true, Access_Write);
     },
     [](TMachine& M, int N) {
         if (N == 1) M.RAM->Clear_Watchpoint(0x2006, true, Access_RW);
     },
     "notice 2000 2 at PC 010D\n", "notice 2006"},
    {"ROM_Before_The_Run",
     [](TMachine& M) {
         Default_Wiring(M);
         M.RAM->Set_Up("ROM=3000-30FF");
     },
     nullptr, "out 52\nout 52\n", nullptr},
    {"ROM_Set_While_Running", nullptr,
     [](TMachine& M, int N) {
         if (N == 8) M.RAM->Set_Access_Mode(0x3000, 0x3FFF, true, Access_Read | Access_Execute);
     },
     "out 52\nout 52\n", nullptr},
    {"Read_Latency",
     [](TMachine& M) {
         Default_Wiring(M);
         M.RAM->Set_Read_Latency(5);
     },
     nullptr, "out 61\n", "blocked 0 times"},
    {"Write_Latency_Set_While_Running", nullptr,
     [](TMachine& M, int N) {
         if (N == 4) M.RAM->Set_Write_Latency(7);
     },
     "blocked 6 times, 42 ns\n", nullptr},
    {"Deposit_While_Running", nullptr,
     [](TMachine& M, int N) {
         if (N == 2) TMachine::Deposit(M.RAM, 0x2004, {'Z'});
     },
     "out 63\nout 64\nout 5A\n", nullptr},
    {"Contents_Restored_While_Running", nullptr,
     [](TMachine& M, int N) {
         if (N != 1) return;
         TComponent* Scratch = M.New_Memory("RANGE=2000-20FF");
         TMachine::Deposit(Scratch, 0x2005, {'Q'});
         TCOM_String_Stream Contents;
         Scratch->Save_Contents(&Contents);
         Contents.Seek(0);
         M.RAM->Restore_Contents(&Contents);
     },
     "out 61\nout 00\nout 00\nout 00\nout 00\nout 51\nout 00\n", nullptr},
    {"Peer_Of_The_Memory_Gets_The_Answers",
     [](TMachine& M) {
         Default_Wiring(M);
         M.Link_One_Way(&M.Recorder, M.RAM);
     },
     nullptr, "copy 0108 7E\ncopy 2000 61\n", nullptr},
    {"Peer_Connects_To_The_Memory_While_Running", nullptr,
     [](TMachine& M, int N) {
         if (N == 3) M.Link_One_Way(&M.Recorder, M.RAM);
     },
     "copy 2003 64\n", "copy 2002"},
    {"Second_Memory_Behind_RAM_Sees_The_Writes",
     [](TMachine& M) {
         TComponent* RAM2 = Second_Memory(M, {'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H'});
         M.Link(M.CPU_Component, M.RAM);
         M.Link(M.CPU_Component, RAM2);
         M.Link(M.CPU_Component, &M.Console);
     },
     nullptr, "other 2000: 62 63 64 65 66 67 68 69\n", "out 41"},
    {"Second_Memory_Before_RAM_Answers",
     [](TMachine& M) {
         TComponent* RAM2 = Second_Memory(M, {'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H'});
         M.Link(M.CPU_Component, RAM2);
         M.Link(M.CPU_Component, M.RAM);
         M.Link(M.CPU_Component, &M.Console);
     },
     nullptr, "out 41\nout 42\n", "out 61"},
    {"Device_Without_Views_Behind_RAM_Sees_The_Writes",
     [](TMachine& M) {
         TTest_Memory& Other = Test_Memory();
         std::fill(std::begin(Other.Bytes), std::end(Other.Bytes), uint8_t(0));
         M.Link(M.CPU_Component, M.RAM);
         M.Link(M.CPU_Component, &Other);
         M.Link(M.CPU_Component, &M.Console);
     },
     nullptr, "other 2000: 62 63 64 65 66 67 68 69\n", nullptr},
    {"Range_Moved_While_Running", nullptr,
     [](TMachine& M, int N) {
         if (N == 4) M.RAM->Memory()->Set_Address_Range(0x0000, 0x2005);
     },
     "out 64\nout 65\nout 66\nout FF\nout FF\n", nullptr},
};

void PrintTo(const TScenario& S, std::ostream* Out) { *Out << S.Name; }

class I8080_Direct_Path : public testing::TestWithParam<TScenario> {};

TEST_P(I8080_Direct_Path, Same_Transcript_With_And_Without) {
    ASSERT_TRUE(CPU_Library().Loaded()) << CPU_Library().Error();
    ASSERT_TRUE(Memory_Library().Loaded()) << Memory_Library().Error();
    const TScenario& S = GetParam();
    const std::string Bus = Transcript(S, false);
    const std::string Direct = Transcript(S, true);
    EXPECT_EQ(Direct, Bus);
    EXPECT_NE(Bus.find(S.Expected), std::string::npos) << Bus;
    if (S.Unexpected) {
        EXPECT_EQ(Bus.find(S.Unexpected), std::string::npos) << Bus;
    }
    EXPECT_EQ(Bus.find("did not exit"), std::string::npos) << Bus;
}

INSTANTIATE_TEST_SUITE_P(Scenarios, I8080_Direct_Path, testing::ValuesIn(Scenarios),
                         [](const auto& Info) { return std::string(Info.param.Name); });

// ---------------------------------------------------------------- programs

// A CP/M program at 0100h with the system code, through Memory's Deposit;
// PC 0100h, SP F000h; run until it exits.
void Run_CPM(TMachine& M, TComponent* Memory, const std::vector<uint8_t>& Program) {
    TMachine::Deposit(Memory, cpm::Program_Start, Program);
    for (const cpm::TPatch& Patch : cpm::System_Code())
        TMachine::Deposit(Memory, Patch.Address, Patch.Bytes);
    M.CPU->Set_Current_Address(0, true, cpm::Program_Start);
    uint64_t SP = 0xF000;
    for (int32_t I = 0; const char* Name = M.CPU->Register_Name(I); ++I)
        if (std::string(Name) == "SP") M.CPU_Component->Deposit(I, 16, &SP, false);
    M.CPU->Run();
}

struct TProgram_Case {
    cpm::TProgram Program;
    bool Direct;
};
void PrintTo(const TProgram_Case& C, std::ostream* Out) {
    *Out << C.Program.Name << (C.Direct ? " direct" : " bus");
}

class I8080_Direct_Path_Programs : public testing::TestWithParam<TProgram_Case> {};

TEST_P(I8080_Direct_Path_Programs, Pass_Over_The_Default_Memory) {
    const TProgram_Case& Case = GetParam();
    const std::string Name = Case.Program.Name;
#ifdef VUX_SKIP_LONG_CPU_TESTS
    if (Name == "8080EXM.COM") GTEST_SKIP() << "8080EXM runs only in the optimised build";
#endif
    if (cpm::Tests_Folder().empty())
        GTEST_SKIP() << "CPU test programs not found (set VUX_CPU_TESTS to their folder)";
    const std::vector<uint8_t> Program = cpm::Read_Program(Name);
    ASSERT_FALSE(Program.empty()) << "cannot read " << Name;
    TMachine M(Case.Direct);
    ASSERT_TRUE(M.Ready());
    Default_Wiring(M);
    Run_CPM(M, M.RAM, Program);
    EXPECT_TRUE(M.Console.Exited) << Name << " did not return to CP/M";
    EXPECT_EQ(cpm::Check_Output(Name, M.Console.Text), "") << M.Console.Text;
    EXPECT_TRUE(M.UI.Errors.empty());
}

std::vector<TProgram_Case> Program_Cases() {
    std::vector<TProgram_Case> Cases;
    for (const cpm::TProgram& P : cpm::Programs())
        for (bool Direct : {false, true})
            Cases.push_back({P, Direct});
    return Cases;
}

INSTANTIATE_TEST_SUITE_P(All, I8080_Direct_Path_Programs, testing::ValuesIn(Program_Cases()),
                         [](const auto& Info) {
                             const std::string N = Info.param.Program.Name;
                             return N.substr(0, N.find('.')) +
                                    (Info.param.Direct ? "_Direct" : "_Bus");
                         });

// ---------------------------------------------------------------- the path is taken

// The probe over the tests' memory, which counts the bus accesses that reach
// it: with every peer offering views nothing reaches it; a console that does
// not say it leaves memory writes alone keeps the writes on the bus; DIRECT=0
// or a memory that lends nothing keeps everything there.
struct TTaken_Case {
    const char* Name;
    bool Memory_Offers, Console_Offers, Direct;
    bool Reads_On_Bus, Writes_On_Bus;
};
void PrintTo(const TTaken_Case& C, std::ostream* Out) { *Out << C.Name; }

class I8080_Direct_Path_Taken : public testing::TestWithParam<TTaken_Case> {};

TEST_P(I8080_Direct_Path_Taken, Bus_Accesses_Reaching_The_Memory) {
    const TTaken_Case& Case = GetParam();
    TTest_Memory& Memory = Test_Memory();
    std::fill(std::begin(Memory.Bytes), std::end(Memory.Bytes), uint8_t(0));
    Memory.Offers_Views = Case.Memory_Offers;
    {
        TMachine M(Case.Direct);
        ASSERT_TRUE(M.Ready());
        M.Console.Offers_Views = Case.Console_Offers;
        M.Link(M.CPU_Component, &Memory);
        M.Link(M.CPU_Component, &M.Console);
        Memory.Reads = Memory.Writes = 0;
        TMachine::Deposit(&Memory, 0x0100, Probe);
        TMachine::Deposit(&Memory, 0x2000, {'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h'});
        TMachine::Deposit(&Memory, 0x3000, {'R'});
        M.CPU->Set_Current_Address(0, true, 0x0100);
        M.CPU->Run();
        EXPECT_EQ(M.Console.Text, "abcdefghRS");
    }
    Memory.Offers_Views = false;
    EXPECT_EQ(Memory.Reads > 0, Case.Reads_On_Bus) << Memory.Reads;
    EXPECT_EQ(Memory.Writes > 0, Case.Writes_On_Bus) << Memory.Writes;
}

const TTaken_Case Taken_Cases[] = {
    {"Every_Peer_Offers", true, true, true, false, false},
    {"Console_Says_Nothing", true, false, true, false, true},
    {"Direct_Off", true, true, false, true, true},
    {"Memory_Lends_Nothing", false, true, true, true, true},
};

INSTANTIATE_TEST_SUITE_P(Cases, I8080_Direct_Path_Taken, testing::ValuesIn(Taken_Cases),
                         [](const auto& Info) { return std::string(Info.param.Name); });

} // namespace
