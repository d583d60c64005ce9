// The host's breakpoint lists with the real 8080 and memory components: what is listed is what
// is armed (adding, deleting, changing, overlapping entries), memory watchpoints go to the
// memory component that holds them, entries leave with their component, and the rules of the
// entry and list dialogs.
#include "component/Roles.h"
#include "foundation/Streams.h"
#include "host/core/Breakpoint_Dialog_Models.h"
#include "host/core/Breakpoint_Lists.h"
#include "tests/host/Host_Test_Support.h"

namespace {

using ::testing::ElementsAre;
using K = tBreakpoint_Kind;

// A shell that passes the registry's removals on to the lists, as the main window does.
class TLists_Shell : public TRecording_Shell {
public:
    void Component_Removed(TComponent* C, TComponent_Info& Info) override {
        TRecording_Shell::Component_Removed(C, Info);
        if (Lists != nullptr)
            Lists->Forget_Component(C);
    }
    void Breakpoint_Lists_Cleared() override {
        if (Lists != nullptr)
            Lists->Master_CPU_Gone();
    }
    TBreakpoint_Lists* Lists = nullptr;
};

// The greeting program: copies "HI" to 0040h and halts.
//   0000 LXI H,0012h / 0003 LXI D,0040h / 0006 MOV A,M / 0007 ORA A / 0008 JZ 0011h /
//   000B STAX D / 000C INX H / 000D INX D / 000E JMP 0006h / 0011 HLT / 0012 "HI",0
const std::vector<uint8_t> Greeting = {0x21, 0x12, 0x00, 0x11, 0x40, 0x00, 0x7E, 0xB7, 0xCA, 0x11, 0x00,
                                       0x12, 0x23, 0x13, 0xC3, 0x06, 0x00, 0x76, 0x48, 0x49, 0x00};
// MVI A,41h / IN 10h / OUT 10h / HLT
const std::vector<uint8_t> Ports = {0x3E, 0x41, 0xDB, 0x10, 0xD3, 0x10, 0x76};

class Breakpoint_Lists_Test : public ::testing::Test {
protected:
    Breakpoint_Lists_Test() : Host(Shell, Dialogs, Options()), Lists(Host) {
        Shell.Lists = &Lists;
        Host.Registry.Default_Memory_Library = "VUXMemory";
    }
    // The host unloads everything while the lists still hear of it, as the main window does.
    ~Breakpoint_Lists_Test() override {
        Host.Shutdown();
        Shell.Lists = nullptr;
    }
    static tHost_Options Options() {
        tHost_Options O;
        O.Program_Dir = VUX_BIN_DIR;
        return O;
    }
    void SetUp() override {
        if (!Have_Plugin("VUXMemory.so") || !Have_Plugin("I8080.so"))
            GTEST_SKIP() << "VUXMemory.so or I8080.so not built";
        Host.Start();
        ASSERT_TRUE(Script("LOAD \"VUXMemory.dll\" /NAME=RAM \"RANGE=0-FFFF\"\n"
                           "LOAD I8080 /NAME=CPU\nLOAD \"VUXMemory.dll\" /NAME=FAR "
                           "\"RANGE=100000000-1000000FF\"\n"
                           "DISCONNECT CPU \"DEFAULT MEMORY\"\nCONNECT CPU RAM\nRADIX 16\n"
                           // The memory view reaches the far memory: memory watchpoints
                           // are bounded by its HIGH, not by the CPU's address space.
                           "HIGH 1000000FF\n"));
        CPU = Host.Registry.Find_Component("CPU");
        RAM = Host.Registry.Find_Component("RAM");
        ASSERT_NE(CPU, nullptr);
        ASSERT_NE(RAM, nullptr);
        CPU->CPU()->Set_Clock_Speed(0);
    }
    bool Script(const std::string& Text) { return Host.Script.Open_Emulator(Scratch.Write("m.vux", Text)); }
    void Program(const std::vector<uint8_t>& Bytes) {
        for (size_t I = 0; I < Bytes.size(); ++I)
            ASSERT_EQ(Host.Registry.Deposit_Memory(static_cast<int64_t>(I), Bytes[I]).Code, 0);
        CPU->CPU()->Set_Current_Address(0, true, 0);
    }
    int64_t PC() { return CPU->CPU()->Get_Current_Address(0, true); }
    // The line of a component's debugger tree that begins with Start.
    static std::string Debug_Line(TComponent* C, const std::string& Start) {
        std::string Found;
        TCOM_Debug_Interface* Node = C->Debugger();
        if (Node == nullptr)
            return Found;
        for (int32_t I = 0; I < Node->Count(); ++I) {
            TCOM_Debug_Interface* Line = Node->Child(I);
            const std::string Title = Line->Get_Title();
            if (Title.rfind(Start, 0) == 0)
                Found = Title;
            Line->Kill();
        }
        Node->Kill();
        return Found;
    }
    std::vector<std::string> Messages() const { return Dialogs.Messages; }

