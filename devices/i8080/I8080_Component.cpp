// The I8080 component: contract operations, the run loop and the roles.
#include "I8080_Component.h"

#include "I8080_Assembler.h"
#include "I8080_Disassembler.h"
#include "I8080_Setup.h"

#include "component/Component_Library.h"
#include "component/Dump_Headers.h"
#include "foundation/Debug_Tree.h"
#include "foundation/Error_Facility.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <thread>

namespace {

using TClock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// How often Run gives the host its time, and how much a slice may run when
// the clock is not paced (about a millisecond on this machine kind).
constexpr auto Idle_Interval = 10ms;
// Cycles per slice when no clock speed is set. Paced runs also use it as a cap: a slice runs at
// most min(kHz, Flat_Out_Slice) cycles past what is due. kHz cycles are one millisecond at that
// clock, so at 2000 kHz a slice reaches 2000 cycles ahead, and the cap only matters for clocks
// above 1,000,000 kHz.
constexpr uint64_t Flat_Out_Slice = 1'000'000;

// This library's code table: the common component texts and one of its own.
constexpr const char* I8080_Error_Texts[] = {
    "Success",
    "Invalid range",
    "Component not found",
    "No matching watchpoint",
    "Access violation",
    "Address out of range",
    "Invalid component",
    "Memory exhausted",
    "Invalid state file",
};

// The library's error-text provider, created when the library is loaded.
TComponent_Error_Interface I8080_Error_Interface(VUX_Library_Facility, "I8080", I8080_Error_Texts);

// State file marks: "80" 'C' and the record's version.
constexpr uint16_t State_Signature = 0x8080;
constexpr uint8_t State_Subsignature = 'C';
constexpr uint8_t State_Version = 1;
// Byte layout of the record: A F B C D E H L in bytes 0 to 7, SP at 8 and PC at 10 (each low byte
// first), the INTE, EI delay, halted and INT request flags at 12 to 15, and the cycle count
// little-endian in 16 to 23. Header.Stamp carries this size, and Restore_State refuses any other
// size.
constexpr int State_Record_Size = 24;

// Case-insensitive equality. A null on either side never matches, and both strings must end
// together, so "IN" does not match "INT".
bool Same_Text(const char* A, const char* B) {
    if (!A || !B) return false;
    while (*A && *B)
        if (std::toupper(uint8_t(*A++)) != std::toupper(uint8_t(*B++))) return false;
    return *A == *B;
}

using TCore = TI8080_Core<TI8080_Component_Bus>;

// The register file as data: name, width, description, the core registers a
// watchpoint on it covers, and how to read and write it.
struct TRegister_Info {
    const char* Name;
    int32_t Size;
    const char* Description;
    // Bit mask of core register numbers built with Reg_Bit. Report_Register_Watch tests it against
    // the registers an opcode reads or writes.
    uint16_t Core_Registers;
    uint32_t (*Get)(const TCore&);
    // Null for INTE; Deposit handles INTE itself before it would reach this.
    void (*Set)(TCore&, uint32_t);
};

// One bit per core register number, so the number must stay below 16 to fit the uint16_t.
constexpr uint16_t Reg_Bit(int R) { return uint16_t(1u << R); }

// Entry for a plain 8-bit register that has no description.
#define VUX_REG8(NAME, FIELD, CORE)                                                                \
    {                                                                                              \
        NAME, 8, nullptr, Reg_Bit(CORE), [](const TCore& C) -> uint32_t { return C.R.FIELD; },     \
            [](TCore& C, uint32_t V) { C.R.FIELD = uint8_t(V); }                                   \
    }

// Indexed by register address: Examine, Deposit, the register watchpoints and Register_Name all
// use the index directly, and Deposit compares it with I8080_Register_INTE. The order must
// therefore agree with those constants. F's setter masks with 0xD7 and forces Flag_One, so bits 3
// and 5 can never be set through it.
const TRegister_Info Registers[I8080_Register_Count] = {
    VUX_REG8("A", A, I8080_Reg_A),
    {"F", 8, "S Z - A - P - C", Reg_Bit(I8080_Reg_F),
     [](const TCore& C) -> uint32_t { return C.R.F; },
     [](TCore& C, uint32_t V) { C.R.F = uint8_t((V & 0xD7) | Flag_One); }},
    VUX_REG8("B", B, I8080_Reg_B),
    VUX_REG8("C", C, I8080_Reg_C),
    VUX_REG8("D", D, I8080_Reg_D),
    VUX_REG8("E", E, I8080_Reg_E),
    VUX_REG8("H", H, I8080_Reg_H),
    VUX_REG8("L", L, I8080_Reg_L),
    {"SP", 16, nullptr, Reg_Bit(I8080_Reg_SP), [](const TCore& C) -> uint32_t { return C.R.SP; },
     [](TCore& C, uint32_t V) { C.R.SP = uint16_t(V); }},
    {"PC", 16, nullptr, Reg_Bit(I8080_Reg_PC), [](const TCore& C) -> uint32_t { return C.R.PC; },
     [](TCore& C, uint32_t V) { C.R.PC = uint16_t(V); }},
    {"BC", 16, nullptr, uint16_t(Reg_Bit(I8080_Reg_B) | Reg_Bit(I8080_Reg_C)),
     [](const TCore& C) -> uint32_t { return C.Get_BC(); },
     [](TCore& C, uint32_t V) { C.Set_BC(uint16_t(V)); }},
    {"DE", 16, nullptr, uint16_t(Reg_Bit(I8080_Reg_D) | Reg_Bit(I8080_Reg_E)),
     [](const TCore& C) -> uint32_t { return C.Get_DE(); },
     [](TCore& C, uint32_t V) { C.Set_DE(uint16_t(V)); }},
    {"HL", 16, nullptr, uint16_t(Reg_Bit(I8080_Reg_H) | Reg_Bit(I8080_Reg_L)),
     [](const TCore& C) -> uint32_t { return C.Get_HL(); },
     [](TCore& C, uint32_t V) { C.Set_HL(uint16_t(V)); }},
    {"PSW", 16, "A and S Z - A - P - C", uint16_t(Reg_Bit(I8080_Reg_A) | Reg_Bit(I8080_Reg_F)),
     [](const TCore& C) -> uint32_t { return C.Get_PSW(); },
     [](TCore& C, uint32_t V) { C.Set_PSW(uint16_t(V)); }},
    // INTE is changed through the core so the output signal follows.
    {"INTE", 1, "interrupts enabled", 0, [](const TCore& C) -> uint32_t { return C.R.Int_Enable; },
     nullptr},
};
#undef VUX_REG8

struct TSignal_Info {
    const char* Name;
    bool Out;
};
// Indexed by I8080_Signal_INT and I8080_Signal_INTE, as Get_Signal's switch expects. Out marks
// INTE as the CPU's output.
const TSignal_Info Signals[I8080_Signal_Count] = {{"INT", false}, {"INTE", true}};

// Profiler domains.
enum : int32_t { Domain_Instructions, Domain_Addresses, Domain_Count };
// Indexed by the domain enum; Domain_Name range-checks before reading it.
const char* const Domain_Names[Domain_Count] = {"Instructions", "Addresses"};

std::string Hex(unsigned Value, int Digits) {
    char Text[16];
    // Upper-case hex, zero-padded to Digits. 16 bytes hold any unsigned value.
    std::snprintf(Text, sizeof Text, "%0*X", Digits, Value);
    return Text;
}

// Registers as a trace line shows them; flags as S Z A P C letters or "-".
std::string Register_Text(const TI8080_Registers& R) {
    // Five flag letters plus the terminator.
    char Flags[6] = {R.F & Flag_S ? 'S' : '-', R.F & Flag_Z ? 'Z' : '-',  R.F & Flag_AC ? 'A' : '-',
                     R.F & Flag_P ? 'P' : '-', R.F & Flag_CY ? 'C' : '-', 0};
    char Text[96];
    // Each pair is printed as two bytes side by side, high first, so B=12 and C=34 shows as
    // BC=1234.
    std::snprintf(Text, sizeof Text, "A=%02X BC=%02X%02X DE=%02X%02X HL=%02X%02X SP=%04X F=%s", R.A,
                  R.B, R.C, R.D, R.E, R.H, R.L, R.SP, Flags);
    return Text;
}

} // namespace

