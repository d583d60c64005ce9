// A small stand-in for the host's master assembler, enough to drive a CPU
// assembler the way the master does: tokens of one line at a time, labels,
// EQU, ORG, DB and DW through Expand, expressions of numbers, symbols and $
// joined by + and -, END, forward references patched at the end, and a
// source map.
#pragma once
#include "component/Assembler_Interfaces.h"

#include <map>
#include <string>
#include <vector>

class TFake_Status final : public TBase_Assembler_Status {
public:
    int32_t Line = 0;
    std::vector<std::string> Messages; // "line N: text"
    int32_t Get_Errors() override { return Errors; }
    void Log_Error(const char* Text, const char*, int32_t At, int32_t Severity) override;
    int32_t Errors = 0;
};

class TFake_Master final : public TBase_Master_Assembler {
public:
    int64_t PC = 0;
    std::map<std::string, int64_t> Symbols;
    std::map<int64_t, uint8_t> Image;
    std::vector<std::pair<int64_t, int32_t>> Mappings; // address, line
    TFake_Status Status;

    // Assembles Source (lines separated by '\n') statement by statement
    // with Assembler, then patches the forward references. Returns the
    // listing: one line "AAAA BB BB ..." per statement that produced bytes.
    std::string Assemble_Source(TAssembler& Assembler, const std::string& Source);

    // Upper case outside quotes, tabs as blanks, no blanks at either end.
    static void Normalise(std::string& Line);

    void Add_Reference(const char* Name, int32_t Size, int64_t Address) override;
    tUEC Evaluate(const char* X, int64_t& Value) override;
    tUEC Expand(const char* Source, const uint8_t*& Res, int32_t& Res_Length,
                TAssembler_Status* Status) override;
    int32_t Facility_Code() override { return 54; }
    const char* Get_Token() override;
    const char* Grab_Line(bool Current) override;
    void Log_Error(const char* Text, int32_t Severity) override;
    void Map(int64_t Address) override;
    const char* Peek_Token(bool Same_Line) override;
    void Put_Token(const char* Token) override;
    void UnMap() override;

private:
    struct TReference {
        std::string Expression;
        int32_t Size;
        int64_t Address;
    };
    std::string Next_Token();

    std::vector<std::string> _Lines;
    size_t _Next_Line = 0;
    std::string _Command; // unread rest of the current line
    std::string _Token;   // returned texts live here until the next call
    std::vector<uint8_t> _Expanded;
    std::vector<TReference> _References;
    bool _Altered = false;
    bool _Ended = false;
};
