// The contents, state, dump and load commands in the main window under QTest (offscreen):
// the component menus' entries, the memory popup's entries and the memory they act on, and
// the "Dump memory contents" and "Load memory image" dialogs driven as a user would.
#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "component/Roles.h"
#include "host/gui/Main_Form.h"
#include "host/gui/Memory_Image_Dialogs.h"
#include "host/gui/Qt_User_Dialogs.h"
#include "host/memory_view/Memory_View.h"
#include "tests/host/Host_Test_Support.h"

namespace {

// Reads the whole file in binary mode, so the "\r\n" line ends the dump test compares survive; a
// file that cannot be opened reads as an empty string.
std::string Read_File(const std::string& Path) {
    std::ifstream In(Path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(In)), std::istreambuf_iterator<char>());
}

// Runs Act on the modal dialog of type D once it shows; fails, and closes whatever is modal,
// when another window opened instead.
template <typename D> void When_Dialog_Opens(std::function<void(D*)> Act) {
    // A zero-delay timer runs on the next pass of the event loop, and the modal dialog opened by
    // the action triggered next runs that loop, so Act sees the dialog while it is shown. This
    // must therefore be called before the trigger.
    QTimer::singleShot(0, [Act] {
        auto* Dialog = qobject_cast<D*>(QApplication::activeModalWidget());
        // Failing alone would leave the wrong modal window's loop waiting and the trigger would
        // never return; closing it lets the test carry on and report the failure.
        if (Dialog == nullptr) {
            ADD_FAILURE() << "the expected dialog did not open";
            if (QWidget* W = QApplication::activeModalWidget())
                W->close();
            return;
        }
        // Act has to end the dialog itself, by OK, accept or reject, or the caller's trigger stays
        // blocked in the modal loop.
        Act(Dialog);
    });
}

// findChildren searches nested children too, so labels inside layouts count. The order is not
// fixed, so callers compare the result as a superset.
std::vector<std::string> Label_Texts(QWidget* W) {
    std::vector<std::string> Texts;
    for (QLabel* L : W->findChildren<QLabel*>())
        Texts.push_back(L->text().toStdString());
    return Texts;
}

// The fixture shares one QApplication across the suite and gives each test its own scratch folder
// and recording dialogs.
class Memory_Image_Dialogs_Test : public ::testing::Test {
protected:
    // An application made earlier is reused. Argc and Argv are static because QApplication keeps
    // references to them for its whole life.
    static void SetUpTestSuite() {
        if (QApplication::instance() == nullptr) {
            static int Argc = 1;
            static char Name[] = "host_gui_tests";
            static char* Argv[] = {Name, nullptr};
            App = new QApplication(Argc, Argv);
        }
    }
    // If the application was not made here, App is null and deleting it does nothing.
    static void TearDownTestSuite() {
        delete App;
        App = nullptr;
    }
    static inline QApplication* App = nullptr;
    // The form's settings file lives in this test's scratch folder, so nothing outside the test is
    // read or written.
    void SetUp() override { setenv("VUX_CONFIG", (Scratch.Path + "/VUX.cfg").c_str(), 1); }
    void TearDown() override { unsetenv("VUX_CONFIG"); }

