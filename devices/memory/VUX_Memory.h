// The default memory component (VUXMemory.so, type 3): paged storage over any 64-bit range,
// access modes over sub-ranges, watchpoints through VUX_Util, read and write latency through
// the host's master clock, contents and state files, and a set-up string that sets the range,
// marks ROM and loads images. Bus reads are answered by Write to every output, then every
// input. A byte read or write with no watchpoint, no latency and one access mode everywhere
// takes the inline path: one flag, one range test, one page-table load.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "Access_Map.h"
#include "Image_Files.h"
#include "Paged_Store.h"
#include "component/Component.h"
#include "component/Direct_View.h"
#include "component/Roles.h"
#include "foundation/Error_Facility.h"
#include "util/VUX_Util.h"

// Codes of the memory facility (16) this component returns.
enum : int32_t {
    Memory_Success = 0,
    Memory_Invalid_Range = 1,
    Memory_Component_Not_Found = 2,
    Memory_No_Matching_Watchpoint = 3,
    Memory_Access_Violation = 4,
    Memory_Address_Out_Of_Range = 5,
    Memory_Invalid_Component = 6,
    Memory_Exhausted = 7,
};

class TVUX_Memory;

// The memory role: the range and block copies (no side effects, access mode not consulted).
class TVUX_Memory_Role final : public TMemory {
public:
    explicit TVUX_Memory_Role(TVUX_Memory& Owner) : Parent(Owner) {}
    // Bytes outside the range read as 0.
    void Dump(int64_t Start, int64_t Size, void* Buffer) override;
    void Get_Address_Range(int64_t& Low, int64_t& High) override;
    // Bytes outside the range are dropped.
    void Load(int64_t Start, int64_t Size, void* Buffer) override;
    // Moves or resizes the memory; bytes keep their addresses, those left outside are dropped.
    tUEC Set_Address_Range(int64_t Low, int64_t High) override;
    int32_t Version() override { return VUX_Interface_Version; }

    TVUX_Memory& Parent;
};

class TVUX_Memory final : public TBase_Component {
public:
    explicit TVUX_Memory(int32_t Serial_Number);
    TVUX_Memory(const TVUX_Memory&) = delete;
    TVUX_Memory& operator=(const TVUX_Memory&) = delete;

    int32_t Facility_Code() override { return Facility_Memory; }
    tUEC Initialize(TUI_Interface* UI) override;
    tUEC Terminate() override;
    int32_t Serial_Number() override { return _Serial_Number; }
    tUEC Clear_Watchpoint(int64_t Address, bool Memory, int32_t Access) override;
    int32_t Component_Type() override { return Component_Type_Memory; }
    tUEC Connect_Input(TComponent* Component) override;
    tUEC Connect_Output(TComponent* Component) override;
    TCOM_Debug_Interface* Debugger() override;
    tUEC Deposit(int64_t Address, int32_t Size, void* Buffer, bool Memory) override;
    tUEC Disconnect_Input(TComponent* Component) override;
    tUEC Disconnect_Output(TComponent* Component) override;
    tUEC Examine(int64_t Address, int32_t& Size, void* Buffer, bool Memory) override;
    int32_t Get_Access_Mode(int64_t Address, bool Memory) override;
    TComponent* Get_Parent() override { return _Parent; }
    bool Get_Profiling() override { return Profiling; }
    int32_t Get_Read_Latency() override { return Read_Latency; }
    intptr_t Get_Tag() override { return _Tag; }
    int32_t Get_Write_Latency() override { return Write_Latency; }
    TComponent* Input_Component(int32_t Index) override;
    TMemory* Memory() override { return &_Memory; }
    const char* Name() override { return "VUX Memory"; }
    TComponent* Output_Component(int32_t Index) override;
    bool Read(int64_t Address, int32_t Size, int32_t IO_Type) override;
    tUEC Restore_Contents(TCOM_Stream* Stream) override;
    tUEC Restore_State(TCOM_Stream* Stream) override;
    tUEC Save_Contents(TCOM_Stream* Stream) override;
    tUEC Save_State(TCOM_Stream* Stream) override;
    tUEC Set_Access_Mode(int64_t Low, int64_t High, bool Memory, int32_t Typ) override;
    void Set_Parent(TComponent* Component) override { _Parent = Component; }
    void Set_Profiling(bool _On, bool) override { Profiling = _On; }
    void Set_Read_Latency(int32_t Value) override;
    void Set_Tag(intptr_t Value) override { _Tag = Value; }
    void Set_Up(const char* P) override;
    tUEC Set_Watchpoint(int64_t Address, bool Memory, int32_t Access) override;
    void Set_Write_Latency(int32_t Value) override;
    // The direct view (component/Direct_View.h), asked for through Examine.
    bool Support_Feature(int32_t ID) override { return ID == Feature_Direct_View; }
    tUEC Write(int64_t Address, int32_t Value, int32_t Size, int32_t IO_Type) override;

