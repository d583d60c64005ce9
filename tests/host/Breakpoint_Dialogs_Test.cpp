// The breakpoint and watchpoint commands of the main window under QTest (offscreen), on the
// real 8080 and memory: the entry dialog typed into, the list dialog's popup, and the runs
// that stop (or no longer stop) with the host's messages.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include "component/Roles.h"
#include "host/gui/Breakpoint_Dialogs.h"
#include "host/gui/Main_Form.h"
#include "host/memory_view/Memory_View.h"
#include "tests/host/Host_Test_Support.h"

namespace {

using ::testing::ElementsAre;

// Runs Act on the dialog of type D once it is the active modal window (from the event loop
// of its exec), and closes whatever is modal otherwise so the test cannot hang.
template <typename D> void When_Dialog_Opens(std::function<void(D*)> Act) {
    // The zero-delay timer runs once the dialog's exec loop is running. So this must be called
    // before the action that opens the dialog, and the dialog need not exist yet.
    QTimer::singleShot(0, [Act] {
        auto* Dialog = qobject_cast<D*>(QApplication::activeModalWidget());
        if (Dialog == nullptr) {
            ADD_FAILURE() << "the expected dialog did not open";
            // Closing any other modal window lets its exec return, so the test fails without
            // hanging.
            if (QWidget* W = QApplication::activeModalWidget())
                W->close();
            return;
        }
        Act(Dialog);
    });
}

// Types Text into the entry dialog, sets its boxes and size, and presses OK (when enabled;
// else Cancel). What the dialog showed is kept for the test.
struct TEntry {
    // Text is typed as the address, port or register name.
    std::string Text;
    // By default only the write box is ticked.
    bool Read = false, Write = true;
    int Size = 0; // 0: leave the size as offered
};
struct TEntry_Seen {
    QString Title, Label, Read_Caption, Write_Caption;
    bool OK_Enabled = false;
};

// Each call arms one dialog, so it has to come right before the trigger that opens the entry
// dialog.
void Fill_Entry(const TEntry& E, TEntry_Seen* Seen) {
    When_Dialog_Opens<TNew_Watchpoint>([E, Seen](TNew_Watchpoint* D) {
        D->Address_Edit->clear();
        // keyClicks types character by character, so the dialog checks the text as it would for a
        // user.
        QTest::keyClicks(D->Address_Edit, QString::fromStdString(E.Text));
        if (E.Size > 0)
            D->Size_Spin->setValue(E.Size);
        D->Read_Box->setChecked(E.Read);
        D->Write_Box->setChecked(E.Write);
        // What the dialog showed is recorded after the boxes are set and before it closes, so
        // OK_Enabled reflects the typed entry.
        if (Seen != nullptr)
            *Seen = {D->windowTitle(), D->Address_Label->text(), D->Read_Box->text(),
                     D->Write_Box->text(), D->OK_Button()->isEnabled()};
        // When OK is disabled the dialog is rejected, so its exec still returns.
        if (D->OK_Button()->isEnabled())
            D->OK_Button()->click();
        else
            D->reject();
    });
}

class Breakpoint_Dialogs_Test : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // One QApplication serves the whole suite and is reused if it already exists.
        if (QApplication::instance() == nullptr) {
            // The counts and names are static because QApplication keeps references to them for
            // its lifetime.
            static int Argc = 1;
            static char Name[] = "host_gui_tests";
            static char* Argv[] = {Name, nullptr};
            App = new QApplication(Argc, Argv);
        }
    }
    static void TearDownTestSuite() {
        // App is null when the application existed before, and deleting null does nothing.
        delete App;
        App = nullptr;
    }
    static inline QApplication* App = nullptr;

    void SetUp() override {
        if (!Have_Plugin("VUXMemory.so") || !Have_Plugin("I8080.so"))
            GTEST_SKIP() << "VUXMemory.so or I8080.so not built";
        // VUX_CONFIG must be set before the form is built, so its settings go to the scratch
        // folder.
        setenv("VUX_CONFIG", (Scratch.Path + "/VUX.cfg").c_str(), 1);
        tMain_Form_Options Options;
        Options.Program_Dir = VUX_BIN_DIR;
        Options.Default_Memory_Library = "Probe_Memory";
        Form = std::make_unique<TMain_Form>(&Dialogs, Options);
        Form->show();
        // The test waits for the window to be exposed before acting on it.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Form.get()));
    }
    void TearDown() override {
        Form.reset();
        unsetenv("VUX_CONFIG");
    }
    // The machine of the hello example (without its RUN), with Program as its memory image.
    void Open_Machine(const std::vector<uint8_t>& Program) {
        // Next_File answers the open-file dialog, so triggering OpenEmulator1 loads this script.
        Scratch.Write("prog.bin", std::string(Program.begin(), Program.end()));
        Dialogs.Next_File = Scratch.Write(
            "machine.vux", "LOAD \"VUXMemory.dll\" /NAME=RAM \"RANGE=0-FFFF BIN=prog.bin@0\"\n"
                           "LOAD I8080 /NAME=CPU\nDISCONNECT CPU \"DEFAULT MEMORY\"\n"
                           "CONNECT CPU RAM\nRADIX 16\n");
        // The script has no RUN, so the machine is loaded but idle at address 0.
        Form->OpenEmulator1->trigger();
        ASSERT_TRUE(Dialogs.Messages.empty()) << Dialogs.Messages.front();
        ASSERT_NE(Form->Host().Registry.Master_CPU, nullptr);
    }
    std::string Register_Line(const std::string& Name) const {
        // Scans the CPU status list for the line starting with the register's name and a space,
        // and returns an empty string if there is none.
        for (int I = 0; I < Form->CPU_Status->count(); ++I) {
            const std::string Line = Form->CPU_Status->item(I)->text().toStdString();
            if (Line.rfind(Name + " ", 0) == 0)
                return Line;
        }
        return {};
    }
    bool Halted() const {
        TComponent* CPU = Form->Host().Registry.Master_CPU;
        // Halted is false when no master CPU is loaded.
        return CPU != nullptr && CPU->CPU()->Halted();
    }
    static std::vector<std::string> Grid_Rows(QTableWidget* Grid) {
        std::vector<std::string> Rows;
        for (int R = 0; R < Grid->rowCount(); ++R) {
            std::string Row;
            // Cells join with "|", and a missing item counts as empty, so an empty row reads "||".
            for (int C = 0; C < Grid->columnCount(); ++C)
                Row += (C > 0 ? "|" : "") + (Grid->item(R, C) ? Grid->item(R, C)->text().toStdString() : "");
            Rows.push_back(Row);
        }
        return Rows;
    }
    // Opens a list dialog through Open, runs Act in it, then closes it with OK.
    void With_List(QAction* Open, std::function<void(TMemory_Watchpoints_Dialog*)> Act) {
        // Seen shows the list dialog really opened. accept closes it so trigger returns.
        bool Seen = false;
        When_Dialog_Opens<TMemory_Watchpoints_Dialog>([&](TMemory_Watchpoints_Dialog* D) {
            Seen = true;
            Act(D);
            D->accept();
        });
        Open->trigger();
        EXPECT_TRUE(Seen);
    }
    QAction* Memory_Popup_Entry(const char* Name) {
        // Popup entries are found by object name, not by caption.
        return Form->Memory_View->Popup_Menu()->findChild<QAction*>(Name);
    }

    // The greeting program of the hello example: copies its text to 0040h and halts.
    const std::vector<uint8_t> Hello = {0x21, 0x12, 0x00, 0x11, 0x40, 0x00, 0x7E, 0xB7, 0xCA, 0x11, 0x00,
                                        0x12, 0x23, 0x13, 0xC3, 0x06, 0x00, 0x76, 0x48, 0x49, 0x00};
    TScratch_Folder Scratch;
    TRecording_Dialogs Dialogs;
    std::unique_ptr<TMain_Form> Form;
};

