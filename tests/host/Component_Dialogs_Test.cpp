// A component's "&Connections...", "Con&figure...", "Condition &handling..." and profiling
// entries, and the Run menu's trace and profiling, driven through the main window under QTest
// (offscreen) on the hello machine with its CPU linked to no memory.
#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>

#include "component/Roles.h"
#include "host/gui/Component_Dialogs.h"
#include "host/gui/Main_Form.h"
#include "host/gui/Trace_Profile_Dialogs.h"
#include "tests/host/Gui_Test_Support.h"
#include "tests/host/Host_Test_Support.h"

namespace {

using ::testing::ElementsAre;
using ::testing::StartsWith;

// Collects the item texts in row order, so lists can be compared with ElementsAre.
std::vector<std::string> Lines(QListWidget* L) {
    std::vector<std::string> Out;
    for (int I = 0; I < L->count(); ++I)
        Out.push_back(L->item(I)->text().toStdString());
    return Out;
}

// The Qt application is set up once for the whole suite. Each test builds its own main window on
// the hello machine.
class Component_Dialogs_Test : public ::testing::Test {
protected:
    static void SetUpTestSuite() { App.Set_Up(); }
    static void TearDownTestSuite() { App.Tear_Down(); }
    static inline TSuite_Application App;

    void SetUp() override {
        if (!Have_Plugin("I8080.so") || !Have_Plugin("VUXMemory.so") ||
            !std::filesystem::exists(Hello_Image))
            GTEST_SKIP() << "the hello machine is not built";
        // Points the configuration at the scratch folder, overwriting any existing value, so the
        // tests never use the user's file.
        setenv("VUX_CONFIG", (Scratch.Path + "/VUX.cfg").c_str(), 1);
        tMain_Form_Options Options;
        Options.Program_Dir = VUX_BIN_DIR;
        Form = std::make_unique<TMain_Form>(&Dialogs, Options);
        Form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Form.get()));
        // "DISCONNECT" leaves the CPU linked to no memory. Each test must therefore connect it to
        // RAM, either through the dialog or with Registry.Connect, before it runs.
        Form->Open_Emulator(Scratch.Write(
            "hello.vux", "LOAD \"VUXMemory.dll\" /NAME=RAM \"RANGE=0-FFFF BIN=" + Hello_Image +
                             "@0\"\nLOAD I8080 /NAME=CPU \"CLOCK=0\"\n"
                             "DISCONNECT CPU \"DEFAULT MEMORY\"\nRADIX 16\n"));
        // Messages[0] is only evaluated when the assertion fails, that is when the list is not
        // empty.
        ASSERT_TRUE(Dialogs.Messages.empty()) << Dialogs.Messages[0];
        CPU = Form->Host().Registry.Find_Component("CPU");
        RAM = Form->Host().Registry.Find_Component("RAM");
        ASSERT_NE(CPU, nullptr);
    }
    void TearDown() override {
        // The window is destroyed while VUX_CONFIG still points at the scratch file.
        Form.reset();
        unsetenv("VUX_CONFIG");
    }
    // The entry of a component's menu whose caption (without "&") is Caption.
    QAction* Entry(TComponent* C, const QString& Caption) {
        // Captions are compared with "&" removed. When no entry matches, the test is failed and
        // null is returned, so callers must assert on the result before using it.
        auto* M = static_cast<QMenu*>(Form->Host().Registry.Info_Of(C)->Menu);
        for (QAction* A : M->actions())
            if (A->text().remove('&') == Caption) return A;
        ADD_FAILURE() << "no entry " << Caption.toStdString();
        return nullptr;
    }
    // Executes until the CPU halts (a break condition on its "Halted" state stops the run).
    void Run_To_Halt() {
        // A break on state 0 stops the run when the CPU halts. The assertion checks that the
        // trigger returned only after execution had ended.
        Form->Host().Registry.Info_Of(CPU)->State_Changes = {0};
        Form->Execute1->trigger();
        ASSERT_FALSE(Form->Host().Execution.In_Execution);
    }
    std::string Text_At(int64_t Address, int64_t Count) {
        std::string Bytes(static_cast<size_t>(Count), '\0');
        // Copies Count bytes from the RAM starting at Address into a string for comparison.
        RAM->Memory()->Dump(Address, Count, Bytes.data());
        return Bytes;
    }

    const std::string Hello_Image = VUX_BIN_DIR "/../examples/hello/hello.bin";
    TScratch_Folder Scratch;
    TRecording_Dialogs Dialogs;
    std::unique_ptr<TMain_Form> Form;
    TComponent* CPU = nullptr;
    TComponent* RAM = nullptr;
};

