// The host's breakpoint and watchpoint lists and the calls that arm them.
#include "host/core/Breakpoint_Lists.h"

#include <cctype>
#include <limits>

#include "component/Roles.h"
#include "foundation/Error_Facility.h"
#include "host/core/Safe_Call.h"
#include "host/core/VUX32_Host.h"

namespace {

// Passed as Except when no listed entry is to be skipped: no vector index reaches the largest
// size_t, so every listed entry counts as another entry's need.
constexpr size_t No_Index = std::numeric_limits<size_t>::max();

// Returns an upper-cased copy; each char goes through unsigned char first, since std::toupper is
// undefined for negative values other than EOF.
std::string Upper(std::string Text) {
    for (char& C : Text)
        C = static_cast<char>(std::toupper(static_cast<unsigned char>(C)));
    return Text;
}

// The bits an entry holds armed: an execution breakpoint has no access kinds of its own.
int32_t Mask_Of(tBreakpoint_Kind Kind, const TBreakpoint_Entry& Entry) {
    // Add stores Access 0 for execution entries, so without this substitution Needed_By_Others
    // would see them needing nothing and Disarm would cancel nothing.
    return Kind == tBreakpoint_Kind::Execution ? Access_Execute : Entry.Access;
}

// Whether the entry watches Target (a byte for memory, the address, port or register else).
bool Covers(tBreakpoint_Kind Kind, const TBreakpoint_Entry& Entry, int64_t Target) {
    if (Kind != tBreakpoint_Kind::Memory)
        return Entry.Address == Target;
    // The difference is taken in 128 bits so a Target far above Address cannot overflow; e.g.
    // Address 100 and Size 4 cover 100 to 103, and Target 104 gives 4, which is not below 4.
    return Target >= Entry.Address &&
           static_cast<__int128>(Target) - Entry.Address < static_cast<__int128>(Entry.Size);
}

} // namespace

const std::vector<TBreakpoint_Entry>& TBreakpoint_Lists::List(tBreakpoint_Kind Kind) const {
    // Mutable only selects a member and changes nothing, so casting away const here modifies no
    // const object.
    return const_cast<TBreakpoint_Lists*>(this)->Mutable(Kind);
}

std::vector<TBreakpoint_Entry>& TBreakpoint_Lists::Mutable(tBreakpoint_Kind Kind) {
    // Port, and any value outside the four named kinds, ends in the port list.
    switch (Kind) {
    case tBreakpoint_Kind::Memory: return _Watchpoints;
    case tBreakpoint_Kind::Execution: return _Execution_Watchpoints;
    case tBreakpoint_Kind::Register: return _Register_Watchpoints;
    case tBreakpoint_Kind::Port: break;
    }
    return _Port_Watchpoints;
}

TCPU* TBreakpoint_Lists::Master_CPU_Role() const {
    // Null when no master CPU is registered or its CPU() call yields null; nullptr is also the
    // fallback Safe is given for that call.
    TComponent* Master = _Host.Registry.Master_CPU;
    return Master == nullptr ? nullptr
                             : Safe<TCPU*>(Master, nullptr, [&] { return Master->CPU(); });
}

bool TBreakpoint_Lists::Registered(TComponent* Component) const {
    // Main memory counts even when Index_Of does not find it; Disarm and First_Column make no call
    // into a component that fails this test.
    return Component != nullptr &&
           (Component == _Host.Registry.Main_Memory || _Host.Registry.Index_Of(Component) >= 0);
}

bool TBreakpoint_Lists::Bounds(tBreakpoint_Kind Kind, int64_t& Low, int64_t& High) const {
    // Memory watchpoints are bounded by the memory view, not by a CPU, so they need no master CPU.
    if (Kind == tBreakpoint_Kind::Memory) {
        Low = 0;
        High = _Host.Display.High_Physical_Address;
        return true;
    }
    TCPU* CPU = Master_CPU_Role();
    if (CPU == nullptr)
        return false;
    return Safe(false, [&] {
        // Register kinds get the CPU's memory range, since only Port selects the port range.
        const bool Port = Kind == tBreakpoint_Kind::Port;
        Low = Port ? CPU->Get_Low_Port() : CPU->Get_Low_Memory();
        High = Port ? CPU->Get_High_Port() : CPU->Get_High_Memory();
        return true;
    });
}

