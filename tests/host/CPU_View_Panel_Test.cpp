// The main window's disassembly and stack lists under QTest (offscreen), on the real 8080 with
// the hello program: what they show, the keys and the scroll bar, the popups and their Goto
// dialogs, the source page falling back to the disassembly, and the immediate-mode field.
#include <QAbstractSlider>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include "host/gui/CPU_View_Panel.h"
#include "host/gui/Main_Form.h"
#include "tests/host/Host_Test_Support.h"

namespace {

// The hello example's program: copies "HELLO, WORLD" to 0040h and halts.
const char Hello[] = "\x21\x12\x00\x11\x40\x00\x7E\xB7\xCA\x11\x00\x12\x23\x13\xC3\x06\x00\x76"
                     "HELLO, WORLD";

class CPU_View_Panel_Test : public ::testing::Test {
protected:
    // One QApplication serves the whole suite and is created only if none exists yet. Argc and
    // Argv are static because QApplication keeps referring to them for as long as it lives.
    static void SetUpTestSuite() {
        if (QApplication::instance() == nullptr) {
            static int Argc = 1;
            static char Name[] = "host_gui_tests";
            static char* Argv[] = {Name, nullptr};
            App = new QApplication(Argc, Argv);
        }
    }
    // If an application already existed before the suite, App stays null and this delete does
    // nothing.
    static void TearDownTestSuite() {
        delete App;
        App = nullptr;
    }
    static inline QApplication* App = nullptr;

    void SetUp() override {
        if (!Have_Plugin("I8080.so") || !Have_Plugin("VUXMemory.so"))
            GTEST_SKIP() << "I8080.so or VUXMemory.so not built";
        // VUX_CONFIG is pointed at the scratch folder before the form is built, and TearDown
        // unsets it after the form is gone.
        setenv("VUX_CONFIG", (Scratch.Path + "/VUX.cfg").c_str(), 1);
        // The length constructor keeps the zero bytes inside the program (the LXI operands), which
        // a plain C-string copy would cut at the first one. The literal's own terminator is
        // dropped and one zero is appended, so the file holds 18 code bytes, 12 letters and a
        // closing zero.
        Scratch.Write("hello.bin", std::string(Hello, sizeof Hello - 1) + '\0');
        // RAM covers 0-FFFF with the program at 0, the CPU talks only to it, and HIGH FFFF bounds
        // the views, as the Goto test below shows by clamping 123456 to FFFF.
        const std::string Script = Scratch.Write(
            "hello.vux", "LOAD \"VUXMemory.dll\" /NAME=RAM \"RANGE=0-FFFF BIN=hello.bin@0\"\n"
                         "LOAD I8080 /NAME=CPU\nDISCONNECT CPU \"DEFAULT MEMORY\"\n"
                         "CONNECT CPU RAM\nRADIX 16\nHIGH FFFF\n");
        tMain_Form_Options Options;
        Options.Program_Dir = VUX_BIN_DIR;
        Options.Default_Memory_Library = "VUXMemory";
        Form = std::make_unique<TMain_Form>(&Dialogs, Options);
        Form->show();
        // The window is shown and exposed before the emulator opens, so the key and mouse clicks
        // in the tests reach a visible form.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Form.get()));
        Form->Open_Emulator(Script);
        // Messages[0] is only evaluated when the assertion fails, which is exactly when the vector
        // is non-empty.
        ASSERT_TRUE(Dialogs.Messages.empty()) << Dialogs.Messages[0];
    }
    void TearDown() override {
        Form.reset();
        unsetenv("VUX_CONFIG");
    }

    // Collects the visible text of every row, top to bottom.
    static std::vector<std::string> Lines(QListWidget* L) {
        std::vector<std::string> Out;
        for (int I = 0; I < L->count(); ++I)
            Out.push_back(L->item(I)->text().toStdString());
        return Out;
    }
    // Gives an empty string for an empty list, so a comparison fails instead of reading a missing
    // item.
    std::string First_Line() const {
        return Form->Disassembly_List->count() > 0
                   ? Form->Disassembly_List->item(0)->text().toStdString()
                   : std::string();
    }
    // Gives a reference to the host's first disassembled address, so tests can check where keys
    // and the scroll bar moved the listing.
    int64_t& Top() { return Form->Host().Execution.Disassembly_Top; }
    void Key(int K, Qt::KeyboardModifiers Modifiers = Qt::NoModifier) {
        QTest::keyClick(Form->Disassembly_List, static_cast<Qt::Key>(K), Modifiers);
    }
    // Triggers Entry, which opens the "Goto Address" dialog; types Text and presses OK.
    // Returns the text the dialog opened with.
    std::string Goto(QAction* Entry, const QString& Text) {
        // Stays "(no dialog)" when no modal dialog appears, and the lambda then returns without
        // touching anything.
        std::string Opened = "(no dialog)";
        // The timer is armed before the trigger because only the dialog's modal event loop gets to
        // run it. The lambda reads the opening text, types the new one and clicks OK, which ends
        // that loop.
        QTimer::singleShot(0, Form.get(), [&] {
            auto* Dialog = qobject_cast<TGoto_Address_Dialog*>(QApplication::activeModalWidget());
            if (Dialog == nullptr)
                return;
            auto* Box = Dialog->findChild<QComboBox*>("Address_Box");
            Opened = Box->currentText().toStdString();
            Box->setEditText(Text);
            Dialog->OK_Button()->click();
        });
        Entry->trigger();
        return Opened;
    }

