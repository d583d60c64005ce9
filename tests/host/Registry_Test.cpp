// The registry through real scripts and real plug-ins: naming, wiring to the default memory,
// the master CPU, removal and its guards, load failures, and memory access for the views.
#include <limits>

#include "tests/host/Host_Test_Support.h"

#include <dlfcn.h>

#include <algorithm>

#include "component/Roles.h"

namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

class Registry_Test : public THost_Test {
protected:
    // Start loads the default memory before each test. TearDown clears the probe CPU's run hook so
    // that a hook set by one test does not reach the next.
    void SetUp() override { Host.Start(); }
    void TearDown() override { CPU.Set_Run_Hook(nullptr); }
    TProbe_Library Device{"Probe_Device.so"};
    TProbe_Library CPU{"Probe_CPU.so"};
    TProbe_Library Memory{"Probe_Memory.so"};
};

// The default memory, PMEM, is held in Main_Memory, not in Component_List. Even so, the shell
// lists it, and Find_Component finds it by its shown name in any case.
TEST_F(Registry_Test, Default_Memory_Is_Loaded_At_Start_Outside_The_List) {
    ASSERT_NE(Host.Registry.Main_Memory, nullptr);
    EXPECT_STREQ(Host.Registry.Main_Memory->Name(), "PMEM");
    EXPECT_TRUE(Host.Registry.Component_List.empty());
    EXPECT_THAT(Shell.Added, ElementsAre("Default Memory"));
    EXPECT_EQ(Host.Registry.Find_Component("default MEMORY"), Host.Registry.Main_Memory);
}

TEST_F(Registry_Test, Missing_Default_Memory_Leaves_The_Host_Usable) {
    // This host has its own shell and dialogs, so the library name can be changed before Start
    // runs.
    TRecording_Dialogs D;
    TRecording_Shell S;
    TVUX32_Host Bare(S, D, Options());
    Bare.Registry.Default_Memory_Library = "No_Such_Memory";
    Bare.Start();
    EXPECT_EQ(Bare.Registry.Main_Memory, nullptr);
    EXPECT_TRUE(D.Messages.empty());
    EXPECT_TRUE(Bare.Registry.Load_Component("Probe_Device", "", ""));
    // Byte starts at 1, so the check shows that the failed read cleared it to 0.
    uint8_t Byte = 1;
    EXPECT_FALSE(Bare.Registry.Examine_Memory(0x20, Byte));
    EXPECT_EQ(Byte, 0);
}

