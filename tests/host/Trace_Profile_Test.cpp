// The trace ring as the user configures and reads it, saving the log (a failed save keeps the
// old file), and profiling the hello program: the question before a component's profiling
// changes, the report's pages and their clearing.
#include "tests/host/Host_Test_Support.h"

#include <sys/stat.h>

#include "component/Roles.h"
#include "host/core/Connection_Manager.h"
#include "host/core/Profiling.h"
#include "host/core/Trace_Log.h"

namespace {

using ::testing::ElementsAre;
using ::testing::StartsWith;

// Passing {} default-constructs the end-of-stream iterator, so the whole file is read; a missing
// file gives "".
std::string File_Text(const std::string& File) {
    std::ifstream In(File, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(In), {});
}

// Trace_Log_Lines returns the ring's filled slots oldest first, whatever slot the ring will write
// to next.
TEST(Trace_Log_Lines, List_The_Filled_Slots_Oldest_First) {
    TRecording_Dialogs Dialogs;
    TRecording_Shell Shell;
    TVUX32_Host Host(Shell, Dialogs);
    TVUX32_Interface& UI = Host.UI;
    EXPECT_TRUE(Trace_Log_Lines(UI).empty());
    // A log entry with a null component is prefixed "Emulator".
    UI.Set_Trace_Length(3);
    UI.Log_Trace(nullptr, "one");
    EXPECT_THAT(Trace_Log_Lines(UI), ElementsAre("Emulator: one"));
    for (const char* Event : {"two", "three", "four", "five"})
        UI.Log_Trace(nullptr, Event);
    // With three slots, five events leave only the last three, and "one" and "two" are
    // overwritten.
    EXPECT_THAT(Trace_Log_Lines(UI),
                ElementsAre("Emulator: three", "Emulator: four", "Emulator: five"));
}

TEST(Save_Trace_Log, Writes_Lines_And_A_Failure_Keeps_The_Old_File) {
    TScratch_Folder Scratch;
    TRecording_Dialogs Dialogs;
    const std::string Log = Scratch.Write("trace.log", "old log\r\n");
    // The old content is replaced, and each line is ended with "\r\n".
    EXPECT_TRUE(Save_Trace_Log(Log, {"I8080: a", "I8080: b"}, Dialogs));
    EXPECT_EQ(File_Text(Log), "I8080: a\r\nI8080: b\r\n");
    EXPECT_TRUE(Dialogs.Messages.empty());
    // No temporary file is left beside it.
    size_t Files = 0;
    // Counting every folder entry shows that the save leaves only trace.log behind, with no extra
    // file.
    for ([[maybe_unused]] const auto& E : std::filesystem::directory_iterator(Scratch.Path))
        ++Files;
    EXPECT_EQ(Files, 1u);

    // A folder that does not exist: nothing is created.
    const std::string Missing = Scratch.Path + "/no/such/folder/trace.log";
    EXPECT_FALSE(Save_Trace_Log(Missing, {"x"}, Dialogs));
    ASSERT_EQ(Dialogs.Messages.size(), 1u);
    // The message puts the error text before the path: it must end with the path and must not
    // begin with the bare separator.
    EXPECT_THAT(Dialogs.Messages[0], testing::EndsWith(" while creating log file: " + Missing));
    EXPECT_THAT(Dialogs.Messages[0], testing::Not(StartsWith(" ")));

    // A name that is a folder cannot be replaced: the folder stays as it was.
    const std::string Folder = Scratch.Path + "/logs";
    std::filesystem::create_directory(Folder);
    Scratch.Write("logs/inside.txt", "kept");
    // The failed save leaves the folder and its file untouched, and the log saved earlier keeps
    // its content.
    EXPECT_FALSE(Save_Trace_Log(Folder, {"x"}, Dialogs));
    ASSERT_EQ(Dialogs.Messages.size(), 2u);
    EXPECT_THAT(Dialogs.Messages[1], testing::HasSubstr("log file: " + Folder));
    EXPECT_EQ(File_Text(Folder + "/inside.txt"), "kept");
    EXPECT_EQ(File_Text(Log), "I8080: a\r\nI8080: b\r\n");
}

class Trace_Profile_Test : public THost_Test {
protected:
    // The tests are skipped, not failed, when the plugins or the hello image have not been built.
    void SetUp() override {
        if (!Have_Plugin("VUXMemory.so") || !Have_Plugin("I8080.so") ||
            !std::filesystem::exists(Hello_Image))
            GTEST_SKIP() << "VUXMemory.so, I8080.so or the hello example not built";
        Host.Registry.Default_Memory_Library = "VUXMemory";
        Host.Start();
        // The script loads RAM with the hello image at address 0 and a spare memory with no
        // connections, then moves the CPU from the default memory to RAM. This is why the
        // configuration later lists two memories as "(no connections)".
        ASSERT_TRUE(
            Run_Script("LOAD \"VUXMemory.dll\" /NAME=RAM \"RANGE=0-FFFF BIN=" + Hello_Image +
                       "@0\"\nLOAD I8080 /NAME=CPU\n"
                       "LOAD \"VUXMemory.dll\" /NAME=SPARE \"RANGE=20000-2FFFF\"\n"
                       "DISCONNECT CPU \"DEFAULT MEMORY\"\nCONNECT CPU RAM\n"))
            << Last_Message();
        RAM = Host.Registry.Find_Component("RAM");
        CPU = Host.Registry.Find_Component("CPU");
        ASSERT_NE(CPU, nullptr);
    }
    void Run_To_Halt() {
        Host.Registry.Info_Of(CPU)->State_Changes = {0}; // "Halted"
        // The shell hook pauses the run after 100000 event passes, so a program that never halts
        // ends the test instead of hanging it.
        Shell.On_Events = [this] {
            if (Shell.Event_Passes > 100000) Host.Execution.Pause();
        };
        Host.Execution.Execute();
        ASSERT_LT(Shell.Event_Passes, 100000) << "the program did not halt";
    }

