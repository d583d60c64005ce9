// Probe components for the host tests: real plug-ins the host loads with dlopen, which write
// every call the host makes on them into a journal the tests read through extra exports.
// One source builds several libraries: PROBE_KIND 0 a plain device "PROBE", 1 a CPU "PCPU",
// 3 a memory "PMEM" covering 1000h-10FFh; PROBE_NULL_INSTANCE makes Make_Instance fail.
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "component/Assembler_Interfaces.h"
#include "component/Component_Library.h"
#include "component/Roles.h"
#include "component/UI_Interface.h"

#ifndef PROBE_KIND
#define PROBE_KIND 0
#endif

namespace {

// Shared by every instance in the library. Each entry is "Name#serial call" on its own line, and
// tests read it through Probe_Journal.
std::string Journal;
// Raised by each constructor and lowered by each destructor, so tests can check that the host
// ended every instance.
int Live_Instances = 0;
// Called on each iteration of Run with the owning component and the iteration number. Tests set it
// through Probe_Set_Run_Hook to act in the middle of a run.
void (*Run_Hook)(TComponent* Self, int32_t Iteration) = nullptr;

// Gives "null" for no component and "?" for a component without a name.
std::string Id_Of(TComponent* C) {
    if (C == nullptr)
        return "null";
    const char* Name = C->Name();
    return std::string(Name != nullptr ? Name : "?") + "#" + std::to_string(C->Serial_Number());
}

class TProbe_Assembler final : public TBase_Assembler {
public:
    // The assembler deletes itself, so Terminate must be the last call made on it.
    tUEC Terminate() override {
        delete this;
        return {-1, 0};
    }
    const char* Source_Extensions() override { return "mac|asm"; }
};

class TProbe_Component;

// Keeps a reference to its owning component so it can write to the journal and reach the UI from
// Run.
class TProbe_CPU final : public TBase_CPU {
public:
    explicit TProbe_CPU(TProbe_Component& Owner) : _Owner(Owner) {}
    int32_t Default_Base() override { return Base; }
    TAssembler* Get_Assembler(TMaster_Assembler*) override { return new TProbe_Assembler; }
    bool Halted() override { return Is_Halted; }
    const char* Register_Name(int32_t Index) override;
    int32_t Register_Size(int32_t Index) override;
    const char* Register_Description(int32_t Index) override {
        return Index == 4 ? "S Z - A" : nullptr;
    }
    void Restart() override;
    void Run() override;
    void Step(bool Into) override;
    void Stop() override;

    // Set from a "BASE=" set-up text.
    int32_t Base = 16;
    bool Is_Halted = false;
    bool Stop_Requested = false;
    // Starts at 100h. Restart sets it to 0, and Step and each Run iteration add one.
    uint64_t PC = 0x100;

private:
    TProbe_Component& _Owner;
};

// Only reports the range 1000h to 10FFh. The bytes themselves live in the component's Bytes array,
// which Examine and Deposit use.
class TProbe_Memory final : public TBase_Memory {
public:
    void Get_Address_Range(int64_t& Low, int64_t& High) override {
        Low = 0x1000;
        High = 0x10FF;
    }
};

class TProbe_Component final : public TBase_Component {
public:
    // _CPU receives *this before the component's body runs; it only stores the reference.
    explicit TProbe_Component(int32_t Serial) : _Serial(Serial), _CPU(*this) { ++Live_Instances; }
    ~TProbe_Component() { --Live_Instances; }

    void Log(const std::string& Entry) { Journal += Id_Of(this) + " " + Entry + "\n"; }

    // The UI is kept for Set_Up "FATAL" and for Run's Idle calls.
    tUEC Initialize(TUI_Interface* UI) override {
        _UI = UI;
        return {-1, 0};
    }
    // The entry is logged and the base result is taken before the delete. Only the local Result is
    // used after it.
    tUEC Terminate() override {
        Log("Terminate");
        tUEC Result = TBase_Component::Terminate();
        delete this;
        return Result;
    }
    int32_t Serial_Number() override { return _Serial; }
    int32_t Component_Type() override { return PROBE_KIND; }
    const char* Name() override {
        return PROBE_KIND == 1 ? "PCPU" : PROBE_KIND == 3 ? "PMEM" : "PROBE";
    }
    // Only a CPU-kind probe has a CPU and only a memory-kind probe has a memory; all others return
    // null.
    TCPU* CPU() override { return PROBE_KIND == 1 ? &_CPU : nullptr; }
    TMemory* Memory() override { return PROBE_KIND == 3 ? &_Memory : nullptr; }
    void Set_Tag(intptr_t Value) override { _Tag = Value; }
    intptr_t Get_Tag() override { return _Tag; }
    void Set_Parent(TComponent* C) override {
        _Parent = C;
        Log("Set_Parent");
    }
    TComponent* Get_Parent() override { return _Parent; }
    // Every text is logged first. "BASE=8" sets the CPU's base to 8 through atoi, "FATAL" reports
    // an error with code 3 through the UI, and "FAIL_SAVES" makes later saves fail.
    void Set_Up(const char* P) override {
        std::string Text = P != nullptr ? P : "";
        Log("Set_Up " + Text);
        if (Text.rfind("BASE=", 0) == 0)
            _CPU.Base = std::atoi(Text.c_str() + 5);
        if (Text == "FATAL")
            _UI->Log_Error(this, "cannot start", 3);
        if (Text == "FAIL_SAVES")
            Fail_Saves = true;
    }
    // Saves write a line of text, then fail when set up with FAIL_SAVES.
    tUEC Save_Contents(TCOM_Stream* S) override { return Save(S, "contents"); }
    tUEC Save_State(TCOM_Stream* S) override { return Save(S, "state"); }
    // The text "probe contents" or "probe state" is written even when the save then reports
    // failure with code 7.
    tUEC Save(TCOM_Stream* S, const std::string& What) {
        Log("Save " + What);
        const std::string Text = "probe " + What;
        S->Write(Text.data(), static_cast<int32_t>(Text.size()));
        return Fail_Saves ? tUEC{-1, 7} : tUEC{-1, 0};
    }
    bool Fail_Saves = false;
    void Reset() override { Log("Reset"); }
    // Wakes are counted, not logged.
    void Wake() override { ++Wakes; }

