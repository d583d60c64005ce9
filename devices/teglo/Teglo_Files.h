// The display's machine state and memory contents records, read and written through a stream:
// the screens' shared records (Screen_Records.h) for 1,024 bytes whose last address is always
// the first + 1023.
// Readers take the whole record before anything changes and say why a record is not sound.
#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "Screen_Records.h"
#include "Teglo_Display.h"
#include "foundation/COM_Objects.h"

inline constexpr size_t Teglo_State_Size = Screen_State_Size;
// A contents record may come from a larger screen; one beyond this is not a screen's.
inline constexpr uint64_t Teglo_Max_Contents = Screen_Max_Contents;

// A display's state; the defaults are a display's as it starts.
struct TTeglo_State {
    int64_t Low = Teglo_Default_Low;
    int64_t High = Teglo_Default_Low + 1023;
    int32_t Read_Latency = 0;
    int32_t Write_Latency = 0;
    bool Profiling = false;
};

// Every write is followed by a look at the stream's last error; the first error stops the
// writing and is returned ({0, 0} when all went well).
tUEC Write_Teglo_State(TCOM_Stream* Stream, const TTeglo_State& State);
tUEC Write_Teglo_Contents(TCOM_Stream* Stream, int64_t Low, const TTeglo_Display::TBytes& Bytes);

// Reads a state record; false with Why and a code (a short record: "reached the end of the
// file", 38; an unsound one: "invalid data", 13; or the stream's own error) when it is not a
// sound record of a display: 25 bytes, the last address the first + 1023, profiling 0 or 1.
bool Read_Teglo_State(TCOM_Stream* Stream, TTeglo_State& State, std::string& Why, tUEC& Code);

// Reads a contents record into Bytes, as the display at Low would hold it: zero where the
// record has nothing, and the record's bytes outside Low .. Low + 1023 dropped. False with Why
// and a code, Bytes untouched, for a short record, a last address below the first or a record
// too large for a screen.
bool Read_Teglo_Contents(TCOM_Stream* Stream, int64_t Low, TTeglo_Display::TBytes& Bytes,
                         std::string& Why, tUEC& Code);