int32_t TBreakpoint_Lists::Register_Index(const std::string& Name) const {
    TCPU* CPU = Master_CPU_Role();
    if (CPU == nullptr || Name.empty())
        return -1;
    const std::string Wanted = Upper(Name);
    // Both names are upper-cased, so Name "r0" matches a register the CPU names "R0"; the first
    // match in index order wins.
    return Safe<int32_t>(-1, [&] {
        // The register file ends at the first register of size 0; a CPU that never says so
        // is not walked for ever.
        for (int32_t I = 0; I < 4096 && CPU->Register_Size(I) != 0; ++I) {
            const char* Own = CPU->Register_Name(I);
            if (Own != nullptr && Upper(Own) == Wanted)
                return I;
        }
        return -1;
    });
}

std::string TBreakpoint_Lists::Register_Name(int32_t Index) const {
    TCPU* CPU = Master_CPU_Role();
    if (CPU == nullptr)
        return {};
    // Empty also when the CPU returns a null name for Index.
    return Safe(std::string(), [&] {
        const char* Own = CPU->Register_Name(Index);
        return std::string(Own != nullptr ? Own : "");
    });
}

TComponent* TBreakpoint_Lists::Memory_Target(int64_t Address, int64_t Size) const {
    // A zero or negative size holds nothing and gets no component.
    if (Size < 1)
        return nullptr;
    // The first component in Memory_Components order that holds every byte wins; one without a
    // memory role, or whose call fails, is skipped.
    for (TComponent* C : _Host.Registry.Memory_Components()) {
        const bool Holds = Safe(false, [&] {
            TMemory* M = C->Memory();
            if (M == nullptr)
                return false;
            // If Get_Address_Range leaves them unset, Low 0 and High -1 form an empty range that
            // holds no address.
            int64_t Low = 0, High = -1;
            M->Get_Address_Range(Low, High);
            // Checks that the last byte Address + Size - 1 fits without forming that sum: with
            // range 0 to 65535, Address 65534 and Size 2 give 1 >= 1 and pass, while Size 3 gives
            // 1 >= 2 and fails.
            return Low <= Address && Address <= High &&
                   static_cast<__int128>(High) - Address >= static_cast<__int128>(Size) - 1;
        });
        if (Holds)
            return C;
    }
    return nullptr;
}

bool TBreakpoint_Lists::Have_Memory_Component() const {
    return !_Host.Registry.Memory_Components().empty();
}

int32_t TBreakpoint_Lists::Needed_By_Others(tBreakpoint_Kind Kind, const TBreakpoint_Entry& Entry,
                                            int64_t Target, size_t Except) const {
    // ORs the masks of every other entry on the same component that covers Target; e.g. a read
    // watch on 100..103 and another read watch on byte 102 give 1 at 102, so removing the first
    // keeps read armed there.
    int32_t Needed = 0;
    const std::vector<TBreakpoint_Entry>& L = List(Kind);
    for (size_t I = 0; I < L.size(); ++I)
        if (I != Except && L[I].Component == Entry.Component && Covers(Kind, L[I], Target))
            Needed |= Mask_Of(Kind, L[I]);
    return Needed;
}

void TBreakpoint_Lists::Report_Refusal(const std::string& What, int32_t Facility, int32_t Code) {
    // The error facility's text for the code, or "error <Code>" when it gives none.
    const char* Text = Get_Error_Text(tUEC{Facility, Code}, Level_Ask_Provider);
    _Host.Dialogs.Show_Message(What + ": " + (Text != nullptr ? Text : "error " + std::to_string(Code)));
}

bool TBreakpoint_Lists::Arm(tBreakpoint_Kind Kind, const TBreakpoint_Entry& Entry, int32_t Access) {
    TComponent* C = Entry.Component;
    // Stays {0, 0}, a success, for a memory entry of size 0, whose loop arms nothing.
    tUEC Result{0, 0};
    switch (Kind) {
    case tBreakpoint_Kind::Execution:
        // tUEC{-1, 1} is both the Safe fallback and the result without a CPU role, and its nonzero
        // code counts as a refusal.
        Result = Safe(tUEC{-1, 1}, [&] {
            TCPU* CPU = C->CPU();
            return CPU != nullptr ? CPU->Set_Breakpoint(Entry.Address, 0, true) : tUEC{-1, 1};
        });
        break;
    case tBreakpoint_Kind::Register:
        Result = Safe(tUEC{-1, 1}, [&] {
            TCPU* CPU = C->CPU();
            return CPU != nullptr ? CPU->Set_Internal_Watchpoint(Entry.Address, false, Access)
                                  : tUEC{-1, 1};
        });
        break;
    case tBreakpoint_Kind::Port:
        Result = Safe(tUEC{-1, 1}, [&] { return C->Set_Watchpoint(Entry.Address, false, Access); });
        break;
    case tBreakpoint_Kind::Memory:
        // Each byte is armed on its own, so a refusal can come after earlier bytes are already
        // armed.
        for (int64_t I = 0; I < Entry.Size; ++I) {
            Result = Safe(tUEC{-1, 1}, [&] { return C->Set_Watchpoint(Entry.Address + I, true, Access); });
            if (Result.Code != 0) {
                // The bytes armed so far are given back.
                TBreakpoint_Entry Done = Entry;
                Done.Size = static_cast<int32_t>(I);
                Disarm(Kind, Done, Access, No_Index);
                break;
            }
        }
        break;
    }
    // Only Code decides success; Facility serves only to look up the refusal's text.
    if (Result.Code == 0)
        return true;
    Report_Refusal(Kind == tBreakpoint_Kind::Memory ? "Watchpoint not set" : "Breakpoint not set",
                   Result.Facility, Result.Code);
    return false;
}