    // Default_Memory names the library loaded as the default memory. A name with no such library,
    // as in the popup test, leaves no memory for the view to act on.
    std::unique_ptr<TMain_Form> Make_Form(const std::string& Default_Memory = "Probe_Memory") {
        tMain_Form_Options Options;
        Options.Program_Dir = VUX_BIN_DIR;
        Options.Default_Memory_Library = Default_Memory;
        auto Form = std::make_unique<TMain_Form>(&Dialogs, Options);
        Form->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(Form.get()));
        return Form;
    }
    // The hello tests need two built plugins and the example binary. Callers skip rather than fail
    // when any of these is missing.
    static bool Have_Hello() {
        return Have_Plugin("VUXMemory.so") && Have_Plugin("I8080.so") &&
               std::filesystem::exists(VUX_BIN_DIR "/../examples/hello/hello.bin");
    }
    // The hello machine in hexadecimal, not running.
    void Open_Hello(TMain_Form& Form) {
        // RAM is filled from hello.bin at address 0. The CPU is moved off the default memory onto
        // RAM, so the CPU, the view and the RAM menu all see the same bytes. RADIX 16 makes the
        // dialogs' address fields hexadecimal.
        Form.Open_Emulator(Scratch.Write(
            "hello.vux", "LOAD \"VUXMemory.dll\" /NAME=RAM \"RANGE=0-FFFF BIN=" VUX_BIN_DIR
                         "/../examples/hello/hello.bin@0\"\nLOAD I8080 /NAME=CPU\n"
                         "DISCONNECT CPU \"DEFAULT MEMORY\"\nCONNECT CPU RAM\nRADIX 16\n"));
        // The streamed message is only built when the assertion fails, so front() is never taken
        // on an empty list.
        ASSERT_TRUE(Dialogs.Messages.empty()) << Dialogs.Messages.front();
    }
    // Only visible menu entries count, so a hidden entry named after an unloaded component reads
    // as absent.
    static QMenu* Instance_Menu(TMain_Form& Form, const QString& Title) {
        for (QAction* A : Form.Components_Menu->actions())
            if (A->menu() != nullptr && A->isVisible() && A->text() == Title)
                return A->menu();
        return nullptr;
    }
    // The caption must match exactly, accelerator ampersands included.
    static QAction* Entry(QMenu* Menu, const QString& Caption) {
        for (QAction* A : Menu->actions())
            if (A->text() == Caption)
                return A;
        return nullptr;
    }
    // Popup entries are looked up by object name, not caption, so renaming a caption does not
    // break these tests.
    static QAction* Popup_Entry(TMain_Form& Form, const char* Name) {
        return Form.Memory_View->Popup_Menu()->findChild<QAction*>(Name);
    }
    // The popup's entries after it was asked to show (their state follows the view's top).
    std::vector<bool> Popup_Enabled(TMain_Form& Form) {
        QMenu* Popup = Form.Memory_View->Popup_Menu();
        // The entries' enabled state is set by handlers of aboutToShow. Emitting it by hand
        // updates them without opening the menu. The returned order is Save_Contents1,
        // Restore_Contents1, Save_State1, Restore_State1.
        QMetaObject::invokeMethod(Popup, "aboutToShow");
        std::vector<bool> States;
        for (const char* Name : {"Save_Contents1", "Restore_Contents1", "Save_State1", "Restore_State1"})
            States.push_back(Popup_Entry(Form, Name)->isEnabled());
        return States;
    }
    uint8_t Byte_At(TComponent* C, int64_t Address) {
        uint8_t B = 0;
        C->Memory()->Dump(Address, 1, &B);
        return B;
    }

    TScratch_Folder Scratch;
    TRecording_Dialogs Dialogs;
};

// Every component gets the four file entries, but only a memory also gets Dump and Load.
TEST_F(Memory_Image_Dialogs_Test, Component_Menus_Offer_Files_And_Memories_Dump_And_Load) {
    auto Form = Make_Form();
    Form->Open_Emulator(Scratch.Write("probe.vux", "LOAD Probe_Device /NAME=DEV\nLOAD Probe_Memory /NAME=MEM\n"));
    const QStringList Files = {"Save Contents...", "Restore Contents...", "Save state...",
                               "Restore state..."};
    for (const QString& Title : {QString("DEV"), QString("MEM")}) {
        QMenu* M = Instance_Menu(*Form, Title);
        ASSERT_NE(M, nullptr) << Title.toStdString();
        for (const QString& Caption : Files) {
            ASSERT_NE(Entry(M, Caption), nullptr) << Caption.toStdString();
            EXPECT_TRUE(Entry(M, Caption)->isEnabled()) << Caption.toStdString();
        }
        const bool Memory = Title == "MEM";
        for (const char* Caption : {"Dump...", "Load..."}) {
            EXPECT_EQ(Entry(M, Caption) != nullptr, Memory) << Caption;
            if (Memory) {
                EXPECT_TRUE(Entry(M, Caption)->isEnabled());
            }
        }
    }
    // Saving from the menu goes through the save dialog; the component writes the file.
    Dialogs.Next_File = Scratch.Path + "/dev.vms";
    Entry(Instance_Menu(*Form, "DEV"), "Save state...")->trigger();
    EXPECT_EQ(Dialogs.Titles.back(), "Save Memory State");
    EXPECT_EQ(Read_File(Scratch.Path + "/dev.vms"), "probe state");
    // An empty Next_File makes the recording dialog answer as cancelled. The save is then dropped
    // without a message, as checked below.
    Dialogs.Next_File.clear();
    Entry(Instance_Menu(*Form, "DEV"), "Save Contents...")->trigger();
    EXPECT_EQ(Dialogs.Titles.back(), "Save Memory Contents");
    EXPECT_TRUE(Dialogs.Messages.empty());
}

