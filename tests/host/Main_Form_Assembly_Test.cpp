// The Assemble menu in the real main window (offscreen) with the real 8080 and memory: pages
// assembled into memory, the "Assembly status" window (progress, Abort, Close, modal while it
// runs), the "Errors" window and its double click, Assemble All, the untitled page, the menu
// entries following the pages, and everything refused while an assembly runs.
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <functional>

#include "assembler/master/Master_Assembler.h"
#include "editor/gui/Editor_Window.h"
#include "host/gui/Assembly_Windows.h"
#include "host/gui/Main_Form.h"
#include "host/gui/VUX_TabSheet.h"
#include "tests/host/Host_Test_Support.h"

namespace {

using ::testing::ElementsAre;

// Each test builds a fresh, shown main form with the real 8080 and memory plug-ins; the whole test
// is skipped when either is not built.
class Main_Form_Assembly_Test : public ::testing::Test {
protected:
    void SetUp() override {
        if (!Have_Plugin("I8080.so") || !Have_Plugin("VUXMemory.so"))
            GTEST_SKIP() << "I8080.so or VUXMemory.so not built";
        // This must come before the form is built, so the form reads and writes its settings
        // inside the scratch folder and not the user's.
        setenv("VUX_CONFIG", (Scratch.Path + "/VUX.cfg").c_str(), 1);
        tMain_Form_Options Options;
        Options.Program_Dir = VUX_BIN_DIR;
        Form = std::make_unique<TMain_Form>(&Dialogs, Options);
        Form->show();
        // Clicks and modal checks later need the window on screen, so the test waits until it is
        // exposed.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Form.get()));
    }
    void TearDown() override {
        // Any question the form asks while it is destroyed gets No.
        Dialogs.Default_Answer = tAnswer::No;
        Form.reset();
        unsetenv("VUX_CONFIG");
    }
    // Loading a master CPU is what enables the Assemble menu, as the first test shows.
    void Load_CPU() {
        ASSERT_TRUE(
            Form->Host().Script.Open_Emulator(Scratch.Write("cpu.vux", "LOAD I8080 /NAME=CPU\n")));
    }
    // A page reading the file Name written with Lines.
    TEditor_Window* Page(const std::string& Name, const std::vector<std::string>& Lines) {
        // Every line, the last one too, ends in CR LF.
        std::string Text;
        for (const std::string& L : Lines)
            Text += L + "\r\n";
        return Form->Open_Source_File(Scratch.Write(Name, Text));
    }
    // Triggers A; During runs once while the status window reads "Abort" (an assembly is
    // being read), and the window is closed once it reads "Close".
    void Run(QAction* A, const std::function<void()>& During = {}) {
        bool Done = false;
        QTimer Timer;
        Timer.setInterval(0);
        QObject::connect(&Timer, &QTimer::timeout, [&] {
            TAssembly_Statistics* S = Form->Assembly_Statistics;
            // Ticks before the window appears are ignored.
            if (!S->isVisible()) return;
            if (S->Abort_Button->text() == "Abort") {
                // Done keeps During to one call, however many ticks see "Abort".
                if (During && !Done) {
                    Done = true;
                    During();
                }
                return;
            }
            // The four counts are taken just before the click that closes the window, so tests
            // compare the final labels as text.
            Closed_With = {S->Data_Label->text(), S->Code_Label->text(), S->Warnings_Label->text(),
                           S->Errors_Label->text()};
            S->Abort_Button->click();
        });
        Timer.start();
        A->trigger();
        Timer.stop();
        // A status window left open after the command fails the test here.
        EXPECT_FALSE(Form->Assembly_Statistics->isVisible());
    }
    std::vector<std::string> Errors() const {
        std::vector<std::string> Out;
        for (int I = 0; I < Form->Error_Dialog->List_Box->count(); ++I)
            Out.push_back(Form->Error_Dialog->List_Box->item(I)->text().toStdString());
        return Out;
    }
    // Item rectangles are in viewport coordinates, so the double click goes to the viewport at the
    // row's centre.
    void Double_Click_Error(int Row) {
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Form->Error_Dialog));
        QListWidget* L = Form->Error_Dialog->List_Box;
        const QRect R = L->visualItemRect(L->item(Row));
        QTest::mouseDClick(L->viewport(), Qt::LeftButton, {}, R.center());
    }
    // A failed examine is reported as a test failure, and the byte is then read as 0.
    uint8_t Byte(int64_t Address) {
        uint8_t B = 0;
        EXPECT_TRUE(Form->Host().Registry.Examine_Memory(Address, B));
        return B;
    }
    TComponent_Info& CPU_Info() {
        // This is dereferenced without a check, so the caller must have loaded a CPU first.
        return *Form->Host().Registry.Info_Of(Form->Host().Registry.Master_CPU);
    }
    // Count lines of MVI A,2 make 2 * Count code bytes, followed by a jump to a symbol that is
    // never defined. A run that is not stopped would end with one error.
    std::vector<std::string> Long_Source(int Count) {
        std::vector<std::string> Lines{" ORG 1000H"};
        for (int I = 0; I < Count; ++I)
            Lines.push_back(" MVI A,2");
        Lines.push_back(" JMP NOWHERE");
        Lines.push_back(" END");
        return Lines;
    }

    TScratch_Folder Scratch;
    TRecording_Dialogs Dialogs;
    std::unique_ptr<TMain_Form> Form;
    // This stays empty until a status window is closed by Run.
    std::vector<QString> Closed_With; // data, code, warnings, errors when Close was clicked
};

