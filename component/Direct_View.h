// The direct view: an optional capability through which a component lends a CPU the bytes
// behind a range of its memory-space addresses, so the CPU can read (and write) them without
// a bus call per access when nothing could tell the difference.
//
// Discovery: a component that answers Support_Feature(Feature_Direct_View) with true takes a
// view request through Examine(Address, Size, Buffer, true) with Size equal to
// Direct_View_Request and Buffer pointing at a tDirect_View. Components that do not answer
// true are never asked, so they and the CPUs that never ask work as before.
//
// The answer covers exactly [Address, Address + Length):
//   Absent      the component neither answers bus reads nor looks at bus writes there;
//   Bus         it does something there that only the bus can carry (latency, watchpoints,
//               access rules, other peers that must see the answers): use the bus;
//   Read_Only   reads may use Bytes; writes go over the bus;
//   Read_Write  reads and writes may use Bytes.
// Every answer stays true while *Changes keeps the value it had when the answer was given.
// The component advances *Changes whenever any answer it gave may no longer hold (range,
// access modes, latency, watchpoints, connections, contents restored, storage replaced, the
// component ending). The counter lives as long as the component; a CPU stops reading it when
// the component is disconnected from it.
#pragma once
#include <cstdint>

#include "component/Component.h"

inline constexpr int32_t Feature_Direct_View = 0x56494557;  // "VIEW"
inline constexpr int32_t Direct_View_Request = -0x56494557; // Examine's Size of a view request

enum class tDirect_Access : int32_t { Bus = 0, Absent = 1, Read_Only = 2, Read_Write = 3 };

struct tDirect_View {
    // In: the record's size (a component refuses records it does not know), who asks (the
    // component the answers of a bus read would have to reach), and the length wanted.
    int32_t Record_Size = sizeof(tDirect_View);
    TComponent* Asker = nullptr;
    int64_t Length = 0;
    // Out.
    tDirect_Access Access = tDirect_Access::Bus;
    uint8_t* Bytes = nullptr; // Length bytes for Address .. Address + Length - 1
    const uint64_t* Changes = nullptr;
};

// The request from the asking side: false, with Access Bus, when Peer does not offer the
// capability or refuses the request (then it has no counter to watch either).
bool Ask_Direct_View(TComponent* Peer, int64_t Address, tDirect_View& View);

// The answering side: the record of a view request, or null when Examine's arguments are not
// one.
tDirect_View* Direct_View_Request_Of(int32_t Size, void* Buffer, bool Memory);