// ---------------------------------------------------------------- roles

class TI8080_Component::TCPU_Role final : public TBase_CPU {
public:
    // Adapts the host's CPU interface onto the owning component. Space indexes and virtual-address
    // flags are ignored because there is one 64K memory space. Calls that can fail go through the
    // owner's Guard, together with the code to return in their place.
    explicit TCPU_Role(TI8080_Component& Owner) : _Owner(Owner) {}

    bool Big_Endian() override { return false; }
    tUEC Cancel_Breakpoint(int64_t Address, int32_t, bool) override {
        return _Owner.Guard(_Owner.Code(I8080_Code_No_Match),
                            [&] { return _Owner.Cancel_Breakpoint(Address); });
    }
    tUEC Clear_Internal_Watchpoint(int64_t Address, bool Memory, int32_t Access) override {
        return _Owner.Clear_Internal_Watchpoint(Address, Memory, Access);
    }
    int32_t Default_Base() override { return 16; }
    tUEC Disassemble(int64_t Address, int32_t Radix, int32_t Count, TCOM_Stream* Stream) override {
        return _Owner.Guard(_Owner.Code(I8080_Code_Invalid_Range),
                            [&] { return _Owner.Disassemble(Address, Radix, Count, Stream); });
    }
    int32_t Facility_Code() override { return VUX_Library_Facility; }
    // Each call makes a new assembler bound to the given master.
    TAssembler* Get_Assembler(TMaster_Assembler* Master) override {
        return _Owner.Guard<TAssembler*>(nullptr, [&]() -> TAssembler* {
            auto* Assembler = new TI8080_Assembler();
            Assembler->Initialize(Master);
            return Assembler;
        });
    }
    int32_t Get_Clock_Speed() override { return _Owner.Get_Clock_Speed(); }
    int64_t Get_Current_Address(int32_t, bool) override { return _Owner.Get_Current_Address(); }
    int64_t Get_Low_Memory() override { return 0; }
    // Full 16-bit address space and 8-bit port space.
    int64_t Get_High_Memory() override { return 0xFFFF; }
    int64_t Get_Low_Port() override { return 0; }
    int64_t Get_High_Port() override { return 0xFF; }
    int64_t Get_Low_Virtual_Memory(int32_t) override { return 0; }
    int64_t Get_High_Virtual_Memory(int32_t) override { return 0xFFFF; }
    void Halt() override {
        _Owner.Guard_Void([&] { _Owner.Halt(); });
    }
    bool Halted() override { return _Owner.Halted(); }
    const char* Memory_Space_Description(int32_t Index, bool) override {
        // Only index 0 names a space, the single memory.
        return Index == 0 ? "Memory" : nullptr;
    }
    int32_t Page_Size() override { return 0; }
    const char* Register_Description(int32_t Index) override {
        return _Owner.Register_Description(Index);
    }
    const char* Register_Name(int32_t Index) override { return _Owner.Register_Name(Index); }
    int32_t Register_Size(int32_t Index) override { return _Owner.Register_Size(Index); }
    void Restart() override {
        _Owner.Guard_Void([&] { _Owner.Restart(); });
    }
    void Run() override {
        _Owner.Guard_Void([&] { _Owner.Run(); });
    }
    void Run_From_Stream(TCOM_Stream* Stream) override {
        _Owner.Guard_Void([&] { _Owner.Run_From_Stream(Stream); });
    }
    tUEC Set_Breakpoint(int64_t Address, int32_t, bool) override {
        return _Owner.Guard(_Owner.Code(I8080_Code_Invalid_Range),
                            [&] { return _Owner.Set_Breakpoint(Address); });
    }
    void Set_Clock_Speed(int32_t Value) override { _Owner.Set_Clock_Speed(Value); }
    void Set_Current_Address(int32_t, bool, int64_t Address) override {
        _Owner.Guard_Void([&] { _Owner.Set_Current_Address(Address); });
    }
    tUEC Set_Internal_Watchpoint(int64_t Address, bool Memory, int32_t Access) override {
        return _Owner.Set_Internal_Watchpoint(Address, Memory, Access);
    }
    void Step(bool Into) override {
        _Owner.Guard_Void([&] { _Owner.Step(Into); });
    }
    void Stop() override { _Owner.Stop(); }
    bool Support_Virtual_Address() override { return false; }
    int64_t Top_Of_Stack(int32_t Index) override { return _Owner.Top_Of_Stack(Index); }
    // Identity mapping, since Support_Virtual_Address is false.
    int64_t Translate(int32_t, int64_t Address) override { return Address; }
    int32_t Version() override { return VUX_Interface_Version; }

private:
    TI8080_Component& _Owner;
};

// Exposes the owner's instruction and address counts through the host's profiler interface.
class TI8080_Component::TProfiler_Role final : public TProfiler {
public:
    explicit TProfiler_Role(TI8080_Component& Owner) : _Owner(Owner) {}
    void Clear(int32_t Domain) override { _Owner.Profiler_Clear(Domain); }
    const char* Domain_Name(int32_t Index) override {
        return Index >= 0 && Index < Domain_Count ? Domain_Names[Index] : nullptr;
    }
    const char* Report_Line(int32_t Domain, int32_t Index) override {
        return _Owner.Guard<const char*>(
            nullptr, [&] { return _Owner.Profiler_Report_Line(Domain, Index); });
    }
    int32_t Version() override { return VUX_Interface_Version; }

private:
    TI8080_Component& _Owner;
};

// ---------------------------------------------------------------- the core's callbacks

void TI8080_Component_Bus::Halt() {
    // The core calls this on HLT. Check_Views runs after the notice because the host's handler may
    // have changed a peer whose pages are lent.
    Owner->Core_Halted();
    Check_Views(); // the host heard of it
}
void TI8080_Component_Bus::Interrupt_Enable(bool On) {
    Owner->Core_Interrupt_Enable(On);
    Check_Views();
}

// ---------------------------------------------------------------- direct path

void TI8080_Component_Bus::Forget_Views() {
    // Drops every lent page. When direct access is on, Ask_First makes each page ask the peers
    // again on its next access. Seen takes each watched counter's current value, so only later
    // changes count; this dereferences every watch, which is why Set_Peers clears Watches first.
    Read_Page.fill(nullptr);
    Write_Page.fill(nullptr);
    Ask_First.fill(Direct);
    Lent_Pages = 0;
    for (TWatch& W : Watches)
        W.Seen = *W.Changes;
}

