// The test machine's host, memory, console and library loader.
#include "Component_Harness.h"

#include "component/Direct_View.h"
#include "component/Library_Release.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>

// ---------------------------------------------------------------- host

void TTest_UI::Idle(TComponent*) {
    // Idle_Count grows before On_Idle runs, so the hook already sees the new count.
    ++Idle_Count;
    if (On_Idle) On_Idle();
}

// Every breakpoint address is recorded. The CPU is stopped only when Stop_On_Breakpoint is set and
// CPU_To_Stop is known, and the same flag is returned as the answer.
bool TTest_UI::Breakpoint_Notice(int64_t Address, bool, int32_t, TComponent*) {
    Breakpoints.push_back(Address);
    if (Stop_On_Breakpoint && CPU_To_Stop) CPU_To_Stop->Stop();
    return Stop_On_Breakpoint;
}

// Every watchpoint is recorded. Unlike a breakpoint, it always stops CPU_To_Stop when one is set.
void TTest_UI::Watchpoint_Notice(int64_t Address, int32_t Access, intptr_t, TComponent*,
                                 bool Memory, bool Internal, bool Port) {
    Watchpoints.push_back({Address, Access, Memory, Internal, Port});
    if (CPU_To_Stop) CPU_To_Stop->Stop();
}

void TTest_UI::Log_Error(TComponent*, const char* Text, int32_t) {
    // A null text is kept as an empty string, so Errors holds one entry per report.
    Errors.push_back(Text ? Text : "");
}

void TTest_UI::Log_Trace(TComponent*, const char* Description) {
    Traces.push_back(Description ? Description : "");
}

void TTest_UI::Signal_Change_Notice(TComponent*, int32_t Index, bool Active) {
    Signal_Changes.emplace_back(Index, Active);
}

void TTest_UI::State_Change_Notice(TComponent*, int32_t Index, bool Active) {
    State_Changes.emplace_back(Index, Active);
}

// ---------------------------------------------------------------- peers

namespace {
// Adds C at most once. A null C is refused with a nonzero code; a duplicate leaves the list
// unchanged and still succeeds.
tUEC Add(std::vector<TComponent*>& List, TComponent* C) {
    if (!C) return {-1, 6};
    if (std::find(List.begin(), List.end(), C) == List.end()) List.push_back(C);
    return {-1, 0};
}
// Removing a component that is not listed changes nothing and returns a nonzero code.
tUEC Remove(std::vector<TComponent*>& List, TComponent* C) {
    auto At = std::find(List.begin(), List.end(), C);
    if (At == List.end()) return {-1, 2};
    List.erase(At);
    return {-1, 0};
}
// A negative or too-large index gives null, so a caller can walk the peers until the first null.
TComponent* At(const std::vector<TComponent*>& List, int32_t I) {
    return I >= 0 && size_t(I) < List.size() ? List[size_t(I)] : nullptr;
}
} // namespace

// ---------------------------------------------------------------- memory

// A new or lost peer may now miss, or no longer need, the answer copies.
tUEC TTest_Memory::Connect_Input(TComponent* C) { return ++View_Changes, Add(_Inputs, C); }
// View_Changes is bumped before the list changes, even when Add or Remove refuses, so any view
// handed out earlier sees a new count.
tUEC TTest_Memory::Connect_Output(TComponent* C) { return ++View_Changes, Add(_Outputs, C); }
tUEC TTest_Memory::Disconnect_Input(TComponent* C) { return ++View_Changes, Remove(_Inputs, C); }
tUEC TTest_Memory::Disconnect_Output(TComponent* C) { return ++View_Changes, Remove(_Outputs, C); }
TComponent* TTest_Memory::Input_Component(int32_t I) { return At(_Inputs, I); }
TComponent* TTest_Memory::Output_Component(int32_t I) { return At(_Outputs, I); }

