// The main window's watch strip, register editing and Internals window under QTest
// (offscreen), on the hello machine: dialogs driven as a user drives them, popups, list events,
// the question before deleting every watch, and the inspection tree down to the 8080's fields.
#include <QAction>
#include <QApplication>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <functional>

#include "assembler/master/Master_Assembler.h"
#include "host/gui/Internals_Form.h"
#include "host/gui/Main_Form.h"
#include "host/gui/Watch_Dialogs.h"
#include "tests/host/Host_Test_Support.h"

namespace {

// Runs Act on the modal dialog of type D once it shows; a missing dialog fails the test and
// closes whatever is modal, so the test cannot hang.
template <typename D> void When_Dialog_Opens(std::function<void(D*)> Act) {
    QTimer::singleShot(0, [Act] {
        auto* Dialog = qobject_cast<D*>(QApplication::activeModalWidget());
        if (Dialog == nullptr) {
            ADD_FAILURE() << "the expected dialog did not open";
            if (QWidget* W = QApplication::activeModalWidget())
                W->close();
            return;
        }
        Act(Dialog);
    });
}

// Fails the test if any dialog is open a moment later (and closes it).
void Expect_No_Dialog() {
    QTimer::singleShot(50, [] {
        if (QWidget* W = QApplication::activeModalWidget()) {
            ADD_FAILURE() << "a dialog opened: " << W->windowTitle().toStdString();
            W->close();
        }
    });
}

void Set_Text(QLineEdit* Edit, const char* Text) {
    Edit->selectAll();
    QTest::keyClick(Edit, Qt::Key_Backspace);
    QTest::keyClicks(Edit, Text);
}

class Main_Form_Debug_Test : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        if (QApplication::instance() == nullptr) {
            static int Argc = 1;
            static char Name[] = "host_gui_tests";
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
        if (!Have_Plugin("I8080.so") || !Have_Plugin("VUXMemory.so") ||
            !std::filesystem::exists(Hello_Dir + "/hello.bin"))
            GTEST_SKIP() << "the hello machine is not built";
        setenv("VUX_CONFIG", (Scratch.Path + "/VUX.cfg").c_str(), 1);
        tMain_Form_Options Options;
        Options.Program_Dir = VUX_BIN_DIR;
        Form = std::make_unique<TMain_Form>(&Dialogs, Options);
        // Room below the watches for clicks on empty space.
        Form->Watch_List->setMinimumHeight(160);
        Form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Form.get()));
    }
    void TearDown() override {
        Form.reset();
        unsetenv("VUX_CONFIG");
    }
    // Opens the hello machine and lets its program run to the halt.
    void Run_Hello() {
        Form->Open_Emulator(Hello_Dir + "/hello.vux");
        ASSERT_TRUE(QTest::qWaitFor([&] { return Form->CPU_Caption->text().contains("halted"); }, 5000));
    }
    // "Add &Watch" with the address typed, a display button and a size.
    void Add_Watch(const char* Address, const char* Button, int Size) {
        When_Dialog_Opens<TNew_Watch_Dialog>([=](TNew_Watch_Dialog* D) {
            QTest::keyClicks(D->Address_Edit, Address);
            D->findChild<QRadioButton*>(Button)->click();
            if (D->Size_Spin->isEnabled())
                D->Size_Spin->setValue(Size);
            D->OK_Button()->click();
        });
        Form->AddWatch1->trigger();
    }
    int Row_Of(const char* Register) const {
        for (int I = 0; I < Form->CPU_Status->count(); ++I)
            if (Form->CPU_Status->item(I)->text().startsWith(QString(Register) + " "))
                return I;
        return -1;
    }
    QString Register_Line(const char* Register) const {
        const int Row = Row_Of(Register);
        return Row >= 0 ? Form->CPU_Status->item(Row)->text() : QString();
    }
    static std::vector<std::string> Lines(QListWidget* L) {
        std::vector<std::string> Out;
        for (int I = 0; I < L->count(); ++I)
            Out.push_back(L->item(I)->text().toStdString());
        return Out;
    }
    void Right_Click(QListWidget* List, QPoint At) {
        QTest::mouseRelease(List->viewport(), Qt::RightButton, {}, At);
    }

    const std::string Hello_Dir = VUX_BIN_DIR "/../examples/hello";
    TScratch_Folder Scratch;
    TRecording_Dialogs Dialogs;
    std::unique_ptr<TMain_Form> Form;
};

