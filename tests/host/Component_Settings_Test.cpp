// A component's connection manager, configuration and conditions without a window: the hello
// machine's CPU and memory linked and unlinked on both sides, settings applied only when
// changed (an unpaced CPU stays unpaced, a memory above 4 GiB keeps its range), signal boxes
// and their levels, and break conditions that stop a run.
#include "tests/host/Host_Test_Support.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "component/Roles.h"
#include "host/core/Component_Settings.h"
#include "host/core/Connection_Manager.h"

namespace {

using ::testing::ElementsAre;

TEST(Clock_Speed_Label, Shows_MHz_Or_GHz_Cut_To_Two_Decimals) {
    const std::pair<int64_t, const char*> Cases[] = {
        {0, ""},
        {1000, ""},
        {1001, "(1 MHz)"},
        {1843, "(1.84 MHz)"},
        {1999, "(1.99 MHz)"},
        {2000, "(2 MHz)"},
        {2050, "(2.05 MHz)"},
        {2500, "(2.5 MHz)"},
        {1000000, "(1000 MHz)"},
        {1000001, "(1 GHz)"},
        {2500000, "(2.5 GHz)"},
        {2147483647, "(2147.48 GHz)"},
    };
    for (const auto& [kHz, Label] : Cases)
        EXPECT_EQ(Clock_Speed_Label(kHz), Label) << kHz;
}

// A component with a table of signals, recording what it is told.
class TSignal_Fake final : public TBase_Component {
public:
    struct tSignal {
        const char* Name;
        bool Out;
        bool Active_Low;
        bool Level;
    };
    std::vector<tSignal> Table;
    std::vector<std::string> Sets;

