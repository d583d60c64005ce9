// The VDM-1's display memory and what the screen shows of it, without any window: 1,024 bytes
// seen as 16 lines of 64 characters (bit 7 marks a cursor), the top line of hardware
// scrolling, the cursor mode and blink phase, and one dirty mark per byte so that only the
// cells that changed are drawn again.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>

inline constexpr int32_t Teglo_Columns = 64;
inline constexpr int32_t Teglo_Lines = 16;
inline constexpr size_t Teglo_Memory_Size = 1024;
inline constexpr int64_t Teglo_Default_Low = 0xCC00;
inline constexpr int32_t Teglo_Default_Port = 0xC8;

enum : int32_t { Cursor_None = 0, Cursor_Blink = 1, Cursor_Solid = 2 };

// What one screen cell shows.
struct TTeglo_Cell {
    bool Keep = false;   // byte 7F: the cell stays as it was drawn
    int32_t Glyph = 32;  // the glyph code (bit 7 cleared; a blank for hidden control codes)
    uint8_t Byte = 0;    // the display byte
    bool Cursor = false; // a cursor line is drawn along the cell's bottom row
};

class TTeglo_Display {
public:
    using TBytes = std::array<uint8_t, Teglo_Memory_Size>;

    TTeglo_Display();

    // The display memory's first and last address; the last is always the first + 1023.
    int64_t Low() const { return _Low; }
    int64_t High() const { return _Low + int64_t(Teglo_Memory_Size - 1); }
    // Moves the display memory (its bytes stay); false, with nothing changed, when the last
    // address would lie past the 64-bit range.
    bool Set_Low(int64_t Low);
    static bool Valid_Low(int64_t Low);

    bool In_Range(int64_t Address) const {
        return uint64_t(Address) - uint64_t(_Low) < Teglo_Memory_Size;
    }
    // Offset of an address in range.
    size_t Offset(int64_t Address) const { return size_t(uint64_t(Address) - uint64_t(_Low)); }
    // Bytes from Address (in range) to the end of the display memory.
    size_t Room(int64_t Address) const { return Teglo_Memory_Size - Offset(Address); }

    // The byte at an offset (0 to 1023) of the display memory.
    void Put(size_t Offset, uint8_t Value) {
        _Bytes[Offset] = Value;
        Mark_Dirty(Offset);
    }
    // Stores up to Count bytes from Address on; bytes past the end are dropped. Gives the
    // number stored (0 when Address is out of range).
    size_t Store(int64_t Address, const uint8_t* Bytes, size_t Count);
    // Copies Count bytes from Address (in range) on; bytes past the end read as FF.
    void Fetch(int64_t Address, uint8_t* Out, size_t Count) const;
    const TBytes& Bytes() const { return _Bytes; }
    // Every byte replaced at once, every cell dirty.
    void Replace(const TBytes& Bytes);
    void Fill(uint8_t Value);
    // The bytes 0, 1, 2, ... (modulo 256) over the whole display memory.
    void Test_Pattern();

    int32_t Top_Line() const { return _Top_Line; }
    // Clamped to 0 to 15; every cell is dirty when it changes.
    void Set_Top_Line(int64_t Line);
    int32_t Cursor_Mode() const { return _Cursor_Mode; }
    void Set_Cursor_Mode(int32_t Mode) { _Cursor_Mode = Mode; }
    bool Cursor_State() const { return _Cursor_State; }
    bool Display_Control() const { return _Display_Control; }
    void Set_Display_Control(bool On) { _Display_Control = On; }
    bool Invert() const { return _Invert; }
    void Set_Invert(bool On) { _Invert = On; }
    int64_t Port() const { return _Port; }
    void Set_Port(int64_t Port) { _Port = Port; }

    // The 250 ms tick: with a blinking cursor the phase flips and every cursor cell is marked
    // dirty. True when something must be drawn again.
    bool Blink();

    // What screen line Row, column Column shows: memory line (top line + Row) mod 16.
    TTeglo_Cell Cell(int32_t Row, int32_t Column) const;

    void Mark_Dirty(size_t Offset) {
        if (!_Dirty[Offset]) {
            _Dirty[Offset] = true;
            ++_Dirty_Count;
        }
    }
    void Mark_All_Dirty();
    size_t Dirty_Count() const { return _Dirty_Count; }
    // Calls Draw(Row, Column, Cell) for every dirty cell in screen order and clears its mark.
    template <class F> void Take_Dirty(F&& Draw) {
        if (_Dirty_Count == 0) return;
        for (int32_t Row = 0; Row < Teglo_Lines; ++Row) {
            const size_t Line = size_t((_Top_Line + Row) % Teglo_Lines) * Teglo_Columns;
            for (int32_t Column = 0; Column < Teglo_Columns; ++Column) {
                if (!_Dirty[Line + size_t(Column)]) continue;
                _Dirty[Line + size_t(Column)] = false;
                --_Dirty_Count;
                Draw(Row, Column, Cell(Row, Column));
            }
        }
    }

private:
    int64_t _Low = Teglo_Default_Low;
    bool _Invert = false;
    int32_t _Cursor_Mode = Cursor_Blink;
    bool _Cursor_State = false;
    bool _Display_Control = true;
    int32_t _Top_Line = 0;
    int64_t _Port = Teglo_Default_Port;
    TBytes _Bytes{};
    std::array<bool, Teglo_Memory_Size> _Dirty{};
    size_t _Dirty_Count = 0;
};
