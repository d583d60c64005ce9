// The four 8080 test programs on a machine built as the host builds one: the default memory
// (VUXMemory.so) and the CPU (I8080.so) loaded with dlopen, the CPU connected one way to the
// memory, and a console component of this test answering the CP/M system code's ports,
// connected to the CPU as a script's CONNECT does. Each program must print its pass text.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <ostream>

#include <chrono>
#include <string>
#include <vector>

#include "CPM_Programs.h"
#include "component/Component.h"
#include "component/Roles.h"
#include "component/UI_Interface.h"

namespace {

using TClock = std::chrono::steady_clock;

// A component library opened once for the whole test program (never closed: a sanitizer's
// leak report stays readable).
struct TLibrary {
    explicit TLibrary(const char* File) {
        const std::string Path = std::string(VUX_BIN_DIR) + "/" + File;
        if (void* Handle = dlopen(Path.c_str(), RTLD_NOW | RTLD_LOCAL))
            Make_Instance =
                reinterpret_cast<TMake_Instance_Function>(dlsym(Handle, "Make_Instance"));
        else
            Error = dlerror();
    }
    TMake_Instance_Function Make_Instance = nullptr;
    std::string Error;
};

TLibrary& CPU_Library() {
    static TLibrary Library("I8080.so");
    return Library;
}
TLibrary& Memory_Library() {
    static TLibrary Library("VUXMemory.so");
    return Library;
}

// The host: gives up on a run that passes its deadline (the CPU calls Idle about every 10 ms).
class TMachine_Host final : public TBase_UI_Interface {
public:
    void Idle(TComponent*) override {
        if (CPU != nullptr && TClock::now() > Deadline) {
            Timed_Out = true;
            CPU->Stop();
        }
    }
    void Log_Error(TComponent*, const char* Text, int32_t) override {
        Errors.push_back(Text != nullptr ? Text : "");
    }
    TCPU* CPU = nullptr;
    TClock::time_point Deadline;
    bool Timed_Out = false;
    std::vector<std::string> Errors;
};

// The console: port writes to the console port are the program's output; a write to the exit
// port (the warm boot at 0000h) ends the run.
class TConsole final : public TBase_Component {
public:
    const char* Name() override { return "CONSOLE"; }
    tUEC Connect_Input(TComponent* C) override { return Connect(_Inputs, C); }
    tUEC Connect_Output(TComponent* C) override { return Connect(_Outputs, C); }
    TComponent* Input_Component(int32_t I) override { return Peer(_Inputs, I); }
    TComponent* Output_Component(int32_t I) override { return Peer(_Outputs, I); }
    tUEC Write(int64_t Address, int32_t Value, int32_t, int32_t IO_Type) override {
        if (IO_Type != IO_Type_Port) return {-1, 0}; // memory traffic passing by
        if (Address == cpm::Console_Port) {
            Output += char(Value & 0xFF);
        } else if (Address == cpm::Exit_Port) {
            Exited = true;
            if (CPU != nullptr) CPU->Stop();
        }
        return {-1, 0};
    }
    tUEC Terminate() override { return {-1, 0}; } // the test owns it

