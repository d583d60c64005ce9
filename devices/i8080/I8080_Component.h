// The I8080 component: the 8080 core wrapped in the component contract. Every
// port access and every memory access no peer lends a direct view for goes
// over the component bus (Read on the connected components, the answer
// arriving through this component's Write); the run loop adds pacing,
// UI.Idle, breakpoints, register and port watchpoints, tracing and profiling
// around the core, checking one flag per instruction.
#pragma once
#include "I8080_Core.h"

#include "component/Component.h"
#include "component/Device_Component.h"
#include "component/Direct_View.h"
#include "component/Roles.h"
#include "component/UI_Interface.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

class TI8080_Component;

// The core's bus inside the component: each access becomes a bus request to
// the connected components. A read leaves its address pending; the owner's
// answer comes back through the component's Write into Latch.
//
// The direct path under it: the 64 KiB are 256 pages of 256 bytes, filled on
// first use from the peers in bus order (component/Direct_View.h). A page is
// read directly when the peers before its owner hold nothing there and the
// owner lends its bytes; written directly when, besides, the owner lends them
// writable and no other peer looks at writes there. The peers' change
// counters are compared after every call that leaves the CPU (a bus access,
// the host's notices and Idle, the start of a slice), the only places they can
// move, and any change empties the map.
struct TI8080_Component_Bus {
    static constexpr int Page_Bits = 8;
    static constexpr int Page_Count = 0x10000 >> Page_Bits;
    static constexpr uint16_t Page_Mask = (1u << Page_Bits) - 1;

    // Hot fields first: what the inline paths read.
    std::array<uint8_t*, Page_Count> Read_Page{}; // null: not asked yet, or the bus
    std::array<uint8_t*, Page_Count> Write_Page{};
    TI8080_Component* Owner;
    std::vector<TComponent*> Peers; // outputs, then inputs not among them
    int64_t Pending_Address = -1;   // -1: no read pending
    int32_t Pending_IO_Type = 0;
    int32_t Latch = -1; // the answer; -1 while none has come
    bool Direct = true; // the set-up's DIRECT
    std::array<bool, Page_Count> Ask_First{}; // the peers have not been asked about it yet
    struct TWatch {
        const uint64_t* Changes = nullptr;
        uint64_t Seen = 0;
    };
    std::vector<TWatch> Watches; // the counters of the peers that answered, once each
    int Lent_Pages = 0;          // pages of the map that read directly

    explicit TI8080_Component_Bus(TI8080_Component* The_Owner) : Owner(The_Owner) {
        Ask_First.fill(Direct);
    }

    // A bus read: the first peer that owns the address answers through Write.
    [[gnu::always_inline]] uint8_t Bus_Read(int64_t Address, int32_t IO_Type) {
        Pending_Address = Address;
        Pending_IO_Type = IO_Type;
        Latch = -1;
        for (TComponent* Peer : Peers)
            if (Peer->Read(Address, 8, IO_Type)) break;
        Pending_Address = -1;
        return Latch < 0 ? 0xFF : uint8_t(Latch); // nobody owns it: the bus floats high
    }
    [[gnu::always_inline]] void Bus_Write(int64_t Address, uint8_t Value, int32_t IO_Type) {
        for (TComponent* Peer : Peers)
            Peer->Write(Address, Value, 8, IO_Type);
    }
    // The same, followed by the look at the peers' counters the map needs.
    [[gnu::always_inline]] uint8_t Request(int64_t Address, int32_t IO_Type) {
        const uint8_t Value = Bus_Read(Address, IO_Type);
        Check_Views();
        return Value;
    }
    [[gnu::always_inline]] void Store(int64_t Address, uint8_t Value, int32_t IO_Type) {
        Bus_Write(Address, Value, IO_Type);
        Check_Views();
    }
    // The bus path stays inline as it was without the direct path; only the
    // first access to a page since the map was emptied leaves the line.
    [[gnu::always_inline]] uint8_t Read(uint16_t Address) {
        if (const uint8_t* Page = Read_Page[Address >> Page_Bits]) [[likely]]
            return Page[Address & Page_Mask];
        if (Ask_First[Address >> Page_Bits]) [[unlikely]]
            return Read_First(Address);
        return Request(Address, IO_Type_Memory);
    }
    [[gnu::always_inline]] void Write(uint16_t Address, uint8_t Value) {
        if (uint8_t* Page = Write_Page[Address >> Page_Bits]) [[likely]] {
            Page[Address & Page_Mask] = Value;
            return;
        }
        if (Ask_First[Address >> Page_Bits]) [[unlikely]]
            return Write_First(Address, Value);
        Store(Address, Value, IO_Type_Memory);
    }
    uint8_t In(uint8_t Port) { return Request(Port, IO_Type_Port); }
    void Out(uint8_t Port, uint8_t Value) { Store(Port, Value, IO_Type_Port); }
    void Halt();
    void Interrupt_Enable(bool On);

