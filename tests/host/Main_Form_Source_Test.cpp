// Source pages in the real main window (offscreen): New, typing, Save (bytes compared),
// Close and Reopen through the source reopen list, a missing file, the "File has changed"
// questions of Close and of closing the window, the status fields, the Edit and Search
// menus following the active page, the pages the host finds for streams and source mapping,
// and the files entered into the settings at the end.
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QMenu>
#include <QTabWidget>
#include <QTest>

#include "editor/gui/Editor_Window.h"
#include "foundation/Error_Facility.h"
#include "host/gui/Main_Form.h"
#include "host/gui/VUX_TabSheet.h"
#include "tests/host/Host_Test_Support.h"

namespace {

// Reads the file in binary mode so the CRLF line ends that Save writes are compared byte for byte;
// a file that cannot be opened gives an empty string.
std::string Read_All(const std::string& Path) {
    std::ifstream F(Path, std::ios::binary);
    std::ostringstream S;
    S << F.rdbuf();
    return S.str();
}

class Main_Form_Source_Test : public ::testing::Test {
protected:
    // One QApplication serves the whole process; argc and argv are static because QApplication
    // keeps references to them for its whole life.
    static void SetUpTestSuite() {
        if (QApplication::instance() == nullptr) {
            static int Argc = 1;
            static char Name[] = "host_gui_tests";
            static char* Argv[] = {Name, nullptr};
            App = new QApplication(Argc, Argv);
        }
    }
    static inline QApplication* App = nullptr;
    // VUX_CONFIG points at this test's scratch folder before the form is built, so the settings
    // the form reads and writes, including the reopen list checked after the window closes, stay
    // private to the test.
    void SetUp() override {
        Config = Scratch.Path + "/VUX.cfg";
        setenv("VUX_CONFIG", Config.c_str(), 1);
        tMain_Form_Options Options;
        Options.Program_Dir = VUX_BIN_DIR;
        Options.Default_Memory_Library = "Probe_Memory";
        Form = std::make_unique<TMain_Form>(&Dialogs, Options);
        Form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Form.get()));
    }
    // The default answer is set to No before the form is destroyed, so any "File has changed"
    // question raised while pages close declines saving.
    void TearDown() override {
        Dialogs.Default_Answer = tAnswer::No;
        Form.reset();
        unsetenv("VUX_CONFIG");
    }
    void Type(TEditor_Window* W, const QString& Text) { QTest::keyClicks(W->Panel, Text); }
    // Field 0 holds the cursor as line:column and field 1 the "Modified" mark, as the typing test
    // shows.
    QString Field(int I) const { return Form->Status_Fields[static_cast<size_t>(I)]->text(); }
    // Only visible entries count: a file that is open again stays in the list but hidden, so the
    // list then reads empty.
    std::vector<std::string> Reopen() const {
        std::vector<std::string> Files;
        for (const auto& E : Form->Host().Source_Reopen.Entries)
            if (E.Visible) Files.push_back(E.File);
        return Files;
    }
    // Counts source pages only; the Disassembly tab is not among them, so zero means no editor is
    // open.
    int Page_Count() const { return static_cast<int>(Form->Source_Pages().size()); }

    TScratch_Folder Scratch;
    std::string Config;
    TRecording_Dialogs Dialogs;
    TProbe_Library Memory{"Probe_Memory.so"};
    std::unique_ptr<TMain_Form> Form;
};

// At start there is no active editor, so every editor action, both menus and the cursor field are
// disabled or empty.
TEST_F(Main_Form_Source_Test, Only_The_Disassembly_Page_At_Start_And_No_Editor_Menus) {
    ASSERT_EQ(Form->Page_Control->count(), 1);
    EXPECT_EQ(Form->Page_Control->tabText(0), "Disassembly");
    EXPECT_TRUE(qobject_cast<TVUX_TabSheet*>(Form->Page_Control->widget(0))->Disassembly);
    EXPECT_EQ(Form->Active_Editor(), nullptr);
    for (QAction* A : {Form->SaveSource1, Form->Close1, Form->Find1, Form->GotoLineNumber1,
                       Form->Paste1, Form->SaveAll1})
        EXPECT_FALSE(A->isEnabled()) << A->text().toStdString();
    EXPECT_FALSE(Form->Edit_Menu->isEnabled());
    EXPECT_FALSE(Form->Search_Menu->isEnabled());
    EXPECT_EQ(Field(0), "");
}

