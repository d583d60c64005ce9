// The display memory model.
#include "Teglo_Display.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

// Every cell starts dirty, so the first drawing paints the whole screen.
TTeglo_Display::TTeglo_Display() { Mark_All_Dirty(); }

bool TTeglo_Display::Valid_Low(int64_t Low) {
    // Keeps High() = Low + 1023 from overflowing: INT64_MAX - 1023 is the largest Low accepted,
    // and negative values pass.
    return Low <= INT64_MAX - int64_t(Teglo_Memory_Size - 1);
}

bool TTeglo_Display::Set_Low(int64_t Low) {
    if (!Valid_Low(Low)) return false;
    _Low = Low;
    return true;
}

size_t TTeglo_Display::Store(int64_t Address, const uint8_t* Bytes, size_t Count) {
    // In_Range's unsigned subtraction also rejects addresses below Low, because they wrap to huge
    // offsets.
    if (!In_Range(Address) || Bytes == nullptr) return 0;
    const size_t Start = Offset(Address);
    // Clipped at the end: storing 10 bytes at offset 1020 stores 4 and returns 4. Each byte is
    // marked dirty through Put.
    Count = std::min(Count, Teglo_Memory_Size - Start);
    for (size_t I = 0; I < Count; ++I)
        Put(Start + I, Bytes[I]);
    return Count;
}

void TTeglo_Display::Fetch(int64_t Address, uint8_t* Out, size_t Count) const {
    // Pre-filling with FF makes the part past the end read FF. An out-of-range Address gives all
    // FF rather than failing.
    std::memset(Out, 0xFF, Count);
    if (!In_Range(Address)) return;
    const size_t Start = Offset(Address);
    std::memcpy(Out, _Bytes.data() + Start, std::min(Count, Teglo_Memory_Size - Start));
}

void TTeglo_Display::Replace(const TBytes& Bytes) {
    _Bytes = Bytes;
    Mark_All_Dirty();
}

void TTeglo_Display::Fill(uint8_t Value) {
    _Bytes.fill(Value);
    Mark_All_Dirty();
}

void TTeglo_Display::Test_Pattern() {
    for (size_t I = 0; I < Teglo_Memory_Size; ++I)
        _Bytes[I] = uint8_t(I);
    Mark_All_Dirty();
}

void TTeglo_Display::Set_Top_Line(int64_t Line) {
    // Clamped, not wrapped: 20 becomes 15 and -3 becomes 0. A change redraws every cell, because
    // each screen row then shows another memory line.
    const auto Top = int32_t(std::clamp<int64_t>(Line, 0, Teglo_Lines - 1));
    if (Top == _Top_Line) return;
    _Top_Line = Top;
    Mark_All_Dirty();
}

bool TTeglo_Display::Blink() {
    // Only blink mode flips the phase. The result is true only when some byte has bit 7 set, so a
    // screen without cursors needs no redraw.
    if (_Cursor_Mode != Cursor_Blink) return false;
    _Cursor_State = !_Cursor_State;
    bool Marked = false;
    for (size_t I = 0; I < Teglo_Memory_Size; ++I)
        if (_Bytes[I] & 0x80) {
            Mark_Dirty(I);
            Marked = true;
        }
    return Marked;
}

TTeglo_Cell TTeglo_Display::Cell(int32_t Row, int32_t Column) const {
    const size_t Line = size_t((_Top_Line + Row) % Teglo_Lines);
    TTeglo_Cell Cell;
    Cell.Byte = _Bytes[Line * Teglo_Columns + size_t(Column)];
    // A 7F byte returns early, with Glyph left at 32 and Cursor false.
    if (Cell.Byte == 0x7F) {
        Cell.Keep = true;
        return Cell;
    }
    Cell.Glyph = Cell.Byte & 0x7F;
    // With control display off, bytes 0 to 31 show as blanks.
    if (Cell.Byte < 32 && !_Display_Control) Cell.Glyph = 32;
    // A solid cursor always shows; a blinking one shows only in the on phase.
    Cell.Cursor = (Cell.Byte & 0x80) != 0 &&
                  (_Cursor_Mode == Cursor_Solid || (_Cursor_Mode == Cursor_Blink && _Cursor_State));
    return Cell;
}

void TTeglo_Display::Mark_All_Dirty() {
    // The count is set to the full size, matching every mark now being set.
    _Dirty.fill(true);
    _Dirty_Count = Teglo_Memory_Size;
}
