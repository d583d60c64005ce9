// The one export of the utility library the fuzzed code calls, for targets that compile the
// watchpoint manager in (the library's other exports would clash with a component's Version).
#include "util/Watchpoint_Manager.h"

VUX_UTIL_EXPORT TVUX_Watchpoint_Manager* Get_Watchpoint_Manager() {
    try {
        return new TStandard_Watchpoint_Manager;
    } catch (...) {
        return nullptr;
    }
}
