// Shorthands the three layout tables are written with. Places are in quarters of the key pitch
// (a plain key is 4 wide) and rows; a key named by a field gives its field name.
#pragma once
#include "Keyboard_Family.h"

namespace key_table {

inline constexpr tRGB Black{0, 0, 0};
inline constexpr tRGB Gray{128, 128, 128};
inline constexpr tRGB Cream{255, 251, 240};

struct tPlace {
    int16_t X;
    uint8_t Row;
    int16_t Width = 4;
    uint8_t Rows = 1;
};

// A character key: what it sends follows from its legend and the latches.
constexpr tKey_Definition Char(const char* Legend, tPlace P, const char* Field = nullptr,
                               tKey_Picture Picture = tKey_Picture::None) {
    return {Legend, Field, tKey_Action::Character, 0, -1, false, Picture, P.X, P.Width,
            P.Row,  P.Rows};
}

// A stroke of Tag, queued under the name the key-name table gives Tag.
constexpr tKey_Definition Named(const char* Legend, uint8_t Tag, tPlace P,
                                const char* Field = nullptr,
                                tKey_Picture Picture = tKey_Picture::None) {
    return {Legend, Field, tKey_Action::Stroke, Tag, -1, false, Picture, P.X, P.Width,
            P.Row,  P.Rows};
}

// A stroke of Tag, queued under the key's caption ("PAGE DOWN", "F5").
constexpr tKey_Definition Captioned(const char* Legend, uint8_t Tag, tPlace P) {
    return {Legend, nullptr, tKey_Action::Stroke, Tag, -1, true, tKey_Picture::None, P.X, P.Width,
            P.Row,  P.Rows};
}

// A latching key: entry Modifier of the family's modifiers.
constexpr tKey_Definition Latch(const char* Legend, int8_t Modifier, tPlace P,
                                const char* Field = nullptr,
                                tKey_Picture Picture = tKey_Picture::None) {
    return {Legend, Field, tKey_Action::Modifier, 0, Modifier, false, Picture, P.X, P.Width,
            P.Row,  P.Rows};
}

// A key that sends nothing.
constexpr tKey_Definition Silent(const char* Legend, tPlace P) {
    return {Legend, nullptr, tKey_Action::Nothing, 0, -1, false, tKey_Picture::None, P.X, P.Width,
            P.Row,  P.Rows};
}

// The texts of result codes 0 to 3; Trelby has no code 3.
inline constexpr const char* Error_Texts[] = {"Success", "Component not found", "Invalid component",
                                              "No Matching Watchpoint"};

} // namespace key_table
