// Setters and checked readers of the display settings.
#include "host/memory_view/Memory_View_Settings.h"

#include "foundation/Number_Base.h"

// Values outside Lowest_Base..50 leave Base unchanged.
bool TMemory_View_Settings::Set_Radix(int32_t Value) {
    if (Value < Lowest_Base || Value > Radix50_View_Base) return false;
    Base = Value;
    return true;
}

// Only the four cell sizes are stored.
bool TMemory_View_Settings::Set_Cell_Size(int32_t Bytes) {
    if (Bytes != 1 && Bytes != 2 && Bytes != 4 && Bytes != 8) return false;
    Number_Size = Bytes;
    return true;
}

// Only ASCII, EBCDIC or no column is stored.
bool TMemory_View_Settings::Set_Text_Column(int32_t Column) {
    if (Column != Text_Column_ASCII && Column != Text_Column_EBCDIC && Column != Text_Column_None)
        return false;
    Ascii_Ebcdic = Column;
    return true;
}

// Moving the low bound also moves the top of the view to it.
void TMemory_View_Settings::Set_Low(int64_t Address) {
    Low_Physical_Address = Address;
    Home_Index = Address;
}

// Home_Index is left as it is. Clearing High_Given lets Follow_CPU_High move the high bound again.
void TMemory_View_Settings::Reset_Range() {
    Low_Physical_Address = 0;
    High_Physical_Address = std::numeric_limits<int64_t>::max();
    High_Given = false;
}

// An explicit HIGH always wins. With a low bound of 4096, a CPU high of 65535 becomes the bound; a
// CPU high of 2048, at or below the low bound, gives the int64 maximum. If the top of the view
// falls past the new bound, it returns to the low bound.
bool TMemory_View_Settings::Follow_CPU_High(int64_t CPU_High) {
    if (High_Given)
        return false;
    const int64_t High = CPU_High > Low_Physical_Address ? CPU_High
                                                         : std::numeric_limits<int64_t>::max();
    if (High == High_Physical_Address)
        return false;
    High_Physical_Address = High;
    if (Home_Index > High)
        Home_Index = Low_Physical_Address;
    return true;
}

// Any base outside Lowest_Base..50 reads as 10.
int32_t TMemory_View_Settings::Checked_Base() const {
    return Base >= Lowest_Base && Base <= Radix50_View_Base ? Base : 10;
}

// Sizes 2, 4 and 8 pass; everything else, including 0, reads as one byte.
int32_t TMemory_View_Settings::Checked_Number_Size() const {
    return Number_Size == 2 || Number_Size == 4 || Number_Size == 8 ? Number_Size : 1;
}

// Unknown column values read as ASCII.
int32_t TMemory_View_Settings::Checked_Text_Column() const {
    return Ascii_Ebcdic == Text_Column_EBCDIC || Ascii_Ebcdic == Text_Column_None
               ? Ascii_Ebcdic
               : Text_Column_ASCII;
}

// The Radix-50 view reads and shows numbers in decimal.
int32_t TMemory_View_Settings::Number_Base() const {
    const int32_t B = Checked_Base();
    return B == Radix50_View_Base ? 10 : B;
}
