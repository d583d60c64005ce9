// Register editing through the CPU component, and the two entry dialogs' rules.
#include "host/core/Register_Editing.h"

#include <algorithm>
#include <limits>
#include <vector>

#include "component/Component.h"
#include "component/Roles.h"
#include "foundation/EBCDIC.h"
#include "foundation/Edit.h"
#include "foundation/Number_Base.h"
#include "foundation/Radix50.h"
#include "host/core/Safe_Call.h"

// Bits of 64 or more are handled first, since shifting a 64-bit value by 64 is undefined. E.g.
// 0x1FF in 8 bits: 0x1FF >> 8 is 1, so false.
bool Fits_In_Bits(uint64_t Value, int32_t Bits) {
    if (Bits >= 64)
        return true;
    if (Bits <= 0)
        return Value == 0;
    return (Value >> Bits) == 0;
}

// Each range runs from a signed minimum to the unsigned maximum, so -1 and 255 both pass for one
// byte.
TValue_Range Range_For_Bytes(int32_t Bytes) {
    switch (Bytes) {
    case 1: return {-128, 255};
    case 2: return {-32768, 65535};
    case 8: return {std::numeric_limits<int64_t>::min(), std::numeric_limits<int64_t>::max()};
    default: break;
    }
    if (Bytes >= 3 && Bytes <= 7) {
        // The shift is at most 56 here. E.g. 3 bytes: Span is 2^24, giving -16777216..16777215.
        const int64_t Span = int64_t{1} << (8 * Bytes);
        return {-Span, Span - 1};
    }
    // Zero, negative and over eight bytes keep the defaults, Maximum below Minimum.
    return {};
}

// ---------------------------------------------------------------------------
// The register file

int32_t TRegister_Editor::Size(int32_t Index) const {
    if (_Component == nullptr || Index < 0)
        return 0;
    // A null CPU role gives 0 and a negative size is clamped to 0, either way making the register
    // not editable.
    return Safe(0, [&] {
        TCPU* CPU = _Component->CPU();
        return CPU != nullptr ? std::max(0, CPU->Register_Size(Index)) : 0;
    });
}

int32_t TRegister_Editor::Default_Base() const {
    const int32_t Base = _Component == nullptr ? 16 : Safe(16, [&] {
        TCPU* CPU = _Component->CPU();
        return CPU != nullptr ? CPU->Default_Base() : 16;
    });
    // The CPU's answer is checked too; outside Lowest_Base..Highest_Base it falls back to 16.
    return Base >= Lowest_Base && Base <= Highest_Base ? Base : 16;
}

bool TRegister_Editor::Editable(int32_t Index) const {
    const int32_t Bits = Size(Index);
    return Bits >= 1 && Bits <= Max_Editable_Register_Bits;
}

bool TRegister_Editor::Read(int32_t Index, uint64_t& Value) const {
    if (!Editable(Index))
        return false;
    const int32_t Bits = Size(Index);
    // Room for a whole 64-bit word whatever the size: some CPUs write one.
    uint8_t Buffer[16] = {};
    int32_t Examined = Bits;
    const tUEC Result =
        Safe(tUEC{-1, 1}, [&] { return _Component->Examine(Index, Examined, Buffer, false); });
    // A refused examine leaves Value untouched.
    if (Result.Code != 0)
        return false;
    Value = 0;
    // The buffer is little-endian, byte 0 lowest. E.g. 12 bits read 2 bytes, and {0x34, 0x12}
    // gives 0x1234.
    for (int32_t I = (Bits + 7) / 8; I-- > 0;)
        Value = (Value << 8) | Buffer[I];
    return true;
}

bool TRegister_Editor::Write(int32_t Index, uint64_t Value) const {
    if (!Editable(Index))
        return false;
    uint8_t Buffer[16] = {};
    // All eight bytes are filled, lowest first; Deposit gets Bits and takes the low ones. E.g.
    // 0x1234 gives {0x34, 0x12, 0, ...}.
    for (int I = 0; I < 8; ++I)
        Buffer[I] = static_cast<uint8_t>(Value >> (8 * I));
    const int32_t Bits = Size(Index);
    const tUEC Result =
        Safe(tUEC{-1, 1}, [&] { return _Component->Deposit(Index, Bits, Buffer, false); });
    return Result.Code == 0;
}

