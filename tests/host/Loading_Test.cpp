// Loading as a user meets it: files that are not regular files, plug-in files that are damaged
// or are no plug-ins, names beyond ASCII in scripts, and many instances of one library.
#include <sys/stat.h>

#include <filesystem>

#include "foundation/Byte_File.h"
#include "host/core/Emulator_Script.h"
#include "host/core/Library_Locator.h"
#include "host/core/Reopen_List.h"
#include "tests/host/Host_Test_Support.h"

namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::StartsWith;

class Loading_Test : public THost_Test {};

TEST_F(Loading_Test, Scripts_That_Are_Not_Regular_Files_Are_Refused_Without_Blocking) {
    const std::string Fifo = Scratch.Path + "/pipe.vux";
    ASSERT_EQ(mkfifo(Fifo.c_str(), 0600), 0);
    const std::string Device = Scratch.Path + "/zero.vux";
    std::filesystem::create_symlink("/dev/zero", Device);
    for (const std::string& Name : {Fifo, Device}) {
        SCOPED_TRACE(Name);
        Dialogs.Messages.clear();
        EXPECT_FALSE(Host.Script.Open_Emulator(Name));
        EXPECT_THAT(Dialogs.Messages,
                    ElementsAre(::testing::EndsWith(
                        "The system cannot open the device or file specified while opening " + Name)));
    }
}

TEST_F(Loading_Test, A_Byte_File_Opens_Only_Regular_Files_And_Never_Replaces_A_Device) {
    const std::string Fifo = Scratch.Path + "/pipe";
    ASSERT_EQ(mkfifo(Fifo.c_str(), 0600), 0);
    for (tFile_Mode Mode : {tFile_Mode::Read_Only, tFile_Mode::Read_Write, tFile_Mode::Create,
                            tFile_Mode::Replace}) {
        SCOPED_TRACE(static_cast<int>(Mode));
        TByte_File File;
        EXPECT_EQ(File.Open(Fifo, Mode).Code, Not_A_Regular_File);
    }
    struct stat Info;
    ASSERT_EQ(stat(Fifo.c_str(), &Info), 0);
    EXPECT_TRUE(S_ISFIFO(Info.st_mode));
    // A regular file still opens in every mode.
    const std::string Plain = Scratch.Write("plain.bin", "abc");
    for (tFile_Mode Mode : {tFile_Mode::Read_Only, tFile_Mode::Read_Write, tFile_Mode::Replace,
                            tFile_Mode::Create}) {
        TByte_File File;
        EXPECT_EQ(File.Open(Plain, Mode).Code, 0);
    }
}

TEST_F(Loading_Test, A_Settings_File_That_Is_A_Device_Or_FIFO_Is_Neither_Read_Nor_Replaced) {
    const std::string Fifo = Scratch.Path + "/VUX.cfg";
    ASSERT_EQ(mkfifo(Fifo.c_str(), 0600), 0);
    TReopen_List Source, Emulator;
    Emulator.Add_If_Room("/x/machine.vux");
    for (const std::string& Name : {Fifo, std::string("/dev/zero")}) {
        SCOPED_TRACE(Name);
        EXPECT_EQ(Read_Settings(Name, Source, Emulator),
                  "The settings file " + Name + " is not a regular file; it is not used");
        EXPECT_FALSE(Write_Settings(Name, Source, Emulator));
    }
    struct stat Info;
    ASSERT_EQ(stat(Fifo.c_str(), &Info), 0);
    EXPECT_TRUE(S_ISFIFO(Info.st_mode));
    ASSERT_EQ(stat("/dev/zero", &Info), 0);
    EXPECT_TRUE(S_ISCHR(Info.st_mode));
}

// A copy of a real plug-in cut short, a text file, and a program that is no library each give
// the load failure with its reason; the host carries on.
TEST_F(Loading_Test, Damaged_Or_Foreign_Plugin_Files_Give_A_Load_Failure_With_The_Reason) {
    std::ifstream In(std::string(VUX_BIN_DIR) + "/Probe_Device.so", std::ios::binary);
    const std::string Whole((std::istreambuf_iterator<char>(In)), std::istreambuf_iterator<char>());
    ASSERT_GT(Whole.size(), 8192u);
    // Cut inside its loadable segments (past them lie only sections dlopen never reads).
    Scratch.Write("Cut.so", Whole.substr(0, 4096));
    Scratch.Write("Header_Only.so", Whole.substr(0, 100));
    Scratch.Write("Text.so", "not a library at all\n");
    std::filesystem::copy_file(std::string(VUX_BIN_DIR) + "/host_core_tests", Scratch.Path + "/Program.so");
    struct tCase {
        const char* Library;
        const char* Reason;
    } Cases[] = {
        {"Cut.so", "damaged library (cut short: a segment lies past the end of the file)"},
        {"Header_Only.so", "damaged library (program headers past the end of the file)"},
        {"Text.so", "not a library (no ELF header)"},
        // Found and well formed, refused by the loader: its own text.
        {"Program.so", ""},
    };
    for (const tCase& C : Cases) {
        SCOPED_TRACE(C.Library);
        Dialogs.Messages.clear();
        EXPECT_FALSE(Run_Script(std::string("LOAD \"") + C.Library + "\"\n"));
        ASSERT_EQ(Dialogs.Messages.size(), 1u);
        const std::string Prefix = std::string("Load failure for ") + C.Library + ": ";
        EXPECT_THAT(Dialogs.Messages[0], StartsWith(Prefix));
        if (*C.Reason != '\0')
            EXPECT_EQ(Dialogs.Messages[0], Prefix + C.Reason);
        else
            EXPECT_GT(Dialogs.Messages[0].size(), Prefix.size() + 5);
    }
    EXPECT_TRUE(Host.Registry.Component_List.empty());
    EXPECT_TRUE(Run_Script("LOAD Probe_Device\n"));
    EXPECT_EQ(Plugin_File_Problem(std::string(VUX_BIN_DIR) + "/Probe_Device.so"), "");
}

