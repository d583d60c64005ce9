// The whole Sol-20 example in the main window (offscreen), as a person uses it: the script is
// opened as "Open Emulator..." opens it, the machine runs, keys are typed into the console
// window's keyboard buffer, and the monitor's answer is read back from the VDM-1's memory and
// from the screen's pixels, cell by cell against the glyphs of the display's character set.
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>

#include "host/core/User_Dialogs.h"
#include "host/gui/Main_Form.h"
#include "tests/sol20/Sol20_Support.h"
#include "util/VUX_Util.h"

using namespace sol20;

namespace {

// Messages are kept for the test to look at; a file dialog never opens.
class TKept_Dialogs final : public TUser_Dialogs {
public:
    void Show_Message(const std::string& Text) override { Messages.push_back(Text); }
    void Beep() override {}
    std::string Open_File_Name(const std::string&, const std::string&, const std::string&) override {
        return {};
    }
    std::string Save_File_Name(const std::string&, const std::string&, const std::string&) override {
        return {};
    }
    std::vector<std::string> Messages;
};

std::string Missing_Libraries() {
    std::string Missing;
    for (const char* Name : {"VUXMemory.so", "I8080.so", "Orvik.so", "Teglo.so", "Orvik_KB.so"})
        if (!File_Exists(std::string(VUX_BIN_DIR "/") + Name))
            Missing += std::string(Missing.empty() ? "" : ", ") + Name;
    return Missing;
}

// A character set owned by this test, loaded as the display loads its own.
struct TCharacter_Set_Owner {
    TVUX_Character_Set* Set = Get_Character_Set();
    ~TCharacter_Set_Owner() {
        if (Set != nullptr)
            Set->Terminate();
    }
};

class Machine_GUI_Test : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        if (QApplication::instance() == nullptr) {
            static int Argc = 1;
            static char Name[] = "sol20_gui_tests";
            static char* Argv[] = {Name, nullptr};
            App = new QApplication(Argc, Argv);
        }
    }
    static void TearDownTestSuite() {
        delete App;
        App = nullptr;
    }
    static inline QApplication* App = nullptr;

    void SetUp() override {
        const std::string Missing = Missing_Libraries();
        if (!Missing.empty())
            GTEST_SKIP() << "not built yet: " << Missing;
        Scratch = ::testing::TempDir() + "sol20_gui_" + std::to_string(getpid());
        std::filesystem::create_directories(Scratch);
        setenv("VUX_CONFIG", (Scratch + "/VUX.cfg").c_str(), 1);
        Saved_Folder = QDir::currentPath();

        tMain_Form_Options Options;
        Options.Program_Dir = VUX_BIN_DIR;
        Form = std::make_unique<TMain_Form>(&Dialogs, Options);
        Form->show();
    }
    void TearDown() override {
        if (Form) {
            if (Form->Host().Execution.In_Execution)
                Form->Pause1->trigger();
            Form->close();
            Form.reset();
        }
        if (!Saved_Folder.isEmpty())
            QDir::setCurrent(Saved_Folder); // opening the script moved into its folder
        unsetenv("VUX_CONFIG");
        if (!Scratch.empty())
            std::filesystem::remove_all(Scratch);
    }

    // Lets the machine run (starting it when it is stopped and no start is pending) until Done
    // holds or Timeout_Ms has passed, then pauses it. Returns Done().
    bool Run_Until(const std::function<bool()>& Done, int Timeout_Ms = 5000) {
        TExecution_Control& Execution = Form->Host().Execution;
        QElapsedTimer Clock;
        Clock.start();
        bool Finished = false;
        QTimer Poll;
        Poll.setInterval(20);
        QObject::connect(&Poll, &QTimer::timeout, [&] {
            if (!Execution.In_Execution)
                return; // not started yet
            if (Done() || Clock.elapsed() > Timeout_Ms) {
                Poll.stop();
                Finished = true;
                Form->Pause1->trigger();
            }
        });
        Poll.start();
        if (!Execution.In_Execution && !Execution.Start_Execution)
            Form->Execute1->trigger(); // returns once paused
        if (!QTest::qWaitFor([&] { return Finished && !Execution.In_Execution; }, Timeout_Ms + 5000))
            ADD_FAILURE() << "the machine did not pause";
        return Done();
    }

    // The VDM-1 memory as the host's views read it (through the board, which owns CC00h-CFFFh).
    std::vector<std::string> Screen() const {
        uint8_t Display[Screen_Size];
        for (int I = 0; I < Screen_Size; ++I)
            Form->Host().Registry.Examine_Memory(Screen_Address + I, Display[I]);
        return Screen_Text(Display);
    }

    // The console window the board opened, and its keyboard buffer and screen panel.
    QWidget* Console() const {
        for (QWidget* W : QApplication::topLevelWidgets())
            if (W->windowTitle() == "Processor Technology SOL-20")
                return W;
        return nullptr;
    }

    TKept_Dialogs Dialogs;
    std::unique_ptr<TMain_Form> Form;
    std::string Scratch;
    QString Saved_Folder;
};