TEST_F(Main_Form_Debug_Test, Watches_On_The_Hello_Machine) {
    Run_Hello();
    EXPECT_TRUE(Form->AddWatch1->isEnabled());
    EXPECT_FALSE(Form->Edit1->isEnabled());
    Add_Watch("12", "Hexadecimal_Radio", 3);
    Add_Watch("40", "ASCII_Radio", 5);
    EXPECT_EQ(Lines(Form->Watch_List), (std::vector<std::string>{"12:  4C4548 ", "40:  HELLO"}));
    EXPECT_TRUE(Form->Edit1->isEnabled());

    // A single on the bytes of 1.5 (the size follows the button), twenty bytes in decimal.
    for (int I = 0; I < 4; ++I)
        Form->Host().Registry.Deposit_Memory(0x80 + I, "\x00\x00\xC0\x3F"[I]);
    Add_Watch("80", "Single_Radio", 1);
    Add_Watch("12", "Decimal_Radio", 20);
    std::vector<std::string> Shown = Lines(Form->Watch_List);
    ASSERT_EQ(Shown.size(), 4u);
    EXPECT_EQ(Shown[2], "80:  1.5");
    EXPECT_EQ(QString::fromStdString(Shown[3]).split(' ', Qt::SkipEmptyParts).size(), 4); // address + 3

    // The memory view's modification shows in the watches at once.
    Form->Host().Registry.Deposit_Memory(0x40, 'J');
    Form->Refresh_Views(View_Watches);
    EXPECT_EQ(Lines(Form->Watch_List)[1], "40:  JELLO");

    // Editing the selected watch: the dialog shows it, OK takes the new choice.
    Form->Watch_List->setCurrentRow(0);
    When_Dialog_Opens<TNew_Watch_Dialog>([](TNew_Watch_Dialog* D) {
        EXPECT_EQ(D->windowTitle(), "Enter watch");
        EXPECT_EQ(D->Address_Edit->text(), "12");
        EXPECT_EQ(D->Size_Spin->value(), 3);
        EXPECT_TRUE(D->findChild<QRadioButton*>("Hexadecimal_Radio")->isChecked());
        D->findChild<QRadioButton*>("Octal_Radio")->click();
        D->OK_Button()->click();
    });
    Form->Edit1->trigger();
    EXPECT_EQ(Lines(Form->Watch_List)[0], "12:  23042510 ");
    EXPECT_EQ(Form->Watch_List->currentRow(), 0); // the selection stays

    // The Delete key deletes the selected watch.
    Form->Watch_List->setCurrentRow(2);
    QTest::keyClick(Form->Watch_List, Qt::Key_Delete);
    EXPECT_EQ(Form->Watches.Count(), 3);
    EXPECT_EQ(Lines(Form->Watch_List)[2].substr(0, 4), "12: ");

    // A right click on empty space selects nothing: Edit and Delete then do nothing.
    const QPoint Empty(10, Form->Watch_List->viewport()->height() - 3);
    ASSERT_EQ(Form->Watch_List->itemAt(Empty), nullptr);
    Right_Click(Form->Watch_List, Empty);
    EXPECT_TRUE(Form->Watch_Popup->isVisible());
    Form->Watch_Popup->close();
    EXPECT_EQ(Form->Watch_List->selectedItems().size(), 0);
    Expect_No_Dialog();
    Form->Edit1->trigger();
    Form->Delete1->trigger();
    QTest::keyClick(Form->Watch_List, Qt::Key_Delete);
    EXPECT_EQ(Form->Watches.Count(), 3);
    // A right click on a watch selects it.
    const QRect Second = Form->Watch_List->visualItemRect(Form->Watch_List->item(1));
    Right_Click(Form->Watch_List, Second.center());
    Form->Watch_Popup->close();
    EXPECT_EQ(Form->Watch_List->currentRow(), 1);
    EXPECT_TRUE(Form->Watch_List->item(1)->isSelected());

    // Delete All asks first: No keeps every watch, Yes empties the strip.
    Dialogs.Answers = {tAnswer::No};
    Form->DeleteAll1->trigger();
    EXPECT_EQ(Dialogs.Questions, std::vector<std::string>{"VUX: Delete all watches?"});
    EXPECT_EQ(Form->Watch_List->count(), 3);
    Dialogs.Answers = {tAnswer::Yes};
    Form->DeleteAll1->trigger();
    EXPECT_EQ(Form->Watch_List->count(), 0);
    for (QAction* A : {Form->Edit1, Form->Delete1, Form->DeleteAll1})
        EXPECT_FALSE(A->isEnabled()) << A->text().toStdString();
}