void TI8080_Component_Bus::Set_Peers(std::vector<TComponent*> New_Peers) {
    // Peers are kept in bus order: Fill and Peek ask them front to back.
    Peers = std::move(New_Peers);
    Watches.clear(); // the old peers' counters may be gone with them
    Forget_Views();
}

void TI8080_Component_Bus::Set_Direct(bool On) {
    Direct = On;
    Forget_Views();
}

// One watch per counter pointer; a repeat is ignored. The counter's present value is the baseline.
void TI8080_Component_Bus::Watch(const uint64_t* Changes) {
    for (const TWatch& W : Watches)
        if (W.Changes == Changes) return;
    Watches.push_back({Changes, *Changes});
}

// The high bits of the address choose the page. Once filled, a lent page is read straight from the
// peer's bytes; otherwise the read goes out over the bus.
uint8_t TI8080_Component_Bus::Read_First(uint16_t Address) {
    const int Page = Address >> Page_Bits;
    Fill(Page);
    if (const uint8_t* Bytes = Read_Page[size_t(Page)]) return Bytes[Address & Page_Mask];
    return Request(Address, IO_Type_Memory);
}

void TI8080_Component_Bus::Write_First(uint16_t Address, uint8_t Value) {
    const int Page = Address >> Page_Bits;
    Fill(Page);
    if (uint8_t* Bytes = Write_Page[size_t(Page)])
        Bytes[Address & Page_Mask] = Value;
    else
        Store(Address, Value, IO_Type_Memory);
}

// True when the fast loop can run on the bus alone. Direct access off always gives true. Any page
// already lent gives false at once; otherwise every page not yet asked is filled first, and the
// result is whether any was lent.
bool TI8080_Component_Bus::Lends_Nothing() {
    if (!Direct) return true;
    if (Lent_Pages != 0) return false;
    for (int Page = 0; Page < Page_Count; ++Page)
        if (Ask_First[size_t(Page)]) Fill(Page);
    return Lent_Pages == 0;
}

// Asks every peer in bus order about the page. Reads stop at the first peer
// that answers, so only the peers before the owner must hold nothing there;
// writes reach every peer, so all the others must.
void TI8080_Component_Bus::Fill(int Page) {
    // Stale views are dropped before this page is asked. Clearing Ask_First means the page is
    // asked once, until the views are forgotten.
    Check_Views();
    Ask_First[size_t(Page)] = false;
    const int64_t Base = int64_t(Page) << Page_Bits;
    uint8_t* Bytes = nullptr;
    bool Writable = false;
    for (size_t I = 0; I < Peers.size(); ++I) {
        tDirect_View View;
        View.Asker = Owner;
        View.Length = int64_t(1) << Page_Bits;
        const bool Answered = Ask_Direct_View(Peers[I], Base, View);
        if (Answered) Watch(View.Changes);
        // A peer that answers Absent is skipped. For example, with [ROM read-only, RAM absent] the
        // ROM's bytes become the read view and the write view stays null.
        if (Answered && View.Access == tDirect_Access::Absent) continue;
        if (Bytes != nullptr) { // another peer may look at writes here
            Writable = false;
            break;
        }
        if (View.Access != tDirect_Access::Read_Only && View.Access != tDirect_Access::Read_Write)
            return; // this peer answers reads over the bus
        // The first peer that lends bytes supplies the read view. A later non-absent peer leaves
        // reads there but removes the write view, so writes go through the bus.
        Bytes = View.Bytes;
        Writable = View.Access == tDirect_Access::Read_Write;
    }
    Read_Page[size_t(Page)] = Bytes;
    Write_Page[size_t(Page)] = Writable ? Bytes : nullptr;
    // Lent_Pages counts pages with a read view; Lends_Nothing relies on it.
    if (Bytes != nullptr) ++Lent_Pages;
}

void TI8080_Component::Core_Halted() {
    // Setting _Attention makes the fast loop leave after the current instruction. State 0 is
    // "Halted" in Get_State_Name.
    _Attention = true;
    if (UI()) UI()->State_Change_Notice(this, 0, true);
}

void TI8080_Component::Core_Interrupt_Enable(bool On) {
    // Whether INTE is on decides if a pending INT needs the slow path.
    Update_Attention();
    if (UI()) UI()->Signal_Change_Notice(this, I8080_Signal_INTE, On);
}

// ---------------------------------------------------------------- life

TI8080_Component::TI8080_Component(int32_t Serial_Number)
    : TDevice_Component(Serial_Number, I8080_Description),
      _CPU_Role(std::make_unique<TCPU_Role>(*this)),
      _Profiler_Role(std::make_unique<TProfiler_Role>(*this)) {
    // One counter per mnemonic, indexed by I8080_Mnemonic_Index.
    _Mnemonic_Counts.assign(size_t(I8080_Mnemonic_Count()), 0);
}

TI8080_Component::~TI8080_Component() = default;

tUEC TI8080_Component::Initialize(TUI_Interface* UI) {
    const tUEC Result = TDevice_Component::Initialize(UI);
    // The base initialization may change tracing or profiling, which feed _Hooks.
    Update_Attention();
    return Result;
}

TCPU* TI8080_Component::CPU() { return _CPU_Role.get(); }
TProfiler* TI8080_Component::Profiler() { return _Profiler_Role.get(); }

// ---------------------------------------------------------------- connections

void TI8080_Component::Peers_Changed() {
    // Outputs first, then any input not already listed. This order is the bus order.
    std::vector<TComponent*> Peers = Outputs();
    for (TComponent* C : Inputs())
        if (std::find(Peers.begin(), Peers.end(), C) == Peers.end()) Peers.push_back(C);
    _Bus.Set_Peers(std::move(Peers));
}

// Reads memory for tracing, profiling and disassembly with Examine, outside the bus path. The
// first peer that succeeds wins, and 0xFF means no peer answered.
uint8_t TI8080_Component::Peek(uint16_t Address) {
    for (TComponent* Peer : _Bus.Peers) {
        uint64_t Value = 0;
        int32_t Size = 8;
        if (Peer->Examine(Address, Size, &Value, true).Code == 0) return uint8_t(Value);
    }
    return 0xFF;
}

tUEC TI8080_Component::Write_String(int64_t Address, const char* Value, int32_t Size,
                                    int32_t IO_Type) {
    // Writes Size bytes one at a time, zeros included. A null Value writes nothing, and the result
    // is always success.
    for (int32_t I = 0; Value && I < Size; ++I)
        Write(Address + I, uint8_t(Value[I]), 8, IO_Type);
    return Code(0);
}

// ---------------------------------------------------------------- registers

tUEC TI8080_Component::Examine(int64_t Address, int32_t& Size, void* Buffer, bool Memory) {
    // The CPU holds no memory of its own.
    if (Memory || Address < 0 || Address >= I8080_Register_Count || !Buffer)
        return Code(I8080_Code_Address_Out_Of_Range);
    const uint64_t Value = Registers[Address].Get(_Core);
    // A Size of zero or less takes the register's own width. The bytes copied are ceil(bits/8)
    // capped at 8: PC with Size 0 copies 2, Size 12 copies 2, and INTE copies 1.
    const int32_t Bits = Size > 0 ? Size : Registers[Address].Size;
    std::memcpy(Buffer, &Value, size_t(std::min((Bits + 7) / 8, 8)));
    return Code(0);
}