TEST_F(Breakpoint_Dialogs_Test, An_Execution_Breakpoint_Stops_At_Its_Address_Until_Deleted) {
    Open_Machine(Hello);
    TEntry_Seen Seen;
    // Typing "8" with the defaults creates an execution breakpoint at 8, with the size as offered.
    Fill_Entry({"8"}, &Seen);
    Form->AddBreakpoint1->trigger();
    EXPECT_EQ(Seen.Title, "Create Execution Breakpoint");
    EXPECT_EQ(Seen.Label, "Address:");
    EXPECT_TRUE(Seen.OK_Enabled);
    // The same address again: still one entry, one breakpoint.
    Fill_Entry({"8"}, nullptr);
    Form->AddBreakpoint1->trigger();
    ASSERT_EQ(Form->Breakpoints->Lists.List(tBreakpoint_Kind::Execution).size(), 1u);

    Form->Execute1->trigger();
    // The CPU stops before executing address 8, so PC reads 0008.
    EXPECT_THAT(Dialogs.Messages, ElementsAre("I8080: Breakpoint at address 8"));
    EXPECT_NE(Register_Line("PC").find("0008"), std::string::npos) << Register_Line("PC");

    With_List(Form->ExecutionBreakpoints1, [&](TMemory_Watchpoints_Dialog* D) {
        EXPECT_EQ(D->windowTitle(), "Execution breakpoint");
        // An execution breakpoint has no size or access, so those columns are empty.
        EXPECT_THAT(Grid_Rows(D->Grid), ElementsAre("8||"));
        // An execution breakpoint has no access to change.
        D->Grid->setCurrentCell(0, 0);
        D->Properties1->trigger();
        // The list dialog is still the active modal, so Properties opened no entry dialog.
        EXPECT_EQ(QApplication::activeModalWidget(), D);
        D->Delete1->trigger();
        // With its only entry deleted, the grid shows one empty row.
        EXPECT_THAT(Grid_Rows(D->Grid), ElementsAre("||"));
        // Properties on the empty list does nothing.
        D->Properties1->trigger();
        EXPECT_EQ(QApplication::activeModalWidget(), D);
    });
    Form->Execute1->trigger();
    // The message count stays at one, so the second run did not stop and reached the HLT.
    EXPECT_EQ(Dialogs.Messages.size(), 1u);
    EXPECT_TRUE(Halted());
}

