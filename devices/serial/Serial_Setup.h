// The cable's set-up string (LINE=PTY, DEVICE=/dev/ttyUSB0, PRINTER=out.txt, BAUD=9600), read
// whole before anything is applied, so a string with a mistake in it is reported option by
// option and changes nothing. The syntax is in README.md; the options are one table.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "component/Setup_Reader.h"

struct TSerial_Options {
    enum class tLine { Unset, Pty, None, Device };
    enum class tPrinter { Unset, File, None, Ask };

    tLine Line = tLine::Unset;
    std::string Device;
    tPrinter Printer = tPrinter::Unset;
    std::string Printer_File;
    bool Has_Baud = false;
    int32_t Baud = 0;
    bool Line_Claimed = false; // LINE or DEVICE was read, even with a bad value
};

// The options, one row per keyword (README.md's table is printed from them).
std::span<const tSetup_Option<TSerial_Options>> Serial_Setup_Options();

// Reads Text. On success Options holds what it says (Unset for what it does not mention);
// otherwise Errors has one message per bad option (or conflict) and Options is left as it was.
bool Parse_Serial_Setup(const std::string& Text, TSerial_Options& Options,
                        std::vector<std::string>& Errors);
