// The editor window under the offscreen platform: reading and saving files (line ends,
// trailing blanks, Latin-1, a failed save keeping the old file and the edits), the
// clipboard's text, find and replace (adjacent matches, scope, prompts, long lines, one undo
// step per replacement), going to a line, the forms, the scroll bars and printing.
#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "editor/Source_File.h"
#include "editor/gui/Editor_Window.h"
#include "editor/gui/Search_Forms.h"
#include "foundation/Error_Facility.h"
#include "tests/support/Unprivileged.h"

namespace fs = std::filesystem;

namespace {

// Records every message as it comes and every question as "Title: Text", so tests compare them as
// plain strings. Both file prompts return Next_File and Ask returns Answer, which lets a test
// script the user's replies in advance.
class Recording_Dialogs : public TUser_Dialogs {
public:
    void Show_Message(const std::string& Text) override { Messages.push_back(Text); }
    void Show_Information(const std::string& Title, const std::string& Text) override {
        Messages.push_back(Title + ": " + Text);
    }
    void Beep() override {}
    std::string Open_File_Name(const std::string&, const std::string&,
                               const std::string&) override {
        return Next_File;
    }
    std::string Save_File_Name(const std::string&, const std::string&,
                               const std::string&) override {
        return Next_File;
    }
    tAnswer Ask(const std::string& Title, const std::string& Text, tQuestion_Buttons) override {
        Questions.push_back(Title + ": " + Text);
        return Answer;
    }
    // Remembers the last page number the window offered and hands back Print, which a test fills
    // with an output file. It always accepts.
    bool Choose_Print(int32_t Last_Page, tPrint_Choice& Choice) override {
        Offered_Pages = Last_Page;
        Choice = Print;
        return true;
    }

    std::vector<std::string> Messages, Questions;
    std::string Next_File;
    tAnswer Answer = tAnswer::Yes;
    tPrint_Choice Print;
    int32_t Offered_Pages = 0;
};

// Binary mode, so CR LF pairs and bytes above 0x7F reach the comparison exactly as they are on
// disk.
std::string Read_Bytes(const fs::path& P) {
    std::ifstream F(P, std::ios::binary);
    std::ostringstream S;
    S << F.rdbuf();
    return S.str();
}

// Binary mode, so the line ends each case spells out land on disk without conversion.
void Write_Bytes(const fs::path& P, const std::string& Bytes) {
    std::ofstream(P, std::ios::binary) << Bytes;
}

struct Window_Fixture : ::testing::Test {
    Window_Fixture() {
        // The process id keeps concurrent runs apart. Removing first clears whatever an earlier
        // run with the same id left behind.
        Folder = fs::temp_directory_path() / ("vux_editor_window_" + std::to_string(getpid()));
        fs::remove_all(Folder);
        fs::create_directories(Folder);
        W = new TEditor_Window(Dialogs);
        // Sized in character cells, 40 columns by 12 rows, so the window's layout does not depend
        // on the font.
        W->resize(40 * W->Panel->Cell_Width(), 12 * W->Panel->Cell_Height());
        W->show();
        // The panel needs real geometry and the focus before key events and scrolling behave as
        // they do for a user.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(W));
        W->Panel->setFocus();
        QApplication::processEvents();
    }
    ~Window_Fixture() override {
        delete W;
        // The failed-save test leaves the folder without write permission. Without restoring it
        // here, remove_all could not delete the folder's entries. W is deleted first so nothing
        // still holds the files.
        fs::permissions(Folder, fs::perms::owner_all);
        fs::remove_all(Folder);
    }
    // Loads the lines straight into the editor's buffer, without reading a file, then puts the
    // cursor at 1:1 and redraws.
    void Set_Text(const std::vector<std::string>& Lines) {
        auto B = std::make_unique<tLine_Buffer>();
        for (const std::string& L : Lines)
            B->Append(L);
        W->Panel->Editor.Set_Buffer(std::move(B));
        W->Panel->Editor.Position_Cursor(1, 1);
        W->Panel->Editor.Redraw();
    }
    std::vector<std::string> Text() const {
        std::vector<std::string> R;
        for (int32_t L = 1; L <= W->Line_Count(); ++L)
            R.push_back(W->Line(L));
        return R;
    }

