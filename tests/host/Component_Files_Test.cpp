// Contents and state files: the hello machine's memory and CPU saved, changed and restored;
// cancelled dialogs, truncated files and failing components; saves that keep the old file
// unless the component succeeded.
#include <sys/stat.h>

#include "component/Roles.h"
#include "host/core/Component_Files.h"
#include "tests/host/Host_Test_Support.h"

namespace {

using tOp = tComponent_File_Operation;
using tResult = tComponent_File_Result;

// Reads the whole file in binary mode; a file that cannot be opened yields an empty string,
// because the stream buffer reports end of file at once.
std::string Read_File(const std::string& Path) {
    std::ifstream In(Path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(In)), std::istreambuf_iterator<char>());
}

// Returns the names of the folder's direct entries, sorted so that comparing them with an expected
// list does not depend on the order the directory is listed in.
std::vector<std::string> Folder_Entries(const std::string& Folder) {
    std::vector<std::string> Names;
    for (const auto& E : std::filesystem::directory_iterator(Folder))
        Names.push_back(E.path().filename().string());
    std::sort(Names.begin(), Names.end());
    return Names;
}

// Test fixture that adds helpers for the hello machine and drives TComponent_Files through the
// recording dialogs.
class Component_Files_Test : public THost_Test {
protected:
    // The hello machine: RAM 0-FFFF holding the example program, and the 8080.
    bool Load_Hello() {
        // Returns false rather than failing when a plugin or the example image is missing, so each
        // test can skip itself; the host starts only once all three exist.
        if (!Have_Plugin("VUXMemory.so") || !Have_Plugin("I8080.so") ||
            !std::filesystem::exists(Hello_Image))
            return false;
        Host.Start();
        // Loads the image at address 0 into RAM covering 0-FFFF, then removes the CPU's link to
        // DEFAULT MEMORY before connecting it to RAM, leaving RAM as its only memory.
        return Run_Script("LOAD \"VUXMemory.dll\" /NAME=RAM \"RANGE=0-FFFF BIN=" + Hello_Image +
                          "@0\"\nLOAD I8080 /NAME=CPU\nDISCONNECT CPU \"DEFAULT MEMORY\"\n"
                          "CONNECT CPU RAM\n");
    }
    std::vector<uint8_t> Memory_Bytes(TComponent* C) {
        // 0x10000 bytes is the whole 0-FFFF range, dumped from address 0.
        std::vector<uint8_t> Bytes(0x10000);
        C->Memory()->Dump(0, 0x10000, Bytes.data());
        return Bytes;
    }
    void Poke(TComponent* C, int64_t Address, uint8_t Value) {
        // A fatal assertion here returns from this helper only, and the calling test goes on after
        // a failed deposit.
        ASSERT_EQ(C->Deposit(Address, 8, &Value, true).Code, 0);
    }
    tResult Run(TComponent* C, tOp Op, const std::string& File) {
        // Builds a new TComponent_Files for every call, so nothing carries over between
        // operations; the recording dialog answers with Next_File.
        Dialogs.Next_File = File;
        return TComponent_Files(Host.Registry, Dialogs).Run(C, Op);
    }

    // Adjacent string literals join, so the path is fixed when the test is compiled.
    const std::string Hello_Image = VUX_BIN_DIR "/../examples/hello/hello.bin";
};

// For each of the four operations, checks the dialog descriptor's title, filter, default extension
// and whether the dialog saves or opens.
TEST(Component_File_Dialogs, Titles_Filters_And_Extensions) {
    struct tCase {
        tOp Op;
        const char *Title, *Filter, *Extension;
        bool Save;
    };
    const tCase Cases[] = {
        {tOp::Save_Contents, "Save Memory Contents", "VUX Memory Contents|*.vmc|All files|*.*", "vmc", true},
        {tOp::Restore_Contents, "Restore Memory", "VUX Memory Contents|*.vmc|All files|*.*", "vmc", false},
        {tOp::Save_State, "Save Memory State", "VUX Memory State|*.vms|All Files|*.*", "vms", true},
        {tOp::Restore_State, "Restore Memory State", "VUX Memory State|*.vms|All Files|*.*", "vms", false},
    };
    for (const tCase& C : Cases) {
        const tComponent_File_Dialog& D = Component_File_Dialog(C.Op);
        EXPECT_STREQ(D.Title, C.Title);
        EXPECT_STREQ(D.Filter, C.Filter);
        EXPECT_STREQ(D.Default_Extension, C.Extension);
        EXPECT_EQ(D.Save, C.Save);
    }
}

