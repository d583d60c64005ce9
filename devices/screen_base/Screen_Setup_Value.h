// The value rule the screens' set-up strings share: a number is hexadecimal, or decimal when it
// ends with "."; blanks and control characters inside it are ignored.
#pragma once
#include <cstdint>
#include <string_view>

// False when Text is not such a number or does not fit 64 bits; Value is then unchanged.
// Sixteen hexadecimal digits may give a negative value (FFFFFFFFFFFFFFFF is -1).
bool Read_Setup_Value(std::string_view Text, int64_t& Value);