    Recording_Dialogs Dialogs;
    fs::path Folder;
    TEditor_Window* W = nullptr;
};

// For the mixed-ends case, "ab\r\ncd\nef\rgh" reads as four lines whatever ends them. Typing "x"
// at 1:1 and saving gives "xab\r\ncd\r\nef\r\ngh\r\n": every line, the last included, ends in CR
// LF. Trailing blanks and tabs are dropped, and an empty file stays empty.
TEST_F(Window_Fixture, Files_Are_Read_With_Any_Line_End_And_Written_With_CR_LF) {
    struct Case {
        const char* Name;
        std::string Bytes;
        const char* Typed; // at the start of the text
        std::string Saved;
    };
    const std::vector<Case> Cases = {
        {"mixed ends", "ab\r\ncd\nef\rgh", "x", "xab\r\ncd\r\nef\r\ngh\r\n"},
        {"trailing blanks", "tail  \t\r\nkeep\r\n", "", "tail\r\nkeep\r\n"},
        {"Latin-1 bytes", "\xE9t\xE9\n", "\xB5", "\xB5\xE9t\xE9\r\n"},
        {"empty file", "", "", ""},
        {"blank lines", "\n\n", "", "\r\n\r\n"},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Name);
        const fs::path P = Folder / "a.asm";
        Write_Bytes(P, C.Bytes);
        ASSERT_TRUE(W->Open_File(P.string()));
        EXPECT_EQ(W->File_Name, P.string());
        EXPECT_FALSE(W->New_File);
        EXPECT_FALSE(W->Modified());
        for (const char* T = C.Typed; *T != 0; ++T) {
            // The cast to unsigned char makes a byte such as 0xB5 the code point U+00B5 instead of
            // a negative value. That is how the Latin-1 case types its byte.
            const QString Ch = QString(QChar(static_cast<unsigned char>(*T)));
            // With Key_unknown only the event's text matters, so the panel inserts the character
            // and treats the event as no command key.
            QKeyEvent Press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, Ch);
            QApplication::sendEvent(W->Panel, &Press);
        }
        // Opening alone leaves the text unmodified; only the cases that type something expect
        // Modified.
        EXPECT_EQ(W->Modified(), *C.Typed != 0);
        ASSERT_TRUE(W->Save_File());
        EXPECT_FALSE(W->Modified());
        EXPECT_FALSE(W->Can_Undo());
        EXPECT_EQ(Read_Bytes(P), C.Saved);
    }
    // Checked once after all cases: none of these files produces a message.
    EXPECT_TRUE(Dialogs.Messages.empty());
}

// A missing file gives one message made of Ert(2), " opening " and the path, and that message
// contains "File not found". The window keeps its "Noname" new page.
TEST_F(Window_Fixture, A_Missing_File_Says_So_And_The_Page_Stays_New) {
    const std::string Missing = (Folder / "missing.asm").string();
    EXPECT_FALSE(W->Open_File(Missing));
    EXPECT_EQ(Dialogs.Messages,
              std::vector<std::string>{std::string(Ert(2)) + " opening " + Missing});
    EXPECT_NE(Dialogs.Messages[0].find("File not found"), std::string::npos);
    EXPECT_EQ(W->File_Name, "Noname");
    EXPECT_TRUE(W->New_File);
}

// A 300-character line is cut to 255 characters and gives exactly one message, which mentions the
// limit.
TEST_F(Window_Fixture, Long_Lines_Are_Cut_With_A_Message) {
    const fs::path P = Folder / "long.asm";
    Write_Bytes(P, std::string(300, 'a') + "\r\nb\r\n");
    ASSERT_TRUE(W->Open_File(P.string()));
    EXPECT_EQ(W->Line(1), std::string(255, 'a'));
    ASSERT_EQ(Dialogs.Messages.size(), 1u);
    EXPECT_NE(Dialogs.Messages[0].find("255"), std::string::npos);
}