// Only memory-space reads of 0000h–FFFFh are answered; others return false. The byte is not
// returned but delivered through Write to every output, then every input, with Size and IO_Type
// passed on.
bool TTest_Memory::Read(int64_t Address, int32_t Size, int32_t IO_Type) {
    if (IO_Type != IO_Type_Memory || Address < 0 || Address > 0xFFFF) return false;
    ++Reads;
    const int32_t Value = Bytes[Address];
    for (TComponent* C : _Outputs)
        C->Write(Address, Value, Size, IO_Type);
    for (TComponent* C : _Inputs)
        C->Write(Address, Value, Size, IO_Type);
    return true;
}

// Writes outside the memory space or range are dropped, yet still report success.
tUEC TTest_Memory::Write(int64_t Address, int32_t Value, int32_t, int32_t IO_Type) {
    if (IO_Type == IO_Type_Memory && Address >= 0 && Address <= 0xFFFF) {
        ++Writes;
        Bytes[Address] = uint8_t(Value);
    }
    return {-1, 0};
}

bool TTest_Memory::Support_Feature(int32_t ID) { return Offers_Views && ID == Feature_Direct_View; }

// A non-null result from Direct_View_Request_Of marks a view request. Otherwise this is a plain
// examine of one byte.
tUEC TTest_Memory::Examine(int64_t Address, int32_t& Size, void* Buffer, bool Memory) {
    if (tDirect_View* View = Direct_View_Request_Of(Size, Buffer, Memory)) {
        // The view keeps a pointer to View_Changes to follow later connection changes. Access
        // starts at Bus and is raised to Read_Write only below.
        View->Changes = &View_Changes;
        View->Access = tDirect_Access::Bus;
        if (Address < 0 || Address > 0xFFFF) {
            View->Access = tDirect_Access::Absent;
            return {-1, 0};
        }
        // Alone holds when every peer is the asker, so no other peer would miss a bus answer. It
        // is also true with no peers at all, which is why Answered is checked as well.
        const bool Alone = std::all_of(_Inputs.begin(), _Inputs.end(),
                                       [&](TComponent* C) { return C == View->Asker; }) &&
                           std::all_of(_Outputs.begin(), _Outputs.end(),
                                       [&](TComponent* C) { return C == View->Asker; });
        const bool Answered =
            std::find(_Inputs.begin(), _Inputs.end(), View->Asker) != _Inputs.end() ||
            std::find(_Outputs.begin(), _Outputs.end(), View->Asker) != _Outputs.end();
        // The window must end within 64 KiB. Length 100h at FF00h fits, since FF00h+100h = 10000h;
        // at FF01h it does not, and the view stays at Bus.
        if (Alone && Answered && Address + View->Length <= 0x10000) {
            View->Bytes = Bytes + Address;
            View->Access = tDirect_Access::Read_Write;
        }
        return {-1, 0};
    }
    // A non-memory examine or an out-of-range address fails with a nonzero code. Otherwise one
    // byte is copied, whatever Size says.
    if (!Memory || Address < 0 || Address > 0xFFFF) return {-1, 5};
    *static_cast<uint8_t*>(Buffer) = Bytes[Address];
    return {-1, 0};
}

// Size is ignored and one byte is written. Unlike Write, this is not counted in Writes, and bad
// spaces or addresses still report success.
tUEC TTest_Memory::Deposit(int64_t Address, int32_t, void* Buffer, bool Memory) {
    if (Memory && Address >= 0 && Address <= 0xFFFF)
        Bytes[Address] = *static_cast<uint8_t*>(Buffer);
    return {-1, 0};
}

// ---------------------------------------------------------------- console

bool TTest_Console::Support_Feature(int32_t ID) {
    return Offers_Views && ID == Feature_Direct_View;
}

// A view request is always answered Absent, telling the asker the console holds nothing in that
// space; any other examine fails.
tUEC TTest_Console::Examine(int64_t, int32_t& Size, void* Buffer, bool Memory) {
    if (tDirect_View* View = Direct_View_Request_Of(Size, Buffer, Memory)) {
        View->Changes = &View_Changes;
        View->Access = tDirect_Access::Absent;
        return {-1, 0};
    }
    return {-1, 5};
}