bool TRegister_Editor::Add(int32_t Index, uint64_t Delta) const {
    uint64_t Value = 0;
    // Write runs only after a successful Read; the sum wraps at 64 bits, so Decrement's all-ones
    // delta subtracts 1.
    return Read(Index, Value) && Write(Index, Value + Delta);
}

std::string Register_Name_Of_Line(const std::string& Line) {
    // With no blank, find gives npos and the whole line is the name.
    return Line.substr(0, Line.find(' '));
}

std::string Register_Text_Of_Line(const std::string& Line) {
    const size_t Blank = Line.find(' ');
    return Blank == std::string::npos ? std::string() : Edit(Line.substr(Blank), Edit_Trim);
}

// ---------------------------------------------------------------------------
// "Modify Register"

void TModify_Register_Model::Open(const std::string& Name, int32_t Size_Bits, int32_t Base,
                                  uint64_t Current) {
    if (Base < Lowest_Base || Base > Highest_Base)
        Base = 16;
    _Name = Name;
    _Size_Bits = Size_Bits;
    // The field is rebuilt in the new base on each Open, with suffixes allowed.
    _Field = TNumber_Field(Base, {.Suffixes = true});
    Text = Digits_In_Base(Current, Base);
}

TField_State TModify_Register_Model::Check(const std::string& Candidate) const {
    // A text the field reads but that does not fit the register counts as Incomplete rather than
    // rejected, e.g. 1FF for an 8-bit register; a copy is tried so Text is untouched.
    const TField_State State = _Field.Check(TNumber_Field::Normalised(Candidate));
    if (State != TField_State::Reads)
        return State;
    TModify_Register_Model Trial = *this;
    Trial.Text = Candidate;
    return Trial.OK_Enabled() ? TField_State::Reads : TField_State::Incomplete;
}

bool TModify_Register_Model::Value(uint64_t& Result) const {
    int64_t V = 0;
    // A negative value read is taken as its 64-bit pattern, so it fits only a 64-bit register.
    if (_Size_Bits < 1 || _Size_Bits > Max_Editable_Register_Bits || !_Field.Read(Text, V) ||
        !Fits_In_Bits(static_cast<uint64_t>(V), _Size_Bits))
        return false;
    Result = static_cast<uint64_t>(V);
    return true;
}

// ---------------------------------------------------------------------------
// "Enter numeric value"

namespace {

int64_t Characters_Value(const std::string& Text) {
    // The first character is the lowest byte and at most 8 characters count. E.g. "AB" gives
    // 0x4241.
    uint64_t Value = 0;
    const size_t Count = std::min<size_t>(8, Text.size());
    for (size_t I = Count; I-- > 0;)
        Value = (Value << 8) | static_cast<uint8_t>(Text[I]);
    return static_cast<int64_t>(Value);
}

// The value's bytes from the lowest up to its highest non-zero one, at most Count.
std::string Value_Bytes(uint64_t Value, size_t Count) {
    std::string Bytes;
    for (size_t I = 0; I < Count; ++I)
        Bytes += static_cast<char>(Value >> (8 * I));
    while (!Bytes.empty() && Bytes.back() == '\0')
        Bytes.pop_back();
    return Bytes;
}

} // namespace

void TGenNum_Model::Open(int32_t New_Base, int32_t Length, std::string Start_Text) {
    Mode = TGenNum_Mode::Numeric;
    // A negative length becomes 0, meaning no limit, and Range_For_Bytes(0) leaves the range open.
    Base = New_Base >= Lowest_Base && New_Base <= Highest_Base ? New_Base : 10;
    Max_Length = std::max(0, Length);
    const TValue_Range Range = Range_For_Bytes(Max_Length);
    Minimum = Range.Minimum;
    Maximum = Range.Maximum;
    Text = std::move(Start_Text);
}