TEST_F(Component_Files_Test, Contents_Of_The_Hello_Memory_Come_Back_Byte_For_Byte) {
    if (!Load_Hello())
        GTEST_SKIP() << "VUXMemory.so, I8080.so or the hello example not built";
    TComponent* RAM = Host.Registry.Find_Component("RAM");
    ASSERT_NE(RAM, nullptr);
    Poke(RAM, 0x8000, 0x5A); // a byte far from the program, so more than one page is saved
    const std::vector<uint8_t> Before = Memory_Bytes(RAM);
    // Shows that the image really landed at address 0 before anything is saved.
    ASSERT_EQ(Before[0], 0x21);
    const std::string File = Scratch.Path + "/ram.vmc";
    EXPECT_EQ(Run(RAM, tOp::Save_Contents, File), tResult::Done);
    EXPECT_EQ(Dialogs.Titles.back(), "Save Memory Contents");
    ASSERT_TRUE(std::filesystem::exists(File));

    // The pokes change a byte in the program, the far byte and the last address, so the restore
    // must rewrite every one of these regions.
    Poke(RAM, 0x0001, 0xEE);
    Poke(RAM, 0x8000, 0x00);
    Poke(RAM, 0xFFFF, 0x77);
    EXPECT_EQ(Run(RAM, tOp::Restore_Contents, File), tResult::Done);
    EXPECT_EQ(Dialogs.Titles.back(), "Restore Memory");
    EXPECT_EQ(Dialogs.Filters.back(), "VUX Memory Contents|*.vmc|All files|*.*");
    // Vector equality compares all 65536 bytes.
    EXPECT_TRUE(Memory_Bytes(RAM) == Before);
    // gtest evaluates the streamed front() only when the check fails, that is, only when Messages
    // is not empty.
    EXPECT_TRUE(Dialogs.Messages.empty()) << Dialogs.Messages.front();
}

TEST_F(Component_Files_Test, A_Cancelled_Dialog_Changes_Nothing) {
    if (!Load_Hello())
        GTEST_SKIP() << "VUXMemory.so, I8080.so or the hello example not built";
    TComponent* RAM = Host.Registry.Find_Component("RAM");
    TComponent* CPU = Host.Registry.Find_Component("CPU");
    const std::vector<uint8_t> Before = Memory_Bytes(RAM);
    // Four operations times two components give the eight dialog titles counted below.
    for (tOp Op : {tOp::Save_Contents, tOp::Restore_Contents, tOp::Save_State, tOp::Restore_State})
        for (TComponent* C : {RAM, CPU})
            EXPECT_EQ(Run(C, Op, ""), tResult::Cancelled);
    EXPECT_EQ(Dialogs.Titles.size(), 8u);
    EXPECT_TRUE(Memory_Bytes(RAM) == Before);
    // The scratch folder still holds only test.vux, so no file, partial or temporary, was created.
    EXPECT_TRUE(Folder_Entries(Scratch.Path) == std::vector<std::string>{"test.vux"});
    EXPECT_TRUE(Dialogs.Messages.empty());
}