    // Empties the map when a peer's counter moved.
    void Check_Views() {
        for (const TWatch& W : Watches)
            if (*W.Changes != W.Seen) return Forget_Views();
    }
    void Forget_Views();
    // True when no page of the map is lent, after asking the peers about every page not yet
    // asked: then a slice runs on the bus alone (TI8080_Bus_Only) with no map to consult.
    bool Lends_Nothing();
    // New peers: nothing known about them yet.
    void Set_Peers(std::vector<TComponent*> New_Peers);
    void Set_Direct(bool On);

private:
    [[gnu::noinline]] uint8_t Read_First(uint16_t Address);
    [[gnu::noinline]] void Write_First(uint16_t Address, uint8_t Value);
    void Fill(int Page);
    void Watch(const uint64_t* Changes);
};

// The same bus with the map left out: every access is a bus access. The counters are not
// looked at either; the slice that runs on it ends within a millisecond, and the next one
// looks at them before it chooses its bus.
struct TI8080_Bus_Only {
    TI8080_Component_Bus& Bus;
    [[gnu::always_inline]] uint8_t Read(uint16_t Address) {
        return Bus.Bus_Read(Address, IO_Type_Memory);
    }
    [[gnu::always_inline]] void Write(uint16_t Address, uint8_t Value) {
        Bus.Bus_Write(Address, Value, IO_Type_Memory);
    }
    uint8_t In(uint8_t Port) { return Bus.Bus_Read(Port, IO_Type_Port); }
    void Out(uint8_t Port, uint8_t Value) { Bus.Bus_Write(Port, Value, IO_Type_Port); }
    void Halt() { Bus.Halt(); }
    void Interrupt_Enable(bool On) { Bus.Interrupt_Enable(On); }
};

// Codes of this library's table (the common component table and one more).
enum : int32_t {
    I8080_Code_Success = 0,
    I8080_Code_Invalid_Range = 1,
    I8080_Code_Component_Not_Found = 2,
    I8080_Code_No_Match = 3,
    I8080_Code_Address_Out_Of_Range = 5,
    I8080_Code_Invalid_Component = 6,
    I8080_Code_Invalid_State = 8,
};

// Register numbers of Examine/Deposit in the non-memory space.
enum : int32_t {
    I8080_Register_A,
    I8080_Register_F,
    I8080_Register_B,
    I8080_Register_C,
    I8080_Register_D,
    I8080_Register_E,
    I8080_Register_H,
    I8080_Register_L,
    I8080_Register_SP,
    I8080_Register_PC,
    I8080_Register_BC,
    I8080_Register_DE,
    I8080_Register_HL,
    I8080_Register_PSW,
    I8080_Register_INTE,
    I8080_Register_Count
};

// Signal numbers.
enum : int32_t { I8080_Signal_INT, I8080_Signal_INTE, I8080_Signal_Count };

inline constexpr tDevice_Description I8080_Description = {
    .Name = "I8080",
    .Type = Component_Type_CPU,
    .Facility = VUX_Library_Facility,
    .Invalid_Component = I8080_Code_Invalid_Component,
    .Component_Not_Found = I8080_Code_Component_Not_Found,
    .Peers = tPeers::Once};

class TI8080_Component final : public TDevice_Component {
public:
    explicit TI8080_Component(int32_t Serial_Number);
    ~TI8080_Component() override;
    // The bus's peers follow the input and output lists.
    void Peers_Changed() override;

    // What the core's HLT and INTE changes mean for the component.
    void Core_Halted();
    void Core_Interrupt_Enable(bool On);

    // TComponent
    tUEC Initialize(TUI_Interface* UI) override;
    tUEC Clear_Watchpoint(int64_t Address, bool Memory, int32_t Access) override;
    TCPU* CPU() override;
    TCOM_Debug_Interface* Debugger() override;
    tUEC Deposit(int64_t Address, int32_t Size, void* Buffer, bool Memory) override;
    tUEC Examine(int64_t Address, int32_t& Size, void* Buffer, bool Memory) override;
    bool Get_Signal(const char* Name, bool& State) override;
    const char* Get_State_Name(int32_t Index) override;
    TProfiler* Profiler() override;
    void Reset() override;
    tUEC Restore_State(TCOM_Stream* Stream) override;
    tUEC Save_State(TCOM_Stream* Stream) override;
    void Set_Profiling(bool On, bool Children) override;
    void Set_Signal(const char* Name, bool State) override;
    void Set_Trace(bool Value) override;
    void Set_Up(const char* P) override;
    tUEC Set_Watchpoint(int64_t Address, bool Memory, int32_t Access) override;
    int32_t Signal_Count() override { return I8080_Signal_Count; }
    const char* Signal_Name(int32_t Index) override;
    bool Signal_Out(int32_t Index) override;
    bool Signal_Active_Low(int32_t) override { return false; }
    int32_t Signal_Index(const char* Name) override;
    // The answer to a pending bus read arrives here; anything else is ignored.
    tUEC Write(int64_t Address, int32_t Value, int32_t, int32_t IO_Type) override {
        if (Address == _Bus.Pending_Address && IO_Type == _Bus.Pending_IO_Type)
            _Bus.Latch = Value & 0xFF;
        return {VUX_Library_Facility, 0};
    }
    tUEC Write_String(int64_t Address, const char* Value, int32_t Size, int32_t IO_Type) override;