tUEC TTest_Console::Connect_Input(TComponent* C) { return Add(_Inputs, C); }
tUEC TTest_Console::Connect_Output(TComponent* C) { return Add(_Outputs, C); }
TComponent* TTest_Console::Input_Component(int32_t I) { return At(_Inputs, I); }
TComponent* TTest_Console::Output_Component(int32_t I) { return At(_Outputs, I); }

// Only port reads of In_Port are answered: In_Value goes through Write to outputs, then inputs, in
// the same order the memory uses.
bool TTest_Console::Read(int64_t Address, int32_t Size, int32_t IO_Type) {
    if (IO_Type != IO_Type_Port || Address != In_Port) return false;
    for (TComponent* C : _Outputs)
        C->Write(Address, In_Value, Size, IO_Type);
    for (TComponent* C : _Inputs)
        C->Write(Address, In_Value, Size, IO_Type);
    return true;
}

// Memory-space writes are ignored. A Console_Port character goes to Text and fires On_Output but
// is not put in Port_Writes. Every other port write is recorded, and Exit_Port also sets Exited
// and stops the CPU, as the system code's OUT at 0000h does on a warm boot.
tUEC TTest_Console::Write(int64_t Address, int32_t Value, int32_t, int32_t IO_Type) {
    if (IO_Type != IO_Type_Port) return {-1, 0};
    if (Address == cpm::Console_Port) {
        Text += char(Value);
        if (On_Output) On_Output();
        return {-1, 0};
    }
    Port_Writes.emplace_back(Address, Value);
    if (Address == cpm::Exit_Port) {
        Exited = true;
        if (CPU_To_Stop) CPU_To_Stop->Stop();
    }
    return {-1, 0};
}

// ---------------------------------------------------------------- libraries

TComponent_Library::TComponent_Library(const std::string& Path) {
    // With RTLD_NOW, unresolved symbols make the open fail here rather than later. The dlerror
    // text is kept, with a fallback when it gives none.
    _Handle = dlopen(Path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!_Handle) {
        const char* Why = dlerror();
        _Error = Why ? Why : "cannot open " + Path;
        return;
    }
    // Loaded() depends only on this lookup; a failed open leaves _Make_Instance null too.
    _Make_Instance = reinterpret_cast<TMake_Instance_Function>(dlsym(_Handle, "Make_Instance"));
    if (!_Make_Instance) _Error = "no Make_Instance in " + Path;
}

TComponent_Library::~TComponent_Library() {
    // The handle is passed on even when the open failed and it is null.
    Release_Component_Library(_Handle);
}

TComponent* TComponent_Library::Make(int32_t Serial_Number, TUI_Interface* UI) const {
    // Without Make_Instance this yields null instead of calling through a null pointer.
    return _Make_Instance ? _Make_Instance(Serial_Number, UI) : nullptr;
}

std::string Component_Path(const std::string& File) {
#ifdef VUX_BIN_DIR
    // VUX_BIN_DIR is a build-time define; without it, the bare file name is used.
    return std::string(VUX_BIN_DIR) + "/" + File;
#else
    return File;
#endif
}

// From lists To as an output and To lists From as an input; nothing connects back.
void Connect_One_Way(TComponent* From, TComponent* To) {
    From->Connect_Output(To);
    To->Connect_Input(From);
}

// Each side ends up listing the other as both input and output.
void Connect_Both(TComponent* A, TComponent* B) {
    A->Connect_Output(B);
    B->Connect_Input(A);
    A->Connect_Input(B);
    B->Connect_Output(A);
}

// ---------------------------------------------------------------- machine

TCPM_Machine::TCPM_Machine(const TComponent_Library& CPU_Library, TComponent* Memory_Component) {
    // A null Memory_Component selects _Own_Memory. _Owns_Memory stays false, so the destructor
    // never terminates memory it did not make.
    Memory = Memory_Component ? Memory_Component : &_Own_Memory;
    CPU_Component = CPU_Library.Make(0, &UI);
    Wire();
}

