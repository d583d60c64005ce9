// Command line and batch runs.
#include "host/core/Batch_Run.h"

#include <chrono>
#include <cctype>
#include <cmath>
#include <cstdlib>

#include "component/Roles.h"
#include "host/core/CPU_Views.h"
#include "host/core/Stop_Signals.h"
#include "host/core/VUX32_Host.h"

namespace {

// A printout is for reading: this many lines are plenty.
constexpr int64_t Max_Disassembly_Lines = 100000;

// Decimal, 0x-prefixed hexadecimal, or hexadecimal with an H suffix; false when the text is
// none of these or does not fit.
bool Read_Number(std::string Text, int64_t& Value) {
    int Base = 10;
    if (Text.size() > 2 && Text[0] == '0' && (Text[1] == 'x' || Text[1] == 'X')) {
        Text = Text.substr(2);
        Base = 16;
    } else if (Text.size() > 1 && (Text.back() == 'h' || Text.back() == 'H')) {
        // A lone "H" (size 1) is not taken as a suffix and fails the decimal digit test; "1000H"
        // becomes "1000" in base 16, which is 4096. Likewise "0x" alone (size 2) is not a prefix,
        // stays decimal and fails on the x.
        Text.pop_back();
        Base = 16;
    }
    // Only an empty argument reaches this: each branch above leaves at least one character.
    if (Text.empty())
        return false;
    // Every digit is checked and the value may not pass the largest signed 64-bit number:
    // nothing is clamped.
    uint64_t V = 0;
    for (char C : Text) {
        const unsigned char U = static_cast<unsigned char>(C);
        if (Base == 10 ? !std::isdigit(U) : !std::isxdigit(U))
            return false;
        // Hex letters map from either case: 'f' and 'F' both give 15.
        const uint64_t Digit = std::isdigit(U) ? U - '0' : std::toupper(U) - 'A' + 10;
        // V * Base + Digit stays within INT64_MAX exactly when V is at most (INT64_MAX - Digit) /
        // Base, rounded down, so the product never wraps. Decimal 9223372036854775807 passes with
        // V = 922337203685477580 and Digit 7; a final 8 gives a bound of 922337203685477579 and is
        // refused.
        if (V > (static_cast<uint64_t>(INT64_MAX) - Digit) / static_cast<uint64_t>(Base))
            return false;
        V = V * static_cast<uint64_t>(Base) + Digit;
    }
    // The cast keeps the value because V never passes INT64_MAX; a minus sign fails the digit
    // test, so no negative number is read.
    Value = static_cast<int64_t>(V);
    return true;
}

bool Read_Seconds(const std::string& Text, double& Seconds) {
    if (Text.empty())
        return false;
    char* End = nullptr;
    Seconds = std::strtod(Text.c_str(), &End);
    // strtod alone would take leading blanks, signs, "inf" and "nan"; the first-character digit
    // test refuses " 5", "-1", "inf" and ".5", and End must reach the terminator, so "5s" fails.
    // Below 1e9 seconds, Seconds * 1000 in Run_Batch stays far inside uint64_t.
    return End != nullptr && *End == '\0' && std::isfinite(Seconds) && Seconds >= 0 &&
           Seconds < 1e9 && std::isdigit(static_cast<unsigned char>(Text[0]));
}

// Splits on every comma and keeps empty parts: "1,2," gives three parts, and the empty third fails
// in Read_Number.
bool Read_Memory_Range(const std::string& Text, tCommand_Line& Line) {
    std::vector<std::string> Parts;
    size_t Start = 0;
    for (;;) {
        size_t Comma = Text.find(',', Start);
        Parts.push_back(Text.substr(Start, Comma == std::string::npos ? std::string::npos
                                                                      : Comma - Start));
        if (Comma == std::string::npos)
            break;
        Start = Comma + 1;
    }
    if (Parts.size() < 2 || Parts.size() > 3)
        return false;
    // Width starts from the current Print_Width (64 by default), so a range of two parts keeps it;
    // it is read as 64-bit so a value past int32_t range is refused before the narrowing below.
    int64_t Width = Line.Print_Width;
    if (!Read_Number(Parts[0], Line.Print_Address) || !Read_Number(Parts[1], Line.Print_Length))
        return false;
    if (Parts.size() == 3 && !Read_Number(Parts[2], Width))
        return false;
    // A printout is for reading: a megabyte is plenty.
    if (Line.Print_Length < 1 || Line.Print_Length > (1 << 20) || Width < 1 || Width > 4096)
        return false;
    // Only length and width are bounded; the address may be anything Read_Number gives, 0 to
    // INT64_MAX.
    Line.Print_Width = static_cast<int32_t>(Width);
    // Print_Memory is set only after every check passed, so a refused range prints nothing even
    // though address and length were already written.
    Line.Print_Memory = true;
    return true;
}

} // namespace