TEST_F(Window_Fixture, A_Failed_Save_Keeps_The_Old_File_And_The_Edits) {
    const fs::path P = Folder / "kept.asm";
    Write_Bytes(P, "old\r\n");
    ASSERT_TRUE(W->Open_File(P.string()));
    // The two 200-character lines together pass the 100-byte file-size limit set below, so the
    // write is bound to fail partway.
    W->Insert_Text(std::string(200, 'x') + "\r\n" + std::string(200, 'y') + "\r\n");
    ASSERT_TRUE(W->Modified());
    ASSERT_TRUE(W->Can_Undo());
    // The file may not grow past 100 bytes: the write fails on the way, also for root.
    signal(SIGXFSZ, SIG_IGN);
    rlimit Old{};
    getrlimit(RLIMIT_FSIZE, &Old);
    rlimit Small = Old;
    Small.rlim_cur = 100;
    setrlimit(RLIMIT_FSIZE, &Small);
    const bool Saved = W->Save_File();
    // The limit is restored right after the save, so the later reads and the teardown are not
    // affected.
    setrlimit(RLIMIT_FSIZE, &Old);
    EXPECT_FALSE(Saved);
    EXPECT_EQ(Read_Bytes(P), "old\r\n");
    EXPECT_TRUE(W->Modified());
    EXPECT_TRUE(W->Can_Undo());
    ASSERT_EQ(Dialogs.Messages.size(), 1u);
    EXPECT_NE(Dialogs.Messages[0].find(P.string()), std::string::npos) << Dialogs.Messages[0];
    // Only kept.asm may remain in the folder: a failed save must not leave a second file behind.
    EXPECT_EQ(std::vector<fs::path>(fs::directory_iterator(Folder), {}).size(), 1u)
        << "no temporary file is left behind";

    // A folder the program may not write to. Root writes anywhere: it tries as the user nobody,
    // who may read the folder but not write to it.
    fs::permissions(Folder, geteuid() == 0 ? fs::perms(0755)
                                           : fs::perms::owner_read | fs::perms::owner_exec);
    // A non-empty result is reported as the reason for skipping the read-only part. The checks
    // made earlier in the test still count.
    const std::string Refused = Run_Unprivileged([&] {
        EXPECT_FALSE(W->Save_File());
        EXPECT_EQ(Read_Bytes(P), "old\r\n");
        EXPECT_TRUE(W->Modified());
    });
    if (!Refused.empty()) GTEST_SKIP() << "the read-only folder is not tried: " << Refused;
}

TEST_F(Window_Fixture, Pasted_Text_Splits_At_Every_Line_End_And_Copies_Back_With_CR_LF) {
    struct Case {
        const char* Name;
        std::string Pasted;
        std::vector<std::string> Lines;
        size_t Messages;
    };
    // In the CR case, "a\rb\r\rc" gives a, b, an empty line and c, because two CRs in a row end
    // two lines. In the long case, the 260 z's are cut to 255 with one message.
    const std::vector<Case> Cases = {
        {"CR LF", "a\r\nb", {"a", "b"}, 0},
        {"LF", "a\nb\n", {"a", "b", ""}, 0},
        {"CR", "a\rb\r\rc", {"a", "b", "", "c"}, 0},
        {"long", std::string(260, 'z') + "\nq", {std::string(255, 'z'), "q"}, 1},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Name);
        // Messages are cleared for each case, since only the long case should add one.
        Dialogs.Messages.clear();
        Set_Text({});
        W->Insert_Text(C.Pasted);
        std::vector<std::string> Got = Text();
        // How a paste into an empty text ends is the panel's affair: compare without the
        // empty last lines.
        std::vector<std::string> Want = C.Lines;
        while (!Got.empty() && Got.back().empty())
            Got.pop_back();
        while (!Want.empty() && Want.back().empty())
            Want.pop_back();
        EXPECT_EQ(Got, Want);
        EXPECT_EQ(Dialogs.Messages.size(), C.Messages);
    }
    Set_Text({"one", "two", "three"});
    W->Panel->Select_Text(1, 2, 3, 3);
    // Lines in the copy are joined with CR LF, and a selection that ends inside a line adds no
    // line end after it.
    EXPECT_EQ(W->Copy_Text(), "ne\r\ntwo\r\nthr");
    W->Panel->Editor.Unselect();
    W->Panel->Select_Text(2, 1, 2, 2);
    EXPECT_EQ(W->Copy_Text(), "tw");
}

TEST_F(Window_Fixture, Find_Next_Goes_On_From_The_End_Of_The_Last_Match) {
    // The search starts after the cursor at 1:1, so the matches are 1:2, 1:3, 1:4, 1:5 and 2:1:
    // five in all. After each match the cursor stands just past it, so the first record is (1, 3)
    // and the last is (2, 2).
    Set_Text({"xaaaa", "a"});
    W->Search_Settings.Text = "a";
    int Found = 0;
    std::vector<std::pair<int32_t, int32_t>> Places;
    while (W->Search(W->Search_Settings.Search_Text())) {
        ++Found;
        Places.emplace_back(W->Current_Row(), W->Panel->Editor.Physical_Column);
        // Stops the loop should the search keep finding matches, for instance by wrapping round to
        // the start.
        ASSERT_LT(Found, 10);
    }
    EXPECT_EQ(Found, 5);
    EXPECT_EQ(Places.front(), std::make_pair(1, 3));
    EXPECT_EQ(Places.back(), std::make_pair(2, 2));
}

