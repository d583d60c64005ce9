// Editing the master CPU's registers from the register list: increment, decrement, zero and
// deposit through the component's Examine/Deposit (Memory false, sizes in bits), and the rules
// of the two entry dialogs, "Modify Register <name>" and "Enter numeric value".
#pragma once
#include <cstdint>
#include <string>

#include "host/memory_view/Number_Field.h"

class TComponent;

// Registers wider than this are shown but cannot be edited (a value is one 64-bit word).
inline constexpr int32_t Max_Editable_Register_Bits = 64;

// True when Value has no bits set at or above Bits (any value fits 64 bits or more).
bool Fits_In_Bits(uint64_t Value, int32_t Bits);

// The signed range "Enter numeric value" accepts for a register of Bytes bytes; any other
// byte count leaves the range open (Maximum below Minimum).
struct TValue_Range {
    int64_t Minimum = 0;
    int64_t Maximum = -1;
};
TValue_Range Range_For_Bytes(int32_t Bytes);

// The registers of a CPU component, by index. Every call into the component is guarded; a
// null component has no registers.
class TRegister_Editor {
public:
    explicit TRegister_Editor(TComponent* CPU_Component) : _Component(CPU_Component) {}

    // Register_Size in bits (0 when unknown).
    int32_t Size(int32_t Index) const;
    // The CPU's base for register values (16 when it names none in 2..49).
    int32_t Default_Base() const;
    // 1 to 64 bits: the register list may change it.
    bool Editable(int32_t Index) const;
    bool Read(int32_t Index, uint64_t& Value) const;
    // Deposits the low Register_Size bits of Value; false when not editable or refused.
    bool Write(int32_t Index, uint64_t Value) const;
    // Read, add or subtract 1 (wrapping at 64 bits), write back.
    bool Increment(int32_t Index) const { return Add(Index, 1); }
    bool Decrement(int32_t Index) const { return Add(Index, ~uint64_t{0}); }
    bool Zero(int32_t Index) const { return Write(Index, 0); }

private:
    bool Add(int32_t Index, uint64_t Delta) const;
    TComponent* _Component;
};

// The register list line's name: its text up to the first blank.
std::string Register_Name_Of_Line(const std::string& Line);
// The text "&Change..." starts from: the line from its first blank on, trimmed.
std::string Register_Text_Of_Line(const std::string& Line);

// "Modify Register <name>": a value typed in the CPU's base (radix suffixes allowed) that fits
// the register.
class TModify_Register_Model {
public:
    // The text starts as the current value written in Base.
    void Open(const std::string& Name, int32_t Size_Bits, int32_t Base, uint64_t Current);
    std::string Title() const { return "Modify Register " + _Name; }
    TField_State Check(const std::string& Candidate) const;
    bool Value(uint64_t& Result) const;
    bool OK_Enabled() const {
        uint64_t V = 0;
        return Value(V);
    }

    std::string Text;

private:
    std::string _Name;
    int32_t _Size_Bits = 0;
    TNumber_Field _Field{16, {.Suffixes = true}};
};

enum class TGenNum_Mode { Numeric, ASCII, EBCDIC, Radix50 };

// "Enter numeric value": a value typed as a number in a base, as ASCII or EBCDIC characters
// or as Radix-50 text, within a byte length and a signed range.
class TGenNum_Model {
public:
    // Numeric mode in Base, the range of Max_Length bytes, and the starting text.
    void Open(int32_t Base, int32_t Max_Length, std::string Start_Text);

    // The value of the text in the current mode; false when it does not read (a numeric text
    // that does not convert is no value, never the codes of its characters).
    bool Value(int64_t& Result) const;
    // OK: the text reads, is short enough, and its value lies in the range.
    bool Valid() const;
    // Value written in the current mode. Numbers below 0 show as the register's bytes.
    std::string Show(int64_t Value) const;
    // Whether a typed character may go in (letters already upper-cased in numeric mode).
    bool Key_Allowed(char C) const;
    // Numeric mode turns typed letters to upper case.
    char Key_Typed(char C) const;
    // Switches mode and base; a valid text is shown again in the new mode or base.
    void Choose(TGenNum_Mode New_Mode, int32_t New_Base);
    // The arrows: a valid value plus or minus 1, shown again.
    void Step(int Delta);

    TGenNum_Mode Mode = TGenNum_Mode::Numeric;
    int32_t Base = 10;
    int32_t Max_Length = 0; // bytes; 0: no limit
    int64_t Minimum = 0;
    int64_t Maximum = -1; // below Minimum: no range
    std::string Text = "0";
};