TEST_F(Main_Form_Debug_Test, Enter_Watch_Dialog_Rules) {
    Run_Hello();
    // A symbol of the last assembly gives address and size; a number outside the bounds or a
    // refused key keeps OK disabled.
    TComponent_Info* Info = Form->Host().Registry.Info_Of(Form->Host().Registry.Master_CPU);
    ASSERT_NE(Info, nullptr);
    Info->Assembler_Context.reset(new TAssembler_Context);
    TAssembler_Context& Context = *Info->Assembler_Context;
    TSymbol_Slot& Slot = Context.New_Slot("MSG");
    Slot.Own.Address = 0x12;
    Slot.Own.Size = 13;
    Context.Symbol_Table.Add("MSG", 0x12, 0, 0, 13, &Slot);
    Form->Host().Display.Set_High(0xFFFF);
    When_Dialog_Opens<TNew_Watch_Dialog>([](TNew_Watch_Dialog* D) {
        EXPECT_FALSE(D->OK_Button()->isEnabled());
        auto* Help = D->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Help);
        ASSERT_NE(Help, nullptr);
        EXPECT_FALSE(Help->isEnabled());
        QTest::keyClicks(D->Address_Edit, "MSG");
        EXPECT_TRUE(D->OK_Button()->isEnabled());
        EXPECT_EQ(D->Size_Spin->value(), 13);
        D->findChild<QRadioButton*>("Extended_Radio")->click();
        EXPECT_EQ(D->Size_Spin->value(), 10);
        EXPECT_FALSE(D->Size_Spin->isEnabled());
        D->findChild<QRadioButton*>("Hexadecimal_Radio")->click();
        EXPECT_TRUE(D->Size_Spin->isEnabled());
        Set_Text(D->Address_Edit, "10000");
        EXPECT_FALSE(D->OK_Button()->isEnabled());
        QTest::keyClick(D->Address_Edit, Qt::Key_Return); // Enter does not close it now
        EXPECT_TRUE(D->isVisible());
        Set_Text(D->Address_Edit, "MSG");
        QTest::keyClick(D->Address_Edit, Qt::Key_Return); // now it does
    });
    Form->AddWatch1->trigger();
    Info->Assembler_Context.reset();
    EXPECT_EQ(Lines(Form->Watch_List), std::vector<std::string>{"12:  57202C4F4C4C4548 00444C524F "});

    // Without symbols a key that is no digit of the base beeps and stays out.
    When_Dialog_Opens<TNew_Watch_Dialog>([this](TNew_Watch_Dialog* D) {
        const int Before = Dialogs.Beeps;
        QTest::keyClicks(D->Address_Edit, "1G");
        EXPECT_EQ(D->Address_Edit->text(), "1");
        EXPECT_EQ(Dialogs.Beeps, Before + 1);
        D->reject();
    });
    Form->AddWatch1->trigger();
    EXPECT_EQ(Form->Watches.Count(), 1);

    // A double click on empty space adds a watch.
    When_Dialog_Opens<TNew_Watch_Dialog>([](TNew_Watch_Dialog* D) {
        EXPECT_EQ(D->Address_Edit->text(), "");
        D->reject();
    });
    Form->Watch_List->clearSelection();
    const QPoint Empty(10, Form->Watch_List->viewport()->height() - 3);
    ASSERT_EQ(Form->Watch_List->itemAt(Empty), nullptr);
    QTest::mouseDClick(Form->Watch_List->viewport(), Qt::LeftButton, {}, Empty);
}