TEST_F(Main_Form_Source_Test, New_Type_Save_Close_And_Reopen) {
    Form->NewSource1->trigger();
    TEditor_Window* W = Form->Active_Editor();
    ASSERT_NE(W, nullptr);
    EXPECT_EQ(Form->Page_Control->tabText(Form->Page_Control->currentIndex()), "Noname");
    EXPECT_TRUE(Form->Edit_Menu->isEnabled());
    Type(W, "mvi a,1");
    QTest::keyClick(W->Panel, Qt::Key_Return);
    Type(W, "hlt  ");
    EXPECT_EQ(Field(0), "2:6");
    EXPECT_EQ(Field(1), "Modified");
    EXPECT_TRUE(Form->Undo1->isEnabled());

    const std::string File = Scratch.Path + "/prog.asm";
    Dialogs.Next_File = File;
    // Next_File is the scripted answer of the save dialog, which a page that was never saved must
    // show.
    Form->SaveSource1->trigger(); // never saved: asks for the name
    EXPECT_EQ(Read_All(File), "mvi a,1\r\nhlt\r\n");
    EXPECT_EQ(Field(1), "");
    EXPECT_EQ(Form->Page_Control->tabText(Form->Page_Control->currentIndex()),
              QString::fromStdString(File));
    EXPECT_FALSE(W->New_File);

    // A saved page closes without a question, and its file becomes entry 1 of the reopen list,
    // shown as "&1 " plus the path.
    Form->Close1->trigger();
    EXPECT_EQ(Page_Count(), 0);
    EXPECT_TRUE(Dialogs.Questions.empty()) << "nothing to ask for a saved page";
    EXPECT_EQ(Reopen(), std::vector<std::string>{File});
    ASSERT_TRUE(Form->Reopen_Menus[0]->isVisible());
    EXPECT_EQ(Form->Reopen_Menus[0]->text().toStdString(), "&1 " + File);

    Form->Reopen_Menus[0]->trigger();
    W = Form->Active_Editor();
    ASSERT_NE(W, nullptr);
    EXPECT_EQ(W->Line(2), "hlt");
    EXPECT_TRUE(Reopen().empty()) << "an open file leaves the list";
}

// Opening a missing file reports error 2 with the path and still leaves an empty Noname page;
// closing that page adds nothing to the reopen list.
TEST_F(Main_Form_Source_Test, A_Missing_File_Leaves_A_Noname_Page_Out_Of_The_Reopen_List) {
    const std::string Missing = Scratch.Path + "/none.asm";
    Dialogs.Next_File = Missing;
    Form->OpenSource1->trigger();
    EXPECT_EQ(Dialogs.Messages,
              std::vector<std::string>{std::string(Ert(2)) + " opening " + Missing});
    TEditor_Window* W = Form->Active_Editor();
    ASSERT_NE(W, nullptr);
    EXPECT_EQ(W->File_Name, "Noname");
    EXPECT_TRUE(W->New_File);
    Form->Close1->trigger();
    EXPECT_TRUE(Reopen().empty());
}

// Each case opens a Noname page, types one character and closes it once, so exactly one question
// is asked. An empty Save_As makes the save dialog return no name, which cancels the close just as
// Cancel does.
TEST_F(Main_Form_Source_Test, Close_Asks_Once_And_Cancels_On_Cancel_Or_A_Failed_Save) {
    struct Case {
        const char* Name;
        std::vector<tAnswer> Answers;
        std::string Save_As; // the save dialog's answer
        bool Closed;
    };
    const std::vector<Case> Cases = {
        {"Cancel", {tAnswer::Cancel}, "", false},
        {"No", {tAnswer::No}, "", true},
        {"Yes, Save As cancelled", {tAnswer::Yes}, "", false},
        {"Yes, saved", {tAnswer::Yes}, "saved.asm", true},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Name);
        Dialogs.Questions.clear();
        Dialogs.Answers = C.Answers;
        Dialogs.Next_File = C.Save_As.empty() ? "" : Scratch.Path + "/" + C.Save_As;
        TEditor_Window* W = Form->Source_New();
        Type(W, "x");
        Form->Close1->trigger();
        EXPECT_EQ(Dialogs.Questions,
                  std::vector<std::string>{"File has changed: Save changes to Noname?"});
        EXPECT_EQ(Page_Count(), C.Closed ? 0 : 1);
        if (!C.Save_As.empty()) {
            EXPECT_EQ(Read_All(Dialogs.Next_File), "x\r\n");
        }
        // A page left open is closed with No, so every case starts from zero pages; the assert
        // stops the loop if that fails.
        if (!C.Closed) {
            Dialogs.Answers = {tAnswer::No};
            Form->Close1->trigger();
        }
        ASSERT_EQ(Page_Count(), 0);
    }
}