tUEC TI8080_Component::Deposit(int64_t Address, int32_t Size, void* Buffer, bool Memory) {
    // Memory belongs to the peers, so a memory deposit succeeds without effect.
    if (Memory) return Code(0); // nothing of it lives here
    if (Address < 0 || Address >= I8080_Register_Count || !Buffer)
        return Code(I8080_Code_Address_Out_Of_Range);
    uint64_t Value = 0;
    const int32_t Bits = Size > 0 ? Size : Registers[Address].Size;
    std::memcpy(&Value, Buffer, size_t(std::min((Bits + 7) / 8, 8)));
    if (Address == I8080_Register_INTE) {
        // Through the core, so the INTE signal and the attention flag follow.
        if (Value & 1) {
            if (!_Core.R.Int_Enable) _Core.R.Int_Enable = true, Core_Interrupt_Enable(true);
        } else if (_Core.R.Int_Enable) {
            _Core.R.Int_Enable = false, Core_Interrupt_Enable(false);
        }
        return Code(0);
    }
    // The setter truncates to the register's width; F also keeps its fixed bits.
    Registers[Address].Set(_Core, uint32_t(Value));
    return Code(0);
}

const char* TI8080_Component::Register_Name(int32_t Index) {
    return Index >= 0 && Index < I8080_Register_Count ? Registers[Index].Name : nullptr;
}
int32_t TI8080_Component::Register_Size(int32_t Index) {
    return Index >= 0 && Index < I8080_Register_Count ? Registers[Index].Size : 0;
}
const char* TI8080_Component::Register_Description(int32_t Index) {
    return Index >= 0 && Index < I8080_Register_Count ? Registers[Index].Description : nullptr;
}

TCOM_Debug_Interface* TI8080_Component::Debugger() {
    return Guard<TCOM_Debug_Interface*>(nullptr, [&]() -> TCOM_Debug_Interface* {
        std::vector<std::string> Lines;
        for (const TRegister_Info& R : Registers)
            Lines.push_back(std::string(R.Name) + " = " + Hex(R.Get(_Core), R.Size > 8 ? 4 : 2));
        Lines.push_back("Halted = " + std::string(_Core.R.Halted ? "true" : "false"));
        Lines.push_back("INT = " + std::string(_Int_Request ? "active" : "inactive"));
        Lines.push_back("Clock = " + std::to_string(_Clock_kHz) + " kHz");
        Lines.push_back("Cycles = " + std::to_string(_Core.R.Cycles));
        Lines.push_back("Breakpoints = " + std::to_string(_Breakpoint_Count));
        Lines.push_back("Port watchpoints = " + std::to_string(_Port_Watch_Count));
        return Text_Debugger("I8080", std::move(Lines));
    });
}

// ---------------------------------------------------------------- signals

int32_t TI8080_Component::Signal_Index(const char* Name) {
    // Case-insensitive; -1 for an unknown name.
    for (int32_t I = 0; I < I8080_Signal_Count; ++I)
        if (Same_Text(Name, Signals[I].Name)) return I;
    return -1;
}
const char* TI8080_Component::Signal_Name(int32_t Index) {
    return Index >= 0 && Index < I8080_Signal_Count ? Signals[Index].Name : nullptr;
}
bool TI8080_Component::Signal_Out(int32_t Index) {
    return Index >= 0 && Index < I8080_Signal_Count && Signals[Index].Out;
}
bool TI8080_Component::Get_Signal(const char* Name, bool& State) {
    switch (Signal_Index(Name)) {
    // Unknown names leave State untouched and return false.
    case I8080_Signal_INT: State = _Int_Request; return true;
    case I8080_Signal_INTE: State = _Core.R.Int_Enable; return true;
    default: return false;
    }
}
void TI8080_Component::Set_Signal(const char* Name, bool State) {
    // INTE is an output: others read it but do not set it.
    if (Signal_Index(Name) != I8080_Signal_INT) return;
    _Int_Request = State;
    // A request that is newly raised with INTE on must drop the fast loop into Hooked_Step.
    Update_Attention();
}
const char* TI8080_Component::Get_State_Name(int32_t Index) {
    return Index == 0 ? "Halted" : nullptr;
}

// ---------------------------------------------------------------- set-up

void TI8080_Component::Set_Up(const char* P) {
    // A null text is read as empty. Reader warnings are logged, and each setting is applied only
    // when the text gave it. Rst is the vector passed to Interrupt, and Direct turns direct access
    // on only for the value 1.
    Guard_Void([&] {
        TI8080_Setup Setup;
        std::vector<std::string> Warnings;
        Read_I8080_Setup(P != nullptr ? P : "", Setup, Warnings);
        for (const std::string& Warning : Warnings)
            Log(Warning, Severity_Warning);
        if (Setup.Rst) _Rst_Vector = uint8_t(*Setup.Rst);
        if (Setup.Clock_kHz) _Clock_kHz = uint32_t(*Setup.Clock_kHz);
        if (Setup.Direct) _Bus.Set_Direct(*Setup.Direct == 1);
    });
}

void TI8080_Component::Set_Clock_Speed(int32_t Value) {
    // Zero means unpaced; negative values also become zero.
    _Clock_kHz = Value > 0 ? uint32_t(Value) : 0;
}

// ---------------------------------------------------------------- execution

void TI8080_Component::Update_Attention() {
    // _Hooks covers work that Hooked_Step does around each instruction. _Attention covers anything
    // that must stop the fast loop. Every change to these inputs must be followed by this call, or
    // the fast loop runs past them.
    _Hooks = Tracing() || Profiling() || _Breakpoint_Count > 0 || _Any_Register_Watch ||
             _Port_Watch_Count > 0 || _Step_Over.Active;
    _Attention =
        _Stop_Requested || _Hooks || _Core.R.Halted || (_Int_Request && _Core.R.Int_Enable);
}

void TI8080_Component::Stop() {
    // Run_Slice and Execute test the flag, and _Attention brings the fast loop out to see it.
    _Stop_Requested = true;
    _Attention = true;
}

void TI8080_Component::Leave_Halt() {
    // Notifies the host only on a real change.
    if (!_Core.R.Halted) return;
    _Core.R.Halted = false;
    if (UI()) UI()->State_Change_Notice(this, 0, false);
}

void TI8080_Component::Halt() {
    // Already halted: no second notice.
    if (_Core.R.Halted) return;
    _Core.R.Halted = true;
    Core_Halted();
}

void TI8080_Component::Restart() {
    // A "not halted" notice is sent only when the CPU was halted before the core reset.
    const bool Was_Halted = _Core.R.Halted;
    _Core.Reset();
    if (Was_Halted && UI()) UI()->State_Change_Notice(this, 0, false);
    Update_Attention();
}

void TI8080_Component::Reset() {
    Guard_Void([&] {
        // Everything but the cycle count returns to defaults after the core reset, and the INT
        // request is dropped.
        const uint64_t Cycles = _Core.R.Cycles;
        Restart();
        _Core.R = TI8080_Registers{};
        _Core.R.Cycles = Cycles;
        _Int_Request = false;
        Update_Attention();
    });
}

