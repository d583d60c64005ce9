// The standard watchpoint and watchpoint manager behind Get_Watchpoint_Manager. The manager
// keeps its watchpoints in list order (what Serialize writes) and indexes them by address,
// so Watchpoint_At never searches the list.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

#include "util/VUX_Util.h"

class TStandard_Watchpoint_Manager;

class TStandard_Watchpoint final : public TVUX_Watchpoint {
public:
    TStandard_Watchpoint(int64_t Address, int32_t Access) : _Address(Address), _Access(Access) {}

    int64_t Get_Address() override { return _Address; }
    int32_t Get_Access() override { return _Access; }
    void Set_Access(int32_t Value) override { _Access = Value; }
    const char* Serialize() override;
    void Deserialize(const char* Data) override;

    // Reads "|address|mask" (blanks around the numbers allowed) into Address and Access;
    // false, with both untouched, when the text is anything else.
    static bool Parse(std::string_view Text, int64_t& Address, int32_t& Access);

    // Declared after every slot so that it shifts none of them.
    virtual ~TStandard_Watchpoint() = default;

private:
    friend class TStandard_Watchpoint_Manager;

    int64_t _Address;
    int32_t _Access;
    std::string _Text;
    // The manager's bookkeeping: the owner, the place in list order, neighbours in list
    // order, and the next watchpoint with the same address in list order (only Deserialize
    // can add a second one).
    TStandard_Watchpoint_Manager* _Owner = nullptr;
    uint64_t _Sequence = 0;
    TStandard_Watchpoint* _Previous = nullptr;
    TStandard_Watchpoint* _Next = nullptr;
    TStandard_Watchpoint* _Next_Same = nullptr;
};

class TStandard_Watchpoint_Manager final : public TVUX_Watchpoint_Manager {
public:
    TStandard_Watchpoint_Manager() = default;
    TStandard_Watchpoint_Manager(const TStandard_Watchpoint_Manager&) = delete;
    TStandard_Watchpoint_Manager& operator=(const TStandard_Watchpoint_Manager&) = delete;

    void Clear() override;
    tUEC Clear_Watchpoint(int64_t Address, int32_t Access) override;
    TVUX_Watchpoint* Create_Watchpoint(int64_t Address, int32_t Access) override;
    int32_t Count() override { return _Count; }
    void Deserialize(const char* Data) override;
    const char* Serialize() override;
    void Terminate() override;

    TVUX_Watchpoint* Watchpoint_At(int64_t Address) override {
        if (_Count == 0) return nullptr; // the common case: nothing is watched
        return Find(Address);
    }

    virtual ~TStandard_Watchpoint_Manager();

private:
    friend class TStandard_Watchpoint;

    TStandard_Watchpoint* Find(int64_t Address);
    void Append(TStandard_Watchpoint* Watchpoint);
    void Remove(TStandard_Watchpoint* Watchpoint);
    // Index chains: link a watchpoint under its address in list order / unlink it from the
    // chain of Address.
    void Link(TStandard_Watchpoint* Watchpoint);
    void Unlink(TStandard_Watchpoint* Watchpoint, int64_t Address);
    // A listed watchpoint read a new address through its own Deserialize.
    void Moved(TStandard_Watchpoint* Watchpoint, int64_t Old_Address);

    TStandard_Watchpoint* _First = nullptr;
    TStandard_Watchpoint* _Last = nullptr;
    int32_t _Count = 0;
    uint64_t _Next_Sequence = 0;
    // The watchpoints of one address in list order, linked through _Next_Same. The last one
    // is kept so that appending many with one address (a text form may) costs no walk.
    struct TChain {
        TStandard_Watchpoint* First;
        TStandard_Watchpoint* Last;
    };
    // Address -> its chain.
    std::unordered_map<int64_t, TChain> _Index;
    std::string _Text;
};
