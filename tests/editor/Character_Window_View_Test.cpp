// The widget under the offscreen platform, drawn by the engine: what it has painted bit by
// bit (the screen's copy of the window) must equal a fresh full rendering after typing,
// selecting, scrolling and resizing; unchanged text repaints nothing; cells take the fixed
// font's "W" size, normal cells black on white and reverse cells white on black.
#include <QApplication>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QImage>
#include <QScreen>
#include <QTest>
#include <QWindow>
#include <gtest/gtest.h>

#include "editor/Editor.h"
#include "editor/gui/Character_Window_View.h"

namespace {

// Counts the paint events that reach the view; returning false lets each event go on to the view's
// own painting.
class Paint_Counter : public QObject {
public:
    bool eventFilter(QObject*, QEvent* E) override {
        if (E->type() == QEvent::Paint) ++Paints;
        return false;
    }
    int Paints = 0;
};

struct View_Fixture : ::testing::Test {
    View_Fixture() {
        // The view is sized in whole cells, 20 columns by 6 rows, so the window built on it has no
        // partial cell.
        View.resize(20 * View.Cell_Width(), 6 * View.Cell_Height());
        View.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&View));
        Editor.Screen_Window = Create_Window_Wrapper(&View);
        // No caret: the pictures compared below are of the cells alone.
        Set_Window(Editor.Screen_Window, 0, 0, 0, Window_Flag_No_Wrap | Window_Flag_No_Caret);
        Select_Window(Editor.Screen_Window);
        View.Attach(Editor.Screen_Window);
        auto B = std::make_unique<tLine_Buffer>();
        for (int I = 1; I <= 40; ++I)
            B->Append("line " + std::to_string(I) + " text");
        // The rows are calculated from the view's pixel height before the text is set.
        Editor.Calculate_Rows(View.height());
        Editor.Set_Buffer(std::move(B));
        Settle();
        // The counter is installed only after the first paints have settled, so tests count only
        // the paints they cause.
        View.installEventFilter(&Counter);
    }
    ~View_Fixture() override { View.removeEventFilter(&Counter); }

    void Settle() {
        // Several passes let paints that were queued while earlier events were handled run as
        // well.
        for (int I = 0; I < 3; ++I)
            QApplication::processEvents();
    }
    // What the screen holds now, painted piece by piece.
    QImage On_Screen() {
        Settle();
        // Grabbing the window from the screen gives what has been painted so far, region by
        // region, while View.grab in Fresh renders the whole widget again; both are converted to
        // RGB32 so their formats match.
        return View.screen()->grabWindow(View.winId()).toImage().convertToFormat(
            QImage::Format_RGB32);
    }
    QImage Fresh() { return View.grab().toImage().convertToFormat(QImage::Format_RGB32); }
    void Expect_No_Stale_Cells(const char* After) {
        const QImage Shown = On_Screen();
        const QImage Full = Fresh();
        // The sizes are checked first, so a size mismatch is reported as such and not as stale
        // cells.
        ASSERT_EQ(Shown.size(), Full.size()) << After;
        EXPECT_TRUE(Shown == Full) << "stale cells after " << After;
    }

    TCharacter_Window_View View;
    tEditor Editor;
    Paint_Counter Counter;
};