TEST_F(Memory_Image_Dialogs_Test, The_Popups_Entries_Act_On_The_Memory_At_The_Top_Of_The_View) {
    {
        // No default memory and nothing loaded: nothing to act on.
        auto Bare = Make_Form("No_Such_Memory");
        // With no default memory and nothing loaded there is no target, so all four popup entries
        // are disabled.
        EXPECT_EQ(Bare->Memory_View->File_Target(), nullptr);
        EXPECT_EQ(Popup_Enabled(*Bare), std::vector<bool>(4, false));
    }
    auto Form = Make_Form();
    TComponent* Default = Form->Host().Registry.Main_Memory;
    ASSERT_NE(Default, nullptr);
    EXPECT_EQ(Form->Memory_View->File_Target(), Default);
    EXPECT_EQ(Popup_Enabled(*Form), std::vector<bool>(4, true));
    // The probe memory covers 1000h-10FFh: it serves there, the default memory elsewhere.
    Form->Open_Emulator(Scratch.Write("probe.vux", "LOAD Probe_Memory /NAME=MEM\nRADIX 16\nLOW 1000\n"));
    TComponent* Mem = Form->Host().Registry.Find_Component("MEM");
    EXPECT_EQ(Form->Memory_View->File_Target(), Mem);
    // 1100h is one past the probe memory's last address, so the default memory serves there. 10FFh
    // is its last address, so MEM serves again and its state file reads "probe state".
    Form->Host().Display.Home_Index = 0x1100;
    EXPECT_EQ(Form->Memory_View->File_Target(), Default);
    Form->Host().Display.Home_Index = 0x10FF;
    Dialogs.Next_File = Scratch.Path + "/mem.vmc";
    Popup_Entry(*Form, "Save_State1")->trigger();
    EXPECT_EQ(Dialogs.Titles.back(), "Save Memory State");
    EXPECT_EQ(Read_File(Scratch.Path + "/mem.vmc"), "probe state");
}

TEST_F(Memory_Image_Dialogs_Test, Popup_Contents_Save_And_Restore_Of_The_Hello_Memory) {
    if (!Have_Hello())
        GTEST_SKIP() << "VUXMemory.so, I8080.so or the hello example not built";
    auto Form = Make_Form();
    Open_Hello(*Form);
    TComponent* RAM = Form->Host().Registry.Find_Component("RAM");
    ASSERT_EQ(Form->Memory_View->File_Target(), RAM);
    Dialogs.Next_File = Scratch.Path + "/ram.vmc";
    Popup_Entry(*Form, "Save_Contents1")->trigger();
    // hello.bin holds 12h at address 1 (the view shows "21 12 00"). Writing EEh there shows
    // whether the restore below brings back the saved byte.
    uint8_t Changed = 0xEE;
    RAM->Deposit(1, 8, &Changed, true);
    // Refresh alone does not repaint. The queued paint runs in processEvents before Page_Text is
    // read.
    Form->Memory_View->Refresh();
    QApplication::processEvents();
    // Page_Text joins the view's visible lines, so the search finds the bytes at addresses 0 to 2
    // wherever they appear.
    const auto Page = [&] { return Form->Memory_View->Page_Text().join("\n").toStdString(); };
    EXPECT_NE(Page().find("21 EE 00"), std::string::npos) << Page();
    // The restore repaints the view.
    Popup_Entry(*Form, "Restore_Contents1")->trigger();
    EXPECT_EQ(Dialogs.Titles.back(), "Restore Memory");
    EXPECT_EQ(Byte_At(RAM, 1), 0x12);
    QApplication::processEvents();
    EXPECT_NE(Page().find("21 12 00"), std::string::npos) << Page();
    EXPECT_TRUE(Dialogs.Messages.empty());
}

