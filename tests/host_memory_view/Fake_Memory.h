// A memory component for the memory view's tests: a range of sparse bytes (unset bytes read
// as Fill), switches that make Examine or Deposit fail or raise, and call counters.
#pragma once
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>
#include <unordered_map>

#include "component/Component.h"
#include "component/Roles.h"

// The component answers only between _Low and _High, and its memory role reports that same range.
class TFake_Memory final : public TBase_Component {
public:
    // _Role is declared before _Low and _High and keeps a reference to this object. It reads the
    // bounds only when asked, so it always reports their current values.
    TFake_Memory(int64_t Low, int64_t High, int32_t Type = Component_Type_Memory)
        : _Type(Type), _Role(*this), _Low(Low), _High(High) {}

    int32_t Component_Type() override { return _Type; }
    // Clearing Has_Role makes the component offer no memory role.
    TMemory* Memory() override { return Has_Role ? &_Role : nullptr; }
    int32_t Facility_Code() override { return 16; }

    // Size counts bits, and (Size + 7) / 8 bytes are copied. Only the start address is checked
    // against the range. Raise throws before any check, after the call has been counted. Failures
    // return code 5.
    tUEC Examine(int64_t Address, int32_t& Size, void* Buffer, bool Memory) override {
        ++Examine_Calls;
        if (Raise) throw std::runtime_error("examine raised");
        if (!Memory || Fail_Examine || Address < _Low || Address > _High) return {16, 5};
        auto* Out = static_cast<uint8_t*>(Buffer);
        for (int32_t I = 0; I < (Size + 7) / 8; ++I)
            Out[I] = Get(Address + I);
        return {16, 0};
    }

    tUEC Deposit(int64_t Address, int32_t Size, void* Buffer, bool Memory) override {
        ++Deposit_Calls;
        if (Raise) throw std::runtime_error("deposit raised");
        // An outside or non-memory deposit stores nothing but still returns code 0.
        if (!Memory || Address < _Low || Address > _High)
            return {16, 0};            // outside: nothing stored, still success
        if (Read_Only) return {16, 4}; // "Access violation"
        const auto* In = static_cast<const uint8_t*>(Buffer);
        for (int32_t I = 0; I < (Size + 7) / 8; ++I)
            Bytes[Address + I] = In[I];
        return {16, 0};
    }

    uint8_t Get(int64_t Address) const {
        auto It = Bytes.find(Address);
        // A byte that was never stored reads as Fill.
        return It == Bytes.end() ? Fill : It->second;
    }
    // Put bypasses the range and the Read_Only flag.
    void Put(int64_t Address, const std::string& Data) {
        for (size_t I = 0; I < Data.size(); ++I)
            Bytes[Address + static_cast<int64_t>(I)] = static_cast<uint8_t>(Data[I]);
    }
    // Set_Range moves both the bytes Examine answers and the range the role reports.
    void Set_Range(int64_t Low, int64_t High) {
        _Low = Low;
        _High = High;
    }

    std::unordered_map<int64_t, uint8_t> Bytes;
    uint8_t Fill = 0;
    bool Has_Role = true;
    bool Fail_Examine = false;
    bool Read_Only = false;
    bool Raise = false;
    int64_t Examine_Calls = 0;
    int64_t Deposit_Calls = 0;

private:
    class TRole final : public TBase_Memory {
    public:
        explicit TRole(TFake_Memory& Owner) : _Owner(Owner) {}
        void Get_Address_Range(int64_t& Low, int64_t& High) override {
            Low = _Owner._Low;
            High = _Owner._High;
        }

    private:
        TFake_Memory& _Owner;
    };

    int32_t _Type;
    TRole _Role;
    int64_t _Low;
    int64_t _High;
};
