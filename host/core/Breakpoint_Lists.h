// The host's breakpoint and watchpoint lists (execution addresses, CPU registers, I/O ports and
// memory bytes) and every call that arms or disarms them in the emulated components. What the
// lists hold is exactly what is armed: adding, deleting and changing an entry change the
// component too, and an entry leaves its list when its component goes.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

class TComponent;
class TCPU;
class TVUX32_Host;

enum class tBreakpoint_Kind { Memory, Execution, Register, Port };

struct TBreakpoint_Entry {
    int64_t Address = 0;             // memory or execution address, port, or register index
    int32_t Size = 1;                // bytes watched (memory watchpoints; 1 otherwise)
    int32_t Access = 0;              // read 1 (port input), write 2 (port output); 0 for execution
    TComponent* Component = nullptr; // the component it is armed in
};

enum class tAdd_Result { Added, Already_Listed, Refused };

class TBreakpoint_Lists {
public:
    explicit TBreakpoint_Lists(TVUX32_Host& Host) : _Host(Host) {}
    TBreakpoint_Lists(const TBreakpoint_Lists&) = delete;
    TBreakpoint_Lists& operator=(const TBreakpoint_Lists&) = delete;

    const std::vector<TBreakpoint_Entry>& List(tBreakpoint_Kind Kind) const;

    // What the entry dialog needs to know.
    // The inclusive range an address or port must lie in: the master CPU's memory or port
    // range, or 0 to the memory view's upper bound for memory. False without a master CPU
    // (memory aside).
    bool Bounds(tBreakpoint_Kind Kind, int64_t& Low, int64_t& High) const;
    // The master CPU's register whose name equals Name without regard to case; -1 if none.
    int32_t Register_Index(const std::string& Name) const;
    // The name the master CPU gives a register (empty when it gives none).
    std::string Register_Name(int32_t Index) const;
    // The memory component that receives a watchpoint on Size bytes from Address: the first in
    // the memory view's search order whose address range holds all of them; null when none.
    TComponent* Memory_Target(int64_t Address, int64_t Size) const;
    bool Have_Memory_Component() const;

    // Records and arms one entry. Execution, register and port entries go to the master CPU
    // (Address is the register index for registers); memory entries to Memory_Target. An entry
    // already listed (same component and address; for memory and registers also the same size
    // and access) is not added again. A component that refuses is reported, nothing is listed
    // and nothing stays armed.
    tAdd_Result Add(tBreakpoint_Kind Kind, int64_t Address, int32_t Size, int32_t Access);
    // Disarms and removes the entry at Index (ignored when out of range).
    void Remove(tBreakpoint_Kind Kind, size_t Index);
    void Remove_All(tBreakpoint_Kind Kind);
    // Re-arms the entry at Index with a new access mask (registers, ports and memory).
    bool Change_Access(tBreakpoint_Kind Kind, size_t Index, int32_t Access);

    // The component is going: its entries leave every list without any call into it.
    void Forget_Component(TComponent* Component);
    // The master CPU went: the execution, register and port lists are emptied; entries armed
    // in a CPU that stays loaded are disarmed first.
    void Master_CPU_Gone();

    // Row texts of the list dialog: the first column (the address or port in decimal, or the
    // register's name), the size column (memory only) and the access kinds.
    std::string First_Column(tBreakpoint_Kind Kind, const TBreakpoint_Entry& Entry) const;
    static std::string Size_Column(tBreakpoint_Kind Kind, const TBreakpoint_Entry& Entry);
    // "read", "write", "execute" (or "input", "output" with Port_Words) in that order,
    // separated by ", ".
    static std::string Access_Text(int32_t Access, bool Port_Words);

private:
    std::vector<TBreakpoint_Entry>& Mutable(tBreakpoint_Kind Kind);
    TCPU* Master_CPU_Role() const;
    bool Registered(TComponent* Component) const;
    // Arms (Set) or disarms the bits of Access on the entry's targets; when disarming, bits
    // another entry of the list still needs on the same target are left armed. Except is the
    // index of the entry itself (ignored when looking for other entries' needs).
    bool Arm(tBreakpoint_Kind Kind, const TBreakpoint_Entry& Entry, int32_t Access);
    void Disarm(tBreakpoint_Kind Kind, const TBreakpoint_Entry& Entry, int32_t Access, size_t Except);
    int32_t Needed_By_Others(tBreakpoint_Kind Kind, const TBreakpoint_Entry& Entry, int64_t Target,
                             size_t Except) const;
    void Report_Refusal(const std::string& What, int32_t Facility, int32_t Code);

    TVUX32_Host& _Host;
    std::vector<TBreakpoint_Entry> _Watchpoints;           // memory bytes
    std::vector<TBreakpoint_Entry> _Execution_Watchpoints; // execution addresses
    std::vector<TBreakpoint_Entry> _Register_Watchpoints;  // CPU registers
    std::vector<TBreakpoint_Entry> _Port_Watchpoints;      // I/O ports
};