void TI8080_Component::Set_Current_Address(int64_t Address) {
    // The address is truncated to 16 bits.
    _Core.R.PC = uint16_t(Address);
    Leave_Halt(); // the user moved execution on
    Update_Attention();
}

namespace {
// Marks the CPU as executing for one call; leaves it idle again however the
// call ends, so a failure inside cannot lock execution out.
struct TExecuting {
    // References to the component's flags. The constructor clears any earlier stop so it cannot
    // end the new run at once, and the destructor clears it again so it does not carry over.
    bool &Running, &Stop_Requested;
    TExecuting(bool& R, bool& S) : Running(R), Stop_Requested(S) {
        Running = true;
        Stop_Requested = false;
    }
    ~TExecuting() {
        Running = false;
        Stop_Requested = false;
    }
};
} // namespace

void TI8080_Component::Run() {
    // A call made while running, for example from within the host's Idle, is ignored.
    if (_Running) return;
    {
        TExecuting Executing(_Running, _Stop_Requested);
        Update_Attention();
        // True skips the breakpoint at the starting instruction, so a run resumed from a
        // breakpoint moves on.
        Execute(true);
    }
    // Runs after the scope so the cleared _Running and stop flags are taken into account.
    Update_Attention();
}

void TI8080_Component::Step(bool Into) {
    if (_Running) return;
    {
        TExecuting Executing(_Running, _Stop_Requested);
        Update_Attention();
        // Taken before the step so a taken call can be recognized afterwards.
        const uint16_t PC = _Core.R.PC, SP = _Core.R.SP;
        const uint8_t Op = Peek(PC);
        // The same condition under which an interrupt would replace this step; an interrupt is
        // never stepped over.
        const bool Interrupt_Due = _Int_Request && _Core.R.Int_Enable && !_Core.R.EI_Delay;
        // False: a breakpoint at the current PC does not stop a single step.
        Slow_Step(false);
        if (!Into && !Interrupt_Due && I8080_Is_Call(Op)) {
            // Example: CALL at 1000h, length 3, gives 1003h. A conditional call that was not taken
            // leaves PC already there, so the step ends.
            const uint16_t Return_PC = uint16_t(PC + I8080_Opcodes[Op].Length);
            // A call that was taken runs to its return (breakpoints still stop it).
            if (_Core.R.PC != Return_PC && !_Stop_Requested) {
                // Stops only when PC and SP are both back, so a return to the same address from
                // deeper recursion does not end it.
                _Step_Over = {true, Return_PC, SP};
                Update_Attention();
                Execute(false);
            }
        }
        // Cleared however the run ended, so Hooked_Step stops checking it.
        _Step_Over.Active = false;
    }
    Update_Attention();
}

// Runs until stopped, paced to the clock speed, giving the host its time
// every Idle_Interval. A halted CPU with interrupts disabled ends the run.
void TI8080_Component::Execute(bool Skip_First_Breakpoint) {
    // Marks the first instruction for Skip_First_Breakpoint. T0 and C0 anchor the pacing: C0
    // cycles had run at time T0.
    const uint64_t First_Cycles = _Core.R.Cycles;
    TClock::time_point T0 = TClock::now();
    uint64_t C0 = _Core.R.Cycles;
    TClock::time_point Next_Idle = T0 + Idle_Interval;
    uint32_t Paced_kHz = _Clock_kHz;
    while (!_Stop_Requested) {
        // With INTE off, no interrupt can end the halt, so Run returns.
        if (_Core.R.Halted && !_Core.R.Int_Enable) break; // nothing can wake it
        TClock::time_point Now = TClock::now();
        const uint32_t kHz = _Clock_kHz;
        // Unpaced and halted with no request: sleep instead of spinning.
        if (_Core.R.Halted && !_Int_Request && kHz == 0) {
            // Waiting for an interrupt, which only the host's events can bring.
            std::this_thread::sleep_for(1ms);
            // The cycle count still advances while waiting.
            _Core.R.Cycles += 4;
        } else if (kHz == 0) {
            Run_Slice(_Core.R.Cycles + Flat_Out_Slice, First_Cycles, Skip_First_Breakpoint);
        } else {
            // A changed clock speed re-anchors, so earlier time is not recounted at the new rate.
            if (kHz != Paced_kHz) T0 = Now, C0 = _Core.R.Cycles, Paced_kHz = kHz;
            // Whole seconds move the anchor, so the products below stay small.
            while (Now - T0 >= 1s)
                T0 += 1s, C0 += uint64_t(kHz) * 1000;
            // Cycles due now. Example: at 2000 kHz, 5 ms after T0 gives 5,000,000 ns × 2000 /
            // 1,000,000 = 10,000 cycles past C0.
            uint64_t Due = C0 + uint64_t((Now - T0) / 1ns) * kHz / 1'000'000;
            // kHz × 100 cycles is 100 ms, so at 2000 kHz a lag beyond 200,000 cycles is dropped.
            if (_Core.R.Cycles + uint64_t(kHz) * 100 < Due) {
                // More than 100 ms behind (the host held Idle): do not race to catch up.
                T0 = Now, C0 = Due = _Core.R.Cycles;
            }
            if (_Core.R.Cycles > Due) {
                // Ahead of real time: wait until the cycles run so far are due.
                const auto Due_At =
                    T0 + std::chrono::nanoseconds((_Core.R.Cycles - C0) * 1'000'000 / kHz);
                // Capped at Next_Idle so the host's Idle is still called on time.
                std::this_thread::sleep_until(std::min(Due_At, Next_Idle));
            } else {
                // Run up to a millisecond ahead.
                Run_Slice(Due + std::min<uint64_t>(kHz, Flat_Out_Slice), First_Cycles,
                          Skip_First_Breakpoint);
            }
        }
        Now = TClock::now();
        // After a stop request the host is not given Idle; the loop ends instead.
        if (Now >= Next_Idle && !_Stop_Requested) {
            if (UI()) UI()->Idle(this);
            Next_Idle = TClock::now() + Idle_Interval;
        }
    }
}

void TI8080_Component::Run_Slice(uint64_t Slice_End, uint64_t First_Cycles,
                                 bool Skip_First_Breakpoint) {
    TI8080_Registers& R = _Core.R;
    // The bus choice below is made once per slice, on fresh views.
    _Bus.Check_Views(); // the host may have changed any peer since the last slice
    const bool Bus_Only = _Bus.Lends_Nothing();
    while (R.Cycles < Slice_End && !_Stop_Requested) {
        // The fast loop returns when _Attention rises or the slice ends; the loop then re-checks.
        if (!_Attention) {
            // The fast loop: nothing to watch, no interrupt due.
            if (Bus_Only)
                Fast_Loop_On_Bus(Slice_End);
            else
                Fast_Loop_On_Map(Slice_End);
            continue;
        }
        if (R.Halted) {
            // Halted with INTE off: Execute sees the same state and ends the run.
            if (!R.Int_Enable) return;
            if (!_Int_Request) {
                // Halted with no request: the rest of the slice passes at once.
                R.Cycles = Slice_End; // time passes while it waits
                return;
            }
        }
        // Halted with a request falls through here, and Hooked_Step takes the interrupt. The
        // breakpoint check is skipped only while no cycle has run since a run that asked to skip
        // it began.
        Slow_Step(!(Skip_First_Breakpoint && R.Cycles == First_Cycles));
    }
}

