// The memory dump formatter: turns the bytes of the memory space into the text lines of one
// page (address, cells in any base from 2 to 49 or Radix-50 words, character column with
// reverse video), and maps the page onto a scroll bar over the whole 64-bit range.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "host/memory_view/Memory_Space.h"
#include "host/memory_view/Memory_View_Settings.h"

// A piece of a line drawn in one video mode.
struct TDisplay_Run {
    std::string Text;
    bool Reverse = false; // control codes in the ASCII column
};

struct TDisplay_Line {
    int64_t Index = 0; // the line's first byte
    std::vector<TDisplay_Run> Runs;
    std::string Text() const; // the runs joined
};

// Scroll positions fit a 32-bit scroll bar; longer ranges are scaled onto it.
inline constexpr int32_t Scroll_Position_Limit = 2147483647;

class TArray_Display {
public:
    TArray_Display(const TMemory_Space& Space, TMemory_View_Settings& Settings)
        : _Space(Space), _Settings(Settings) {}

    // Formats one page for a panel Columns characters wide and Rows lines high: lines 0 to
    // LPP (one more than fits, so a partial line shows at the bottom), stopping before a line
    // whose first index is past the high bound. Sets LPP, Max_Data and Line_Bytes.
    void Display(int32_t Columns, int32_t Rows, std::vector<TDisplay_Line>& Lines);

    // Layout under the current settings.
    // Characters of a numeric cell: 4, 9 or 19 for 1, 2 or 4 bytes (21 for 8), halved from
    // base 16 on, widened to the digits of the cell's largest value (plus the sign place in
    // decimal) so that cells line up and a line fits its panel in every base.
    int32_t Field_Width() const;
    // Digits of the high bound in the number base (at least 1).
    int32_t Address_Width() const;
    // Cells on a numeric line of a panel Columns wide: at least one.
    int32_t Cells_Per_Line(int32_t Columns) const;
    // Bytes on a line: cells times cell size, or 16 in the Radix-50 view.
    int32_t Bytes_Per_Line(int32_t Columns) const;
    // The text of one numeric cell from its bytes combined little-endian.
    std::string Cell_Text(uint64_t Raw) const;
    // A line's address: its index in the number base, zero-filled to Address_Width.
    std::string Address_Text(int64_t Index) const;

    // Results of the last Display: whole lines per page, bytes of all drawn lines but the
    // last (at least 1), bytes per line.
    int32_t LPP() const { return _LPP; }
    int64_t Max_Data() const { return _Max_Data; }
    int32_t Line_Bytes() const { return _Line_Bytes; }

    // Scrolling by lines of the last page's layout; position 0 is the low bound. All of it
    // saturates at the bounds and never divides by zero, whatever the panel's size.
    int32_t Scroll_Maximum() const;
    int32_t Scroll_Page_Step() const { return _LPP > 0 ? _LPP : 1; }
    int32_t Scroll_Position() const;
    int64_t Home_Of_Position(int32_t Position) const;
    void Scroll_To(int32_t Position) { _Settings.Home_Index = Home_Of_Position(Position); }
    // Moves the view by Lines lines (negative: up), kept within the range.
    void Scroll_Lines(int64_t Lines);

private:
    std::string Cell_Text(uint64_t Raw, size_t Width) const;
    // Lines from the low bound to the last line start; -1 for an empty range.
    __int128 Last_Line() const;

    const TMemory_Space& _Space;
    TMemory_View_Settings& _Settings;
    int32_t _Columns = 0;
    int32_t _LPP = 0;
    int64_t _Max_Data = 1;
    int32_t _Line_Bytes = 1;
};
