// The host's assembler status.
#include "host/core/Assembler_Status.h"

#include "foundation/Streams.h"

// Only exactly 1 is singular: 0 gives "0 bytes", 2 gives "2 bytes".
std::string Byte_Count_Text(int64_t Count) {
    return Count == 1 ? std::string("1 byte") : std::to_string(Count) + " bytes";
}

bool TVUX_Assembler_Status::Get_Aborted() {
    try {
        // A requested abort is latched into _Aborted, so it stays true once seen.
        if (_Progress != nullptr && _Progress->Abort_Requested()) _Aborted = true;
        // The labels follow in bursts of 32 lines, a new file, and the stop.
        if (_Aborted || (Line & 32) == 0 || Current_File != Last_File) Refresh_Progress();
    } catch (...) {
        // The labels lag; the answer still counts.
    }
    // If Abort_Requested or Show_Progress throws, the answer is still _Aborted as far as it was
    // set.
    return _Aborted;
}

void TVUX_Assembler_Status::Refresh_Progress() {
    // This runs before the null check, so even with no window a file change triggers only one
    // refresh.
    Last_File = Current_File;
    if (_Progress == nullptr) return;
    std::string File = Current_File;
    if (Line != 0) File += " (" + std::to_string(Line) + ")";
    _Progress->Show_Progress(Byte_Count_Text(_Data), Byte_Count_Text(_Code),
                             std::to_string(_Warnings), std::to_string(_Errors), File);
}

const char* TVUX_Assembler_Status::Get_Error_Text() {
    // The fallback is the first entry's prefixed Text, not its bare Message.
    return Error_Text_Or(Error_List.empty() ? nullptr : &Error_List.front().Text);
}

void TVUX_Assembler_Status::Get_Error(int32_t Index, const char*& Text, const char*& Filename,
                                      int32_t& Line_, int32_t& Severity) {
    // Both bounds are checked before the cast, so a negative Index never wraps to a huge size_t.
    if (Index < 0 || static_cast<size_t>(Index) >= Error_List.size()) {
        Text = nullptr;
        Filename = nullptr;
        Line_ = 0;
        Severity = 0;
        return;
    }
    const TEntry& E = Error_List[static_cast<size_t>(Index)];
    // These pointers live inside Error_List and are valid only until the next push_back, which may
    // reallocate the list.
    Text = E.Text.c_str();
    Filename = E.Information.Filename.c_str();
    Line_ = E.Information.Line;
    Severity = E.Information.Severity;
}

void TVUX_Assembler_Status::Log_Error(const char* Text, const char* Filename, int32_t Line_,
                                      int32_t Severity) {
    const bool Is_Error =
        Severity == Assembler_Severity_Error || Severity == Assembler_Severity_Fatal;
    try {
        TEntry E;
        E.Information.Line = Line_;
        // If there is no streamer, the line last given to Set_Line is used.
        if (Line_ == Assembler_Current_Line)
            E.Information.Line = In_Streamer != nullptr ? In_Streamer->Current_Line : Line;
        E.Information.Filename = Filename != nullptr && *Filename != 0 ? Filename : Current_File;
        E.Information.Severity = Severity;
        E.Message = Text != nullptr ? Text : "";
        const char* Prefix = Severity == Assembler_Severity_Warning ? "[Warning] "
                             : Is_Error                             ? "[Error] "
                                                                    : "[Hint] ";
        E.Text = Prefix + E.Information.Filename + "(" + std::to_string(E.Information.Line) + ") " +
                 E.Message;
        Error_List.push_back(std::move(E));
    } catch (...) {
        // A message that cannot be kept is lost; the counts still tell.
    }
    // The counts are kept outside the try, so they rise even when the entry is lost. Hints are not
    // counted.
    if (Severity == Assembler_Severity_Warning)
        ++_Warnings;
    else if (Is_Error)
        ++_Errors;
}