void TI8080_Component::Fast_Loop_On_Map(uint64_t Slice_End) {
    // The do-while runs at least one instruction; callers enter only with _Attention false.
    do
        _Core.Step();
    while (!_Attention && _Core.R.Cycles < Slice_End);
}

void TI8080_Component::Fast_Loop_On_Bus(uint64_t Slice_End) {
    // The same CPU (the same registers) over the bus alone. Local, so that the compiler knows
    // no call-out can move its references.
    TI8080_Bus_Only Plain_Bus{_Bus};
    // Shares _Core.R by reference, so register changes land in the component's core.
    TI8080_Core<TI8080_Bus_Only, TI8080_Registers&> Core(Plain_Bus, _Core.R);
    do
        Core.Step();
    while (!_Attention && Core.R.Cycles < Slice_End);
}

// One instruction with everything the fast loop leaves out: interrupts,
// breakpoints, tracing, profiling, register and port watchpoints and step
// over.
void TI8080_Component::Slow_Step(bool Check_Breakpoint) {
    Hooked_Step(Check_Breakpoint);
    // Check_Views runs after the step because UI notices may have changed peers during it.
    _Bus.Check_Views(); // the host's notices may have changed any peer
}

void TI8080_Component::Hooked_Step(bool Check_Breakpoint) {
    TI8080_Registers& R = _Core.R;
    // A pending enabled interrupt replaces the instruction. If the core accepts it, the
    // leaving-halt notice and trace are sent and the step ends; if not, the instruction runs as
    // usual.
    if (_Int_Request && R.Int_Enable) {
        const bool Was_Halted = R.Halted;
        if (_Core.Interrupt(_Rst_Vector)) {
            if (Was_Halted && UI()) UI()->State_Change_Notice(this, 0, false);
            if (Tracing())
                Trace("interrupt: RST " + std::to_string(_Rst_Vector) + "  " + Register_Text(R));
            return;
        }
    }
    if (R.Halted) {
        // Halted without an interrupt taken: four cycles pass.
        R.Cycles += 4;
        return;
    }
    const uint16_t PC = R.PC;
    // _Breakpoints is allocated whenever the count is above zero. With no UI, or when the UI
    // agrees, the CPU stops before the instruction; otherwise it runs.
    if (Check_Breakpoint && _Breakpoint_Count > 0 && _Breakpoints[PC]) {
        if (!UI() || UI()->Breakpoint_Notice(PC, true, 0, this)) {
            Stop();
            return;
        }
    }
    if (!_Hooks) {
        _Core.Step();
        return;
    }
    // Read before the step, because the instruction may overwrite itself and PC moves.
    const uint8_t Bytes[3] = {Peek(PC), Peek(uint16_t(PC + 1)), Peek(uint16_t(PC + 2))};
    _Core.Step();
    if (Profiling()) {
        ++_Mnemonic_Counts[size_t(I8080_Mnemonic_Index(Bytes[0]))];
        // Address counts exist only after profiling was first switched on.
        if (!_Address_Counts.empty()) ++_Address_Counts[PC];
    }
    if (Tracing()) Trace_Instruction(PC, Bytes);
    if (_Any_Register_Watch) Report_Register_Watch(Bytes[0]);
    if (_Port_Watch_Count > 0) Report_Port_Watch(Bytes[0], Bytes[1]);
    // Stops when the stepped-over call returns to the same frame.
    if (_Step_Over.Active && R.PC == _Step_Over.Return_PC && R.SP == _Step_Over.SP) Stop();
}

void TI8080_Component::Trace_Instruction(uint16_t Address, const uint8_t Bytes[3]) {
    if (!UI()) return;
    std::string Line = I8080_Listing_Line(Address, Bytes, 16);
    // The listing part is padded to 36 columns so the registers line up; they show the state after
    // the instruction.
    if (Line.size() < 36) Line.resize(36, ' ');
    Line += Register_Text(_Core.R);
    UI()->Log_Trace(this, Line.c_str());
}

void TI8080_Component::Report_Register_Watch(uint8_t Opcode) {
    // Reports each watched register whose core-register mask overlaps what the opcode reads or
    // writes. A write watch on HL fires for an opcode that writes only H. INTE's mask is 0, so it
    // never reports.
    const TI8080_Register_Use Use = I8080_Register_Use(Opcode);
    for (int32_t I = 0; I < I8080_Register_Count; ++I) {
        const int32_t Access = _Register_Watch[I];
        if (!Access || !UI()) continue;
        const uint16_t Covers = Registers[I].Core_Registers;
        if ((Access & Access_Read) && (Use.Reads & Covers))
            UI()->Watchpoint_Notice(I, Access_Read, 0, this, false, true, false);
        if ((Access & Access_Write) && (Use.Writes & Covers))
            UI()->Watchpoint_Notice(I, Access_Write, 0, this, false, true, false);
    }
}

// IN and OUT are the only port accesses; the port is the second byte.
void TI8080_Component::Report_Port_Watch(uint8_t Opcode, uint8_t Port) {
    const int32_t Access = Opcode == 0xDB ? Access_Read : Opcode == 0xD3 ? Access_Write : 0;
    // A port is reported only if its watch includes the matching direction.
    if (Access && (_Port_Watch[Port] & Access) && UI())
        UI()->Watchpoint_Notice(Port, Access, 0, this, false, false, true);
}

// The code of the stream stands at the current address for as long as
// execution stays inside it; memory is not touched. Falling off its end puts
// PC back where it was, so an immediate instruction does not move the program.
void TI8080_Component::Run_From_Stream(TCOM_Stream* Stream) {
    // Ignored while running. Code is read in 256-byte blocks until Read returns nothing. Past 64K
    // it stops reading, and the code is cut to 0xFFFF bytes, so an offset of 0xFFFF always falls
    // outside it.
    if (!Stream || _Running) return;
    std::vector<uint8_t> Code_Bytes;
    uint8_t Block[256];
    for (;;) {
        int32_t Size = sizeof Block;
        Stream->Read(Block, Size);
        if (Size <= 0) break;
        // The min guards against a stream reporting more than the block holds.
        Code_Bytes.insert(Code_Bytes.end(), Block, Block + std::min<int32_t>(Size, sizeof Block));
        if (Code_Bytes.size() > 0x10000) break;
    }
    if (Code_Bytes.empty()) return;
    Code_Bytes.resize(std::min<size_t>(Code_Bytes.size(), 0xFFFF));

    struct TOverlay_Bus {
        TI8080_Component* Owner;
        uint16_t Start;
        const std::vector<uint8_t>* Code;
        uint8_t Read(uint16_t A) {
            const uint16_t Offset = uint16_t(A - Start);
            // Addresses in [Start, Start+size), wrapping at 64K, read the stream's code. All other
            // reads, and every write, go to the real bus, so a write into that range does not
            // change the code being run.
            return Offset < Code->size() ? (*Code)[Offset] : Owner->_Bus.Read(A);
        }
        void Write(uint16_t A, uint8_t V) { Owner->_Bus.Write(A, V); }
        uint8_t In(uint8_t P) { return Owner->_Bus.In(P); }
        void Out(uint8_t P, uint8_t V) { Owner->_Bus.Out(P, V); }
        void Halt() { Owner->_Bus.Halt(); }
        void Interrupt_Enable(bool On) { Owner->_Bus.Interrupt_Enable(On); }
    };

    TExecuting Executing(_Running, _Stop_Requested);
    const uint16_t Start = _Core.R.PC;
    TOverlay_Bus Overlay{this, Start, &Code_Bytes};
    TI8080_Core<TOverlay_Bus> Core(Overlay);
    // A separate core with a copy of the registers. Halted is cleared so the code can run;
    // breakpoints, interrupts and hooks are not applied here.
    Core.R = _Core.R;
    Core.R.Halted = false;
    _Bus.Check_Views();
    TClock::time_point Next_Idle = TClock::now() + Idle_Interval;
    uint32_t Count = 0;
    // Ends on a stop, on HLT, or once PC leaves the code, whether by a jump or by falling off the
    // end.
    while (!_Stop_Requested && !Core.R.Halted && uint16_t(Core.R.PC - Start) < Code_Bytes.size()) {
        Core.Step();
        // The clock is read only every 65536 instructions. The registers are synced both ways
        // around Idle, because the host may read or change them there.
        if ((++Count & 0xFFFF) == 0 && TClock::now() >= Next_Idle) {
            _Core.R = Core.R; // consistent while the host looks
            if (UI()) UI()->Idle(this);
            _Bus.Check_Views();
            Core.R = _Core.R;
            Next_Idle = TClock::now() + Idle_Interval;
        }
    }
    _Core.R = Core.R;
    // Example: 3 bytes at Start 0100h end with PC at 0103h, which is set back to 0100h. A jump
    // elsewhere keeps its target.
    if (_Core.R.PC == uint16_t(Start + Code_Bytes.size())) _Core.R.PC = Start;
    Update_Attention();
}