bool TGenNum_Model::Value(int64_t& Result) const {
    const size_t Limit = Max_Length > 0 ? static_cast<size_t>(Max_Length) : SIZE_MAX;
    switch (Mode) {
    case TGenNum_Mode::Numeric: return TNumber_Field(Base).Read(Text, Result);
    case TGenNum_Mode::ASCII:
        if (Text.size() > Limit)
            return false;
        Result = Characters_Value(Text);
        return true;
    case TGenNum_Mode::EBCDIC:
        if (Text.size() > Limit || !Valid_EBCDIC(Text))
            return false;
        Result = Characters_Value(To_EBCDIC(Text));
        return true;
    // Three characters need two bytes: with a one-byte length, 2 characters pass (4 / 3 is 1) but
    // 3 do not.
    case TGenNum_Mode::Radix50:
        // One word holds three characters: a longer text would lose the rest.
        if (Text.size() > 3 || (Text.size() * 2) / 3 > Limit || !Valid_Radix50(Text))
            return false;
        Result = Rad50(Text);
        return true;
    }
    return false;
}

bool TGenNum_Model::Valid() const {
    int64_t V = 0;
    if (!Value(V))
        return false;
    // An open range accepts any value that reads.
    return Maximum < Minimum || (V >= Minimum && V <= Maximum);
}

std::string TGenNum_Model::Show(int64_t Value) const {
    // Lengths of 0, or of 8 and more, show all eight bytes.
    const size_t Bytes = Max_Length > 0 && Max_Length < 8 ? static_cast<size_t>(Max_Length) : 8;
    uint64_t Bits = static_cast<uint64_t>(Value);
    // Masked to the register's bytes: -1 with 2 bytes shows as FFFF in base 16.
    if (Bytes < 8)
        Bits &= (uint64_t{1} << (8 * Bytes)) - 1;
    switch (Mode) {
    case TGenNum_Mode::Numeric: return Digits_In_Base(Bits, Base);
    case TGenNum_Mode::ASCII: return Value_Bytes(Bits, Bytes);
    case TGenNum_Mode::EBCDIC: return From_EBCDIC(Value_Bytes(Bits, Bytes));
    // Only the low 16 bits, one Radix-50 word, are shown, as at most three characters.
    case TGenNum_Mode::Radix50: return Rad(static_cast<int64_t>(Bits & 0xFFFF)).substr(0, 3);
    }
    return {};
}

char TGenNum_Model::Key_Typed(char C) const {
    return Mode == TGenNum_Mode::Numeric && C >= 'a' && C <= 'z' ? static_cast<char>(C - 32) : C;
}

bool TGenNum_Model::Key_Allowed(char C) const {
    if (C == '\0')
        return false;
    switch (Mode) {
    case TGenNum_Mode::Numeric: {
        // The key is read through Key_Typed, so 'a' in base 16 counts as digit 10 and passes.
        const int32_t Digit = Digit_Value(Key_Typed(C));
        return Digit >= 0 && Digit < Base;
    }
    case TGenNum_Mode::ASCII: return true;
    case TGenNum_Mode::EBCDIC: return Valid_EBCDIC(std::string(1, C));
    case TGenNum_Mode::Radix50: return Valid_Radix50(std::string(1, C));
    }
    return false;
}

void TGenNum_Model::Choose(TGenNum_Mode New_Mode, int32_t New_Base) {
    if (New_Base < Lowest_Base || New_Base > Highest_Base)
        New_Base = Base;
    int64_t V = 0;
    // The value is taken before Mode and Base change, since Value reads Text in the current mode.
    // E.g. with no length, "65" in base 10 shows as "A" in ASCII.
    const bool Had_Value = Valid() && Value(V);
    Mode = New_Mode;
    Base = New_Base;
    if (Had_Value)
        Text = Show(V);
}

void TGenNum_Model::Step(int Delta) {
    int64_t V = 0;
    // The arrows do nothing while the text is not valid.
    if (!Valid() || !Value(V))
        return;
    // The addition is done unsigned so it wraps instead of overflowing; Show masks the sum, so 255
    // + 1 with one byte shows 0, and the range is not checked again.
    Text = Show(static_cast<int64_t>(static_cast<uint64_t>(V) + static_cast<uint64_t>(
                                                                     static_cast<int64_t>(Delta))));
}
