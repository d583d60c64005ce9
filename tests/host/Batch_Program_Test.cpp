// The vux32 program run without a display: the example machine prints what its program wrote,
// a script failure gives status 1, bad usage status 2, and a machine that never halts ends
// after --seconds.
#include <sys/wait.h>

#include "tests/host/Host_Test_Support.h"

namespace {

struct tRun {
    int Status = -1;
    std::string Out, Err;
};

std::string Read_All(const std::string& Path) {
    std::ifstream In(Path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(In)), std::istreambuf_iterator<char>());
}

class Batch_Program_Test : public ::testing::Test {
protected:
    // Runs vux32 with Arguments in Folder, with no display in its environment.
    tRun Run(const std::string& Arguments, const std::string& Folder) {
        const std::string Out = Scratch.Path + "/out.txt", Err = Scratch.Path + "/err.txt";
        const std::string Command = "cd '" + Folder +
                                    "' && env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "
                                    "VUX_CONFIG='" + Scratch.Path + "/VUX.cfg' '" VUX_BIN_DIR "/vux32' " +
                                    Arguments + " >'" + Out + "' 2>'" + Err + "'";
        tRun R;
        const int Raw = std::system(Command.c_str());
        R.Status = WIFEXITED(Raw) ? WEXITSTATUS(Raw) : -1;
        R.Out = Read_All(Out);
        R.Err = Read_All(Err);
        return R;
    }
    static bool Have_Machine() { return Have_Plugin("VUXMemory.so") && Have_Plugin("I8080.so"); }
    TScratch_Folder Scratch;
};

TEST_F(Batch_Program_Test, The_Example_Prints_Its_Greeting_Without_A_Display) {
    if (!Have_Machine())
        GTEST_SKIP() << "VUXMemory.so or I8080.so not built";
    const tRun R = Run("--print-memory 0x40,16 @hello.vux", VUX_BIN_DIR "/../examples/hello");
    EXPECT_EQ(R.Status, 0) << R.Err;
    EXPECT_EQ(R.Out, "HELLO, WORLD\n");
    EXPECT_EQ(R.Err, "vux32: no display available; running in batch mode\n");
}

TEST_F(Batch_Program_Test, Registers_Show_The_Halted_CPU) {
    if (!Have_Machine())
        GTEST_SKIP() << "VUXMemory.so or I8080.so not built";
    const tRun R = Run("--batch --registers @hello", VUX_BIN_DIR "/../examples/hello");
    EXPECT_EQ(R.Status, 0) << R.Err;
    EXPECT_EQ(R.Out.substr(0, R.Out.find('\n')), "CPU  (halted)");
    EXPECT_TRUE(R.Err.empty()) << R.Err;
}

TEST_F(Batch_Program_Test, A_Machine_That_Never_Halts_Ends_After_Its_Time) {
    if (!Have_Machine())
        GTEST_SKIP() << "VUXMemory.so or I8080.so not built";
    const char Loop[] = {'\xC3', '\x00', '\x00'}; // JMP 0
    Scratch.Write("loop.bin", std::string(Loop, 3));
    Scratch.Write("loop.vux",
                  "LOAD \"VUXMemory.dll\" /NAME=RAM \"RANGE=0-FF BIN=loop.bin@0\"\nLOAD I8080 /NAME=CPU\n"
                  "DISCONNECT CPU \"DEFAULT MEMORY\"\nCONNECT CPU RAM\nRUN\n");
    const tRun R = Run("--batch --seconds 0.5 @loop.vux", Scratch.Path);
    EXPECT_EQ(R.Status, 0);
    EXPECT_EQ(R.Err, "vux32: stopped after 0.5 seconds\n");
}

TEST_F(Batch_Program_Test, A_Failing_Script_Gives_Status_1_And_Its_Message) {
    Scratch.Write("bad.vux", "LOAD NOSUCH\n");
    tRun R = Run("--batch @bad.vux", Scratch.Path);
    EXPECT_EQ(R.Status, 1);
    EXPECT_EQ(R.Err.rfind("vux32: Load failure for NOSUCH.dll: not found (searched " VUX_BIN_DIR ", ", 0), 0u)
        << R.Err;
    R = Run("--batch @absent.vux", Scratch.Path);
    EXPECT_EQ(R.Status, 1);
    EXPECT_NE(R.Err.find(" while opening absent.vux"), std::string::npos) << R.Err;
}

TEST_F(Batch_Program_Test, Bad_Usage_Gives_Status_2) {
    for (const char* Arguments : {"--bogus", "--batch", "--seconds", "--print-memory 1 @x.vux"}) {
        const tRun R = Run(Arguments, Scratch.Path);
        EXPECT_EQ(R.Status, 2) << Arguments;
        EXPECT_NE(R.Err.find("usage: vux32"), std::string::npos) << Arguments;
    }
    const tRun Help = Run("--help", Scratch.Path);
    EXPECT_EQ(Help.Status, 0);
    EXPECT_NE(Help.Out.find("--print-memory"), std::string::npos);
}

} // namespace
