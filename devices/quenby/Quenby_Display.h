// The generic screen's display buffer and what the screen shows of it, without any window:
// 65,536 bytes, one per address 0 to FFFFh, the range of addresses the screen answers for,
// Rows lines of Columns characters from the first address on, and the range of addresses
// whose cells must be drawn again. Addresses outside 0 to FFFFh never index the buffer: they
// read as FFh, writes to them are dropped, and their cells show a blank.
#pragma once
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>

inline constexpr size_t Quenby_Buffer_Size = 65536;
inline constexpr int64_t Quenby_Last_Address = 0xFFFF;
inline constexpr int32_t Quenby_Default_Rows = 25;
inline constexpr int32_t Quenby_Default_Columns = 80;
// Rows and columns are 1 to 256 each, so a screen never has more cells than the buffer.
inline constexpr int32_t Quenby_Max_Side = 256;
// The largest first address: the largest screen still ends inside the 64-bit range.
inline constexpr int64_t Quenby_Max_Low = INT64_MAX - int64_t(Quenby_Buffer_Size - 1);

// The character a byte shows: 0 and 32 blank, 33 to 126 and 160 to 255 as Latin-1, every other
// code a middle dot, so that a cleared screen is blank and every code is visible.
char16_t Quenby_Character(uint8_t Byte);

class TQuenby_Display {
public:
    using TBytes = std::array<uint8_t, Quenby_Buffer_Size>;

    TQuenby_Display();

    // The range the screen answers for: every non-negative address until a layout is set.
    int64_t Low() const { return _Low; }
    int64_t High() const { return _High; }
    bool In_Range(int64_t Address) const { return Address >= _Low && Address <= _High; }
    // Addresses from Address (in range) to the range's end, at most Limit.
    size_t Room(int64_t Address, size_t Limit) const {
        return size_t(std::min<uint64_t>(uint64_t(_High) - uint64_t(Address) + 1, Limit));
    }

    int32_t Rows() const { return _Rows; }
    int32_t Columns() const { return _Columns; }
    static bool Valid_Side(int64_t Value) { return Value >= 1 && Value <= Quenby_Max_Side; }
    static bool Valid_Low(int64_t Low) { return Low <= Quenby_Max_Low; }
    // A new layout (Low valid, sides 1 to 256): the range becomes Low .. Low + Rows x Columns
    // - 1 and every cell of it is drawn again.
    void Set_Layout(int64_t Low, int32_t Rows, int32_t Columns);
    // The range of a restored state (Low valid, Low <= High); the layout keeps its size.
    void Set_Range(int64_t Low, int64_t High);

    // Stores Count bytes at consecutive addresses from Address on; those outside 0 to FFFFh
    // are dropped. The dirty range grows over every stored address. Gives the number stored.
    size_t Store(int64_t Address, const uint8_t* Bytes, size_t Count);
    // Copies Count bytes from Address on; addresses outside 0 to FFFFh read as FFh.
    void Fetch(int64_t Address, uint8_t* Out, size_t Count) const;
    const TBytes& Bytes() const { return _Bytes; }
    // Every byte replaced at once, every cell dirty.
    void Replace(const TBytes& Bytes);

    // The address screen line Row, column Column shows.
    int64_t Cell_Address(int32_t Row, int32_t Column) const {
        return _Low + int64_t(Row) * _Columns + Column;
    }
    // The byte that cell shows (0, a blank, outside the buffer).
    uint8_t Cell_Byte(int32_t Row, int32_t Column) const;

    bool Has_Dirty() const { return _Dirty_Low <= _Dirty_High; }
    void Mark_Dirty(int64_t Low, int64_t High) {
        _Dirty_Low = std::min(_Dirty_Low, Low);
        _Dirty_High = std::max(_Dirty_High, High);
    }
    // Every cell of the layout.
    void Mark_All_Dirty() { Mark_Dirty(_Low, Layout_End()); }
    // Calls Draw(Row, Column, Byte) for every cell whose address is dirty, in screen order,
    // then empties the dirty range. Gives the number of cells drawn.
    template <class F> int Take_Dirty(F&& Draw) {
        int Drawn = 0;
        const int64_t From = std::max(_Dirty_Low, _Low), To = std::min(_Dirty_High, Layout_End());
        for (int64_t Address = From; Address <= To; ++Address) {
            const int64_t Cell = Address - _Low;
            const auto Row = int32_t(Cell / _Columns), Column = int32_t(Cell % _Columns);
            Draw(Row, Column, Cell_Byte(Row, Column));
            ++Drawn;
        }
        _Dirty_Low = INT64_MAX;
        _Dirty_High = INT64_MIN;
        return Drawn;
    }

private:
    int64_t Layout_End() const { return _Low + int64_t(_Rows) * _Columns - 1; }

    int64_t _Low = 0;
    int64_t _High = INT64_MAX;
    int32_t _Rows = Quenby_Default_Rows;
    int32_t _Columns = Quenby_Default_Columns;
    int64_t _Dirty_Low = INT64_MAX;
    int64_t _Dirty_High = INT64_MIN;
    TBytes _Bytes{};
};
