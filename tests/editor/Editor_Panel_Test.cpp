// The editor panel under the offscreen platform, inside a main window whose actions hold
// the usual shortcuts: prefixes win over shortcuts, Tab stays in the panel, a drag held
// outside the panel scrolls on a 200 ms single-shot timer until the button is released,
// Qt key events become the right characters, focus shows and hides the caret, and the owner
// hears about "&Undo" and the modified mark.
#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMainWindow>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include "editor/gui/Editor_Panel.h"

namespace {

// The window around the panel, as far as the panel can see it: it records every call.
class Recording_Owner : public TEditor_Owner {
public:
    void Notify(int32_t Code) override { Codes.push_back(Code); }
    void Open_File(const std::string& Name) override { Calls.push_back("Open_File " + Name); }
    void Include_File() override { Calls.push_back("Include_File"); }
    void Save_File() override { Calls.push_back("Save_File"); }
    void Find() override { Calls.push_back("Find"); }
    void Replace() override { Calls.push_back("Replace"); }
    void Undo() override {
        Calls.push_back("Undo");
        if (Panel != nullptr) Panel->Undo();
    }
    bool Key_Down(const tKey_Stroke& K) override {
        Calls.push_back("Key_Down");
        return K.Key == Key_Escape; // the window takes Escape
    }
    void Focus_Gained() override { Calls.push_back("Focus_Gained"); }
    void Undo_State(bool Can_Undo, bool Modified) override {
        States.push_back(std::string(Can_Undo ? "undo" : "no undo") +
                         (Modified ? " modified" : " clean"));
    }
    int Count(const std::string& Call) const {
        return static_cast<int>(std::count(Calls.begin(), Calls.end(), Call));
    }

    TEditor_Panel* Panel = nullptr;
    std::vector<int32_t> Codes;
    std::vector<std::string> Calls;
    std::vector<std::string> States;
};

struct Panel_Fixture : ::testing::Test {
    Panel_Fixture() {
        auto* Central = new QWidget;
        auto* Layout = new QVBoxLayout(Central);
        Field = new QLineEdit;
        Panel = new TEditor_Panel(&Owner);
        Owner.Panel = Panel;
        Layout->addWidget(Field);
        Layout->addWidget(Panel);
        Main.setCentralWidget(Central);
        // The window's own shortcuts.
        for (const char* Key : {"Ctrl+C", "Ctrl+X", "Ctrl+V", "Ctrl+F", "Ctrl+R", "F3"}) {
            auto* A = new QAction(QString::fromLatin1(Key), &Main);
            A->setShortcut(QKeySequence(QString::fromLatin1(Key)));
            QObject::connect(A, &QAction::triggered, [this, Key] { Actions.push_back(Key); });
            Main.addAction(A);
        }
        Panel->setMinimumSize(20 * Panel->Cell_Width(), 10 * Panel->Cell_Height());
        Main.resize(30 * Panel->Cell_Width(), 14 * Panel->Cell_Height());
        Main.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&Main));
        auto B = std::make_unique<tLine_Buffer>();
        for (int I = 1; I <= 100; ++I)
            B->Append("line " + std::to_string(I));
        Panel->Editor.Set_Buffer(std::move(B));
        Panel->setFocus();
        QApplication::processEvents();
    }
    ~Panel_Fixture() override { Owner.Panel = nullptr; }

    void Key(Qt::Key K, Qt::KeyboardModifiers M = Qt::NoModifier) { QTest::keyClick(Panel, K, M); }
    void Mouse(QEvent::Type Type, QPoint At, Qt::MouseButton Button, Qt::MouseButtons Held) {
        QMouseEvent E(Type, QPointF(At), Panel->mapToGlobal(QPointF(At)), Button, Held,
                      Qt::NoModifier);
        QApplication::sendEvent(Panel, &E);
    }
    std::string Line(int32_t N) { return Panel->Editor.Fetch_Line(N); }

    QMainWindow Main;
    QLineEdit* Field = nullptr;
    Recording_Owner Owner;
    TEditor_Panel* Panel = nullptr;
    std::vector<std::string> Actions;
};

