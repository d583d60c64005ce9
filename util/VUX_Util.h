// VUX_Util: the objects components share through this library's exports. For now the
// watchpoint manager, a small set of (address, access mask) pairs that memory-holding
// components keep and test on every emulated access; character sets and the key mapper follow.
#pragma once
#include <cstdint>

#include "foundation/UEC.h"

// Marks one of the library's exports (the version script keeps exactly these global).
#define VUX_UTIL_EXPORT extern "C" __attribute__((visibility("default")))

// Interface version the library and its objects answer.
inline constexpr int32_t VUX_Util_Version = 20;

// One watched address. Access is a mask of the access-mode bits (1 read, 2 write); a
// watchpoint with an empty mask does not exist. Text form: "|address|mask", both decimal.
// Slot order is binding; watchpoints are created and freed only by their manager.
class TVUX_Watchpoint {
public:
    virtual int64_t Get_Address() = 0;          // 0
    virtual int32_t Get_Access() = 0;           // 1
    virtual void Set_Access(int32_t Value) = 0; // 2
    // The text form; the string stays valid until the next Serialize of this watchpoint.
    virtual const char* Serialize() = 0; // 3
    // Reads the text form; a text it cannot read leaves the watchpoint unchanged.
    virtual void Deserialize(const char* Data) = 0; // 4

protected:
    ~TVUX_Watchpoint() = default;
};

// The watched addresses of one component. Watchpoint_At is meant for every emulated memory
// access: it costs one test while no watchpoint exists and a hash look-up otherwise.
// Text form: "<watchpoint>|a|m</watchpoint>" per watchpoint in list order. Slot order is
// binding; the manager ends itself in Terminate.
class TVUX_Watchpoint_Manager {
public:
    virtual void Clear() = 0; // 0
    // Removes the Access bits from the first watchpoint at Address; an emptied one goes.
    // Always success, also when no watchpoint has the address.
    virtual tUEC Clear_Watchpoint(int64_t Address, int32_t Access) = 0; // 1
    // A new watchpoint (owned by the manager), or null when Access is empty or the address
    // was already watched (its mask then gains the Access bits).
    virtual TVUX_Watchpoint* Create_Watchpoint(int64_t Address, int32_t Access) = 0; // 2
    virtual int32_t Count() = 0;                                                     // 3
    // Appends the watchpoints of a text form; what cannot be read is skipped.
    virtual void Deserialize(const char* Data) = 0; // 4
    // The text form; valid until the next Serialize or Terminate.
    virtual const char* Serialize() = 0; // 5
    virtual void Terminate() = 0;        // 6
    // The first watchpoint at Address, or null.
    virtual TVUX_Watchpoint* Watchpoint_At(int64_t Address) = 0; // 7

protected:
    ~TVUX_Watchpoint_Manager() = default;
};

// The library's exports. Objects they return belong to the caller, who ends them with their
// Terminate. Get_Character_Set and Get_Key_Mapper join them with the character sets and the
// key mapper.
VUX_UTIL_EXPORT TVUX_Watchpoint_Manager* Get_Watchpoint_Manager();
VUX_UTIL_EXPORT int32_t Version();