    std::string Output;
    bool Exited = false;
    TCPU* CPU = nullptr;

private:
    static tUEC Connect(std::vector<TComponent*>& Peers, TComponent* C) {
        if (C == nullptr) return {-1, 2};
        Peers.push_back(C);
        return {-1, 0};
    }
    static TComponent* Peer(const std::vector<TComponent*>& Peers, int32_t I) {
        return I >= 0 && size_t(I) < Peers.size() ? Peers[size_t(I)] : nullptr;
    }
    std::vector<TComponent*> _Inputs, _Outputs;
};

struct TProgram_Case {
    const char* File;
    int Minutes; // deadline of the run
};
// Shown as the case's text in test listings, not as its bytes.
inline void PrintTo(const TProgram_Case& C, std::ostream* Out) { *Out << C.File; }

class CPM_Machine : public ::testing::TestWithParam<TProgram_Case> {
protected:
    void SetUp() override {
        ASSERT_NE(Memory_Library().Make_Instance, nullptr) << Memory_Library().Error;
        ASSERT_NE(CPU_Library().Make_Instance, nullptr) << CPU_Library().Error;
        // Start-up: the default memory first, then the components a script loads.
        Memory = Memory_Library().Make_Instance(0, &Host);
        ASSERT_NE(Memory, nullptr);
        CPU_Component = CPU_Library().Make_Instance(1, &Host);
        ASSERT_NE(CPU_Component, nullptr);
        CPU = CPU_Component->CPU();
        ASSERT_NE(CPU, nullptr);
        // Each loaded component that is not a memory is connected one way to the memory.
        for (TComponent* Loaded : {CPU_Component, static_cast<TComponent*>(&Console)}) {
            Loaded->Connect_Output(Memory);
            Memory->Connect_Input(Loaded);
        }
        // CONNECT CPU CONSOLE.
        CPU_Component->Connect_Output(&Console);
        Console.Connect_Input(CPU_Component);
        CPU_Component->Connect_Input(&Console);
        Console.Connect_Output(CPU_Component);
        Console.CPU = CPU;
        Host.CPU = CPU;
    }
    void TearDown() override {
        if (CPU_Component != nullptr) CPU_Component->Terminate();
        if (Memory != nullptr) Memory->Terminate();
    }

    void Load(uint16_t Address, const std::vector<uint8_t>& Bytes) {
        std::vector<uint8_t> Copy = Bytes;
        Memory->Memory()->Load(Address, int64_t(Copy.size()), Copy.data());
    }
    void Set_Register(const char* Name, uint16_t Value) {
        for (int32_t I = 0; const char* Register = CPU->Register_Name(I); ++I)
            if (std::string(Register) == Name) {
                ASSERT_EQ(CPU_Component->Deposit(I, 16, &Value, false).Code, 0) << Name;
                return;
            }
        FAIL() << "the CPU has no register " << Name;
    }

    TMachine_Host Host;
    TConsole Console;
    TComponent* Memory = nullptr;
    TComponent* CPU_Component = nullptr;
    TCPU* CPU = nullptr;
};

TEST_P(CPM_Machine, Program_Prints_Its_Pass_Text) {
    const TProgram_Case Case = GetParam();
#ifdef VUX_SKIP_LONG_CPU_TESTS
    if (std::string(Case.File) == "8080EXM.COM")
        GTEST_SKIP() << "8080EXM runs only in the optimised build";
#endif
    if (cpm::Tests_Folder().empty())
        GTEST_SKIP() << "the 8080 test programs are not there (../shared/cpu_tests or "
                        "$VUX_CPU_TESTS)";
    const std::vector<uint8_t> Program = cpm::Read_Program(Case.File);
    ASSERT_FALSE(Program.empty()) << Case.File << " cannot be read";

    Load(cpm::Program_Start, Program);
    for (const cpm::TPatch& Patch : cpm::System_Code())
        Load(Patch.Address, Patch.Bytes);
    Set_Register("PC", cpm::Program_Start);
    Set_Register("SP", 0xF000);
    CPU->Set_Clock_Speed(0); // as fast as it goes
    Host.Deadline = TClock::now() + std::chrono::minutes(Case.Minutes);

    // Run returns on the exit port's Stop; a halt without it would be a failure.
    while (!Console.Exited && !Host.Timed_Out && !CPU->Halted())
        CPU->Run();

    EXPECT_FALSE(Host.Timed_Out) << Case.File << " ran past " << Case.Minutes
                                 << " minutes; output so far:\n"
                                 << Console.Output;
    EXPECT_TRUE(Console.Exited) << "the program did not return to CP/M";
    EXPECT_EQ(cpm::Check_Output(Case.File, Console.Output), "") << Console.Output;
    EXPECT_TRUE(Host.Errors.empty()) << Host.Errors.front();
}

INSTANTIATE_TEST_SUITE_P(Programs, CPM_Machine,
                         ::testing::Values(TProgram_Case{"TST8080.COM", 1},
                                           TProgram_Case{"8080PRE.COM", 1},
                                           TProgram_Case{"CPUTEST.COM", 10},
                                           TProgram_Case{"8080EXM.COM", 30}),
                         [](const auto& Info) {
                             std::string Name = Info.param.File;
                             return Name.substr(0, Name.find('.'));
                         });

} // namespace
