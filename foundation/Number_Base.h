// Digit strings in any base from 2 to 49, numbers typed with a radix suffix,
// and compact decimal rendering. Failures raise ENumber_Error with the
// message "Invalid base" or "Numeric error"; callers catch it.
#pragma once
#include <cstdint>
#include <stdexcept>
#include <string>

class ENumber_Error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The 49 digits; a character's digit value is its position.
constexpr char Digit_Alphabet[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ!\"#$%&?()*+~-";
inline constexpr int32_t Lowest_Base = 2;
inline constexpr int32_t Highest_Base = 49;

// Digit value of C (0..48), or -1 when C is not a digit.
int32_t Digit_Value(char C);

// True when Value is 1 to 36 digits, each below Base.
bool Valid_Base(const std::string& Value, int32_t Base);

// Converts the digit string X from Base1 to Base2 ("" reads as "0"). Values of
// 10^19 or more, and more digits than keep the place value below 10^19, are
// "Numeric error"; a bad base or digit is "Invalid base".
std::string Cvtb(int32_t Base1, int32_t Base2, const std::string& X);

// The value of the digit string X in Base as a signed 64-bit integer: Cvtb's
// checks, and "Numeric error" above 9223372036854775807 instead of a wrap.
int64_t Cvtb_To_Int64(int32_t Base, const std::string& X);

// Value written in Base (2..49) without leading zeros ("0" for 0).
std::string Digits_In_Base(uint64_t Value, int32_t Base);

// Value in upper-case hexadecimal, at least Width digits (zeros in front): Hex(0xAB) "AB",
// Hex(10, 4) "000A". The one hexadecimal formatter of the project; it never throws.
std::string Hex(uint64_t Value, int32_t Width = 1);

// The value of Digits in Base (2..49) with any number of digits, without Cvtb's
// limits: false when a character is no digit below Base or the value passes Limit.
bool Digits_Value(const std::string& Digits, int32_t Base, uint64_t Limit, uint64_t& Value);

// The base a last character of a number typed by a user picks (see Translate_Value),
// or 0 when it picks none in Base.
int32_t Suffix_Base(char Last, int32_t Base);

// Reads a number typed by a user. A last character H, D (base below 14),
// B (base below 11), O, Q or . picks the base (16, 10, 2, 8, 8, 10) and is
// removed; Base keeps the base used. False when the text is no number in
// that base; "Numeric error" when it does not fit a signed 64-bit value.
bool Translate_Value(const std::string& Text, int32_t& Base, int64_t& Value);

// Shortest decimal rendering of X with at most 11 decimals (2.5, 12, -0.125).
std::string Num1(double X);

// Decimal rendering of an 80-bit float, positional while the decimal
// exponent is below 253 in magnitude, "1.5E+0300" style beyond.
std::string Num2(long double X);

// Pads a register value's digits with leading zeros: Size bytes need
// Size*8/3+1 digits in base 8, Size*2 in other bases, one more in base 10.
std::string Number_Format(int32_t Base, int32_t Size, const std::string& Value);