    // Declared after every slot so that it shifts none of them.
    virtual ~TVUX_Memory();

private:
    friend class TVUX_Memory_Role;

    static constexpr tUEC Code(int32_t C) { return tUEC{Facility_Memory, C}; }

    // The part of [Address, Address + Count) inside the range: the bytes skipped in front,
    // the offset of the first byte inside, and how many bytes are inside.
    bool Inside(int64_t Address, uint64_t Count, uint64_t& Skip, uint64_t& Offset,
                uint64_t& Length) const;
    bool Read_Slow(int64_t Address, int32_t Size, int32_t IO_Type);
    tUEC Write_Slow(int64_t Address, int32_t Value, int32_t Size, int32_t IO_Type);
    // The answer to a read: Write to every output, then every input. By index, because a
    // peer may connect or disconnect from inside its Write.
    [[gnu::always_inline]] void Answer(int64_t Address, int32_t Value, int32_t Size,
                                       int32_t IO_Type) {
        for (size_t I = 0; I < _Outputs.size(); ++I)
            _Outputs[I]->Write(Address, Value, Size, IO_Type);
        for (size_t I = 0; I < _Inputs.size(); ++I)
            _Inputs[I]->Write(Address, Value, Size, IO_Type);
    }
    void Report_Watchpoints(int64_t Address, uint64_t Count, int32_t Access);
    void Apply_Latency(int32_t Latency);
    // Recomputes the flags that let Read and Write take the inline path; every view lent
    // before may no longer hold.
    void Update_Fast_Paths();
    // Direct views: one is lent only for bytes that exist, inside one page, readable without
    // latency or watchpoints, when the asker is the only peer (so no answer copy is missed).
    void Answer_View(int64_t Address, tDirect_View& View);
    bool Only_Peer(const TComponent* Asker) const;
    void Views_Changed() { ++_View_Changes; }
    tUEC Set_Range(int64_t Low, int64_t High);
    void Log(const std::string& Text, int32_t Severity);
    bool Load_Image_File(const std::string& File, bool Hex, bool Has_Address, int64_t Address,
                         std::string& Error);
    tUEC Store_Runs(const std::vector<TImage_Run>& Runs);

    // Hot fields first: what the inline paths read.
    bool _Plain_Read = true;
    bool _Plain_Write = true;
    int64_t _Low = 0;
    uint64_t _Span = 0xFFFF; // _High - _Low
    TPaged_Store Physical_Memory;
    std::vector<TComponent*> _Outputs;
    std::vector<TComponent*> _Inputs;

    TVUX_Memory_Role _Memory{*this};
    TAccess_Map Access_Mode;
    TComponent* _Parent = nullptr;
    intptr_t _Tag = 0;
    int32_t Read_Latency = 0;
    int32_t Write_Latency = 0;
    int32_t _Serial_Number;
    int64_t _High = 0xFFFF;
    bool Profiling = false;
    TUI_Interface* _UI = nullptr;
    TVUX_Watchpoint_Manager* Watchpoint_List = nullptr;
    bool _Watching = false; // Watchpoint_List holds at least one watchpoint
    uint64_t _View_Changes = 1;
    TComponent_Error_Interface _Errors;
};