TEST_F(Main_Form_Assembly_Test, Entries_Follow_The_Master_CPU_And_The_Active_Page) {
    EXPECT_EQ(Form->Assemble2->objectName(), "Assemble2");
    EXPECT_EQ(Form->AssembleAll1->objectName(), "AssembleAll1");
    EXPECT_EQ(Form->Assemble2->text(), "&Assemble");
    EXPECT_EQ(Form->AssembleAll1->text(), "Assemble Al&l");
    EXPECT_FALSE(Form->Assemble_Menu->isEnabled()) << "no CPU yet";
    Load_CPU();
    EXPECT_TRUE(Form->Assemble_Menu->isEnabled());
    // Index 0 is the disassembly page. Assemble needs an editor in front, while Assemble All only
    // needs some source page open.
    EXPECT_FALSE(Form->Assemble2->isEnabled()) << "the disassembly page is active";
    EXPECT_FALSE(Form->AssembleAll1->isEnabled());
    Form->NewSource1->trigger();
    EXPECT_TRUE(Form->Assemble2->isEnabled());
    EXPECT_TRUE(Form->AssembleAll1->isEnabled());
    Form->Page_Control->setCurrentIndex(0);
    EXPECT_FALSE(Form->Assemble2->isEnabled());
    EXPECT_TRUE(Form->AssembleAll1->isEnabled());
    // Triggered anyway (a shortcut, a test): nothing happens without an editor.
    Form->Assemble2->trigger();
    EXPECT_FALSE(Form->Assembly_Statistics->isVisible());
}

TEST_F(Main_Form_Assembly_Test, Program_8080_In_A_Page_Gives_Vuxasm_Bytes) {
    if (!Have_Plugin("vuxasm")) GTEST_SKIP() << "vuxasm not built";
    const std::string Source = Program_8080_Source();
    const auto Expected = Vuxasm_Program_8080(Scratch.Path);
    ASSERT_GT(Expected.size(), 100u);

    Load_CPU();
    Form->Open_Source_File(Source);
    Run(Form->Assemble2);
    EXPECT_TRUE(Errors().empty());
    EXPECT_FALSE(Form->Error_Dialog->isVisible());
    std::vector<std::pair<int64_t, uint8_t>> Seen;
    for (const auto& [Address, B] : Expected)
        Seen.emplace_back(Address, Byte(Address));
    EXPECT_EQ(Seen, Expected);
    ASSERT_NE(CPU_Info().Assembler_Context, nullptr);
    EXPECT_EQ(Form->Status_Fields[2]->text(), "Stopped");
    EXPECT_FALSE(Form->Host().Execution.In_Assembly);
}

TEST_F(Main_Form_Assembly_Test, One_Warning_Shows_In_The_Status_Window_But_Opens_No_Errors) {
    Load_CPU();
    // Traced, this gives data 2 (DB 1,2), code 1 (NOP), warnings 1 (.WARNING) and errors 0. A
    // warning alone does not open the Errors window.
    Page("warn.asm", {" ORG 0", " .WARNING 'careful'", " NOP", " DB 1,2", " END"});
    Run(Form->Assemble2);
    // The final labels are plain numbers.
    EXPECT_THAT(Closed_With, ElementsAre("2", "1", "1", "0"));
    EXPECT_FALSE(Form->Error_Dialog->isVisible());
}