void TBreakpoint_Lists::Disarm(tBreakpoint_Kind Kind, const TBreakpoint_Entry& Entry,
                               int32_t Access, size_t Except) {
    TComponent* C = Entry.Component;
    // An unregistered component gets no call at all; Remove still erases its entry.
    if (!Registered(C))
        return;
    auto Clear = [&](int64_t Target) {
        // Bits other entries still need on Target stay armed; when all requested bits are needed,
        // no call is made.
        const int32_t Bits = Access & ~Needed_By_Others(Kind, Entry, Target, Except);
        if (Bits == 0)
            return;
        Safe_Void([&] {
            switch (Kind) {
            case tBreakpoint_Kind::Execution:
                // Execution breakpoints are cancelled whole; Bits only decides whether the call is
                // made.
                if (TCPU* CPU = C->CPU())
                    CPU->Cancel_Breakpoint(Target, 0, true);
                break;
            case tBreakpoint_Kind::Register:
                if (TCPU* CPU = C->CPU())
                    CPU->Clear_Internal_Watchpoint(Target, false, Bits);
                break;
            case tBreakpoint_Kind::Port: C->Clear_Watchpoint(Target, false, Bits); break;
            case tBreakpoint_Kind::Memory: C->Clear_Watchpoint(Target, true, Bits); break;
            }
        });
    };
    // Memory entries are cleared byte by byte, as Arm set them.
    if (Kind == tBreakpoint_Kind::Memory)
        for (int64_t I = 0; I < Entry.Size; ++I)
            Clear(Entry.Address + I);
    else
        Clear(Entry.Address);
}

tAdd_Result TBreakpoint_Lists::Add(tBreakpoint_Kind Kind, int64_t Address, int32_t Size,
                                   int32_t Access) {
    // Non-memory entries always have size 1; execution entries keep Access 0 and get their bit
    // from Mask_Of; other kinds keep only the read and write bits.
    TBreakpoint_Entry E;
    E.Address = Address;
    E.Size = Kind == tBreakpoint_Kind::Memory ? Size : 1;
    E.Access = Kind == tBreakpoint_Kind::Execution ? 0 : Access & Access_RW;
    if (Kind == tBreakpoint_Kind::Memory) {
        E.Component = Memory_Target(Address, E.Size);
        if (E.Component == nullptr) {
            _Host.Dialogs.Show_Message("No memory component holds the addresses to watch");
            return tAdd_Result::Refused;
        }
    } else {
        E.Component = _Host.Registry.Master_CPU;
        if (E.Component == nullptr)
            return tAdd_Result::Refused;
    }
    // Execution and port entries match on component and address alone; memory and register entries
    // also need equal access and size, so a read and a write watch on one byte are two entries.
    for (const TBreakpoint_Entry& O : List(Kind)) {
        if (O.Component != E.Component || O.Address != E.Address)
            continue;
        const bool Same = Kind == tBreakpoint_Kind::Execution || Kind == tBreakpoint_Kind::Port ||
                          (O.Access == E.Access && O.Size == E.Size);
        if (Same)
            return tAdd_Result::Already_Listed;
    }
    // Armed before it is listed, so a refused entry never appears; Arm has already reported the
    // refusal and undone any partial arming.
    if (!Arm(Kind, E, Mask_Of(Kind, E)))
        return tAdd_Result::Refused;
    Mutable(Kind).push_back(E);
    return tAdd_Result::Added;
}

