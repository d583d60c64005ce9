// Replays engine operations written one per line (an operation's name and its arguments)
// against a text, reporting the cell size, every notification, what was asked to be shown,
// and where the cursor ends. editor_replay is a thin program around it; the tests run it
// in-process over a recording surface.
#pragma once
#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

#include "editor/Editor_Commands.h"

struct tReplay_Options {
    int32_t Rows = 25;
    int32_t Columns = 80;
    std::string Png;
    std::string In;
    std::string Out;
};

// Reads "[--rows R --columns C] [--png FILE] IN OUT"; false with Problem on bad arguments.
bool Parse_Replay_Arguments(const std::vector<std::string>& Arguments, tReplay_Options& Options,
                            std::string& Problem);

class TEditor_Replay : private TEditor_Owner {
public:
    // Draws through Surface (a recording surface over the real one, if any).
    TEditor_Replay(TWindow_Surface& Surface, std::ostream& Out);
    ~TEditor_Replay();

    // IN: "-" for an empty text. False with Problem when the text cannot be read.
    bool Open(const std::string& In, std::string& Problem);
    // One script line; blank lines and lines starting with '#' do nothing. A bad line prints
    // "error N: ..." and returns false.
    bool Run_Line(const std::string& Line);
    // Runs every line of Script; false when any line was bad.
    bool Run_Script(std::istream& Script);
    // The closing "line ... screen ..." report.
    void Finish();
    // Writes the text, lines joined by CR LF ("-" writes nothing).
    bool Save(const std::string& Path, std::string& Problem);

    // The panel's commands over the engine; operations by name reach the engine directly.
    TEditor_Commands Panel;
    tEditor& Editor = Panel.Editor;
    TRecording_Surface Surface;
    // Raw character-window operations were used (their painting is the caller's business).
    bool Used_Window_Operations = false;

private:
    // The window around the panel: prints what is asked of it.
    void Notify(int32_t Code) override;
    void Open_File(const std::string& Name) override;
    void Include_File() override;
    void Save_File() override;
    void Find() override;
    void Replace() override;
    void Undo() override;
    void Undo_State(bool, bool) override {}

    bool Run(const std::vector<std::string>& Words, std::string& Problem);
    bool Run_Panel(const std::vector<std::string>& Words, std::string& Problem, bool& Known);
    void Show_Cells();
    void Show_Painted();

    std::ostream& _Out;
    tLine_Buffer _Paste_Buffer;
    bool _Trace_Paint = false;
    bool _Quiet = false;
    bool _Show_Notifications = true;
    int32_t _Line_Number = 0;
};

// The whole program but for where the window comes from: 0 done, 1 a bad script line,
// 2 bad arguments or files.
int Run_Editor_Replay(const tReplay_Options& Options, TWindow_Surface& Surface,
                      std::istream& Script, std::ostream& Out, std::ostream& Err);