// ---------------------------------------------------------------- breakpoints and watches

tUEC TI8080_Component::Set_Breakpoint(int64_t Address) {
    if (Address < 0 || Address > 0xFFFF) return Code(I8080_Code_Address_Out_Of_Range);
    // The 64K flag table is allocated on the first breakpoint. Setting the same address twice
    // counts it once.
    if (_Breakpoints.empty()) _Breakpoints.assign(0x10000, 0);
    if (!_Breakpoints[size_t(Address)]) {
        _Breakpoints[size_t(Address)] = 1;
        ++_Breakpoint_Count;
    }
    Update_Attention();
    return Code(0);
}

tUEC TI8080_Component::Cancel_Breakpoint(int64_t Address) {
    // Also a no-match when no breakpoint was ever set.
    if (Address < 0 || Address > 0xFFFF || _Breakpoints.empty() || !_Breakpoints[size_t(Address)])
        return Code(I8080_Code_No_Match);
    _Breakpoints[size_t(Address)] = 0;
    --_Breakpoint_Count;
    Update_Attention();
    return Code(0);
}

tUEC TI8080_Component::Set_Internal_Watchpoint(int64_t Address, bool Memory, int32_t Access) {
    // The 8080 has no cache, so only registers can be watched.
    if (Memory || Address < 0 || Address >= I8080_Register_Count)
        return Code(I8080_Code_Address_Out_Of_Range);
    // Access bits outside Access_RW are dropped. The any-flag is recomputed over all registers.
    _Register_Watch[Address] |= Access & Access_RW;
    _Any_Register_Watch = std::any_of(std::begin(_Register_Watch), std::end(_Register_Watch),
                                      [](int32_t A) { return A != 0; });
    Update_Attention();
    return Code(0);
}

tUEC TI8080_Component::Clear_Internal_Watchpoint(int64_t Address, bool Memory, int32_t Access) {
    // No match unless at least one of the requested bits is set.
    if (Memory || Address < 0 || Address >= I8080_Register_Count ||
        (_Register_Watch[Address] & Access & Access_RW) == 0)
        return Code(I8080_Code_No_Match);
    _Register_Watch[Address] &= ~Access;
    _Any_Register_Watch = std::any_of(std::begin(_Register_Watch), std::end(_Register_Watch),
                                      [](int32_t A) { return A != 0; });
    Update_Attention();
    return Code(0);
}

// Port watchpoints (Memory false): bit 1 reports IN, bit 2 OUT, after the
// instruction. The CPU owns no memory, so memory watchpoints belong to the
// memory components and Memory true changes nothing here.
tUEC TI8080_Component::Set_Watchpoint(int64_t Address, bool Memory, int32_t Access) {
    if (Memory) return Code(0);
    if (Address < 0 || Address > 0xFF) return Code(I8080_Code_Address_Out_Of_Range);
    // _Port_Watch_Count counts ports with any bit set, so it rises only on the change from zero.
    int32_t& Bits = _Port_Watch[Address];
    const bool Was_Set = Bits != 0;
    Bits |= Access & Access_RW;
    if (!Was_Set && Bits != 0) ++_Port_Watch_Count;
    Update_Attention();
    return Code(0);
}

tUEC TI8080_Component::Clear_Watchpoint(int64_t Address, bool Memory, int32_t Access) {
    if (Memory) return Code(0);
    // The match check ensures the port had bits set, so the decrement below happens at most once
    // per port.
    if (Address < 0 || Address > 0xFF || (_Port_Watch[Address] & Access & Access_RW) == 0)
        return Code(I8080_Code_No_Match);
    int32_t& Bits = _Port_Watch[Address];
    Bits &= ~Access;
    if (Bits == 0) --_Port_Watch_Count;
    Update_Attention();
    return Code(0);
}

void TI8080_Component::Set_Trace(bool Value) {
    // Tracing feeds _Hooks.
    TDevice_Component::Set_Trace(Value);
    Update_Attention();
}

// ---------------------------------------------------------------- profiler

void TI8080_Component::Set_Profiling(bool On, bool) {
    Guard_Void([&] {
        // The address table is allocated on the first enable and then kept. The second argument is
        // ignored.
        if (On && _Address_Counts.empty()) _Address_Counts.assign(0x10000, 0);
        TDevice_Component::Set_Profiling(On, false);
        Update_Attention();
    });
}

void TI8080_Component::Profiler_Clear(int32_t Domain) {
    // -1 clears both domains. Resetting _Report_Domain forces the next report line to rebuild its
    // snapshot.
    if (Domain == -1 || Domain == Domain_Instructions)
        std::fill(_Mnemonic_Counts.begin(), _Mnemonic_Counts.end(), 0);
    if (Domain == -1 || Domain == Domain_Addresses)
        std::fill(_Address_Counts.begin(), _Address_Counts.end(), 0);
    _Report_Domain = -1;
}

