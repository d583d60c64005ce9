// The registry of loaded component instances: finding and binding a library, creating and
// naming the instance, wiring it to the default memory, choosing the master CPU, and removing
// instances one by one or all together. It also reads and writes emulated memory for the
// views, through the memory components in load order and then the default memory.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "component/Component.h"
#include "foundation/UEC.h"
#include "host/core/Component_Info.h"
#include "host/memory_view/Memory_Space.h"

class TVUX32_Host;
class TMaster_Assembler;
class TComponent_Registry;

// The host's parent object, set as parent of every instance it loads. A child that ends itself
// (its Terminate tells its parent) is forgotten without being terminated again.
class TComponent_Parent final : public TBase_Component {
public:
    explicit TComponent_Parent(TComponent_Registry& Registry) : _Registry(Registry) {}
    void Child_Notification(TComponent* Child, int32_t& Notice, int64_t& Params) override;

private:
    TComponent_Registry& _Registry;
};

struct TRegistered_Component {
    std::string Name;
    TComponent* Component = nullptr;
    TComponent_Info* Info = nullptr;
};

// The registry is also the memory space the views read emulated memory through (the byte
// access itself, memory components in load order then the default memory, is the space's).
class TComponent_Registry final : public TMemory_Space {
public:
    explicit TComponent_Registry(TVUX32_Host& Host);
    ~TComponent_Registry();
    TComponent_Registry(const TComponent_Registry&) = delete;
    TComponent_Registry& operator=(const TComponent_Registry&) = delete;

    // Loads one library and registers one instance. Filename, Setup and Name may carry double
    // quotes; empty Setup and Name mean none. False (with its message shown) on failure.
    bool Load_Component(const std::string& Filename, const std::string& Setup,
                        const std::string& Name);
    // Removes the instance at Index; with Free it is terminated and its library released.
    void Remove_Component(size_t Index, bool Free);
    // Removes every instance, last loaded first, unless an execution or assembly is running
    // (the master CPU is asked to stop first in any case). False when refused.
    bool Unload_All();
    // An instance's "Unload": ignored while an execution or assembly runs.
    void Unload(TComponent* Component);
    // CONNECT A B: A.Connect_Output(B), B.Connect_Input(A), A.Connect_Input(B),
    // B.Connect_Output(A); DISCONNECT the same with the Disconnect calls. Results are ignored.
    void Connect(TComponent* A, TComponent* B);
    void Disconnect(TComponent* A, TComponent* B);
    // Makes C (or null) the master CPU.
    void Set_Master_CPU(TComponent* C);

    // "DEFAULT MEMORY" in any case is the default memory; other names match without regard to
    // case. Null when not found.
    TComponent* Find_Component(const std::string& Name) const;
    // Index in Component_List of the instance with this registry name (any case), or -1.
    int Index_Of_Name(const std::string& Name) const;
    int Index_Of(const TComponent* Component) const;
    // The host's record of a registered instance or of the default memory; null otherwise.
    TComponent_Info* Info_Of(const TComponent* Component) const;
    // The registry name of an instance (empty when not registered; "Default Memory" for the
    // default memory).
    std::string Registry_Name(const TComponent* Component) const;
    // Own name preceded by each parent's name, joined by "."; "Emulator" for no component.
    std::string Full_Name(TComponent* Component) const;

    // The default memory: loaded at start-up from "VUXMemory.DLL"; silently absent when the
    // library or its export is missing.
    bool Load_Default_Memory();
    void Release_Default_Memory();
    // Releases libraries of instances that ended themselves (safe only once no code of theirs
    // can be running, i.e. at shutdown).
    void Release_Orphaned_Libraries();

    // The memory space the views read: every registered instance in load order, and the
    // default memory.
    int32_t Component_Count() const override { return static_cast<int32_t>(Component_List.size()); }
    TComponent* Component(int32_t Index) const override;
    TComponent* Default_Memory() const override { return Main_Memory; }
    // A bus write (as the assembler's output does) to every memory component covering the
    // address, then to the default memory.
    void Write_Memory(int64_t Address, uint8_t Value);

    // The source-file filter of a CPU's assembler ("Source files|*.asm|Source files|*.mac"),
    // empty when it names no extensions; First_Extension gets the first one.
    std::string Source_Filter_Of(TComponent* CPU, std::string* First_Extension = nullptr);

    std::vector<TRegistered_Component> Component_List;
    TComponent* Main_Memory = nullptr;
    TComponent_Info* Main_Memory_Info = nullptr;
    TComponent* Master_CPU = nullptr;
    TMaster_Assembler* Master_Assembler = nullptr;
    TComponent_Parent Parent_Component;
    int32_t Current_Address_Space = 0;
    bool Physical_Address = true;

    // The master assembler does not exist yet: these hooks create and release one for the
    // master CPU. Unset, the master assembler stays null.
    std::function<TMaster_Assembler*(TComponent* CPU)> Create_Master_Assembler;
    std::function<void(TMaster_Assembler*)> Release_Master_Assembler;

    // The name of the default memory library (tests change it).
    std::string Default_Memory_Library = "VUXMemory.DLL";

    // Releases the master assembler, then creates a new one for the master CPU (if any).
    void Bind_Master_Assembler();

private:
    void Drop_Master_Assembler();
    void Forget_Child(TComponent* Child);
    int32_t Next_Serial() { return _Serial_Counter++; }
    // Name, or Name followed by the first free number from 2 when Name is taken.
    std::string Unique_Name(const std::string& Name);
    void Forget_Name(const std::string& Name);

    friend class TComponent_Parent;
    TVUX32_Host& _Host;
    int32_t _Serial_Counter = 0;
    void* _Main_Memory_Handle = nullptr;
    std::vector<void*> _Orphaned_Libraries;
    // While a library makes its instance: the name reports about that instance use, since the
    // instance is not registered yet and asking it for its name may throw once more.
    std::string _Loading_Name;
    // The registry names in use, upper-cased, and the instance of each; kept with
    // Component_List so that a load never rescans the list.
    std::unordered_map<std::string, TComponent*> _Names;
    // Per upper-cased name, the number the next search for a free Name<N> starts from.
    std::unordered_map<std::string, int64_t> _Next_Suffix;
};
