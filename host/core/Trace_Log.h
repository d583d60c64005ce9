// The trace ring the host services fill, as the user sees it: "Trace configuration" (ring
// size and which components trace), the lines of "Trace log..." oldest first, and saving them
// to a log file (written under a temporary name that replaces the old file only when all of it
// was written).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

class TComponent;
class TComponent_Registry;
class TUser_Dialogs;
class TVUX32_Interface;

struct tTrace_Box {
    std::string Caption; // the component's name, with " (no connections)" when it has none
    TComponent* Component = nullptr;
    bool Checked = false;
};

inline constexpr int32_t Max_Trace_Events = 32767;

class TTrace_Configuration_Model {
public:
    int32_t Max_Events = 10;
    // Every loaded component in load order, then the default memory.
    std::vector<tTrace_Box> Boxes;

    // The ring's size (10 while it has no slots) and each component's Get_Trace.
    void Open(TComponent_Registry& Registry, const TVUX32_Interface& UI);
    void Clear_All();
    // OK: a new size empties the ring and makes it that size; then every component still
    // loaded is told its box's state.
    void Apply(TComponent_Registry& Registry, TVUX32_Interface& UI) const;
};

// The recorded events, oldest first: the filled slots from Trace_Position on, then those
// before it.
std::vector<std::string> Trace_Log_Lines(const TVUX32_Interface& UI);

// Writes Lines as text lines to File. A failure shows the I/O error's text, " while creating
// log file: " or " while writing log file: " and the name, and keeps the old file as it was.
bool Save_Trace_Log(const std::string& File, const std::vector<std::string>& Lines,
                    TUser_Dialogs& Dialogs);

// The title, filter and extension of the log's save dialog.
inline constexpr char Trace_Log_Save_Title[] = "Save Log to file";
inline constexpr char Trace_Log_Save_Filter[] = "Log files|*.log|All files|*.*";
inline constexpr char Trace_Log_Save_Extension[] = "log";