TEST_F(Window_Fixture, Find_Follows_Scope_And_Case) {
    struct Case {
        const char* Name;
        std::vector<std::string> Lines;
        TSearch_Model Model;
        int32_t Line; // 0: not found
        std::string Message;
    };
    const std::vector<Case> Cases = {
        // The search starts one character after the cursor: a match at 1:1 is skipped.
        {"only at 1:1",
         {"mov a,b", "nop"},
         {"mov", false, true},
         0,
         "Search: Search string \"mov\" not found"},
        {"any case", {"MOV a", "Mov b"}, {"mov", false, true}, 2, ""},
        {"exact case", {"xMOV", "Mov", "mov"}, {"mov", true, false}, 3, ""},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Name);
        Dialogs.Messages.clear();
        Set_Text(C.Lines);
        W->Panel->Editor.Position_Cursor(1, 3);
        W->Search_Settings = C.Model;
        W->Run_Find();
        if (C.Line == 0) {
            EXPECT_EQ(Dialogs.Messages, std::vector<std::string>{C.Message});
            // When nothing is found, the cursor ends up back where the search began, at 1:3.
            EXPECT_EQ(W->Current_Row(), 1);
            EXPECT_EQ(W->Current_Column(), 3) << "the cursor returns";
        } else {
            EXPECT_TRUE(Dialogs.Messages.empty());
            EXPECT_EQ(W->Current_Row(), C.Line);
            EXPECT_TRUE(W->Something_Selected());
        }
    }
}

TEST_F(Window_Fixture, Replace_Replaces_Adjacent_Matches_Each_As_One_Undo_Step) {
    Set_Text({"xaaaa", "ba"});
    W->Replace_Settings.Text = "a";
    W->Replace_Settings.Substitute = "bb";
    W->Replace_Settings.Entire_File = true;
    W->Run_Replace();
    EXPECT_EQ(Text(), (std::vector<std::string>{"xbbbbbbbb", "bbb"}));
    EXPECT_TRUE(Dialogs.Messages.empty());
    W->Undo();
    EXPECT_EQ(Text(), (std::vector<std::string>{"xbbbbbbbb", "ba"}));
    W->Undo();
    EXPECT_EQ(Text(), (std::vector<std::string>{"xbbbbbba", "ba"}));
}

TEST_F(Window_Fixture, Replace_Prompts_Refuses_Long_Lines_And_Reports_No_Match) {
    struct Case {
        const char* Name;
        std::vector<std::string> Lines;
        std::string Text, Substitute;
        bool Prompt;
        tAnswer Answer;
        std::vector<std::string> After;
        size_t Questions;
        std::vector<std::string> Messages;
    };
    // In "too long", "x" plus 250 a's makes 251 characters. Replacing one "a" with ten a's would
    // give 260, over 255, so the line is refused with a message and left as it was.
    const std::string Long(250, 'a');
    const std::vector<Case> Cases = {
        {"answered No", {"mov", "mov"}, "mov", "nop", true, tAnswer::No, {"mov", "mov"}, 1, {}},
        {"answered Yes", {"xmov", "mov"}, "MOV", "nop", true, tAnswer::Yes, {"xnop", "nop"}, 2, {}},
        {"Cancel", {"xmov", "mov"}, "mov", "nop", true, tAnswer::Cancel, {"xmov", "mov"}, 1, {}},
        {"too long",
         {"x" + Long},
         "a",
         "aaaaaaaaaa",
         false,
         tAnswer::Yes,
         {"x" + Long},
         0,
         {"Replace: The replacement would make line 1 longer than 255 characters"}},
        {"no match",
         {"nop"},
         "mov",
         "x",
         false,
         tAnswer::Yes,
         {"nop"},
         0,
         {"Replace: Search string \"mov\" not found"}},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Name);
        Dialogs.Messages.clear();
        Dialogs.Questions.clear();
        Dialogs.Answer = C.Answer;
        Set_Text(C.Lines);
        // The settings are reset for each case, so options such as Entire_File set in another test
        // or case do not carry over.
        W->Replace_Settings = {};
        W->Replace_Settings.Text = C.Text;
        W->Replace_Settings.Substitute = C.Substitute;
        W->Replace_Settings.Prompt = C.Prompt;
        W->Run_Replace();
        EXPECT_EQ(Text(), C.After);
        EXPECT_EQ(Dialogs.Questions.size(), C.Questions);
        EXPECT_EQ(Dialogs.Messages, C.Messages);
    }
}