TEST_F(Breakpoint_Dialogs_Test, A_Port_Breakpoint_Stops_An_Output_And_Its_Rows_Name_The_Kinds) {
    Open_Machine({0x3E, 0x41, 0xD3, 0x10, 0x76}); // MVI A,41h; OUT 10h; HLT
    TEntry_Seen Seen;
    // Port 10, with output ticked and input not.
    Fill_Entry({"10", false, true}, &Seen);
    Form->AddPortBreakpoint1->trigger();
    EXPECT_EQ(Seen.Title, "Create Port Breakpoint");
    EXPECT_EQ(Seen.Label, "Port:");
    EXPECT_EQ(Seen.Read_Caption + "/" + Seen.Write_Caption, "Input/Output");
    Form->Execute1->trigger();
    // The message gives the port as typed under RADIX 16.
    EXPECT_THAT(Dialogs.Messages, ElementsAre("I8080: Port output watchpoint triggered for port 10"));

    // Added from the list: the row says input and output; reopened: read and write.
    With_List(Form->PortBreakpoints1, [&](TMemory_Watchpoints_Dialog* D) {
        EXPECT_EQ(D->windowTitle(), "Port breakpoints");
        Fill_Entry({"FF", true, true}, nullptr);
        D->Add1->trigger();
        // The grid lists ports in decimal: 10h shows as 16 and FFh as 255.
        EXPECT_THAT(Grid_Rows(D->Grid), ElementsAre("16||write", "255||input, output"));
        // A port outside the CPU's range keeps OK disabled (Insert in the grid adds too).
        TEntry_Seen Refused;
        // 100h is 256, one above the highest port FFh.
        Fill_Entry({"100", true, true}, &Refused);
        // The Insert key in the grid opens the entry dialog as Add does.
        QTest::keyClick(D->Grid, Qt::Key_Insert);
        EXPECT_FALSE(Refused.OK_Enabled);
        // The refused entry added no row.
        EXPECT_EQ(D->Grid->rowCount(), 2);
    });
    With_List(Form->PortBreakpoints1, [&](TMemory_Watchpoints_Dialog* D) {
        EXPECT_THAT(Grid_Rows(D->Grid), ElementsAre("16||write", "255||read, write"));
        // Properties: input only for port 16.
        D->Grid->setCurrentCell(0, 0);
        QString Title, Text;
        bool Editable = true, Read = false, Write = false;
        When_Dialog_Opens<TNew_Watchpoint>([&](TNew_Watchpoint* E) {
            Title = E->windowTitle();
            Text = E->Address_Edit->text();
            Editable = E->Address_Edit->isEnabled();
            Read = E->Read_Box->isChecked();
            Write = E->Write_Box->isChecked();
            E->Read_Box->setChecked(true);
            E->Write_Box->setChecked(false);
            E->OK_Button()->click();
        });
        // Properties opens the entry dialog for the selected row, with the port fixed.
        D->Properties1->trigger();
        EXPECT_EQ(Title, "Port Breakpoint");
        // The port shows in decimal, as in the grid.
        EXPECT_EQ(Text, "16");
        EXPECT_FALSE(Editable) << "the port is not editable";
        EXPECT_TRUE(!Read && Write) << "the boxes show the entry's access";
        EXPECT_THAT(Grid_Rows(D->Grid), ElementsAre("16||read", "255||read, write"));
    });
    // The OUT no longer stops the program.
    Form->Host().Registry.Master_CPU->CPU()->Set_Current_Address(0, true, 0);
    Form->Execute1->trigger();
    // Only input is watched now, so the OUT passes and the program halts with no new message.
    EXPECT_EQ(Dialogs.Messages.size(), 1u);
    EXPECT_TRUE(Halted());
}

