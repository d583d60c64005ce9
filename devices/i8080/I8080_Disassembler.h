// Intel-syntax disassembly of 8080 instructions from the opcode table: the
// bare instruction text ("MVI A,0FFH") and a listing line with address and
// bytes ("0100  3E FF     MVI A,0FFH").
#pragma once
#include <cstdint>
#include <string>

// A number the way Intel assemblers write it in Radix (16, 10, 8 or 2; any
// other value counts as 16): hexadecimal with "H" and a leading 0 before a
// letter, octal with "Q", binary with "B", decimal plain. All but decimal are
// zero-filled to the width of a byte, or of a word when Word is true.
std::string I8080_Format_Number(unsigned Value, bool Word, int Radix);

// The instruction whose bytes start at Bytes[0] (three bytes are read; the
// ones past the instruction's length are ignored).
std::string I8080_Disassemble(const uint8_t Bytes[3], int Radix);

// Address, the instruction's bytes and its text, in Radix, as one line.
std::string I8080_Listing_Line(uint16_t Address, const uint8_t Bytes[3], int Radix);
