// The Sol-20 keyboard as data: every key with its place, legends and what it sends, the names
// and codes of the special keys, and the lights. The logic and the window only walk these
// tables.
#pragma once
#include <cstddef>
#include <cstdint>
#include <span>

// What a key does when it is clicked.
enum class tKey_Kind : uint8_t {
    Character,  // Normal, or Shifted with Shift / Shift Lock (letters also with Upper Case); Ctrl
    Fixed,      // always Normal (keypad, ESC, TAB, RETURN, LINE FEED, DEL, space bar)
    Special,    // sends Normal under the name Name (cursor keys, CLEAR, LOAD, BREAK, ...)
    Shift,      // latches Shift for the next key
    Ctrl,       // latches Ctrl for the next key
    Upper_Case, // locks capital letters; has a light
    Shift_Lock, // locks Shift for every key
    Local,      // local mode; has a light
    Repeat,     // sends the last key again
};

// One key. Places are in grid units (a plain key is 4 units square).
struct TKey_Definition {
    const char* Id;    // the key's object name is "Key_" + Id
    const char* Upper; // legend drawn on top (the only legend when Lower is null)
    const char* Lower; // legend drawn underneath, or null
    tKey_Kind Kind;
    uint8_t Row;    // 0 (top) to 5
    uint8_t Column; // left edge
    uint8_t Width;
    uint8_t Normal;     // code sent
    uint8_t Shifted;    // code sent shifted (Character keys)
    const char* Name;   // name queued for a Special key
    bool Function;      // drawn in the colour of the function keys
};

std::span<const TKey_Definition> Sol_Keys();

// The keyboard's size in grid units, and the pixels of one unit at the natural size.
inline constexpr int Grid_Columns = 84;
inline constexpr int Grid_Rows = 24;
inline constexpr int Unit_Pixels = 10;
inline constexpr int Window_Margin = 8;

// The special keys' names and the codes they send (the codes the Sol-20's monitor knows).
struct TSpecial_Key {
    const char* Name;
    uint8_t Code;
};
std::span<const TSpecial_Key> Sol_Special_Keys();

// The lights, in index order.
inline constexpr const char* Sol_Light_Names[] = {"LOCAL", "UPPER CASE"};
inline constexpr int32_t Light_Local = 0;
inline constexpr int32_t Light_Upper_Case = 1;