TEST_F(Breakpoint_Dialogs_Test, A_Register_Breakpoint_Comes_From_The_Register_Popup) {
    Open_Machine(Hello);
    ASSERT_NE(Form->Register_Popup, nullptr);
    std::vector<QString> Captions;
    for (QAction* A : Form->Register_Popup->actions())
        Captions.push_back(A->text());
    // Only these two captions are required, and the popup may hold other entries.
    EXPECT_THAT(Captions, ::testing::IsSupersetOf({QString("Add Register &Breakpoint..."),
                                                   QString("&Register Breakpoints...")}));
    TEntry_Seen Seen;
    // A lower-case "a" is accepted, and the message names register A.
    Fill_Entry({"a", false, true}, &Seen);
    Form->AddRegisterBreakpoint1->trigger();
    EXPECT_EQ(Seen.Title, "Create CPU Register Breakpoint");
    EXPECT_EQ(Seen.Label, "Register:");
    Form->Execute1->trigger();
    // The register breakpoint triggers on a write to A.
    EXPECT_THAT(Dialogs.Messages, ElementsAre("I8080: Register write watchpoint triggered for register A"));
    With_List(Form->RegisterBreakpoints1, [&](TMemory_Watchpoints_Dialog* D) {
        EXPECT_EQ(D->windowTitle(), "Register breakpoints");
        EXPECT_THAT(Grid_Rows(D->Grid), ElementsAre("A||write"));
    });
    // A name the CPU does not know keeps OK disabled.
    TEntry_Seen Unknown;
    // The write box stays at its default, so only the name can keep OK disabled.
    Fill_Entry({"Q", true, true}, &Unknown);
    Form->AddRegisterBreakpoint1->trigger();
    EXPECT_FALSE(Unknown.OK_Enabled);
}