    tUEC Connect_Input(TComponent* C) override { return Connect(_Inputs, C, "Connect_Input"); }
    tUEC Connect_Output(TComponent* C) override { return Connect(_Outputs, C, "Connect_Output"); }
    tUEC Disconnect_Input(TComponent* C) override {
        return Disconnect(_Inputs, C, "Disconnect_Input");
    }
    tUEC Disconnect_Output(TComponent* C) override {
        return Disconnect(_Outputs, C, "Disconnect_Output");
    }
    TComponent* Input_Component(int32_t I) override { return At(_Inputs, I); }
    TComponent* Output_Component(int32_t I) override { return At(_Outputs, I); }

    int32_t Signal_Count() override { return 4; }
    // The returned pointer is into _Text, which the next call of Signal_Name, Get_State_Name or
    // Get_Exception_Description overwrites.
    const char* Signal_Name(int32_t Index) override {
        _Text = "SIG" + std::to_string(Index);
        return _Text.c_str();
    }
    int32_t Signal_Index(const char* Name) override {
        if (Name == nullptr || std::strncmp(Name, "SIG", 3) != 0)
            return -1;
        // "SIG2" gives 2, and "SIG4" gives -1. Non-digits after "SIG" give 0, because atoi reads
        // them as 0.
        const int N = std::atoi(Name + 3);
        return N >= 0 && N < 4 ? N : -1;
    }
    void Signal_Change_Notice(TComponent* Source, int32_t Index, bool Active) override {
        Log("Heard " + Id_Of(Source) + " " + std::to_string(Index) + " " + (Active ? "1" : "0"));
    }
    const char* Get_State_Name(int32_t Index) override {
        _Text = "STATE" + std::to_string(Index);
        return _Text.c_str();
    }
    const char* Get_Exception_Description(int32_t Index) override {
        _Text = "EXC" + std::to_string(Index);
        return _Text.c_str();
    }

    tUEC Examine(int64_t Address, int32_t& Size, void* Buffer, bool Memory) override;
    tUEC Deposit(int64_t Address, int32_t Size, void* Buffer, bool Memory) override;

    TUI_Interface* _UI = nullptr;
    int Wakes = 0;
    uint8_t Bytes[256] = {};

private:
    // A null component is refused without a journal entry. The same component may be added more
    // than once.
    tUEC Connect(std::vector<TComponent*>& List, TComponent* C, const char* What) {
        if (C == nullptr)
            return {-1, Base_Code_Invalid_Component};
        Log(std::string(What) + " " + Id_Of(C));
        List.push_back(C);
        return {-1, 0};
    }
    // Only the first match is removed. An unknown component is reported as not found, with no
    // journal entry.
    tUEC Disconnect(std::vector<TComponent*>& List, TComponent* C, const char* What) {
        for (size_t I = 0; I < List.size(); ++I)
            if (List[I] == C) {
                Log(std::string(What) + " " + Id_Of(C));
                List.erase(List.begin() + static_cast<long>(I));
                return {-1, 0};
            }
        return {-1, Base_Code_Component_Not_Found};
    }
    // An index outside the list gives null.
    static TComponent* At(const std::vector<TComponent*>& List, int32_t I) {
        return I >= 0 && static_cast<size_t>(I) < List.size() ? List[static_cast<size_t>(I)]
                                                               : nullptr;
    }

