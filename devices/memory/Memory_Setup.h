// The default memory's set-up string: options such as RANGE=0-FFFF, ROM=E000-FFFF or
// LOAD=monitor.bin@E000, read into a list before anything is applied, so a string with a
// mistake in it is reported whole and changes nothing. The syntax is in README.md.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "component/Setup_Reader.h"

struct TMemory_Option {
    enum tKind {
        Range,         // RANGE=low-high
        Read_Only,     // ROM=low-high
        Read_Write,    // RAM=low-high
        Load_Image,    // LOAD=file[@address]: Intel HEX by extension (.hex, .ihx), else raw
        Load_Binary,   // BIN=file[@address]
        Load_Hex,      // HEX=file[@offset]
        Read_Latency,  // READ_LATENCY=ns
        Write_Latency, // WRITE_LATENCY=ns
    } Kind = Range;
    std::string Text; // the option as written, for messages
    int64_t Low = 0, High = 0;
    std::string File;
    bool Has_Address = false;
    int64_t Address = 0;
    int32_t Value = 0;
};

// What a set-up string says: its options in order.
struct TMemory_Setup {
    std::vector<TMemory_Option> Options;
};

// The keywords, one row each (README.md's table is printed from them).
std::span<const tSetup_Option<TMemory_Setup>> Memory_Setup_Options();

// Reads the whole string. On success Options holds every option in order; otherwise Errors
// says what is wrong with each bad option and Options is empty.
bool Parse_Setup(const std::string& Text, std::vector<TMemory_Option>& Options,
                 std::vector<std::string>& Errors);

// Whether a LOAD file is read as Intel HEX (extension .hex or .ihx, any case).
bool Is_Intel_Hex_Name(const std::string& File);
