// The emulator script (".vux"): a text that loads component libraries, names and wires the
// instances, sets up the memory view and may start execution. A script runs synchronously to
// its end or to its first failing command; every failure is shown as a message.
#pragma once
#include <string>

class TVUX32_Host;
class TStringList_Parser;

class TEmulator_Script {
public:
    explicit TEmulator_Script(TVUX32_Host& Host) : _Host(Host) {}

    // Reads and runs the script Filename (".vux" appended when it has no extension). True
    // when every command succeeded. A script that could be read enters the "Reopen emulator"
    // list, whatever its outcome. Refused (false, with the reason shown) while the CPU runs,
    // an assembly is in progress or another script runs: scripts change the registry.
    bool Open_Emulator(const std::string& Filename);
    // Why a script cannot be opened now; empty when it can.
    std::string Refusal() const;

    // True while a script runs.
    bool Running() const { return _Running; }

private:
    bool Execute_Command(const std::string& Keyword, TStringList_Parser& Parser);
    bool Load(TStringList_Parser& Parser);
    bool Read_Address(TStringList_Parser& Parser, const std::string& Keyword, int64_t& Value);
    bool Argument(TStringList_Parser& Parser, const std::string& Keyword, std::string& Token);

    TVUX32_Host& _Host;
    bool _Running = false;
};

// Script text as UTF-8: valid UTF-8 sequences stay as they are, every other byte is taken as a
// Latin-1 character.
std::string UTF8_With_Latin1_Fallback(const std::string& Text);

// Removes a leading quote (double or single) and, when the text also ends with the same quote,
// the last character too.
std::string Strip_Quotes(const std::string& Token);
