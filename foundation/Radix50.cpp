// Radix-50 packing and unpacking.
#include "foundation/Radix50.h"

#include <cstring>

namespace {

// Code of C: its first position in the alphabet, -1 when absent.
int32_t Code_Of(char C) {
    const char* At = C ? std::strchr(Radix50_Alphabet, C) : nullptr;
    return At ? static_cast<int32_t>(At - Radix50_Alphabet) : -1;
}

// Appends the three places of Value (weights 1600, 40, 1).
void Append_Triple(std::string& Text, uint64_t Value) {
    for (const uint64_t Weight : {1600u, 40u, 1u}) {
        const uint64_t Digit = Value / Weight;
        if (Digit < 40)
            Text += Radix50_Alphabet[Digit];
        Value -= Digit * Weight;
    }
}

} // namespace

std::string Rad(int64_t X) {
    // Shifted as an unsigned value, so a negative X gives no negative digits.
    const uint64_t Bits = static_cast<uint64_t>(X);
    std::string Text;
    Append_Triple(Text, Bits & 0xFFFF);
    Append_Triple(Text, Bits >> 16);
    return Text;
}

int16_t Rad50(const std::string& S) {
    std::string Padded = S;
    if (Padded.size() < 3)
        Padded.insert(0, 3 - Padded.size(), ' ');
    const int32_t Value = Code_Of(Padded[0]) * 1600 + Code_Of(Padded[1]) * 40 + Code_Of(Padded[2]);
    return static_cast<int16_t>(Value > 32767 ? Value - 65536 : Value);
}

std::string ASCII_To_RAD(const std::string& S) {
    std::string Packed;
    for (size_t I = 0; I < S.size(); I += 3) {
        const auto Word = static_cast<uint16_t>(Rad50(S.substr(I, 3)));
        Packed += static_cast<char>(Word & 0xFF);
        Packed += static_cast<char>(Word >> 8);
    }
    return Packed;
}

bool Valid_Radix50(const std::string& S) {
    for (char C : S)
        if (Code_Of(C) < 0)
            return false;
    return true;
}
