// The host's assembler status (entries, counts, the status window's refresh, the source
// stream it may no longer touch) and the Assemble commands without windows: pages assembled
// into emulated memory by the real 8080 and memory, the context handed to the CPU's record,
// abort, Assemble All with one status, the read-back of every byte, and the refusals.
#include <cstdlib>
#include <string>
#include <vector>

#include "Host_Test_Support.h"
#include "assembler/master/Master_Assembler.h"
#include "foundation/Streams.h"
#include "host/core/Assembler_Status.h"
#include "host/core/Assembly_Commands.h"
#include "host/core/Host_Streams.h"

namespace {

using ::testing::ElementsAre;

// ---------------------------------------------------------------------------
// The status alone

class TFake_Progress : public TAssembly_Progress {
public:
    bool Abort_Requested() const override { return Abort; }
    void Show_Progress(const std::string& Data, const std::string& Code,
                       const std::string& Warnings, const std::string& Errors,
                       const std::string& File) override {
        // Records each refresh as one string of its five fields joined by "|", so a test can
        // compare whole refreshes.
        Shown.push_back(Data + "|" + Code + "|" + Warnings + "|" + Errors + "|" + File);
    }
    bool Abort = false;
    std::vector<std::string> Shown;
};

TEST(Assembler_Status, Entries_Read_Prefix_File_Line_And_Text) {
    struct tCase {
        int32_t Severity;
        const char* File;
        int32_t Line;
        const char* Entry;
    };
    // Severities 2 and 3 give [Error], 1 gives [Warning], and 0 or any other value such as 9 gives
    // [Hint]. A null or empty file name takes Current_File.
    const tCase Cases[] = {
        {2, "prog.asm", 12, "[Error] prog.asm(12) Bad operand"},
        {3, "inc.asm", 1, "[Error] inc.asm(1) Bad operand"},
        {1, "prog.asm", 7, "[Warning] prog.asm(7) Bad operand"},
        {0, "prog.asm", 3, "[Hint] prog.asm(3) Bad operand"},
        {9, "prog.asm", 3, "[Hint] prog.asm(3) Bad operand"},
        {2, nullptr, 4, "[Error] page.asm(4) Bad operand"}, // the file being assembled
        {2, "", 5, "[Error] page.asm(5) Bad operand"},
    };
    TVUX_Assembler_Status Status;
    Status.Current_File = "page.asm";
    for (const tCase& C : Cases)
        Status.Log_Error("Bad operand", C.File, C.Line, C.Severity);
    ASSERT_EQ(Status.Error_List.size(), std::size(Cases));
    for (size_t I = 0; I < std::size(Cases); ++I)
        EXPECT_EQ(Status.Error_List[I].Text, Cases[I].Entry);
    // Four errors are counted (severities 2, 3 and the two with no file) and one warning; hints
    // are not counted. The error text is the first error's entry until Set_Error_Text replaces it.
    EXPECT_EQ(Status.Get_Errors(), 4);
    EXPECT_EQ(Status.Get_Warnings(), 1);
    EXPECT_STREQ(Status.Get_Error_Text(), "[Error] prog.asm(12) Bad operand");
    Status.Set_Error_Text("set");
    EXPECT_STREQ(Status.Get_Error_Text(), "set");

    const char* Text = nullptr;
    const char* File = nullptr;
    int32_t Line = 0, Severity = 0;
    // Index 5 is the sixth entry, and its File comes back as Current_File rather than null. The
    // indexes -1 and 7 fall outside the seven entries and clear all four outputs.
    Status.Get_Error(5, Text, File, Line, Severity);
    EXPECT_STREQ(Text, "[Error] page.asm(4) Bad operand");
    EXPECT_STREQ(File, "page.asm");
    EXPECT_EQ(Line, 4);
    EXPECT_EQ(Severity, 2);
    for (int32_t Outside : {-1, 7}) {
        Status.Get_Error(Outside, Text, File, Line, Severity);
        EXPECT_EQ(Text, nullptr);
        EXPECT_EQ(File, nullptr);
        EXPECT_EQ(Line, 0);
        EXPECT_EQ(Severity, 0);
    }
}

TEST(Assembler_Status, Current_Line_Comes_From_The_Source_Stream_Only_While_It_Is_Set) {
    TVUX_Assembler_Status Status;
    Status.Current_File = "page.asm";
    // While In_Streamer is set, Assembler_Current_Line takes the stream's Current_Line, 17, over
    // the 3 given to Set_Line. In_Streamer is cleared before Terminate, and after that the stored
    // 3 is used. An explicit line such as 40 is used as given.
    auto* Stream = new TLine_Streamer(std::string("x"));
    Stream->Initialize();
    Stream->Current_Line = 17;
    Status.In_Streamer = Stream;
    Status.Set_Line(3);
    Status.Log_Error("first", nullptr, Assembler_Current_Line, 2);
    // The stream goes; a message after that names the line the status was told last.
    Status.In_Streamer = nullptr;
    Stream->Terminate();
    Status.Log_Error("second", nullptr, Assembler_Current_Line, 2);
    Status.Log_Error("third", "other.asm", 40, 2);
    EXPECT_EQ(Status.Error_List[0].Text, "[Error] page.asm(17) first");
    EXPECT_EQ(Status.Error_List[1].Text, "[Error] page.asm(3) second");
    EXPECT_EQ(Status.Error_List[2].Text, "[Error] other.asm(40) third");
}

TEST(Assembler_Status, Get_Aborted_Refreshes_The_Window_In_Bursts_On_New_Files_And_On_Abort) {
    // Only a count of 1 takes the singular "byte".
    EXPECT_EQ(Byte_Count_Text(0), "0 bytes");
    EXPECT_EQ(Byte_Count_Text(1), "1 byte");
    EXPECT_EQ(Byte_Count_Text(2), "2 bytes");

    TFake_Progress Window;
    TVUX_Assembler_Status Status(&Window);
    Status.Current_File = "a.asm";
    Status.Set_Line(40); // bit 5 set, but a new file
    Status.Set_Data(1);
    Status.Set_Code(5);
    EXPECT_FALSE(Status.Get_Aborted());
    EXPECT_THAT(Window.Shown, ElementsAre("1 byte|5 bytes|0|0|a.asm (40)"));
    Window.Shown.clear();
    Status.Set_Line(33); // same file, bit 5 set: nothing
    EXPECT_FALSE(Status.Get_Aborted());
    EXPECT_TRUE(Window.Shown.empty());
    Status.Set_Line(64); // bit 5 clear
    Status.Log_Error("w", nullptr, 64, 1);
    EXPECT_FALSE(Status.Get_Aborted());
    EXPECT_THAT(Window.Shown, ElementsAre("1 byte|5 bytes|1|0|a.asm (64)"));
    Window.Shown.clear();
    Status.Set_Line(0);
    Status.Current_File = "b.asm";
    EXPECT_FALSE(Status.Get_Aborted());
    EXPECT_THAT(Window.Shown, ElementsAre("1 byte|5 bytes|1|0|b.asm")); // no line 0
    Window.Shown.clear();
    Status.Set_Line(33);
    // Once an abort is seen, Get_Aborted stays true even after the window's flag is cleared. A
    // status without a window never aborts.
    Window.Abort = true;
    EXPECT_TRUE(Status.Get_Aborted());
    EXPECT_EQ(Window.Shown.size(), 1u);
    Window.Abort = false;
    EXPECT_TRUE(Status.Get_Aborted()) << "an abort stays";

    TVUX_Assembler_Status Without_Window;
    EXPECT_FALSE(Without_Window.Get_Aborted());
}

// ---------------------------------------------------------------------------
// The commands with the real 8080 and memory

class TLines final : public TEditor_Lines {
public:
    // Lines are numbered from 1, and an index outside 1 to Line_Count gives an empty line.
    explicit TLines(std::vector<std::string> L) : Lines(std::move(L)) {}
    int32_t Line_Count() const override { return static_cast<int32_t>(Lines.size()); }
    std::string Line(int32_t Index) const override {
        return Index >= 1 && Index <= Line_Count() ? Lines[static_cast<size_t>(Index - 1)] : "";
    }
    std::vector<std::string> Lines;
};

class TFake_Windows final : public TAssembly_Windows {
public:
    // Begin clears Abort, so each command starts unaborted, and counts itself in Begins.
    void Begin() override {
        ++Begins;
        Abort = false;
    }
    void Show_Totals(int64_t C, int64_t D) override {
        Code = C;
        Data = D;
    }
    void Wait_For_Close() override { ++Closes; }
    void Show_Errors(const TVUX_Assembler_Status& Status) override {
        ++Errors_Shown;
        Entries.clear();
        for (const auto& E : Status.Error_List)
            Entries.push_back(E.Text);
    }
    bool Abort_Requested() const override { return Abort; }
    void Show_Progress(const std::string&, const std::string&, const std::string&,
                       const std::string&, const std::string& File) override {
        Files.push_back(File);
    }
    int Begins = 0, Closes = 0, Errors_Shown = 0;
    bool Abort = false;
    int64_t Code = -1, Data = -1;
    std::vector<std::string> Entries, Files;
};

class TAssembly_Shell final : public TRecording_Shell {
public:
    void Assembly_State_Changed(bool Assembling) override {
        Status.push_back(Assembling ? "Assembling" : "Assembled");
    }
};

class Assembly_Commands_Test : public ::testing::Test {
protected:
    // Members are built in declaration order, so Shell and Dialogs exist before Host uses them,
    // and Commands comes after both Host and Windows.
    Assembly_Commands_Test() : Host(Shell, Dialogs, Options()) {}
    static tHost_Options Options() {
        tHost_Options O;
        O.Program_Dir = VUX_BIN_DIR;
        return O;
    }
    void SetUp() override {
        if (!Have_Plugin("I8080.so") || !Have_Plugin("VUXMemory.so"))
            GTEST_SKIP() << "I8080.so or VUXMemory.so not built";
    }
    // Starts the host with the named memory library, then opens a one-line script that loads the
    // 8080 under the name CPU.
    void Load(const char* Memory = "VUXMemory") {
        Host.Registry.Default_Memory_Library = Memory;
        Host.Start();
        ASSERT_TRUE(Host.Script.Open_Emulator(Scratch.Write("cpu.vux", "LOAD I8080 /NAME=CPU\n")));
    }
    TComponent_Info& CPU_Info() { return *Host.Registry.Info_Of(Host.Registry.Master_CPU); }
    uint8_t Byte(int64_t Address) {
        uint8_t B = 0;
        EXPECT_TRUE(Host.Registry.Examine_Memory(Address, B));
        return B;
    }

