// The key table of the Sol-20 keyboard: the typewriter block on the left (bit-paired, as the
// Sol-20's own keyboard), the cursor and numeric keypad on the right, the function keys and
// the LOCAL and BREAK keys along the top.
#include "Sol_Keyboard_Layout.h"

namespace {

using K = tKey_Kind;

// Shorthands for the rows below.
constexpr TKey_Definition Char(const char* Id, const char* Up, const char* Low, uint8_t Row,
                               uint8_t Column, uint8_t Normal, uint8_t Shifted) {
    // A character key four columns wide: Normal is sent unshifted and Shifted under SHIFT or SHIFT
    // LOCK, and CTRL can then clear the high bits of either.
    return {Id, Up, Low, K::Character, Row, Column, 4, Normal, Shifted, nullptr, false};
}
constexpr TKey_Definition Letter(const char* Id, uint8_t Row, uint8_t Column) {
    // Id is the capital letter, and adding 32 gives its small letter as Normal: "Q" is 81, so
    // Normal is 113, "q"; only a Normal from a to z obeys UPPER CASE.
    return {Id, Id, nullptr, K::Character, Row, Column, 4, uint8_t(Id[0] + 32), uint8_t(Id[0]),
            nullptr, false};
}
constexpr TKey_Definition Fixed(const char* Id, const char* Legend, uint8_t Row, uint8_t Column,
                                uint8_t Width, uint8_t Code, bool Function = false) {
    // Character_Of returns Normal at once for a fixed key, so SHIFT, UPPER CASE and CTRL never
    // change its code; Shifted repeats it only to fill the field.
    return {Id, Legend, nullptr, K::Fixed, Row, Column, Width, Code, Code, nullptr, Function};
}
constexpr TKey_Definition Special(const char* Id, const char* Legend, uint8_t Row,
                                  uint8_t Column, uint8_t Width, const char* Name, uint8_t Code) {
    // Click sends Normal and queues Name rather than a one-character name, so Get_Key gives
    // "LOAD", not the character of 140.
    return {Id, Legend, nullptr, K::Special, Row, Column, Width, Code, Code, Name, true};
}
constexpr TKey_Definition State(const char* Id, const char* Legend, K Kind, uint8_t Row,
                                uint8_t Column, uint8_t Width) {
    // A latch or REPEAT key sends nothing of its own, so both codes are 0; Click only toggles a
    // flag or repeats the last stroke.
    return {Id, Legend, nullptr, Kind, Row, Column, Width, 0, 0, nullptr, true};
}

// Columns count in quarters of a plain key: the typewriter block ends at column 64, so the keypad
// starts one key width to its right.
constexpr uint8_t KP = 68; // left edge of the keypad

// The table's order is the index that Click, Latched and the window's buttons use, so moving an
// entry changes which key a click means. LEFT_SHIFT and RIGHT_SHIFT share the kind Shift, so both
// toggle the one _Shift latch and both draw as latched.
constexpr TKey_Definition Keys[] = {
    // Row 0: function keys, LOCAL and BREAK; the cursor keys above the keypad.
    Special("MODE_SELECT", "MODE SELECT", 0, 0, 8, "MODE SELECT", 128),
    Special("LOAD", "LOAD", 0, 8, 8, "LOAD", 140),
    State("LOCAL", "LOCAL", K::Local, 0, 44, 8),
    Special("BREAK", "BREAK", 0, 56, 8, "BREAK", 0),
    Special("UP", "\u2191", 0, KP, 4, "UP", 151),
    Special("DOWN", "\u2193", 0, KP + 4, 4, "DOWN", 154),
    Special("LEFT", "\u2190", 0, KP + 8, 4, "LEFT", 129),
    Special("RIGHT", "\u2192", 0, KP + 12, 4, "RIGHT", 147),
    // Row 1.
    Fixed("ESC", "ESC", 1, 0, 4, 27, true),
    Char("1", "!", "1", 1, 4, '1', '!'),
    Char("2", "\"", "2", 1, 8, '2', '"'),
    Char("3", "#", "3", 1, 12, '3', '#'),
    Char("4", "$", "4", 1, 16, '4', '$'),
    Char("5", "%", "5", 1, 20, '5', '%'),
    Char("6", "&", "6", 1, 24, '6', '&'),
    Char("7", "'", "7", 1, 28, '7', '\''),
    Char("8", "(", "8", 1, 32, '8', '('),
    Char("9", ")", "9", 1, 36, '9', ')'),
    Char("0", "0", nullptr, 1, 40, '0', '0'),
    Char("COLON", "*", ":", 1, 44, ':', '*'),
    Char("MINUS", "=", "-", 1, 48, '-', '='),
    Char("CARET", "~", "^", 1, 52, '^', '~'),
    // The Sol-20's monitor takes the underline as its delete character.
    Fixed("DEL", "DEL", 1, 56, 8, '_', true),
    Fixed("KP_7", "7", 1, KP, 4, '7'),
    Fixed("KP_8", "8", 1, KP + 4, 4, '8'),
    Fixed("KP_9", "9", 1, KP + 8, 4, '9'),
    Special("DIVIDE", "\u00F7", 1, KP + 12, 4, "DIVIDE", '/'),
    // Row 2.
    Fixed("TAB", "TAB", 2, 0, 6, 9, true),
    Letter("Q", 2, 6), Letter("W", 2, 10), Letter("E", 2, 14), Letter("R", 2, 18),
    Letter("T", 2, 22), Letter("Y", 2, 26), Letter("U", 2, 30), Letter("I", 2, 34),
    Letter("O", 2, 38), Letter("P", 2, 42),
    Char("AT", "`", "@", 2, 46, '@', '`'),
    Char("LBRACKET", "{", "[", 2, 50, '[', '{'),
    Char("RBRACKET", "}", "]", 2, 54, ']', '}'),
    Fixed("LINE_FEED", "LINE FEED", 2, 58, 6, 10, true),
    Fixed("KP_4", "4", 2, KP, 4, '4'),
    Fixed("KP_5", "5", 2, KP + 4, 4, '5'),
    Fixed("KP_6", "6", 2, KP + 8, 4, '6'),
    Fixed("KP_TIMES", "\u00D7", 2, KP + 12, 4, '*'),
    // Row 3.
    State("CTRL", "CTRL", K::Ctrl, 3, 0, 7),
    Letter("A", 3, 7), Letter("S", 3, 11), Letter("D", 3, 15), Letter("F", 3, 19),
    Letter("G", 3, 23), Letter("H", 3, 27), Letter("J", 3, 31), Letter("K", 3, 35),
    Letter("L", 3, 39),
    Char("SEMICOLON", "+", ";", 3, 43, ';', '+'),
    Char("BACKSLASH", "|", "\\", 3, 47, '\\', '|'),
    Fixed("RETURN", "RETURN", 3, 51, 13, 13, true),
    Fixed("KP_1", "1", 3, KP, 4, '1'),
    Fixed("KP_2", "2", 3, KP + 4, 4, '2'),
    Fixed("KP_3", "3", 3, KP + 8, 4, '3'),
    Fixed("KP_MINUS", "-", 3, KP + 12, 4, '-'),
    // Row 4.
    State("LEFT_SHIFT", "SHIFT", K::Shift, 4, 0, 10),
    Letter("Z", 4, 10), Letter("X", 4, 14), Letter("C", 4, 18), Letter("V", 4, 22),
    Letter("B", 4, 26), Letter("N", 4, 30), Letter("M", 4, 34),
    Char("COMMA", "<", ",", 4, 38, ',', '<'),
    Char("PERIOD", ">", ".", 4, 42, '.', '>'),
    Char("SLASH", "?", "/", 4, 46, '/', '?'),
    State("RIGHT_SHIFT", "SHIFT", K::Shift, 4, 50, 10),
    State("REPEAT", "REPEAT", K::Repeat, 4, 60, 4),
    Fixed("KP_0", "0", 4, KP, 4, '0'),
    Fixed("KP_POINT", ".", 4, KP + 4, 4, '.'),
    Fixed("KP_EQUAL", "=", 4, KP + 8, 4, '='),
    Fixed("KP_PLUS", "+", 4, KP + 12, 4, '+'),
    // Row 5.
    State("UPPER_CASE", "UPPER CASE", K::Upper_Case, 5, 0, 8),
    State("SHIFT_LOCK", "SHIFT LOCK", K::Shift_Lock, 5, 8, 8),
    Fixed("SPACE", "", 5, 18, 36, ' '),
    Special("HOME_CURSOR", "HOME CURSOR", 5, KP, 8, "HOME CURSOR", 142),
    Special("CLEAR", "CLEAR", 5, KP + 8, 8, "CLEAR", 139),
};

// Code_Of, Key_Name and Set_Key_Down look names and codes up here, not in Keys, so a Special row
// and its entry here mean the same key only while their names and codes agree; Key_Name takes the
// first entry with a given code.
constexpr TSpecial_Key Specials[] = {
    {"BREAK", 0},        {"MODE SELECT", 128}, {"LEFT", 129}, {"CLEAR", 139},
    {"LOAD", 140},       {"HOME CURSOR", 142}, {"RIGHT", 147}, {"UP", 151},
    {"DOWN", 154},       {"DIVIDE", '/'},
};

} // namespace

// Both spans cover constexpr arrays with static storage, so they stay valid for the whole program.
std::span<const TKey_Definition> Sol_Keys() { return Keys; }
std::span<const TSpecial_Key> Sol_Special_Keys() { return Specials; }
