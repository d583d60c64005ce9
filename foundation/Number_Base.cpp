// Base conversion in exact integer arithmetic: every value it accepts is below
// 10^19, which fits an unsigned 64-bit integer.
#include "foundation/Number_Base.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "foundation/Edit.h"

namespace {

// 10^19 - 1 is the largest value accepted. It is below 2^64 (about 1.8*10^19), so every accepted
// value fits a uint64_t.
constexpr uint64_t Largest_Value = 9999999999999999999ULL; // 10^19 - 1
// Valid_Base refuses longer strings. This limit keeps the 36-digit decimal reading below 2^128
// (about 3.4*10^38).
constexpr size_t Longest_Digit_String = 36;

[[noreturn]] void Invalid_Base() { throw ENumber_Error("Invalid base"); }
[[noreturn]] void Numeric_Error() { throw ENumber_Error("Numeric error"); }

bool Base_In_Range(int32_t Base) { return Base >= Lowest_Base && Base <= Highest_Base; }

// The value of a digit string already checked with Valid_Base.
uint64_t Value_Of(int32_t Base, const std::string& X) {
    // A 128-bit accumulator lets a value pass 10^19 without wrapping, so the limit check after the
    // loop sees the true value.
    unsigned __int128 Value = 0;
    if (Base == 10) {
        // Plain decimal reading; 36 digits stay far below 2^128.
        for (char C : X)
            Value = Value * 10 + static_cast<unsigned>(Digit_Value(C));
    } else {
        // The place value is checked, not the value, so leading zeros count:
        // base 16 takes at most 15 digits, base 8 at most 21.
        unsigned __int128 Power = 1;
        for (auto It = X.rbegin(); It != X.rend(); ++It) {
            Value += static_cast<unsigned>(Digit_Value(*It)) * Power;
            Power *= static_cast<unsigned>(Base);
            if (Power > Largest_Value)
                Numeric_Error();
        }
    }
    // "10000000000000000000" (twenty digits, base 10) is 10^19, so it throws "Numeric error".
    if (Value > Largest_Value)
        Numeric_Error();
    return static_cast<uint64_t>(Value);
}

} // namespace

// A NUL is refused first because strchr would match the alphabet's terminator and return 49.
int32_t Digit_Value(char C) {
    if (C == '\0')
        return -1;
    // Lower-case letters are not in the alphabet and give -1. Translate_Value upper-cases the text
    // before checking its digits.
    const char* At = std::strchr(Digit_Alphabet, C);
    return At ? static_cast<int32_t>(At - Digit_Alphabet) : -1;
}

bool Valid_Base(const std::string& Value, int32_t Base) {
    if (Value.empty() || Value.size() > Longest_Digit_String)
        return false;
    for (char C : Value) {
        const int32_t Digit = Digit_Value(C);
        if (Digit < 0 || Digit >= Base)
            return false;
    }
    return true;
}

// Digits are produced least significant first, each put in front of the string. The do-while loop
// still writes "0" for zero. For 255 in base 16: 255%16 = 15 gives "F", then 15 gives "FF".
std::string Digits_In_Base(uint64_t Value, int32_t Base) {
    if (!Base_In_Range(Base))
        Invalid_Base();
    std::string Digits;
    do {
        Digits.insert(Digits.begin(), Digit_Alphabet[Value % static_cast<uint64_t>(Base)]);
        Value /= static_cast<uint64_t>(Base);
    } while (Value != 0);
    return Digits;
}

std::string Hex(uint64_t Value, int32_t Width) {
    std::string Digits;
    do {
        // Hex(10, 4) builds "A" here, and the padding below adds three zeros to make "000A". A
        // Width at or below the digit count adds nothing.
        Digits.insert(Digits.begin(), Digit_Alphabet[Value & 15]);
        Value >>= 4;
    } while (Value != 0);
    if (static_cast<int32_t>(Digits.size()) < Width)
        Digits.insert(0, static_cast<size_t>(Width) - Digits.size(), '0');
    return Digits;
}

std::string Cvtb(int32_t Base1, int32_t Base2, const std::string& X) {
    if (!Base_In_Range(Base1) || !Base_In_Range(Base2))
        Invalid_Base();
    // A bad digit in X is reported as "Invalid base", the same as a base outside 2..49.
    const std::string Digits = X.empty() ? "0" : X;
    if (!Valid_Base(Digits, Base1))
        Invalid_Base();
    return Digits_In_Base(Value_Of(Base1, Digits), Base2);
}

int64_t Cvtb_To_Int64(int32_t Base, const std::string& X) {
    if (!Base_In_Range(Base))
        Invalid_Base();
    const std::string Digits = X.empty() ? "0" : X;
    if (!Valid_Base(Digits, Base))
        Invalid_Base();
    const uint64_t Value = Value_Of(Base, Digits);
    // Values from 2^63 up to 10^19 - 1 pass Value_Of but are refused here.
    if (Value > static_cast<uint64_t>(INT64_MAX))
        Numeric_Error();
    return static_cast<int64_t>(Value);
}