// Line 0 takes a snapshot of the domain; later lines read from it.
const char* TI8080_Component::Profiler_Report_Line(int32_t Domain, int32_t Index) {
    if (Domain < 0 || Domain >= Domain_Count || Index < 0) return nullptr;
    if (Index == 0 || Domain != _Report_Domain) {
        _Report.clear();
        _Report_Domain = Domain;
        char Line[96];
        if (Domain == Domain_Instructions) {
            std::vector<int> Order;
            for (int I = 0; I < int(_Mnemonic_Counts.size()); ++I)
                if (_Mnemonic_Counts[size_t(I)]) Order.push_back(I);
            std::stable_sort(Order.begin(), Order.end(), [&](int A, int B) {
                return _Mnemonic_Counts[size_t(A)] > _Mnemonic_Counts[size_t(B)];
            });
            for (int I : Order) {
                std::snprintf(Line, sizeof Line, "%-6s %14llu", I8080_Mnemonic_Name(I),
                              (unsigned long long)_Mnemonic_Counts[size_t(I)]);
                _Report.push_back(Line);
            }
        } else {
            // Addresses come in ascending order. Each one is disassembled from memory as it is
            // now, which may differ from what actually ran there.
            for (size_t A = 0; A < _Address_Counts.size(); ++A) {
                if (!_Address_Counts[A]) continue;
                const uint8_t Bytes[3] = {Peek(uint16_t(A)), Peek(uint16_t(A + 1)),
                                          Peek(uint16_t(A + 2))};
                std::snprintf(Line, sizeof Line, "%04X  %-18s %14llu", unsigned(A),
                              I8080_Disassemble(Bytes, 16).c_str(),
                              (unsigned long long)_Address_Counts[A]);
                _Report.push_back(Line);
            }
        }
    }
    if (size_t(Index) >= _Report.size()) return nullptr;
    return _Report[size_t(Index)].c_str();
}

// ---------------------------------------------------------------- disassembly

tUEC TI8080_Component::Disassemble(int64_t Address, int32_t Radix, int32_t Count,
                                   TCOM_Stream* Stream) {
    // A null stream is refused; a Count of zero or less writes nothing.
    if (!Stream) return Code(I8080_Code_Invalid_Range);
    for (int32_t I = 0; I < Count; ++I) {
        const uint16_t At = uint16_t(Address);
        const uint8_t Bytes[3] = {Peek(At), Peek(uint16_t(At + 1)), Peek(uint16_t(At + 2))};
        // Radix 0 and 10 are the host's uses: the bare instruction (it shows
        // address and bytes itself); 16, 8 and 2 give a whole listing line.
        const std::string Line = Radix == 0 || Radix == 10 ? I8080_Disassemble(Bytes, Radix)
                                                           : I8080_Listing_Line(At, Bytes, Radix);
        Stream->Write_Line(Line.c_str());
        // Moves by the opcode's length; At wraps at 16 bits.
        Address += I8080_Opcodes[Bytes[0]].Length;
    }
    return Code(0);
}

// ---------------------------------------------------------------- state

namespace {
// Little-endian, matching the record layout.
void Put16(uint8_t* At, uint16_t V) { At[0] = uint8_t(V), At[1] = uint8_t(V >> 8); }
uint16_t Get16(const uint8_t* At) { return uint16_t(At[0] | At[1] << 8); }

// Reads exactly Size bytes; false when the stream has fewer.
bool Read_Exactly(TCOM_Stream* Stream, void* Buffer, int32_t Size) {
    // Got is the stream's in-out size.
    int32_t Got = Size;
    Stream->Read(Buffer, Got);
    return Got == Size;
}
} // namespace

tUEC TI8080_Component::Save_State(TCOM_Stream* Stream) {
    if (!Stream) return Code(I8080_Code_Invalid_State);
    TState_File_Header Header{};
    Header.Signature = State_Signature;
    Header.Subsignature = State_Subsignature;
    Header.Version = State_Version;
    Header.VUX_Type = uint8_t(Component_Type_CPU);
    Header.Stamp = State_Record_Size;
    // The sub-header carries the facility and this component's serial number.
    const TState_File_Sub_Header Sub{VUX_Library_Facility, Serial_Number()};
    const TI8080_Registers& R = _Core.R;
    uint8_t Record[State_Record_Size] = {R.A, R.F, R.B, R.C, R.D, R.E, R.H, R.L};
    Put16(Record + 8, R.SP);
    Put16(Record + 10, R.PC);
    Record[12] = R.Int_Enable, Record[13] = R.EI_Delay, Record[14] = R.Halted;
    Record[15] = _Int_Request;
    // The 64-bit cycle count, low byte first.
    for (int I = 0; I < 8; ++I)
        Record[16 + I] = uint8_t(R.Cycles >> (8 * I));
    // Write errors are checked once, through Last_Error, after all three writes.
    Stream->Write(&Header, sizeof Header);
    Stream->Write(&Sub, sizeof Sub);
    Stream->Write(Record, sizeof Record);
    tUEC Result{0, 0};
    Stream->Last_Error(Result);
    if (Result.Code != 0) {
        Log("the state could not be written", Severity_Error);
        return Code(I8080_Code_Invalid_State);
    }
    return Code(0);
}

// A state file that is not this CPU's, of another version, or cut short is
// reported and changes nothing.
tUEC TI8080_Component::Restore_State(TCOM_Stream* Stream) {
    if (!Stream) return Code(I8080_Code_Invalid_State);
    return Guard(Code(I8080_Code_Invalid_State), [&] {
        TState_File_Header Header{};
        TState_File_Sub_Header Sub{};
        uint8_t Record[State_Record_Size] = {};
        const char* Problem = nullptr;
        // Checks run in a set order: identity, then version and record size, then completeness,
        // then facility and flag bytes, which must each be 0 or 1.
        if (!Read_Exactly(Stream, &Header, sizeof Header) || Header.Signature != State_Signature ||
            Header.Subsignature != State_Subsignature || Header.VUX_Type != Component_Type_CPU)
            Problem = "the file is not an I8080 state file";
        else if (Header.Version != State_Version || Header.Stamp != State_Record_Size)
            Problem = "the state file was written by another version of the I8080";
        else if (!Read_Exactly(Stream, &Sub, sizeof Sub) ||
                 !Read_Exactly(Stream, Record, sizeof Record))
            Problem = "the state file is cut short";
        else if (Sub.Facility != VUX_Library_Facility || Record[12] > 1 || Record[13] > 1 ||
                 Record[14] > 1 || Record[15] > 1)
            Problem = "the state file is damaged";
        if (Problem) {
            Log(std::string(Problem) + "; nothing was restored", Severity_Error);
            return Code(I8080_Code_Invalid_State);
        }
        TI8080_Registers R;
        // F is normalized the same way as its register setter.
        R.A = Record[0], R.F = uint8_t((Record[1] & 0xD7) | Flag_One);
        R.B = Record[2], R.C = Record[3], R.D = Record[4], R.E = Record[5];
        R.H = Record[6], R.L = Record[7];
        R.SP = Get16(Record + 8), R.PC = Get16(Record + 10);
        R.Int_Enable = Record[12], R.EI_Delay = Record[13], R.Halted = Record[14];
        for (int I = 0; I < 8; ++I)
            R.Cycles |= uint64_t(Record[16 + I]) << (8 * I);
        // The new registers are committed only after every check passes, and notices go out only
        // for INTE or halt states that actually change.
        const bool Inte_Changed = R.Int_Enable != _Core.R.Int_Enable;
        const bool Halt_Changed = R.Halted != _Core.R.Halted;
        _Core.R = R;
        _Int_Request = Record[15];
        if (UI() && Inte_Changed) UI()->Signal_Change_Notice(this, I8080_Signal_INTE, R.Int_Enable);
        if (UI() && Halt_Changed) UI()->State_Change_Notice(this, 0, R.Halted);
        Update_Attention();
        return Code(0);
    });
}

VUX_COMPONENT_LIBRARY(TI8080_Component)
