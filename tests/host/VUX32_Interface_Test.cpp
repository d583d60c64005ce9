// The host services as components see them: every notice's message and stop, severities,
// signal forwarding and bookkeeping, the trace ring and file streams.
#include "tests/host/Host_Test_Support.h"

#include "component/Roles.h"
#include "foundation/Error_Facility.h"

namespace {

using ::testing::ElementsAre;

class VUX32_Interface_Test : public THost_Test {
protected:
    // Cpu is the master CPU, set by loading Probe_CPU. The probe libraries' recorded lines are
    // cleared so each test sees only its own calls. Current gives the static run hook access to
    // this host.
    void SetUp() override {
        Host.Start();
        ASSERT_TRUE(Run_Script("LOAD Probe_CPU\nLOAD Probe_Device /NAME=DEV\n"));
        Cpu = Host.Registry.Master_CPU;
        Dev = Host.Registry.Find_Component("DEV");
        CPU.Clear();
        Device.Clear();
        Current = &Host;
    }
    // Removes the hook so that no later Execute calls an Inside left over from this test.
    void TearDown() override { CPU.Set_Run_Hook(nullptr); }
    // Runs Action from inside the CPU's Run (as a component reporting while it runs).
    void While_Running(std::function<void()> Action) {
        Inside = std::move(Action);
        // The hook captures nothing, so the action and the host are reached through statics. A 0
        // argument runs the action; any other value pauses the host so that Execute returns.
        CPU.Set_Run_Hook([](TComponent*, int32_t I) {
            if (I == 0)
                Inside();
            else
                Current->Execution.Pause();
        });
        Host.Execution.Execute();
    }
    static inline TVUX32_Host* Current = nullptr;
    static inline std::function<void()> Inside;
    TProbe_Library CPU{"Probe_CPU.so"};
    TProbe_Library Device{"Probe_Device.so"};
    TComponent* Cpu = nullptr;
    TComponent* Dev = nullptr;
    TUI_Interface& UI() { return Host.UI; }
};

TEST_F(VUX32_Interface_Test, Breakpoint_Notice_Shows_The_Address_In_The_View_Radix) {
    // The address is shown in the radix set by RADIX. Every notice also sends one Stop to the
    // master CPU.
    ASSERT_TRUE(Run_Script("RADIX 16\n"));
    EXPECT_TRUE(UI().Breakpoint_Notice(0x1234, true, 0, Cpu));
    EXPECT_EQ(Last_Message(), "PCPU: Breakpoint at address 1234");
    EXPECT_THAT(CPU.Lines_With("Stop"), ElementsAre("PCPU#1 Stop"));
    ASSERT_TRUE(Run_Script("RADIX 8\n"));
    // At radix 8, address 8 is shown as 10.
    UI().Breakpoint_Notice(8, true, 0, Cpu);
    EXPECT_EQ(Last_Message(), "PCPU: Breakpoint at address 10");
}

TEST_F(VUX32_Interface_Test, Watchpoint_Notices_Name_The_Kind) {
    ASSERT_TRUE(Run_Script("RADIX 16\n"));
    // Port watchpoints name the port and, by access, input, output or plain access. Internal
    // non-memory ones on the CPU name a register: register 1 is PC, and 99 has an empty name.
    // Internal memory ones on the CPU say "Cache", while the same on the device, or a null
    // component shown as "Emulator", gives the plain address wording.
    struct tCase {
        int64_t Address;
        int32_t Access;
        TComponent* Who;
        bool Memory, Internal, Port;
        const char* Message;
    } Cases[] = {
        {0x10, Access_Read, Dev, false, false, true, "PROBE: Port input watchpoint triggered for port 10"},
        {0xFE, Access_Write, Dev, false, false, true, "PROBE: Port output watchpoint triggered for port FE"},
        {0x10, Access_Execute, Dev, false, false, true, "PROBE: Port access watchpoint triggered for port 10"},
        {1, Access_Write, Cpu, false, true, false, "PCPU: Register write watchpoint triggered for register PC"},
        {99, Access_Read, Cpu, false, true, false, "PCPU: Register read watchpoint triggered for register "},
        {0x1234, Access_Read, Cpu, true, true, false, "PCPU: Cache read watchpoint at address 1234"},
        {0x1234, Access_Write, Dev, true, true, false, "PROBE: Watchpoint at address 1234"},
        {0xC000, Access_Write, nullptr, true, false, false, "Emulator: Watchpoint at address C000"},
    };
    for (const tCase& C : Cases) {
        CPU.Clear();
        UI().Watchpoint_Notice(C.Address, C.Access, 0, C.Who, C.Memory, C.Internal, C.Port);
        EXPECT_EQ(Last_Message(), C.Message);
        EXPECT_THAT(CPU.Lines_With("Stop"), ElementsAre("PCPU#1 Stop"));
    }
}

TEST_F(VUX32_Interface_Test, Logged_Errors_Stop_Only_When_The_Masters_Flag_Says_So) {
    // Severity 2 with the flag clear shows the message but does not stop the CPU.
    UI().Log_Error(Dev, "disk missing", 2);
    EXPECT_EQ(Last_Message(), "PROBE: disk missing");
    EXPECT_TRUE(CPU.Lines_With("Stop").empty());
    // The flags consulted are the master CPU's, whoever reports.
    Host.Registry.Info_Of(Cpu)->Ignore_Errors[2] = true;
    UI().Log_Simulated_Error(Dev, "parity", 2);
    EXPECT_EQ(Last_Message(), "PROBE: parity");
    EXPECT_EQ(CPU.Lines_With("Stop").size(), 1u);
    // Severity 0 never stops, and no error below 3 asks the window to close.
    UI().Log_Error(Dev, "note", 0);
    EXPECT_EQ(CPU.Lines_With("Stop").size(), 1u);
    EXPECT_EQ(Shell.Close_Requests, 0);
}

TEST_F(VUX32_Interface_Test, Severities_Outside_The_Scale_Count_As_Errors) {
    Host.Registry.Info_Of(Cpu)->Ignore_Errors[2] = true;
    // Each out-of-range severity stops once, like severity 2 with its flag set, and none of them
    // asks the window to close.
    for (int32_t Severity : {-1, 4, 1000000, INT32_MIN}) {
        CPU.Clear();
        UI().Log_Error(Dev, "odd", Severity);
        EXPECT_EQ(CPU.Lines_With("Stop").size(), 1u) << Severity;
    }
    EXPECT_EQ(Shell.Close_Requests, 0);
}

TEST_F(VUX32_Interface_Test, A_Fatal_Error_Asks_The_Window_To_Close) {
    // Severity 3 asks for a close on every report, whichever log call is used, even with an empty
    // text.
    UI().Log_Error(nullptr, "cannot go on", 3);
    EXPECT_EQ(Last_Message(), "Emulator: cannot go on");
    EXPECT_EQ(Shell.Close_Requests, 1);
    UI().Log_Simulated_Error(Dev, "", 3);
    EXPECT_EQ(Last_Message(), "PROBE: ");
    EXPECT_EQ(Shell.Close_Requests, 2);
}

TEST_F(VUX32_Interface_Test, State_And_Exception_Breaks_Need_A_Condition_And_A_Run) {
    TComponent_Info* Info = Host.Registry.Info_Of(Dev);
    // Before conditions are set, and again outside a run, these notices show no dialog.
    UI().State_Change_Notice(Dev, 2, true);
    UI().Signal_Exception(Dev, "ignored", 5);
    Info->State_Changes = {2};
    Info->Exceptions = {5};
    UI().State_Change_Notice(Dev, 2, true); // not executing
    UI().Signal_Exception(Dev, "ignored", 5);
    EXPECT_TRUE(Dialogs.Messages.empty());
    While_Running([&] {
        // State 3 is not in the list, so only state 2 breaks, even with false as its value;
        // exception 5 breaks as well.
        UI().State_Change_Notice(Dev, 3, true);
        UI().State_Change_Notice(Dev, 2, false);
        UI().Signal_Exception(Dev, "ignored", 5);
    });
    EXPECT_THAT(Dialogs.Messages,
                ElementsAre("PROBE: Break on state change, STATE2", "PROBE: Exception, EXC5"));
}

TEST_F(VUX32_Interface_Test, Signal_Changes_Reach_Each_Registration_And_Are_Recorded) {
    // Registering DEV twice delivers each change to it twice; the null registration adds no
    // listener.
    UI().Want_Signals(Dev, true);
    UI().Want_Signals(Dev, true);
    UI().Want_Signals(nullptr, true);
    UI().Signal_Change_Notice(Cpu, 2, true);
    EXPECT_THAT(Device.Lines_With("Heard"), ElementsAre("PROBE#2 Heard PCPU#1 2 1", "PROBE#2 Heard PCPU#1 2 1"));
    EXPECT_TRUE(Host.Registry.Info_Of(Cpu)->Signal_Set(2));
    // The listener knows the signal by the same name (SIG2): its own record notes it too.
    EXPECT_TRUE(Host.Registry.Info_Of(Dev)->Signal_Set(2));
    UI().Signal_Change_Notice(Cpu, 2, false);
    EXPECT_FALSE(Host.Registry.Info_Of(Cpu)->Signal_Set(2));
    // Clearing index 2 turns Signal_Set(2) false, but the record has still grown to three entries.
    EXPECT_EQ(Host.Registry.Info_Of(Cpu)->Signals_Set, (std::vector<int32_t>{0, 0, 1}));
    // Withdrawing removes one of the two registrations, so DEV still hears each change once.
    UI().Want_Signals(Dev, false);
    Device.Clear();
    UI().Signal_Change_Notice(Cpu, 1, true);
    EXPECT_EQ(Device.Lines_With("Heard").size(), 1u);
}

TEST_F(VUX32_Interface_Test, Nonsense_Signal_Indexes_Are_Not_Recorded) {
    // Negative, huge and far-out-of-range indexes leave the record empty instead of growing it.
    UI().Signal_Change_Notice(Cpu, -5, true);
    UI().Signal_Change_Notice(Cpu, INT32_MAX, true);
    UI().Signal_Change_Notice(Cpu, 70000, true);
    EXPECT_TRUE(Host.Registry.Info_Of(Cpu)->Signals_Set.empty());
    EXPECT_FALSE(Host.Registry.Info_Of(Cpu)->Signal_Set(-5));
}

TEST_F(VUX32_Interface_Test, A_Signal_Break_Needs_A_Run) {
    Host.Registry.Info_Of(Dev)->Signal_Changes = {3};
    UI().Signal_Change_Notice(Dev, 3, true);
    EXPECT_TRUE(Dialogs.Messages.empty());
    // The break happens only during a run, and a change to false breaks as well.
    While_Running([&] { UI().Signal_Change_Notice(Dev, 3, false); });
    EXPECT_THAT(Dialogs.Messages, ElementsAre("PROBE: Break on signal change, SIG3"));
}

TEST_F(VUX32_Interface_Test, Trace_Ring_Wraps_To_Slot_Zero) {
    UI().Log_Trace(Dev, "lost"); // no ring configured: nothing stored
    Host.UI.Set_Trace_Length(3);
    for (const char* Event : {"one", "two", "three", "four"})
        UI().Log_Trace(Dev, Event);
    // The fourth event overwrites slot 0; Traces holds raw slot order, and Trace_Position points
    // to the oldest entry, written next.
    EXPECT_THAT(Host.UI.Traces, ElementsAre("PROBE: four", "PROBE: two", "PROBE: three"));
    EXPECT_EQ(Host.UI.Trace_Position, 1u);
}

TEST_F(VUX32_Interface_Test, File_Streams_Take_The_CPU_Assemblers_Extension) {
    Scratch.Write("LIB.MAC", "include me\r\n");
    // The file on disk is LIB.MAC while the request is "lib", so the CPU's assembler extension is
    // added.
    TCOM_Stream* S = UI().Get_File_Stream((Scratch.Path + "/lib").c_str());
    ASSERT_NE(S, nullptr);
    char Buffer[64];
    int32_t Size = sizeof Buffer;
    // Read_Line sets Size to the line's length without its "\r\n".
    S->Read_Line(Buffer, Size);
    EXPECT_EQ(std::string(Buffer, static_cast<size_t>(Size)), "include me");
    S->Terminate();
    EXPECT_TRUE(Dialogs.Messages.empty());

    const std::string Missing = Scratch.Path + "/nothing";
    // Once the CPU is unloaded, ".asm" is added instead, and a file that cannot be opened gives
    // null and one message.
    ASSERT_TRUE(Run_Script("UNLOAD PCPU\n"));
    EXPECT_EQ(UI().Get_File_Stream(Missing.c_str()), nullptr);
    EXPECT_EQ(Last_Message(), "Cannot open file " + Missing + ".asm: " + Ert(2));
}

TEST_F(VUX32_Interface_Test, Window_Requests_Go_To_The_Shell) {
    UI().Hide(false);
    UI().Hide(true);
    EXPECT_THAT(Shell.Visibility, ElementsAre(false, true));
    UI().Toggle_Embed(Dev);
    EXPECT_THAT(Shell.Embedded, ElementsAre(Dev));
    const int Before = Shell.Event_Passes;
    // Each Idle call runs one event pass, even with a null component.
    UI().Idle(Dev);
    UI().Idle(nullptr);
    EXPECT_EQ(Shell.Event_Passes, Before + 2);
    EXPECT_EQ(UI().Clock(), nullptr);
    EXPECT_EQ(UI().Version(), 20);
}

} // namespace
