// Page formatting and the scroll map of the memory dump. Index arithmetic is done in 128 bits
// and compared with the bounds before anything is narrowed back, so pages near the top of
// the 64-bit range neither wrap nor overflow.
#include "host/memory_view/Array_Display.h"

#include <algorithm>

#include "foundation/EBCDIC.h"
#include "foundation/Number_Base.h"
#include "foundation/Radix50.h"

namespace {

using int128 = __int128;

// The Radix-50 view shows 16 bytes per line whatever the panel's width: eight words starting on
// even bytes and eight starting on odd bytes.
constexpr int32_t Radix50_Line_Bytes = 16;
constexpr size_t Radix50_Word_Width = 6; // three characters, three spaces

// What is known of one byte of a line.
enum TByte_State : uint8_t { Byte_Read, Byte_Unreadable, Byte_Outside };

// Value stays 0 for unread and outside bytes, so they add zero to a combined cell value or
// Radix-50 word.
struct TLine_Byte {
    uint8_t Value = 0;
    TByte_State State = Byte_Outside;
};

// Appends text in one video mode, joining it to the last run when the mode is the same.
void Append(std::vector<TDisplay_Run>& Runs, const std::string& Text, bool Reverse) {
    // Empty text adds no run, so a zero-length run never splits two runs of the same mode.
    if (Text.empty()) return;
    if (!Runs.empty() && Runs.back().Reverse == Reverse)
        Runs.back().Text += Text;
    else
        Runs.push_back({Text, Reverse});
}

// Same joining rule for one character: normal "AB", a reverse control letter, then normal "D"
// gives three runs, not four.
void Append(std::vector<TDisplay_Run>& Runs, char C, bool Reverse) {
    if (!Runs.empty() && Runs.back().Reverse == Reverse)
        Runs.back().Text += C;
    else
        Runs.push_back({std::string(1, C), Reverse});
}

// Size 2 gives 0xFFFF. From 8 bytes on, shifting by 64 bits would be undefined, so the full 64-bit
// maximum is returned directly.
uint64_t Largest_Cell_Value(int32_t Size) {
    return Size >= 8 ? UINT64_MAX : (uint64_t{1} << (8 * Size)) - 1;
}

// Text already as wide as Width or wider is returned unchanged; nothing is cut.
std::string Left_Filled(std::string Text, size_t Width, char Fill) {
    if (Text.size() < Width) Text.insert(0, Width - Text.size(), Fill);
    return Text;
}

// The character column of a line.
void Append_Characters(std::vector<TDisplay_Run>& Runs, const std::vector<TLine_Byte>& Bytes,
                       size_t Count, int32_t Column) {
    // With no character column, the line ends after its cells.
    if (Column == Text_Column_None) return;
    const auto& Table = EBCDIC_Table();
    for (size_t I = 0; I < Count; ++I) {
        const TLine_Byte& B = Bytes[I];
        if (Column == Text_Column_EBCDIC) {
            // Each character is followed by an empty cell; no reverse video.
            const char C = B.State == Byte_Read ? Table[B.Value] : ' ';
            // Two characters per byte here matches the Text_Per_Byte of 2 that Cells_Per_Line
            // reserves for the EBCDIC column.
            Append(Runs, std::string{C, ' '}, false);
        } else if (B.State != Byte_Read) {
            Append(Runs, ' ', false);
        } else {
            // The top bit is dropped, so 0xC1 shows like 0x41 as A.
            const uint8_t C = B.Value & 0x7F;
            // Control codes show as their caret letter in reverse video: 0x01 as A, 0x00 as
            // the commercial at, DEL as the question mark.
            if (C < 0x20 || C == 0x7F)
                Append(Runs, static_cast<char>(C ^ 0x40), true);
            else
                Append(Runs, static_cast<char>(C), false);
        }
    }
}

// Only the low 16 bits count. The caller combines two bytes, so no higher bits arrive.
std::string Radix50_Word(uint32_t Word) {
    // A word from 64000 up has a place without a character; pad so the columns stay put.
    std::string Text = Rad(static_cast<int64_t>(Word & 0xFFFF));
    // resize pads a shorter text with blanks and cuts a longer one, so every word takes exactly
    // six places.
    Text.resize(Radix50_Word_Width, ' ');
    return Text;
}

} // namespace

