// EBCDIC to ASCII and back, after code page 500 for letters, digits and the
// common signs; lower-case EBCDIC letters read as ASCII upper case and every
// other code reads as a space.
#pragma once
#include <array>
#include <string>

// The 256-entry table, indexed by EBCDIC code. The memory display shows
// EBCDIC text through this same table.
const std::array<char, 256>& EBCDIC_Table();

std::string From_EBCDIC(const std::string& S);
// Each character becomes the lowest code whose table entry it is (0 if none).
std::string To_EBCDIC(const std::string& S);
// True when every character of S appears in the table.
bool Valid_EBCDIC(const std::string& S);
