// Fuzz target: the 8080 disassembler over arbitrary bytes, in each radix it knows and one it
// does not; the first byte picks the radix.
#include <cstddef>
#include <cstdint>

#include "I8080_Disassembler.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
    if (Size < 1) return 0;
    static const int Radixes[] = {16, 10, 8, 2, 0, -5, 36};
    const int Radix = Radixes[Data[0] % (sizeof Radixes / sizeof Radixes[0])];
    for (size_t I = 1; I + 3 <= Size; ++I) {
        const uint8_t Bytes[3] = {Data[I], Data[I + 1], Data[I + 2]};
        I8080_Disassemble(Bytes, Radix);
        I8080_Listing_Line(static_cast<uint16_t>(I * 0x1357), Bytes, Radix);
        I8080_Format_Number(Bytes[0] | (Bytes[1] << 8) | (Bytes[2] << 16), Bytes[2] & 1, Radix);
    }
    return 0;
}
