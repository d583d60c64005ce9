// The generic screen's display buffer.
#include "Quenby_Display.h"

#include <cstring>

namespace {

// The table is built at compile time. For example, 65 maps to itself, 200 to the Latin-1 character
// U+00C8, and 10, 127 and 128 to 159 to the middle dot.
constexpr std::array<char16_t, 256> Make_Characters() {
    std::array<char16_t, 256> Table{};
    for (int Code = 0; Code < 256; ++Code) {
        if (Code == 0 || Code == 32)
            Table[size_t(Code)] = u' ';
        else if ((Code >= 33 && Code <= 126) || Code >= 160)
            Table[size_t(Code)] = char16_t(Code);
        else
            Table[size_t(Code)] = u'\u00B7';
    }
    return Table;
}

constexpr std::array<char16_t, 256> Characters = Make_Characters();

bool In_Buffer(int64_t Address) { return Address >= 0 && Address <= Quenby_Last_Address; }

} // namespace

char16_t Quenby_Character(uint8_t Byte) { return Characters[Byte]; }

// The default layout, 0 to 1999, starts dirty, so the first paint draws every cell.
TQuenby_Display::TQuenby_Display() { Mark_All_Dirty(); }

void TQuenby_Display::Set_Layout(int64_t Low, int32_t Rows, int32_t Columns) {
    _Low = Low;
    _Rows = Rows;
    _Columns = Columns;
    _High = Layout_End();
    Mark_All_Dirty();
}

// The rows and columns stay as they were, so High may differ from the layout's end, and only the
// layout's cells are marked dirty.
void TQuenby_Display::Set_Range(int64_t Low, int64_t High) {
    _Low = Low;
    _High = High;
    Mark_All_Dirty();
}

// At Address -2 with Count 4: Below is 2, Skip is 2, First is 0, and 2 bytes are stored. At FFFEh
// with Count 4, only 2 bytes are stored.
size_t TQuenby_Display::Store(int64_t Address, const uint8_t* Bytes, size_t Count) {
    if (Bytes == nullptr || Count == 0) return 0;
    // Only the part of Address .. Address + Count - 1 inside the buffer, without sums that
    // could overflow: a start below 0 skips bytes, a start past the buffer stores none.
    size_t Skip = 0;
    if (Address < 0) {
        // Negating in unsigned arithmetic stays defined even for INT64_MIN.
        const uint64_t Below = uint64_t(0) - uint64_t(Address);
        if (Below >= Count) return 0;
        Skip = size_t(Below);
    }
    const int64_t First = Address + int64_t(Skip);
    if (First > Quenby_Last_Address) return 0;
    const size_t Stored = std::min(Count - Skip, size_t(Quenby_Last_Address - First + 1));
    std::memcpy(_Bytes.data() + First, Bytes + Skip, Stored);
    // The dirty range can cover buffer addresses outside the layout; Take_Dirty clips it.
    Mark_Dirty(First, First + int64_t(Stored) - 1);
    return Stored;
}

void TQuenby_Display::Fetch(int64_t Address, uint8_t* Out, size_t Count) const {
    for (size_t I = 0; I < Count; ++I) {
        // The unsigned add wraps instead of overflowing; an address carried past INT64_MAX turns
        // negative and reads as FFh.
        const auto At = int64_t(uint64_t(Address) + I);
        Out[I] = In_Buffer(At) ? _Bytes[size_t(At)] : 0xFF;
    }
}

void TQuenby_Display::Replace(const TBytes& Bytes) {
    _Bytes = Bytes;
    Mark_All_Dirty();
}

uint8_t TQuenby_Display::Cell_Byte(int32_t Row, int32_t Column) const {
    const int64_t Address = Cell_Address(Row, Column);
    return In_Buffer(Address) ? _Bytes[size_t(Address)] : 0;
}