TEST_F(Loading_Test, Script_Text_Is_UTF8_With_Latin1_Bytes_Read_As_Latin1) {
    struct tCase {
        std::string In, Out;
    } Cases[] = {
        {"plain", "plain"},
        {"n\xC3\xA4me", "n\xC3\xA4me"},            // UTF-8 stays
        {"n\xE4me", "n\xC3\xA4me"},                // Latin-1 a-umlaut
        {"\xE2\x82\xAC", "\xE2\x82\xAC"},          // euro sign, three bytes
        {"\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},  // four bytes
        {"\xC3", "\xC3\x83"},                      // cut short at the end
        {"\xC0\xAF", "\xC3\x80\xC2\xAF"},          // overlong form
        {"\xED\xA0\x80", "\xC3\xAD\xC2\xA0\xC2\x80"}, // surrogate
        {"\xFF", "\xC3\xBF"},
    };
    for (const tCase& C : Cases)
        EXPECT_EQ(UTF8_With_Latin1_Fallback(C.In), C.Out) << C.In;
}

TEST_F(Loading_Test, Names_Beyond_ASCII_Keep_Their_Characters) {
    // Latin-1 and UTF-8 scripts, unquoted names, found again by CONNECT and UNLOAD.
    ASSERT_TRUE(Run_Script("LOAD Probe_Device /NAME=n\xE4me\nLOAD Probe_Device /NAME=\xC5\xBC\xC3\xB3\xC5\x82w\n"
                           "CONNECT n\xE4me \xC5\xBC\xC3\xB3\xC5\x82w\n"))
        << Last_Message();
    EXPECT_THAT(Names(), ElementsAre("N\xC3\xA4ME", "\xC5\xBC\xC3\xB3\xC5\x82W"));
    ASSERT_TRUE(Run_Script("UNLOAD \"N\xC3\xA4me\"\n")) << Last_Message();
    EXPECT_THAT(Names(), ElementsAre("\xC5\xBC\xC3\xB3\xC5\x82W"));
    // A message quotes what was written (ASCII letters upper-cased, as every keyword is).
    Dialogs.Messages.clear();
    EXPECT_FALSE(Run_Script("\xC3\xB1o\n"));
    EXPECT_THAT(Dialogs.Messages, ElementsAre("Unknown emulator command: \xC3\xB1O"));
    // A byte whose low seven bits are a quote or a blank is part of the name.
    ASSERT_TRUE(Run_Script("LOAD Probe_Device /NAME=a\xC3\xA2\xC2\xA0z\n")) << Last_Message();
    EXPECT_EQ(Names().back(), "A\xC3\xA2\xC2\xA0Z");
}

TEST_F(Loading_Test, Unnamed_Instances_Of_One_Library_Take_The_First_Free_Number) {
    ASSERT_TRUE(Run_Script("LOAD Probe_Device\nLOAD Probe_Device\nLOAD Probe_Device\nLOAD Probe_Device\n"));
    EXPECT_THAT(Names(), ElementsAre("PROBE", "PROBE2", "PROBE3", "PROBE4"));
    ASSERT_TRUE(Run_Script("UNLOAD PROBE3\nUNLOAD PROBE2\nLOAD Probe_Device\nLOAD Probe_Device\nLOAD Probe_Device\n"));
    EXPECT_THAT(Names(), ElementsAre("PROBE", "PROBE4", "PROBE2", "PROBE3", "PROBE5"));
    // A name given that looks numbered counts as taken.
    ASSERT_TRUE(Run_Script("UNLOAD_ALL\nLOAD Probe_Device /NAME=PROBE2\nLOAD Probe_Device\nLOAD Probe_Device\n"));
    EXPECT_THAT(Names(), ElementsAre("PROBE2", "PROBE", "PROBE3"));
}

} // namespace
