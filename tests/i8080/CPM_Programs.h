// The CP/M CPU test programs kept beside the project: where to find them, the
// few bytes of system code a harness places around them, and the pass texts.
// Shared by the core tests, the component tests and the CPU benchmark.
#pragma once
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

namespace cpm {

// Ports the system code below uses: each character of console output is
// written to Console_Port; a warm boot (jump to 0000h) writes to Exit_Port
// and halts.
constexpr uint8_t Console_Port = 1;
constexpr uint8_t Exit_Port = 0;
constexpr uint16_t Program_Start = 0x0100;
constexpr uint16_t Bdos_Address = 0xFE00;

// The folder with the programs: $VUX_CPU_TESTS, else the project's default;
// empty when neither exists.
inline std::string Tests_Folder() {
    std::vector<std::string> Candidates;
    if (const char* Env = std::getenv("VUX_CPU_TESTS"); Env && *Env) Candidates.push_back(Env);
#ifdef VUX_DEFAULT_CPU_TESTS
    Candidates.push_back(VUX_DEFAULT_CPU_TESTS);
#endif
    for (const std::string& Folder : Candidates)
        if (std::ifstream(Folder + "/TST8080.COM").good()) return Folder;
    return {};
}

// Reads one program; empty when it cannot be read.
inline std::vector<uint8_t> Read_Program(const std::string& Name) {
    const std::string Folder = Tests_Folder();
    if (Folder.empty()) return {};
    std::ifstream File(Folder + "/" + Name, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(File), {});
}

struct TPatch {
    uint16_t Address;
    std::vector<uint8_t> Bytes;
};

// 0000h: OUT Exit_Port; HLT. 0005h: JMP Bdos_Address (so 0006h holds the
// top of the program area, which 8080EXM loads into SP). The BDOS answers
// function 2 (character in E) and 9 (text at DE up to "$") through
// Console_Port and returns every other call at once.
inline std::vector<TPatch> System_Code() {
    const uint8_t Lo = Bdos_Address & 0xFF, Hi = Bdos_Address >> 8;
    return {
        {0x0000, {0xD3, Exit_Port, 0x76}},
        {0x0005, {0xC3, Lo, Hi}},
        {Bdos_Address,
         {
             0x79,       // FE00 MOV A,C
             0xFE, 0x02, // FE01 CPI 2
             0xCA, uint8_t(Lo + 0x18),
             Hi,         // FE03 JZ FE18
             0xFE, 0x09, // FE06 CPI 9
             0xC0,       // FE08 RNZ
             0xD5,       // FE09 PUSH D
             0x1A,       // FE0A LDAX D
             0xFE, '$',  // FE0B CPI '$'
             0xCA, uint8_t(Lo + 0x16),
             Hi,                 // FE0D JZ FE16
             0xD3, Console_Port, // FE10 OUT Console_Port
             0x13,               // FE12 INX D
             0xC3, uint8_t(Lo + 0x0A),
             Hi,                 // FE13 JMP FE0A
             0xD1,               // FE16 POP D
             0xC9,               // FE17 RET
             0x7B,               // FE18 MOV A,E
             0xD3, Console_Port, // FE19 OUT Console_Port
             0xC9,               // FE1B RET
         }},
    };
}

struct TProgram {
    const char* Name;
    const char* Pass_Text;
};

// How test output names a program.
inline void PrintTo(const TProgram& P, std::ostream* Out) { *Out << P.Name; }

inline const std::vector<TProgram>& Programs() {
    static const std::vector<TProgram> List = {
        {"TST8080.COM", "CPU IS OPERATIONAL"},
        {"8080PRE.COM", "8080 Preliminary tests complete"},
        {"CPUTEST.COM", "CPU TESTS OK"},
        {"8080EXM.COM", "Tests complete"},
    };
    return List;
}

inline int Count_Of(const std::string& Text, const std::string& What) {
    int N = 0;
    for (size_t At = Text.find(What); At != std::string::npos; At = Text.find(What, At + 1))
        ++N;
    return N;
}

// Empty when Output is the program's pass output, else what is wrong.
inline std::string Check_Output(const std::string& Name, const std::string& Output) {
    for (const TProgram& P : Programs()) {
        if (Name != P.Name) continue;
        if (Output.find(P.Pass_Text) == std::string::npos)
            return std::string("no \"") + P.Pass_Text + "\" in the output";
        if (Name == "8080EXM.COM") {
            if (Output.find("ERROR") != std::string::npos) return "a test reports ERROR";
            const int Passed = Count_Of(Output, "PASS! crc is:");
            if (Passed != 25) return std::to_string(Passed) + " tests passed instead of 25";
        }
        return {};
    }
    return "unknown program " + Name;
}

} // namespace cpm
