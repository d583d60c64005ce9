// Running the master CPU on the one GUI thread: Execute, Step Over, Step Into, Pause, Reset,
// Restart, the register list, and the idle handler's deferred work (hide, start, termination).
// While the CPU runs, its calls to the host's Idle let window events run nested inside Run;
// the In_Execution flag keeps those handlers from starting a second run or changing the
// registry.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

class TVUX32_Host;
class TComponent;

// Milliseconds of a monotonic clock, wrapping like a 32-bit tick counter.
uint32_t Tick_Count();

class TExecution_Control {
public:
    explicit TExecution_Control(TVUX32_Host& Host) : _Host(Host) {}

    // Run / Step(false) / Step(true) on the master CPU; nothing while an execution or an
    // assembly is in progress or without a master CPU. Execute is false when nothing ran (a
    // master without a CPU interface is reported).
    bool Execute();
    void Step_Over();
    void Step_Into();
    // Stop on the master CPU, if there is one.
    void Pause();
    // An instance's Reset and a CPU's Restart, followed by the view refresh.
    void Reset(TComponent* Component);
    void Restart(TComponent* Component);
    // Immediate mode: assembles Line for the master CPU at its current address; data is
    // deposited there, code runs once through Run_From_Stream without being stored. Does
    // nothing (true) without a master CPU or while an execution or assembly runs. False, with
    // the message shown, when the line has an error or a deposit failed.
    bool Run_Immediate(const std::string& Line);

    // Around the events a CPU lets run from inside a Run the host did not start: while they
    // run, the host treats it as its own execution; a close asked for meanwhile follows.
    void Begin_Unowned_Run();
    void End_Unowned_Run();
    // Called after the events of every Idle: while the CPU runs, the register list and the
    // memory view are refreshed at most every Live_Refresh_Interval_Ms.
    void Live_Refresh();
    static constexpr uint32_t Live_Refresh_Interval_Ms = 100;

    // One pass of the idle handler at time Now (milliseconds, Tick_Count). True while it still
    // has work waiting (the termination delay).
    bool Idle_Pass(uint32_t Now);
    // True when an idle pass has anything to do.
    bool Idle_Work_Pending() const;

    // The register list: the caption (the master CPU's registry name, "  (halted)" when it is)
    // and one line per register.
    std::string CPU_Caption() const;
    std::vector<std::string> Register_Lines() const;

    bool In_Execution = false;
    bool In_Assembly = false;
    bool Start_Execution = false;
    bool _Hide = false;
    bool Terminate_Requested = false;
    bool Terminate_Wait = false;
    uint32_t Terminate_Base_Time = 0;
    bool Startup_Command_File = false;
    int64_t Disassembly_Top = -1;
    int64_t Stack_Top = -1;
    // A close was asked for while the CPU ran: it happens once Run has returned.
    bool Close_After_Run = false;

private:
    bool Run_Master(int Mode);
    bool Live_Refresh_Due(uint32_t Now);
    void Refresh_After_Change();

    TVUX32_Host& _Host;
    bool _Stop_Asked = false; // Pause was called since the run began
    uint32_t _Last_Live_Refresh = 0;
};

// One register-list line: the name padded to 6 characters after a blank, the value in Base
// zero-padded for Size_Bits, and, when Description is not null, four blanks and it. Bytes holds
// the register's value, least significant byte first. A base outside 2..49 shows base 16.
std::string Register_Line(const char* Name, int32_t Size_Bits, const std::vector<uint8_t>& Bytes,
                          int32_t Base, const char* Description);