TEST_F(Memory_Image_Dialogs_Test, Dumping_Through_The_Dialog) {
    if (!Have_Hello())
        GTEST_SKIP() << "VUXMemory.so, I8080.so or the hello example not built";
    auto Form = Make_Form();
    Open_Hello(*Form);
    const std::string File = Scratch.Path + "/dump.ent";
    bool Seen = false;
    When_Dialog_Opens<TDump_Memory_Dialog>([&](TDump_Memory_Dialog* D) {
        Seen = true;
        EXPECT_EQ(D->windowTitle(), "Dump memory contents");
        EXPECT_THAT(Label_Texts(D), ::testing::IsSupersetOf({"Dump file name:", "Starting address:",
                                                             "Ending address:", "Number of bytes:"}));
        EXPECT_EQ(D->Start_Edit->text(), "0");
        EXPECT_EQ(D->End_Edit->text(), "0");
        EXPECT_EQ(D->Count_Edit->text(), "0");
        EXPECT_FALSE(D->OK_Button()->isEnabled());
        // Browse asks for the name; a cancelled dialog leaves the field.
        D->Browse_Button->click();
        EXPECT_EQ(Dialogs.Titles.back(), "Dump file name");
        Dialogs.Next_File = File;
        D->Browse_Button->click();
        EXPECT_EQ(D->File_Edit->text().toStdString(), File);
        // Typing in hexadecimal: a G is refused with a beep.
        const int Beeps = Dialogs.Beeps;
        D->End_Edit->clear();
        QTest::keyClicks(D->End_Edit, "1g0");
        EXPECT_EQ(D->End_Edit->text(), "10");
        EXPECT_EQ(Dialogs.Beeps, Beeps + 1);
        // Addresses are hexadecimal and the count decimal. Start 0 to end 10h covers 10h - 0 + 1 =
        // 17 bytes.
        EXPECT_EQ(D->Count_Edit->text(), "17");
        EXPECT_TRUE(D->OK_Button()->isEnabled());
        // The count moves the end, and back.
        D->Count_Edit->setText("32");
        // Count 32 gives end 0 + 32 - 1 = 31 = 1Fh. Count 17 brings it back to 10h.
        EXPECT_EQ(D->End_Edit->text(), "1F");
        D->Count_Edit->setText("17");
        EXPECT_EQ(D->End_Edit->text(), "10");
        D->OK_Button()->click();
    });
    Entry(Instance_Menu(*Form, "RAM"), "Dump...")->trigger();
    EXPECT_TRUE(Seen);
    // Each line has a four-digit address and up to 16 bytes. The 17th byte, at 0010h, starts a
    // second line, and a slash ends the data.
    EXPECT_EQ(Read_File(File), "EN 0\r\n0000: 21 12 00 11 40 00 7E B7 CA 11 00 12 23 13 C3 06\r\n"
                               "0010: 00/\r\n");
    EXPECT_TRUE(Dialogs.Messages.empty()) << Dialogs.Messages.front();

    // A range outside the memory is refused with a message; Cancel does nothing.
    When_Dialog_Opens<TDump_Memory_Dialog>([&](TDump_Memory_Dialog* D) {
        EXPECT_EQ(D->File_Edit->text().toStdString(), File); // the dialog remembers
        D->Start_Edit->setText("FFFF");
        // Start FFFFh with 2 bytes ends at FFFFh + 2 - 1 = 10000h, one past the memory's top, so
        // the dump is refused before anything is written.
        D->Count_Edit->setText("2");
        D->OK_Button()->click();
    });
    Entry(Instance_Menu(*Form, "RAM"), "Dump...")->trigger();
    ASSERT_EQ(Dialogs.Messages.size(), 1u);
    EXPECT_EQ(Dialogs.Messages[0], "The range to dump, FFFF to 10000, does not lie inside the "
                                   "memory's addresses 0 to FFFF");
    // Rejecting closes the dialog without a message, and the earlier dump file stays as it was.
    When_Dialog_Opens<TDump_Memory_Dialog>([&](TDump_Memory_Dialog* D) { D->reject(); });
    Entry(Instance_Menu(*Form, "RAM"), "Dump...")->trigger();
    EXPECT_EQ(Dialogs.Messages.size(), 1u);
    EXPECT_EQ(Read_File(File).substr(0, 4), "EN 0");
}