TEST_F(Component_Dialogs_Test, Every_Entry_Is_There_And_Enabled) {
    for (TComponent* C : {CPU, RAM})
        for (const char* Caption : {"Profile", "Profile report...", "Connections...",
                                    "Condition handling...", "Configure..."}) {
            QAction* A = Entry(C, Caption);
            ASSERT_NE(A, nullptr);
            EXPECT_TRUE(A->isEnabled()) << Caption;
        }
    for (QAction* A : {Form->Profiling1, Form->ProfileReport1, Form->Trace1, Form->TraceLog1})
        EXPECT_TRUE(A->isEnabled()) << A->text().toStdString();
    EXPECT_TRUE(Form->Profiling1->isCheckable());
}

TEST_F(Component_Dialogs_Test, The_Memory_Added_As_An_Output_Runs_Hello) {
    // The handler must be registered before the action that opens the modal dialog. The current
    // row is 1 because the dialog was opened from the CPU's menu. The add dialog offers only RAM,
    // and its OK stays disabled until an item is selected.
    When_Dialog_Opens<TConnection_Manager_Dialog>([&](TConnection_Manager_Dialog* D) {
        EXPECT_EQ(D->windowTitle(), "Component Connection Manager");
        EXPECT_THAT(Lines(D->Components_List), ElementsAre("RAM", "CPU"));
        EXPECT_EQ(D->Components_List->currentRow(), 1);
        EXPECT_EQ(D->Outputs_List->count(), 0);
        EXPECT_FALSE(D->Outputs_Delete->isEnabled());
        // The Delete key without a selection does nothing.
        QTest::keyClick(D->Outputs_List, Qt::Key_Delete);
        When_Dialog_Opens<TAdd_Component_Dialog>([](TAdd_Component_Dialog* A) {
            EXPECT_EQ(A->windowTitle(), "Add a component");
            EXPECT_THAT(Lines(A->List), ElementsAre("RAM"));
            EXPECT_FALSE(A->OK_Button()->isEnabled());
            A->List->item(0)->setSelected(true);
            EXPECT_TRUE(A->OK_Button()->isEnabled());
            A->OK_Button()->click();
        });
        D->Outputs_Add->click();
        EXPECT_THAT(Lines(D->Outputs_List), ElementsAre("RAM"));
        EXPECT_TRUE(D->Outputs_Delete->isEnabled());
        D->accept();
    });
    Entry(CPU, "Connections...")->trigger();
    // One add links both sides: RAM becomes the CPU's output and the CPU becomes RAM's input.
    EXPECT_EQ(CPU->Output_Component(0), RAM);
    EXPECT_EQ(RAM->Input_Component(0), CPU);

    Run_To_Halt();
    // The hello program copies its 12-character text to 0x40.
    EXPECT_EQ(Text_At(0x40, 12), "HELLO, WORLD");

    // From the memory's side: its input is the CPU; the Delete key unlinks both sides.
    When_Dialog_Opens<TConnection_Manager_Dialog>([&](TConnection_Manager_Dialog* D) {
        EXPECT_EQ(D->Components_List->currentRow(), 0);
        EXPECT_THAT(Lines(D->Inputs_List), ElementsAre("CPU"));
        EXPECT_EQ(D->Inputs_List->currentRow(), 0);
        QTest::keyClick(D->Inputs_List, Qt::Key_Delete);
        EXPECT_EQ(D->Inputs_List->count(), 0);
        EXPECT_FALSE(D->Inputs_Delete->isEnabled());
        D->accept();
    });
    Entry(RAM, "Connections...")->trigger();
    EXPECT_EQ(CPU->Output_Component(0), nullptr);
    EXPECT_EQ(RAM->Input_Component(0), nullptr);
}

