// Character-set files: plain text, one glyph per line, each line a comma-separated list of row
// values (top row first; the pixel in column x is bit 7 - x), an optional "RASTER" header whose
// next line holds the glyph width, and ";" comments. This unit reads them into plain glyph data
// with a message for everything it had to repair, and holds the built-in set used when a file
// gives nothing drawable. No Qt: the character set object and the components that want the
// messages share it.
#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Glyph rows a file may give one glyph; further values on the line are ignored.
inline constexpr size_t Character_Set_Max_Rows = 64;
// Glyph lines read; later lines are ignored.
inline constexpr size_t Character_Set_Max_Glyphs = 256;
// A larger file is not a character-set file.
inline constexpr size_t Character_Set_Max_File_Size = 4 << 20;

// The glyphs of a set. A glyph is missing (no entry) or a list of rows, possibly empty (a line
// with no characters at all). Each row's bit 7 - x is the pixel in column x.
struct TCharacter_Set_Data {
    int32_t Width = 8;
    int32_t Height = 0;
    std::array<std::optional<std::vector<uint8_t>>, 256> Glyphs;
};

// What reading a file gave: the glyphs, and a line per repair ("6574.c line 3: ...").
// Default_Used is true when the file gave nothing drawable and the built-in set stands in.
struct TCharacter_Set_Load {
    TCharacter_Set_Data Data;
    std::vector<std::string> Messages;
    bool Default_Used = false;
};

// The file name Load opens for Name: ".c" appended when its last path component has no ".".
std::string Character_Set_File_Name(std::string_view Name);

// The file that Path names: Path itself when it exists, else the one in the same folder whose
// name matches without regard to case; empty when there is none. "\" counts as "/".
std::string Find_File_Ignoring_Case(std::string_view Path);

// Reads the glyphs of a file's text. Source names the file in messages. A set that comes out
// with no height is repaired: the tallest glyph's height when some glyph has rows, else the
// built-in set (Default_Used).
TCharacter_Set_Load Parse_Character_Set(std::string_view Text, std::string_view Source);

// Opens Name (extension and case rules above) and parses it; a file that cannot be opened or
// read whole, or is too large, gives the built-in set with a message saying why.
TCharacter_Set_Load Read_Character_Set_File(std::string_view Name);

// The built-in set: codes 0 to 127, 8 pixels wide and 11 high, a 5 x 7 face with descenders;
// control codes 0 to 31 show the letter of code + 64 with a bar above it.
const TCharacter_Set_Data& Default_Character_Set();