TEST_F(Main_Form_Assembly_Test, An_Error_Entry_Leads_To_Its_Line_Of_Its_Page) {
    Load_CPU();
    std::vector<std::string> Lines(15, " NOP");
    Lines[0] = " ORG 0";
    Lines[11] = " BOGUS 1";
    Lines[14] = " END";
    TEditor_Window* Wrong = Page("wrong.asm", Lines);
    const std::string File = Wrong->File_Name;
    // The new untitled page comes to the front, so the next line brings the faulty page back for
    // Assemble.
    Form->NewSource1->trigger(); // another page in front afterwards
    Form->Page_Control->setCurrentWidget(Wrong->parentWidget());
    Run(Form->Assemble2);
    ASSERT_TRUE(Form->Error_Dialog->isVisible());
    ASSERT_FALSE(Errors().empty());
    EXPECT_EQ(Errors()[0].rfind("[Error] " + File + "(12) ", 0), 0u) << Errors()[0];
    EXPECT_EQ(Form->Error_Dialog->Filenames[0], File);
    EXPECT_EQ(Form->Error_Dialog->Lines[0], 12);
    // The Errors count in the status window matches the number of entries listed.
    EXPECT_EQ(Closed_With[3].toInt(), static_cast<int>(Errors().size()));

    // The disassembly page is put in front, so the double click itself has to bring the faulty
    // page back.
    Form->Page_Control->setCurrentIndex(0);
    Double_Click_Error(0);
    EXPECT_EQ(Form->Active_Editor(), Wrong);
    EXPECT_EQ(Wrong->Current_Row(), 12);
    EXPECT_TRUE(Wrong->Something_Selected());
    EXPECT_EQ(Wrong->Copy_Text(), " BOGUS 1");
    // Focus moves to the editor later, so the test waits before it types.
    ASSERT_TRUE(QTest::qWaitFor([&] {
        return Wrong->isAncestorOf(QApplication::focusWidget()) ||
               QApplication::focusWidget() == Wrong;
    }));
    // What is typed now replaces the line.
    QTest::keyClicks(QApplication::focusWidget(), ";");
    EXPECT_EQ(Wrong->Line(12), ";");
    EXPECT_EQ(Wrong->Line(11), " NOP");
    EXPECT_EQ(Wrong->Line(13), " NOP");
}

TEST_F(Main_Form_Assembly_Test, A_Double_Click_Outside_Any_Page_Or_Line_Does_Nothing) {
    Load_CPU();
    TEditor_Window* W = Page("short.asm", {" ORG 0", " NOP", " END"});
    TError_Dialog* D = Form->Error_Dialog;
    struct tEntry {
        const char* Name;
        std::string File;
        int32_t Line;
    };
    const tEntry Entries[] = {
        {"file open in no page", Scratch.Path + "/gone.asm", 2},
        {"line 0", W->File_Name, 0},
        {"line beyond the page", W->File_Name, 4},
        {"negative line", W->File_Name, -1},
    };
    // List_Box, Filenames and Lines are parallel and indexed by row, so all three are cleared and
    // filled together.
    D->List_Box->clear();
    D->Filenames.clear();
    D->Lines.clear();
    for (const tEntry& E : Entries) {
        D->List_Box->addItem(E.Name);
        D->Filenames.push_back(E.File);
        D->Lines.push_back(E.Line);
    }
    D->show();
    Form->Page_Control->setCurrentIndex(0);
    for (int Row = 0; Row < static_cast<int>(std::size(Entries)); ++Row) {
        SCOPED_TRACE(Entries[Row].Name);
        Double_Click_Error(Row);
        // Every entry leaves the disassembly page in front and selects nothing.
        EXPECT_EQ(Form->Active_Editor(), nullptr);
        EXPECT_FALSE(W->Something_Selected());
    }
    EXPECT_EQ(Form->Source_Pages().size(), 1u) << "no page opened for the missing file";
}

TEST_F(Main_Form_Assembly_Test, Abort_Leaves_No_Context_And_The_Next_Assemble_Runs_Normally) {
    Load_CPU();
    // 20000 lines keep the assembly running long enough to click Abort while the button still
    // reads "Abort".
    Page("long.asm", Long_Source(20000));
    bool Assembling_Shown = false;
    Run(Form->Assemble2, [&] {
        Assembling_Shown = Form->Status_Fields[2]->text() == "Assembling";
        EXPECT_EQ(QApplication::activeModalWidget(), Form->Assembly_Statistics);
        QTest::mouseClick(Form->Assembly_Statistics->Abort_Button, Qt::LeftButton);
    });
    EXPECT_TRUE(Assembling_Shown);
    EXPECT_EQ(CPU_Info().Assembler_Context, nullptr);
    EXPECT_FALSE(Form->Error_Dialog->isVisible()) << "no backpatch after an abort";
    // A full run would report 2 * 20000 code bytes plus 3 for the JMP, so any lower count shows it
    // stopped early.
    EXPECT_LT(Closed_With[1].toInt(), 2 * 20000) << "it stopped early";
    EXPECT_EQ(Form->Status_Fields[2]->text(), "Stopped");

    // MVI A,7 at address 0 puts the operand 7 at address 1. The new assembly leaves a context
    // again, with HERE = 0, data 0 and code 2.
    Page("short.asm", {" ORG 0", "HERE: MVI A,7", " END"});
    Run(Form->Assemble2);
    ASSERT_NE(CPU_Info().Assembler_Context, nullptr);
    int64_t Value = -1;
    EXPECT_TRUE(CPU_Info().Assembler_Context->Symbol_Value("HERE", Value));
    EXPECT_EQ(Value, 0);
    EXPECT_EQ(Byte(1), 7);
    EXPECT_THAT(Closed_With, ElementsAre("0", "2", "0", "0"));
}