TEST_F(Component_Dialogs_Test, Configure_Shows_The_Speed_And_OK_Alone_Changes_Nothing) {
    // The speed label is empty at or below 1000 kHz. Above that it shows MHz with up to two
    // decimals, so 1843 kHz gives "1.84 MHz", and 2500000 kHz gives "2.5 GHz". Pressing OK alone
    // leaves the clock at 0.
    When_Dialog_Opens<TConfigure_Dialog>([](TConfigure_Dialog* D) {
        EXPECT_EQ(D->windowTitle(), "Configure component");
        EXPECT_EQ(D->Pages->tabText(0), "Attributes");
        EXPECT_EQ(D->Pages->currentIndex(), 0);
        EXPECT_FALSE(D->CPU_Group->isHidden());
        EXPECT_TRUE(D->Memory_Group->isHidden());
        EXPECT_TRUE(D->Pages->isTabVisible(1)); // INT and INTE
        ASSERT_EQ(D->Signal_Boxes.size(), 2u);
        EXPECT_TRUE(D->Signal_Boxes[0]->isEnabled());
        EXPECT_FALSE(D->Signal_Boxes[1]->isEnabled());
        EXPECT_EQ(D->Clock_Spin->value(), 0);
        EXPECT_EQ(D->Clock_Spin->maximum(), 2147483647);
        EXPECT_EQ(D->Read_Spin->maximum(), 2147483647);
        const std::pair<int, const char*> Cases[] = {
            {1000, ""},        {1001, "(1 MHz)"},      {1843, "(1.84 MHz)"},
            {2000, "(2 MHz)"}, {2500000, "(2.5 GHz)"}, {0, ""}};
        for (const auto& [kHz, Label] : Cases) {
            D->Clock_Spin->setValue(kHz);
            EXPECT_EQ(D->Speed_Label->text().toStdString(), Label) << kHz;
        }
        D->OK_Button()->click();
    });
    Entry(CPU, "Configure...")->trigger();
    EXPECT_EQ(CPU->CPU()->Get_Clock_Speed(), 0);

    // Hex entry is shown in upper case. OK stays disabled while the high address FFF is below the
    // low address 1000, and adding one more "f" makes it FFFF and enables OK.
    When_Dialog_Opens<TConfigure_Dialog>([](TConfigure_Dialog* D) {
        EXPECT_TRUE(D->CPU_Group->isHidden());
        EXPECT_FALSE(D->Memory_Group->isHidden());
        EXPECT_FALSE(D->Pages->isTabVisible(1));
        EXPECT_EQ(D->Low_Edit->text(), "0");
        EXPECT_EQ(D->High_Edit->text(), "FFFF");
        D->Low_Edit->setFocus();
        D->Low_Edit->selectAll();
        QTest::keyClicks(D->Low_Edit, "1000g"); // g is refused with a beep
        EXPECT_EQ(D->Low_Edit->text(), "1000");
        D->High_Edit->selectAll();
        QTest::keyClicks(D->High_Edit, "fff");
        EXPECT_EQ(D->High_Edit->text(), "FFF");
        EXPECT_FALSE(D->OK_Button()->isEnabled());
        QTest::keyClicks(D->High_Edit, "f");
        EXPECT_TRUE(D->OK_Button()->isEnabled());
        D->Write_Spin->setValue(90);
        D->OK_Button()->click();
    });
    Entry(RAM, "Configure...")->trigger();
    // The single beep comes from the refused "g".
    EXPECT_EQ(Dialogs.Beeps, 1);
    int64_t Low = 0, High = 0;
    RAM->Memory()->Get_Address_Range(Low, High);
    EXPECT_EQ(Low, 0x1000);
    EXPECT_EQ(High, 0xFFFF);
    EXPECT_EQ(RAM->Get_Write_Latency(), 90);
}