void TBreakpoint_Lists::Remove(tBreakpoint_Kind Kind, size_t Index) {
    std::vector<TBreakpoint_Entry>& L = Mutable(Kind);
    if (Index >= L.size())
        return;
    // Index is passed as Except so the entry's own bits do not count as another entry's need; the
    // entry is erased only after disarming.
    const TBreakpoint_Entry E = L[Index];
    Disarm(Kind, E, Mask_Of(Kind, E), Index);
    L.erase(L.begin() + static_cast<std::ptrdiff_t>(Index));
}

void TBreakpoint_Lists::Remove_All(tBreakpoint_Kind Kind) {
    // Removes from the back: each entry is disarmed while the entries before it are still listed,
    // so shared bits stay armed until the last entry needing them goes.
    while (!List(Kind).empty())
        Remove(Kind, List(Kind).size() - 1);
}

bool TBreakpoint_Lists::Change_Access(tBreakpoint_Kind Kind, size_t Index, int32_t Access) {
    std::vector<TBreakpoint_Entry>& L = Mutable(Kind);
    // Out of range returns false; execution entries have no access to change and return true
    // unchanged.
    if (Index >= L.size() || Kind == tBreakpoint_Kind::Execution)
        return Index < L.size();
    // Only read and write bits are kept, so a mask that is unchanged after masking returns at
    // once.
    Access &= Access_RW;
    TBreakpoint_Entry& E = L[Index];
    if (E.Access == Access)
        return true;
    const int32_t Old = E.Access;
    // The old bits are cleared before the new ones are set; Index keeps the entry's own old bits
    // from counting as another entry's need.
    Disarm(Kind, E, Old, Index);
    const TBreakpoint_Entry Changed{E.Address, E.Size, Access, E.Component};
    // A new mask of 0 leaves the entry listed with nothing armed.
    if (Access != 0 && !Arm(Kind, Changed, Access)) {
        // Refused: the old bits go back, so the entry stays what it was.
        Arm(Kind, E, Old);
        return false;
    }
    // Stored only after arming succeeds, so a refusal leaves the recorded access as it was.
    E.Access = Access;
    return true;
}

void TBreakpoint_Lists::Forget_Component(TComponent* Component) {
    // Drops entries from all four lists without Disarm, so no call reaches the component.
    for (auto Kind : {tBreakpoint_Kind::Memory, tBreakpoint_Kind::Execution,
                      tBreakpoint_Kind::Register, tBreakpoint_Kind::Port})
        std::erase_if(Mutable(Kind),
                      [Component](const TBreakpoint_Entry& E) { return E.Component == Component; });
}

void TBreakpoint_Lists::Master_CPU_Gone() {
    // Memory entries live in memory components and stay listed; Disarm makes no call when the CPU
    // is no longer registered.
    for (auto Kind : {tBreakpoint_Kind::Execution, tBreakpoint_Kind::Register, tBreakpoint_Kind::Port})
        Remove_All(Kind);
}

std::string TBreakpoint_Lists::First_Column(tBreakpoint_Kind Kind,
                                            const TBreakpoint_Entry& Entry) const {
    if (Kind != tBreakpoint_Kind::Register)
        return std::to_string(Entry.Address);
    TComponent* C = Entry.Component;
    if (!Registered(C))
        return {};
    return Safe(std::string(), [&] {
        TCPU* CPU = C->CPU();
        // For register entries Address holds the register index, narrowed to int32_t.
        const char* Own = CPU != nullptr ? CPU->Register_Name(static_cast<int32_t>(Entry.Address)) : nullptr;
        return std::string(Own != nullptr ? Own : "");
    });
}

std::string TBreakpoint_Lists::Size_Column(tBreakpoint_Kind Kind, const TBreakpoint_Entry& Entry) {
    // Blank for every kind but memory, the only kind whose size can differ from 1.
    return Kind == tBreakpoint_Kind::Memory ? std::to_string(Entry.Size) : std::string();
}

std::string TBreakpoint_Lists::Access_Text(int32_t Access, bool Port_Words) {
    // Bit 0 is read or input, bit 1 write or output, bit 2 execute; higher bits add nothing.
    const char* Words[3] = {Port_Words ? "input" : "read", Port_Words ? "output" : "write", "execute"};
    std::string Text;
    // E.g. Access 3 gives "read, write", or "input, output" with Port_Words; 0 gives an empty
    // string.
    for (int Bit = 0; Bit < 3; ++Bit)
        if (Access & (1 << Bit)) {
            if (!Text.empty())
                Text += ", ";
            Text += Words[Bit];
        }
    return Text;
}