TEST_F(Breakpoint_Dialogs_Test, A_Memory_Watchpoint_From_The_Memory_Popup_And_Delete_All) {
    Open_Machine(Hello);
    QAction* Create = Memory_Popup_Entry("Create_Watchpoint1");
    QAction* View = Memory_Popup_Entry("View_Watchpoints1");
    ASSERT_NE(Create, nullptr);
    ASSERT_NE(View, nullptr);
    EXPECT_TRUE(Create->isEnabled());
    TEntry_Seen Seen;
    // Four bytes from 40h, write only, where the greeting program writes its copy.
    Fill_Entry({"40", false, true, 4}, &Seen);
    Create->trigger();
    EXPECT_EQ(Seen.Title, "Create Memory Watchpoint");
    Form->Execute1->trigger();
    // The memory component reports this stop, not the CPU.
    EXPECT_THAT(Dialogs.Messages, ElementsAre("VUX Memory: Watchpoint at address 40"));

    // The answers are used in order: No leaves the list as it was, then Yes empties it.
    Dialogs.Answers = {tAnswer::No, tAnswer::Yes};
    With_List(View, [&](TMemory_Watchpoints_Dialog* D) {
        EXPECT_EQ(D->windowTitle(), "Memory watchpoints");
        EXPECT_EQ(D->Grid->horizontalHeaderItem(1)->text(), "Size");
        EXPECT_THAT(Grid_Rows(D->Grid), ElementsAre("64|4|write"));
        // The first Delete all is refused, so the row remains.
        D->DeleteAll1->trigger();
        EXPECT_THAT(Grid_Rows(D->Grid), ElementsAre("64|4|write"));
        D->DeleteAll1->trigger();
        EXPECT_THAT(Grid_Rows(D->Grid), ElementsAre("||"));
    });
    // Each Delete all asked the same question.
    EXPECT_THAT(Dialogs.Questions, ElementsAre("Delete all: Really delete all watchpoints?",
                                               "Delete all: Really delete all watchpoints?"));
    Form->Execute1->trigger();
    EXPECT_EQ(Dialogs.Messages.size(), 1u);
    EXPECT_TRUE(Halted());

    // Bytes no memory component holds keep OK disabled.
    TEntry_Seen Outside;
    // Four bytes from FFFEh reach 10001h, past the RAM's end at FFFFh.
    Fill_Entry({"FFFE", false, true, 4}, &Outside);
    Create->trigger();
    EXPECT_FALSE(Outside.OK_Enabled);
}

TEST_F(Breakpoint_Dialogs_Test, Unloading_The_Machine_Empties_The_Lists) {
    Open_Machine(Hello);
    Fill_Entry({"8"}, nullptr);
    Form->AddBreakpoint1->trigger();
    Fill_Entry({"40", false, true, 2}, nullptr);
    Memory_Popup_Entry("Create_Watchpoint1")->trigger();
    ASSERT_EQ(Form->Breakpoints->Lists.List(tBreakpoint_Kind::Memory).size(), 1u);
    Form->UnloadAll1->trigger();
    // The event loop gets 50 ms before the lists are checked.
    QTest::qWait(50);
    EXPECT_TRUE(Form->Host().Registry.Component_List.empty());
    // Unloading the machine cleared the execution list and the memory list.
    EXPECT_TRUE(Form->Breakpoints->Lists.List(tBreakpoint_Kind::Execution).empty());
    EXPECT_TRUE(Form->Breakpoints->Lists.List(tBreakpoint_Kind::Memory).empty());
    // The list still opens, empty.
    With_List(Memory_Popup_Entry("View_Watchpoints1"), [&](TMemory_Watchpoints_Dialog* D) {
        EXPECT_THAT(Grid_Rows(D->Grid), ElementsAre("||"));
    });
}

} // namespace