TEST_F(Component_Files_Test, A_Truncated_Contents_File_Is_Reported_By_The_Memory_And_Changes_Nothing) {
    if (!Load_Hello())
        GTEST_SKIP() << "VUXMemory.so, I8080.so or the hello example not built";
    TComponent* RAM = Host.Registry.Find_Component("RAM");
    const std::string File = Scratch.Path + "/ram.vmc";
    ASSERT_EQ(Run(RAM, tOp::Save_Contents, File), tResult::Done);
    const std::string Whole = Read_File(File);
    // Rewrites the saved file without its last 5 bytes.
    Scratch.Write("ram.vmc", Whole.substr(0, Whole.size() - 5));
    Poke(RAM, 0x0001, 0xEE);
    // The snapshot is taken after the poke, so the check shows the failed restore left memory as
    // it was, rather than half reverting it to the saved contents.
    const std::vector<uint8_t> Changed = Memory_Bytes(RAM);
    EXPECT_EQ(Run(RAM, tOp::Restore_Contents, File), tResult::Failed);
    ASSERT_EQ(Dialogs.Messages.size(), 1u);
    EXPECT_NE(Dialogs.Messages[0].find("memory unchanged"), std::string::npos) << Dialogs.Messages[0];
    EXPECT_TRUE(Memory_Bytes(RAM) == Changed);
}

TEST_F(Component_Files_Test, State_Files_Of_The_CPU_And_The_Memory_Round_Trip) {
    if (!Load_Hello())
        GTEST_SKIP() << "VUXMemory.so, I8080.so or the hello example not built";
    TComponent* RAM = Host.Registry.Find_Component("RAM");
    TComponent* CPU = Host.Registry.Find_Component("CPU");
    TCPU* Processor = CPU->CPU();
    // Sets the CPU to a known address, 0x1234, before its state is saved.
    Processor->Set_Current_Address(0, true, 0x1234);

    EXPECT_EQ(Run(CPU, tOp::Save_State, Scratch.Path + "/cpu.vms"), tResult::Done);
    EXPECT_EQ(Run(RAM, tOp::Save_State, Scratch.Path + "/ram.vms"), tResult::Done);
    EXPECT_EQ(Dialogs.Titles.back(), "Save Memory State");

    // Changes both the CPU address and the memory range after the saves, so each restore has
    // something to undo.
    Processor->Set_Current_Address(0, true, 0x0042);
    ASSERT_EQ(RAM->Memory()->Set_Address_Range(0, 0xFF).Code, 0);
    EXPECT_EQ(Run(CPU, tOp::Restore_State, Scratch.Path + "/cpu.vms"), tResult::Done);
    EXPECT_EQ(Run(RAM, tOp::Restore_State, Scratch.Path + "/ram.vms"), tResult::Done);
    EXPECT_EQ(Dialogs.Titles.back(), "Restore Memory State");
    EXPECT_EQ(Dialogs.Filters.back(), "VUX Memory State|*.vms|All Files|*.*");
    EXPECT_EQ(Processor->Get_Current_Address(0, true), 0x1234);
    int64_t Low = -1, High = -1;
    // The range must return to the saved 0-FFFF, not stay at the 0-FF set above.
    RAM->Memory()->Get_Address_Range(Low, High);
    EXPECT_EQ(Low, 0);
    EXPECT_EQ(High, 0xFFFF);
    EXPECT_TRUE(Dialogs.Messages.empty()) << Dialogs.Messages.front();
}

TEST_F(Component_Files_Test, A_Failed_Save_Keeps_The_Old_File_And_Leaves_No_Temporary) {
    ASSERT_TRUE(Run_Script("LOAD Probe_Device /NAME=GOOD\nLOAD Probe_Device /NAME=BAD \"FAIL_SAVES\"\n"));
    TComponent* Good = Host.Registry.Find_Component("GOOD");
    TComponent* Bad = Host.Registry.Find_Component("BAD");
    for (tOp Op : {tOp::Save_Contents, tOp::Save_State}) {
        // Writes the old file again on each pass, so both operations start from the same contents.
        const std::string File = Scratch.Write("old.vmc", "old contents");
        EXPECT_EQ(Run(Bad, Op, File), tResult::Failed);
        // The component's failure leaves the existing file's contents in place.
        EXPECT_EQ(Read_File(File), "old contents");
        EXPECT_EQ(Run(Good, Op, File), tResult::Done);
        EXPECT_EQ(Read_File(File), Op == tOp::Save_Contents ? "probe contents" : "probe state");
        // Only old.vmc and test.vux remain, so a save leaves no temporary file behind, whether it
        // failed or succeeded.
        EXPECT_TRUE(Folder_Entries(Scratch.Path) == (std::vector<std::string>{"old.vmc", "test.vux"}));
    }
    // A failed save of a new file leaves no file at all; the component said why itself.
    EXPECT_EQ(Run(Bad, tOp::Save_Contents, Scratch.Path + "/new.vmc"), tResult::Failed);
    EXPECT_FALSE(std::filesystem::exists(Scratch.Path + "/new.vmc"));
    // The failing probe reports nothing through Dialogs, so the messages stay empty.
    EXPECT_TRUE(Dialogs.Messages.empty()) << Dialogs.Messages.front();
}

