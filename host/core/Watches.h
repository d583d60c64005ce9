// The watch strip above the memory view: chosen stretches of emulated memory, each shown on one
// line decoded as numbers in a base, as characters, as Radix-50 text or as floating point.
// Memory is read through the debugger's side-effect-free Examine_Memory.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class TMemory_Space;

// How a watch shows its bytes (TWatch::Base): 2..49 a number in that base, or one of these.
inline constexpr int32_t Watch_ASCII = 0;
inline constexpr int32_t Watch_EBCDIC = 1;
inline constexpr int32_t Watch_Radix50 = 50;
inline constexpr int32_t Watch_Single = -4;
inline constexpr int32_t Watch_Double = -8;
inline constexpr int32_t Watch_Extended = -10;

inline constexpr int32_t Watch_Max_Size = 65535;

struct TWatch {
    int64_t Address = 0; // first byte watched
    int32_t Size = 1;    // bytes, 1..65535
    int32_t Base = 10;   // display kind, see above
};

// True for a display kind a watch can have.
bool Valid_Watch_Base(int32_t Base);

// Text shown for a float that has no value (NaN, infinities, invalid extended patterns).
inline constexpr const char* Invalid_Float_Text = "Invalid floating point format";

// The shortest decimal text that reads back as the same value, from little-endian bytes of a
// 4-byte single, an 8-byte double or a 10-byte extended (sign, 15-bit exponent, 64-bit
// mantissa with explicit integer bit, decoded without relying on the machine's own format).
std::string Single_Text(const uint8_t* Bytes);
std::string Double_Text(const uint8_t* Bytes);
std::string Extended_Text(const uint8_t* Bytes);

// One chunk of a watch: up to 8 bytes (10 for extended) shown in the watch's kind. Numbers are
// zero-filled (except in base 10) to the width of the largest value the chunk's length holds
// and followed by one blank; a chunk of 8 bytes with its top bit set reads as unsigned.
std::string Watch_Chunk_Text(const uint8_t* Bytes, size_t Count, int32_t Base);

// The watch's line: its address in Address_Base without padding, ":  ", then its chunks.
std::string Watch_Line(const TWatch& Watch, const TMemory_Space& Memory, int32_t Address_Base);

// The main window's watches, in the order they were added.
class TWatch_List {
public:
    void Add(const TWatch& Watch) { Watches.push_back(Watch); }
    // Replaces or deletes the watch at Index; an index outside the list changes nothing.
    bool Replace(int Index, const TWatch& Watch);
    bool Delete(int Index);
    void Clear() { Watches.clear(); }
    bool Empty() const { return Watches.empty(); }
    int Count() const { return static_cast<int>(Watches.size()); }
    std::vector<std::string> Lines(const TMemory_Space& Memory, int32_t Address_Base) const;

    std::vector<TWatch> Watches;
};
