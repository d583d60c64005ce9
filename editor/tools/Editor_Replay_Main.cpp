// editor_replay [--rows R --columns C] [--png FILE] IN OUT: replays engine operations read
// from standard input against the text IN and writes the result to OUT. With --png the
// window is the real widget, painted offscreen and saved.
#include <QApplication>
#include <QImage>
#include <cstdlib>
#include <iostream>
#include <memory>

#include "editor/Editor_Replay.h"
#include "editor/gui/Character_Window_View.h"

int main(int argc, char** argv) {
    std::vector<std::string> Arguments(argv + 1, argv + argc);
    tReplay_Options Options;
    std::string Problem;
    if (!Parse_Replay_Arguments(Arguments, Options, Problem)) {
        std::cerr << "editor_replay: " << Problem << "\n";
        return 2;
    }
    if (Options.Png.empty()) {
        TRecording_Surface Surface(Options.Columns * 8, Options.Rows * 16);
        return Run_Editor_Replay(Options, Surface, std::cin, std::cout, std::cerr);
    }
    if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication App(argc, argv);
    TCharacter_Window_View View;
    View.resize(Options.Columns * View.Cell_Width(), Options.Rows * View.Cell_Height());
    const int Result = [&] {
        TEditor_Replay Replay(View, std::cout);
        if (!Replay.Open(Options.In, Problem)) {
            std::cerr << "editor_replay: " << Problem << "\n";
            return 2;
        }
        const bool Ok = Replay.Run_Script(std::cin);
        Replay.Finish();
        if (!Replay.Save(Options.Out, Problem)) {
            std::cerr << "editor_replay: " << Problem << "\n";
            return 2;
        }
        if (!View.grab().save(QString::fromStdString(Options.Png), "PNG")) {
            std::cerr << "editor_replay: cannot write " << Options.Png << "\n";
            return 2;
        }
        return Ok ? 0 : 1;
    }();
    View.Attach(nullptr);
    return Result;
}
