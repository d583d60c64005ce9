// The vux32 program run without a display: the example machine prints what its program wrote,
// a script failure gives status 1, bad usage status 2, and a machine that never halts ends
// after --seconds.
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <sstream>

#include "host/core/Batch_Run.h"

#include "tests/host/Host_Test_Support.h"

namespace {

// Status stays -1 when vux32 did not exit normally, for example when a signal killed it.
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
        // Output and errors always go to the scratch folder, even when Folder is another
        // directory. Every call overwrites the same two files.
        const std::string Out = Scratch.Path + "/out.txt", Err = Scratch.Path + "/err.txt";
        // Unsetting the display variables leaves vux32 with no display, so it has to pick batch
        // mode by itself when --batch is absent.
        const std::string Command = "cd '" + Folder +
                                    "' && env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "
                                    "VUX_CONFIG='" + Scratch.Path + "/VUX.cfg' '" VUX_BIN_DIR "/vux32' " +
                                    Arguments + " >'" + Out + "' 2>'" + Err + "'";
        tRun R;
        const int Raw = std::system(Command.c_str());
        // A process ended by a signal is reported as -1, never as an exit code.
        R.Status = WIFEXITED(Raw) ? WEXITSTATUS(Raw) : -1;
        R.Out = Read_All(Out);
        R.Err = Read_All(Err);
        return R;
    }
    // Both plugins are needed for the 8080 machine, so tests that run it skip when either is
    // missing.
    static bool Have_Machine() { return Have_Plugin("VUXMemory.so") && Have_Plugin("I8080.so"); }
    TScratch_Folder Scratch;
};

TEST_F(Batch_Program_Test, The_Example_Prints_Its_Greeting_Without_A_Display) {
    if (!Have_Machine())
        GTEST_SKIP() << "VUXMemory.so or I8080.so not built";
    // No --batch is given here, so vux32 runs in batch mode only because it finds no display, and
    // says so on standard error. The 16 bytes at 40h cover the 12-character greeting.
    const tRun R = Run("--print-memory 0x40,16 @hello.vux", VUX_BIN_DIR "/../examples/hello");
    EXPECT_EQ(R.Status, 0) << R.Err;
    EXPECT_EQ(R.Out, "HELLO, WORLD\n");
    EXPECT_EQ(R.Err, "vux32: no display available; running in batch mode\n");
}

TEST_F(Batch_Program_Test, Registers_Show_The_Halted_CPU) {
    if (!Have_Machine())
        GTEST_SKIP() << "VUXMemory.so or I8080.so not built";
    // This is the same example script, named without its .vux extension.
    const tRun R = Run("--batch --registers @hello", VUX_BIN_DIR "/../examples/hello");
    EXPECT_EQ(R.Status, 0) << R.Err;
    // Only the first line of the register printout is checked: the CPU's name followed by its
    // halted state.
    EXPECT_EQ(R.Out.substr(0, R.Out.find('\n')), "CPU  (halted)");
    // With --batch given explicitly, the no-display notice is not printed.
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
    // The program loops forever, so only the half-second limit ends the run.
    const tRun R = Run("--batch --seconds 0.5 @loop.vux", Scratch.Path);
    // Reaching the time limit counts as a clean end with status 0, with the stop noted on standard
    // error.
    EXPECT_EQ(R.Status, 0);
    EXPECT_EQ(R.Err, "vux32: stopped after 0.5 seconds\n");
}

TEST_F(Batch_Program_Test, A_Failing_Script_Gives_Status_1_And_Its_Message) {
    Scratch.Write("bad.vux", "LOAD NOSUCH\n");
    tRun R = Run("--batch @bad.vux", Scratch.Path);
    EXPECT_EQ(R.Status, 1);
    // This is a prefix test. The unknown name gets .dll appended, and the searched folders start
    // with the program folder.
    EXPECT_EQ(R.Err.rfind("vux32: Load failure for NOSUCH.dll: not found (searched " VUX_BIN_DIR ", ", 0), 0u)
        << R.Err;
    // A script file that does not exist is also a script failure, status 1, not bad usage.
    R = Run("--batch @absent.vux", Scratch.Path);
    EXPECT_EQ(R.Status, 1);
    EXPECT_NE(R.Err.find(" while opening absent.vux"), std::string::npos) << R.Err;
}

