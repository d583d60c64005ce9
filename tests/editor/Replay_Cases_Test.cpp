// Replay cases: every NAME.script of cases/ is replayed over NAME.txt (an empty text when
// there is none) and its report compared with NAME.expected. The first line may carry the
// window size ("#! --rows R --columns C"). Cases that use only engine operations must also
// leave the painted rows equal to the cells: nothing stale on the screen. Cases that drive
// the panel (a "Panel" line) must, undone back to an empty log, give the text they started
// from, unmodified. Adding a case is adding files.
#include <dirent.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "editor/Editor_Replay.h"

namespace {

const std::string Cases_Folder = VUX_SOURCE_DIR "/tests/editor/cases";

std::vector<std::string> Case_Names() {
    std::vector<std::string> Names;
    if (DIR* D = opendir(Cases_Folder.c_str())) {
        while (const dirent* E = readdir(D)) {
            const std::string Name = E->d_name;
            if (Name.size() > 7 && Name.ends_with(".script"))
                Names.push_back(Name.substr(0, Name.size() - 7));
        }
        closedir(D);
    }
    std::sort(Names.begin(), Names.end());
    return Names;
}

bool Read_File(const std::string& Path, std::string& Text) {
    std::ifstream F(Path, std::ios::binary);
    if (!F) return false;
    std::ostringstream S;
    S << F.rdbuf();
    Text = S.str();
    return true;
}

std::vector<std::string> Words_Of(const std::string& Line) {
    std::istringstream S(Line);
    std::vector<std::string> Words;
    std::string W;
    while (S >> W)
        Words.push_back(W);
    return Words;
}

class Replay_Case : public testing::TestWithParam<std::string> {};

TEST_P(Replay_Case, Report_Matches_Expected) {
    const std::string Base = Cases_Folder + "/" + GetParam();
    std::string Script, Expected;
    ASSERT_TRUE(Read_File(Base + ".script", Script));
    ASSERT_TRUE(Read_File(Base + ".expected", Expected)) << GetParam() << ".expected is missing";

    tReplay_Options Options;
    std::vector<std::string> Arguments;
    if (Script.starts_with("#! ")) Arguments = Words_Of(Script.substr(3, Script.find('\n') - 3));
    std::ifstream Probe(Base + ".txt");
    Arguments.push_back(Probe ? Base + ".txt" : "-");
    Arguments.push_back("-");
    std::string Problem;
    ASSERT_TRUE(Parse_Replay_Arguments(Arguments, Options, Problem)) << Problem;

    TRecording_Surface Screen(Options.Columns * 8, Options.Rows * 16);
    std::ostringstream Report;
    TEditor_Replay Replay(Screen, Report);
    ASSERT_TRUE(Replay.Open(Options.In, Problem)) << Problem;
    std::istringstream Lines(Script);
    EXPECT_TRUE(Replay.Run_Script(Lines));
    Replay.Finish();
    EXPECT_EQ(Report.str(), Expected) << "report of " << GetParam();

    const bool Panel_Case = Script.find("\nPanel\n") != std::string::npos;
    if (Panel_Case && Script.find("\nsaved\n") == std::string::npos) {
        for (int I = 0; I < 10000 && Replay.Panel.Can_Undo(); ++I)
            Replay.Panel.Undo();
        tLine_Buffer Original;
        if (Options.In != "-") {
            ASSERT_EQ(Read_Text_File(Options.In, Original), 0);
        }
        Replay.Editor.Do_Update();
        EXPECT_EQ(Replay.Editor.File_Root->Lines, Original.Lines)
            << GetParam() << ": undone back to an empty log";
        EXPECT_FALSE(Replay.Panel.Modified()) << GetParam();
    }

    if (!Replay.Used_Window_Operations) {
        const Window* W = Replay.Editor.Screen_Window;
        for (int32_t R = 1; R <= W->Rows; ++R) {
            const std::string Shown =
                R <= static_cast<int32_t>(Screen.Painted.size()) ? Screen.Painted[R - 1] : "";
            const std::string Blank(W->Columns, ' ');
            const std::string Cells = W->Row_Text(R);
            EXPECT_TRUE(Shown == Cells || (Shown.empty() && Cells == Blank))
                << GetParam() << ": row " << R << " shows '" << Shown << "' but holds '"
                << Cells << "'";
            std::string Marks;
            for (int32_t C = 1; C <= W->Columns; ++C)
                Marks += (W->Attribute_At(R, C) & Attribute_Reverse) ? '^' : ' ';
            std::string Shown_Marks = R <= static_cast<int32_t>(Screen.Painted.size())
                                          ? Screen.Painted_Attributes[R - 1]
                                          : "";
            if (Shown_Marks.empty()) Shown_Marks = Blank;
            EXPECT_EQ(Shown_Marks, Marks) << GetParam() << ": reverse cells of row " << R;
        }
    }
}

std::string Test_Name(const testing::TestParamInfo<std::string>& Info) { return Info.param; }

INSTANTIATE_TEST_SUITE_P(Cases, Replay_Case, testing::ValuesIn(Case_Names()), Test_Name);

} // namespace
