// The memory view's display settings: radix, cell size, sign, character column, the address
// range shown and the top of the view. The emulator script's display keywords set them, the
// popup menu changes them, and the page formatter and the dialogs read them.
#pragma once
#include <cstdint>
#include <limits>

// Base of the Radix-50 text view (numeric views use 2..49).
inline constexpr int32_t Radix50_View_Base = 50;

// The character column beside the cells (the values of Ascii_Ebcdic).
inline constexpr int32_t Text_Column_ASCII = 0;
inline constexpr int32_t Text_Column_EBCDIC = 1;
inline constexpr int32_t Text_Column_None = 2;

// A plain record: anyone may write a field, and whoever reads one copes with any value (an
// out-of-range base reads as 10, an unknown cell size as one byte). The setters check.
struct TMemory_View_Settings {
    int32_t Base = 10;       // 2..49 numeric cells, 50 the Radix-50 view
    int32_t Number_Size = 1; // bytes per cell: 1, 2, 4 or 8
    bool Unsigned = true;    // cells read as unsigned (decimal only)
    int32_t Ascii_Ebcdic = Text_Column_ASCII;
    int64_t Low_Physical_Address = 0; // scroll positions count from here
    int64_t High_Physical_Address = std::numeric_limits<int64_t>::max();
    int64_t Home_Index = 0; // the first byte shown (top left)
    bool High_Given = false; // HIGH set the high bound (else it follows the master CPU)

    // RADIX: 2..50. False, and nothing changes, outside that range.
    bool Set_Radix(int32_t Value);
    // BYTE, WORD, LONG, DOUBLE: 1, 2, 4 or 8 bytes. False for any other size.
    bool Set_Cell_Size(int32_t Bytes);
    // SIGNED, UNSIGNED.
    void Set_Signed(bool Signed) { Unsigned = !Signed; }
    // ASCII, EBCDIC (or no column). False for an unknown column.
    bool Set_Text_Column(int32_t Column);
    // LOW: the low bound, and the view moves there.
    void Set_Low(int64_t Address);
    // HIGH: the high bound.
    void Set_High(int64_t Address) {
        High_Physical_Address = Address;
        High_Given = true;
    }
    // Without a HIGH, the high bound follows the master CPU's address space (its highest
    // memory address, or the largest signed 64-bit address without a CPU). True when it moved.
    bool Follow_CPU_High(int64_t CPU_High);
    // The range after everything was unloaded: 0 to the largest signed 64-bit address.
    void Reset_Range();

    // The settings as the formatter uses them, any stray value replaced by its default.
    int32_t Checked_Base() const;
    int32_t Checked_Number_Size() const;
    int32_t Checked_Text_Column() const;
    bool Radix50_View() const { return Checked_Base() == Radix50_View_Base; }
    // The base addresses and typed numbers are read and shown in: the display base, or 10 in
    // the Radix-50 view (the number routines have no base 50).
    int32_t Number_Base() const;
};