TEST_F(Registry_Test, A_Component_Throwing_From_Every_Slot_Gives_One_Message_Per_Throw) {
    // The library is opened here only to read its throw counter. Counting from Before leaves out
    // any throws made before this script.
    void* Library = dlopen((std::string(VUX_BIN_DIR) + "/Throwing_Component.so").c_str(),
                           RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(Library, nullptr) << dlerror();
    auto Throws = reinterpret_cast<int32_t (*)()>(dlsym(Library, "Probe_Throw_Count"));
    ASSERT_NE(Throws, nullptr);
    const int32_t Before = Throws();
    Run_Script("LOAD Throwing_Component /NAME=THROWER \"X=1\"\n"
               "LOAD Probe_Device\n"
               "CONNECT THROWER PROBE\n"
               "UNLOAD THROWER\n");
    const int32_t Thrown = Throws() - Before;
    EXPECT_GT(Thrown, 5); // Initialize, Set_Tag, Set_Parent, the connects, Terminate at least
    std::vector<std::string> Reports;
    for (const std::string& M : Dialogs.Messages)
        if (M.find("thrown from") != std::string::npos) Reports.push_back(M);
    // Every throw, from whatever slot, must give exactly one report.
    EXPECT_EQ(int32_t(Reports.size()), Thrown);
    // Once it has a name, the component is named in every report of its own throws; while
    // Make_Instance runs the host has no name for it yet. A peer that asks the thrower for its
    // name (the probes journal it) lets that throw out of its own slot and is named instead.
    bool Named = false;
    // A Set_Tag report marks the point after which the host knows the thrower's name.
    for (const std::string& M : Reports) {
        if (M.find("thrown from Set_Tag") != std::string::npos) Named = true;
        const bool Through_Peer = M.rfind("PROBE: ", 0) == 0 || M.rfind("Default Memory: ", 0) == 0;
        if (Named && !Through_Peer) {
            EXPECT_EQ(M.rfind("THROWER: exception in ", 0), 0u) << M;
        }
        if (Through_Peer) {
            EXPECT_NE(M.find("thrown from Name"), std::string::npos) << M;
        }
    }
    EXPECT_TRUE(Named);
    // The host goes on: the thrower is gone, the other component stays and works.
    EXPECT_EQ(Host.Registry.Find_Component("THROWER"), nullptr);
    EXPECT_NE(Host.Registry.Find_Component("PROBE"), nullptr);
    EXPECT_TRUE(Run_Script("LOAD Probe_Device\n"));
    dlclose(Library);
}

TEST_F(Registry_Test, Same_Library_Three_Times_Gives_N_N2_N3) {
    // Each repeated load takes the library's default name plus the next free number, starting at
    // 2.
    ASSERT_TRUE(Run_Script("LOAD Probe_Device\nLOAD Probe_Device\nLOAD Probe_Device\n"));
    EXPECT_THAT(Names(), ElementsAre("PROBE", "PROBE2", "PROBE3"));
}

TEST_F(Registry_Test, Names_Clash_Without_Regard_To_Case) {
    // "probe" already holds PROBE, since names are compared without case, so the plain load
    // becomes PROBE2. Asking for PROBE2, which is now taken, appends a 2 and gives PROBE22.
    // Index_Of_Name finds Probe2 at index 1 the same way.
    ASSERT_TRUE(Run_Script("LOAD Probe_Device /NAME=\"probe\"\nLOAD Probe_Device\n"
                           "LOAD Probe_Device /NAME=PROBE2\n"));
    EXPECT_THAT(Names(), ElementsAre("probe", "PROBE2", "PROBE22"));
    EXPECT_EQ(Host.Registry.Index_Of_Name("Probe2"), 1);
}

// Many instances of one library are numbered in load order. Each finds its number with one
// pass over the names in use (a search of the whole list per candidate made the work grow with
// the cube of the count).
TEST_F(Registry_Test, Many_Instances_Of_One_Library_Are_Numbered_In_Order) {
    constexpr int Count = 300;
    std::string Script;
    for (int I = 0; I < Count; ++I)
        Script += "LOAD Probe_Device\n";
    ASSERT_TRUE(Run_Script(Script));
    const std::vector<std::string> N = Names();
    ASSERT_EQ(N.size(), size_t(Count));
    EXPECT_EQ(N[0], "PROBE");
    for (int I = 1; I < Count; ++I)
        ASSERT_EQ(N[size_t(I)], "PROBE" + std::to_string(I + 1));
    Device.Clear();
}

TEST_F(Registry_Test, Tag_Parent_Set_Up_Come_Before_The_Default_Memory_Connection) {
    ASSERT_TRUE(Run_Script("LOAD Probe_Device \"fast mode\"\n"));
    const std::string J = Device.Journal();
    // The three journal positions must rise in this order: Set_Parent, then Set_Up with the quoted
    // text, then the output connection to the default memory.
    const size_t Parent = J.find("Set_Parent"), Setup = J.find("Set_Up fast mode"),
                 Connect = J.find("Connect_Output PMEM#0");
    ASSERT_NE(Parent, std::string::npos);
    ASSERT_NE(Setup, std::string::npos);
    ASSERT_NE(Connect, std::string::npos);
    EXPECT_LT(Parent, Setup);
    EXPECT_LT(Setup, Connect);
    // One direction only: the memory hears the component as an input.
    EXPECT_THAT(Memory.Lines_With("PMEM#0"), ElementsAre("PMEM#0 Connect_Input PROBE#1"));
    // The registry passes its own info record as the tag and Parent_Component as the parent, so
    // Get_Tag and Info_Of agree.
    TComponent* C = Host.Registry.Component_List[0].Component;
    EXPECT_EQ(C->Get_Parent(), &Host.Registry.Parent_Component);
    EXPECT_EQ(reinterpret_cast<TComponent_Info*>(C->Get_Tag()), Host.Registry.Info_Of(C));
}

TEST_F(Registry_Test, A_Memory_Component_Is_Not_Wired_To_The_Default_Memory) {
    // No Probe_Memory instance, neither RAM nor the default memory, journals a connect call.
    ASSERT_TRUE(Run_Script("LOAD Probe_Memory /NAME=RAM\n"));
    EXPECT_TRUE(Memory.Lines_With("Connect").empty());
}

TEST_F(Registry_Test, The_Last_CPU_Loaded_Is_Master_And_Hands_Back_On_Unload) {
    // TWO, loaded after ONE, becomes master. Each unload passes the master to the remaining CPU
    // until none is left, and the shell is then told of a null master.
    ASSERT_TRUE(Run_Script("LOAD Probe_CPU /NAME=ONE\nLOAD Probe_CPU /NAME=TWO\n"));
    TComponent* One = Host.Registry.Find_Component("ONE");
    TComponent* Two = Host.Registry.Find_Component("TWO");
    EXPECT_EQ(Host.Registry.Master_CPU, Two);
    ASSERT_TRUE(Run_Script("UNLOAD TWO\n"));
    EXPECT_EQ(Host.Registry.Master_CPU, One);
    ASSERT_TRUE(Run_Script("UNLOAD ONE\n"));
    EXPECT_EQ(Host.Registry.Master_CPU, nullptr);
    ASSERT_FALSE(Shell.Masters.empty());
    EXPECT_EQ(Shell.Masters.back(), nullptr);
    EXPECT_TRUE(Host.Registry.Physical_Address);
}

TEST_F(Registry_Test, Removing_A_CPU_That_Is_Not_Master_Keeps_The_Master) {
    ASSERT_TRUE(Run_Script("LOAD Probe_CPU /NAME=ONE\nLOAD Probe_CPU /NAME=TWO\n"
                           "LOAD Probe_CPU /NAME=THREE\n"));
    TComponent* Three = Host.Registry.Find_Component("THREE");
    ASSERT_EQ(Host.Registry.Master_CPU, Three);
    ASSERT_TRUE(Run_Script("UNLOAD ONE\n"));
    EXPECT_EQ(Host.Registry.Master_CPU, Three);
    // The master's hand-over goes to the first other CPU in load order.
    ASSERT_TRUE(Run_Script("LOAD Probe_CPU /NAME=FOUR\nUNLOAD FOUR\n"));
    EXPECT_EQ(Host.Registry.Master_CPU, Host.Registry.Find_Component("TWO"));
}

TEST_F(Registry_Test, Removing_The_Master_Releases_Its_Master_Assembler) {
    std::vector<std::string> Events;
    int Made = 0;
    // These hooks stand in for the assembler. Create hands out 1, 2 and so on as pointers, and
    // release records the pointer it receives.
    Host.Registry.Create_Master_Assembler = [&](TComponent* C) {
        Events.push_back(std::string("create ") + C->Name());
        return reinterpret_cast<TMaster_Assembler*>(static_cast<intptr_t>(++Made));
    };
    Host.Registry.Release_Master_Assembler = [&](TMaster_Assembler* M) {
        Events.push_back("release " + std::to_string(reinterpret_cast<intptr_t>(M)));
    };
    ASSERT_TRUE(Run_Script("LOAD Probe_CPU\nUNLOAD PCPU\n"));
    // Loading the CPU creates one assembler, and unloading it releases that same pointer 1,
    // leaving no master assembler.
    EXPECT_THAT(Events, ElementsAre("create PCPU", "release 1"));
    EXPECT_EQ(Host.Registry.Master_Assembler, nullptr);
}

TEST_F(Registry_Test, A_CPU_Sets_The_Source_Filter_From_Its_Assembler) {
    ASSERT_TRUE(Run_Script("LOAD Probe_CPU\n"));
    EXPECT_EQ(Shell.Source_Filter, "Source files|*.mac|Source files|*.asm");
}

TEST_F(Registry_Test, Unload_Disconnects_Everywhere_Including_The_Default_Memory) {
    ASSERT_TRUE(Run_Script("LOAD Probe_Device /NAME=A\nLOAD Probe_Device /NAME=B\nCONNECT A B\n"));
    // The journals are emptied after loading, so only the unload's calls are checked.
    Device.Clear();
    Memory.Clear();
    ASSERT_TRUE(Run_Script("UNLOAD A\n"));
    // Unloading A cuts every link from both ends. The memory drops its input, B drops both
    // directions, and A drops B both ways plus its output to PMEM. Only A is terminated, and B
    // stays live.
    EXPECT_THAT(Memory.Lines_With("Disconnect"), ElementsAre("PMEM#0 Disconnect_Input PROBE#1"));
    EXPECT_THAT(Device.Lines_With("PROBE#2 Disconnect"),
                ElementsAre("PROBE#2 Disconnect_Input PROBE#1", "PROBE#2 Disconnect_Output PROBE#1"));
    EXPECT_THAT(Device.Lines_With("PROBE#1 Disconnect"),
                ElementsAre("PROBE#1 Disconnect_Input PROBE#2", "PROBE#1 Disconnect_Output PROBE#2",
                            "PROBE#1 Disconnect_Output PMEM#0"));
    EXPECT_THAT(Device.Lines_With("Terminate"), ElementsAre("PROBE#1 Terminate"));
    EXPECT_EQ(Device.Live(), 1);
}

TEST_F(Registry_Test, Unload_Drops_Every_Signal_Registration) {
    ASSERT_TRUE(Run_Script("LOAD Probe_Device /NAME=A\nLOAD Probe_Device /NAME=B\n"));
    TComponent* A = Host.Registry.Find_Component("A");
    TComponent* B = Host.Registry.Find_Component("B");
    // A is registered twice, so the unload must remove both entries.
    Host.UI.Want_Signals(A, true);
    Host.UI.Want_Signals(A, true);
    Host.UI.Want_Signals(B, true);
    ASSERT_TRUE(Run_Script("UNLOAD A\n"));
    EXPECT_THAT(Host.UI.Signal_Components, ElementsAre(B));
    // A change now reaches only B; the freed A is never called.
    Host.UI.Signal_Change_Notice(B, 1, true);
    EXPECT_EQ(Device.Lines_With("Heard").size(), 1u);
}

TEST_F(Registry_Test, Load_Failures_Give_Their_Message_And_Leave_The_Host_Usable) {
    // Each script must fail with a message starting as given and leave the list empty. The cases
    // are a name not on the search path, a library not accepted as a component, one whose creation
    // fails, and a file that is not found.
    struct tCase {
        const char* Script;
        const char* Message;
    } Cases[] = {
        {"LOAD NOSUCH\n", "Load failure for NOSUCH.dll: not found (searched " VUX_BIN_DIR ", "},
        {"LOAD \"No_Instance.so\"\n", "Not a valid VUX component: No_Instance.so"},
        {"LOAD Null_Instance\n", "Component creation failure: NULL_INSTANCE.dll"},
        {"LOAD \"Registry_Test.cpp\"\n", "Load failure for Registry_Test.cpp: not found (searched "},
    };
    for (const tCase& C : Cases) {
        SCOPED_TRACE(C.Script);
        EXPECT_FALSE(Run_Script(C.Script));
        EXPECT_THAT(Last_Message(), ::testing::StartsWith(C.Message));
        EXPECT_TRUE(Host.Registry.Component_List.empty());
    }
    // After all four failures, a good load still works and gets the plain name.
    EXPECT_TRUE(Run_Script("LOAD Probe_Device\n"));
    EXPECT_THAT(Names(), ElementsAre("PROBE"));
}

TEST_F(Registry_Test, Unload_All_While_Running_Only_Asks_The_CPU_To_Stop) {
    ASSERT_TRUE(Run_Script("LOAD Probe_Device\nLOAD Probe_CPU\n"));
    // The statics let the captureless hook reach the host and record whether Unload_All refused.
    static TVUX32_Host* Current;
    static bool Refused;
    Current = &Host;
    CPU.Set_Run_Hook([](TComponent*, int32_t I) {
        if (I == 2)
            Refused = !Current->Registry.Unload_All();
    });
    // While Execute runs, Unload_All returns false and removes nothing. It sends the CPU one Stop
    // and terminates nothing.
    Host.Execution.Execute();
    EXPECT_TRUE(Refused);
    EXPECT_EQ(Host.Registry.Component_List.size(), 2u);
    EXPECT_THAT(CPU.Lines_With("Stop"), ElementsAre("PCPU#2 Stop"));
    EXPECT_TRUE(CPU.Lines_With("Terminate").empty());
}

TEST_F(Registry_Test, Unload_All_Removes_Last_Loaded_First_And_Resets_The_View_Range) {
    // UNLOAD_ALL terminates B, loaded last, before A. It puts the high address back to INT64_MAX
    // and the caption back to VUX32, but keeps radix 16.
    ASSERT_TRUE(Run_Script("CAPTION \"Box\"\nRADIX 16\nHIGH FFFF\nLOAD Probe_Device /NAME=A\n"
                           "LOAD Probe_Device /NAME=B\nUNLOAD_ALL\n"));
    EXPECT_THAT(Device.Lines_With("Terminate"),
                ElementsAre("PROBE#2 Terminate", "PROBE#1 Terminate"));
    EXPECT_EQ(Host.Display.High_Physical_Address, INT64_MAX);
    EXPECT_EQ(Shell.Caption, "VUX32");
    EXPECT_EQ(Host.Display.Base, 16);
}

TEST_F(Registry_Test, A_Component_That_Ends_Itself_Is_Forgotten_Once) {
    ASSERT_TRUE(Run_Script("LOAD Probe_Device /NAME=A\nLOAD Probe_CPU\n"));
    TComponent* A = Host.Registry.Find_Component("A");
    // When a component terminates itself, the registry drops it exactly once: one Terminate line
    // appears and no device remains live.
    A->Terminate();
    EXPECT_THAT(Names(), ElementsAre("PCPU"));
    EXPECT_EQ(Device.Live(), 0);
    EXPECT_THAT(Device.Lines_With("Terminate"), ElementsAre("PROBE#1 Terminate"));
    // The master CPU ending itself leaves no master behind.
    Host.Registry.Master_CPU->Terminate();
    EXPECT_EQ(Host.Registry.Master_CPU, nullptr);
    EXPECT_TRUE(Host.Registry.Component_List.empty());
}

TEST_F(Registry_Test, Full_Name_Walks_The_Parents) {
    ASSERT_TRUE(Run_Script("LOAD Probe_Device /NAME=Other\n"));
    // Full_Name returns PROBE for the device loaded as Other, and Emulator for null.
    EXPECT_EQ(Host.Registry.Full_Name(Host.Registry.Find_Component("OTHER")), "PROBE");
    EXPECT_EQ(Host.Registry.Full_Name(nullptr), "Emulator");
}

TEST_F(Registry_Test, Memory_Reads_Ask_Memory_Components_Before_The_Default_Memory) {
    ASSERT_TRUE(Run_Script("LOAD Probe_Memory /NAME=RAM\n"));
    // Deposit_Memory writes the byte into both RAM and the default memory, as the two reads below
    // show.
    ASSERT_EQ(Host.Registry.Deposit_Memory(0x1010, 0x5A).Code, 0);
    TComponent* Ram = Host.Registry.Find_Component("RAM");
    uint8_t In_Ram = 0, In_Default = 0;
    int32_t Size = 1;
    Ram->Examine(0x1010, Size, &In_Ram, true);
    Host.Registry.Main_Memory->Examine(0x1010, Size, &In_Default, true);
    EXPECT_EQ(In_Ram, 0x5A);
    EXPECT_EQ(In_Default, 0x5A);
    // A later deposit into the default memory alone is hidden by RAM for the views.
    uint8_t Other = 0x11;
    // The two memories now hold different bytes. Examine_Memory reports RAM's byte, because
    // Memory_Components lists RAM before the default memory.
    Host.Registry.Main_Memory->Deposit(0x1010, 1, &Other, true);
    uint8_t Seen = 0;
    ASSERT_TRUE(Host.Registry.Examine_Memory(0x1010, Seen));
    EXPECT_EQ(Seen, 0x5A);
    EXPECT_THAT(Host.Registry.Memory_Components(), ElementsAre(Ram, Host.Registry.Main_Memory));
}

TEST_F(Registry_Test, A_Foreign_Plugin_Loads_Names_And_Unloads) {
    if (!Have_Plugin("Test_Component.so"))
        GTEST_SKIP() << "Test_Component.so not built";
    // The second load names the library with different case and extension and gets TESTCOMP2. It
    // outlives the unload of the first, and UNLOAD_ALL then leaves no names and no messages.
    ASSERT_TRUE(Run_Script("LOAD Test_Component\nLOAD \"test_component.SO\"\n"
                           "CONNECT TESTCOMP TESTCOMP2\nUNLOAD TESTCOMP\n"));
    EXPECT_THAT(Names(), ElementsAre("TESTCOMP2"));
    ASSERT_TRUE(Run_Script("UNLOAD_ALL\n"));
    EXPECT_TRUE(Names().empty());
    EXPECT_TRUE(Dialogs.Messages.empty());
}

TEST_F(Registry_Test, The_Real_Default_Memory_And_8080_Load_When_Built) {
    if (!Have_Plugin("VUXMemory.so") || !Have_Plugin("I8080.so"))
        GTEST_SKIP() << "VUXMemory.so or I8080.so not built";
    // A separate host starts its default memory, which must be of memory type. The 8080 then loads
    // as master and lists registers, and a byte deposited at 0x100 reads back with no message.
    TRecording_Dialogs D;
    TRecording_Shell S;
    TVUX32_Host Real(S, D, Options());
    Real.Start();
    ASSERT_NE(Real.Registry.Main_Memory, nullptr);
    EXPECT_EQ(Real.Registry.Main_Memory->Component_Type(), Component_Type_Memory);
    ASSERT_TRUE(Real.Registry.Load_Component("I8080", "", "")) << (D.Messages.empty() ? "" : D.Messages.back());
    EXPECT_NE(Real.Registry.Master_CPU, nullptr);
    EXPECT_FALSE(Real.Execution.Register_Lines().empty());
    ASSERT_EQ(Real.Registry.Deposit_Memory(0x100, 0x76).Code, 0);
    uint8_t Byte = 0;
    ASSERT_TRUE(Real.Registry.Examine_Memory(0x100, Byte));
    EXPECT_EQ(Byte, 0x76);
    EXPECT_TRUE(D.Messages.empty());
}

} // namespace

