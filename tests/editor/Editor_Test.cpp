// The engine without a screen: its two listeners, handing texts over, reading text files,
// what Fetch_Line sees, the replay's output file, and a long run of mixed operations after
// each of which the window shows exactly the text and the engine's invariants hold.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "editor/Editor.h"
#include "editor/Editor_Replay.h"

namespace {

// The first listener is a plain function, so it logs through this pointer; outside the test the
// pointer is null and the function records nothing.
std::vector<int32_t>* Procedure_Log = nullptr;
void Log_Procedure(int32_t Code) {
    if (Procedure_Log) Procedure_Log->push_back(Code);
}

std::string Temp_Path(const std::string& Name) {
    // The process id keeps files from runs side by side from sharing names.
    return testing::TempDir() + "/editor_test_" + std::to_string(getpid()) + "_" + Name;
}

void Write(const std::string& Path, const std::string& Bytes) {
    std::ofstream F(Path, std::ios::binary);
    F << Bytes;
}

TEST(Editor_Engine, Both_Listeners_Hear_Every_Notification_In_Order) {
    std::vector<int32_t> Calls;
    Procedure_Log = &Calls;
    {
        tEditor E;
        // Ten rows of 16 pixels each.
        E.Calculate_Rows(10 * 16);
        E.Notification_Routine = Log_Procedure;
        E.Notification_Routine1 = [&Calls](int32_t Code) { Calls.push_back(100 + Code); };
        // Cursor_Up at the top reports edn_Top. Inserting "a" then reports a modify, the line
        // count, two positions, another modify and a position. Each code is heard first by the
        // plain listener and then by the second listener, which adds 100.
        E.Cursor_Up();
        E.Insert_Chars("a");
        EXPECT_EQ(Calls, (std::vector<int32_t>{edn_Top, 100 + edn_Top, edn_Modify,
                                              100 + edn_Modify, edn_LineCount,
                                              100 + edn_LineCount, edn_Position,
                                              100 + edn_Position, edn_Position,
                                              100 + edn_Position, edn_Modify, 100 + edn_Modify,
                                              edn_Position, 100 + edn_Position}));
        // After Done, neither listener is called.
        E.Done();
        Calls.clear();
        E.Cursor_Up();
        EXPECT_TRUE(Calls.empty()) << "Done detaches both listeners";
    }
    // The pointer is reset once E is gone, so it never points at the finished vector.
    Procedure_Log = nullptr;
}

TEST(Editor_Engine, Set_Buffer_Hands_Back_The_Previous_Text) {
    tEditor E;
    E.Insert_Chars("old");
    // The typed line is expected in the handed-back buffer once Do_Update has run.
    E.Do_Update();
    auto Next = std::make_unique<tLine_Buffer>();
    Next->Append("new 1");
    Next->Append("new 2");
    tLine_Buffer* Raw = Next.get();
    std::unique_ptr<tLine_Buffer> Previous = E.Set_Buffer(std::move(Next));
    ASSERT_TRUE(Previous);
    EXPECT_EQ(Previous->Lines, std::vector<std::string>{"old"});
    EXPECT_EQ(E.File_Root.get(), Raw);
    // -1 asks for the cursor's line, which is now the first line of the new text.
    EXPECT_EQ(E.Fetch_Line(-1), "new 1");
    EXPECT_EQ(E.Cursor_Line(), 1);
}

TEST(Editor_Engine, Fetch_Line_Sees_The_Working_Copy_And_Nothing_Outside_The_Text) {
    tEditor E;
    auto B = std::make_unique<tLine_Buffer>();
    B->Append("one");
    B->Append("two");
    E.Set_Buffer(std::move(B));
    E.Cursor_Down();
    E.Insert_Chars("X");
    // A typed character stays in the working copy of the cursor's line until the cursor leaves
    // that line.
    EXPECT_EQ(*E.Get_Line_Pointer(2), "two") << "not written back yet";
    const std::vector<std::pair<int32_t, std::string>> Cases = {
        {-1, "Xtwo"}, {2, "Xtwo"}, {1, "one"}, {0, ""}, {-2, ""}, {3, ""}, {99, ""}};
    for (const auto& [N, Text] : Cases)
        EXPECT_EQ(E.Fetch_Line(N), Text) << "line " << N;
    EXPECT_EQ(E.Get_Line_Pointer(3), nullptr);
    E.Cursor_Up();
    EXPECT_EQ(*E.Get_Line_Pointer(2), "Xtwo") << "leaving the line writes it back";
    EXPECT_TRUE(E.Any_Changes);
}

TEST(Line_Buffer, Reads_Every_Line_End_And_Cuts_Long_Lines) {
    struct Case {
        const char* Name;
        std::string Bytes;
        std::vector<std::string> Lines;
    };
    // CR, LF and CR LF each end one line. A last line without an end is kept, and a final line end
    // adds no empty line. A line over 255 bytes keeps its first 255, and NUL bytes stay in the
    // line.
    const std::vector<Case> Cases = {
        {"crlf", "a\r\nb\r\n", {"a", "b"}},
        {"lf", "a\nb\n", {"a", "b"}},
        {"cr", "a\rb\r", {"a", "b"}},
        {"mixed and unended", "a\r\n\nb\rc", {"a", "", "b", "c"}},
        {"blank lines", "\r\n\r\n", {"", ""}},
        {"empty", "", {}},
        {"long", std::string(300, 'x') + "\r\nend", {std::string(255, 'x'), "end"}},
        {"nul bytes", std::string("a\0b\n", 4), {std::string("a\0b", 3)}},
    };
    for (const Case& C : Cases) {
        const std::string Path = Temp_Path("read");
        Write(Path, C.Bytes);
        tLine_Buffer B;
        // A read that succeeds returns 0.
        EXPECT_EQ(Read_Text_File(Path, B), 0) << C.Name;
        EXPECT_EQ(B.Lines, C.Lines) << C.Name;
        std::remove(Path.c_str());
    }
}

TEST(Line_Buffer, A_Text_That_Cannot_Be_Read_Whole_Leaves_The_Buffer_Alone) {
    tLine_Buffer B;
    B.Append("kept");
    // A missing file returns ENOENT and a folder returns some other error; after both, the buffer
    // still holds only "kept".
    EXPECT_EQ(Read_Text_File(Temp_Path("missing"), B), ENOENT);
    const std::string Folder = Temp_Path("folder");
    ASSERT_EQ(mkdir(Folder.c_str(), 0700), 0);
    EXPECT_NE(Read_Text_File(Folder, B), 0) << "a folder is not a text";
    rmdir(Folder.c_str());
    EXPECT_EQ(B.Lines, std::vector<std::string>{"kept"});
}

TEST(Editor_Replay_Program, Output_Joins_Lines_With_CR_LF_And_Bad_Lines_Are_Reported) {
    const std::string In = Temp_Path("in"), Out = Temp_Path("out");
    Write(In, "one\ntwo\n");
    tReplay_Options Options;
    std::string Problem;
    // Three rows and nine columns, followed by the input and output files.
    ASSERT_TRUE(Parse_Replay_Arguments({"--rows", "3", "--columns", "9", In, Out}, Options,
                                       Problem));
    // The surface is 9 × 8 by 3 × 16 pixels, which matches the rows and columns given.
    TRecording_Surface Screen(9 * 8, 3 * 16);
    std::istringstream Script("Bottom\nInsert_Chars \"3\"\nNo_Such_Operation\n"
                              "Insert_Chars \"unclosed\nPosition_Cursor x 1\n");
    std::ostringstream Report, Errors;
    // Any bad line makes the run return 1, yet the good lines still take effect.
    EXPECT_EQ(Run_Editor_Replay(Options, Screen, Script, Report, Errors), 1);
    std::ifstream F(Out, std::ios::binary);
    std::stringstream Text;
    Text << F.rdbuf();
    // Bottom goes past the last line, so "3" starts a third line; lines are joined with CR LF and
    // the last line has no end.
    EXPECT_EQ(Text.str(), "one\r\ntwo\r\n3");
    const std::string R = Report.str();
    EXPECT_NE(R.find("error 3: unknown operation No_Such_Operation"), std::string::npos) << R;
    EXPECT_NE(R.find("error 4: unclosed quote"), std::string::npos) << R;
    EXPECT_NE(R.find("error 5: Position_Cursor: 'x' is not a number"), std::string::npos) << R;
    // The report begins with the cell size and ends with the cursor, undo and modified state.
    EXPECT_TRUE(R.starts_with("cell 8 16\n"));
    EXPECT_TRUE(R.ends_with("line 3 column 2 display 2 row 2 screen 2\nundo off\nmodified yes\n"))
        << R;
    std::remove(In.c_str());
    std::remove(Out.c_str());

    // No arguments, too few, too many, zero rows, an option with no value and an unknown option
    // are each refused.
    const std::vector<std::vector<std::string>> Bad = {
        {}, {"in"}, {"a", "b", "c"}, {"--rows", "0", "a", "b"}, {"--rows"}, {"--width", "3", "a", "b"}};
    for (const auto& Arguments : Bad)
        EXPECT_FALSE(Parse_Replay_Arguments(Arguments, Options, Problem)) << Arguments.size();
    std::istringstream Nothing;
    Options.In = Temp_Path("missing");
    // An input that cannot be read gives 2 and a message on the error stream.
    EXPECT_EQ(Run_Editor_Replay(Options, Screen, Nothing, Report, Errors), 2);
    EXPECT_NE(Errors.str().find("cannot read"), std::string::npos);
}

// Many random operations on a small window: after each, every row shows its cells (no
// stale cell), the cursor's line and columns stay consistent and every line fits.
TEST(Editor_Engine, Random_Operations_Keep_The_Window_And_The_Invariants) {
    TRecording_Surface Screen(10 * 8, 6 * 16);
    // Each option set gets its own editor; the surface is shared, so its painted rows are cleared
    // after each set.
    const std::vector<int32_t> Option_Sets = {0, eds_SubWindow | eds_AutoIndent,
                                              eds_CursorBound | eds_NoCursorWrap,
                                              eds_NoTabs | eds_ScrollOnRedraw};
    for (int32_t Options : Option_Sets) {
        tEditor E;
        E.Screen_Window = Create_Window_Wrapper(&Screen);
        Select_Window(E.Screen_Window);
        E.Options = Options;
        auto B = std::make_unique<tLine_Buffer>();
        for (int I = 1; I <= 30; ++I)
            B->Append("line " + std::to_string(I) + (I % 4 == 0 ? "\tx y" : " ab cd"));
        E.Calculate_Rows(Screen.Height);
        E.Set_Buffer(std::move(B));
        tLine_Buffer Clip;
        // The seed depends on the options, so each run can be reproduced.
        std::mt19937 Random(1234 + Options);
        for (int Step = 0; Step < 3000; ++Step) {
            const int Op = Random() % 30;
            switch (Op) {
            case 0: E.Cursor_Up(); break;
            case 1: E.Cursor_Down(); break;
            case 2: E.Cursor_Left(); break;
            case 3: E.Cursor_Right(); break;
            case 4: E.Word_Forward(); break;
            case 5: E.Word_Backward(); break;
            case 6: E.EOL(); break;
            case 7: E.Advance(); break;
            case 8: E.Page_Up(); break;
            case 9: E.Page_Down(); break;
            // Lines from -3 to 36 and columns from -5 to 294 include positions outside the text
            // and past the widest column.
            case 10: E.Position_Cursor(Random() % 40 - 3, Random() % 300 - 5); break;
            // Inserts one to three copies of a letter, a space or a tab.
            case 11: E.Insert_Chars(std::string(1 + Random() % 3, "ab \t"[Random() % 4])); break;
            case 12: E.Insert_Chars("\r"); break;
            case 13: E.Delete_Char(false); break;
            case 14: E.Delete_Word(); break;
            case 15: E.Delete_Current_Line(); break;
            // A selection is started only when none is open.
            case 16: if (!E.Selection) E.Select(); break;
            case 17: E.Freeze_Selection(); break;
            case 18: E.Unselect(); break;
            // The clip is emptied first, so it holds only this copy.
            case 19: Clip.Zero(); E.Copy_Text(Clip); break;
            case 20: E.Delete_Text(); break;
            case 21: E.Paste(Clip); break;
            case 22: E.Scroll_Columns(static_cast<int32_t>(Random() % 9) - 4); break;
            case 23: E.Top(); break;
            case 24: E.Bottom(); break;
            case 25: E.Delete_Lines(Random() % 35, Random() % 4); break;
            case 26: E.Change_Case(); break;
            case 27: E.Uppercase_Word(); break;
            case 28: E.Insert_Blank_Line(); break;
            case 29: E.Do_Search("LINE 1"); break;
            }
            const Window* W = E.Screen_Window;
            for (int32_t R = 1; R <= W->Rows; ++R) {
                // A row the surface has never painted counts as shown only when all of its cells
                // are blank.
                const std::string Shown = R <= static_cast<int32_t>(Screen.Painted.size())
                                              ? Screen.Painted[R - 1]
                                              : std::string();
                const std::string Cells = W->Row_Text(R);
                ASSERT_TRUE(Shown == Cells || (Shown.empty() && Cells == std::string(W->Columns, ' ')))
                    << "options " << Options << " step " << Step << " op " << Op << " row " << R;
            }
            ASSERT_GE(E.Screen_Line, 1);
            ASSERT_GE(E.Cursor_Line(), 1) << "step " << Step << " op " << Op;
            // The cursor may stand on the line after the last one; at the end of the buffer the
            // working text must be empty.
            ASSERT_LE(E.Cursor_Line(), E.Line_Count() + 1) << "step " << Step << " op " << Op;
            ASSERT_GE(E.Physical_Column, 1);
            ASSERT_GE(E.Cursor_Column, 1);
            ASSERT_LE(E.Cursor_Column, Max_Display_Column);
            ASSERT_LE(E.Physical_Text.size(), 255u);
            if (E.At_EOB()) {
                ASSERT_TRUE(E.Physical_Text.empty()) << "step " << Step << " op " << Op;
            }
            // Every stored line stays within 255 bytes.
            for (int32_t L = 1; L <= E.Line_Count(); ++L)
                ASSERT_LE(E.Fetch_Line(L).size(), 255u);
        }
        Screen.Painted.clear();
        Screen.Painted_Attributes.clear();
    }
}

} // namespace