    TRecording_Dialogs Dialogs;
    TAssembly_Shell Shell;
    TScratch_Folder Scratch;
    TVUX32_Host Host;
    TFake_Windows Windows;
    TAssembly_Commands Commands{Host, Windows};
};

TEST_F(Assembly_Commands_Test, A_Page_Lands_In_Memory_And_Its_Context_Stays_With_The_CPU) {
    Load();
    TLines Page({"        ORG 100H", "START:  MVI A,1", "        JMP LATER", "        DB 1,2,3",
                 "LATER:  HLT", "        END"});
    ASSERT_TRUE(Commands.Assemble({"page.asm", &Page}));
    EXPECT_THAT(Shell.Status, ElementsAre("Assembling", "Assembled"));
    EXPECT_FALSE(Host.Execution.In_Assembly);
    EXPECT_EQ(Windows.Begins, 1);
    EXPECT_EQ(Windows.Closes, 1);
    EXPECT_EQ(Windows.Errors_Shown, 0);
    // MVI A,1 gives 3E 01. JMP LATER gives C3 08 01, with LATER = 0x100 + 2 + 3 + 3 = 0x108, low
    // byte first. DB 1,2,3 follows, then HLT is 76. That makes code 2 + 3 + 1 = 6 and data 3.
    const uint8_t Expected[] = {0x3E, 0x01, 0xC3, 0x08, 0x01, 1, 2, 3, 0x76};
    for (size_t I = 0; I < std::size(Expected); ++I)
        EXPECT_EQ(Byte(0x100 + static_cast<int64_t>(I)), Expected[I]) << I;
    EXPECT_EQ(Windows.Code, 6);
    EXPECT_EQ(Windows.Data, 3);
    ASSERT_NE(CPU_Info().Assembler_Context, nullptr);
    std::string File;
    EXPECT_EQ(CPU_Info().Assembler_Context->Mapping(0x102, File), 3);
    EXPECT_EQ(File, "page.asm");
    int64_t Value = 0;
    EXPECT_TRUE(CPU_Info().Assembler_Context->Symbol_Value("LATER", Value));
    EXPECT_EQ(Value, 0x108);
    EXPECT_EQ(Host.Execution.Disassembly_Top, -1);

    // The next command replaces the context.
    TLines Other({" ORG 200H", "OTHER: NOP", " END"});
    ASSERT_TRUE(Commands.Assemble({"other.asm", &Other}));
    ASSERT_NE(CPU_Info().Assembler_Context, nullptr);
    EXPECT_FALSE(CPU_Info().Assembler_Context->Symbol_Value("LATER", Value));
    EXPECT_TRUE(CPU_Info().Assembler_Context->Symbol_Value("OTHER", Value));
}

TEST_F(Assembly_Commands_Test, Program_8080_Gives_Vuxasm_Bytes) {
    if (!Have_Plugin("vuxasm")) GTEST_SKIP() << "vuxasm not built";
    const std::string Source = Program_8080_Source();
    const auto Expected = Vuxasm_Program_8080(Scratch.Path);
    ASSERT_GT(Expected.size(), 100u);
    Load();
    std::ifstream In(Source);
    std::vector<std::string> Lines;
    for (std::string L; std::getline(In, L);)
        Lines.push_back(L.substr(0, L.find('\r')));
    TLines Page(Lines);
    ASSERT_TRUE(Commands.Assemble({Source, &Page}));
    for (const std::string& E : Windows.Entries)
        ADD_FAILURE() << E;
    std::vector<std::pair<int64_t, uint8_t>> Seen;
    for (const auto& [Address, B] : Expected)
        Seen.emplace_back(Address, Byte(Address));
    EXPECT_EQ(Seen, Expected);
}

TEST_F(Assembly_Commands_Test, Abort_Leaves_No_Context_And_The_Next_Command_Runs_Normally) {
    Load();
    TLines Short({" ORG 0", "A: NOP", " END"});
    ASSERT_TRUE(Commands.Assemble({"short.asm", &Short}));
    ASSERT_NE(CPU_Info().Assembler_Context, nullptr);

    std::vector<std::string> Lines{" ORG 1000H"};
    for (int I = 0; I < 5000; ++I)
        Lines.push_back(" MVI A,2");
    Lines.push_back(" JMP NOWHERE");
    Lines.push_back(" END");
    TLines Long(Lines);
    int Statements = 0;
    // Each call of the shell's event hook is counted, and at the 100th the window asks to abort.
    // The abort leaves no context, and NOWHERE is never reported. A later short page assembles
    // normally with code 1, its single NOP.
    Shell.On_Events = [&] {
        if (++Statements == 100) Windows.Abort = true;
    };
    ASSERT_TRUE(Commands.Assemble({"long.asm", &Long}));
    Shell.On_Events = nullptr;
    EXPECT_LT(Statements, 200) << "the assembly went on after the abort";
    EXPECT_EQ(CPU_Info().Assembler_Context, nullptr);
    EXPECT_EQ(Windows.Errors_Shown, 0) << "no backpatch: NOWHERE is never looked for";
    EXPECT_FALSE(Host.Execution.In_Assembly);

    ASSERT_TRUE(Commands.Assemble({"short.asm", &Short}));
    EXPECT_NE(CPU_Info().Assembler_Context, nullptr);
    EXPECT_EQ(Windows.Code, 1);
}

TEST_F(Assembly_Commands_Test,
       Assemble_All_Counts_Both_Pages_And_Names_Each_Pages_Unresolved_Name) {
    Load();
    TLines One({" ORG 0", " NOP", " JMP MISSING1", " DB 1,2,3", " END"});
    TLines Two({"", " ORG 40H", " MVI A,1", " DB 'AB'", " LXI H,MISSING2", " END"});
    ASSERT_TRUE(Commands.Assemble_All({{"one.asm", &One}, {"two.asm", &Two}}));
    EXPECT_EQ(Windows.Code, 1 + 3 + 2 + 3);
    EXPECT_EQ(Windows.Data, 3 + 2);
    EXPECT_EQ(Windows.Errors_Shown, 1);
    EXPECT_THAT(Windows.Entries,
                ElementsAre("[Error] one.asm(3) Undefined symbol MISSING1 referenced",
                            "[Error] two.asm(5) Undefined symbol MISSING2 referenced"));
    EXPECT_EQ(Byte(0x40), 0x3E);
    EXPECT_EQ(Byte(0x42), 'A');
}

TEST_F(Assembly_Commands_Test, A_Warning_Alone_Does_Not_Show_The_Errors) {
    Load();
    TLines Page({" ORG 0", " .WARNING 'careful'", " NOP", " END"});
    ASSERT_TRUE(Commands.Assemble({"page.asm", &Page}));
    EXPECT_EQ(Windows.Errors_Shown, 0);
    TLines Wrong({" ORG 0", " NOP", " FOO", " END"});
    ASSERT_TRUE(Commands.Assemble({"wrong.asm", &Wrong}));
    EXPECT_EQ(Windows.Errors_Shown, 1);
    ASSERT_FALSE(Windows.Entries.empty());
    EXPECT_EQ(Windows.Entries[0].rfind("[Error] wrong.asm(3) ", 0), 0u) << Windows.Entries[0];
}

TEST_F(Assembly_Commands_Test, Bytes_That_Do_Not_Take_Are_Reported_Once) {
    // The probe memory keeps nothing outside 1000H-10FFH.
    Load("Probe_Memory");
    TLines Page({" ORG 0", " NOP", " NOP", " JMP LATER", "LATER: NOP", " END"});
    ASSERT_TRUE(Commands.Assemble({"rom.asm", &Page}));
    EXPECT_THAT(Windows.Entries, ElementsAre("[Error] rom.asm(2) Could not modify memory"));
    ASSERT_TRUE(Commands.Assemble({"rom.asm", &Page}));
    EXPECT_EQ(Windows.Entries.size(), 1u) << "once per command, and again in the next";
}

TEST_F(Assembly_Commands_Test, Refused_While_Running_Or_Without_A_CPU) {
    TLines Page({" NOP", " END"});
    // Without a loaded CPU, Assemble returns false. Each busy flag then refuses Can_Start and both
    // commands, and no window begins.
    EXPECT_FALSE(Commands.Assemble({"page.asm", &Page})) << "no CPU";
    Load();
    for (bool* Flag : {&Host.Execution.In_Execution, &Host.Execution.In_Assembly}) {
        *Flag = true;
        EXPECT_FALSE(Commands.Can_Start());
        EXPECT_FALSE(Commands.Assemble({"page.asm", &Page}));
        EXPECT_FALSE(Commands.Assemble_All({{"page.asm", &Page}}));
        *Flag = false;
    }
    EXPECT_EQ(Windows.Begins, 0);

    // A command started from inside a running one is refused, and a close asked for then
    // follows once the command has ended.
    bool Nested = true;
    // The hook runs inside the outer command. Its first call tries a nested Assemble, which is
    // refused (the false return stops further tries), and asks for a close. After the outer
    // command, exactly one close request follows and Close_After_Run is cleared.
    Shell.On_Events = [&] {
        if (!Nested) return;
        Nested = Commands.Assemble({"page.asm", &Page});
        Host.Execution.Close_After_Run = true;
    };
    ASSERT_TRUE(Commands.Assemble({"page.asm", &Page}));
    EXPECT_FALSE(Nested);
    EXPECT_EQ(Windows.Begins, 1);
    EXPECT_EQ(Shell.Close_Requests, 1);
    EXPECT_FALSE(Host.Execution.Close_After_Run);
}

} // namespace
