// The state and contents records of the VDM-1: 1,024 bytes from the first address.
#include "Teglo_Files.h"

namespace {

// Gives an empty reason for a sound range: a first address that Valid_Low accepts and a last one
// exactly 1,023 above it. With Low 52224, only High 53247 passes; any other pair gets the reason
// text, with both addresses in decimal.
std::string Teglo_Range(int64_t Low, int64_t High) {
    if (TTeglo_Display::Valid_Low(Low) && High == Low + int64_t(Teglo_Memory_Size - 1)) return {};
    return "its addresses " + std::to_string(Low) + " to " + std::to_string(High) +
           " are not the 1,024 bytes of a display";
}

} // namespace

tUEC Write_Teglo_State(TCOM_Stream* Stream, const TTeglo_State& State) {
    // The display's state goes out as the screens' shared state record, with its fields in the
    // same order as TTeglo_State's.
    return Write_Screen_State(
        Stream, {State.Low, State.High, State.Read_Latency, State.Write_Latency, State.Profiling});
}

tUEC Write_Teglo_Contents(TCOM_Stream* Stream, int64_t Low, const TTeglo_Display::TBytes& Bytes) {
    return Write_Screen_Contents(Stream, Low, Bytes);
}

bool Read_Teglo_State(TCOM_Stream* Stream, TTeglo_State& State, std::string& Why, tUEC& Code) {
    tScreen_State Read;
    // Teglo_Range is the record's check, so a sound record of another screen's size is still
    // refused, and State is left as it was.
    if (!Read_Screen_State(Stream, Teglo_Range, Read, Why, Code)) return false;
    State = {Read.Low, Read.High, Read.Read_Latency, Read.Write_Latency, Read.Profiling};
    return true;
}

bool Read_Teglo_Contents(TCOM_Stream* Stream, int64_t Low, TTeglo_Display::TBytes& Bytes,
                         std::string& Why, tUEC& Code) {
    // Valid_Low keeps Low + 1023 inside the 64-bit range.
    const tScreen_Contents_Place Place{Low, Low, int64_t(uint64_t(Low) + Teglo_Memory_Size - 1)};
    // The window kept is Low .. Low + 1023, and Low is also where the record's bytes are placed.
    // The sum is taken in uint64_t, so the expression itself never overflows a signed type.
    return Read_Screen_Contents(Stream, Place, Bytes, Why, Code);
}
