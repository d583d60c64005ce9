// Watch lines: reading the watched bytes and decoding them chunk by chunk.
#include "host/core/Watches.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>

#include "foundation/EBCDIC.h"
#include "foundation/Number_Base.h"
#include "foundation/Radix50.h"
#include "host/memory_view/Memory_Space.h"

namespace {

uint64_t Little_Endian(const uint8_t* Bytes, size_t Count) {
    uint64_t Value = 0;
    for (size_t I = Count; I-- > 0;)
        Value = (Value << 8) | Bytes[I];
    return Value;
}

template <class F> std::string Shortest(F Value) {
    if (!std::isfinite(Value))
        return Invalid_Float_Text;
    char Text[64];
    const auto Result = std::to_chars(Text, Text + sizeof Text, Value);
    if (Result.ec != std::errc())
        return Invalid_Float_Text;
    return std::string(Text, Result.ptr);
}

// The largest value Count bytes hold as the watch shows it: all ones below 8 bytes, the
// largest signed 64-bit value from 8 bytes on.
uint64_t Largest_Of(size_t Count) {
    return Count >= 8 ? static_cast<uint64_t>(INT64_MAX) : (uint64_t{1} << (8 * Count)) - 1;
}

bool Printable(char C) { return C >= 0x20 && C < 0x7F; }

size_t Chunk_Length(int32_t Base) { return Base == Watch_Extended ? 10 : 8; }

} // namespace

bool Valid_Watch_Base(int32_t Base) {
    return (Base >= Lowest_Base && Base <= Highest_Base) || Base == Watch_ASCII ||
           Base == Watch_EBCDIC || Base == Watch_Radix50 || Base == Watch_Single ||
           Base == Watch_Double || Base == Watch_Extended;
}

std::string Single_Text(const uint8_t* Bytes) {
    return Shortest(std::bit_cast<float>(static_cast<uint32_t>(Little_Endian(Bytes, 4))));
}

std::string Double_Text(const uint8_t* Bytes) {
    return Shortest(std::bit_cast<double>(Little_Endian(Bytes, 8)));
}

std::string Extended_Text(const uint8_t* Bytes) {
    const uint64_t Mantissa = Little_Endian(Bytes, 8);
    const int32_t Exponent = ((Bytes[9] & 0x7F) << 8) | Bytes[8];
    const bool Negative = (Bytes[9] & 0x80) != 0;
    const bool Integer_Bit = (Mantissa >> 63) != 0;
    // Infinities, NaNs and the unnormals (a biased exponent without the integer bit) have no
    // value; exponent 0 holds zero and the denormals, with or without the integer bit.
    if (Exponent == 0x7FFF || (Exponent != 0 && !Integer_Bit))
        return Invalid_Float_Text;
    const int32_t Scale = (Exponent == 0 ? 1 : Exponent) - 16383 - 63;
    long double Value = std::ldexp(static_cast<long double>(Mantissa), Scale);
    if (Negative)
        Value = -Value;
    return Shortest(Value);
}

std::string Watch_Chunk_Text(const uint8_t* Bytes, size_t Count, int32_t Base) {
    std::string Text;
    switch (Base) {
    case Watch_ASCII:
        for (size_t I = 0; I < Count; ++I) {
            const char C = static_cast<char>(Bytes[I]);
            Text += Printable(C) ? C : '.';
        }
        return Text;
    case Watch_EBCDIC:
        for (char C : From_EBCDIC(std::string(reinterpret_cast<const char*>(Bytes), Count)))
            Text += Printable(C) ? C : '.';
        return Text;
    case Watch_Radix50:
        // Each 16-bit word is three characters; a last odd byte is a word of its own.
        for (size_t I = 0; I < Count; I += 2) {
            const uint64_t Word = Little_Endian(Bytes + I, I + 1 < Count ? 2 : 1);
            const std::string Triple = Rad(static_cast<int64_t>(Word));
            Text += Triple.substr(0, Triple.size() - 3); // the high triple of a word is blank
        }
        return Text;
    case Watch_Single: return Count == 4 ? Single_Text(Bytes) : Invalid_Float_Text;
    case Watch_Double: return Count == 8 ? Double_Text(Bytes) : Invalid_Float_Text;
    case Watch_Extended: return Count == 10 ? Extended_Text(Bytes) : Invalid_Float_Text;
    default: break;
    }
    if (Base < Lowest_Base || Base > Highest_Base)
        Base = 10;
    Text = Digits_In_Base(Little_Endian(Bytes, Count), Base);
    if (Base != 10) {
        const size_t Width = Digits_In_Base(Largest_Of(Count), Base).size();
        if (Text.size() < Width)
            Text.insert(0, Width - Text.size(), '0');
    }
    return Text + ' ';
}

std::string Watch_Line(const TWatch& Watch, const TMemory_Space& Memory, int32_t Address_Base) {
    if (Address_Base < Lowest_Base || Address_Base > Highest_Base)
        Address_Base = 10;
    std::string Line = Digits_In_Base(static_cast<uint64_t>(Watch.Address), Address_Base) + ":  ";
    const size_t Size = static_cast<size_t>(std::clamp(Watch.Size, 1, Watch_Max_Size));
    // Floats are read in their own width; several of them are separated by a blank.
    size_t Chunk = Chunk_Length(Watch.Base);
    if (Watch.Base == Watch_Single)
        Chunk = 4;
    const bool Float = Watch.Base == Watch_Single || Watch.Base == Watch_Double ||
                       Watch.Base == Watch_Extended;
    uint8_t Bytes[10];
    for (size_t Done = 0; Done < Size; Done += Chunk) {
        const size_t Count = std::min(Chunk, Size - Done);
        for (size_t I = 0; I < Count; ++I) {
            uint8_t Value = 0;
            // Addresses wrap rather than overflow at the top of the range.
            Memory.Examine_Memory(
                static_cast<int64_t>(static_cast<uint64_t>(Watch.Address) + Done + I), Value);
            Bytes[I] = Value;
        }
        if (Float && Done != 0)
            Line += ' ';
        Line += Watch_Chunk_Text(Bytes, Count, Watch.Base);
    }
    return Line;
}

bool TWatch_List::Replace(int Index, const TWatch& Watch) {
    if (Index < 0 || Index >= Count())
        return false;
    Watches[static_cast<size_t>(Index)] = Watch;
    return true;
}

bool TWatch_List::Delete(int Index) {
    if (Index < 0 || Index >= Count())
        return false;
    Watches.erase(Watches.begin() + Index);
    return true;
}

std::vector<std::string> TWatch_List::Lines(const TMemory_Space& Memory,
                                            int32_t Address_Base) const {
    std::vector<std::string> Lines;
    for (const TWatch& W : Watches)
        Lines.push_back(Watch_Line(W, Memory, Address_Base));
    return Lines;
}
