// DEC Radix-50: three characters of a 40-character alphabet packed into one
// 16-bit word (c1*1600 + c2*40 + c3), words stored low byte first.
#pragma once
#include <cstdint>
#include <string>

// Position = code: space, A-Z, $, ., a second space, 0-9.
constexpr char Radix50_Alphabet[] = " ABCDEFGHIJKLMNOPQRSTUVWXYZ$. 0123456789";

// Six characters: the low 16 bits of X, then X shifted right by 16 bits (as
// an unsigned value). A place whose digit would be 40 or more is left out.
std::string Rad(int64_t X);

// The word of up to three characters (left-padded with spaces); a character
// outside the alphabet counts as -1. Above 32767 the result wraps negative.
int16_t Rad50(const std::string& S);

// Packs S three characters at a time, two bytes (low, high) per group.
std::string ASCII_To_RAD(const std::string& S);

// True when every character of S is in the Radix-50 alphabet.
bool Valid_Radix50(const std::string& S);