// Only A is modified; B is unchanged and the new page is empty, so one question is asked. Cancel
// makes close() return false and keeps all three pages. Yes saves A with the "x" typed before its
// first line, giving "xnop\r\n".
TEST_F(Main_Form_Source_Test, Closing_The_Window_Asks_For_Each_Modified_Page) {
    const std::string A = Scratch.Write("a.asm", "nop\r\n");
    const std::string B = Scratch.Write("b.asm", "hlt\r\n");
    TEditor_Window* WA = Form->Open_Source_File(A);
    Form->Open_Source_File(B);
    Form->Source_New(); // empty, unmodified: nothing to ask
    Type(WA, "x");
    Dialogs.Answers = {tAnswer::Cancel};
    EXPECT_FALSE(Form->close());
    EXPECT_TRUE(Form->isVisible());
    EXPECT_EQ(Page_Count(), 3);
    EXPECT_EQ(Dialogs.Questions,
              std::vector<std::string>{"File has changed: Save changes to " + A + "?"});

    Dialogs.Answers = {tAnswer::Yes};
    EXPECT_TRUE(Form->close());
    EXPECT_EQ(Read_All(A), "xnop\r\n");
    Form.reset();
    // Every open page's file entered the reopen list before the settings were written.
    const std::string Settings = Read_All(Config);
    EXPECT_NE(Settings.find("F &1 " + A), std::string::npos) << Settings;
    EXPECT_NE(Settings.find("F &2 " + B), std::string::npos) << Settings;
    EXPECT_EQ(Settings.find("Noname"), std::string::npos);
}

// Close All works page by page: unmodified A closes, then Cancel on B stops it with B still open.
// The second pass closes B unsaved, so B keeps its bytes and joins the list after A.
TEST_F(Main_Form_Source_Test, Close_All_Stops_At_Cancel_And_Lists_The_Closed_Files) {
    const std::string A = Scratch.Write("a.asm", "nop\r\n");
    const std::string B = Scratch.Write("b.asm", "hlt\r\n");
    Form->Open_Source_File(A);
    TEditor_Window* WB = Form->Open_Source_File(B);
    Type(WB, "x");
    Dialogs.Answers = {tAnswer::Cancel};
    Form->CloseAll1->trigger();
    EXPECT_EQ(Page_Count(), 1) << "the unmodified page closed, the cancelled one stayed";
    EXPECT_EQ(Reopen(), std::vector<std::string>{A});
    Dialogs.Answers = {tAnswer::No};
    Form->CloseAll1->trigger();
    EXPECT_EQ(Page_Count(), 0);
    EXPECT_EQ(Reopen(), (std::vector<std::string>{A, B}));
    EXPECT_EQ(Read_All(B), "hlt\r\n");
    EXPECT_FALSE(Form->CloseAll1->isEnabled());
}

// The list holds nine files. A tenth close drops f1, the oldest, and appends f10 at the end as
// menu entry "&9".
TEST_F(Main_Form_Source_Test, A_Tenth_Closed_File_Drops_The_Oldest_Reopen_Entry) {
    std::vector<std::string> Files;
    for (int I = 1; I <= 10; ++I)
        Files.push_back(Scratch.Write("f" + std::to_string(I) + ".asm", "nop\r\n"));
    for (int I = 0; I < 9; ++I) {
        Form->Open_Source_File(Files[static_cast<size_t>(I)]);
        Form->Close1->trigger();
    }
    ASSERT_EQ(Reopen().size(), 9u);
    Form->Open_Source_File(Files[9]);
    Form->Close1->trigger();
    const std::vector<std::string> Want(Files.begin() + 1, Files.end());
    EXPECT_EQ(Reopen(), Want);
    EXPECT_EQ(Form->Reopen_Menus[8]->text().toStdString(), "&9 " + Files[9]);
}