// steady_clock does not jump with the wall clock; its starting point is unspecified and only
// differences are used.
uint64_t Monotonic_Ms() {
    using namespace std::chrono;
    return static_cast<uint64_t>(
        duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

std::string Usage_Text() {
    return "usage: vux32 [--batch] [--seconds N] [--print-memory ADDRESS,LENGTH[,WIDTH]]\n"
           "             [--registers] [--disassembly N] [@script.vux]\n"
           "  @script.vux    run the emulator script at start-up\n"
           "  --batch        run without a window: messages go to standard error, the\n"
           "                 script's RUN starts the machine, and vux32 ends when the CPU\n"
           "                 halts or stops\n"
           "  --seconds N    end a batch run after N seconds\n"
           "  --print-memory ADDRESS,LENGTH[,WIDTH]\n"
           "                 at the end of a batch run, print LENGTH bytes of emulated memory\n"
           "                 from ADDRESS as text lines of WIDTH characters (default 64);\n"
           "                 numbers are decimal, or hexadecimal as 0x1000 or 1000H\n"
           "  --registers    at the end of a batch run, print the master CPU's registers\n"
           "  --disassembly N\n"
           "                 at the end of a batch run, print the first N lines of the\n"
           "                 disassembly from the master CPU's current address\n"
           "exit status: 0 clean run; 1 the script failed, a component reported an error,\n"
           "             or SIGINT/SIGTERM stopped the run; 2 bad usage\n";
}

// Options are recognised only before "--" and only when longer than one character, so a lone "-"
// and every word after "--" join the argument text.
tCommand_Line Parse_Command_Line(const std::vector<std::string>& Arguments) {
    tCommand_Line Line;
    std::string Text;
    bool Options_Ended = false;
    for (size_t I = 0; I < Arguments.size(); ++I) {
        const std::string& A = Arguments[I];
        auto Value_Of = [&](const std::string& Option, std::string& Value) {
            if (A.size() > Option.size() && A.compare(0, Option.size() + 1, Option + "=") == 0) {
                Value = A.substr(Option.size() + 1);
                return true;
            }
            if (A == Option) {
                if (I + 1 >= Arguments.size())
                    return false;
                Value = Arguments[++I];
                return true;
            }
            return false;
        };
        if (!Options_Ended && A.size() > 1 && A[0] == '-') {
            std::string Value;
            if (A == "--") {
                Options_Ended = true;
            } else if (A == "--batch") {
                Line.Batch = true;
            } else if (A == "--help" || A == "-h") {
                Line.Help = true;
            } else if (A == "--registers") {
                Line.Print_Registers = true;
            } else if (A.rfind("--seconds", 0) == 0) {
                if (!Value_Of("--seconds", Value) || !Read_Seconds(Value, Line.Seconds)) {
                    Line.Error = "--seconds needs a number of seconds";
                    // The first error ends the parse; later arguments are not read.
                    return Line;
                }
            } else if (A.rfind("--disassembly", 0) == 0) {
                int64_t Count = 0;
                if (!Value_Of("--disassembly", Value) || !Read_Number(Value, Count) || Count < 1 ||
                    Count > Max_Disassembly_Lines) {
                    Line.Error = "--disassembly needs a number of lines (1 to " +
                                 std::to_string(Max_Disassembly_Lines) + ")";
                    return Line;
                }
                Line.Disassembly_Lines = static_cast<int32_t>(Count);
            } else if (A.rfind("--print-memory", 0) == 0) {
                if (!Value_Of("--print-memory", Value) || !Read_Memory_Range(Value, Line)) {
                    Line.Error = "--print-memory needs ADDRESS,LENGTH[,WIDTH] "
                                 "(LENGTH 1 to 1048576, WIDTH 1 to 4096)";
                    return Line;
                }
            } else {
                Line.Error = "unknown option " + A;
                return Line;
            }
            continue;
        }
        // Words are joined with one blank, so "@my" "script.vux" gives the script name "my
        // script.vux".
        if (!Text.empty())
            Text += ' ';
        Text += A;
    }
    // A lone "@", or text without a leading at sign, names no script and is dropped.
    if (Text.size() > 1 && Text[0] == '@') {
        Line.Has_Script = true;
        Line.Script = Text.substr(1);
    }
    return Line;
}

// A Length of zero or below gives no lines.
std::vector<std::string> Memory_Text_Lines(const TComponent_Registry& Registry, int64_t Address,
                                           int64_t Length, int32_t Width) {
    std::vector<std::string> Lines;
    if (Width < 1)
        Width = 1;
    std::string Line;
    bool Pending = false;
    // Trailing blanks go, so a line of NUL bytes is still pushed, as an empty line.
    auto Flush = [&] {
        while (!Line.empty() && Line.back() == ' ')
            Line.pop_back();
        Lines.push_back(Line);
        Line.clear();
        Pending = false;
    };
    for (int64_t I = 0; I < Length; ++I) {
        // Addresses past the 64-bit top end the printout.
        if (Address > INT64_MAX - I)
            break;
        uint8_t Byte = 0;
        Registry.Examine_Memory(Address + I, Byte);
        // Bit 7 is cleared first: 0xC1 prints as "A", 0x80 as a blank, 0x7F and 0x0A as ".".
        const uint8_t C = Byte & 0x7F;
        Line += C == 0 ? ' ' : (C >= 0x20 && C < 0x7F) ? static_cast<char>(C) : '.';
        Pending = true;
        // A line is pushed as soon as it holds Width characters and Pending marks a shorter last
        // one: Length 130 with Width 64 gives lines of 64, 64 and 2 bytes before trimming.
        if (static_cast<int32_t>(Line.size()) == Width)
            Flush();
    }
    if (Pending)
        Flush();
    return Lines;
}

// Events are pumped first, so they run even with no host attached or no master CPU.
void TBatch_Shell::Process_Events() {
    if (_Pump)
        _Pump();
    if (_Host == nullptr || _Host->Registry.Master_CPU == nullptr)
        return;
    // Interrupted is sticky: nothing here clears it.
    if (Stop_Signal_Received())
        Interrupted = true;
    bool Stop = Close_Requested || Interrupted || _Host->Execution.Terminate_Requested;
    // The deadline is tested only when nothing else stops the run, so Timed_Out means the limit
    // was the cause; a deadline of 0 is no limit.
    if (!Stop && Deadline_Ms != 0 && Monotonic_Ms() >= Deadline_Ms) {
        Timed_Out = true;
        Stop = true;
    }
    if (!Stop) {
        // An exception from the CPU query is swallowed and counts as not halted.
        try {
            TCPU* CPU = _Host->Registry.Master_CPU->CPU();
            Stop = CPU != nullptr && CPU->Halted();
        } catch (...) {
        }
    }
    // Pause is asked again on every idle call while a stop condition holds.
    if (Stop)
        _Host->Execution.Pause();
}

void TBatch_Shell::Request_Close() {
    // Run_Batch counts this as an unclean end.
    Close_Requested = true;
    if (_Host != nullptr)
        _Host->Execution.Pause();
}

int Run_Batch(TVUX32_Host& Host, TBatch_Shell& Shell, const tCommand_Line& Options,
              std::FILE* Out) {
    // Attached first so idle calls during start-up and the script already see the host; until then
    // Process_Events only pumps.
    Shell.Attach(&Host);
    Host.Execution.Startup_Command_File = true;
    Host.Start();
    bool Ok = Host.Script.Open_Emulator(Options.Script);
    // A signal during the script keeps the machine from being started.
    if (Stop_Signal_Received())
        Shell.Interrupted = true;
    if (Ok && !Shell.Close_Requested && !Shell.Interrupted && Host.Execution.Start_Execution) {
        // Start_Execution, set by the script's RUN, is cleared so it is acted on once.
        Host.Execution.Start_Execution = false;
        if (Host.Registry.Master_CPU == nullptr) {
            // The script's RUN found a CPU that the script then unloaded.
            Host.Dialogs.Show_Message("No CPU to run");
            Ok = false;
        } else {
            // The extra millisecond keeps the deadline nonzero, since 0 means no limit: 2.5
            // seconds gives now + 2500 + 1, and 0 seconds stops at the first idle call at least 1
            // ms later.
            if (Options.Seconds >= 0)
                Shell.Deadline_Ms =
                    Monotonic_Ms() + static_cast<uint64_t>(Options.Seconds * 1000.0) + 1;
            if (!Host.Execution.Execute()) Ok = false; // nothing ran: the master has no CPU to run
            Host.Execution.Close_After_Run = false;
            // No time-out message when a signal stopped the run, since the signal message below is
            // shown instead; %g prints 10 as "10" and 2.5 as "2.5".
            if (Shell.Timed_Out && !Shell.Interrupted) {
                char Seconds[32];
                std::snprintf(Seconds, sizeof Seconds, "%g", Options.Seconds);
                Host.Dialogs.Show_Message(std::string("stopped after ") + Seconds + " seconds");
            }
        }
    }
    // Checked again for a signal that came during the run, or when no run was started.
    if (Stop_Signal_Received())
        Shell.Interrupted = true;
    if (Shell.Interrupted)
        Host.Dialogs.Show_Message("stopped by a signal");
    // The printouts below are made whether or not the script or the run succeeded.
    if (Options.Print_Registers) {
        const std::string Caption = Host.Execution.CPU_Caption();
        if (!Caption.empty())
            std::fprintf(Out, "%s\n", Caption.c_str());
        for (const std::string& L : Host.Execution.Register_Lines())
            std::fprintf(Out, "%s\n", L.c_str());
    }
    if (Options.Disassembly_Lines > 0) {
        // The listing the disassembly page would show, following the CPU.
        Host.Execution.Disassembly_Top = -1;
        TCPU_Views Views(Host);
        for (const std::string& L : Views.Disassembly_Lines(Options.Disassembly_Lines))
            std::fprintf(Out, "%s\n", L.c_str());
    }
    if (Options.Print_Memory)
        for (const std::string& L : Memory_Text_Lines(Host.Registry, Options.Print_Address,
                                                      Options.Print_Length, Options.Print_Width))
            std::fprintf(Out, "%s\n", L.c_str());
    std::fflush(Out);
    // A run goes on after a component's error, but its outcome is not clean.
    if (Shell.Close_Requested || Shell.Interrupted || Host.UI.Errors_Reported > 0)
        Ok = false;
    Host.Shutdown();
    // Ok maps only to 0 or 1; the bad-usage status is not produced here.
    return Ok ? Exit_Clean : Exit_Script_Failed;
}