    TRecording_Dialogs Dialogs;
    TLists_Shell Shell;
    TScratch_Folder Scratch;
    TVUX32_Host Host;
    TBreakpoint_Lists Lists;
    TComponent* CPU = nullptr;
    TComponent* RAM = nullptr;
};

TEST_F(Breakpoint_Lists_Test, An_Execution_Breakpoint_Stops_Once_Listed_And_Goes_When_Deleted) {
    Program(Greeting);
    EXPECT_EQ(Lists.Add(K::Execution, 8, 1, 0), tAdd_Result::Added);
    EXPECT_EQ(Lists.Add(K::Execution, 8, 1, 0), tAdd_Result::Already_Listed);
    ASSERT_EQ(Lists.List(K::Execution).size(), 1u);
    EXPECT_EQ(Lists.List(K::Execution)[0].Component, CPU);
    EXPECT_EQ(Debug_Line(CPU, "Breakpoints"), "Breakpoints = 1");

    Host.Execution.Execute();
    EXPECT_THAT(Messages(), ElementsAre("I8080: Breakpoint at address 8"));
    EXPECT_EQ(PC(), 8);

    Lists.Remove(K::Execution, 0);
    EXPECT_TRUE(Lists.List(K::Execution).empty());
    EXPECT_EQ(Debug_Line(CPU, "Breakpoints"), "Breakpoints = 0");
    Host.Execution.Execute();
    EXPECT_EQ(Messages().size(), 1u);
    EXPECT_TRUE(CPU->CPU()->Halted());
}

TEST_F(Breakpoint_Lists_Test, Port_And_Register_Breakpoints_Stop_With_Their_Messages) {
    Program(Ports);
    ASSERT_EQ(Lists.Add(K::Port, 0x10, 1, Access_Write), tAdd_Result::Added);
    EXPECT_EQ(Lists.Add(K::Port, 0x10, 1, Access_Read), tAdd_Result::Already_Listed);
    Host.Execution.Execute();
    EXPECT_THAT(Messages(), ElementsAre("I8080: Port output watchpoint triggered for port 10"));
    EXPECT_EQ(PC(), 6) << "stopped after the OUT";

    // Input instead of output: the IN stops, the OUT no longer does.
    ASSERT_TRUE(Lists.Change_Access(K::Port, 0, Access_Read));
    EXPECT_EQ(Lists.List(K::Port)[0].Access, Access_Read);
    Program(Ports);
    Host.Execution.Execute();
    EXPECT_EQ(Messages().back(), "I8080: Port input watchpoint triggered for port 10");
    EXPECT_EQ(PC(), 4);
    Host.Execution.Execute();
    EXPECT_EQ(Messages().size(), 2u);
    EXPECT_TRUE(CPU->CPU()->Halted());
    Lists.Remove_All(K::Port);
    EXPECT_EQ(Debug_Line(CPU, "Port watchpoints"), "Port watchpoints = 0");

    const int32_t A = Lists.Register_Index("a");
    ASSERT_EQ(A, 0);
    ASSERT_EQ(Lists.Add(K::Register, A, 1, Access_Write), tAdd_Result::Added);
    EXPECT_EQ(Lists.First_Column(K::Register, Lists.List(K::Register)[0]), "A");
    Program(Ports);
    Host.Execution.Execute();
    EXPECT_EQ(Messages().back(), "I8080: Register write watchpoint triggered for register A");
    EXPECT_EQ(PC(), 2);
}

TEST_F(Breakpoint_Lists_Test, Entries_On_The_Same_Target_Keep_What_The_Others_Need) {
    // Two register entries on A: deleting the read-and-write one leaves A's write armed.
    ASSERT_EQ(Lists.Add(K::Register, 0, 1, Access_Write), tAdd_Result::Added);
    ASSERT_EQ(Lists.Add(K::Register, 0, 1, Access_RW), tAdd_Result::Added);
    EXPECT_EQ(Lists.Add(K::Register, 0, 1, Access_RW), tAdd_Result::Already_Listed);
    Lists.Remove(K::Register, 1);
    Program(Greeting);
    Host.Execution.Execute();
    EXPECT_THAT(Messages(), ElementsAre("I8080: Register write watchpoint triggered for register A"));
    Lists.Remove_All(K::Register);

    // Overlapping memory watchpoints: bytes 40h..43h and 42h; the first going leaves 42h.
    ASSERT_EQ(Lists.Add(K::Memory, 0x40, 4, Access_Write), tAdd_Result::Added);
    ASSERT_EQ(Lists.Add(K::Memory, 0x42, 1, Access_Write), tAdd_Result::Added);
    EXPECT_EQ(Lists.List(K::Memory)[0].Component, RAM);
    EXPECT_EQ(Debug_Line(RAM, "Watchpoint_List"), "Watchpoint_List = 4 watchpoints");
    Lists.Remove(K::Memory, 0);
    EXPECT_EQ(Debug_Line(RAM, "Watchpoint_List"), "Watchpoint_List = 1 watchpoints");
    Lists.Remove_All(K::Memory);
    EXPECT_EQ(Debug_Line(RAM, "Watchpoint_List"), "Watchpoint_List = 0 watchpoints");
}

TEST_F(Breakpoint_Lists_Test, A_Memory_Watchpoint_Stops_And_Its_Properties_Rearm_The_Bytes) {
    Program(Greeting);
    ASSERT_EQ(Lists.Add(K::Memory, 0x40, 4, Access_Write), tAdd_Result::Added);
    EXPECT_EQ(Lists.Add(K::Memory, 0x40, 4, Access_Write), tAdd_Result::Already_Listed);
    Host.Execution.Execute();
    EXPECT_THAT(Messages(), ElementsAre("VUX Memory: Watchpoint at address 40"));

    // Read only now: the program only writes there, so it runs to its halt.
    ASSERT_TRUE(Lists.Change_Access(K::Memory, 0, Access_Read));
    EXPECT_EQ(Debug_Line(RAM, "Watchpoint_List"), "Watchpoint_List = 4 watchpoints");
    Host.Execution.Execute();
    EXPECT_EQ(Messages().size(), 1u);
    EXPECT_TRUE(CPU->CPU()->Halted());
}

TEST_F(Breakpoint_Lists_Test, A_Memory_Watchpoint_Goes_To_The_Component_That_Holds_All_Its_Bytes) {
    TComponent* Far = Host.Registry.Find_Component("FAR");
    struct TCase {
        int64_t Address;
        int64_t Size;
        TComponent* Want;
    };
    const TCase Cases[] = {
        {0x40, 4, RAM},
        {0xFFFC, 4, RAM},
        {0xFFFE, 4, nullptr}, // runs past every range
        {0x100000000, 0x100, Far},
        {0x1000000F0, 0x11, nullptr},
        {0x7FFFFFFFFFFFFFFF, 2, nullptr},
        {0x20000, 1, nullptr},
    };
    for (const TCase& C : Cases)
        EXPECT_EQ(Lists.Memory_Target(C.Address, C.Size), C.Want) << std::hex << C.Address << " " << C.Size;

    // Nothing holds it: refused with a message, nothing listed.
    EXPECT_EQ(Lists.Add(K::Memory, 0xFFFE, 4, Access_Write), tAdd_Result::Refused);
    EXPECT_TRUE(Lists.List(K::Memory).empty());
    EXPECT_EQ(Dialogs.Messages.size(), 1u);

    // A port the CPU refuses is reported and not listed.
    EXPECT_EQ(Lists.Add(K::Port, 0x100, 1, Access_Write), tAdd_Result::Refused);
    EXPECT_TRUE(Lists.List(K::Port).empty());
    ASSERT_EQ(Dialogs.Messages.size(), 2u);
    EXPECT_EQ(Dialogs.Messages[1].rfind("Breakpoint not set: ", 0), 0u) << Dialogs.Messages[1];
}

TEST_F(Breakpoint_Lists_Test, Entries_Leave_With_Their_Component) {
    ASSERT_EQ(Lists.Add(K::Memory, 0x100000010, 2, Access_Read), tAdd_Result::Added);
    ASSERT_EQ(Lists.Add(K::Memory, 0x10, 1, Access_Read), tAdd_Result::Added);
    ASSERT_EQ(Lists.Add(K::Execution, 0x10, 1, 0), tAdd_Result::Added);
    Host.Registry.Unload(Host.Registry.Find_Component("FAR"));
    ASSERT_EQ(Lists.List(K::Memory).size(), 1u);
    EXPECT_EQ(Lists.List(K::Memory)[0].Component, RAM);

    // A second CPU becomes the master and gets its own breakpoint at the same address.
    ASSERT_TRUE(Host.Registry.Load_Component("I8080", "", "CPU2"));
    TComponent* CPU2 = Host.Registry.Master_CPU;
    ASSERT_NE(CPU2, CPU);
    EXPECT_EQ(Lists.Add(K::Execution, 0x10, 1, 0), tAdd_Result::Added);
    EXPECT_EQ(Debug_Line(CPU2, "Breakpoints"), "Breakpoints = 1");
    // The master goes: the CPU lists empty, and the first CPU keeps nothing armed unseen.
    Host.Registry.Unload(CPU2);
    EXPECT_EQ(Host.Registry.Master_CPU, CPU);
    EXPECT_TRUE(Lists.List(K::Execution).empty());
    EXPECT_EQ(Debug_Line(CPU, "Breakpoints"), "Breakpoints = 0");
    EXPECT_EQ(Lists.List(K::Memory).size(), 1u);
}

// ---------------------------------------------------------------------------
// Dialog rules

TEST_F(Breakpoint_Lists_Test, The_Entry_Dialog_Enables_OK_For_What_Can_Be_Set) {
    TNew_Watchpoint_Model M(Lists);
    struct TCase {
        K Kind;
        int32_t Base;
        const char* Text;
        int32_t Size;
        bool Read, Write;
        bool Want;
    };
    const TCase Cases[] = {
        {K::Execution, 16, "8", 1, false, false, true}, // no type group: the boxes do not count
        {K::Execution, 16, "FFFF", 1, false, false, true},
        {K::Execution, 16, "10000", 1, false, false, false},
        {K::Execution, 10, "65535", 1, false, false, true},
        {K::Execution, 16, "", 1, false, false, false},
        {K::Port, 16, "ff", 1, true, false, true},
        {K::Port, 16, "100", 1, true, true, false},
        {K::Port, 16, "10", 1, false, false, false},
        {K::Register, 16, "a", 1, false, true, true},
        {K::Register, 16, "Sp", 1, true, false, true},
        {K::Register, 16, "Q", 1, true, true, false},
        {K::Memory, 16, "40", 4, false, true, true},
        {K::Memory, 16, "FFFE", 4, false, true, false},
        {K::Memory, 16, "1000000F0", 16, true, false, true},
        {K::Memory, 16, "1000000F0", 17, true, false, false},
        {K::Memory, 16, "99999999999999999999", 1, true, false, false},
    };
    for (const TCase& C : Cases) {
        M.Prepare_Add(C.Kind, C.Base, C.Size);
        M.Text = C.Text;
        M.Read = C.Read;
        M.Write = C.Write;
        EXPECT_EQ(M.OK_Enabled(), C.Want) << C.Text << " size " << C.Size;
    }
    // Numbers refuse letters that are no digits of the base; register names take any text.
    M.Prepare_Add(K::Port, 16);
    EXPECT_EQ(M.Check("1G"), TField_State::Refused);
    M.Prepare_Add(K::Register, 16);
    EXPECT_NE(M.Check("1G"), TField_State::Refused);

    // OK gives the register's index, the text as the CPU spells it.
    M.Text = "sp";
    int64_t Index = -1;
    ASSERT_TRUE(M.Accept(Index));
    EXPECT_EQ(Index, 8);
    EXPECT_EQ(M.Text, "SP");
}

TEST_F(Breakpoint_Lists_Test, The_Entry_Dialog_Is_Prepared_By_Kind) {
    TNew_Watchpoint_Model M(Lists);
    M.Prepare_Add(K::Port, 16);
    EXPECT_EQ(M.Title, "Create Port Breakpoint");
    EXPECT_EQ(M.Label, "Port:");
    EXPECT_EQ(M.Read_Caption + "/" + M.Write_Caption, "Input/Output");
    EXPECT_FALSE(M.Size_Shown);
    EXPECT_TRUE(M.Type_Shown);
    M.Prepare_Add(K::Execution, 16);
    EXPECT_EQ(M.Title, "Create Execution Breakpoint");
    EXPECT_FALSE(M.Type_Shown);
    M.Prepare_Add(K::Register, 16);
    EXPECT_EQ(M.Title, "Create CPU Register Breakpoint");
    EXPECT_EQ(M.Label, "Register:");
    M.Prepare_Add(K::Memory, 16, 2);
    EXPECT_EQ(M.Title, "Create Memory Watchpoint");
    EXPECT_TRUE(M.Size_Shown);
    EXPECT_EQ(M.Size, 2);
    EXPECT_TRUE(M.Write);
    EXPECT_FALSE(M.Read);

    const TBreakpoint_Entry Entry{16, 1, Access_RW, CPU};
    M.Prepare_Properties(K::Port, Entry, "16");
    EXPECT_EQ(M.Title, "Port Breakpoint");
    EXPECT_FALSE(M.Address_Editable);
    EXPECT_TRUE(M.Read && M.Write);
    M.Read = M.Write = false;
    EXPECT_FALSE(M.OK_Enabled()) << "some access must stay";
    M.Write = true;
    EXPECT_TRUE(M.OK_Enabled());
    M.Prepare_Properties(K::Memory, TBreakpoint_Entry{64, 4, Access_Write, RAM}, "64");
    EXPECT_EQ(M.Title, "Memory Watchpoint");
    EXPECT_TRUE(M.Size_Shown);
    EXPECT_FALSE(M.Size_Editable);
}

TEST_F(Breakpoint_Lists_Test, The_List_Dialog_Shows_Rows_By_Kind) {
    ASSERT_EQ(Lists.Add(K::Port, 16, 1, Access_RW), tAdd_Result::Added);
    ASSERT_EQ(Lists.Add(K::Memory, 64, 4, Access_Write), tAdd_Result::Added);
    TWatchpoint_List_Model L(Lists);

    L.Open(K::Port);
    EXPECT_EQ(L.Title, "Port breakpoints");
    EXPECT_EQ(L.Delete_All_Question(), "Really delete all breakpoints?");
    EXPECT_THAT(L.Headers, ElementsAre("Address", "", "Access"));
    ASSERT_EQ(L.Rows.size(), 1u);
    EXPECT_THAT(L.Rows[0], ElementsAre("16", "", "read, write"));
    // A row added while the dialog is open names the port's kinds as input and output.
    const size_t Before = L.Entry_Count();
    ASSERT_EQ(Lists.Add(K::Port, 255, 1, Access_RW), tAdd_Result::Added);
    L.After_Add(Before);
    ASSERT_EQ(L.Rows.size(), 2u);
    EXPECT_THAT(L.Rows[1], ElementsAre("255", "", "input, output"));
    L.After_Add(L.Entry_Count());
    EXPECT_EQ(L.Rows.size(), 2u) << "nothing added, no row";
    L.Delete(0);
    EXPECT_THAT(L.Rows, ElementsAre(ElementsAre("255", "", "input, output")));
    ASSERT_EQ(Lists.List(K::Port).size(), 1u);
    EXPECT_EQ(Lists.List(K::Port)[0].Address, 255);

    L.Open(K::Memory);
    EXPECT_EQ(L.Title, "Memory watchpoints");
    EXPECT_EQ(L.Delete_All_Question(), "Really delete all watchpoints?");
    EXPECT_THAT(L.Headers, ElementsAre("Address", "Size", "Access"));
    EXPECT_THAT(L.Rows, ElementsAre(ElementsAre("64", "4", "write")));
    ASSERT_TRUE(Lists.Change_Access(K::Memory, 0, Access_RW));
    L.Rewrite(0);
    EXPECT_THAT(L.Rows, ElementsAre(ElementsAre("64", "4", "read, write")));
    L.Delete_All();
    EXPECT_TRUE(L.Rows.empty());
    EXPECT_TRUE(Lists.List(K::Memory).empty());

    L.Open(K::Execution);
    EXPECT_EQ(L.Title, "Execution breakpoint");
    L.Open(K::Register);
    EXPECT_EQ(L.Title, "Register breakpoints");
    EXPECT_EQ(TBreakpoint_Lists::Access_Text(Access_All, false), "read, write, execute");
}

} // namespace
