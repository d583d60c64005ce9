// The Sol-20 board's set-up string (README.md lists the keywords), such as
// TAPE1 'games.tap' SENSE 81 KEYS 'RUN' KEY 0D DISPLAY 'CURSOR SOLID'. The whole string is
// read before anything is applied, so a string with a mistake in it changes nothing.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "component/Setup_Reader.h"

struct tOrvik_Option {
    enum tKind {
        Tape,    // TAPE1 'file' / TAPE2 'file': load an existing tape file into a transport
        Sense,   // SENSE value: the sense switches (bit 0 is switch 1)
        Keys,    // KEYS 'text': appended to the keyboard buffer
        Key,     // KEY value: one character code appended to the keyboard buffer
        Display, // DISPLAY 'text': a set-up string for the display
    } Kind = Tape;
    int Tape_Number = 1;
    std::string Text;
    uint8_t Value = 0;
};

// What a set-up string says: its options in order.
struct tOrvik_Setup {
    std::vector<tOrvik_Option> Options;
};

// The keywords, one row each (README.md's table is printed from them).
std::span<const tSetup_Option<tOrvik_Setup>> Orvik_Setup_Options();

// Reads the whole string. On success Options holds every option in order; otherwise Errors
// says what is wrong (each mistake once) and Options is empty.
bool Parse_Orvik_Setup(const std::string& Setup, std::vector<tOrvik_Option>& Options,
                       std::vector<std::string>& Errors);
