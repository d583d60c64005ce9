// Running vux32 without a screen: the command line, and a batch run that executes one script,
// starts the machine on RUN, and ends when the CPU halts or stops, after a time limit, or on a
// fatal error; messages go to standard error. At the end it can print a range of emulated
// memory as text lines (so a memory-mapped screen can be read) and the register list.
#pragma once
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "host/core/Host_Shell.h"

class TVUX32_Host;
class TComponent_Registry;

// Exit statuses of vux32.
inline constexpr int Exit_Clean = 0;
inline constexpr int Exit_Script_Failed = 1;
inline constexpr int Exit_Bad_Usage = 2;

struct tCommand_Line {
    bool Batch = false;
    bool Help = false;
    bool Has_Script = false;
    std::string Script;          // the name after the at sign
    double Seconds = -1;         // run time limit; negative: none
    bool Print_Memory = false;
    int64_t Print_Address = 0;
    int64_t Print_Length = 0;
    int32_t Print_Width = 64;
    bool Print_Registers = false;
    int32_t Disassembly_Lines = 0; // lines of the disassembly to print at the end; 0: none
    std::string Error;           // not empty: bad usage, with the reason
};

// Reads the arguments after the program name. Options: --batch, --seconds N,
// --print-memory ADDRESS,LENGTH[,WIDTH], --registers, --disassembly N, --help. Every other word is joined with
// single blanks into the argument text; when that begins with an at sign, the rest is the
// script name (other argument text is ignored). Numbers are decimal, or hexadecimal with a
// 0x prefix or an H suffix.
tCommand_Line Parse_Command_Line(const std::vector<std::string>& Arguments);
std::string Usage_Text();

// Length bytes from Address as text lines of Width characters: printable ASCII (bit 7 cleared)
// as itself, NUL as a blank, other codes as "."; trailing blanks are dropped.
std::vector<std::string> Memory_Text_Lines(const TComponent_Registry& Registry, int64_t Address,
                                           int64_t Length, int32_t Width);

// The shell of a batch run. Idle pumps the event loop through Pump and stops the master CPU
// once it is halted, the time limit has passed, a fatal error asked to close, or a component
// asked to end the emulation.
class TBatch_Shell : public THost_Shell {
public:
    explicit TBatch_Shell(std::function<void()> Pump) : _Pump(std::move(Pump)) {}
    void Attach(TVUX32_Host* Host) { _Host = Host; }

    void Process_Events() override;
    void Request_Close() override;
    void Before_Library_Release() override { if (_Pump) _Pump(); }

    // Monotonic milliseconds at which the run must end; 0 for none.
    uint64_t Deadline_Ms = 0;
    bool Close_Requested = false;
    bool Timed_Out = false;
    bool Interrupted = false; // SIGINT or SIGTERM arrived

private:
    std::function<void()> _Pump;
    TVUX32_Host* _Host = nullptr;
};

// A whole batch run with Options on a host that uses Shell; messages go through the host's
// dialogs, printed output to Out. Returns the exit status: 1 when the script failed, a
// component reported an error (severity 2 or more; the run still went on), a fatal error
// closed the emulation or a stop signal ended it; 0 otherwise.
int Run_Batch(TVUX32_Host& Host, TBatch_Shell& Shell, const tCommand_Line& Options,
              std::FILE* Out);

// Monotonic milliseconds.
uint64_t Monotonic_Ms();