TEST_F(Panel_Fixture, A_Pending_Prefix_Takes_The_Key_A_Window_Shortcut_Would_Take) {
    // Without a prefix the window's action has Ctrl+R.
    Key(Qt::Key_R, Qt::ControlModifier);
    EXPECT_EQ(Actions, std::vector<std::string>{"Ctrl+R"});
    EXPECT_EQ(Owner.Count("Include_File"), 0);

    Key(Qt::Key_K, Qt::ControlModifier);
    EXPECT_TRUE(Panel->Control_K);
    Key(Qt::Key_R, Qt::ControlModifier);
    EXPECT_EQ(Owner.Count("Include_File"), 1);
    EXPECT_EQ(Actions.size(), 1u) << "the action took Ctrl+R after Ctrl+K";
    EXPECT_FALSE(Panel->Prefix_Pending());

    // Ctrl+Q Ctrl+C goes to the end instead of copying; Ctrl+Q Ctrl+F finds.
    Key(Qt::Key_Q, Qt::ControlModifier);
    Key(Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(Actions.size(), 1u);
    EXPECT_EQ(Panel->Editor.Cursor_Line(), 101);
    Key(Qt::Key_Q, Qt::ControlModifier);
    Key(Qt::Key_F, Qt::ControlModifier);
    EXPECT_EQ(Owner.Count("Find"), 1);
    EXPECT_EQ(Actions.size(), 1u);
}

TEST_F(Panel_Fixture, Tab_Stays_In_The_Panel_And_Inserts_A_Tab) {
    Key(Qt::Key_Tab);
    EXPECT_TRUE(Panel->hasFocus());
    EXPECT_FALSE(Field->hasFocus());
    EXPECT_EQ(Line(1), "\tline 1");
    // Ctrl+I types the same.
    Key(Qt::Key_I, Qt::ControlModifier);
    EXPECT_EQ(Line(1), "\t\tline 1");
}

// Qt key events with and without a control character in their text.
TEST_F(Panel_Fixture, Control_Letters_Work_With_Or_Without_Their_Control_Character) {
    // Ctrl+Y deletes the line whatever the platform put in text().
    struct Case {
        const char* Text;
        const char* First_Line_After;
    };
    for (const Case& C : {Case{"", "line 2"}, Case{"\x19", "line 3"}}) {
        QKeyEvent Press(QEvent::KeyPress, Qt::Key_Y, Qt::ControlModifier,
                        QString::fromLatin1(C.Text));
        QApplication::sendEvent(Panel, &Press);
        EXPECT_EQ(Line(1), C.First_Line_After) << "Ctrl+Y with text '" << C.Text << "'";
    }
    // Ctrl+K I (the I as Ctrl+I) indents the selection instead of typing a tab.
    Panel->Editor.Position_Cursor(3, 1);
    Key(Qt::Key_K, Qt::ControlModifier);
    Key(Qt::Key_L);
    Key(Qt::Key_K, Qt::ControlModifier);
    Key(Qt::Key_I, Qt::ControlModifier);
    EXPECT_EQ(Line(3), " line 5");
    // Ctrl+K U as Shift+U.
    Key(Qt::Key_K, Qt::ControlModifier);
    QTest::keyClick(Panel, 'U', Qt::ShiftModifier);
    EXPECT_EQ(Line(3), "line 5");
    // The window's hook sees every key first and may take one.
    const size_t Hooked = Owner.Count("Key_Down");
    Key(Qt::Key_Escape);
    EXPECT_EQ(static_cast<size_t>(Owner.Count("Key_Down")), Hooked + 1);
}

TEST_F(Panel_Fixture, A_Drag_Held_Below_The_Panel_Scrolls_Every_200_ms_Until_Released) {
    const QTimer& Timer = Panel->Auto_Scroll_Timer();
    EXPECT_TRUE(Timer.isSingleShot());
    EXPECT_EQ(Timer.interval(), 200);
    QSignalSpy Steps(&Timer, &QTimer::timeout);

    const int CH = Panel->Cell_Height();
    Mouse(QEvent::MouseButtonPress, QPoint(4, CH / 2), Qt::LeftButton, Qt::LeftButton);
    Mouse(QEvent::MouseMove, QPoint(4, Panel->height() + 3), Qt::NoButton, Qt::LeftButton);
    const int32_t First = Panel->Editor.Screen_Line;
    EXPECT_TRUE(Timer.isActive());
    EXPECT_TRUE(Panel->Editor.Selection);

    QTRY_COMPARE_WITH_TIMEOUT(Steps.count(), 3, 5000);
    // One line per step, and the timer started again after each.
    EXPECT_EQ(Panel->Editor.Screen_Line, First + 3);
    EXPECT_TRUE(Timer.isActive());

    Mouse(QEvent::MouseButtonRelease, QPoint(4, Panel->height() + 3), Qt::LeftButton, Qt::NoButton);
    EXPECT_FALSE(Timer.isActive());
    EXPECT_TRUE(Panel->Editor.Selection_Is_Frozen);
    const int32_t Stopped = Panel->Editor.Screen_Line;
    QTest::qWait(3 * 200);
    EXPECT_EQ(Steps.count(), 3);
    EXPECT_EQ(Panel->Editor.Screen_Line, Stopped);
    // The frozen selection runs from the press to the line last reached.
    int32_t FL, LL, FC, LC;
    Panel->Editor.Get_Selection_Range(FL, LL, FC, LC);
    EXPECT_EQ(FL, 1);
    EXPECT_EQ(LL, Panel->Editor.Cursor_Line());
    EXPECT_GT(LL, Panel->Editor.Max_Row);
}

TEST_F(Panel_Fixture, Moving_Back_Inside_Or_Without_The_Button_Stops_The_Timer) {
    const int CH = Panel->Cell_Height();
    Mouse(QEvent::MouseButtonPress, QPoint(4, CH / 2), Qt::LeftButton, Qt::LeftButton);
    Mouse(QEvent::MouseMove, QPoint(4, -5), Qt::NoButton, Qt::LeftButton);
    EXPECT_TRUE(Panel->Auto_Scroll_Timer().isActive());
    Mouse(QEvent::MouseMove, QPoint(4, 3 * CH), Qt::NoButton, Qt::LeftButton);
    EXPECT_FALSE(Panel->Auto_Scroll_Timer().isActive());
    Mouse(QEvent::MouseMove, QPoint(4, Panel->height() + 3), Qt::NoButton, Qt::LeftButton);
    EXPECT_TRUE(Panel->Auto_Scroll_Timer().isActive());
    Mouse(QEvent::MouseMove, QPoint(4, Panel->height() + 3), Qt::NoButton, Qt::NoButton);
    EXPECT_FALSE(Panel->Auto_Scroll_Timer().isActive());
}

TEST_F(Panel_Fixture, Focus_Shows_The_Caret_And_The_Owner_Hears_About_Undo_And_Changes) {
    EXPECT_EQ(Panel->cursor().shape(), Qt::IBeamCursor);
    EXPECT_TRUE(Panel->Caret_Shown());
    Field->setFocus();
    QApplication::processEvents();
    EXPECT_FALSE(Panel->Caret_Shown());
    Owner.Calls.clear();
    Panel->setFocus();
    QApplication::processEvents();
    EXPECT_TRUE(Panel->Caret_Shown());
    EXPECT_EQ(Owner.Count("Focus_Gained"), 1);
    // The caret stands at the cursor.
    Key(Qt::Key_Down);
    Key(Qt::Key_End);
    EXPECT_EQ(Panel->Caret_Rect().topLeft(), QPoint(6 * Panel->Cell_Width(), Panel->Cell_Height()));

    Owner.States.clear();
    QTest::keyClicks(Panel, "ab");
    EXPECT_EQ(Owner.States, std::vector<std::string>{"undo modified"});
    Key(Qt::Key_Z, Qt::ControlModifier);
    Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Owner.Count("Undo"), 2);
    EXPECT_EQ(Line(2), "line 2");
    // The two moves are still in the log.
    Key(Qt::Key_Z, Qt::ControlModifier);
    Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Owner.States.back(), "no undo clean");
    EXPECT_NE(std::find(Owner.Codes.begin(), Owner.Codes.end(), 0), Owner.Codes.end());
}

} // namespace

// The application lives on main's stack so it ends before Qt's own statics do.
int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication Application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