TEST_F(Window_Fixture, An_Included_File_Goes_In_As_One_Undo_Step) {
    const fs::path P = Folder / "inc.asm";
    Write_Bytes(P, "i1\ni2\n");
    Set_Text({"first", "last"});
    // The cursor is placed at the start of "last", so the included lines go in before it.
    W->Panel->Editor.Position_Cursor(2, 1);
    Dialogs.Next_File = P.string();
    W->Include_File();
    // The empty line added at the end ends the inclusion with a line break.
    EXPECT_EQ(Text(), (std::vector<std::string>{"first", "i1", "i2", "last"}));
    W->Undo();
    EXPECT_EQ(Text(), (std::vector<std::string>{"first", "last"}));

    // A missing file leaves the text untouched and gives the same kind of message as opening a
    // missing file.
    Dialogs.Next_File = (Folder / "none.asm").string();
    W->Include_File();
    EXPECT_EQ(Text(), (std::vector<std::string>{"first", "last"}));
    EXPECT_EQ(Dialogs.Messages,
              std::vector<std::string>{std::string(Ert(2)) + " opening " + Dialogs.Next_File});
}

TEST(Line_Number_Model, Takes_Up_To_Nine_Digits_With_Blanks) {
    struct Case {
        const char* Text;
        bool Accepted;
        int32_t Line;
    };
    for (const Case& C : std::vector<Case>{{"12", true, 12},
                                           {" 1 2 ", true, 12},
                                           {"", true, 0},
                                           {"123456789", true, 123456789},
                                           {"1234567890", false, 0},
                                           {"12a", false, 0}}) {
        SCOPED_TRACE(C.Text);
        EXPECT_EQ(TLine_Number_Model::Accepts(C.Text), C.Accepted);
        if (C.Accepted) {
            TLine_Number_Model M;
            M.Text = C.Text;
            EXPECT_EQ(M.Line(), C.Line);
        }
    }
}

TEST_F(Window_Fixture, Go_To_Line_Is_Limited_To_The_Text) {
    std::vector<std::string> Lines;
    for (int I = 1; I <= 50; ++I)
        Lines.push_back("l" + std::to_string(I));
    Set_Text(Lines);
    for (const auto& [Asked, Reached] :
         std::vector<std::pair<int32_t, int32_t>>{{30, 30}, {0, 1}, {999, 50}, {1, 1}}) {
        W->Set_Line_Number(Asked);
        EXPECT_EQ(W->Current_Row(), Reached) << Asked;
        EXPECT_EQ(W->Current_Column(), 1);
        const tEditor& E = W->Panel->Editor;
        EXPECT_GE(E.Cursor_Row, 1);
        EXPECT_LE(E.Cursor_Row, E.Max_Row) << "brought into view";
    }
}

TEST_F(Window_Fixture, The_Forms_Keep_OK_Disabled_Without_Text_And_Write_Back) {
    TSearch_Model Model;
    TSearch_Form Form(Model);
    // OK stays disabled while the text field is empty and becomes enabled once it has text.
    QPushButton* OK = Form.Buttons->button(QDialogButtonBox::Ok);
    EXPECT_FALSE(OK->isEnabled());
    Form.Text_Edit->setText("mvi");
    EXPECT_TRUE(OK->isEnabled());
    Form.Entire_File->setChecked(true);
    Form.Case_Sensitive->setChecked(true);
    Form.accept();
    EXPECT_EQ(Model.Text, "mvi");
    EXPECT_TRUE(Model.Entire_File);
    EXPECT_EQ(Model.Search_Text(), "mvi");
    Model.Case_Sensitive = false;
    // When the search ignores case, Search_Text gives the text in capitals: "mvi" becomes "MVI".
    EXPECT_EQ(Model.Search_Text(), "MVI");

    // The window's Find runs the form modally; OK searches.
    Set_Text({"nop", "mvi a,1"});
    // A zero-delay timer fires only once Find's modal loop is running, which is when
    // activeModalWidget finds the form. A failed ASSERT there only returns from the lambda.
    QTimer::singleShot(0, [] {
        auto* F = qobject_cast<TSearch_Form*>(QApplication::activeModalWidget());
        ASSERT_NE(F, nullptr);
        EXPECT_EQ(F->windowTitle(), "Search");
        F->Text_Edit->setText("MVI");
        F->Buttons->button(QDialogButtonBox::Ok)->click();
    });
    W->Find();
    EXPECT_EQ(W->Current_Row(), 2);

    QTimer::singleShot(0, [] {
        auto* F = qobject_cast<TLine_Number_Form*>(QApplication::activeModalWidget());
        ASSERT_NE(F, nullptr);
        EXPECT_EQ(F->windowTitle(), "Go to Line Number");
        // The form opens showing the current line, 2, which the search above reached.
        EXPECT_EQ(F->Number_Edit->text(), "2");
        F->Number_Edit->setText("1");
        F->Buttons->button(QDialogButtonBox::Ok)->click();
    });
    W->Go_To_Line();
    EXPECT_EQ(W->Current_Row(), 1);
}