// Traced: one.asm has code NOP 1 + JMP 3 and data 3, and two.asm has code MVI 2 + LXI 3 and data
// 'AB' 2. That makes data 5, code 9 and one error per file.
TEST_F(Main_Form_Assembly_Test,
       Assemble_All_Counts_Both_Pages_And_Lists_Each_Unresolved_Name_Under_Its_File) {
    Load_CPU();
    TEditor_Window* One = Page("one.asm", {" ORG 0", " NOP", " JMP MISSING1", " DB 1,2,3", " END"});
    TEditor_Window* Two =
        Page("two.asm", {"", " ORG 40H", " MVI A,1", " DB 'AB'", " LXI H,MISSING2", " END"});
    Run(Form->AssembleAll1);
    EXPECT_THAT(Closed_With, ElementsAre("5", "9", "0", "2"));
    EXPECT_THAT(
        Errors(),
        ElementsAre("[Error] " + One->File_Name + "(3) Undefined symbol MISSING1 referenced",
                    "[Error] " + Two->File_Name + "(5) Undefined symbol MISSING2 referenced"));
    Double_Click_Error(0);
    EXPECT_EQ(Form->Active_Editor(), One);
    EXPECT_EQ(One->Current_Row(), 3);
    Double_Click_Error(1);
    EXPECT_EQ(Form->Active_Editor(), Two);
    EXPECT_EQ(Two->Current_Row(), 5);
}

TEST_F(Main_Form_Assembly_Test, An_Untitled_Page_Is_Assembled_Under_Its_Caption) {
    Load_CPU();
    Form->NewSource1->trigger();
    TEditor_Window* W = Form->Active_Editor();
    W->Insert_Text(" ORG 0\r\n NOP\r\n FOO\r\n END");
    Run(Form->Assemble2);
    ASSERT_FALSE(Errors().empty());
    // A page with no file is reported under its caption, here "Noname".
    EXPECT_EQ(Errors()[0].rfind("[Error] Noname(3) ", 0), 0u) << Errors()[0];
    Form->Page_Control->setCurrentIndex(0);
    Double_Click_Error(0);
    EXPECT_EQ(Form->Active_Editor(), W);
    EXPECT_EQ(W->Current_Row(), 3);
}

TEST_F(Main_Form_Assembly_Test, While_It_Runs_Pages_Commands_And_The_Window_Wait) {
    Load_CPU();
    // With 3000 lines the run is still going when During is called.
    TEditor_Window* Long = Page("long.asm", Long_Source(3000));
    Page("other.asm", {" NOP", " END"});
    Form->Page_Control->setCurrentWidget(Long->parentWidget());
    // The spy is attached first, so it catches the close that is held back and carried out once
    // the assembly ends.
    QSignalSpy Closed(Form.get(), &TMain_Form::Closed);
    int Begins_Seen = 0;
    Run(Form->Assemble2, [&] {
        EXPECT_TRUE(Form->Host().Execution.In_Assembly);
        Form->Close1->trigger();
        Form->CloseAll1->trigger();
        EXPECT_EQ(Form->Source_Pages().size(), 2u) << "no page closes under the assembly";
        // A second command would start a nested run with a second status.
        Form->Assemble2->trigger();
        Form->AssembleAll1->trigger();
        EXPECT_EQ(Form->Assembly_Statistics->Abort_Button->text(), "Abort");
        ++Begins_Seen;
        // The main window's close waits for the end of the command.
        EXPECT_FALSE(Form->close());
        EXPECT_TRUE(Form->isVisible());
    });
    EXPECT_EQ(Begins_Seen, 1);
    EXPECT_FALSE(Form->Host().Execution.In_Assembly);
    // The refused close is completed after the assembly finishes, and the test allows up to 5000
    // ms for it.
    EXPECT_TRUE(QTest::qWaitFor([&] { return Closed.count() == 1; }, 5000));
    EXPECT_FALSE(Form->isVisible());
}

} // namespace
