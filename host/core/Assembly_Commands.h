// The Assemble menu's two commands without their windows: a fresh master assembler for the
// master CPU, the pages' texts assembled straight into emulated memory (each byte read back),
// forward references patched, the symbols and source map handed to the CPU's record, and the
// messages collected for the "Errors" window. The windows are reached through
// TAssembly_Windows.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "host/core/Assembler_Status.h"

class TVUX32_Host;
class TVUX_Assembler;
class TEditor_Lines;

// One page to assemble: its lines and the name it is assembled under (its file name, or the
// caption of a page never saved).
struct TAssembly_Source {
    std::string File_Name;
    const TEditor_Lines* Lines = nullptr;
};

// The "Assembly status" and "Errors" windows, as the commands use them.
class TAssembly_Windows : public TAssembly_Progress {
public:
    // A command starts: the abort request is cleared, the button reads "Abort", the labels
    // start afresh and the status window shows; until the command ends nothing else of the
    // program takes input, but the Abort button does.
    virtual void Begin() = 0;
    // The code and data labels show the final counts as plain numbers.
    virtual void Show_Totals(int64_t Code, int64_t Data) = 0;
    // The button reads "Close"; returns once the user has closed the status window.
    virtual void Wait_For_Close() = 0;
    // The "Errors" window lists every entry of Status (text, file and line) and shows.
    virtual void Show_Errors(const TVUX_Assembler_Status& Status) = 0;
};

class TAssembly_Commands {
public:
    TAssembly_Commands(TVUX32_Host& Host, TAssembly_Windows& Windows)
        : _Host(Host), _Windows(Windows) {}

    // Whether a command may start now: a master CPU, and no assembly or execution running.
    bool Can_Start() const;
    // "&Assemble": one page. "Assemble All": every page in order, into one status; it stops
    // at a page whose assembly fails or when the user aborts. False when refused.
    bool Assemble(const TAssembly_Source& Source);
    bool Assemble_All(const std::vector<TAssembly_Source>& Sources);

    static constexpr const char* Read_Back_Message = "Could not modify memory";

private:
    bool Run(const std::vector<TAssembly_Source>& Sources, bool All);
    bool Assemble_Source(TVUX_Assembler& Master, const TAssembly_Source& Source,
                         TVUX_Assembler_Status& Status);
    class TOutput_Streamer* New_Output(TVUX_Assembler_Status& Status);

    TVUX32_Host& _Host;
    TAssembly_Windows& _Windows;
    bool _Read_Back_Reported = false; // once per command
};