TCPM_Machine::TCPM_Machine(const TComponent_Library& CPU_Library,
                           const TComponent_Library& Memory_Library, tWiring Wiring) {
    // If the library makes no memory, the test memory stands in and is not terminated. The memory
    // gets serial 0, the CPU serial 1.
    Memory = Memory_Library.Make(0, &UI);
    _Owns_Memory = Memory != nullptr;
    if (!Memory) Memory = &_Own_Memory;
    CPU_Component = CPU_Library.Make(1, &UI);
    Wire(Wiring);
}

// As the host wires them: each loaded component connects itself one way to
// the memory, then the script's CONNECT CPU CONSOLE. Alone: CONNECT CPU
// MEMORY instead of the host's connections.
void TCPM_Machine::Wire(tWiring Wiring) {
    // Without a CPU component nothing is wired and CPU stays null, so Load_CPM, Get and Set need
    // CPU_Component checked first.
    if (!CPU_Component) return;
    CPU = CPU_Component->CPU();
    UI.CPU_To_Stop = CPU;
    Console.CPU_To_Stop = CPU;
    // Alone makes the CPU the memory's only peer, which TTest_Memory needs before lending a view.
    // Host connects CPU and console one way, so the memory has two inputs and keeps answering on
    // the bus.
    if (Wiring == tWiring::Alone) {
        Connect_Both(CPU_Component, Memory);
        Console.Offers_Views = true;
    } else {
        Connect_One_Way(CPU_Component, Memory);
        Connect_One_Way(&Console, Memory);
    }
    Connect_Both(CPU_Component, &Console);
}

// Unloading as the host does: connections undone, then the components end.
TCPM_Machine::~TCPM_Machine() {
    // Connections are undone before Terminate. In Alone wiring the console was never a memory
    // input; the returned code is ignored.
    Memory->Disconnect_Input(&Console);
    if (CPU_Component) {
        Memory->Disconnect_Input(CPU_Component);
        Memory->Disconnect_Output(CPU_Component);
        CPU_Component->Terminate();
    }
    if (_Owns_Memory) Memory->Terminate();
}

// Each byte goes through Deposit with Size 8, and the address wraps at 64 KiB: three bytes at
// FFFFh land at FFFFh, 0000h and 0001h.
void TCPM_Machine::Load(uint16_t Address, const std::vector<uint8_t>& Bytes) {
    for (size_t I = 0; I < Bytes.size(); ++I) {
        uint8_t Byte = Bytes[I];
        Memory->Deposit(uint16_t(Address + I), 8, &Byte, true);
    }
}

// Memory is not cleared first, so bytes from earlier loads stay where the program and patches do
// not cover them.
void TCPM_Machine::Load_CPM(const std::vector<uint8_t>& Program) {
    Load(cpm::Program_Start, Program);
    for (const cpm::TPatch& P : cpm::System_Code())
        Load(P.Address, P.Bytes);
    CPU->Set_Current_Address(0, true, cpm::Program_Start);
    Set("SP", 0xF000);
}

// Registers are numbered from 0 until Register_Size gives 0 or less; an unknown name gives -1.
int32_t TCPM_Machine::Register_Number(const char* Register) {
    for (int32_t I = 0; CPU->Register_Size(I) > 0; ++I)
        if (std::strcmp(CPU->Register_Name(I), Register) == 0) return I;
    return -1;
}

// The register is examined by number in the non-memory space into a zeroed 64-bit buffer, with
// Size from Register_Size; the low 32 bits are returned.
uint32_t TCPM_Machine::Get(const char* Register) {
    const int32_t N = Register_Number(Register);
    uint64_t Value = 0;
    int32_t Size = CPU->Register_Size(N);
    CPU_Component->Examine(N, Size, &Value, false);
    return uint32_t(Value);
}

// The value is widened to a 64-bit buffer and deposited with the register's own size.
void TCPM_Machine::Set(const char* Register, uint32_t Value) {
    const int32_t N = Register_Number(Register);
    uint64_t V = Value;
    CPU_Component->Deposit(N, CPU->Register_Size(N), &V, false);
}