    int32_t Signal_Count() override { return static_cast<int32_t>(Table.size()); }
    const char* Signal_Name(int32_t I) override { return Table.at(static_cast<size_t>(I)).Name; }
    bool Signal_Out(int32_t I) override { return Table.at(static_cast<size_t>(I)).Out; }
    bool Signal_Active_Low(int32_t I) override {
        return Table.at(static_cast<size_t>(I)).Active_Low;
    }
    bool Get_Signal(const char* Name, bool& State) override {
        for (const tSignal& S : Table)
            if (std::strcmp(S.Name, Name) == 0) {
                State = S.Level;
                return true;
            }
        return false;
    }
    void Set_Signal(const char* Name, bool State) override {
        Sets.push_back(std::string(Name) + "=" + (State ? "1" : "0"));
    }
};

TEST(Configure_Model, Signal_Boxes_Show_Active_Levels_And_Only_Changed_Inputs_Are_Set) {
    TSignal_Fake C;
    C.Table = {{"RESET", false, true, false}, // input, active low
               {"INT", false, false, false},  // input, active high
               {"READY", true, true, false},  // output, active low, now low: active
               {"BUSY", true, false, false}}; // output, active high, now low
    TComponent_Info Info;
    Info.Set_Signal(0, true, false); // the host last set RESET low
    TConfigure_Model Model;
    Model.Open(&C, &Info, 16);
    ASSERT_EQ(Model.Signals.size(), 4u);
    const std::array<bool, 4> Checked = {true, false, true, false};
    const std::array<bool, 4> Enabled = {true, true, false, false};
    for (size_t I = 0; I < 4; ++I) {
        EXPECT_EQ(Model.Signals[I].Name, C.Table[I].Name);
        EXPECT_EQ(Model.Signals[I].Checked, Checked[I]) << I;
        EXPECT_EQ(Model.Signals[I].Enabled, Enabled[I]) << I;
    }
    EXPECT_FALSE(Model.Is_CPU);
    EXPECT_FALSE(Model.Is_Memory);

    // OK alone sets nothing.
    Model.Apply(&C, &Info);
    EXPECT_TRUE(C.Sets.empty());

    // Unchecking the active-low RESET drives it high; checking INT drives it high.
    Model.Signals[0].Checked = false;
    Model.Signals[1].Checked = true;
    Model.Signals[2].Checked = false; // an output is never set
    Model.Apply(&C, &Info);
    EXPECT_THAT(C.Sets, ElementsAre("RESET=1", "INT=1"));
    EXPECT_TRUE(Info.Signal_Set(0));
    EXPECT_TRUE(Info.Signal_Set(1));
}

TEST(Conditions_Model, Boxes_Edit_The_Record_At_Once) {
    TRecording_Dialogs Dialogs;
    TRecording_Shell Shell;
    tHost_Options Options;
    Options.Program_Dir = VUX_BIN_DIR;
    TVUX32_Host Host(Shell, Dialogs, Options);
    Host.Registry.Default_Memory_Library = "Probe_Memory";
    Host.Start();
    ASSERT_TRUE(Host.Registry.Load_Component("Probe_Device", "", "DEV"));
    TComponent* Dev = Host.Registry.Find_Component("DEV");
    TComponent_Info& Info = *Host.Registry.Info_Of(Dev);
    Info.State_Changes = {2};

    TConditions_Model Model(Host.Registry);
    Model.Open(Dev);
    // The probe names every index: the lists stop at their cap rather than never.
    const std::vector<tCondition_Box>& States = Model.Boxes(tCondition_Page::States);
    ASSERT_GT(States.size(), 3u);
    EXPECT_EQ(States[0].Caption, "Break on STATE0");
    EXPECT_EQ(Model.Boxes(tCondition_Page::Signals)[1].Caption, "Break on SIG1");
    EXPECT_EQ(Model.Boxes(tCondition_Page::Exceptions)[3].Caption, "Break on EXC3");
    EXPECT_TRUE(States[2].Checked);
    EXPECT_FALSE(States[1].Checked);

    // Checking twice lists the state once; unchecking removes it.
    Model.Set_Condition(tCondition_Page::States, 1, true);
    Model.Set_Condition(tCondition_Page::States, 1, true);
    EXPECT_THAT(Info.State_Changes, ElementsAre(2, 1));
    Model.Set_Condition(tCondition_Page::States, 1, false);
    Model.Set_Condition(tCondition_Page::States, 1, false);
    EXPECT_THAT(Info.State_Changes, ElementsAre(2));
    Model.Set_Condition(tCondition_Page::Signals, 3, true);
    Model.Set_Condition(tCondition_Page::Exceptions, 0, true);
    EXPECT_THAT(Info.Signal_Changes, ElementsAre(3));
    EXPECT_THAT(Info.Exceptions, ElementsAre(0));

    for (int32_t Severity = 0; Severity < 3; ++Severity) {
        Model.Set_Error_Break(Severity, true);
        EXPECT_TRUE(Info.Ignore_Errors[Severity]);
        EXPECT_TRUE(Model.Error_Break(Severity));
        Model.Set_Error_Break(Severity, false);
        EXPECT_FALSE(Info.Ignore_Errors[Severity]);
    }
    EXPECT_EQ(Error_Break_Captions[2], std::string("Break on errors"));

    // Once the component is gone, the boxes change nothing (and nothing crashes).
    Host.Registry.Unload(Dev);
    Model.Set_Condition(tCondition_Page::States, 0, true);
    Model.Set_Error_Break(2, true);
    EXPECT_FALSE(Model.Error_Break(2));
}

// The hello machine with its CPU linked to no memory at all.
class Hello_Machine_Test : public THost_Test {
protected:
    void SetUp() override {
        if (!Have_Plugin("VUXMemory.so") || !Have_Plugin("I8080.so") ||
            !std::filesystem::exists(Hello_Image))
            GTEST_SKIP() << "VUXMemory.so, I8080.so or the hello example not built";
        Host.Registry.Default_Memory_Library = "VUXMemory";
        Host.Start();
        ASSERT_TRUE(
            Run_Script("LOAD \"VUXMemory.dll\" /NAME=RAM \"RANGE=0-FFFF BIN=" + Hello_Image +
                       "@0\"\nLOAD I8080 /NAME=CPU \"CLOCK=0\"\n"
                       "DISCONNECT CPU \"DEFAULT MEMORY\"\n"))
            << Last_Message();
        RAM = Host.Registry.Find_Component("RAM");
        CPU = Host.Registry.Find_Component("CPU");
        ASSERT_NE(RAM, nullptr);
        ASSERT_NE(CPU, nullptr);
    }
    // Runs the program; the CPU's halt stops the run.
    void Run_To_Halt() {
        TConditions_Model Conditions(Host.Registry);
        Conditions.Open(CPU);
        ASSERT_EQ(Conditions.Boxes(tCondition_Page::States).size(), 1u);
        EXPECT_EQ(Conditions.Boxes(tCondition_Page::States)[0].Caption, "Break on Halted");
        Conditions.Set_Condition(tCondition_Page::States, 0, true);
        // Nothing else stops it: a run that never halts ends after a generous number of idles.
        Shell.On_Events = [this] {
            if (Shell.Event_Passes > 100000) Host.Execution.Pause();
        };
        Host.Execution.Execute();
    }
    std::string Text_At(int64_t Address, int64_t Count) {
        std::string Bytes(static_cast<size_t>(Count), '\0');
        RAM->Memory()->Dump(Address, Count, Bytes.data());
        return Bytes;
    }
    static std::vector<TComponent*> Links(TComponent* C, bool Inputs) {
        std::vector<TComponent*> L;
        for (int32_t I = 0; TComponent* X = Inputs ? C->Input_Component(I) : C->Output_Component(I);
             ++I)
            L.push_back(X);
        return L;
    }