    int32_t _Serial;
    TProbe_CPU _CPU;
    TProbe_Memory _Memory;
    intptr_t _Tag = 0;
    TComponent* _Parent = nullptr;
    std::vector<TComponent*> _Inputs, _Outputs;
    std::string _Text;
};

// Registers: A (8 bits) 42h, PC (16 bits), WIDE (128 bits, bytes 1..16), BIG (64 bits, all
// ones: above 10^19), F (8 bits, with a description).
const char* TProbe_CPU::Register_Name(int32_t Index) {
    // Indexes 0 to 4 are A, PC, WIDE, BIG and F; any other index gives null.
    static const char* Names[] = {"A", "PC", "WIDE", "BIG", "F"};
    return Index >= 0 && Index < 5 ? Names[Index] : nullptr;
}

int32_t TProbe_CPU::Register_Size(int32_t Index) {
    static const int32_t Sizes[] = {8, 16, 128, 64, 8};
    return Index >= 0 && Index < 5 ? Sizes[Index] : 0;
}

tUEC TProbe_Component::Examine(int64_t Address, int32_t& Size, void* Buffer, bool Memory) {
    auto* Out = static_cast<uint8_t*>(Buffer);
    if (Memory) {
        // A memory read returns one byte from Bytes and leaves Size unchanged. A read outside
        // 1000h-10FFh, or by a probe of another kind, is out of range.
        if (PROBE_KIND != 3 || Address < 0x1000 || Address > 0x10FF)
            return {-1, Base_Code_Address_Out_Of_Range};
        Out[0] = Bytes[Address - 0x1000];
        return {-1, 0};
    }
    if (PROBE_KIND != 1)
        return {-1, Base_Code_Address_Out_Of_Range};
    const int32_t Bits = _CPU.Register_Size(static_cast<int32_t>(Address));
    if (Bits == 0)
        return {-1, Base_Code_Address_Out_Of_Range};
    // The byte count is the bit count rounded up to whole bytes: 8 bits give 1 byte, 16 give 2,
    // 128 give 16, and 64 give 8.
    const int32_t Count = (Bits + 7) / 8; // exactly the register's width
    for (int32_t I = 0; I < Count; ++I) {
        switch (Address) {
        case 0: Out[I] = 0x42; break;
        // PC is written low byte first, so 100h reads as 00 01.
        case 1: Out[I] = static_cast<uint8_t>(_CPU.PC >> (8 * I)); break;
        case 2: Out[I] = static_cast<uint8_t>(I + 1); break;
        case 3: Out[I] = 0xFF; break;
        default: Out[I] = 0x81; break;
        }
    }
    // Size returns the width in bits, not the number of bytes written.
    Size = Bits;
    return {-1, 0};
}

// Only memory writes inside 1000h-10FFh on a memory probe store anything. Every other deposit
// still reports success.
tUEC TProbe_Component::Deposit(int64_t Address, int32_t, void* Buffer, bool Memory) {
    if (Memory && PROBE_KIND == 3 && Address >= 0x1000 && Address <= 0x10FF)
        Bytes[Address - 0x1000] = *static_cast<uint8_t*>(Buffer);
    return {-1, 0};
}

void TProbe_CPU::Restart() {
    _Owner.Log("Restart");
    PC = 0;
}

void TProbe_CPU::Run() {
    _Owner.Log("Run");
    Stop_Requested = false;
    // A run nobody stops ends by itself after ten seconds, so a faulty test cannot hang.
    const auto Give_Up = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // The check after the hook keeps a stop made by the hook from reaching Idle. Idle hands
    // control to the host, which may call Stop.
    for (int32_t I = 0; !Stop_Requested && std::chrono::steady_clock::now() < Give_Up; ++I) {
        ++PC;
        if (Run_Hook != nullptr)
            Run_Hook(&_Owner, I);
        if (Stop_Requested)
            break;
        _Owner._UI->Idle(&_Owner);
    }
    // The entry shows whether Stop ended the run or the time limit did.
    _Owner.Log(Stop_Requested ? "Run returns" : "Run gives up");
}

void TProbe_CPU::Step(bool Into) {
    _Owner.Log(Into ? "Step into" : "Step over");
    ++PC;
}

void TProbe_CPU::Stop() {
    _Owner.Log("Stop");
    Stop_Requested = true;
}

} // namespace

#ifdef PROBE_NULL_INSTANCE
// Built when PROBE_NULL_INSTANCE is defined, so the host gets no instance from this library.
VUX_EXPORT TComponent* Make_Instance(int32_t, TUI_Interface*) { return nullptr; }
#else
VUX_COMPONENT_LIBRARY(TProbe_Component)
#endif

VUX_EXPORT const char* Probe_Journal() { return Journal.c_str(); }
// Clearing lets a test check only the calls made after that point.
VUX_EXPORT void Probe_Clear_Journal() { Journal.clear(); }
VUX_EXPORT int Probe_Live_Instances() { return Live_Instances; }
VUX_EXPORT void Probe_Set_Run_Hook(void (*Hook)(TComponent*, int32_t)) { Run_Hook = Hook; }
// Only a CPU-kind probe returns a CPU, so for other probes nothing changes.
VUX_EXPORT void Probe_Set_Halted(TComponent* C, bool Halted) {
    if (C != nullptr && C->CPU() != nullptr)
        static_cast<TProbe_CPU*>(C->CPU())->Is_Halted = Halted;
}