TEST_F(Window_Fixture, Dragging_The_Vertical_Thumb_Keeps_The_Cursor_On_Its_Line) {
    std::vector<std::string> Lines;
    for (int I = 1; I <= 100; ++I)
        Lines.push_back("l" + std::to_string(I));
    Set_Text(Lines);
    W->Set_Line_Number(5);
    W->Notify(0);
    ASSERT_TRUE(W->Vertical_Scrollbar->isVisible());
    // 100 lines give a maximum of 101.
    EXPECT_EQ(W->Vertical_Scrollbar->maximum(), 101);
    W->Vertical_Scrollbar->setSliderPosition(40);
    W->Vertical_Scrollbar->triggerAction(QAbstractSlider::SliderMove);
    EXPECT_EQ(W->Panel->Editor.Screen_Line, 40);
    EXPECT_EQ(W->Current_Row(), 5);
    W->Vertical_Scrollbar->triggerAction(QAbstractSlider::SliderSingleStepSub);
    EXPECT_EQ(W->Panel->Editor.Screen_Line, 39);
    EXPECT_EQ(W->Current_Row(), 5);
    // Scrolling fully right must not take the first screen column below 1.
    W->Horizontal_Scrollbar->triggerAction(QAbstractSlider::SliderToMaximum);
    EXPECT_GE(W->Panel->Editor.Screen_Column, 1);
    EXPECT_GE(W->Horizontal_Scrollbar->minimum(), 1);
}

TEST(Print_Pages, Hold_66_Lines) {
    // Each page holds 66 lines, and even an empty text prints one page.
    EXPECT_EQ(Print_Page_Count(0), 1);
    EXPECT_EQ(Print_Page_Count(66), 1);
    EXPECT_EQ(Print_Page_Count(67), 2);
    const std::vector<tPrint_Page> All = Print_Pages(70, 0, 0);
    ASSERT_EQ(All.size(), 2u);
    EXPECT_EQ(All[0].First_Line, 1);
    EXPECT_EQ(All[0].Last_Line, 66);
    EXPECT_EQ(All[1].First_Line, 67);
    EXPECT_EQ(All[1].Last_Line, 70);
    const std::vector<tPrint_Page> Second = Print_Pages(70, 2, 5);
    ASSERT_EQ(Second.size(), 1u);
    EXPECT_EQ(Second[0].First_Line, 67);
}

TEST_F(Window_Fixture, A_70_Line_Text_Prints_On_Two_Pages) {
    std::vector<std::string> Lines;
    for (int I = 1; I <= 70; ++I)
        Lines.push_back("line " + std::to_string(I));
    Set_Text(Lines);
    const fs::path Out = Folder / "print.pdf";
    Dialogs.Print.Output_File = Out.string();
    W->Print();
    EXPECT_EQ(Dialogs.Offered_Pages, 2);
    const std::string Pdf = Read_Bytes(Out);
    size_t Pages = 0;
    // Counts the "/Type /Page" entries in the PDF. Comparing 12 characters leaves out "/Type
    // /Pages", the entry for the page tree, which would otherwise be counted as a page.
    for (size_t At = Pdf.find("/Type /Page"); At != std::string::npos;
         At = Pdf.find("/Type /Page", At + 1))
        if (Pdf.compare(At, 12, "/Type /Pages") != 0) ++Pages;
    EXPECT_EQ(Pages, 2u);
}

} // namespace

// The application lives on main's stack so it ends before Qt's own statics do.
int main(int argc, char** argv) {
    // The offscreen platform is used unless the caller chose another, so the tests run without a
    // display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // QApplication is built first because it removes its own options from argc and argv before
    // Google Test reads them.
    QApplication Application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
