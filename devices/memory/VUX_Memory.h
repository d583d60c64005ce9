// The default memory component (VUXMemory.so, type 3): paged storage over any 64-bit range,
// access modes over sub-ranges, watchpoints through VUX_Util, read and write latency through
// the host's master clock, contents and state files, and a set-up string that sets the range,
// marks ROM and loads images. Bus reads are answered by Write to every output, then every
// input. A byte read or write with no watchpoint, no latency and one access mode everywhere
// takes the inline path: one flag, one range test, one page-table load. The skeleton every
// device shares (peers, latencies, parent, tag, switches) is TDevice_Component's.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "Access_Map.h"
#include "Image_Files.h"
#include "Paged_Store.h"
#include "component/Component.h"
#include "component/Device_Component.h"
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

inline constexpr tDevice_Description Memory_Description = {
    .Name = "VUX Memory",
    .Type = Component_Type_Memory,
    .Facility = Facility_Memory,
    .Invalid_Component = Memory_Invalid_Component,
    .Component_Not_Found = Memory_Component_Not_Found,
    .Connect_Failed = Memory_Exhausted,
    .Peers = tPeers::Once};

class TVUX_Memory final : public TDevice_Component {
public:
    explicit TVUX_Memory(int32_t Serial_Number);

    tUEC Initialize(TUI_Interface* UI) override;
    tUEC Terminate() override;
    tUEC Clear_Watchpoint(int64_t Address, bool Memory, int32_t Access) override;
    TCOM_Debug_Interface* Debugger() override;
    tUEC Deposit(int64_t Address, int32_t Size, void* Buffer, bool Memory) override;
    tUEC Examine(int64_t Address, int32_t& Size, void* Buffer, bool Memory) override;
    int32_t Get_Access_Mode(int64_t Address, bool Memory) override;
    TMemory* Memory() override { return &_Memory; }
    bool Read(int64_t Address, int32_t Size, int32_t IO_Type) override;
    tUEC Restore_Contents(TCOM_Stream* Stream) override;
    tUEC Restore_State(TCOM_Stream* Stream) override;
    tUEC Save_Contents(TCOM_Stream* Stream) override;
    tUEC Save_State(TCOM_Stream* Stream) override;
    tUEC Set_Access_Mode(int64_t Low, int64_t High, bool Memory, int32_t Typ) override;
    // Negative latencies count as 0.
    void Set_Read_Latency(int32_t Value) override;
    void Set_Up(const char* P) override;
    tUEC Set_Watchpoint(int64_t Address, bool Memory, int32_t Access) override;
    void Set_Write_Latency(int32_t Value) override;
    // The direct view (component/Direct_View.h), asked for through Examine.
    bool Support_Feature(int32_t ID) override { return ID == Feature_Direct_View; }
    tUEC Write(int64_t Address, int32_t Value, int32_t Size, int32_t IO_Type) override;

    ~TVUX_Memory() override;
    // A connect or disconnect changes who must see the answers: views lent may no longer hold.
    void Peers_Changed() override { Views_Changed(); }

private:
    friend class TVUX_Memory_Role;

    // The part of [Address, Address + Count) inside the range: the bytes skipped in front,
    // the offset of the first byte inside, and how many bytes are inside.
    bool Inside(int64_t Address, uint64_t Count, uint64_t& Skip, uint64_t& Offset,
                uint64_t& Length) const;
    bool Read_Slow(int64_t Address, int32_t Size, int32_t IO_Type);
    tUEC Write_Slow(int64_t Address, int32_t Value, int32_t Size, int32_t IO_Type);
    void Report_Watchpoints(int64_t Address, uint64_t Count, int32_t Access);
    // Recomputes the flags that let Read and Write take the inline path; every view lent
    // before may no longer hold.
    void Update_Fast_Paths();
    // Direct views: one is lent only for bytes that exist, inside one page, readable without
    // latency or watchpoints, when the asker is the only peer (so no answer copy is missed).
    void Answer_View(int64_t Address, tDirect_View& View);
    bool Only_Peer(const TComponent* Asker) const;
    void Views_Changed() { ++_View_Changes; }
    tUEC Set_Range(int64_t Low, int64_t High);
    bool Load_Image_File(const std::string& File, bool Hex, bool Has_Address, int64_t Address,
                         std::string& Error);
    tUEC Store_Runs(const std::vector<TImage_Run>& Runs);

    // Hot fields first: what the inline paths read.
    bool _Plain_Read = true;
    bool _Plain_Write = true;
    int64_t _Low = 0;
    uint64_t _Span = 0xFFFF; // _High - _Low
    TPaged_Store Physical_Memory;

    TVUX_Memory_Role _Memory{*this};
    TAccess_Map Access_Mode;
    int64_t _High = 0xFFFF;
    TVUX_Watchpoint_Manager* Watchpoint_List = nullptr;
    bool _Watching = false; // Watchpoint_List holds at least one watchpoint
    uint64_t _View_Changes = 1;
    TComponent_Error_Interface _Errors;
};
