// A screen's watchpoints: a watchpoint manager of VUX_Util, owned and terminated with this
// object, and a flag that keeps bus accesses down to one test while none is set.
#pragma once
#include <cstddef>
#include <cstdint>

#include "component/Component.h"
#include "util/VUX_Util.h"

class TScreen_Watchpoints {
public:
    TScreen_Watchpoints();
    ~TScreen_Watchpoints();
    TScreen_Watchpoints(const TScreen_Watchpoints&) = delete;
    TScreen_Watchpoints& operator=(const TScreen_Watchpoints&) = delete;

    // False when VUX_Util gave no manager.
    bool Ready() const { return _Manager != nullptr; }
    // For the inspection tree.
    const void* Identity() const { return _Manager; }
    bool Any() const { return _Watching; }

    void Set(int64_t Address, int32_t Access);
    // The manager's answer.
    tUEC Clear(int64_t Address, int32_t Access);
    // Tells the host, for each of Count addresses from Address, of a watchpoint whose access
    // includes Access: Watchpoint_Notice(address, Access, 0, Component, true, false, false).
    void Report(TUI_Interface* UI, TComponent* Component, int64_t Address, size_t Count,
                int32_t Access);

private:
    TVUX_Watchpoint_Manager* _Manager = nullptr;
    bool _Watching = false;
};
