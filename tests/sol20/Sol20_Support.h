// Shared pieces of the Sol-20 example's tests: where the built example lives, reading its
// files, and the text of the VDM-1 screen (16 lines of 64 characters at CC00h) as a user reads
// it: bit 7 (the cursor) cleared, trailing blanks dropped.
#pragma once
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace sol20 {

inline constexpr uint16_t Screen_Address = 0xCC00;
inline constexpr int Screen_Lines = 16;
inline constexpr int Screen_Columns = 64;
inline constexpr int Screen_Size = Screen_Lines * Screen_Columns;
inline constexpr uint16_t Monitor_Address = 0xC000;
inline constexpr int Monitor_ROM_Size = 2048; // C000h-C7FFh; the board's RAM follows

// The built example folder: the scripts, monitor.bin, reset.bin, monitor.sym and monitor.lst.
inline std::string Example_Dir() { return SOL20_EXAMPLE_DIR; }

inline std::string Read_File(const std::string& Path) {
    std::ifstream In(Path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(In)), std::istreambuf_iterator<char>());
}

inline bool File_Exists(const std::string& Path) { return std::ifstream(Path).good(); }

// The symbol file vuxasm writes: one "NAME VALUE" line per symbol, the value in hexadecimal.
inline std::map<std::string, uint32_t> Read_Symbols(const std::string& Path) {
    std::map<std::string, uint32_t> Symbols;
    std::istringstream In(Read_File(Path));
    std::string Name, Value;
    while (In >> Name >> Value)
        Symbols[Name] = static_cast<uint32_t>(std::stoul(Value, nullptr, 16));
    return Symbols;
}

// Screen text from 1,024 display bytes in memory order.
inline std::vector<std::string> Screen_Text(const uint8_t* Display) {
    std::vector<std::string> Lines;
    for (int L = 0; L < Screen_Lines; ++L) {
        std::string Line;
        for (int C = 0; C < Screen_Columns; ++C) {
            const uint8_t B = Display[L * Screen_Columns + C] & 0x7F;
            Line += (B >= 0x20 && B < 0x7F) ? static_cast<char>(B) : '.';
        }
        while (!Line.empty() && Line.back() == ' ')
            Line.pop_back();
        Lines.push_back(Line);
    }
    return Lines;
}

// The screen as the monitor leaves it after start-up: its banner and the prompt.
inline std::vector<std::string> Startup_Screen() {
    std::vector<std::string> Lines(Screen_Lines);
    Lines[0] = "VUXALON SOL-20 MONITOR";
    Lines[1] = "D ADDR: DUMP   E ADDR BYTES: ENTER   G ADDR: GO";
    Lines[2] = "MON>";
    return Lines;
}

// A line of the monitor's dump: the address and 16 bytes, those not given 00.
inline std::string Dump_Line(unsigned Address, std::vector<uint8_t> Bytes = {}) {
    Bytes.resize(16);
    char Text[8];
    std::snprintf(Text, sizeof Text, "%04X", Address & 0xFFFF);
    std::string Line = Text;
    for (uint8_t B : Bytes) {
        std::snprintf(Text, sizeof Text, " %02X", B);
        Line += Text;
    }
    return Line;
}

} // namespace sol20