TEST_F(Main_Form_Debug_Test, Register_Editing_On_The_8080) {
    Run_Hello();
    const int A = Row_Of("A");
    ASSERT_EQ(A, 0);
    EXPECT_FALSE(Form->Increment1->isEnabled()); // nothing selected
    Form->CPU_Status->setCurrentRow(A);
    ASSERT_TRUE(Form->Increment1->isEnabled());
    Form->Zero1->trigger();
    EXPECT_EQ(Register_Line("A"), "A     00");
    Form->Decrement1->trigger();
    EXPECT_EQ(Register_Line("A"), "A     FF");
    EXPECT_EQ(Form->CPU_Status->currentRow(), A); // reselected
    Form->Increment1->trigger();
    EXPECT_EQ(Register_Line("A"), "A     00");

    // Double click: "Modify Register A" takes values that fit in 8 bits.
    When_Dialog_Opens<TModify_Register_Dialog>([](TModify_Register_Dialog* D) {
        EXPECT_EQ(D->windowTitle(), "Modify Register A");
        EXPECT_EQ(D->Value_Edit->text(), "0");
        Set_Text(D->Value_Edit, "100H");
        EXPECT_FALSE(D->OK_Button()->isEnabled());
        Set_Text(D->Value_Edit, "7FH");
        EXPECT_TRUE(D->OK_Button()->isEnabled());
        D->OK_Button()->click();
    });
    const QRect Line_A = Form->CPU_Status->visualItemRect(Form->CPU_Status->item(A));
    QTest::mouseDClick(Form->CPU_Status->viewport(), Qt::LeftButton, {}, Line_A.center());
    EXPECT_EQ(Register_Line("A"), "A     7F");

    // "&Change..." on the 1-bit INTE: the hexadecimal button is checked, 1 is deposited.
    const int INTE = Row_Of("INTE");
    ASSERT_GE(INTE, 0);
    Form->CPU_Status->setCurrentRow(INTE);
    When_Dialog_Opens<TGenNum_Form>([this](TGenNum_Form* D) {
        EXPECT_EQ(D->windowTitle(), "Enter numeric value");
        EXPECT_TRUE(D->findChild<QRadioButton*>("Hexadecimal_Radio")->isChecked());
        EXPECT_EQ(D->Value_Edit->text().toStdString(), "00    interrupts enabled");
        EXPECT_FALSE(D->OK_Button()->isEnabled());
        Set_Text(D->Value_Edit, "1");
        EXPECT_TRUE(D->OK_Button()->isEnabled());
        const int Before = Dialogs.Beeps;
        QTest::keyClick(D->Value_Edit, Qt::Key_G); // no hexadecimal digit
        EXPECT_EQ(D->Value_Edit->text(), "1");
        EXPECT_EQ(Dialogs.Beeps, Before + 1);
        D->Up_Button->click();
        EXPECT_EQ(D->Value_Edit->text(), "2");
        D->Down_Button->click();
        D->findChild<QRadioButton*>("Binary_Radio")->click();
        EXPECT_EQ(D->Value_Edit->text(), "1");
        D->OK_Button()->click();
    });
    Form->Change1->trigger();
    EXPECT_TRUE(Register_Line("INTE").startsWith("INTE  01")) << Register_Line("INTE").toStdString();
    EXPECT_EQ(Form->CPU_Status->currentRow(), INTE);

    // "Enter numeric value" for the 8-bit A in ASCII: one character, not two.
    Form->CPU_Status->setCurrentRow(A);
    When_Dialog_Opens<TGenNum_Form>([](TGenNum_Form* D) {
        D->findChild<QRadioButton*>("ASCII_Radio")->click();
        EXPECT_EQ(D->Value_Edit->text(), QString(QChar(0x7F)));
        Set_Text(D->Value_Edit, "ZZ");
        EXPECT_FALSE(D->OK_Button()->isEnabled());
        QTest::keyClick(D->Value_Edit, Qt::Key_Backspace);
        EXPECT_TRUE(D->OK_Button()->isEnabled());
        D->OK_Button()->click();
    });
    Form->Change1->trigger();
    EXPECT_EQ(Register_Line("A"), "A     5A");

    // The register popup opens on a right click, with entries that may be appended.
    Right_Click(Form->CPU_Status, Line_A.center());
    EXPECT_TRUE(Form->Register_Popup->isVisible());
    Form->Register_Popup->close();
    // The four editing entries, then the two register breakpoint entries.
    ASSERT_EQ(Form->Register_Popup->actions().size(), 6);
    EXPECT_EQ(Form->Register_Popup->actions()[0]->text(), "&Increment");
    EXPECT_EQ(Form->Register_Popup->actions()[4]->text(), "Add Register &Breakpoint...");
}

