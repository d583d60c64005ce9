// The generic screen's machine state and memory contents records: the screens' shared records
// (Screen_Records.h). A state may hold any range that starts no later than Quenby_Max_Low and
// does not end before it starts; contents are written for every address 0 to FFFFh, and a
// restore keeps the record's bytes of the screen's range inside 0 to FFFFh, every other byte
// of the buffer becoming 0. Readers take the whole record before anything changes.
#pragma once
#include <cstdint>
#include <string>

#include "Quenby_Display.h"
#include "Screen_Records.h"

// Why Low .. High cannot be a generic screen's range; empty when it can.
std::string Quenby_Range(int64_t Low, int64_t High);

tUEC Write_Quenby_State(TCOM_Stream* Stream, const tScreen_State& State);
bool Read_Quenby_State(TCOM_Stream* Stream, tScreen_State& State, std::string& Why, tUEC& Code);

// First address 0, last address FFFFh, the 65,536 bytes of the buffer.
tUEC Write_Quenby_Contents(TCOM_Stream* Stream, const TQuenby_Display::TBytes& Bytes);
// Bytes as the screen with range Low .. High holds them after the restore; untouched when the
// record is short or unsound.
bool Read_Quenby_Contents(TCOM_Stream* Stream, int64_t Low, int64_t High,
                          TQuenby_Display::TBytes& Bytes, std::string& Why, tUEC& Code);