    const std::string Hello_Image = VUX_BIN_DIR "/../examples/hello/hello.bin";
    TComponent* RAM = nullptr;
    TComponent* CPU = nullptr;
};

TEST_F(Trace_Profile_Test, Configuration_Lists_Every_Component_And_Sets_The_Ring) {
    TTrace_Configuration_Model Model;
    Model.Open(Host.Registry, Host.UI);
    // Before any ring has been sized, the model offers 10 events.
    EXPECT_EQ(Model.Max_Events, 10); // the ring has no slots yet
    std::vector<std::string> Captions;
    for (const tTrace_Box& Box : Model.Boxes) {
        Captions.push_back(Box.Caption);
        EXPECT_FALSE(Box.Checked);
    }
    // One box is shown for each loaded component, in registry order; components without
    // connections are marked in the caption.
    EXPECT_THAT(Captions, ElementsAre("RAM", "CPU", "SPARE (no connections)",
                                      "Default Memory (no connections)"));
    EXPECT_EQ(Model.Boxes.back().Component, Host.Registry.Main_Memory);

    Model.Max_Events = 3;
    Model.Boxes[1].Checked = true;
    // Apply sizes the ring to three slots and turns tracing on for the checked CPU only.
    Model.Apply(Host.Registry, Host.UI);
    EXPECT_EQ(Host.UI.Traces.size(), 3u);
    EXPECT_TRUE(CPU->Get_Trace());

    // Five Step Into: the ring of three keeps the last three instructions, oldest first.
    for (int I = 0; I < 5; ++I)
        Host.Execution.Step_Into();
    const std::vector<std::string> Lines = Trace_Log_Lines(Host.UI);
    ASSERT_EQ(Lines.size(), 3u);
    // Each trace line gives the address and then the instruction bytes. Five steps from address 0
    // leave the fourth to sixth instructions, at 0006, 0007 and 0008.
    EXPECT_THAT(Lines[0], StartsWith("I8080: 0006  7E"));
    EXPECT_THAT(Lines[1], StartsWith("I8080: 0007  B7"));
    EXPECT_THAT(Lines[2], StartsWith("I8080: 0008  CA 11 00"));

    // OK with the size unchanged keeps the events; Clear all stops every trace.
    Model.Open(Host.Registry, Host.UI);
    EXPECT_EQ(Model.Max_Events, 3);
    EXPECT_TRUE(Model.Boxes[1].Checked);
    // Apply with an unchanged size keeps the ring's events even while it stops every trace.
    Model.Clear_All();
    Model.Apply(Host.Registry, Host.UI);
    EXPECT_EQ(Trace_Log_Lines(Host.UI), Lines);
    EXPECT_FALSE(CPU->Get_Trace());

    // A new size empties the ring.
    Model.Max_Events = 4;
    Model.Apply(Host.Registry, Host.UI);
    EXPECT_EQ(Host.UI.Traces.size(), 4u);
    EXPECT_TRUE(Trace_Log_Lines(Host.UI).empty());
}

TEST_F(Trace_Profile_Test, The_Profile_Question_Decides_And_Batch_Changes_Nothing) {
    bool Checked = false;
    Dialogs.Answers = {tAnswer::Cancel};
    // Cancel leaves everything as it was and returns false, after the question has been asked
    // once.
    EXPECT_FALSE(Toggle_Component_Profiling(Dialogs, CPU, Checked));
    EXPECT_FALSE(Checked);
    EXPECT_FALSE(CPU->Get_Profiling());
    EXPECT_THAT(Dialogs.Questions, ElementsAre("Profile: Include children in change?"));

    Dialogs.Answers = {tAnswer::Yes};
    // Yes and No both toggle the profiling and return true. The answer only decides whether
    // children are changed too.
    EXPECT_TRUE(Toggle_Component_Profiling(Dialogs, CPU, Checked));
    EXPECT_TRUE(Checked);
    EXPECT_TRUE(Profiling_Of(CPU));
    Dialogs.Answers = {tAnswer::No};
    EXPECT_TRUE(Toggle_Component_Profiling(Dialogs, CPU, Checked));
    EXPECT_FALSE(Checked);
    EXPECT_FALSE(Profiling_Of(CPU));

    // With nobody to ask (batch), the answer is Cancel.
    TStderr_User_Dialogs Batch;
    EXPECT_FALSE(Toggle_Component_Profiling(Batch, CPU, Checked));
    EXPECT_FALSE(Profiling_Of(CPU));
}

TEST_F(Trace_Profile_Test, Report_Of_The_Hello_Run) {
    // Only the CPU is profiled during the run to halt.
    CPU->Set_Profiling(true, false);
    Run_To_Halt();
    TProfile_Report_Model Model(Host.Registry);
    ASSERT_TRUE(Model.Open(CPU));
    EXPECT_EQ(Model.Title(), "Profiling report for I8080");
    ASSERT_EQ(Model.Pages().size(), 2u);
    EXPECT_EQ(Model.Pages()[0].Name, "Instructions");
    EXPECT_EQ(Model.Pages()[1].Name, "Addresses");
    const std::vector<std::string>& Instructions = Model.Pages()[0].Lines;
    // Finds the first line that begins with the mnemonic and a space, and returns the text after
    // its last space, which is the count column. It returns "" when no line matches.
    auto Count_Of = [&](const std::string& Mnemonic) -> std::string {
        for (const std::string& Line : Instructions)
            if (Line.rfind(Mnemonic + " ", 0) == 0) {
                const size_t Last = Line.find_last_of(' ');
                return Line.substr(Last + 1);
            }
        return "";
    };
    EXPECT_EQ(Count_Of("MOV"), "13");
    EXPECT_EQ(Count_Of("STAX"), "12");
    EXPECT_FALSE(Model.Pages()[1].Lines.empty());

    // "Clear" empties the shown page's domain and the pages are read again.
    Model.Clear(0);
    EXPECT_TRUE(Model.Pages()[0].Lines.empty());
    EXPECT_FALSE(Model.Pages()[1].Lines.empty());
    // Clear_All keeps both pages but leaves them empty.
    Model.Clear_All();
    ASSERT_EQ(Model.Pages().size(), 2u);
    EXPECT_TRUE(Model.Pages()[1].Lines.empty());

    // A memory has no profiler: no report, and nothing breaks.
    TProfile_Report_Model Memory_Report(Host.Registry);
    // Open fails on a component without a profiler; Clear and Clear_All on the empty model must
    // simply do nothing.
    EXPECT_FALSE(Memory_Report.Open(RAM));
    EXPECT_TRUE(Memory_Report.Pages().empty());
    Memory_Report.Clear(0);
    Memory_Report.Clear_All();
}

} // namespace