    TScratch_Folder Scratch;
    TRecording_Dialogs Dialogs;
    std::unique_ptr<TMain_Form> Form;
};

TEST_F(CPU_View_Panel_Test, The_Lists_Follow_The_CPU) {
    const auto Listing = Lines(Form->Disassembly_List);
    ASSERT_GE(Listing.size(), 4u);
    EXPECT_THAT(std::vector<std::string>(Listing.begin(), Listing.begin() + 4),
                ::testing::ElementsAre("0000: 211200   LXI H,0012H", "0003: 114000   LXI D,0040H",
                                       "0006: 7E       MOV A,M", "0007: B7       ORA A"));
    // As many lines as the list shows.
    EXPECT_EQ(static_cast<int>(Listing.size()), Form->CPU_Views->Visible_Lines());
    // The scroll bar always spans 0..10000, whatever the size of the address space.
    EXPECT_EQ(Form->ScrollBar1->minimum(), 0);
    EXPECT_EQ(Form->ScrollBar1->maximum(), 10000);

    // Two steps run the two LXI instructions, so PC is 0006 and the listing starts there.
    Form->StepInto1->trigger();
    Form->StepInto1->trigger();
    EXPECT_EQ(First_Line(), "0006: 7E       MOV A,M");
    const auto Stack = Lines(Form->Stack_List);
    ASSERT_EQ(Stack.size(), 1001u);
    // Byte 21h is shown both in hex and as the character '!'.
    EXPECT_EQ(Stack[0], "0000: 21  !");

    // The immediate-mode field: Enter runs the line and empties the field.
    QTest::keyClicks(Form->Immediate_Mode_Edit, "MVI A,42H");
    QTest::keyClick(Form->Immediate_Mode_Edit, Qt::Key_Return);
    EXPECT_TRUE(Form->Immediate_Mode_Edit->text().isEmpty());
    EXPECT_EQ(Lines(Form->CPU_Status)[0], "A     42");
    EXPECT_EQ(First_Line(), "0006: 7E       MOV A,M"); // PC is back where it was
    // A line with an error is shown through the dialogs and stays in the field for "Run".
    Form->Immediate_Mode_Edit->setText("FOO BAR");
    // Run reports the error and leaves the faulty line in the field.
    Form->Runimmediate1->trigger();
    EXPECT_THAT(Dialogs.Messages, ::testing::ElementsAre("Illegal instruction: FOO BAR"));
    EXPECT_EQ(Form->Immediate_Mode_Edit->text(), "FOO BAR");
}

TEST_F(CPU_View_Panel_Test, Keys_And_The_Scroll_Bar_Move_The_Listing) {
    Form->StepInto1->trigger();
    Form->StepInto1->trigger();
    Key(Qt::Key_PageUp, Qt::ControlModifier);
    EXPECT_EQ(First_Line(), "0000: 211200   LXI H,0012H");

    // Disassembly_Next is the address after the last shown line, and PageDown makes it the new
    // top.
    const int64_t Next = Form->CPU_Views->Views.Disassembly_Next;
    Key(Qt::Key_PageDown);
    EXPECT_EQ(Top(), Next);
    Key(Qt::Key_PageUp);
    // PageUp goes back by one screen's worth of bytes, but never below address 0.
    EXPECT_EQ(Top(), std::max<int64_t>(0, Next - Form->CPU_Views->Visible_Lines()));

    Key(Qt::Key_End, Qt::ControlModifier);
    // Ctrl+End shows FFFF alone, since nothing follows it under HIGH.
    EXPECT_THAT(Lines(Form->Disassembly_List), ::testing::ElementsAre("FFFF: 00       NOP"));
    EXPECT_EQ(Form->ScrollBar1->value(), 10000);
    Key(Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(First_Line(), "0000: 211200   LXI H,0012H");
    EXPECT_EQ(Form->ScrollBar1->value(), 0);

    // Down on the last line moves the listing by one instruction; Up on the first by a byte.
    Form->Disassembly_List->setCurrentRow(Form->Disassembly_List->count() - 1);
    // The first line at 0000 is the 3-byte LXI, so scrolling by one instruction makes 0003 the
    // top.
    Key(Qt::Key_Down);
    EXPECT_EQ(First_Line(), "0003: 114000   LXI D,0040H");
    Form->Disassembly_List->setCurrentRow(0);
    // Stepping back a single byte from 0003 lands inside the LXI's operand, where byte 00 decodes
    // as NOP.
    Key(Qt::Key_Up);
    EXPECT_EQ(First_Line(), "0002: 00       NOP");
    EXPECT_EQ(Form->Disassembly_List->currentRow(), 0);

    // Plain Home and End only move the selection.
    Key(Qt::Key_End);
    EXPECT_EQ(Top(), 2);

    // The scroll bar's 0..10000 range is mapped onto 0..FFFF. A single step adds one instruction,
    // 3 bytes here. A drag takes effect only on release: 5000 of 10000 gives 0xFFFF/2, truncated
    // to 7FFF.
    Form->ScrollBar1->triggerAction(QAbstractSlider::SliderToMaximum);
    EXPECT_EQ(Top(), 0xFFFF);
    Form->ScrollBar1->triggerAction(QAbstractSlider::SliderToMinimum);
    EXPECT_EQ(Top(), 0);
    Form->ScrollBar1->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(Top(), 3);
    Form->ScrollBar1->setSliderDown(true);
    Form->ScrollBar1->setSliderPosition(5000);
    EXPECT_EQ(Top(), 3); // dragging moves nothing yet
    Form->ScrollBar1->setSliderDown(false);
    EXPECT_EQ(Top(), 0x7FFF);
}

TEST_F(CPU_View_Panel_Test, Popups_Open_On_Release_And_Goto_Moves_The_Lists) {
    // The right click's release is what opens each list's popup.
    QTest::mouseClick(Form->Disassembly_List->viewport(), Qt::RightButton, {}, QPoint(10, 10));
    EXPECT_TRUE(Form->CPU_Views->Disassembly_Popup->isVisible());
    Form->CPU_Views->Disassembly_Popup->hide();
    QTest::mouseClick(Form->Stack_List->viewport(), Qt::RightButton, {}, QPoint(10, 10));
    EXPECT_TRUE(Form->CPU_Views->Stack_Popup->isVisible());
    Form->CPU_Views->Stack_Popup->hide();

    // Both Goto dialogs open on "0". Going to B puts 000B first, and 123456 is held at FFFF.
    EXPECT_EQ(Goto(Form->CPU_Views->Gotoaddress2, "B"), "0");
    EXPECT_EQ(First_Line(), "000B: 12       STAX D");
    EXPECT_EQ(Goto(Form->CPU_Views->Gotoaddress2, "123456"), "0");
    EXPECT_EQ(First_Line(), "FFFF: 00       NOP"); // kept within HIGH
    // GotoCurrent returns the listing to the PC, still 0000 here, and selects the first row.
    Form->CPU_Views->GotoCurrent1->trigger();
    EXPECT_EQ(First_Line(), "0000: 211200   LXI H,0012H");
    EXPECT_EQ(Form->Disassembly_List->currentRow(), 0);

    EXPECT_EQ(Goto(Form->CPU_Views->Gotoaddress3, "FFFE"), "0");
    // From FFFE the stack list stops at HIGH, so it shows only two rows.
    EXPECT_THAT(Lines(Form->Stack_List), ::testing::ElementsAre("FFFE: 00  .", "FFFF: 00  ."));
    Form->CPU_Views->TopofStack1->trigger();
    EXPECT_EQ(Form->Stack_List->count(), 1001);
    EXPECT_EQ(Form->Stack_List->currentRow(), 0);
    EXPECT_TRUE(Dialogs.Messages.empty());
}

TEST_F(CPU_View_Panel_Test, Without_A_Source_Line_The_Disassembly_Comes_To_The_Front) {
    QWidget* Disassembly = Form->Page_Control->widget(0);
    // Source_New brings a source page to the front. Then "Show source" and a step, with no source
    // line to show, both switch back to the disassembly page.
    Form->Source_New();
    ASSERT_NE(Form->Page_Control->currentWidget(), Disassembly);
    Form->CPU_Views->Showsource1->trigger();
    EXPECT_EQ(Form->Page_Control->currentWidget(), Disassembly);
    Form->Page_Control->setCurrentIndex(1);
    Form->StepInto1->trigger();
    EXPECT_EQ(Form->Page_Control->currentWidget(), Disassembly);
}

} // namespace
