// Batch runs without a window: the command line, the memory printout, and whole runs with the
// probe CPU (halt, time limit, fatal error, failing script).
#include "tests/host/Host_Test_Support.h"

#include <chrono>
#include <csignal>

#include "host/core/Batch_Run.h"
#include "host/core/Stop_Signals.h"

namespace {

using ::testing::ElementsAre;

TEST(Command_Line_Test, Options_And_The_At_Sign) {
    // Words after the @ argument, up to the next option, join with single spaces into one script
    // name.
    tCommand_Line L = Parse_Command_Line({"--batch", "@my", "machine.vux", "--seconds", "2.5"});
    EXPECT_TRUE(L.Error.empty());
    EXPECT_TRUE(L.Batch);
    EXPECT_TRUE(L.Has_Script);
    EXPECT_EQ(L.Script, "my machine.vux");
    EXPECT_DOUBLE_EQ(L.Seconds, 2.5);

    // In the "=" form the three numbers are address, length and width, in that order.
    L = Parse_Command_Line({"--print-memory=0xCC00,1024,64", "--registers", "@x"});
    EXPECT_TRUE(L.Error.empty()) << L.Error;
    EXPECT_TRUE(L.Print_Memory);
    EXPECT_EQ(L.Print_Address, 0xCC00);
    EXPECT_EQ(L.Print_Length, 1024);
    EXPECT_EQ(L.Print_Width, 64);
    EXPECT_TRUE(L.Print_Registers);

    // 1000H is hex by its suffix. With the width left out, it comes out as 64.
    L = Parse_Command_Line({"--print-memory", "1000H,16"});
    EXPECT_EQ(L.Print_Address, 0x1000);
    EXPECT_EQ(L.Print_Width, 64);

    // Plain words neither name a script nor count as an error.
    L = Parse_Command_Line({"just", "words"});
    EXPECT_FALSE(L.Has_Script);
    EXPECT_TRUE(L.Error.empty());
    // After "--" an argument starting with a dash is still a script, with the @ removed.
    L = Parse_Command_Line({"--", "@-odd-name.vux"});
    EXPECT_EQ(L.Script, "-odd-name.vux");
}

TEST(Command_Line_Test, Bad_Usage_Is_Reported) {
    // Each list is one invocation. It covers a missing or non-numeric or negative value, a missing
    // length, a zero length or width, bad hex, and an oversized length.
    for (const std::vector<std::string>& Args : std::vector<std::vector<std::string>>{
             {"--frobnicate"},
             {"--seconds"},
             {"--seconds", "soon"},
             {"--seconds", "-1"},
             {"--print-memory", "100"},
             {"--print-memory", "100,0"},
             {"--print-memory", "100,16,0"},
             {"--print-memory", "0xZZ,16"},
             {"--print-memory=1,99999999"},
         }) {
        EXPECT_FALSE(Parse_Command_Line(Args).Error.empty()) << Args[0];
    }
}

class Batch_Test : public ::testing::Test {
protected:
    // The host gets the batch shell and the recording dialogs, so messages are collected, not
    // shown.
    Batch_Test() : Host(Shell, Dialogs, Options()) {
        // Probe_Memory becomes the default memory library before any script runs.
        Host.Registry.Default_Memory_Library = "Probe_Memory";
    }
    // Clears the probe CPU's run hook, so a hook set by one test does not carry over to the next.
    ~Batch_Test() override { CPU.Set_Run_Hook(nullptr); }
    static tHost_Options Options() {
        tHost_Options O;
        O.Program_Dir = VUX_BIN_DIR;
        return O;
    }
    // Run forces batch mode with a script written to the scratch folder. It reads back at most
    // 4096 bytes of what Run_Batch printed into a temporary file.
    int Run(const std::string& Script, tCommand_Line Line = {}) {
        Line.Batch = true;
        Line.Has_Script = true;
        Line.Script = Scratch.Write("batch.vux", Script);
        Out = std::tmpfile();
        const int Status = Run_Batch(Host, Shell, Line, Out);
        std::rewind(Out);
        char Buffer[4096];
        const size_t N = std::fread(Buffer, 1, sizeof Buffer, Out);
        Printed.assign(Buffer, N);
        std::fclose(Out);
        return Status;
    }
    // The hooks capture nothing, so they reach the host through this static.
    static inline TVUX32_Host* Current = nullptr;
    TRecording_Dialogs Dialogs;
    int Pumps = 0;
    // Pumps counts each time the shell is pumped during a run.
    TBatch_Shell Shell{[this] { ++Pumps; }};
    TScratch_Folder Scratch;
    TProbe_Library CPU{"Probe_CPU.so"};
    TVUX32_Host Host;
    std::FILE* Out = nullptr;
    std::string Printed;
};

TEST_F(Batch_Test, Run_Ends_When_The_CPU_Halts_And_Prints_Memory) {
    Current = &Host;
    // The hook receives the component and a step number I.
    CPU.Set_Run_Hook([](TComponent* Self, int32_t I) {
        if (I == 5) {
            // The program writes its greeting and halts.
            const char* Text = "HELLO, WORLD";
            for (int K = 0; Text[K] != 0; ++K)
                Current->Registry.Write_Memory(0x1000 + K, static_cast<uint8_t>(Text[K]));
            TProbe_Library("Probe_CPU.so", false).Set_Halted(Self, true);
        }
    });
    tCommand_Line L;
    L.Print_Memory = true;
    L.Print_Address = 0x1000;
    L.Print_Length = 16;
    L.Print_Width = 8;
    L.Print_Registers = true;
    EXPECT_EQ(Run("LOAD Probe_CPU\nRUN\n", L), Exit_Clean);
    // With length 16 and width 8, the 12 bytes of text print as "HELLO, W" and "ORLD". The zero
    // bytes after the text add nothing, and the register lines come first.
    EXPECT_EQ(Printed,
              "PCPU  (halted)\nA     42\nPC    0106\nWIDE  100F0E0D0C0B0A090807060504030201\n"
              "BIG   FFFFFFFFFFFFFFFF\nF     81    S Z - A\nHELLO, W\nORLD\n");
    EXPECT_TRUE(Dialogs.Messages.empty());
    EXPECT_GT(Pumps, 0);
    // Everything was unloaded at the end.
    EXPECT_EQ(Host.Registry.Main_Memory, nullptr);
}

TEST_F(Batch_Test, Run_Ends_After_The_Time_Limit) {
    tCommand_Line L;
    L.Seconds = 0.2;
    const auto Start = std::chrono::steady_clock::now();
    EXPECT_EQ(Run("LOAD Probe_CPU\nRUN\n", L), Exit_Clean);
    const auto Took = std::chrono::steady_clock::now() - Start;
    // The time limit is reported through the dialogs as a message.
    EXPECT_THAT(Dialogs.Messages, ElementsAre("stopped after 0.2 seconds"));
    // The run lasted at least the 0.2 seconds it was given.
    EXPECT_GE(Took, std::chrono::milliseconds(200));
    // Run was entered once and returned once, so the limit stopped the CPU rather than abandoning
    // it.
    EXPECT_THAT(CPU.Lines_With("Run"), ElementsAre("PCPU#1 Run", "PCPU#1 Run returns"));
}

TEST_F(Batch_Test, A_Failing_Script_Gives_Status_1_And_Does_Not_Run) {
    // The unknown command fails the script before RUN, so the CPU is never run.
    EXPECT_EQ(Run("LOAD Probe_CPU\nBOGUS\nRUN\n"), Exit_Script_Failed);
    EXPECT_THAT(Dialogs.Messages, ElementsAre("Unknown emulator command: BOGUS"));
    EXPECT_TRUE(CPU.Lines_With("Run").empty());
}

TEST_F(Batch_Test, A_Fatal_Error_During_The_Run_Gives_Status_1) {
    Current = &Host;
    CPU.Set_Run_Hook([](TComponent* Self, int32_t I) {
        // Severity 3 logged at step 3 ends the run. The message is reported with the component's
        // name as a prefix.
        if (I == 3)
            Current->UI.Log_Error(Self, "melted", 3);
    });
    EXPECT_EQ(Run("LOAD Probe_CPU\nRUN\n"), Exit_Script_Failed);
    EXPECT_THAT(Dialogs.Messages, ElementsAre("PCPU: melted"));
}

// A component's error lets the run go on but makes the outcome an error; a warning does not.
TEST_F(Batch_Test, Errors_Reported_By_Components_Give_Status_1_After_The_Whole_Run) {
    struct tCase {
        // The cases put the threshold at 2: severities 0 and 1 still end cleanly, while 2 and 7
        // give status 1.
        int32_t Severity;
        int Status;
    } Cases[] = {{0, Exit_Clean}, {1, Exit_Clean}, {2, Exit_Script_Failed}, {7, Exit_Script_Failed}};
    for (const tCase& C : Cases) {
        SCOPED_TRACE(C.Severity);
        // Static, so the captureless hook can read the current case's severity.
        static int32_t Severity;
        Severity = C.Severity;
        // Each case builds its own dialogs, shell and host, so messages and components from one
        // case do not reach the next.
        TRecording_Dialogs Own_Dialogs;
        TBatch_Shell Own_Shell{[] {}};
        TVUX32_Host Own_Host(Own_Shell, Own_Dialogs, Options());
        Own_Host.Registry.Default_Memory_Library = "Probe_Memory";
        Current = &Own_Host;
        // Clearing the probe's recorded lines lets Lines_With see this case alone.
        CPU.Clear();
        // The error comes early; the CPU then runs on until it halts.
        CPU.Set_Run_Hook([](TComponent* Self, int32_t I) {
            // The error at step 1 does not stop the CPU, and only the halt at step 50 ends the
            // run.
            if (I == 1)
                Current->UI.Log_Error(Self, "bad block", Severity);
            if (I == 50)
                TProbe_Library("Probe_CPU.so", false).Set_Halted(Self, true);
        });
        tCommand_Line L;
        L.Script = Scratch.Write("batch.vux", "LOAD Probe_CPU\nRUN\n");
        L.Has_Script = L.Batch = true;
        std::FILE* Sink = std::tmpfile();
        EXPECT_EQ(Run_Batch(Own_Host, Own_Shell, L, Sink), C.Status);
        std::fclose(Sink);
        EXPECT_THAT(Own_Dialogs.Messages, ElementsAre("PCPU: bad block"));
        EXPECT_THAT(CPU.Lines_With("Run"), ElementsAre("PCPU#1 Run", "PCPU#1 Run returns"));
    }
}

// SIGINT or SIGTERM: the CPU stops, the printout still comes, the status is 1.
TEST_F(Batch_Test, A_Stop_Signal_Stops_The_CPU_And_Still_Prints) {
    // The handlers are installed and any earlier flag is cleared, so the raise below sets a fresh
    // flag instead of killing the test.
    Install_Stop_Signals();
    Clear_Stop_Signal();
    // raise runs the installed handler synchronously, in the middle of the CPU's run.
    CPU.Set_Run_Hook([](TComponent*, int32_t I) {
        if (I == 5)
            raise(SIGTERM);
    });
    tCommand_Line L;
    L.Print_Registers = true;
    // A signal stop gives status 1, and the register printout still follows.
    EXPECT_EQ(Run("LOAD Probe_CPU\nRUN\n", L), Exit_Script_Failed);
    EXPECT_TRUE(Stop_Signal_Received());
    Clear_Stop_Signal();
    // Default actions are restored so later tests in this process are not affected.
    signal(SIGINT, SIG_DFL);
    signal(SIGTERM, SIG_DFL);
    EXPECT_THAT(CPU.Lines_With("Run"), ElementsAre("PCPU#1 Run", "PCPU#1 Run returns"));
    EXPECT_THAT(Dialogs.Messages, ElementsAre("stopped by a signal"));
    // The first line is the name alone: stopped, not halted.
    EXPECT_EQ(Printed.rfind("PCPU\n", 0), 0u) << Printed;
}

TEST_F(Batch_Test, A_Component_Ending_The_Emulation_Ends_The_Run_Cleanly) {
    Current = &Host;
    CPU.Set_Run_Hook([](TComponent*, int32_t I) {
        // Terminate from inside the run counts as a clean end with status 0.
        if (I == 3)
            Current->UI.Terminate();
    });
    EXPECT_EQ(Run("LOAD Probe_CPU\nRUN\n"), Exit_Clean);
    EXPECT_THAT(CPU.Lines_With("Run"), ElementsAre("PCPU#1 Run", "PCPU#1 Run returns"));
}

TEST_F(Batch_Test, No_Run_Command_Means_No_Run) {
    // Loading a CPU without RUN leaves it unrun and ends cleanly.
    EXPECT_EQ(Run("LOAD Probe_CPU\n"), Exit_Clean);
    EXPECT_TRUE(CPU.Lines_With("Run").empty());
}

TEST_F(Batch_Test, Memory_Text_Shows_Controls_As_Dots_And_NUL_As_Blank) {
    // The host is started with no script, and the bytes are deposited straight into the registry.
    Host.Start();
    const uint8_t Bytes[] = {'A', 0x01, 0, 'B' | 0x80, 0x7F, 0, 0, 0};
    for (int I = 0; I < 8; ++I)
        Host.Registry.Deposit_Memory(0x1000 + I, Bytes[I]);
    // With width 4: 'A' stays A, 0x01 shows as a dot, NUL as a blank, and 'B'|0x80 as B, giving
    // "A. B". The second row, 0x7F then three NULs, keeps just "." because trailing NULs print as
    // nothing.
    EXPECT_THAT(Memory_Text_Lines(Host.Registry, 0x1000, 8, 4), ElementsAre("A. B", "."));
    // A width larger than the length gives one row of the five bytes.
    EXPECT_THAT(Memory_Text_Lines(Host.Registry, 0x1000, 5, 100), ElementsAre("A. B."));
    // Four bytes from INT64_MAX still give one line, which is empty.
    EXPECT_THAT(Memory_Text_Lines(Host.Registry, INT64_MAX, 4, 4), ElementsAre(""));
}

} // namespace