// The runs are joined with nothing between them, which gives the line as plain text without video
// modes.
std::string TDisplay_Line::Text() const {
    std::string Result;
    for (const TDisplay_Run& R : Runs)
        Result += R.Text;
    return Result;
}

// Example: base 16 with 2-byte cells gives 9/2 = 4, and 0xFFFF needs 4 digits, so 4. Base 2 with
// 1-byte cells gives 4, but 255 needs 8 digits, so 8. Base 10 with 1-byte cells needs 3 digits
// plus the sign place, so 4.
int32_t TArray_Display::Field_Width() const {
    const int32_t Base = _Settings.Number_Base();
    const int32_t Size = _Settings.Checked_Number_Size();
    int32_t Width = Size == 1 ? 4 : Size == 2 ? 9 : Size == 4 ? 19 : 21;
    if (Base >= 16) Width /= 2;
    const int32_t Needed =
        static_cast<int32_t>(Digits_In_Base(Largest_Cell_Value(Size), Base).size()) +
        (Base == 10 ? 1 : 0);
    return std::max(Width, Needed);
}

// Example: a high bound of 0xFFFFFF in base 16 gives 6.
int32_t TArray_Display::Address_Width() const {
    const uint64_t High = static_cast<uint64_t>(_Settings.High_Physical_Address);
    return static_cast<int32_t>(Digits_In_Base(High, _Settings.Number_Base()).size());
}

// Each cell costs its field, one separating blank and its bytes' share of the character column.
// The address and ": " come off the width first. Example: 80 columns, hex, 1-byte cells, ASCII
// column, address width 6: per cell 2+1+1 = 4, room 72, 18 cells.
int32_t TArray_Display::Cells_Per_Line(int32_t Columns) const {
    const int32_t Size = _Settings.Checked_Number_Size();
    const int32_t Column = _Settings.Checked_Text_Column();
    const int32_t Text_Per_Byte = Column == Text_Column_None     ? 0
                                  : Column == Text_Column_EBCDIC ? 2
                                                                 : 1;
    const int64_t Per_Cell = int64_t{Field_Width()} + 1 + int64_t{Size} * Text_Per_Byte;
    const int64_t Room = int64_t{Columns} - Address_Width() - 2;
    const int64_t Cells = Room > 0 ? Room / Per_Cell : 0;
    // At least one cell even when none fits, so a line always has bytes and later divisions by
    // Bytes_Per_Line never see zero.
    return static_cast<int32_t>(std::clamp<int64_t>(Cells, 1, 1 << 20));
}

int32_t TArray_Display::Bytes_Per_Line(int32_t Columns) const {
    if (_Settings.Radix50_View()) return Radix50_Line_Bytes;
    return Cells_Per_Line(Columns) * _Settings.Checked_Number_Size();
}

std::string TArray_Display::Cell_Text(uint64_t Raw) const {
    return Cell_Text(Raw, static_cast<size_t>(Field_Width()));
}

