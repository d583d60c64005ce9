// The machine state and memory contents records the screens share, read and written through a
// stream, integers least significant byte first:
//   state (25 bytes):  int64 first address, int64 last address, int32 read latency,
//                      int32 write latency, uint8 profiling (0 or 1).
//   contents:          int64 first address, int64 last address, then one byte per address
//                      from the first to the last.
// What differs between screens is a parameter: which address ranges a state may hold, and
// where the screen's bytes lie. Readers take the whole record before anything changes and say
// why a record is not sound.
#pragma once
#include <cstdint>
#include <span>
#include <string>

#include "foundation/COM_Objects.h"

inline constexpr size_t Screen_State_Size = 25;
// A contents record may come from a larger screen; one beyond this is not a screen's.
inline constexpr uint64_t Screen_Max_Contents = uint64_t(16) << 20;

struct tScreen_State {
    int64_t Low = 0;
    int64_t High = 0;
    int32_t Read_Latency = 0;
    int32_t Write_Latency = 0;
    bool Profiling = false;
};

// Says why Low .. High is not a range this screen can take; empty when it can.
using tScreen_Range_Check = std::string (*)(int64_t Low, int64_t High);

// Every write is followed by a look at the stream's last error; the first error stops the
// writing and is returned ({0, 0} when all went well).
tUEC Write_Screen_State(TCOM_Stream* Stream, const tScreen_State& State);
// First, then First + Bytes.size() - 1 as the last address, then the bytes.
tUEC Write_Screen_Contents(TCOM_Stream* Stream, int64_t First, std::span<const uint8_t> Bytes);

// Reads a state record; false with Why and a code (a short record: "reached the end of the
// file", 38; an unsound one: "invalid data", 13; or the stream's own error), State untouched,
// when it is not 25 bytes, its range fails Check or its profiling byte is not 0 or 1.
bool Read_Screen_State(TCOM_Stream* Stream, tScreen_Range_Check Check, tScreen_State& State,
                       std::string& Why, tUEC& Code);

// Where a screen keeps its bytes: Bytes[0] holds address Base; a restore keeps the record's
// bytes of Keep_Low .. Keep_High (inside Base .. Base + Bytes.size() - 1; nothing when
// Keep_Low > Keep_High) and leaves every other byte 0.
struct tScreen_Contents_Place {
    int64_t Base = 0;
    int64_t Keep_Low = 0;
    int64_t Keep_High = -1;
};

// Reads a contents record into Bytes. False with Why and a code, Bytes untouched, for a short
// record, a last address below the first or a record too large for a screen.
bool Read_Screen_Contents(TCOM_Stream* Stream, const tScreen_Contents_Place& Place,
                          std::span<uint8_t> Bytes, std::string& Why, tUEC& Code);
