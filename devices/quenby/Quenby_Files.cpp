// The generic screen's state and contents records.
#include "Quenby_Files.h"

#include <algorithm>

// The checks run in order, so Low 10 with High 5 is reported as inverted before Low is looked at.
// The empty result passes the range to Read_Screen_State as acceptable.
std::string Quenby_Range(int64_t Low, int64_t High) {
    if (High < Low)
        return "its last address " + std::to_string(High) + " lies below its first " +
               std::to_string(Low);
    if (!TQuenby_Display::Valid_Low(Low))
        return "its first address " + std::to_string(Low) + " leaves no room for a screen";
    return {};
}

tUEC Write_Quenby_State(TCOM_Stream* Stream, const tScreen_State& State) {
    return Write_Screen_State(Stream, State);
}

bool Read_Quenby_State(TCOM_Stream* Stream, tScreen_State& State, std::string& Why, tUEC& Code) {
    return Read_Screen_State(Stream, Quenby_Range, State, Why, Code);
}

tUEC Write_Quenby_Contents(TCOM_Stream* Stream, const TQuenby_Display::TBytes& Bytes) {
    // The record always starts at address 0 and holds the whole buffer.
    return Write_Screen_Contents(Stream, 0, Bytes);
}

bool Read_Quenby_Contents(TCOM_Stream* Stream, int64_t Low, int64_t High,
                          TQuenby_Display::TBytes& Bytes, std::string& Why, tUEC& Code) {
    // The range is clipped to the buffer: a range of FF00h to 100FFh keeps the record's bytes
    // FF00h to FFFFh.
    const tScreen_Contents_Place Place{0, std::max<int64_t>(Low, 0),
                                       std::min(High, Quenby_Last_Address)};
    return Read_Screen_Contents(Stream, Place, Bytes, Why, Code);
}
