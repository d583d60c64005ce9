// A screen's watchpoints.
#include "Screen_Watchpoints.h"

#include "component/UI_Interface.h"

// Get_Watchpoint_Manager may return null; every method then does nothing, or in Clear's case
// reports an error.
TScreen_Watchpoints::TScreen_Watchpoints() : _Manager(Get_Watchpoint_Manager()) {}

TScreen_Watchpoints::~TScreen_Watchpoints() {
    if (_Manager != nullptr) _Manager->Terminate();
}

void TScreen_Watchpoints::Set(int64_t Address, int32_t Access) {
    if (_Manager == nullptr) return;
    _Manager->Create_Watchpoint(Address, Access);
    // _Watching is worked out again from the manager's count after each change, so Report can
    // return after a single test while no watchpoints are set.
    _Watching = _Manager->Count() != 0;
}

tUEC TScreen_Watchpoints::Clear(int64_t Address, int32_t Access) {
    // Without a manager, Clear answers with a VUX_Library_Facility code of 0.
    if (_Manager == nullptr) return {VUX_Library_Facility, 0};
    const tUEC Result = _Manager->Clear_Watchpoint(Address, Access);
    _Watching = _Manager->Count() != 0;
    return Result;
}

void TScreen_Watchpoints::Report(TUI_Interface* UI, TComponent* Component, int64_t Address,
                                 size_t Count, int32_t Access) {
    if (!_Watching || UI == nullptr) return;
    for (size_t I = 0; I < Count; ++I) {
        // The address is advanced as an unsigned value, so a range that runs past INT64_MAX wraps
        // instead of overflowing.
        const auto At = int64_t(uint64_t(Address) + I);
        TVUX_Watchpoint* Watchpoint = _Manager->Watchpoint_At(At);
        if (Watchpoint != nullptr && (Watchpoint->Get_Access() & Access) != 0)
            UI->Watchpoint_Notice(At, Access, 0, Component, true, false, false);
    }
}