// Editor_Stream_For finds the open page whether the path is given as is, with a "./" step or in
// other letter case. Its stream reads the page's unsaved buffer, not the file on disk.
TEST_F(Main_Form_Source_Test, Streams_And_Source_Lines_Find_Pages_By_Name_Path_Or_Case) {
    const std::string File = Scratch.Write("Prog.asm", "l1\r\nl2\r\nl3\r\n");
    TEditor_Window* W = Form->Open_Source_File(File);
    Type(W, "unsaved ");
    const std::string Upper = Scratch.Path + "/PROG.ASM";
    const std::string Relative_Path = Scratch.Path + "/./Prog.asm";
    for (const std::string& Name : {File, Relative_Path, Upper}) {
        SCOPED_TRACE(Name);
        TCOM_Stream* S = Form->Editor_Stream_For(Name);
        ASSERT_NE(S, nullptr);
        char Buffer[64];
        // Size carries the buffer's capacity in and the length read out; the line keeps its CR,
        // giving "unsaved l1\r".
        int32_t Size = sizeof Buffer;
        S->Read_Line(Buffer, Size);
        EXPECT_EQ(std::string(Buffer, static_cast<size_t>(Size)), "unsaved l1\r")
            << "the stream reads the page's unsaved text";
        S->Terminate();
    }
    EXPECT_EQ(Form->Editor_Stream_For(Scratch.Path + "/other.asm"), nullptr);

    // Source mapping: the open page shows the line; another file opens in a page of its own.
    Form->Page_Control->setCurrentIndex(0);
    // With the last argument true, Show_Source_Line brings the matching page to the front and
    // selects the line. With false, a file not yet open gets a page of its own while the current
    // tab stays. A missing file returns false with no page and no message.
    EXPECT_TRUE(Form->Show_Source_Line(Upper, 3, true));
    EXPECT_EQ(Form->Active_Editor(), W);
    EXPECT_EQ(W->Current_Row(), 3);
    EXPECT_TRUE(W->Something_Selected());
    const std::string Other = Scratch.Write("other.asm", "a\r\nb\r\n");
    Form->Page_Control->setCurrentIndex(0);
    EXPECT_TRUE(Form->Show_Source_Line(Other, 2, false));
    EXPECT_EQ(Form->Page_Control->currentIndex(), 0) << "not brought to the front";
    EXPECT_EQ(Page_Count(), 2);
    EXPECT_EQ(Form->Source_Pages().back()->Editor->Current_Row(), 2);
    EXPECT_FALSE(Form->Show_Source_Line(Scratch.Path + "/gone.asm", 1, true));
    EXPECT_EQ(Page_Count(), 2);
    EXPECT_TRUE(Dialogs.Messages.empty()) << "a missing source file is passed over quietly";
}

// Copy and Cut follow the selection, and Copy puts the selected line on the clipboard without its
// line end. Save All saves both modified pages; the unnamed one goes through the save dialog to
// b.asm. Back on the Disassembly tab, Copy and the Search menu are disabled.
TEST_F(Main_Form_Source_Test, Edit_Menu_Follows_Selection_And_Save_All_Saves_Every_Page) {
    const std::string A = Scratch.Write("a.asm", "one\r\n");
    TEditor_Window* WA = Form->Open_Source_File(A);
    EXPECT_FALSE(Form->Copy1->isEnabled());
    WA->Select_Line(1);
    EXPECT_TRUE(Form->Copy1->isEnabled());
    EXPECT_TRUE(Form->Cut1->isEnabled());
    Form->Copy1->trigger();
    EXPECT_EQ(QApplication::clipboard()->text(), "one");
    Type(WA, "");
    TEditor_Window* WB = Form->Source_New();
    Type(WB, "two");
    QTest::keyClick(WA->Panel, Qt::Key_End);
    WA->Insert_Text("!");
    const std::string B = Scratch.Path + "/b.asm";
    Dialogs.Next_File = B;
    Form->SaveAll1->trigger();
    EXPECT_EQ(Read_All(B), "two\r\n");
    EXPECT_FALSE(WA->Modified());
    EXPECT_FALSE(WB->Modified());
    Form->Page_Control->setCurrentIndex(0);
    EXPECT_FALSE(Form->Copy1->isEnabled());
    EXPECT_FALSE(Form->Search_Menu->isEnabled());
}

} // namespace