TEST_F(Main_Form_Debug_Test, Internals_Window_Reaches_The_8080) {
    Run_Hello();
    ASSERT_TRUE(Form->Internals1->isEnabled());
    Form->Internals1->trigger();
    TInternals_Form* Window = Form->Internals_Window;
    ASSERT_NE(Window, nullptr);
    EXPECT_EQ(Window->windowTitle(), "Internals");
    QTreeWidget* Tree = Window->Tree_View;
    ASSERT_EQ(Tree->topLevelItemCount(), 2);
    QTreeWidgetItem* Application = Tree->topLevelItem(0);
    EXPECT_EQ(Application->text(0), "Application = VUX32 1.0");
    EXPECT_TRUE(Tree->topLevelItem(1)->text(0).startsWith("Operating System = "));
    EXPECT_EQ(Application->childCount(), 1); // the placeholder

    Tree->expandItem(Application);
    QTreeWidgetItem* CPU = nullptr;
    for (int I = 0; I < Application->childCount(); ++I)
        if (Application->child(I)->text(0) == "CPU = I8080")
            CPU = Application->child(I);
    ASSERT_NE(CPU, nullptr);
    Tree->expandItem(CPU);
    QStringList Fields;
    for (int I = 0; I < CPU->childCount(); ++I)
        Fields << CPU->child(I)->text(0);
    EXPECT_TRUE(Fields.contains("Halted = true")) << Fields.join(", ").toStdString();
    EXPECT_TRUE(Fields.contains("PC = 0012")) << Fields.join(", ").toStdString();
    QTest::mouseClick(Tree->viewport(), Qt::LeftButton, {}, Tree->visualItemRect(CPU->child(0)).center());

    // Collapsing releases the children; the placeholder comes back.
    Tree->collapseItem(Application);
    EXPECT_EQ(Application->childCount(), 1);
    EXPECT_EQ(Application->child(0)->text(0), "");

    // Unloading with the tree open releases every node first.
    Tree->expandItem(Application);
    Tree->expandItem(Application->child(0));
    Form->UnloadAll1->trigger();
    QTest::qWait(50);
    EXPECT_TRUE(Form->Host().Registry.Component_List.empty());
    ASSERT_EQ(Tree->topLevelItemCount(), 2);
    Tree->expandItem(Tree->topLevelItem(0));
    EXPECT_EQ(Tree->topLevelItem(0)->childCount(), 1); // only the default memory is left
}

} // namespace