// Raw is masked to the cell size first, so stray higher bits never show.
std::string TArray_Display::Cell_Text(uint64_t Raw, size_t Width) const {
    const int32_t Base = _Settings.Number_Base();
    const int32_t Size = _Settings.Checked_Number_Size();
    Raw &= Largest_Cell_Value(Size);
    if (Base != 10) return Left_Filled(Digits_In_Base(Raw, Base), Width, '0');
    // Decimal: the magnitude zero-filled, its first place replaced by a blank or a minus sign.
    bool Negative = false;
    uint64_t Magnitude = Raw;
    // Example: a signed 1-byte cell holding 0x80 has its top bit set, so the magnitude is 256 -
    // 128 = 128 and the text becomes "-128" at width 4.
    if (!_Settings.Unsigned && Size < 8 && (Raw >> (8 * Size - 1)) != 0) {
        Negative = true;
        Magnitude = (uint64_t{1} << (8 * Size)) - Raw;
    } else if (!_Settings.Unsigned && Size == 8 && (Raw >> 63) != 0) {
        Negative = true;
        // Eight-byte cells negate by two's complement, since 1 << 64 cannot be formed.
        Magnitude = ~Raw + 1;
    }
    std::string Text = Left_Filled(Digits_In_Base(Magnitude, 10), Width, '0');
    // In decimal, Field_Width keeps one place beyond the digits, so with that width the place
    // overwritten here is a fill zero.
    Text[0] = Negative ? '-' : ' ';
    return Text;
}

std::string TArray_Display::Address_Text(int64_t Index) const {
    return Left_Filled(Digits_In_Base(static_cast<uint64_t>(Index), _Settings.Number_Base()),
                       static_cast<size_t>(Address_Width()), '0');
}

void TArray_Display::Display(int32_t Columns, int32_t Rows, std::vector<TDisplay_Line>& Lines) {
    Lines.clear();
    // Negative panel sizes count as zero.
    _Columns = std::max(Columns, 0);
    _LPP = std::max(Rows, 0);
    _Max_Data = 1;
    _Line_Bytes = Bytes_Per_Line(_Columns);

    const bool Radix50 = _Settings.Radix50_View();
    const int32_t Size = _Settings.Checked_Number_Size();
    const int32_t Column = _Settings.Checked_Text_Column();
    const int128 High = _Settings.High_Physical_Address;
    const size_t Width = static_cast<size_t>(Field_Width());
    // The Radix-50 view also needs the byte after the line for its last odd word.
    std::vector<TLine_Byte> Bytes(static_cast<size_t>(_Line_Bytes) + 1);

    int128 Drawn = 0;
    for (int32_t Line = 0; Line <= _LPP; ++Line) {
        // Computed in 128 bits so a home index near the top of the 64-bit range plus several lines
        // cannot overflow.
        const int128 First = int128{_Settings.Home_Index} + int128{Line} * _Line_Bytes;
        if (First > High) break;
        for (size_t I = 0; I < Bytes.size(); ++I) {
            const int128 Index = First + static_cast<int128>(I);
            TLine_Byte& B = Bytes[I];
            // Reset before each read so the previous line's byte never shows in an outside place.
            B.Value = 0;
            // The extra last byte is read only for the Radix-50 view; otherwise it is outside and
            // never drawn.
            if (Index > High || (I == Bytes.size() - 1 && !Radix50)) {
                B.State = Byte_Outside;
            } else {
                const bool Read = _Space.Examine_Memory(static_cast<int64_t>(Index), B.Value);
                B.State = Read ? Byte_Read : Byte_Unreadable;
            }
        }
        TDisplay_Line& L = Lines.emplace_back();
        L.Index = static_cast<int64_t>(First);
        if (Radix50) {
            // Even words b(2k) b(2k+1), eight blanks, odd words b(2k+1) b(2k+2), eight blanks.
            std::string Text;
            for (int K = 0; K < 8; ++K)
                Text += Radix50_Word(Bytes[2 * K].Value | (Bytes[2 * K + 1].Value << 8));
            Text += std::string(8, ' ');
            for (int K = 0; K < 8; ++K)
                Text += Radix50_Word(Bytes[2 * K + 1].Value | (Bytes[2 * K + 2].Value << 8));
            Text += std::string(8, ' ');
            Append(L.Runs, Text, false);
        } else {
            std::string Text = Address_Text(L.Index) + ": ";
            for (int32_t Cell = 0; Cell < _Line_Bytes / Size; ++Cell) {
                uint64_t Raw = 0;
                bool Any_Read = false;
                bool Any_Inside = false;
                // Walking from the cell's highest byte down builds Raw little-endian: bytes 34 12
                // give 0x1234.
                for (int32_t I = Size - 1; I >= 0; --I) {
                    const TLine_Byte& B = Bytes[static_cast<size_t>(Cell * Size + I)];
                    Raw = (Raw << 8) | B.Value;
                    Any_Read |= B.State == Byte_Read;
                    Any_Inside |= B.State != Byte_Outside;
                }
                // Past the high bound: blank; nothing answered for any byte: dashes.
                if (!Any_Inside)
                    Text += std::string(Width, ' ');
                else if (!Any_Read)
                    Text += std::string(Width, '-');
                else
                    Text += Cell_Text(Raw, Width);
                Text += ' ';
            }
            Append(L.Runs, Text, false);
        }
        // Only the line's own bytes go to the character column, never the extra Radix-50 byte.
        Append_Characters(L.Runs, Bytes, static_cast<size_t>(_Line_Bytes), Column);
        Drawn += _Line_Bytes;
    }
    // Bytes of every drawn line but the last.
    if (!Lines.empty()) Drawn -= _Line_Bytes;
    // Example: 25 drawn lines of 16 bytes give 400 - 16 = 384. A single drawn line leaves 0, which
    // becomes 1.
    _Max_Data = Drawn > 0 ? static_cast<int64_t>(std::min<int128>(Drawn, INT64_MAX)) : 1;
}