TEST_F(Memory_Image_Dialogs_Test, Loading_An_Entry_File_Through_The_Dialog) {
    if (!Have_Hello())
        GTEST_SKIP() << "VUXMemory.so, I8080.so or the hello example not built";
    auto Form = Make_Form();
    Open_Hello(*Form);
    TComponent* RAM = Form->Host().Registry.Find_Component("RAM");
    TComponent* CPU = Form->Host().Registry.Find_Component("CPU");
    std::string Sixteen;
    for (int I = 0; I < 16; ++I)
        Sixteen += " 7" + std::string(1, "0123456789ABCDEF"[I]);
    const std::string File =
        Scratch.Write("prog.ent", "EN 2000\r\n0100:" + Sixteen + "\r\n0110: 3E 05 C9/\r\n");
    bool Seen = false;
    When_Dialog_Opens<TLoad_Memory_Dialog>([&](TLoad_Memory_Dialog* D) {
        Seen = true;
        EXPECT_EQ(D->windowTitle(), "Load memory image");
        EXPECT_THAT(Label_Texts(D), ::testing::IsSupersetOf(
                                        {"Dump file name:", "Starting address:", "Number of bytes:"}));
        EXPECT_EQ(D->Count_Label->text(), "0");
        EXPECT_FALSE(D->OK_Button()->isEnabled());
        Dialogs.Next_File = File;
        D->Browse_Button->click();
        EXPECT_EQ(Dialogs.Titles.back(), "Open dump file");
        // The filter is given as alternating description and pattern fields separated by bars.
        EXPECT_EQ(Dialogs.Filters.back(),
                  "Dump files|*.dmp|ROM image|*.rom|S100 Entry file|*.ent|All files|*.*");
        // Choosing a file fills the starting address from the file's first record and the count
        // from its bytes, which enables OK.
        EXPECT_EQ(D->Start_Edit->text(), "100");
        EXPECT_EQ(D->Count_Label->text(), "19");
        EXPECT_TRUE(D->OK_Button()->isEnabled());
        D->OK_Button()->click();
    });
    Entry(Instance_Menu(*Form, "RAM"), "Load...")->trigger();
    ASSERT_TRUE(Seen);
    EXPECT_TRUE(Dialogs.Messages.empty()) << Dialogs.Messages.front();
    EXPECT_EQ(Byte_At(RAM, 0x100), 0x70);
    EXPECT_EQ(Byte_At(RAM, 0x10F), 0x7F);
    EXPECT_EQ(Byte_At(RAM, 0x110), 0x3E);
    EXPECT_EQ(Byte_At(RAM, 0x112), 0xC9);
    // The EN address, 2000h, became the CPU's current address.
    EXPECT_EQ(CPU->CPU()->Get_Current_Address(0, true), 0x2000);
    // The register list shows the new program counter.
    bool PC_Shown = false;
    // The register list is refreshed after the load, so some line names PC with the value 2000.
    for (int I = 0; I < Form->CPU_Status->count(); ++I)
        PC_Shown |= Form->CPU_Status->item(I)->text().contains("PC") &&
                    Form->CPU_Status->item(I)->text().contains("2000");
    EXPECT_TRUE(PC_Shown);

    // A field of 17 digits: the message, and the bytes before it stay.
    Scratch.Write("bad.ent", "EN 3000\r\n0200: 11 22 00000000000000001 33/\r\n");
    When_Dialog_Opens<TLoad_Memory_Dialog>([&](TLoad_Memory_Dialog* D) {
        // Setting the file field directly, without Browse, also reads the file and fills the start
        // from its first record, 200h.
        D->File_Edit->setText(QString::fromStdString(Scratch.Path + "/bad.ent"));
        EXPECT_EQ(D->Start_Edit->text(), "200");
        D->OK_Button()->click();
    });
    Entry(Instance_Menu(*Form, "RAM"), "Load...")->trigger();
    ASSERT_EQ(Dialogs.Messages.size(), 1u);
    EXPECT_EQ(Dialogs.Messages[0], "File contains invalid hexadecimal value(s)");
    EXPECT_EQ(Byte_At(RAM, 0x200), 0x11);
    EXPECT_EQ(Byte_At(RAM, 0x201), 0x22);
    // The bad field stores nothing, so 202h still reads 00.
    EXPECT_EQ(Byte_At(RAM, 0x202), 0x00);
    // The load stopped at the error, so this file's entry address, 3000h, was never applied.
    EXPECT_EQ(CPU->CPU()->Get_Current_Address(0, true), 0x2000);
}

