// The host's assembler status: collects the messages of one assembly command (one source or
// every page) as entries "[Error] file(line) text", counts code, data, warnings and errors,
// and keeps the "Assembly status" window up to date while the master assembler asks whether
// to stop. The window is reached only through TAssembly_Progress, so no window is needed here.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "assembler/master/Counting_Status.h"

class TLine_Streamer;

// What the status needs of the "Assembly status" window.
class TAssembly_Progress {
public:
    virtual ~TAssembly_Progress() = default;
    // The user asked to stop (the Abort button).
    virtual bool Abort_Requested() const = 0;
    // The value labels: data and code as byte counts, the counts, and the file shown.
    virtual void Show_Progress(const std::string& Data, const std::string& Code,
                               const std::string& Warnings, const std::string& Errors,
                               const std::string& File) = 0;
};

// "1 byte", otherwise the number followed by " bytes".
std::string Byte_Count_Text(int64_t Count);

struct TError_Information {
    int32_t Line = 0;
    int32_t Severity = 0;
    std::string Filename;
};

class TVUX_Assembler_Status final : public TCounting_Assembler_Status {
public:
    struct TEntry {
        std::string Text; // "[Error] file(line) message"
        std::string Message;
        TError_Information Information;
    };

    // Progress may be null (no window).
    explicit TVUX_Assembler_Status(TAssembly_Progress* Progress = nullptr) : _Progress(Progress) {}

    // --- the TAssembler_Status slots the counting base leaves to this status
    const char* Filename() override { return Current_File.c_str(); }
    bool Get_Aborted() override;
    // The text set with Set_Error_Text, else the first entry.
    const char* Get_Error_Text() override;
    // Null texts and zeros for an index outside the list.
    void Get_Error(int32_t Index, const char*& Text, const char*& Filename, int32_t& Line,
                   int32_t& Severity) override;
    // Line -1 is the current line of In_Streamer (the last line set when there is none); a
    // null or empty Filename is Current_File.
    void Log_Error(const char* Text, const char* Filename, int32_t Line, int32_t Severity) override;
    void Set_Line(int32_t Value) override { Line = Value; }

    // The "Assembly status" window's labels from the counts now (Get_Aborted does it too).
    void Refresh_Progress();

    std::string Last_File;
    int32_t Line = 0;
    std::vector<TEntry> Error_List;
    std::string Current_File;
    // The source stream of the file being assembled; the owner of the stream clears this
    // before the stream goes.
    TLine_Streamer* In_Streamer = nullptr;

private:
    TAssembly_Progress* _Progress = nullptr;
};
