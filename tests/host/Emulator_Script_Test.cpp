// The emulator script: every command's effect, every message, comments, line ends, and the
// "Reopen emulator" list.
#include "tests/host/Host_Test_Support.h"

#include "foundation/Error_Facility.h"

namespace {

using ::testing::ElementsAre;

class Emulator_Script_Test : public THost_Test {
protected:
    // Start runs after the member initializers have cleared the device and memory probe journals,
    // so each journal holds only what this test's host does to them.
    void SetUp() override { Host.Start(); }
    TProbe_Library Device{"Probe_Device.so"};
    TProbe_Library Memory{"Probe_Memory.so"};
};

TEST_F(Emulator_Script_Test, Display_Keywords_Set_The_Memory_View) {
    // Each number is read in the radix set by an earlier RADIX line, so C000 and FFFF are
    // hexadecimal here.
    ASSERT_TRUE(Run_Script("RADIX 16\nLOW C000\nHIGH FFFF\nWORD\nSIGNED\nEBCDIC\n"));
    const TDisplay_Settings& D = Host.Display;
    EXPECT_EQ(D.Base, 16);
    // C000 in base 16 is 12 * 4096 = 49152.
    EXPECT_EQ(D.Low_Physical_Address, 49152);
    // LOW also sets Home_Index to the same value as the low address.
    EXPECT_EQ(D.Home_Index, 49152);
    EXPECT_EQ(D.High_Physical_Address, 65535);
    // WORD gives two-byte numbers; BYTE, LONG and DOUBLE give 1, 4 and 8 below.
    EXPECT_EQ(D.Number_Size, 2);
    EXPECT_FALSE(D.Unsigned);
    // EBCDIC stores 1 and ASCII stores 0.
    EXPECT_EQ(D.Ascii_Ebcdic, 1);
    // Settings carry over from one script to the next, keywords match in any case, and "low 17" is
    // read in the radix 8 set on the line before it.
    ASSERT_TRUE(Run_Script("BYTE\nUNSIGNED\nASCII\nradix 8\nlow 17\n"));
    EXPECT_EQ(D.Number_Size, 1);
    EXPECT_TRUE(D.Unsigned);
    EXPECT_EQ(D.Ascii_Ebcdic, 0);
    EXPECT_EQ(D.Base, 8);
    // 17 in radix 8 is 1 * 8 + 7 = 15.
    EXPECT_EQ(D.Low_Physical_Address, 15);
    ASSERT_TRUE(Run_Script("LONG\n"));
    EXPECT_EQ(D.Number_Size, 4);
    ASSERT_TRUE(Run_Script("DOUBLE\n"));
    EXPECT_EQ(D.Number_Size, 8);
}

TEST_F(Emulator_Script_Test, Caption_Hide_And_Run) {
    // A double-quoted caption keeps its case, and HIDE and RUN only set flags that a later idle
    // pass acts on.
    ASSERT_TRUE(Run_Script("LOAD Probe_CPU\nCAPTION \"Sol-20 machine\"\nHIDE\nRUN\n"));
    EXPECT_EQ(Shell.Caption, "Sol-20 machine");
    EXPECT_TRUE(Host.Execution._Hide);
    EXPECT_TRUE(Host.Execution.Start_Execution);
    // Single quotes also delimit a caption.
    ASSERT_TRUE(Run_Script("CAPTION 'single'\n"));
    EXPECT_EQ(Shell.Caption, "single");
    ASSERT_TRUE(Run_Script("CAPTION Plain\n"));
    // An unquoted word is upper-cased, so Plain shows as PLAIN.
    EXPECT_EQ(Shell.Caption, "PLAIN");
    // Each script starts with the start flag cleared.
    EXPECT_FALSE(Host.Execution.Start_Execution);
}

// Every case runs as a new script on the same host, and each one is expected to stop at its first
// failure with exactly one message.
TEST_F(Emulator_Script_Test, Failures_Give_Their_Message_And_End_The_Script) {
    struct tCase {
        const char* Script;
        const char* Message;
    } Cases[] = {
        {"LOW C000\n", "C000 is not a valid number in radix 10"},
        {"RADIX 16\nHIGH XYZ\n", "XYZ is not a valid number in radix 16"},
        {"RADIX 1\n", "Invalid radix 1"},
        {"RADIX 51\n", "Invalid radix 51"},
        {"RADIX SIXTEEN\n", "Invalid radix SIXTEEN"},
        {"RADIX 99999999999\n", "Invalid radix 99999999999"},
        {"FROB\n", "Unknown emulator command: FROB"},
        {"CONNECT NOBODY \"default memory\"\n", "Cannot find component NOBODY"},
        {"DISCONNECT \"Default Memory\" 'NOBODY'\n", "Cannot find component NOBODY"},
        {"LOAD Probe_Device /SIZE=3\n", "SIZE is not a valid switch on LOAD"},
        {"LOAD Probe_Device /NAME X\n", "Expected \"=\", found \"X\""},
        {"LOAD Probe_Device /NAME\n", "Expected \"=\", found \"\""},
        {"UNLOAD NEVER\n", "Unknown component on Unload: NEVER"},
        // Messages ending in "(searched " go on with the folders searched.
        {"LOAD NOSUCH\n", "Load failure for NOSUCH.dll: not found (searched "},
        // A dotted name must be quoted: the dot reads as a command of its own.
        {"LOAD board.dll\n", "Load failure for BOARD.dll: not found (searched "},
        // A set-up string must be in double quotes.
        {"LOAD Probe_Device 'fast'\n", "Unknown emulator command: 'fast'"},
        // Truncated scripts.
        {"LOAD\n", "Unexpected end of emulator script after LOAD"},
        {"LOAD Probe_Device /NAME=\n", "Unexpected end of emulator script after LOAD /NAME="},
        {"CONNECT A\n", "Unexpected end of emulator script after CONNECT"},
        {"RADIX", "Unexpected end of emulator script after RADIX"},
        {"CAPTION \"half a caption\n", "Unterminated string after CAPTION: \"half a caption"},
        {"LOAD Probe_Device \"fast\n", "Unterminated string after LOAD: \"fast"},
    };
    for (const tCase& C : Cases) {
        // SCOPED_TRACE adds the failing script to any report from this iteration.
        SCOPED_TRACE(C.Script);
        // Messages are cleared for each case, so ElementsAre below checks that this script alone
        // gave exactly one message.
        Dialogs.Messages.clear();
        // Every case is written over the same test.vux before it runs.
        EXPECT_FALSE(Run_Script(C.Script));
        const std::string Message = C.Message;
        // A message naming the searched folders is compared by its prefix only, because the folder
        // list depends on where the build placed the plug-ins.
        if (Message.ends_with("(searched "))
            EXPECT_THAT(Dialogs.Messages, ElementsAre(::testing::StartsWith(Message)));
        else
            EXPECT_THAT(Dialogs.Messages, ElementsAre(Message));
    }
}

TEST_F(Emulator_Script_Test, Commands_Before_A_Failure_Keep_Their_Effect) {
    // BOGUS ends the script, so the second CAPTION never runs, while the first caption and the
    // load that came before it stay.
    EXPECT_FALSE(Run_Script("CAPTION First\nLOAD Probe_Device\nBOGUS\nCAPTION Second\n"));
    EXPECT_EQ(Shell.Caption, "FIRST");
    // A probe device loaded without /NAME registers as PROBE.
    EXPECT_THAT(Names(), ElementsAre("PROBE"));
}

TEST_F(Emulator_Script_Test, Radix_Bounds_And_Radix_50_Numbers) {
    // 2 and 50 are the accepted bounds; the failure cases refuse 1 and 51.
    ASSERT_TRUE(Run_Script("RADIX 2\nRADIX 50\n"));
    EXPECT_EQ(Host.Display.Base, 50);
    // The Radix-50 view has no digits: LOW and HIGH read decimal.
    ASSERT_TRUE(Run_Script("LOW 1000\nHIGH 2000\n"));
    EXPECT_EQ(Host.Display.Low_Physical_Address, 1000);
    EXPECT_EQ(Host.Display.High_Physical_Address, 2000);
    // 1F is refused because with radix 50 the addresses are parsed as decimal, and the message
    // names radix 10.
    EXPECT_FALSE(Run_Script("LOW 1F\n"));
    EXPECT_EQ(Last_Message(), "1F is not a valid number in radix 10");
}

TEST_F(Emulator_Script_Test, Addresses_Beyond_The_Signed_64_Bit_Range_Are_Refused) {
    // 7FFFFFFFFFFFFFFF is INT64_MAX, the largest address that is accepted.
    ASSERT_TRUE(Run_Script("RADIX 16\nHIGH 7FFFFFFFFFFFFFFF\n"));
    EXPECT_EQ(Host.Display.High_Physical_Address, INT64_MAX);
    // One above INT64_MAX is refused rather than wrapped to a negative address.
    EXPECT_FALSE(Run_Script("RADIX 16\nHIGH 8000000000000000\n"));
    EXPECT_EQ(Last_Message(), "8000000000000000 is not a valid number in radix 16");
    // Twenty decimal digits are more than INT64_MAX (about 9.22e18) can hold.
    EXPECT_FALSE(Run_Script("RADIX 10\nLOW 99999999999999999999\n"));
    EXPECT_EQ(Last_Message(), "99999999999999999999 is not a valid number in radix 10");
    // Leading zeros do not count toward overflow, so these 34 binary digits still read as 101 = 5.
    ASSERT_TRUE(Run_Script("RADIX 2\nLOW 0000000000000000000000000000000101\n"));
    EXPECT_EQ(Host.Display.Low_Physical_Address, 5);
    // The refused HIGH in the second script left the earlier INT64_MAX in place, so a failing
    // command does not change the setting.
    EXPECT_EQ(Host.Display.High_Physical_Address, INT64_MAX);
}

TEST_F(Emulator_Script_Test, Load_Reads_File_Name_Switch_And_Setup) {
    // A quoted file name may include its extension, and the set-up string is passed to the
    // component with its inner double space intact.
    ASSERT_TRUE(Run_Script("LOAD \"Probe_CPU.so\" /NAME=CPU\nLOAD Probe_Device \"Fast  Mode\"\n"));
    EXPECT_THAT(Names(), ElementsAre("CPU", "PROBE"));
    // Set_Up receives the set-up string unchanged, after the instance tag.
    EXPECT_THAT(Device.Lines_With("Set_Up"), ElementsAre("PROBE#2 Set_Up Fast  Mode"));
    // No set-up string: Set_Up is not called at all; a quoted name keeps its case.
    Device.Clear();
    // Spaces are allowed around "/", the switch name and "=", and the switch name matches in any
    // case.
    ASSERT_TRUE(Run_Script("LOAD Probe_Device / name = \"Sol-20\"\nCAPTION X\n"));
    EXPECT_TRUE(Device.Lines_With("Set_Up").empty());
    // back() is the component loaded last.
    EXPECT_EQ(Names().back(), "Sol-20");
}

TEST_F(Emulator_Script_Test, Unload_Takes_A_Quoted_Name) {
    // The quoted names keep their case when stored.
    ASSERT_TRUE(Run_Script("LOAD Probe_Device /NAME=\"SOL-20\"\nLOAD Probe_Device /NAME=KEEP\n"));
    // UNLOAD matches "sol-20" against the stored SOL-20 regardless of case.
    ASSERT_TRUE(Run_Script("UNLOAD \"sol-20\"\n"));
    EXPECT_THAT(Names(), ElementsAre("KEEP"));
    // Only the instance that was unloaded receives Terminate.
    EXPECT_THAT(Device.Lines_With("Terminate"), ElementsAre("PROBE#1 Terminate"));
    ASSERT_TRUE(Run_Script("UNLOAD keep\n"));
    EXPECT_TRUE(Names().empty());
}

// CONNECT X Y calls Connect_Output then Connect_Input on X, each naming Y, and Connect_Input then
// Connect_Output on Y, each naming X; DISCONNECT calls Disconnect_Output then Disconnect_Input on
// both of its components.
TEST_F(Emulator_Script_Test, Connect_And_Disconnect_Make_Four_Calls_In_Order) {
    ASSERT_TRUE(Run_Script("LOAD Probe_Device /NAME=A\n"));
    // Clearing both journals after the load leaves only the connect calls to check.
    Device.Clear();
    Memory.Clear();
    // Component names match in any case: "default memory" finds the default memory and a finds A.
    ASSERT_TRUE(Run_Script("CONNECT \"default memory\" a\n"));
    EXPECT_THAT(Memory.Lines_With("Connect"),
                ElementsAre("PMEM#0 Connect_Output PROBE#1", "PMEM#0 Connect_Input PROBE#1"));
    EXPECT_THAT(Device.Lines_With("Connect"),
                ElementsAre("PROBE#1 Connect_Input PMEM#0", "PROBE#1 Connect_Output PMEM#0"));
    Device.Clear();
    Memory.Clear();
    // The arguments are the reverse of the CONNECT above, so the device is the first component
    // here.
    ASSERT_TRUE(Run_Script("DISCONNECT A 'Default Memory'\n"));
    EXPECT_THAT(Device.Lines_With("Disconnect"),
                ElementsAre("PROBE#1 Disconnect_Output PMEM#0", "PROBE#1 Disconnect_Input PMEM#0"));
    EXPECT_THAT(Memory.Lines_With("Disconnect"),
                ElementsAre("PMEM#0 Disconnect_Output PROBE#1", "PMEM#0 Disconnect_Input PROBE#1"));
}

TEST_F(Emulator_Script_Test, A_Comment_Ends_At_The_End_Of_Its_Line) {
    // A semicolon starts a comment anywhere on a line, even where a quote is open, and everything
    // up to the line end is skipped, so the LOAD of a missing library and its unterminated quote
    // are never seen.
    ASSERT_TRUE(Run_Script("; a machine; it's LOAD NOSUCH \"x\nCAPTION One ; trailing remark\n;\n"
                           "CAPTION Two\n  ;; indented\nRADIX 16\n"));
    // The later CAPTION replaces the earlier one.
    EXPECT_EQ(Shell.Caption, "TWO");
    EXPECT_EQ(Host.Display.Base, 16);
    // No message means the commented-out LOAD was never attempted.
    EXPECT_TRUE(Dialogs.Messages.empty());
}

TEST_F(Emulator_Script_Test, Every_Line_End_Is_Understood) {
    // CR LF, a lone CR and a lone LF all end a line, and a tab separates words the same way a
    // space does.
    ASSERT_TRUE(Run_Script("CAPTION A\r\nRADIX 8\rLOW 17\nCAPTION\tB\r\n"));
    EXPECT_EQ(Shell.Caption, "B");
    // LOW 17 follows a lone CR and is still read in radix 8, giving 15.
    EXPECT_EQ(Host.Display.Low_Physical_Address, 15);
}

TEST_F(Emulator_Script_Test, Missing_File_Gives_The_Open_Message_And_No_Reopen_Entry) {
    // The name has no extension, so the host tries the name with .vux added.
    const std::string Name = Scratch.Path + "/absent";
    EXPECT_FALSE(Host.Script.Open_Emulator(Name));
    // The message is the text of the open error followed by the full name that was tried, .vux
    // included.
    EXPECT_EQ(Last_Message(), std::string(Ert(2)) + " while opening " + Name + ".vux");
    // A script that cannot be opened is not entered in the reopen list.
    EXPECT_EQ(Host.Emulator_Reopen.Count(), 0);
}

TEST_F(Emulator_Script_Test, A_Name_Without_Extension_Opens_Name_Vux) {
    Scratch.Write("plain.vux", "CAPTION Found\n");
    EXPECT_TRUE(Host.Script.Open_Emulator(Scratch.Path + "/plain"));
    EXPECT_EQ(Shell.Caption, "FOUND");
}

TEST_F(Emulator_Script_Test, Reopen_List_Takes_Each_Script_Once_And_Nine_At_Most) {
    // An empty script succeeds and becomes entry 1, captioned "&1 " followed by its full path.
    EXPECT_TRUE(Run_Script("", "empty.vux"));
    EXPECT_EQ(Host.Emulator_Reopen.Caption(1), "&1 " + Scratch.Path + "/empty.vux");
    // A path that differs only in case is not entered a second time.
    EXPECT_TRUE(Run_Script("", "EMPTY.vux"));
    EXPECT_EQ(Host.Emulator_Reopen.Count(), 1);
    // A failing script still enters the list.
    EXPECT_FALSE(Run_Script("BOGUS\n", "bad.vux"));
    EXPECT_EQ(Host.Emulator_Reopen.Count(), 2);
    // Adds s3 to s10, eight more after empty and bad, for ten different scripts in all.
    for (int I = 3; I <= 10; ++I)
        Run_Script("", "s" + std::to_string(I) + ".vux");
    EXPECT_EQ(Host.Emulator_Reopen.Count(), 9);
    // New entries go at the end, so s9 fills the ninth and last place.
    EXPECT_EQ(Host.Emulator_Reopen.Caption(9), "&9 " + Scratch.Path + "/s9.vux");
    // Once nine entries are held, s10 is left out and no older entry is pushed out.
    EXPECT_FALSE(Host.Emulator_Reopen.Holds_Ignoring_Case(Scratch.Path + "/s10.vux"));
}

TEST_F(Emulator_Script_Test, Binary_Garbage_Gives_A_Message_And_No_Crash) {
    std::string Junk;
    for (int I = 0; I < 4096; ++I)
        Junk.push_back(static_cast<char>((I * 37 + 11) & 0xFF));
    EXPECT_FALSE(Run_Script(Junk));
    // Exactly one message, because the script ends at its first failure.
    EXPECT_EQ(Dialogs.Messages.size(), 1u);
    // The host still runs a good script after the garbage.
    EXPECT_TRUE(Run_Script("CAPTION Still\n"));
}

TEST_F(Emulator_Script_Test, Immediate_Without_A_CPU_Does_Nothing) {
    // Without a loaded CPU, IMMEDIATE with its line is accepted and does nothing.
    ASSERT_TRUE(Run_Script("IMMEDIATE \"MVI A,1\"\n"));
    EXPECT_TRUE(Dialogs.Messages.empty());
    EXPECT_FALSE(Run_Script("IMMEDIATE\n")); // the line is missing
}

} // namespace
