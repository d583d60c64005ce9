// Execution control: the run model with a real CPU plug-in (the probe CPU calls Idle while it
// runs), the guards, the idle handler's deferred work, and the register list.
#include "tests/host/Host_Test_Support.h"

#include "component/Roles.h"

namespace {

using ::testing::ElementsAre;

// Each test starts the host and stores it in the static Current, which lets a hook with no
// captures reach it; TearDown removes the run hook so that it cannot fire in a later test.
class Execution_Control_Test : public THost_Test {
protected:
    void SetUp() override {
        Host.Start();
        Current = &Host;
    }
    void TearDown() override { CPU.Set_Run_Hook(nullptr); }
    // Loads the probe CPU through the registry and passes Setup to it as its set-up string.
    bool Load_CPU(const std::string& Setup = "") {
        return Host.Registry.Load_Component("Probe_CPU", Setup, "");
    }
    static inline TVUX32_Host* Current = nullptr;
    TProbe_Library CPU{"Probe_CPU.so"};
    TProbe_Library Device{"Probe_Device.so"};
};

TEST_F(Execution_Control_Test, Execute_Runs_Until_Paused_From_Inside_Idle) {
    ASSERT_TRUE(Load_CPU());
    static bool Flag_During_Run;
    // The probe CPU's Run calls Idle, which reaches Process_Events; on the third pass Pause stops
    // the CPU and Run returns.
    Shell.On_Events = [&] {
        Flag_During_Run = Host.Execution.In_Execution;
        if (Shell.Event_Passes == 3)
            Host.Execution.Pause();
    };
    // Execute does not return until the run has ended.
    Host.Execution.Execute();
    EXPECT_TRUE(Flag_During_Run);
    EXPECT_FALSE(Host.Execution.In_Execution);
    EXPECT_EQ(Shell.Event_Passes, 3);
    // Executing is reported when the run begins and Stopped after Run returns.
    EXPECT_THAT(Shell.Status, ElementsAre("Executing", "Stopped"));
    // The filter "PCPU#1 R" picks out the Run entry and its "Run returns" entry.
    EXPECT_THAT(CPU.Lines_With("PCPU#1 R"), ElementsAre("PCPU#1 Run", "PCPU#1 Run returns"));
    EXPECT_THAT(CPU.Lines_With("Stop"), ElementsAre("PCPU#1 Stop"));
    // After a run both the disassembly top and the stack top are -1.
    EXPECT_EQ(Host.Execution.Disassembly_Top, -1);
    EXPECT_EQ(Host.Execution.Stack_Top, -1);
}

TEST_F(Execution_Control_Test, A_Second_Execute_Or_Step_During_A_Run_Is_Ignored) {
    ASSERT_TRUE(Load_CPU());
    // Execute and Step_Into called inside the run are ignored, and Pause then ends the run.
    Shell.On_Events = [&] {
        Host.Execution.Execute();
        Host.Execution.Step_Into();
        Host.Execution.Pause();
    };
    Host.Execution.Execute();
    // Only one run took place.
    EXPECT_EQ(CPU.Lines_With("Run").size(), 2u); // "Run" and "Run returns"
    EXPECT_TRUE(CPU.Lines_With("Step").empty());
}

TEST_F(Execution_Control_Test, Commands_Without_A_CPU_Do_Nothing) {
    // With no CPU these calls return without reporting any change of state.
    Host.Execution.Execute();
    Host.Execution.Step_Over();
    Host.Execution.Pause();
    EXPECT_TRUE(Shell.Status.empty());
    // RUN in a script without a CPU is an error; a CPU unloaded after RUN starts nothing
    // and says so.
    EXPECT_FALSE(Run_Script("LOAD Probe_Device\nRUN\n"));
    EXPECT_EQ(Last_Message(), "No CPU to run");
    EXPECT_FALSE(Host.Execution.Start_Execution);
    Dialogs.Messages.clear();
    // RUN sets Start_Execution, then UNLOAD_ALL removes the CPU before the idle pass runs.
    ASSERT_TRUE(Run_Script("LOAD Probe_CPU\nRUN\nUNLOAD_ALL\n"));
    EXPECT_TRUE(Host.Execution.Start_Execution);
    // The idle pass finds no CPU, clears the flag and shows the message without starting anything.
    Host.Execution.Idle_Pass(Tick_Count());
    EXPECT_TRUE(Shell.Status.empty());
    EXPECT_FALSE(Host.Execution.Start_Execution);
    EXPECT_THAT(Dialogs.Messages, ::testing::ElementsAre("No CPU to run"));
}

TEST_F(Execution_Control_Test, Steps_Reset_And_Restart_Reach_The_CPU) {
    ASSERT_TRUE(Load_CPU());
    Host.Execution.Step_Over();
    Host.Execution.Step_Into();
    Host.Execution.Reset(Host.Registry.Master_CPU);
    Host.Execution.Restart(Host.Registry.Master_CPU);
    // Pause while nothing runs only calls Stop.
    Host.Execution.Pause();
    // The first two entries come from the load itself: the CPU gets its parent and is connected to
    // the default memory PMEM#0.
    EXPECT_THAT(CPU.Lines_With("PCPU#1 "), ElementsAre("PCPU#1 Set_Parent", "PCPU#1 Connect_Output PMEM#0",
                                                       "PCPU#1 Step over", "PCPU#1 Step into",
                                                       "PCPU#1 Reset", "PCPU#1 Restart", "PCPU#1 Stop"));
    EXPECT_THAT(Shell.Status, ElementsAre("Executing", "Stopped", "Executing", "Stopped"));
}

TEST_F(Execution_Control_Test, Idle_Pass_Hides_Then_Starts_The_Run) {
    // HIDE and RUN only set flags and ask the shell for an idle pass.
    ASSERT_TRUE(Run_Script("LOAD Probe_CPU\nHIDE\nRUN\n"));
    EXPECT_GT(Shell.Idle_Requests, 0);
    Shell.On_Events = [&] { Host.Execution.Pause(); };
    // The pass hides the window, runs until the event hook pauses, and returns false because no
    // deferred work remains.
    EXPECT_FALSE(Host.Execution.Idle_Pass(Tick_Count()));
    EXPECT_THAT(Shell.Visibility, ElementsAre(false));
    EXPECT_THAT(CPU.Lines_With("Run"), ElementsAre("PCPU#1 Run", "PCPU#1 Run returns"));
    // The pass clears both flags.
    EXPECT_FALSE(Host.Execution._Hide);
    EXPECT_FALSE(Host.Execution.Start_Execution);
}

TEST_F(Execution_Control_Test, Terminate_Waits_Half_A_Second_Then_Unloads) {
    ASSERT_TRUE(Run_Script("LOAD Probe_Device\n"));
    // Terminate shows and focuses the window at once, and leaves the unloading to later idle
    // passes.
    Host.UI.Terminate();
    EXPECT_THAT(Shell.Visibility, ElementsAre(true));
    EXPECT_EQ(Shell.Focus_Requests, 1);
    // This first pass records tick 1000 as the start of the wait and returns true while work
    // remains.
    EXPECT_TRUE(Host.Execution.Idle_Pass(1000));   // the wait begins
    // 1500 - 1000 = 500, which is not yet more than the wait.
    EXPECT_TRUE(Host.Execution.Idle_Pass(1500));   // not more than 500 ms yet
    EXPECT_EQ(Names().size(), 1u);
    // 1501 - 1000 = 501 > 500, so the components are unloaded and the pass reports no more work.
    EXPECT_FALSE(Host.Execution.Idle_Pass(1501));
    EXPECT_TRUE(Names().empty());
    // Without a startup script, the window is not asked to close.
    EXPECT_EQ(Shell.Close_Requests, 0);
}

TEST_F(Execution_Control_Test, Terminate_With_A_Startup_Script_Closes_The_Window) {
    // With Startup_Command_File set, the terminate ends by asking the shell to close the window.
    Host.Execution.Startup_Command_File = true;
    Host.UI.Terminate();
    // The wait starts at tick 0xFFFFFF00, and the next tick below it restarts the wait.
    Host.Execution.Idle_Pass(0xFFFFFF00u);
    // The counter wrapped: the wait starts again from the new tick.
    EXPECT_TRUE(Host.Execution.Idle_Pass(100));
    // 600 - 100 = 500, so the pass is still waiting.
    EXPECT_TRUE(Host.Execution.Idle_Pass(600));
    EXPECT_EQ(Shell.Close_Requests, 0);
    // 601 - 100 = 501, so the wait is over and a single close request follows.
    EXPECT_FALSE(Host.Execution.Idle_Pass(601));
    EXPECT_EQ(Shell.Close_Requests, 1);
}

TEST_F(Execution_Control_Test, Register_List_Shows_Every_Register_Safely) {
    ASSERT_TRUE(Load_CPU());
    // The caption is the master CPU's registry name, and a halted CPU adds "  (halted)" after it.
    EXPECT_EQ(Host.Execution.CPU_Caption(), "PCPU");
    // The value starts in column 7 and is shown in hex by default, with the wide register's most
    // significant byte first; the flags line ends with its description.
    EXPECT_THAT(Host.Execution.Register_Lines(),
                ElementsAre("A     42", "PC    0100", "WIDE  100F0E0D0C0B0A090807060504030201",
                            "BIG   FFFFFFFFFFFFFFFF", "F     81    S Z - A"));
    // Set_Halted reaches the probe CPU through the library's extra export.
    CPU.Set_Halted(Host.Registry.Master_CPU, true);
    EXPECT_EQ(Host.Execution.CPU_Caption(), "PCPU  (halted)");
}

TEST_F(Execution_Control_Test, Register_List_In_Decimal_And_With_A_Bad_Base) {
    // The set-up string BASE=10 makes the probe report its registers in decimal.
    ASSERT_TRUE(Load_CPU("BASE=10"));
    // 2^64 - 1 is above 10^19 and still shows exactly.
    EXPECT_EQ(Host.Execution.Register_Lines()[3], "BIG   18446744073709551615");
    // Removes the component at index 0, the CPU, so that it can be loaded again with another base.
    Host.Registry.Remove_Component(0, true);
    ASSERT_TRUE(Load_CPU("BASE=99"));
    // With the out-of-range base 99, the values are shown in hex.
    EXPECT_EQ(Host.Execution.Register_Lines()[0], "A     42");
    EXPECT_EQ(Host.Registry.Registry_Name(Host.Registry.Master_CPU), "PCPU");
}

// Judging by the cases, the digit count fits the largest value the bytes can hold: two bytes give
// 6 octal digits (177777) and 5 decimal (65535), so 0x1234 shows as 011064 and 04660; a
// description follows after four spaces and an empty one still adds them; base 1 shows hex.
TEST_F(Execution_Control_Test, Register_Line_Pads_Name_And_Value) {
    struct tCase {
        const char* Name;
        int32_t Bits;
        std::vector<uint8_t> Bytes;
        int32_t Base;
        const char* Description;
        const char* Line;
    } Cases[] = {
        {"A", 8, {0x05}, 16, nullptr, "A     05"},
        {"SP", 16, {0x34, 0x12}, 16, nullptr, "SP    1234"},
        {"SP", 16, {0x34, 0x12}, 8, nullptr, "SP    011064"},
        {"SP", 16, {0x34, 0x12}, 10, nullptr, "SP    04660"},
        {"LONGNAME", 8, {0xFF}, 2, "bits", "LONGNAME 11111111    bits"},
        {"", 4, {0x0F}, 16, "", "      0F    "},
        {"X", 16, {0, 0}, 1, nullptr, "X     0000"},
    };
    for (const tCase& C : Cases)
        EXPECT_EQ(Register_Line(C.Name, C.Bits, C.Bytes, C.Base, C.Description), C.Line);
}

// An error logged inside the run stops the CPU before the hook's second call, and the close
// request is made only once Run has returned.
TEST_F(Execution_Control_Test, A_Fatal_Error_During_A_Run_Closes_Only_After_Run_Returns) {
    ASSERT_TRUE(Load_CPU());
    static int Close_Requests_Inside;
    // The hook is called with a counter I; at 1 it logs the error, and at 2 it would mark -1,
    // which the test expects never to happen.
    CPU.Set_Run_Hook([](TComponent* Self, int32_t I) {
        if (I == 1)
            Current->UI.Log_Error(Self, "power failure", 3);
        if (I == 2)
            Close_Requests_Inside = -1; // never reached: the CPU was stopped
    });
    Close_Requests_Inside = 0;
    // Adds up the close requests seen during each event pass of the run; the sum stays 0 when
    // closing waits for the run to end.
    Shell.On_Events = [&] { Close_Requests_Inside += Shell.Close_Requests; };
    Host.Execution.Execute();
    EXPECT_EQ(Close_Requests_Inside, 0);
    EXPECT_EQ(Shell.Close_Requests, 1);
    // The message is the component's registry name, a colon and the text.
    EXPECT_EQ(Last_Message(), "PCPU: power failure");
    // Close_After_Run is cleared once the close has been requested.
    EXPECT_FALSE(Host.Execution.Close_After_Run);
}

} // namespace