TEST_F(Component_Dialogs_Test, Conditions_Apply_At_Once) {
    TComponent_Info& Info = *Form->Host().Registry.Info_Of(CPU);
    // Each click takes effect at once. The values checked inside the dialog are still the same
    // after reject.
    When_Dialog_Opens<TConditions_Dialog>([&](TConditions_Dialog* D) {
        EXPECT_EQ(D->windowTitle(), "Conditions");
        std::vector<std::string> Tabs;
        for (int I = 0; I < D->Pages->count(); ++I)
            Tabs.push_back(D->Pages->tabText(I).toStdString());
        EXPECT_THAT(Tabs, ElementsAre("States", "Signals", "Exceptions", "Errors"));
        ASSERT_EQ(D->Boxes[0].size(), 1u);
        EXPECT_EQ(D->Boxes[0][0]->text(), "Break on Halted");
        ASSERT_EQ(D->Boxes[1].size(), 2u);
        EXPECT_EQ(D->Boxes[1][1]->text(), "Break on INTE");
        EXPECT_TRUE(D->Boxes[2].empty());
        EXPECT_EQ(D->Error_Boxes[2]->text(), "Break on errors");
        D->Boxes[0][0]->click();
        D->Error_Boxes[2]->click();
        // At once, before the dialog closes; Cancel undoes nothing.
        EXPECT_THAT(Info.State_Changes, ElementsAre(0));
        EXPECT_TRUE(Info.Ignore_Errors[2]);
        D->reject();
    });
    Entry(CPU, "Condition handling...")->trigger();
    EXPECT_THAT(Info.State_Changes, ElementsAre(0));
    EXPECT_TRUE(Info.Ignore_Errors[2]);
}

TEST_F(Component_Dialogs_Test, Trace_Of_Five_Steps_In_A_Ring_Of_Three_Saved_To_A_Log) {
    // The CPU must be linked to RAM to step the program. In the dialog, "Clear All" unchecks RAM
    // and then only the CPU is checked. A ring of 3 keeps the last three of five steps: the two
    // LXIs at 0 and 3 drop out, leaving 0006, 0007 and 0008.
    Form->Host().Registry.Connect(CPU, RAM);
    When_Dialog_Opens<TTrace_Configuration_Dialog>([](TTrace_Configuration_Dialog* D) {
        EXPECT_EQ(D->windowTitle(), "Trace configuration");
        EXPECT_EQ(D->Max_Events_Spin->value(), 10);
        EXPECT_EQ(D->Max_Events_Spin->maximum(), 32767);
        ASSERT_EQ(D->Boxes.size(), 3u);
        EXPECT_EQ(D->Boxes[0]->text(), "RAM");
        EXPECT_EQ(D->Boxes[1]->text(), "CPU");
        EXPECT_EQ(D->Boxes[2]->text(), "Default Memory (no connections)");
        D->Boxes[0]->click();
        D->Clear_All_Button->click();
        EXPECT_FALSE(D->Boxes[0]->isChecked());
        D->Boxes[1]->click();
        D->Max_Events_Spin->setValue(3);
        D->accept();
    });
    Form->Trace1->trigger();
    EXPECT_TRUE(CPU->Get_Trace());
    EXPECT_FALSE(RAM->Get_Trace());
    for (int I = 0; I < 5; ++I)
        Form->StepInto1->trigger();

    const std::string Log = Scratch.Path + "/trace.log";
    // Next_File answers the "Save Log to file" dialog with this path.
    Dialogs.Next_File = Log;
    When_Dialog_Opens<TTrace_Log_Dialog>([](TTrace_Log_Dialog* D) {
        EXPECT_EQ(D->windowTitle(), "Trace log...");
        const std::vector<std::string> Shown = Lines(D->Log_List);
        ASSERT_EQ(Shown.size(), 3u);
        EXPECT_THAT(Shown[0], StartsWith("I8080: 0006  "));
        EXPECT_THAT(Shown[1], StartsWith("I8080: 0007  "));
        EXPECT_THAT(Shown[2], StartsWith("I8080: 0008  "));
        D->Save_Button->click();
        D->Close_Button->click();
    });
    Form->TraceLog1->trigger();
    EXPECT_THAT(Dialogs.Titles, ElementsAre("Save Log to file"));
    std::ifstream In(Log, std::ios::binary);
    const std::string Saved((std::istreambuf_iterator<char>(In)), {});
    // Three entries end in three line feeds. The entries are separated by "\r\n", so the first
    // carriage return sits just before the second entry.
    EXPECT_EQ(std::count(Saved.begin(), Saved.end(), '\n'), 3);
    EXPECT_EQ(Saved.rfind("I8080: 0006  ", 0), 0u);
    EXPECT_EQ(Saved.find("\r\nI8080: 0007  "), Saved.find('\r'));
}

