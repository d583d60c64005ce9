// Emulated memory as the debugger views see it: physical byte addresses read and written
// through the registry's memory components (type 3) in load order, then the default memory.
// Debugger access only (Examine and Deposit): no latency, no watchpoints, no device I/O.
#pragma once
#include <cstdint>
#include <utility>
#include <vector>

#include "component/Component.h"
#include "foundation/UEC.h"

// A stretch of addresses, both ends inclusive.
struct TAddress_Range {
    int64_t Low = 0;
    int64_t High = -1;
};

// What the views need to know of the registry. An implementer answers the three accessors;
// the byte access built on them is shared by every implementation.
class TMemory_Space {
public:
    // The registry's instances in load order. Any type may be listed: only components of type
    // 3 with a memory role take part.
    virtual int32_t Component_Count() const = 0;
    virtual TComponent* Component(int32_t Index) const = 0;
    // The default memory, or null when none is loaded.
    virtual TComponent* Default_Memory() const = 0;

    // The byte at Address from the first memory component whose range covers it and whose
    // Examine succeeds, else from the default memory (asked without a range check). A
    // component that fails, or raises, is skipped as if it did not own the address. False
    // when nothing answered (Value is then 0).
    bool Examine_Memory(int64_t Address, uint8_t& Value) const;
    // Deposits Value into every memory component covering Address, stopping at the first
    // non-zero result, and, when none failed, into the default memory. Returns the first
    // failure, else the default memory's result (success when there is none).
    tUEC Deposit_Memory(int64_t Address, uint8_t Value) const;
    // The memory components in search order: the candidates (type 3 with a memory role that
    // declares a non-empty range) in load order, then the default memory when there is one.
    std::vector<TComponent*> Memory_Components() const;
    // The component that commands on "the memory at Address" act on: the first memory
    // component in search order whose range covers Address, else the default memory; null
    // when neither exists.
    TComponent* Memory_Component_At(int64_t Address) const;
    // The first stretch of addresses at or after From that some memory component (the default
    // memory included) declares in its address range, with overlapping and adjacent ranges
    // merged and the start cut to From. False when no range reaches From or beyond.
    bool Next_Covered(int64_t From, TAddress_Range& Range) const;

protected:
    ~TMemory_Space() = default;
};

// The code Deposit_Memory reports for a component that raised instead of answering
// (facility -1: no facility of its own).
inline constexpr tUEC Memory_Space_Component_Raised{-1, 1};

// A memory space over a plain list, for hosts that keep their instances elsewhere and for
// tests. The list and the default memory are the owner's; nothing is freed here.
class TComponent_List_Memory_Space final : public TMemory_Space {
public:
    TComponent_List_Memory_Space() = default;
    TComponent_List_Memory_Space(std::vector<TComponent*> List, TComponent* Default)
        : Components(std::move(List)), Default(Default) {}

    int32_t Component_Count() const override { return static_cast<int32_t>(Components.size()); }
    TComponent* Component(int32_t Index) const override;
    TComponent* Default_Memory() const override { return Default; }

    std::vector<TComponent*> Components;
    TComponent* Default = nullptr;
};
