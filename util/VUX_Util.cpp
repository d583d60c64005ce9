// The library's exports. Nothing may escape as an exception: a failure gives null.
#include "util/VUX_Util.h"

#include "util/Watchpoint_Manager.h"
#ifndef VUX_UTIL_NO_QT
#include "util/Character_Set.h"
#include "util/Key_Mapper.h"
#endif

// The new stays inside try, so a failed allocation returns null rather than throwing across the C
// interface.
VUX_UTIL_EXPORT TVUX_Watchpoint_Manager* Get_Watchpoint_Manager() {
    try {
        return new TStandard_Watchpoint_Manager;
    } catch (...) {
        return nullptr;
    }
}

VUX_UTIL_EXPORT TVUX_Character_Set* Get_Character_Set() {
#ifdef VUX_UTIL_NO_QT
    return nullptr;
#else
    try {
        return new TCharacter_Set;
    } catch (...) {
        return nullptr;
    }
#endif
}

VUX_UTIL_EXPORT TVUX_Key_Mapper* Get_Key_Mapper() {
#ifdef VUX_UTIL_NO_QT
    return nullptr;
#else
    try {
        return new TKey_Mapper;
    } catch (...) {
        return nullptr;
    }
#endif
}

// Callers compare this with the interface version they were built for.
VUX_UTIL_EXPORT int32_t Version() { return VUX_Util_Version; }