TEST_F(Batch_Program_Test, Bad_Usage_Gives_Status_2) {
    // Each of these is a usage error: an unknown option, --batch without a script, --seconds
    // without a value, and --print-memory with an address but no length. Each also prints the
    // usage text.
    for (const char* Arguments : {"--bogus", "--batch", "--seconds", "--print-memory 1 @x.vux"}) {
        const tRun R = Run(Arguments, Scratch.Path);
        EXPECT_EQ(R.Status, 2) << Arguments;
        EXPECT_NE(R.Err.find("usage: vux32"), std::string::npos) << Arguments;
    }
    // --help is not an error: it exits 0 and writes the usage to standard output.
    const tRun Help = Run("--help", Scratch.Path);
    EXPECT_EQ(Help.Status, 0);
    EXPECT_NE(Help.Out.find("--print-memory"), std::string::npos);
}

} // namespace

// Faults a user met running vux32 without a window.
namespace {

TEST_F(Batch_Program_Test, A_Memory_Image_That_Cannot_Be_Read_Gives_Status_1_After_The_Run) {
    if (!Have_Machine())
        GTEST_SKIP() << "VUXMemory.so or I8080.so not built";
    // hello.vux without hello.bin: the memory logs the error, the machine runs on empty RAM.
    std::filesystem::copy_file(VUX_BIN_DIR "/../examples/hello/hello.vux", Scratch.Path + "/hello.vux");
    // Only the script is copied, so the BIN=hello.bin it names is missing. The status is 1 even
    // though the run itself goes on to its time limit.
    const tRun R = Run("--batch --seconds 0.2 --print-memory 0x40,4 @hello.vux", Scratch.Path);
    EXPECT_EQ(R.Status, 1) << R.Err;
    EXPECT_NE(R.Err.find("hello.bin"), std::string::npos) << R.Err;
    EXPECT_NE(R.Err.find("stopped after 0.2 seconds"), std::string::npos) << R.Err;
    // The RAM holds zeros, which print as nothing, so the four bytes give one empty line.
    EXPECT_EQ(R.Out, "\n"); // the printout still comes
}

TEST_F(Batch_Program_Test, RUN_Without_A_CPU_Is_An_Error) {
    // The first script is empty of components, and the second loads only a memory. Both give the
    // same message at RUN.
    for (const char* Script : {"RUN\n", "LOAD \"VUXMemory.dll\"\nRUN\n"}) {
        Scratch.Write("nocpu.vux", Script);
        const tRun R = Run("--batch @nocpu.vux", Scratch.Path);
        EXPECT_EQ(R.Status, 1) << Script;
        EXPECT_EQ(R.Err, "vux32: No CPU to run\n") << Script;
    }
}

TEST_F(Batch_Program_Test, Out_Of_Range_Numbers_Are_Bad_Usage) {
    // Addresses of 2^63 and above, in hex or decimal, and a length past the 64-bit range are
    // refused as usage errors, not wrapped.
    for (const char* Arguments :
         {"--print-memory 0xFFFFFFFFFFFFFFFF,4 @x.vux", "--print-memory 0x8000000000000000,4 @x.vux",
          "--print-memory 9223372036854775808,4 @x.vux", "--print-memory 1,99999999999999999999 @x.vux"}) {
        const tRun R = Run(Arguments, Scratch.Path);
        EXPECT_EQ(R.Status, 2) << Arguments;
        EXPECT_NE(R.Err.find("--print-memory needs"), std::string::npos) << Arguments;
    }
    // The largest address still reads.
    const tCommand_Line Line = Parse_Command_Line({"--print-memory", "0x7FFFFFFFFFFFFFFF,1", "@x"});
    EXPECT_TRUE(Line.Error.empty());
    EXPECT_EQ(Line.Print_Address, INT64_MAX);
}

TEST_F(Batch_Program_Test, A_FIFO_Or_Device_As_Script_Is_Refused_Without_Blocking) {
    const std::string Fifo = Scratch.Path + "/pipe.vux";
    // Opening a FIFO for reading waits for a writer, so this test would hang if vux32 opened it
    // before refusing it.
    ASSERT_EQ(mkfifo(Fifo.c_str(), 0600), 0);
    const std::string Device = Scratch.Path + "/zero.vux";
    // The symlink makes a device reachable under a .vux name.
    std::filesystem::create_symlink("/dev/zero", Device);
    for (const std::string& Script : {Fifo, Device}) {
        const tRun R = Run("--batch @" + Script, Scratch.Path);
        EXPECT_EQ(R.Status, 1) << Script;
        // Both the FIFO and the device get the same runtime-library wording, followed by the
        // script's path.
        EXPECT_EQ(R.Err, "vux32: RTL - Error 110: MSDOS - The system cannot open the device or file "
                         "specified while opening " + Script + "\n");
    }
}

TEST_F(Batch_Program_Test, A_Latin1_Name_In_A_Script_Is_Quoted_As_Written) {
    // The byte \xE4 is Latin-1. The expected message upper-cases only the ASCII letters and writes
    // that byte back as its two-byte UTF-8 form.
    Scratch.Write("latin.vux", "CONNECT n\xE4me X\n");
    const tRun R = Run("--batch @latin.vux", Scratch.Path);
    EXPECT_EQ(R.Status, 1);
    EXPECT_EQ(R.Err, "vux32: Cannot find component N\xC3\xA4ME\n");
}

// A component that misbehaves in every slot, in each of its ways, loaded, connected (which asks
// for its window to be embedded), run and unloaded by a script through vux32 itself: vux32
// ends by itself with its documented status, each throw is one message naming the component,
// and absurd answers are refused rather than trusted.
TEST_F(Batch_Program_Test, A_Component_Misbehaving_In_Every_Slot_Leaves_vux32_Up) {
    if (!Have_Machine() || !Have_Plugin("Throwing_Component.so"))
        GTEST_SKIP() << "VUXMemory.so, I8080.so or Throwing_Component.so not built";
    // Each mode is passed to the component as its parameter text.
    for (const char* Mode : {"THROW", "NULL", "ABSURD"}) {
        SCOPED_TRACE(Mode);
        const std::string M = Mode;
        // GONE is loaded, connected, disconnected and unloaded before RUN, so its whole lifecycle
        // is exercised. PROBE is connected to the CPU in both directions.
        Scratch.Write("probe.vux", "LOAD Throwing_Component /NAME=GONE \"" + M +
                                       "\"\n"
                                       "LOAD Throwing_Component /NAME=PROBE \"" +
                                       M +
                                       "\"\n"
                                       "LOAD I8080 /NAME=CPU\n"
                                       "CONNECT CPU PROBE\nCONNECT PROBE CPU\nCONNECT GONE PROBE\n"
                                       "DISCONNECT GONE PROBE\nUNLOAD GONE\nRUN\n");
        // Every end-of-run printout is requested, so each slot they use is called on the
        // misbehaving component too.
        const tRun R = Run("--batch --seconds 0.3 --registers --disassembly 2 --print-memory 0,4 "
                           "@probe.vux",
                           Scratch.Path);
        // The throws are errors reported: status 1, and the end-of-run printout still comes.
        EXPECT_EQ(R.Status, 1) << R.Err.substr(0, 4000);
        // The register printout still leads the output, whatever the component did.
        EXPECT_EQ(R.Out.rfind("CPU", 0), 0u) << R.Out.substr(0, 2000);
        // The CPU ran on its own (the probe answers every bus cycle, or throws and ends it).
        if (M != "THROW") {
            // In THROW mode a throw may end the run before the limit, so the stop message is
            // required only in the other modes.
            EXPECT_NE(R.Err.find("vux32: stopped after 0.3 seconds\n"), std::string::npos) << R.Err;
        }
        // Every line of standard error is checked, not only the thrown-from lines.
        std::istringstream Lines(R.Err);
        for (std::string Line; std::getline(Lines, Line);) {
            // No line may reach 2000 characters, so an absurd text has to have been cut.
            EXPECT_LT(Line.size(), 2000u) << "an absurd text is cut: " << Line.substr(0, 200);
            // Only lines reporting a throw are checked further.
            if (Line.find("thrown from") == std::string::npos) continue;
            // Each throw message starts with one of the three component names.
            EXPECT_TRUE(Line.rfind("vux32: GONE: ", 0) == 0 ||
                        Line.rfind("vux32: PROBE: ", 0) == 0 ||
                        Line.rfind("vux32: I8080: ", 0) == 0)
                << Line;
            // Once its set-up has chosen another way, the component no longer throws.
            if (M != "THROW") {
                // Outside THROW mode, a throw may come only from the listed slots, which run
                // before set-up reads the mode.
                bool Before_Set_Up = false;
                for (const char* Slot :
                     {"Initialize", "Set_Tag", "Set_Parent", "Name", "Get_Parent"})
                    Before_Set_Up =
                        Before_Set_Up || Line.ends_with(std::string("thrown from ") + Slot);
                EXPECT_TRUE(Before_Set_Up) << Line;
            }
        }
    }
}

// The same component claiming to be a CPU, so that it is the master the script's RUN runs:
// without a CPU interface (null, or thrown) nothing runs, vux32 says so and ends with status 1.
TEST_F(Batch_Program_Test, A_Master_CPU_Without_A_CPU_Interface_Is_Reported_Not_Run) {
    if (!Have_Machine() || !Have_Plugin("Throwing_Component.so"))
        GTEST_SKIP() << "VUXMemory.so, I8080.so or Throwing_Component.so not built";
    for (const char* Mode : {"NULL", "ABSURD"}) {
        SCOPED_TRACE(Mode);
        // The parameter becomes "NULL CPU" or "ABSURD CPU", which makes FAKE claim to be a CPU. No
        // I8080 is loaded, so FAKE is the master that RUN picks.
        Scratch.Write("fake.vux", std::string("LOAD Throwing_Component /NAME=FAKE \"") + Mode +
                                      " CPU\"\nLOAD \"VUXMemory.dll\" /NAME=RAM \"RANGE=0-FF\"\n"
                                      "CONNECT FAKE RAM\nRUN\n");
        // The five-second limit is never reached. Without "stopped after" in the errors, no run
        // took place.
        const tRun R =
            Run("--batch --seconds 5 --registers --disassembly 2 @fake.vux", Scratch.Path);
        EXPECT_EQ(R.Status, 1) << R.Err;
        EXPECT_NE(R.Err.find("vux32: No CPU to run: FAKE has no CPU interface\n"),
                  std::string::npos)
            << R.Err;
        // This absence shows RUN gave up at once instead of waiting out the limit.
        EXPECT_EQ(R.Err.find("stopped after"), std::string::npos) << R.Err;
    }
}

// Starts vux32 in the background and waits until it catches SIGINT and SIGTERM.
class Signal_Test : public Batch_Program_Test {
protected:
    // exec replaces the shell with env and then vux32, so the child's pid is vux32's. The signals
    // and /proc status then belong to vux32, not to sh.
    pid_t Start(const std::string& Arguments, const std::string& Platform) {
        // Platform is an optional variable assignment put in front of VUX_CONFIG, left empty for
        // batch runs.
        const std::string Command = "cd '" + Scratch.Path + "' && exec env -u DISPLAY -u WAYLAND_DISPLAY " +
                                    Platform + " VUX_CONFIG='" + Scratch.Path + "/VUX.cfg' '" VUX_BIN_DIR
                                    "/vux32' " + Arguments + " >'" + Scratch.Path + "/out.txt' 2>'" +
                                    Scratch.Path + "/err.txt'";
        // fork is used rather than std::system so the test can signal the child and wait for it.
        const pid_t Child = fork();
        if (Child == 0) {
            execl("/bin/sh", "sh", "-c", Command.c_str(), static_cast<char*>(nullptr));
            // If execl fails, _exit(127) ends the child at once, without running the test
            // process's exit handlers.
            _exit(127);
        }
        return Child;
    }
    // True once the process has handlers for both signals (bits 2 and 15 of SigCgt).
    static bool Catches_Stop_Signals(pid_t Child) {
        // Polls up to 1000 times at 10 ms intervals, about 10 seconds in all. A signal sent before
        // the handlers exist would kill vux32 with the default action instead of testing its
        // handling.
        for (int I = 0; I < 1000; ++I) {
            std::ifstream Status("/proc/" + std::to_string(Child) + "/status");
            std::string Line;
            while (std::getline(Status, Line))
                if (Line.rfind("SigCgt:", 0) == 0) {
                    // substr(7) skips "SigCgt:", and stoull skips the whitespace before the hex
                    // mask.
                    const unsigned long long Mask = std::stoull(Line.substr(7), nullptr, 16);
                    // Signal n is bit n-1 of the mask: SIGINT (2) is 0x2 and SIGTERM (15) is
                    // 0x4000.
                    if ((Mask & (1ull << (SIGINT - 1))) && (Mask & (1ull << (SIGTERM - 1))))
                        return true;
                }
            usleep(10000);
        }
        return false;
    }
    // Returns the exit code, or the signal number negated when vux32 was killed, so a SIGTERM
    // death gives -15, never a valid exit code.
    static int Exit_Status(pid_t Child) {
        int Raw = 0;
        waitpid(Child, &Raw, 0);
        return WIFEXITED(Raw) ? WEXITSTATUS(Raw) : -WTERMSIG(Raw);
    }
};

TEST_F(Signal_Test, A_Batch_Run_Stops_Prints_And_Exits_1) {
    if (!Have_Machine())
        GTEST_SKIP() << "VUXMemory.so or I8080.so not built";
    const char Loop[] = {'\xC3', '\x00', '\x00'}; // JMP 0
    Scratch.Write("loop.bin", std::string(Loop, 3));
    Scratch.Write("loop.vux",
                  "LOAD \"VUXMemory.dll\" /NAME=RAM \"RANGE=0-FF BIN=loop.bin@0\"\nLOAD I8080 /NAME=CPU\n"
                  "DISCONNECT CPU \"DEFAULT MEMORY\"\nCONNECT CPU RAM\nRUN\n");
    for (int Signal : {SIGINT, SIGTERM}) {
        SCOPED_TRACE(Signal);
        const pid_t Child = Start("--batch --registers --print-memory 0,3 @loop.vux", "");
        ASSERT_TRUE(Catches_Stop_Signals(Child));
        // The handlers are known to be installed, so this signal reaches vux32's own handling.
        kill(Child, Signal);
        EXPECT_EQ(Exit_Status(Child), 1);
        const std::string Out = Read_All(Scratch.Path + "/out.txt");
        // A stopped but not halted CPU prints its name alone on the first line, with no
        // "(halted)".
        EXPECT_EQ(Out.rfind("CPU\n", 0), 0u) << Out;
        EXPECT_NE(Out.find("PC "), std::string::npos) << Out;
        // The only message is the signal stop, so no other error was reported.
        EXPECT_EQ(Read_All(Scratch.Path + "/err.txt"), "vux32: stopped by a signal\n");
    }
}

TEST_F(Signal_Test, The_Window_Closes_As_Its_Exit_Does) {
    // Without arguments or a display, the offscreen platform lets the main window open.
    const pid_t Child = Start("", "QT_QPA_PLATFORM=offscreen");
    ASSERT_TRUE(Catches_Stop_Signals(Child));
    kill(Child, SIGTERM);
    // SIGTERM closes the window and vux32 exits with status 0, unlike a batch run.
    EXPECT_EQ(Exit_Status(Child), 0);
    // The settings file was written on the way out.
    EXPECT_TRUE(std::filesystem::exists(Scratch.Path + "/VUX.cfg"));
}

} // namespace
