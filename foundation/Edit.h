// The string normaliser: trims, compresses, strips and converts the
// characters of a string as a set of option bits says, optionally leaving
// quoted stretches untouched.
#pragma once
#include <cstdint>
#include <string>

inline constexpr int32_t Edit_Strip_Bit7 = 0x00001;
inline constexpr int32_t Edit_Remove_Blanks = 0x00002;
inline constexpr int32_t Edit_Remove_Controls = 0x00004; // NUL, LF, FF, CR, DEL
inline constexpr int32_t Edit_Remove_Leading = 0x00008;
inline constexpr int32_t Edit_Compress = 0x00010;
inline constexpr int32_t Edit_Upper = 0x00020;
inline constexpr int32_t Edit_Brackets_To_Parens = 0x00040;
inline constexpr int32_t Edit_Remove_Trailing = 0x00080;
inline constexpr int32_t Edit_Keep_Quoted = 0x00100;
inline constexpr int32_t Edit_Lower = 0x00200;
inline constexpr int32_t Edit_Brackets_To_Braces = 0x00400;
inline constexpr int32_t Edit_Parens_To_Brackets = 0x00800;
inline constexpr int32_t Edit_Parens_To_Braces = 0x01000;
inline constexpr int32_t Edit_Braces_To_Parens = 0x02000;
inline constexpr int32_t Edit_Braces_To_Brackets = 0x04000;
inline constexpr int32_t Edit_ANSI = 0x08000;          // accented letters of Windows-1252
inline constexpr int32_t Edit_OEM = 0x10000;           // accented letters of code page 437
inline constexpr int32_t Edit_Remove_Accents = 0x20000;
inline constexpr int32_t Edit_All = 0x3FFFF;

// Common combinations.
inline constexpr int32_t Edit_Trim = Edit_Remove_Leading | Edit_Remove_Trailing;  // 136
inline constexpr int32_t Edit_Trim_Compress = Edit_Trim | Edit_Compress;          // 152

std::string Edit(const std::string& Text, int32_t Options);
void FEdit(std::string& Dst, const std::string& Src, int32_t Options);

// Text with its ASCII letters in upper case, other bytes as they are: keywords, extensions and
// names that may be written in any case. The one such helper of the project.
std::string Upper(std::string Text);
