// Byte access through the memory components. Every call into a component is guarded: a
// component must not raise across its boundary, but if one does, the views carry on as if it
// did not own the address.
#include "host/memory_view/Memory_Space.h"

#include <algorithm>

#include "component/Roles.h"

namespace {

// Size argument of Examine and Deposit for one byte: sizes count bits, and a component moves
// (Size + 7) div 8 whole bytes.
constexpr int32_t One_Byte_Size = 1;

// The address range a component declares; false when it has no memory role or raises.
bool Range_Of(TComponent* C, TAddress_Range& Range) {
    try {
        TMemory* Memory = C->Memory();
        if (Memory == nullptr) return false;
        int64_t Low = 0;
        int64_t High = -1;
        Memory->Get_Address_Range(Low, High);
        Range = {Low, High};
        return Low <= High;
    } catch (...) {
        return false;
    }
}

bool Is_Memory_Component(TComponent* C) {
    if (C == nullptr) return false;
    try {
        return C->Component_Type() == Component_Type_Memory;
    } catch (...) {
        return false;
    }
}

bool Covers(TComponent* C, int64_t Address) {
    TAddress_Range Range;
    return Range_Of(C, Range) && Range.Low <= Address && Address <= Range.High;
}

bool Examine_Byte(TComponent* C, int64_t Address, uint8_t& Value) {
    // Eight bytes, so a component that copies more than asked writes into the buffer only.
    uint64_t Buffer = 0;
    int32_t Size = One_Byte_Size;
    try {
        if (C->Examine(Address, Size, &Buffer, true).Code != 0) return false;
    } catch (...) {
        return false;
    }
    Value = static_cast<uint8_t>(Buffer & 0xFF);
    return true;
}

tUEC Deposit_Byte(TComponent* C, int64_t Address, uint8_t Value) {
    uint64_t Buffer = Value;
    try {
        return C->Deposit(Address, One_Byte_Size, &Buffer, true);
    } catch (...) {
        return Memory_Space_Component_Raised;
    }
}

} // namespace

bool TMemory_Space::Examine_Memory(int64_t Address, uint8_t& Value) const {
    Value = 0;
    const int32_t Count = Component_Count();
    for (int32_t I = 0; I < Count; ++I) {
        TComponent* C = Component(I);
        if (Is_Memory_Component(C) && Covers(C, Address) && Examine_Byte(C, Address, Value))
            return true;
    }
    TComponent* Main = Default_Memory();
    return Main != nullptr && Examine_Byte(Main, Address, Value);
}

tUEC TMemory_Space::Deposit_Memory(int64_t Address, uint8_t Value) const {
    const int32_t Count = Component_Count();
    for (int32_t I = 0; I < Count; ++I) {
        TComponent* C = Component(I);
        if (!Is_Memory_Component(C) || !Covers(C, Address)) continue;
        const tUEC Result = Deposit_Byte(C, Address, Value);
        if (Result.Code != 0) return Result;
    }
    TComponent* Main = Default_Memory();
    if (Main == nullptr) return Success_UEC();
    return Deposit_Byte(Main, Address, Value);
}

std::vector<TComponent*> TMemory_Space::Memory_Components() const {
    std::vector<TComponent*> List;
    const int32_t Count = Component_Count();
    for (int32_t I = 0; I < Count; ++I) {
        TComponent* C = Component(I);
        TAddress_Range Range;
        if (Is_Memory_Component(C) && Range_Of(C, Range)) List.push_back(C);
    }
    if (TComponent* Main = Default_Memory()) List.push_back(Main);
    return List;
}

TComponent* TMemory_Space::Memory_Component_At(int64_t Address) const {
    for (TComponent* C : Memory_Components())
        if (Covers(C, Address)) return C;
    return Default_Memory();
}

bool TMemory_Space::Next_Covered(int64_t From, TAddress_Range& Range) const {
    std::vector<TAddress_Range> Ranges;
    for (TComponent* C : Memory_Components()) {
        TAddress_Range R;
        if (Range_Of(C, R) && R.High >= From) Ranges.push_back({std::max(R.Low, From), R.High});
    }
    if (Ranges.empty()) return false;
    std::sort(Ranges.begin(), Ranges.end(),
              [](const TAddress_Range& A, const TAddress_Range& B) { return A.Low < B.Low; });
    Range = Ranges.front();
    for (const TAddress_Range& R : Ranges) {
        // Merge while the next range starts inside or right after the stretch so far.
        if (Range.High != INT64_MAX && R.Low > Range.High + 1) break;
        Range.High = std::max(Range.High, R.High);
    }
    return true;
}

TComponent* TComponent_List_Memory_Space::Component(int32_t Index) const {
    if (Index < 0 || static_cast<size_t>(Index) >= Components.size()) return nullptr;
    return Components[static_cast<size_t>(Index)];
}