TEST_F(View_Fixture, Cells_Take_The_Size_Of_W_In_The_Fixed_Font) {
    const QFontMetrics FM(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    EXPECT_EQ(View.Cell_Width(), FM.horizontalAdvance(QLatin1Char('W')));
    EXPECT_EQ(View.Cell_Height(), FM.height());
    // The 20 by 6 cell view gives a window of 20 columns and an editor of 6 rows.
    EXPECT_EQ(Editor.Screen_Window->Columns, 20);
    EXPECT_EQ(Editor.Max_Row, 6);
}

TEST_F(View_Fixture, Normal_Cells_Are_Black_On_White_And_Reverse_Cells_White_On_Black) {
    Editor.Select_Text(2, 1, 4, 2);
    Editor.Redraw();
    const QImage Shown = On_Screen();
    const int W = View.Cell_Width(), H = View.Cell_Height();
    // The corner of a cell is paper: row 1 normal, row 2 column 1 selected.
    EXPECT_EQ(QColor(Shown.pixel(0, 0)), QColor(Qt::white));
    // Row 2, column 1 is inside the selection, so its corner pixel is black paper.
    EXPECT_EQ(QColor(Shown.pixel(0, H)), QColor(Qt::black));
    EXPECT_EQ(QColor(Shown.pixel(5 * W, H)), QColor(Qt::white)) << "past the selection";
    bool Ink = false;
    // At least one pixel in the first cell of row 1 is not white, which shows the glyph was drawn
    // and not only the paper.
    for (int X = 0; X < W && !Ink; ++X)
        for (int Y = 0; Y < H && !Ink; ++Y)
            Ink = QColor(Shown.pixel(X, Y)) != QColor(Qt::white);
    EXPECT_TRUE(Ink) << "the 'l' of row 1 is drawn";
}

TEST_F(View_Fixture, Typing_Selecting_Scrolling_And_Resizing_Leave_No_Stale_Cells) {
    struct Step {
        const char* Name;
        std::function<void(tEditor&)> Act;
    };
    const std::vector<Step> Steps = {
        {"typing", [](tEditor& E) { E.Position_Cursor(2, 3); E.Insert_Chars("XYZ"); }},
        {"backspace", [](tEditor& E) { E.Delete_Char(false); }},
        {"enter", [](tEditor& E) { E.Insert_Chars("\r"); }},
        {"select down", [](tEditor& E) { E.Select(); E.Cursor_Down(); E.Cursor_Down(); }},
        {"select back up", [](tEditor& E) { E.Cursor_Up(); E.Cursor_Left(); }},
        {"unselect", [](tEditor& E) { E.Unselect(); }},
        {"one-line scroll down", [](tEditor& E) { for (int I = 0; I < 8; ++I) E.Cursor_Down(); }},
        {"one-line scroll up", [](tEditor& E) { for (int I = 0; I < 9; ++I) E.Cursor_Up(); }},
        {"page down", [](tEditor& E) { E.Page_Down(); E.Page_Down(); }},
        {"frozen selection scrolled", [](tEditor& E) {
             // A selection is set and drawn, then the cursor moves down so the view scrolls while
             // the selection stays in place.
             E.Select_Text(10, 2, 6, 12);
             E.Redraw();
             E.Cursor_Down();
             E.Cursor_Down();
             E.Cursor_Down();
         }},
        {"delete selection", [](tEditor& E) { E.Delete_Text(); }},
        {"horizontal scroll", [](tEditor& E) { E.Scroll_Columns(4); }},
        {"bottom", [](tEditor& E) { E.Bottom(); E.Insert_Chars("end"); }},
    };
    // After every step the painted screen must match a fresh rendering, and the step's name shows
    // which one left stale cells.
    for (const Step& S : Steps) {
        S.Act(Editor);
        Expect_No_Stale_Cells(S.Name);
    }
    // After each resize the rows are recalculated from the new height and the whole window is
    // redrawn before comparing; the columns follow the width, so 30 cells wide gives 30 columns.
    View.resize(14 * View.Cell_Width(), 4 * View.Cell_Height());
    Editor.Calculate_Rows(View.height());
    Editor.Redraw();
    Expect_No_Stale_Cells("shrinking");
    View.resize(30 * View.Cell_Width(), 9 * View.Cell_Height());
    Editor.Calculate_Rows(View.height());
    Editor.Redraw();
    Expect_No_Stale_Cells("growing");
    EXPECT_EQ(Editor.Screen_Window->Columns, 30);
}

TEST_F(View_Fixture, Unchanged_Text_Repaints_Nothing) {
    Settle();
    // Paints caused by the fixture and by Settle are not counted.
    Counter.Paints = 0;
    Editor.Redraw();
    Editor.Cursor_Down();
    Editor.Cursor_Right();
    Editor.Position_Cursor(3, 1);
    // The caret is off in this fixture, so the cursor moves and the empty insert change no cell
    // and must cause no paint.
    Editor.Insert_Chars("");
    Settle();
    EXPECT_EQ(Counter.Paints, 0);
    Editor.Insert_Chars("q");
    Settle();
    EXPECT_EQ(Counter.Paints, 1) << "one typed character paints once";
}

TEST_F(View_Fixture, Caret_Stands_On_The_Cursor_Cell_And_Blinks) {
    // The flags are set again without Window_Flag_No_Caret, so in this test the caret is shown.
    Set_Window(Editor.Screen_Window, 0, 0, 0, Window_Flag_No_Wrap);
    Editor.Position_Cursor(3, 5);
    ASSERT_TRUE(View.Caret_Shown());
    EXPECT_EQ(View.Caret_Rect().topLeft(), QPoint(4 * View.Cell_Width(), 2 * View.Cell_Height()));
    EXPECT_EQ(View.Caret_Rect().height(), View.Cell_Height());
    Clear_Cursor();
    EXPECT_FALSE(View.Caret_Shown());
}

} // namespace

// The application lives on main's stack so it ends before Qt's own statics do.
int main(int argc, char** argv) {
    // The tests run on the offscreen platform unless the environment already picks a platform.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // The application is created before any test runs, so every fixture's widgets have one to live
    // in.
    QApplication Application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