    // TCPU, through the role object.
    tUEC Cancel_Breakpoint(int64_t Address);
    tUEC Clear_Internal_Watchpoint(int64_t Address, bool Memory, int32_t Access);
    tUEC Disassemble(int64_t Address, int32_t Radix, int32_t Count, TCOM_Stream* Stream);
    int32_t Get_Clock_Speed() const { return int32_t(_Clock_kHz); }
    int64_t Get_Current_Address() const { return _Core.R.PC; }
    void Halt();
    bool Halted() const { return _Core.R.Halted; }
    const char* Register_Description(int32_t Index);
    const char* Register_Name(int32_t Index);
    int32_t Register_Size(int32_t Index);
    void Restart();
    void Run();
    void Run_From_Stream(TCOM_Stream* Stream);
    tUEC Set_Breakpoint(int64_t Address);
    void Set_Clock_Speed(int32_t Value);
    void Set_Current_Address(int64_t Address);
    tUEC Set_Internal_Watchpoint(int64_t Address, bool Memory, int32_t Access);
    void Step(bool Into);
    void Stop();
    int64_t Top_Of_Stack(int32_t Index) const { return Index == 0 ? _Core.R.SP : -1; }

    // TProfiler, through the role object.
    void Profiler_Clear(int32_t Domain);
    const char* Profiler_Report_Line(int32_t Domain, int32_t Index);

    // A byte of memory read without bus side effects (Examine on the peers).
    uint8_t Peek(uint16_t Address);

private:
    friend struct TI8080_Component_Bus;
    class TCPU_Role;
    class TProfiler_Role;

    // What execution has to look at besides the fast loop.
    void Update_Attention();
    void Execute(bool Skip_First_Breakpoint);
    void Run_Slice(uint64_t Slice_End, uint64_t First_Cycles, bool Skip_First_Breakpoint);
    // The fast loop: instructions until the slice ends or something needs attention. On the
    // map of lent pages, or, in a slice in which no page is lent, the same CPU over the bus
    // alone with no page tests at all. Apart, so that each is compiled for its own loop.
    [[gnu::noinline]] void Fast_Loop_On_Map(uint64_t Slice_End);
    [[gnu::noinline]] void Fast_Loop_On_Bus(uint64_t Slice_End);
    void Slow_Step(bool Check_Breakpoint);
    void Hooked_Step(bool Check_Breakpoint);
    void Report_Register_Watch(uint8_t Opcode);
    void Report_Port_Watch(uint8_t Opcode, uint8_t Port);
    void Trace_Instruction(uint16_t Address, const uint8_t Bytes[3]);
    void Leave_Halt();

    TI8080_Component_Bus _Bus{this};
    TI8080_Core<TI8080_Component_Bus> _Core{_Bus};

    // Execution control. _Attention is the one flag the fast loop checks.
    bool _Attention = true;
    bool _Stop_Requested = false;
    bool _Running = false;
    bool _Int_Request = false;
    uint8_t _Rst_Vector = 7;
    uint32_t _Clock_kHz = 2000;
    struct {
        bool Active = false;
        uint16_t Return_PC = 0, SP = 0;
    } _Step_Over;

    // Debugging aids; _Hooks tells whether any of them is on.
    bool _Hooks = false;
    std::vector<uint8_t> _Breakpoints; // one byte per address, allocated on first use
    int _Breakpoint_Count = 0;
    int32_t _Register_Watch[I8080_Register_Count] = {}; // access bits per register
    bool _Any_Register_Watch = false;
    int32_t _Port_Watch[0x100] = {}; // access bits per port: 1 IN, 2 OUT
    int _Port_Watch_Count = 0;       // ports with any bit set
    std::vector<uint64_t> _Mnemonic_Counts;
    std::vector<uint64_t> _Address_Counts; // allocated when profiling starts
    std::vector<std::string> _Report;      // lines of the last report asked for
    int32_t _Report_Domain = -1;

    std::string _Text; // strings handed out until the next call
    std::unique_ptr<TCPU_Role> _CPU_Role;
    std::unique_ptr<TProfiler_Role> _Profiler_Role;
};