// The pixels of screen cell (Line, Column) in Shot, a grab of the screen's client area showing
// the display's picture (64 cells of Cell_Width plus 2 pixels by 16 cells of Cell_Height plus
// 2) stretched over it, against the glyph Code drawn by Set. Returns the number of pixels whose
// brightness differs (sampled at the middle of each stretched picture pixel).
int Cell_Mismatches(const QImage& Shot, TVUX_Character_Set& Set, int Line, int Column, int Code) {
    const int Cell_Width = Set.Width(0), Cell_Height = Set.Height();
    const int Picture_Width = Screen_Columns * Cell_Width + 2;
    const int Picture_Height = Screen_Lines * Cell_Height + 2;
    QImage Glyph(Cell_Width, Cell_Height, QImage::Format_RGB32);
    Glyph.fill(Qt::black);
    {
        QPainter Painter(&Glyph);
        Set.Draw(reinterpret_cast<uintptr_t>(&Painter), 0, 0, Code);
    }
    int Mismatches = 0;
    for (int Y = 0; Y < Cell_Height; ++Y)
        for (int X = 0; X < Cell_Width; ++X) {
            const double Picture_X = Column * Cell_Width + 1 + X + 0.5;
            const double Picture_Y = Line * Cell_Height + 1 + Y + 0.5;
            const int Shot_X = static_cast<int>(Picture_X * Shot.width() / Picture_Width);
            const int Shot_Y = static_cast<int>(Picture_Y * Shot.height() / Picture_Height);
            const bool Lit = qGray(Shot.pixel(Shot_X, Shot_Y)) > 127;
            const bool Expected = qGray(Glyph.pixel(X, Y)) > 127;
            Mismatches += Lit != Expected;
        }
    return Mismatches;
}

TEST_F(Machine_GUI_Test, Typed_Commands_Answer_On_The_Screen_In_The_Character_Set_Glyphs) {
    Form->Open_Emulator(Example_Dir() + "/sol20.vux");
    ASSERT_TRUE(Dialogs.Messages.empty()) << Dialogs.Messages.front();
    QWidget* Window = Console();
    ASSERT_NE(Window, nullptr) << "no console window";
    auto* Buffer = Window->findChild<QLineEdit*>("Buffer");
    auto* Screen_Panel = Window->findChild<QWidget*>("Screen_Panel");
    ASSERT_NE(Buffer, nullptr);
    ASSERT_NE(Screen_Panel, nullptr);

    // The script's RUN starts the monitor: banner and prompt.
    EXPECT_TRUE(Run_Until([&] { return Screen() == Startup_Screen(); })) << Screen()[0];

    // Typed while the machine is paused, the keys wait in the keyboard buffer. Small letters,
    // a rubbed-out character (Backspace gives the Sol-20's DEL) and RETURN.
    QTest::keyClicks(Buffer, "e 100 48 49");
    QTest::keyClick(Buffer, Qt::Key_Return);
    QTest::keyClicks(Buffer, "d 100x");
    QTest::keyClick(Buffer, Qt::Key_Backspace);
    QTest::keyClick(Buffer, Qt::Key_Return);
    EXPECT_FALSE(Buffer->text().isEmpty());

    std::vector<std::string> Expected = Startup_Screen();
    Expected[2] = "MON> E 100 48 49";
    Expected[3] = "MON> D 100";
    for (int L = 0; L < 8; ++L)
        Expected[4 + L] = L == 0 ? Dump_Line(0x100, {0x48, 0x49}) : Dump_Line(0x100 + 16 * L);
    Expected[12] = "MON>";
    EXPECT_TRUE(Run_Until([&] { return Screen() == Expected; }));
    const std::vector<std::string> Shown = Screen();
    for (int L = 0; L < Screen_Lines; ++L)
        EXPECT_EQ(Shown[L], Expected[L]) << "line " << L;
    EXPECT_TRUE(Buffer->text().isEmpty()) << "the monitor left keys unread";

    // The pixels: the screen panel is made twice the size of the display's picture, so that
    // each picture pixel covers two by two panel pixels (the comparison samples the middle of
    // each picture pixel, so it also holds at any other size not below the picture's).
    TCharacter_Set_Owner Glyphs;
    ASSERT_NE(Glyphs.Set, nullptr);
    // The display finds its character generator "6574" beside its library (the example folder
    // has no file of that name to take its place).
    ASSERT_FALSE(File_Exists(Example_Dir() + "/6574.c"));
    Glyphs.Set->Load(VUX_BIN_DIR "/6574.c");
    ASSERT_GT(Glyphs.Set->Height(), 0);
    const QSize Picture(Screen_Columns * Glyphs.Set->Width(0) + 2,
                        Screen_Lines * Glyphs.Set->Height() + 2);
    for (int Try = 0; Try < 3 && Screen_Panel->size() != 2 * Picture; ++Try) {
        Window->resize(Window->size() + 2 * Picture - Screen_Panel->size());
        QTest::qWait(50);
    }
    EXPECT_EQ(Screen_Panel->size(), 2 * Picture);
    ASSERT_GE(Screen_Panel->width(), Picture.width());
    ASSERT_GE(Screen_Panel->height(), Picture.height());
    const QImage Shot = Screen_Panel->grab().toImage();

    // Every cell of the banner line and of the two typed lines, blanks included, and a cell
    // that must be blank; the lit cells must have lit something.
    int Lit_Cells = 0;
    for (int L : {0, 2, 3}) {
        const std::string& Text = Expected[L];
        for (int C = 0; C < 20; ++C) {
            const int Code = C < static_cast<int>(Text.size()) ? Text[C] : ' ';
            SCOPED_TRACE("line " + std::to_string(L) + " column " + std::to_string(C));
            EXPECT_EQ(Cell_Mismatches(Shot, *Glyphs.Set, L, C, Code), 0);
            if (Code != ' ' && Glyphs.Set->Has_Glyph(Code))
                ++Lit_Cells;
        }
    }
    EXPECT_GT(Lit_Cells, 30);
    // A cell with the wrong glyph does not pass: "V" is not "U".
    EXPECT_GT(Cell_Mismatches(Shot, *Glyphs.Set, 0, 0, 'U'), 0);
}

} // namespace