namespace {

// Without HIGH the memory view's high bound is the master CPU's highest address; a HIGH of
// the script's own wins; unloading everything gives the whole range back.
TEST_F(Registry_Test, The_View_Bounds_Follow_The_Master_CPU_Unless_HIGH_Was_Given) {
    if (!Have_Plugin("I8080.so"))
        GTEST_SKIP() << "I8080.so not built";
    const int64_t Whole = std::numeric_limits<int64_t>::max();
    // Loading the 8080 alone sets the high bound to its 0xFFFF. A HIGH given before or after the
    // load wins, and a device alone leaves the whole range.
    struct tCase {
        const char* Script;
        int64_t High;
    } Cases[] = {
        {"LOAD I8080\n", 0xFFFF},
        {"RADIX 16\nHIGH 1FFF\nLOAD I8080\n", 0x1FFF},
        {"LOAD I8080\nRADIX 16\nHIGH 3FFF\n", 0x3FFF},
        {"LOAD Probe_Device\n", Whole},
    };
    for (const tCase& C : Cases) {
        SCOPED_TRACE(C.Script);
        ASSERT_TRUE(Run_Script(C.Script)) << Last_Message();
        EXPECT_EQ(Host.Display.High_Physical_Address, C.High);
        // UNLOAD_ALL after each case restores the whole range, so no bound carries into the next
        // case.
        ASSERT_TRUE(Run_Script("UNLOAD_ALL\n"));
        EXPECT_EQ(Host.Display.High_Physical_Address, Whole);
    }
}

// Names and window captions from components: null is empty, an absurdly long one is cut to
// what a menu or tab can show, and never inside a UTF-8 character.
TEST(Component_Title, Null_Is_Empty_And_Long_Texts_Are_Cut_At_A_Character) {
    EXPECT_EQ(Component_Title(nullptr), "");
    EXPECT_EQ(Component_Title("SOL20"), "SOL20");
    // A text of exactly Max_Component_Title bytes is kept whole, and a 64 KiB text is cut to that
    // many bytes.
    const std::string Exact(Max_Component_Title, 'a');
    EXPECT_EQ(Component_Title(Exact.c_str()), Exact);
    const std::string Long(64 * 1024, 'W');
    EXPECT_EQ(Component_Title(Long.c_str()), std::string(Max_Component_Title, 'W'));
    // A two-byte character across the limit goes whole.
    const std::string Straddling = std::string(Max_Component_Title - 1, 'a') + "\xC3\xA4" + "z";
    EXPECT_EQ(Component_Title(Straddling.c_str()), std::string(Max_Component_Title - 1, 'a'));
}

} // namespace
