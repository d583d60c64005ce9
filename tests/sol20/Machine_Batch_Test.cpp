// The whole Sol-20 example run as a user runs it without a display: vux32 in batch mode on the
// example's own script and images, with the real libraries, printing the VDM-1 screen at the
// end. The monitor must have cleared the screen and shown its banner and prompt, and must
// answer keys put into the board's keyboard buffer by its set-up string.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "tests/sol20/Sol20_Support.h"

using namespace sol20;

namespace {

struct tRun {
    int Status = -1;
    std::string Out, Err;
};

bool Have_Plugin(const char* Name) { return File_Exists(std::string(VUX_BIN_DIR "/") + Name); }

// Missing libraries, or an empty list when the whole machine can be built.
std::string Missing_Libraries() {
    std::string Missing;
    for (const char* Name :
         {"vux32", "VUXMemory.so", "I8080.so", "Orvik.so", "Teglo.so", "Orvik_KB.so", "Serial.so"})
        if (!Have_Plugin(Name))
            Missing += std::string(Missing.empty() ? "" : ", ") + Name;
    return Missing;
}

class Machine_Batch_Test : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string Missing = Missing_Libraries();
        if (!Missing.empty())
            GTEST_SKIP() << "not built yet: " << Missing;
        Scratch = ::testing::TempDir() + "sol20_batch_" + std::to_string(getpid());
        std::filesystem::create_directories(Scratch);
    }
    void TearDown() override {
        if (!Scratch.empty())
            std::filesystem::remove_all(Scratch);
    }
    // Runs vux32 with Arguments in the example's folder, with no display in its environment.
    tRun Run(const std::string& Arguments) {
        const std::string Out = Scratch + "/out.txt", Err = Scratch + "/err.txt";
        const std::string Command = "cd '" + Example_Dir() +
                                    "' && env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "
                                    "VUX_CONFIG='" + Scratch + "/VUX.cfg' '" VUX_BIN_DIR "/vux32' " +
                                    Arguments + " </dev/null >'" + Out + "' 2>'" + Err + "'";
        tRun R;
        const int Raw = std::system(Command.c_str());
        R.Status = WIFEXITED(Raw) ? WEXITSTATUS(Raw) : -1;
        R.Out = Read_File(Out);
        R.Err = Read_File(Err);
        return R;
    }
    std::string Scratch;
};

std::string Joined(const std::vector<std::string>& Lines) {
    std::string Text;
    for (const std::string& L : Lines)
        Text += L + "\n";
    return Text;
}

// The screen printout: the last 16 lines of standard output.
std::string Printout(const std::string& Out) {
    size_t Start = Out.size();
    for (int Lines = 0; Lines <= Screen_Lines && Start > 0;) {
        --Start;
        if (Out[Start] == '\n' && ++Lines == Screen_Lines + 1) {
            ++Start;
            break;
        }
    }
    return Out.substr(Start);
}

TEST_F(Machine_Batch_Test, The_Monitor_Shows_Its_Banner_And_Prompt_On_The_VDM1) {
    const tRun R = Run("--batch --seconds 1.5 --print-memory 0xCC00,1024,64 @sol20.vux");
    EXPECT_EQ(R.Status, 0) << R.Err;
    // Standard output holds the screen alone; the serial line's status line (where a terminal
    // program reaches it) goes to standard error in a batch run.
    EXPECT_EQ(R.Out, Joined(Startup_Screen())) << R.Out << R.Err;
    EXPECT_NE(R.Err.find("Serial line: "), std::string::npos) << R.Err;
    // The machine never halts: the run ends on its time limit, and nothing else went wrong.
    EXPECT_NE(R.Err.find("vux32: stopped after 1.5 seconds\n"), std::string::npos) << R.Err;
    EXPECT_EQ(R.Err.find("ailure"), std::string::npos) << R.Err;
}

TEST_F(Machine_Batch_Test, The_Monitor_Runs_From_Its_ROM_With_Its_Stack_In_The_Board_RAM) {
    const tRun R = Run("--batch --seconds 1 --registers @sol20.vux");
    EXPECT_EQ(R.Status, 0) << R.Err;
    // Waiting for a key: the program counter is inside the ROM and the stack just below the
    // display (the board's RAM).
    const auto Value_Of = [&](const std::string& Name) -> long {
        std::istringstream Lines(R.Out);
        std::string Line;
        while (std::getline(Lines, Line)) {
            std::istringstream Words(Line);
            std::string First, Value;
            if (Words >> First >> Value && First == Name)
                return std::strtol(Value.c_str(), nullptr, 16);
        }
        return -1;
    };
    const long PC = Value_Of("PC");
    const long SP = Value_Of("SP");
    EXPECT_GE(PC, Monitor_Address) << R.Out;
    EXPECT_LT(PC, Monitor_Address + Monitor_ROM_Size) << R.Out;
    EXPECT_GE(SP, 0xCB00) << R.Out;
    EXPECT_LE(SP, Screen_Address) << R.Out;
}

TEST_F(Machine_Batch_Test, Keys_In_The_Keyboard_Buffer_Are_Echoed_And_Obeyed) {
    // The example's script with keys for the board: enter two bytes, dump them, then a line
    // the monitor does not know.
    std::string Script = Read_File(Example_Dir() + "/sol20.vux");
    const std::string Board = "LOAD \"ORVIK.DLL\" /NAME=SOL20";
    const size_t At = Script.find(Board);
    ASSERT_NE(At, std::string::npos);
    Script.insert(At + Board.size(),
                  " \"KEYS 'e 100 41 42' KEY 0D KEYS 'D 100' KEY 0D KEYS 'Q' KEY 0D\"");
    std::ofstream(Scratch + "/typed.vux", std::ios::binary) << Script;

    const tRun R = Run("--batch --seconds 1.5 --print-memory 0xCC00,1024,64 @" + Scratch + "/typed.vux");
    EXPECT_EQ(R.Status, 0) << R.Err;
    std::vector<std::string> Expected = Startup_Screen();
    Expected[2] = "MON> E 100 41 42";
    Expected[3] = "MON> D 100";
    for (int L = 0; L < 8; ++L)
        Expected[4 + L] = L == 0 ? Dump_Line(0x100, {0x41, 0x42}) : Dump_Line(0x100 + 16 * L);
    Expected[12] = "MON> Q";
    Expected[13] = "?";
    Expected[14] = "MON>";
    EXPECT_EQ(Printout(R.Out), Joined(Expected)) << R.Out << R.Err;
}

} // namespace