// Checking against Limit after each digit keeps V at most Limit*49+48, which fits 128 bits. Value
// is left unchanged when the function returns false.
bool Digits_Value(const std::string& Digits, int32_t Base, uint64_t Limit, uint64_t& Value) {
    if (Digits.empty() || !Base_In_Range(Base))
        return false;
    unsigned __int128 V = 0;
    for (char C : Digits) {
        const int32_t Digit = Digit_Value(C);
        if (Digit < 0 || Digit >= Base)
            return false;
        V = V * static_cast<unsigned>(Base) + static_cast<unsigned>(Digit);
        if (V > Limit)
            return false;
    }
    Value = static_cast<uint64_t>(V);
    return true;
}

int32_t Suffix_Base(char Last, int32_t Base) {
    switch (Last) {
    case 'H': return 16;
    // In base 16, "1B" keeps its B as a digit and reads as 0x1B, while in base 10 "101B" is binary
    // 5.
    case 'D': return Base < 14 ? 10 : 0; // D is a digit from base 14 on
    case 'B': return Base < 11 ? 2 : 0;  // B is a digit from base 11 on
    case 'O':
    case 'Q': return 8;
    case '.': return 10;
    default: return 0;
    }
}

// The suffix is matched before upper-casing, so only upper-case suffixes pick a base. Base is
// changed even when the digit check then fails. For "777Q": Base becomes 8, Rest is "777", and
// Value is 511. A bare "H" leaves an empty Rest and returns false.
bool Translate_Value(const std::string& Text, int32_t& Base, int64_t& Value) {
    if (Text.empty())
        return false;
    std::string Rest = Text;
    if (const int32_t Picked = Suffix_Base(Text.back(), Base); Picked != 0) {
        Base = Picked;
        Rest.pop_back();
    }
    Rest = Edit(Rest, Edit_Upper);
    if (!Valid_Base(Rest, Base))
        return false;
    Value = Cvtb_To_Int64(Base, Rest);
    return true;
}

// Rounding to 11 decimals comes first. 2.5 prints as "2.50000000000", and its zeros and then the
// point are stripped, giving "2.5". Without a point (inf, nan) the text is returned as it stands.
std::string Num1(double X) {
    char Text[512];
    std::snprintf(Text, sizeof Text, "%.11f", X);
    std::string S = Text;
    const size_t Point = S.find('.');
    if (Point == std::string::npos)
        return S;
    if (X == std::trunc(X))
        return S.substr(0, Point);
    S.erase(S.find_last_not_of('0') + 1);
    if (S.back() == '.')
        S.pop_back();
    return S;
}

// 12.5 prints as "1.25000000000000000e+01". Its digits are "125000000000000000" and the exponent
// is 1, so Whole is "12" and the trimmed Fraction is "5", giving "12.5". For 0.0125 the exponent
// is -2, so one zero goes before the digits: "0.0125".
std::string Num2(long double X) {
    // The scientific form with all the digits an 80-bit float holds.
    char Text[64];
    std::snprintf(Text, sizeof Text, "%.17Le", X);
    std::string S = Text;
    const size_t E = S.find('e');
    if (E == std::string::npos)
        return S; // inf, nan
    const bool Negative = S[0] == '-';
    const long Exponent = std::strtol(S.c_str() + E + 1, nullptr, 10);
    std::string Digits; // the mantissa's digits without sign and point
    for (size_t I = Negative ? 1 : 0; I < E; ++I)
        if (S[I] != '.')
            Digits += S[I];
    if (std::labs(Exponent) >= 253) {
        // Too long to write out: the mantissa loses its trailing zeros (and
        // then its point), the four-digit exponent stays as it is.
        std::string Mantissa = S.substr(0, E);
        Mantissa.erase(Mantissa.find_last_not_of('0') + 1);
        if (Mantissa.back() == '.')
            Mantissa.pop_back();
        char Tail[32];
        std::snprintf(Tail, sizeof Tail, "E%c%04ld", Exponent < 0 ? '-' : '+', std::labs(Exponent));
        return Mantissa + Tail;
    }
    std::string Whole, Fraction;
    if (Exponent >= 0) {
        const size_t Whole_Digits = static_cast<size_t>(Exponent) + 1;
        if (Digits.size() < Whole_Digits)
            Digits.append(Whole_Digits - Digits.size(), '0');
        Whole = Digits.substr(0, Whole_Digits);
        Fraction = Digits.substr(Whole_Digits);
    } else {
        Whole = "0";
        Fraction = std::string(static_cast<size_t>(-Exponent - 1), '0') + Digits;
    }
    const size_t Last = Fraction.find_last_not_of('0');
    Fraction.erase(Last == std::string::npos ? 0 : Last + 1);
    std::string Result = Negative ? "-" : "";
    Result += Whole;
    if (!Fraction.empty())
        Result += "." + Fraction;
    return Result;
}

std::string Number_Format(int32_t Base, int32_t Size, const std::string& Value) {
    // Size 2 gives 16/3+1 = 6 digits in base 8, 4 in base 16, and 4+1 = 5 in base 10. A Value
    // already that long or longer is returned unchanged.
    int64_t Width = Base == 8 ? int64_t{Size} * 8 / 3 + 1 : int64_t{Size} * 2;
    if (Base == 10)
        ++Width;
    Width = std::min<int64_t>(Width, 1024); // a size no register has
    if (static_cast<int64_t>(Value.size()) >= Width)
        return Value;
    return std::string(static_cast<size_t>(Width) - Value.size(), '0') + Value;
}