TEST_F(Memory_Image_Dialogs_Test, Each_File_Dialog_Opens_On_What_It_Chose_Last) {
    // These are the real Qt file dialogs, not the recording ones, so each is answered through the
    // widget.
    TQt_User_Dialogs Screen_Dialogs;
    const std::string Filter = "VUX Memory Contents|*.vmc|All files|*.*";
    const QString Saved = QString::fromStdString(Scratch.Path + "/ram.vmc");
    QStringList Save_Again, Restore_First;
    // Same pattern as When_Dialog_Opens, but it catches the QFileDialog itself.
    auto On_File_Dialog = [](std::function<void(QFileDialog*)> Act) {
        QTimer::singleShot(0, [Act] {
            auto* D = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (D == nullptr) {
                ADD_FAILURE() << "no file dialog";
                if (QWidget* W = QApplication::activeModalWidget())
                    W->close();
                return;
            }
            Act(D);
        });
    };
    On_File_Dialog([&](QFileDialog* D) {
        EXPECT_EQ(D->windowTitle(), "Save Memory Contents");
        D->selectFile(Saved);
        static_cast<QDialog*>(D)->accept(); // the file dialog's own accept, reached through QDialog
    });
    // An accepted dialog returns the chosen path and a rejected one returns an empty string.
    EXPECT_EQ(Screen_Dialogs.Save_File_Name("Save Memory Contents", Filter, "vmc"), Saved.toStdString());
    On_File_Dialog([&](QFileDialog* D) {
        // The second save dialog opens with the path chosen in the first one already selected.
        Save_Again = D->selectedFiles();
        D->reject();
    });
    EXPECT_EQ(Screen_Dialogs.Save_File_Name("Save Memory Contents", Filter, "vmc"), "");
    On_File_Dialog([&](QFileDialog* D) {
        Restore_First = D->selectedFiles();
        D->reject();
    });
    EXPECT_EQ(Screen_Dialogs.Open_File_Name("Restore Memory", Filter, "vmc"), "");
    ASSERT_FALSE(Save_Again.isEmpty());
    EXPECT_EQ(Save_Again.front(), Saved);
    // The restore dialog does not start from the save dialog's last choice, so each kind of file
    // dialog remembers only its own.
    EXPECT_FALSE(Restore_First.contains(Saved));
}

} // namespace