TEST_F(Component_Files_Test, A_File_That_Cannot_Be_Opened_Stops_Before_The_Component_Is_Called) {
    ASSERT_TRUE(Run_Script("LOAD Probe_Device /NAME=DEV\n"));
    TComponent* Dev = Host.Registry.Find_Component("DEV");
    // Clear empties the probe's log here, so only lines from the two runs below are counted.
    TProbe_Library Probe("Probe_Device.so", false);
    Probe.Clear();
    const std::string Missing_Folder = Scratch.Path + "/none/x.vmc";
    // A path in a folder that does not exist cannot be created, and an absent file cannot be
    // opened for a restore; both give Not_Opened.
    EXPECT_EQ(Run(Dev, tOp::Save_Contents, Missing_Folder), tResult::Not_Opened);
    EXPECT_EQ(Run(Dev, tOp::Restore_State, Scratch.Path + "/absent.vms"), tResult::Not_Opened);
    // No logged line contains Save, so the save never reached the component.
    EXPECT_TRUE(Probe.Lines_With("Save").empty());
    // Each failure gives exactly one message, and that message names the path it tried.
    ASSERT_EQ(Dialogs.Messages.size(), 2u);
    EXPECT_NE(Dialogs.Messages[0].find(" while accessing file " + Missing_Folder), std::string::npos);
    EXPECT_NE(Dialogs.Messages[1].find(" while accessing file " + Scratch.Path + "/absent.vms"),
              std::string::npos);
}

TEST_F(Component_Files_Test, A_Read_Only_File_Can_Be_Restored) {
    if (!Load_Hello())
        GTEST_SKIP() << "VUXMemory.so, I8080.so or the hello example not built";
    TComponent* RAM = Host.Registry.Find_Component("RAM");
    const std::string File = Scratch.Path + "/ram.vmc";
    ASSERT_EQ(Run(RAM, tOp::Save_Contents, File), tResult::Done);
    // 0444 makes the file readable and not writable for everyone, so a restore must open it for
    // reading only.
    ASSERT_EQ(chmod(File.c_str(), 0444), 0);
    Poke(RAM, 0x0001, 0xEE);
    EXPECT_EQ(Run(RAM, tOp::Restore_Contents, File), tResult::Done);
    // The saved value 0x12 comes back at address 1, replacing the poked 0xEE.
    EXPECT_EQ(Memory_Bytes(RAM)[1], 0x12);
}

TEST_F(Component_Files_Test, A_Component_Gone_Meanwhile_Is_Left_Alone) {
    ASSERT_TRUE(Run_Script("LOAD Probe_Device /NAME=DEV\n"));
    TComponent* Dev = Host.Registry.Find_Component("DEV");
    // Dev still holds the address of the unloaded component; Run_On_File must see that it is no
    // longer registered, answer Cancelled and create no file.
    Host.Registry.Unload(Dev);
    EXPECT_EQ(TComponent_Files(Host.Registry, Dialogs)
                  .Run_On_File(Dev, tOp::Save_Contents, Scratch.Path + "/x.vmc"),
              tResult::Cancelled);
    EXPECT_FALSE(std::filesystem::exists(Scratch.Path + "/x.vmc"));
}

} // namespace