TEST_F(Component_Dialogs_Test, Profiling_The_Hello_Run) {
    // Hello runs MOV A,M once for each of its 12 characters and once more for the terminating
    // zero, which gives the count of 13. Clear empties the page shown, while the other page keeps
    // its items.
    Form->Host().Registry.Connect(CPU, RAM);
    Form->Profiling1->trigger();
    EXPECT_TRUE(CPU->Get_Profiling());
    EXPECT_TRUE(Form->Profiling1->isChecked());
    Run_To_Halt();

    When_Dialog_Opens<TProfile_Report_Dialog>([](TProfile_Report_Dialog* D) {
        EXPECT_EQ(D->windowTitle(), "Profiling report for I8080");
        ASSERT_EQ(D->Pages->count(), 2);
        EXPECT_EQ(D->Pages->tabText(0), "Instructions");
        EXPECT_EQ(D->Pages->tabText(1), "Addresses");
        EXPECT_EQ(D->Pages->currentIndex(), 0);
        auto* Instructions = qobject_cast<QListWidget*>(D->Pages->widget(0));
        ASSERT_NE(Instructions, nullptr);
        const auto Found = Instructions->findItems("MOV ", Qt::MatchStartsWith);
        ASSERT_EQ(Found.size(), 1);
        EXPECT_TRUE(Found[0]->text().endsWith(" 13")) << Found[0]->text().toStdString();
        // Clear refreshes the lists: the shown page empties, the other stays.
        D->Clear_Button->click();
        EXPECT_EQ(qobject_cast<QListWidget*>(D->Pages->widget(0))->count(), 0);
        EXPECT_GT(qobject_cast<QListWidget*>(D->Pages->widget(1))->count(), 0);
        D->Close_Button->click();
    });
    Form->ProfileReport1->trigger();

    // The memory keeps no profile: a message, no dialog.
    Entry(RAM, "Profile report...")->trigger();
    EXPECT_EQ(Dialogs.Messages.back(), "RAM has no profiler");

    // The CPU's own entry asks first; Cancel changes nothing, No switches it off.
    QAction* Profile = Entry(CPU, "Profile");
    // Triggering a checked action unchecks it. Answering Cancel must therefore restore both the
    // check and the profiling. Answering No still switches the CPU off, and the question is asked
    // once per trigger.
    Dialogs.Answers = {tAnswer::Cancel};
    Profile->setChecked(true);
    Profile->trigger();
    EXPECT_TRUE(CPU->Get_Profiling());
    EXPECT_TRUE(Profile->isChecked());
    Dialogs.Answers = {tAnswer::No};
    Profile->trigger();
    EXPECT_FALSE(CPU->Get_Profiling());
    EXPECT_FALSE(Profile->isChecked());
    EXPECT_THAT(Dialogs.Questions, ElementsAre("Profile: Include children in change?",
                                               "Profile: Include children in change?"));
}

} // namespace
