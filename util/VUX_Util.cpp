// The library's exports. Nothing may escape as an exception: a failure gives null.
#include "util/VUX_Util.h"

#include "util/Watchpoint_Manager.h"

VUX_UTIL_EXPORT TVUX_Watchpoint_Manager* Get_Watchpoint_Manager() {
    try {
        return new TStandard_Watchpoint_Manager;
    } catch (...) {
        return nullptr;
    }
}

VUX_UTIL_EXPORT int32_t Version() { return VUX_Util_Version; }
