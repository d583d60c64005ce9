// A small machine for testing CPU components through the real component bus:
// a recording host (TTest_UI), a 64 KiB memory component, a console component
// that answers the CP/M system code's ports, a loader for component libraries,
// and TCPM_Machine, which wires them the way the host does. Another memory
// component (the default memory library, say) can take the test memory's place.
#pragma once
#include "CPM_Programs.h"

#include "component/Component.h"
#include "component/Roles.h"
#include "component/UI_Interface.h"

#include <functional>
#include <string>
#include <vector>

// Host services that record what components report.
class TTest_UI : public TBase_UI_Interface {
public:
    struct TNotice {
        int64_t Address;
        int32_t Access;
        bool Memory, Internal, Port;
    };
    int Idle_Count = 0;
    std::function<void()> On_Idle;  // runs inside every Idle
    bool Stop_On_Breakpoint = true; // what Breakpoint_Notice answers
    TCPU* CPU_To_Stop = nullptr;    // stopped on breakpoints and watchpoints
    std::vector<int64_t> Breakpoints;
    std::vector<TNotice> Watchpoints;
    std::vector<std::string> Errors, Traces;
    std::vector<std::pair<int32_t, bool>> Signal_Changes, State_Changes;

    void Idle(TComponent* Component) override;
    bool Breakpoint_Notice(int64_t Address, bool Physical, int32_t Space, TComponent* CPU) override;
    void Watchpoint_Notice(int64_t Address, int32_t Access, intptr_t Tag, TComponent* Component,
                           bool Memory, bool Internal, bool Port) override;
    void Log_Error(TComponent* Component, const char* Text, int32_t Severity) override;
    void Log_Trace(TComponent* Component, const char* Description) override;
    void Signal_Change_Notice(TComponent* Component, int32_t Index, bool Active) override;
    void State_Change_Notice(TComponent* Component, int32_t Index, bool Active) override;
};

// 64 KiB of memory answering bus reads as the contract says: the answer goes
// to every output, then every input, through Write. With Offers_Views it lends
// its bytes as direct views (read-write) while the asker is its only peer.
class TTest_Memory final : public TBase_Component {
public:
    uint8_t Bytes[65536] = {};
    uint64_t Reads = 0, Writes = 0;
    bool Offers_Views = false;
    uint64_t View_Changes = 1;

    int32_t Component_Type() override { return Component_Type_Memory; }
    const char* Name() override { return "TESTMEM"; }
    tUEC Connect_Input(TComponent* C) override;
    tUEC Connect_Output(TComponent* C) override;
    tUEC Disconnect_Input(TComponent* C) override;
    tUEC Disconnect_Output(TComponent* C) override;
    TComponent* Input_Component(int32_t I) override;
    TComponent* Output_Component(int32_t I) override;
    bool Read(int64_t Address, int32_t Size, int32_t IO_Type) override;
    tUEC Write(int64_t Address, int32_t Value, int32_t Size, int32_t IO_Type) override;
    tUEC Examine(int64_t Address, int32_t& Size, void* Buffer, bool Memory) override;
    tUEC Deposit(int64_t Address, int32_t Size, void* Buffer, bool Memory) override;
    bool Support_Feature(int32_t ID) override;
    tUEC Terminate() override { return {-1, 0}; } // owned by the test

private:
    std::vector<TComponent*> _Inputs, _Outputs;
};

// The console of the CP/M system code: characters written to
// cpm::Console_Port are collected; a write to cpm::Exit_Port marks the exit
// and stops the CPU. Port reads of In_Port answer In_Value. With Offers_Views
// it tells a CPU that asks that it holds nothing in the memory space.
class TTest_Console final : public TBase_Component {
public:
    bool Offers_Views = false;
    uint64_t View_Changes = 1;
    std::string Text;
    std::function<void()> On_Output; // after each console character
    bool Exited = false;
    TCPU* CPU_To_Stop = nullptr;
    uint8_t In_Port = 0x10, In_Value = 0x5A;
    std::vector<std::pair<int64_t, int32_t>> Port_Writes; // every port write but the console's

    const char* Name() override { return "CONSOLE"; }
    tUEC Connect_Input(TComponent* C) override;
    tUEC Connect_Output(TComponent* C) override;
    TComponent* Input_Component(int32_t I) override;
    TComponent* Output_Component(int32_t I) override;
    bool Read(int64_t Address, int32_t Size, int32_t IO_Type) override;
    tUEC Write(int64_t Address, int32_t Value, int32_t Size, int32_t IO_Type) override;
    bool Support_Feature(int32_t ID) override;
    tUEC Examine(int64_t Address, int32_t& Size, void* Buffer, bool Memory) override;
    tUEC Terminate() override { return {-1, 0}; }

private:
    std::vector<TComponent*> _Inputs, _Outputs;
};

// A component library opened with dlopen and closed again (unless the
// environment asks to keep libraries loaded, as the sanitizer runs do).
class TComponent_Library {
public:
    explicit TComponent_Library(const std::string& Path);
    ~TComponent_Library();
    TComponent_Library(const TComponent_Library&) = delete;
    TComponent_Library& operator=(const TComponent_Library&) = delete;

    bool Loaded() const { return _Make_Instance != nullptr; }
    const std::string& Error() const { return _Error; }
    TComponent* Make(int32_t Serial_Number, TUI_Interface* UI) const;

private:
    void* _Handle = nullptr;
    TMake_Instance_Function _Make_Instance = nullptr;
    std::string _Error;
};

// Path of a component library in the build's bin folder.
std::string Component_Path(const std::string& File);

// The host's two connection patterns.
void Connect_One_Way(TComponent* From, TComponent* To); // as a loaded component to the memory
void Connect_Both(TComponent* A, TComponent* B);        // as the script's CONNECT A B

// A CPU component, a memory component and the console, wired as the host
// wires them: the CPU loaded (connected one way to the memory), then
// CONNECT CPU CONSOLE.
class TCPM_Machine {
public:
    TTest_UI UI;
    TTest_Console Console;
    TComponent* CPU_Component = nullptr;
    TCPU* CPU = nullptr;
    TComponent* Memory = nullptr;

    // Memory null: the machine's own TTest_Memory.
    TCPM_Machine(const TComponent_Library& CPU_Library, TComponent* Memory = nullptr);
    // How the memory is connected. Host: as the host connects every loaded
    // component to it (the console too). Alone: as a script's CONNECT CPU RAM
    // connects a memory board, to the CPU only, and the console tells the CPU
    // it holds nothing in memory, so the CPU may use the direct path.
    enum class tWiring { Host, Alone };
    // The memory made from Memory_Library (the default memory library, say),
    // with this machine's host; it ends with the machine.
    TCPM_Machine(const TComponent_Library& CPU_Library, const TComponent_Library& Memory_Library,
                 tWiring Wiring = tWiring::Host);
    ~TCPM_Machine();

    TTest_Memory& Test_Memory() { return _Own_Memory; }
    // Writes bytes through the memory's Deposit.
    void Load(uint16_t Address, const std::vector<uint8_t>& Bytes);
    // Program at 0100h with the CP/M system code; PC 0100h, SP F000h.
    void Load_CPM(const std::vector<uint8_t>& Program);
    // A register through Examine/Deposit in the non-memory space, by name.
    uint32_t Get(const char* Register);
    void Set(const char* Register, uint32_t Value);
    int32_t Register_Number(const char* Register);

private:
    void Wire(tWiring Wiring = tWiring::Host);
    TTest_Memory _Own_Memory;
    bool _Owns_Memory = false;
};
