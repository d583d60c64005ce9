// The editor on a text of 100,000 assembler lines: reading the file into an engine (goal
// 0.2 s), Page_Down and one typed character each with the widget's repaint, and a key
// typed and a page key pressed through the editor panel with its undo log (goal 16 ms
// each), and reading every line through the host's editor stream (goal 0.1 s).
#include <QApplication>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <fstream>
#include <string>
#include <unistd.h>

#include "editor/Editor.h"
#include "editor/gui/Character_Window_View.h"
#include "editor/gui/Editor_Panel.h"
#include "host/core/Host_Streams.h"

namespace {

// Number of lines in the generated text, numbered 0 to 99999 in their labels and trailing
// comments.
constexpr int Line_Total = 100000;

const std::string& Text_File() {
    // Built once, on the first call, and reused by every benchmark after that. The process id in
    // the name keeps two runs at once from sharing a file, and main removes it at the end.
    static const std::string Path = [] {
        const std::string P = "/tmp/bench_editor_" + std::to_string(getpid()) + ".asm";
        std::ofstream F(P, std::ios::binary);
        for (int I = 0; I < Line_Total; ++I)
            F << "LBL" << I << ":\tMVI\tA," << (I % 256) << "H\t; line " << I
              << " of the benchmark text\r\n";
        return P;
    }();
    return Path;
}

// An engine drawing into a shown widget of 100 x 40 cells, holding the text.
struct Open_Editor {
    // The widget is resized before Calculate_Rows reads its height, so the engine counts 40 cell
    // heights. The last processEvents handles what showing the widget queued before any timing
    // starts.
    Open_Editor() {
        View.resize(100 * View.Cell_Width(), 40 * View.Cell_Height());
        View.show();
        Editor.Screen_Window = Create_Window_Wrapper(&View);
        Set_Window(Editor.Screen_Window, 0, 0, 0, Window_Flag_No_Wrap);
        Select_Window(Editor.Screen_Window);
        View.Attach(Editor.Screen_Window);
        Editor.Calculate_Rows(View.height());
        auto B = std::make_unique<tLine_Buffer>();
        Read_Text_File(Text_File(), *B);
        Editor.Set_Buffer(std::move(B));
        QApplication::processEvents();
    }
    // Done runs before the members go; Editor is declared after View, so it is destroyed first.
    ~Open_Editor() { Editor.Done(); }
    TCharacter_Window_View View;
    tEditor Editor;
};

// Each iteration reads the whole file into a fresh engine, so the figure covers file reading and
// Set_Buffer. Line_Count goes to DoNotOptimize so the work is kept.
void Open_100000_Lines(benchmark::State& State) {
    for (auto _ : State) {
        tEditor Editor;
        auto B = std::make_unique<tLine_Buffer>();
        if (Read_Text_File(Text_File(), *B) != 0) State.SkipWithError("cannot read the text");
        Editor.Set_Buffer(std::move(B));
        benchmark::DoNotOptimize(Editor.Line_Count());
    }
}
BENCHMARK(Open_100000_Lines)->Unit(benchmark::kMillisecond);

void Page_Down_With_Repaint(benchmark::State& State) {
    Open_Editor E;
    for (auto _ : State) {
        // At the end of the buffer it goes back to the top with timing paused, so every timed step
        // is a Page_Down plus a synchronous repaint.
        if (E.Editor.At_EOB()) {
            State.PauseTiming();
            E.Editor.Top();
            QApplication::processEvents();
            State.ResumeTiming();
        }
        E.Editor.Page_Down();
        E.View.repaint();
    }
}
BENCHMARK(Page_Down_With_Repaint)->Unit(benchmark::kMillisecond);

void Typed_Character_With_Repaint(benchmark::State& State) {
    Open_Editor E;
    // Typing starts in the middle of the text.
    E.Editor.Position_Cursor(50000, 1);
    QApplication::processEvents();
    int Typed = 0;
    for (auto _ : State) {
        // Every 200 characters the cursor moves on with Cursor_Down and Advance outside the
        // timing, so no single line keeps growing.
        if (++Typed > 200) {
            State.PauseTiming();
            E.Editor.Cursor_Down();
            E.Editor.Advance();
            QApplication::processEvents();
            Typed = 0;
            State.ResumeTiming();
        }
        E.Editor.Insert_Chars("x");
        // The events processed here include the widget's repaint, so the timed step contains the
        // paint.
        QApplication::processEvents();
    }
}
BENCHMARK(Typed_Character_With_Repaint)->Unit(benchmark::kMillisecond);

// A shown editor panel of 100 x 40 cells holding the text.
struct Open_Panel {
    // The panel has no parent, so it is shown as a window of its own and given focus before keys
    // reach it.
    Open_Panel() : Panel(nullptr) {
        Panel.resize(100 * Panel.Cell_Width(), 40 * Panel.Cell_Height());
        Panel.show();
        auto B = std::make_unique<tLine_Buffer>();
        Read_Text_File(Text_File(), *B);
        Panel.Editor.Set_Buffer(std::move(B));
        Panel.setFocus();
        QApplication::processEvents();
    }
    TEditor_Panel Panel;
};

void Key_Typed_Through_The_Panel(benchmark::State& State) {
    Open_Panel P;
    P.Panel.Editor.Position_Cursor(50000, 1);
    tKey_Stroke X;
    Parse_Key_Stroke("x", X);
    int Typed = 0;
    for (auto _ : State) {
        // Only Advance is called here every 200 keys.
        if (++Typed > 200) {
            State.PauseTiming();
            P.Panel.Editor.Advance();
            QApplication::processEvents();
            Typed = 0;
            State.ResumeTiming();
        }
        P.Panel.Key_Press(X);
        QApplication::processEvents();
    }
}
BENCHMARK(Key_Typed_Through_The_Panel)->Unit(benchmark::kMillisecond);

void Page_Down_Key_Through_The_Panel(benchmark::State& State) {
    Open_Panel P;
    tKey_Stroke Page;
    Parse_Key_Stroke("PgDown", Page);
    for (auto _ : State) {
        if (P.Panel.Editor.At_EOB()) {
            State.PauseTiming();
            P.Panel.Editor.Top();
            QApplication::processEvents();
            State.ResumeTiming();
        }
        P.Panel.Key_Press(Page);
        P.Panel.repaint();
    }
}
BENCHMARK(Page_Down_Key_Through_The_Panel)->Unit(benchmark::kMillisecond);

// The page as the host's editor stream sees it.
class TEngine_Lines final : public TEditor_Lines {
public:
    // Holds a reference, so the engine must outlive this object.
    explicit TEngine_Lines(const tEditor& E) : _E(E) {}
    int32_t Line_Count() const override { return _E.Line_Count(); }
    std::string Line(int32_t Index) const override { return _E.Fetch_Line(Index); }

private:
    const tEditor& _E;
};

void Read_Every_Line_Through_The_Stream(benchmark::State& State) {
    tEditor Editor;
    auto B = std::make_unique<tLine_Buffer>();
    Read_Text_File(Text_File(), *B);
    Editor.Set_Buffer(std::move(B));
    TEngine_Lines Lines(Editor);
    for (auto _ : State) {
        // One streamer per iteration, freed with Terminate. Size is set to the 300-byte capacity
        // before each Read_Line, and its value afterwards is added to Bytes.
        auto* S = new TEditor_Streamer(Lines);
        char Buffer[300];
        int64_t Bytes = 0;
        while (!S->At_End()) {
            int32_t Size = sizeof Buffer;
            S->Read_Line(Buffer, Size);
            Bytes += Size;
        }
        S->Terminate();
        benchmark::DoNotOptimize(Bytes);
    }
}
BENCHMARK(Read_Every_Line_Through_The_Stream)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    // Offscreen is used unless QT_QPA_PLATFORM is already set, so widgets can be shown without a
    // display. The QApplication must exist before any benchmark makes a widget.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication Application(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Removed after every benchmark has run; if none ran, this call writes the file first.
    std::remove(Text_File().c_str());
    return 0;
}