// Uses the layout of the last Display. Example: low 0, high 0xFFFF, 16 bytes per line gives 4095.
__int128 TArray_Display::Last_Line() const {
    const int128 Low = _Settings.Low_Physical_Address;
    const int128 High = _Settings.High_Physical_Address;
    if (Low > High) return -1;
    return (High - Low) / Bytes_Per_Line(_Columns);
}

// A range that fits on one line gives no scrolling. Longer ranges are capped at the scroll bar's
// limit.
int32_t TArray_Display::Scroll_Maximum() const {
    const int128 Last = Last_Line();
    if (Last <= 0) return 0;
    return static_cast<int32_t>(std::min<int128>(Last, Scroll_Position_Limit));
}

// Beyond the limit, positions are scaled, so position Scroll_Position_Limit lands exactly on the
// last line. The position is clamped first, so out-of-range values cannot reach past it.
int64_t TArray_Display::Home_Of_Position(int32_t Position) const {
    const int128 Low = _Settings.Low_Physical_Address;
    const int128 Last = Last_Line();
    if (Last <= 0) return _Settings.Low_Physical_Address;
    int128 Line = std::clamp<int128>(Position, 0, Scroll_Maximum());
    if (Last > Scroll_Position_Limit) Line = Line * Last / Scroll_Position_Limit;
    return static_cast<int64_t>(Low + Line * Bytes_Per_Line(_Columns));
}

// A home at or below the low bound reads as 0, and a home past the last line reads as the last
// line. The scaling is the reverse of Home_Of_Position's.
int32_t TArray_Display::Scroll_Position() const {
    const int128 Low = _Settings.Low_Physical_Address;
    const int128 Last = Last_Line();
    const int128 Home = _Settings.Home_Index;
    if (Last <= 0 || Home <= Low) return 0;
    const int128 Line = std::min<int128>((Home - Low) / Bytes_Per_Line(_Columns), Last);
    if (Last > Scroll_Position_Limit)
        return static_cast<int32_t>(Line * Scroll_Position_Limit / Last);
    return static_cast<int32_t>(Line);
}

// With an empty range the home index is left as it is. Otherwise the target is held between the
// low bound and the start of the last line.
void TArray_Display::Scroll_Lines(int64_t Lines) {
    const int128 Low = _Settings.Low_Physical_Address;
    const int128 Last = Last_Line();
    if (Last < 0) return;
    const int128 Bytes = Bytes_Per_Line(_Columns);
    const int128 Target = int128{_Settings.Home_Index} + int128{Lines} * Bytes;
    _Settings.Home_Index =
        static_cast<int64_t>(std::clamp<int128>(Target, Low, Low + Last * Bytes));
}