    const std::string Hello_Image = VUX_BIN_DIR "/../examples/hello/hello.bin";
    TComponent* RAM = nullptr;
    TComponent* CPU = nullptr;
};

TEST_F(Hello_Machine_Test, Adding_The_Memory_As_An_Output_Links_Both_Sides_And_Runs_Hello) {
    TConnection_Manager_Model Model(Host.Registry);
    Model.Open(CPU);
    ASSERT_EQ(Model.Selected_Component(), CPU);
    EXPECT_TRUE(Model.Links(tLink_Side::Outputs).empty());
    EXPECT_FALSE(Model.Delete_Enabled(tLink_Side::Outputs));
    // Neither the CPU itself nor the default memory is offered.
    const std::vector<tComponent_Row> Offered = Model.Add_Candidates(tLink_Side::Outputs);
    ASSERT_EQ(Offered.size(), 1u);
    EXPECT_EQ(Offered[0].Name, "RAM");
    EXPECT_EQ(Offered[0].Component, RAM);

    Model.Add(tLink_Side::Outputs, {RAM});
    EXPECT_THAT(Links(CPU, false), ElementsAre(RAM));
    EXPECT_THAT(Links(RAM, true), ElementsAre(CPU));
    ASSERT_EQ(Model.Links(tLink_Side::Outputs).size(), 1u);
    EXPECT_EQ(Model.Links(tLink_Side::Outputs)[0].Name, "RAM");
    EXPECT_EQ(Model.Selected_Link(tLink_Side::Outputs), 0);
    EXPECT_TRUE(Model.Add_Candidates(tLink_Side::Outputs).empty());

    Run_To_Halt();
    EXPECT_EQ(Text_At(0x40, 12), "HELLO, WORLD");
    EXPECT_NE(Last_Message().find("Break on state change, Halted"), std::string::npos)
        << Last_Message();

    // Delete unlinks both sides; without a selection it does nothing.
    Model.Delete(tLink_Side::Outputs);
    EXPECT_TRUE(Links(CPU, false).empty());
    EXPECT_TRUE(Links(RAM, true).empty());
    EXPECT_FALSE(Model.Delete_Enabled(tLink_Side::Outputs));
    Model.Add(tLink_Side::Inputs, {RAM});
    EXPECT_THAT(Links(CPU, true), ElementsAre(RAM));
    EXPECT_THAT(Links(RAM, false), ElementsAre(CPU));
    Model.Select_Link(tLink_Side::Inputs, -1);
    Model.Delete(tLink_Side::Inputs);
    EXPECT_THAT(Links(CPU, true), ElementsAre(RAM));
}

TEST_F(Hello_Machine_Test, The_Menus_Own_Instance_Is_Selected_Among_Same_Named_Ones) {
    ASSERT_TRUE(Run_Script("LOAD \"VUXMemory.dll\" \"RANGE=10000-1FFFF\"\n"
                           "LOAD \"VUXMemory.dll\" \"RANGE=20000-2FFFF\"\n"))
        << Last_Message();
    ASSERT_EQ(Host.Registry.Component_List.size(), 4u);
    TComponent* First = Host.Registry.Component_List[2].Component;
    TComponent* Second = Host.Registry.Component_List[3].Component;
    ASSERT_STREQ(First->Name(), Second->Name());
    TConnection_Manager_Model Model(Host.Registry);
    Model.Open(Second);
    EXPECT_EQ(Model.Selected(), 3);
    EXPECT_EQ(Model.Selected_Component(), Second);
    // The first one linked as an input leaves the second on offer: identities are compared.
    Model.Add(tLink_Side::Inputs, {First});
    std::vector<TComponent*> Offered;
    for (const tComponent_Row& R : Model.Add_Candidates(tLink_Side::Inputs))
        Offered.push_back(R.Component);
    EXPECT_THAT(Offered, ElementsAre(RAM, CPU));
    EXPECT_THAT(Links(First, false), ElementsAre(Second));
}

TEST_F(Hello_Machine_Test, OK_Alone_Changes_Nothing) {
    ASSERT_TRUE(Run_Script("LOAD \"VUXMemory.dll\" /NAME=HIGH \"RANGE=100000000-10000FFFF\"\n"))
        << Last_Message();
    TComponent* High = Host.Registry.Find_Component("HIGH");
    TConfigure_Model Model;

    Model.Open(CPU, Host.Registry.Info_Of(CPU), 16);
    EXPECT_TRUE(Model.Is_CPU);
    EXPECT_FALSE(Model.Is_Memory);
    EXPECT_EQ(Model.Clock, 0);
    EXPECT_EQ(Model.Clock_Label(), "");
    ASSERT_EQ(Model.Signals.size(), 2u);
    EXPECT_TRUE(Model.Signals[0].Enabled);  // INT
    EXPECT_FALSE(Model.Signals[1].Enabled); // INTE
    Model.Apply(CPU, Host.Registry.Info_Of(CPU));
    EXPECT_EQ(CPU->CPU()->Get_Clock_Speed(), 0);

    Model.Open(High, Host.Registry.Info_Of(High), 16);
    EXPECT_TRUE(Model.Is_Memory);
    EXPECT_EQ(Model.Low_Text, "100000000");
    EXPECT_EQ(Model.High_Text, "10000FFFF");
    EXPECT_TRUE(Model.OK_Enabled());
    Model.Apply(High, Host.Registry.Info_Of(High));
    int64_t Low = 0, High_Address = 0;
    High->Memory()->Get_Address_Range(Low, High_Address);
    EXPECT_EQ(Low, 0x100000000);
    EXPECT_EQ(High_Address, 0x10000FFFF);
}

TEST_F(Hello_Machine_Test, Changed_Settings_Are_Applied_And_A_Reversed_Range_Is_Refused) {
    TConfigure_Model Model;
    Model.Open(CPU, Host.Registry.Info_Of(CPU), 16);
    Model.Clock = 2000;
    Model.Read_Latency = 70;
    EXPECT_EQ(Model.Clock_Label(), "(2 MHz)");
    Model.Apply(CPU, Host.Registry.Info_Of(CPU));
    EXPECT_EQ(CPU->CPU()->Get_Clock_Speed(), 2000);

    Model.Open(RAM, Host.Registry.Info_Of(RAM), 16);
    EXPECT_FALSE(Model.Is_CPU);
    EXPECT_EQ(Model.Low_Text, "0");
    EXPECT_EQ(Model.High_Text, "FFFF");
    Model.Read_Latency = 250;
    Model.Write_Latency = 125;
    Model.High_Text = "7FFF";
    ASSERT_TRUE(Model.OK_Enabled());
    Model.Apply(RAM, Host.Registry.Info_Of(RAM));
    EXPECT_EQ(RAM->Get_Read_Latency(), 250);
    EXPECT_EQ(RAM->Get_Write_Latency(), 125);
    int64_t Low = -1, High = -1;
    RAM->Memory()->Get_Address_Range(Low, High);
    EXPECT_EQ(Low, 0);
    EXPECT_EQ(High, 0x7FFF);

    // High below low keeps OK disabled; Apply then does nothing.
    Model.Open(RAM, Host.Registry.Info_Of(RAM), 16);
    Model.Low_Text = "8000";
    EXPECT_FALSE(Model.OK_Enabled());
    Model.High_Text = "";
    EXPECT_FALSE(Model.OK_Enabled());
    Model.High_Text = "8000";
    EXPECT_TRUE(Model.OK_Enabled());
    Model.High_Text = "7FFF";
    Model.Apply(RAM, Host.Registry.Info_Of(RAM));
    RAM->Memory()->Get_Address_Range(Low, High);
    EXPECT_EQ(Low, 0);
    EXPECT_EQ(High, 0x7FFF);
}

TEST_F(Hello_Machine_Test, Break_On_Errors_Of_The_Master_CPU_Stops_The_Run) {
    TConnection_Manager_Model Links_Model(Host.Registry);
    Links_Model.Open(CPU);
    Links_Model.Add(tLink_Side::Outputs, {RAM});
    TConditions_Model Conditions(Host.Registry);
    Conditions.Open(CPU);
    Conditions.Set_Error_Break(Severity_Error, true);
    // A program that loops for ever at 0100: JMP 0100.
    uint8_t Loop[3] = {0xC3, 0x00, 0x01};
    RAM->Memory()->Load(0x100, 3, Loop);
    CPU->CPU()->Set_Current_Address(0, true, 0x100);
    int Errors_Logged = 0;
    Shell.On_Events = [&] {
        if (Shell.Event_Passes == 3) {
            ++Errors_Logged;
            Host.UI.Log_Error(RAM, "parity error", Severity_Error);
        }
        if (Shell.Event_Passes > 100000) Host.Execution.Pause();
    };
    Host.Execution.Execute();
    EXPECT_EQ(Errors_Logged, 1);
    EXPECT_EQ(Shell.Event_Passes, 3) << "the error stopped the run";
    EXPECT_EQ(Last_Message(), "VUX Memory: parity error");

    // A warning is not an error: the run goes on until paused.
    Shell.Event_Passes = 0;
    Shell.On_Events = [&] {
        if (Shell.Event_Passes == 3) Host.UI.Log_Error(RAM, "slow", Severity_Warning);
        if (Shell.Event_Passes == 50) Host.Execution.Pause();
    };
    Host.Execution.Execute();
    EXPECT_EQ(Shell.Event_Passes, 50);

    // A component's own "Break on warnings" stops on its own warnings.
    TConditions_Model Memory_Conditions(Host.Registry);
    Memory_Conditions.Open(RAM);
    Memory_Conditions.Set_Error_Break(Severity_Warning, true);
    Shell.Event_Passes = 0;
    Host.Execution.Execute();
    EXPECT_EQ(Shell.Event_Passes, 3);
}

// A component whose counts are absurd (2^31-1 signals, names and links without end, names of
// 64 KiB) and one whose texts are all null: the dialogs' lists stop at their bound with one
// message naming the component, names are cut, and null names end a list or read as empty.
class Misbehaving_Component_Test : public THost_Test {};

TEST_F(Misbehaving_Component_Test,
       Absurd_Counts_Are_Bounded_With_A_Message_And_Null_Texts_End_Lists) {
    ASSERT_TRUE(Run_Script("LOAD Throwing_Component /NAME=ODD \"ABSURD\"\n"
                           "LOAD Throwing_Component /NAME=BLANK \"NULL\"\n"));
    TComponent* Odd = Host.Registry.Find_Component("ODD");
    TComponent* Blank = Host.Registry.Find_Component("BLANK");
    ASSERT_NE(Odd, nullptr);
    ASSERT_NE(Blank, nullptr);
    const auto Said = [&](const std::string& Text) {
        return std::count(Dialogs.Messages.begin(), Dialogs.Messages.end(), Text);
    };

    Dialogs.Messages.clear();
    TConfigure_Model Configure;
    Configure.Open(Odd, Host.Registry.Info_Of(Odd), 16);
    EXPECT_EQ(Configure.Signals.size(), 4096u);
    EXPECT_EQ(Configure.Signals[0].Name.size(), Max_Component_Title);
    EXPECT_EQ(Said("ODD: reports 2147483647 signals; 4096 are shown"), 1);

    TConditions_Model Conditions(Host.Registry);
    Conditions.Open(Odd);
    for (tCondition_Page Page :
         {tCondition_Page::States, tCondition_Page::Signals, tCondition_Page::Exceptions}) {
        ASSERT_EQ(Conditions.Boxes(Page).size(), 4096u);
        EXPECT_EQ(Conditions.Boxes(Page)[0].Caption.size(), 9 + Max_Component_Title);
    }
    EXPECT_EQ(Said("ODD: names more than 4096 states; the first 4096 are shown"), 1);
    EXPECT_EQ(Said("ODD: names more than 4096 exceptions; the first 4096 are shown"), 1);

    TConnection_Manager_Model Links(Host.Registry);
    Links.Open(Odd);
    ASSERT_EQ(Links.Selected_Component(), Odd);
    EXPECT_EQ(Links.Links(tLink_Side::Inputs).size(), 4096u);
    EXPECT_EQ(Said("ODD: lists more than 4096 inputs; the first 4096 are shown"), 1);
    EXPECT_EQ(Said("ODD: lists more than 4096 outputs; the first 4096 are shown"), 1);

    // Null texts: no signals, no names, no links, and nothing to say.
    Dialogs.Messages.clear();
    Configure.Open(Blank, Host.Registry.Info_Of(Blank), 16);
    EXPECT_TRUE(Configure.Signals.empty());
    Conditions.Open(Blank);
    EXPECT_TRUE(Conditions.Boxes(tCondition_Page::States).empty());
    Links.Open(Blank);
    EXPECT_TRUE(Links.Links(tLink_Side::Outputs).empty());
    EXPECT_TRUE(Dialogs.Messages.empty()) << Dialogs.Messages.front();
}

} // namespace
