// vuxasm as people and the build use it: the real program on real files. Also: the same
// source assembled in-process through an output stream into the default memory component
// (the way the host deposits code) gives the same bytes as vuxasm's image.
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "Golden.h"
#include "assembler/master/Text_Status.h"
#include "assembler/vuxasm/Vuxasm.h"
#include "foundation/Streams.h"

namespace {

using testing::HasSubstr;

// Vuxasm is the built program and Program_8080 is a path stem without extension: the tests add
// ".asm" for the source and ".bytes" for the expected bytes.
const std::string Vuxasm = VUX_BIN_DIR "/vuxasm";
const std::string Program_8080 = VUX_SOURCE_DIR "/tests/assembler_master/cases_8080/program_8080";

// This only checks that the library file exists, not that it loads, so 8080 tests skip instead of
// failing on a build without that component.
bool Have_I8080() {
    struct stat Info;
    return stat(VUX_BIN_DIR "/I8080.so", &Info) == 0;
}

class Vuxasm_Program : public testing::Test {
protected:
    // mkdtemp rewrites the XXXXXX in Pattern in place, so Folder gets the unique name; the ASSERT
    // stops the test before any Run if the folder could not be made.
    void SetUp() override {
        char Pattern[] = "/tmp/vuxasm_test_XXXXXX";
        ASSERT_NE(mkdtemp(Pattern), nullptr);
        Folder = Pattern;
    }
    void TearDown() override {
        // The whole test folder is removed recursively through the shell, and a failed removal
        // counts as a test failure rather than being ignored.
        const std::string Command = "rm -rf '" + Folder + "'";
        if (std::system(Command.c_str()) != 0) ADD_FAILURE() << "cannot remove " << Folder;
    }
    std::string Path(const std::string& Name) const { return Folder + "/" + Name; }
    // The file is opened in binary so Text is stored byte for byte, and the temporary stream
    // closes at the end of the statement, so the file is complete before any Run. No parent
    // folders are made here, so callers mkdir them first.
    void Write(const std::string& Name, const std::string& Text) const {
        std::ofstream(Path(Name), std::ios::binary) << Text;
    }
    std::string Read(const std::string& Name) const {
        std::string Text;
        Read_File(Path(Name), Text);
        return Text;
    }
    bool Exists(const std::string& Name) const {
        struct stat Info;
        return stat(Path(Name).c_str(), &Info) == 0;
    }
    // Runs vuxasm with Arguments in the test's folder; returns its exit status.
    int Run(const std::string& Arguments) {
        const std::string Command =
            "cd '" + Folder + "' && '" + Vuxasm + "' " + Arguments + " >stdout.txt 2>stderr.txt";
        const int Status = std::system(Command.c_str());
        Out = Read("stdout.txt");
        Err = Read("stderr.txt");
        // A vuxasm killed by a signal gives -1, which matches none of the expected statuses 0, 1
        // or 2.
        return WIFEXITED(Status) ? WEXITSTATUS(Status) : -1;
    }

    std::string Folder, Out, Err;
};

TEST_F(Vuxasm_Program, Assembles_The_8080_Program_To_Its_Bytes) {
    if (!Have_I8080()) GTEST_SKIP() << "the I8080 component is not built";
    ASSERT_EQ(Run("-o prog.bin '" + Program_8080 + ".asm'"), 0) << Err;
    EXPECT_EQ(Err, "");
    std::string Expected_Text;
    ASSERT_TRUE(Read_File(Program_8080 + ".bytes", Expected_Text));
    std::map<int64_t, uint8_t> Expected;
    std::string Problem;
    ASSERT_TRUE(Parse_Bytes(Expected_Text, Expected, Problem)) << Problem;
    // A raw image from the lowest to the highest byte, the gaps filled with 0.
    const std::string Image = Read("prog.bin");
    // Expected is an ordered map, so begin and rbegin are the lowest and highest addresses. For
    // example, bytes at 0x100 and 0x104 must give a 5-byte image with three zeros between them.
    const int64_t Low = Expected.begin()->first, High = Expected.rbegin()->first;
    ASSERT_EQ(static_cast<int64_t>(Image.size()), High - Low + 1);
    for (int64_t A = Low; A <= High; ++A) {
        auto It = Expected.find(A);
        ASSERT_EQ(static_cast<uint8_t>(Image[static_cast<size_t>(A - Low)]),
                  It == Expected.end() ? 0 : It->second)
            << "at " << std::hex << A;
    }
}

TEST_F(Vuxasm_Program, Reports_Errors_As_File_Line_And_Writes_No_Image) {
    Write("bad.asm", " .BYTE 1\n .BYTE 256\n .WARN ; careful\n .END\n");
    EXPECT_EQ(Run("--no-cpu bad.asm"), 1);
    EXPECT_THAT(Err, HasSubstr("bad.asm:2: error: Illegal word value\n"));
    EXPECT_THAT(Err, HasSubstr("bad.asm:3: warning: CAREFUL\n"));
    // bad.bin is the default image name made from the source name; its absence shows that any
    // error suppresses the image.
    EXPECT_FALSE(Exists("bad.bin"));
}

TEST_F(Vuxasm_Program, Warnings_Alone_Succeed) {
    Write("warn.asm", " .BYTE 1\n");
    EXPECT_EQ(Run("--no-cpu warn.asm"), 0);
    EXPECT_EQ(Err, "warn.asm:1: warning: Unexpected end of source\n");
    EXPECT_EQ(Read("warn.bin"), std::string(1, '\x01'));
}

TEST_F(Vuxasm_Program, Writes_Intel_Hex_With_Extended_Addresses) {
    Write("data.asm", " ORG 0FFFEH\n .BYTE 1,2,3\n .END\n");
    // ORG 0FFFEH puts 1 at FFFE, 2 at FFFF and 3 at 10000. The first record's checksum is
    // 02+FF+FE+00+01+02 = 0x202; the two's complement of its low byte 02 is FE.
    ASSERT_EQ(Run("--no-cpu -f hex data.asm"), 0) << Err;
    // Two bytes up to the end of the first 64 KiB, then segment 1 and one byte at 0000.
    EXPECT_EQ(Read("data.hex"), ":02FFFE000102FE\r\n"
                                ":020000040001F9\r\n"
                                ":0100000003FC\r\n"
                                ":00000001FF\r\n");
}

TEST_F(Vuxasm_Program, Writes_A_Listing_And_A_Symbol_File) {
    Write("lib.inc", " .BYTE 5\n");
    Write("list.asm", "START: .BYTE 1,2,3,4,5,6\n .INCLUDE 'lib.inc'\nLATE EQU 1234H\n"
                      " .WORD LATE\n .END\n");
    // The symbol file is sorted by name, so LATE comes before START. The listing shows at most
    // four bytes per line and puts the rest on a line of its own. Entering and leaving an include
    // adds a "; name" header, and an EQU line shows only the address.
    ASSERT_EQ(Run("--no-cpu -l list.lst -s list.sym -o list.img list.asm"), 0) << Err;
    EXPECT_EQ(Read("list.sym"), "LATE             1234\nSTART            0000\n");
    EXPECT_EQ(Read("list.lst"), "; list.asm\n"
                                "0000  01 02 03 04      1  START: .BYTE 1,2,3,4,5,6\n"
                                "0004  05 06\n"
                                "0006                   2   .INCLUDE 'lib.inc'\n"
                                "; lib.inc\n"
                                "0006  05               1   .BYTE 5\n"
                                "; list.asm\n"
                                "0007                   3  LATE EQU 1234H\n"
                                "0007  34 12            4   .WORD LATE\n"
                                "0009                   5   .END\n");
    // .WORD stores 1234H low byte first, as 34 12, after the six bytes and the included 05.
    EXPECT_EQ(Read("list.img"), std::string("\x01\x02\x03\x04\x05\x06\x05\x34\x12", 9));
}

TEST_F(Vuxasm_Program, Finds_Includes_Beside_The_Source_From_Another_Folder) {
    // The run starts in the test folder, not in src. The source asks for the unquoted name LIB.INC
    // while the file is Lib.Inc, so the lookup must search beside the source and ignore letter
    // case.
    ASSERT_EQ(mkdir(Path("src").c_str(), 0755), 0);
    Write("src/Lib.Inc", " .BYTE 7\n");
    Write("src/main.asm", " .INCLUDE LIB.INC\n .END\n");
    ASSERT_EQ(Run("--no-cpu -o out.bin src/main.asm"), 0) << Err;
    EXPECT_EQ(Read("out.bin"), "\x07");
}

TEST_F(Vuxasm_Program, Refuses_Bad_Usage_And_Missing_Libraries) {
    EXPECT_EQ(Run(""), 2);
    EXPECT_THAT(Err, HasSubstr("no source file"));
    EXPECT_EQ(Run("-f elf x.asm"), 2);
    EXPECT_EQ(Run("--bogus x.asm"), 2);
    Write("x.asm", " .END\n");
    EXPECT_EQ(Run("--cpu NoSuchCPU x.asm"), 1);
    EXPECT_THAT(Err, HasSubstr("Load failure for NoSuchCPU"));
    EXPECT_EQ(Run("missing.asm"), 1);
    EXPECT_THAT(Err, HasSubstr("cannot open missing.asm"));
    EXPECT_EQ(Run("--help"), 0);
    EXPECT_THAT(Out, HasSubstr("Usage: vuxasm"));
}

// Sources and command lines that must end in a clear refusal, or in the right first message:
// outputs that would overwrite an input or each other, messages on the line they are about,
// images too wide for a raw binary, sources that never end, include names without quotes.
struct TVuxasm_Case {
    const char* Name;
    std::vector<std::pair<std::string, std::string>> Files; // written before the run
    std::string Arguments;
    int Exit_Status;
    std::string First_Message; // first line on standard error ("" for none)
    std::string Absent;        // a file that must not have been written
    // The file "out" is compared only when this is non-empty.
    std::string Image;         // the expected output file "out" (when given)
};

// At 70000 characters this line is past the 65536-character limit named in the line_too_long
// message.
const std::string Long_Line(70000, 'A');

const TVuxasm_Case Vuxasm_Cases[] = {
    {"listing_over_source",
     {{"x.asm", " NOP\n END\n"}},
     "-l x.asm x.asm",
     2,
     "vuxasm: the listing x.asm is the source file; nothing written",
     "",
     ""},
    {"symbols_over_source",
     {{"x.asm", " NOP\n END\n"}},
     "-s x.asm x.asm",
     2,
     "vuxasm: the symbol file x.asm is the source file; nothing written",
     "",
     ""},
    {"image_over_source",
     {{"x.asm", " NOP\n END\n"}},
     "-o x.asm x.asm",
     2,
     "vuxasm: the output x.asm is the source file; nothing written",
     "",
     ""},
    {"source_by_other_path",
     {{"x.asm", " NOP\n END\n"}},
     "-o ./sub/../x.asm x.asm",
     2,
     "vuxasm: the output ./sub/../x.asm is the source file; nothing written",
     "",
     ""},
    {"image_and_listing_alike",
     {{"x.asm", " NOP\n END\n"}},
     "-o f -l ./f x.asm",
     2,
     "vuxasm: the output and the listing are both ./f; nothing written",
     "f",
     ""},
    {"listing_over_include",
     {{"x.asm", " .INCLUDE 'inc.asm'\n END\n"}, {"inc.asm", " NOP\n"}},
     "-o out -l inc.asm x.asm",
     2,
     "vuxasm: the listing inc.asm is the include file inc.asm; nothing written",
     "out",
     ""},
    {"error_on_second_line",
     {{"x.asm", " NOP\n MVI A,300\n END\n"}},
     "x.asm",
     1,
     "x.asm:2: error: Value out of range: 300",
     "x.bin",
     ""},
    {"error_on_first_line",
     {{"x.asm", " MVI A,300\n END\n"}},
     "x.asm",
     1,
     "x.asm:1: error: Value out of range: 300",
     "x.bin",
     ""},
    {"error_in_include",
     {{"x.asm", " NOP\n .INCLUDE 'sub/bad.asm'\n END\n"}, {"sub/bad.asm", "\n MVI B,999\n"}},
     "x.asm",
     1,
     "sub/bad.asm:2: error: Value out of range: 999",
     "x.bin",
     ""},
    {"raw_image_beyond_1_gib",
     {{"x.asm", " ORG 0\n DB 1\n ORG 7FFFFFFFH\n DB 2\n END\n"}},
     "-o out x.asm",
     1,
     "vuxasm: the image spans 2147483648 bytes (0000 to 7FFFFFFF), more than the 1 GiB a "
     "raw binary may hold; write Intel HEX (-f hex)",
     "out",
     ""},
    {"wide_image_as_hex",
     {{"x.asm", " ORG 0\n DB 1\n ORG 7FFFFFFFH\n DB 2\n END\n"}},
     "-f hex -o out x.asm",
     0,
     "",
     "",
     ":0100000001FE\r\n:020000047FFF7C\r\n:01FFFF0002FF\r\n:00000001FF\r\n"},
    {"device_as_source",
     {},
     "-o out /dev/zero",
     1,
     "vuxasm: /dev/zero is not a regular file",
     "out",
     ""},
    {"folder_as_source",
     {{"sub/x.asm", " END\n"}},
     "-o out sub",
     1,
     "vuxasm: sub is not a regular file",
     "out",
     ""},
    {"line_too_long",
     {{"x.asm", " NOP\n" + Long_Line + "\n END\n"}},
     "x.asm",
     1,
     "x.asm:2: error: Line longer than 65536 characters",
     "x.bin",
     ""},
    {"unquoted_include_path",
     {{"x.asm", " .INCLUDE sub/Data.asm ; a comment\n END\n"}, {"sub/Data.asm", " DB 7\n"}},
     "-o out x.asm",
     0,
     "",
     "",
     "\x07"},
};

class Vuxasm_Cases_Test : public Vuxasm_Program,
                          public testing::WithParamInterface<TVuxasm_Case> {};

// Every case skips without I8080, even those refused at argument checks, because several sources
// use 8080 instructions such as NOP and MVI.
TEST_P(Vuxasm_Cases_Test, Exits_With_The_Expected_Status_And_First_Message) {
    if (!Have_I8080()) GTEST_SKIP() << "the I8080 component is not built";
    const TVuxasm_Case& C = GetParam();
    for (const auto& [Name, Text] : C.Files) {
        const size_t Slash = Name.rfind('/');
        // The mkdir result is ignored: it fails harmlessly when an earlier file of the same case
        // already made the folder.
        if (Slash != std::string::npos) mkdir(Path(Name.substr(0, Slash)).c_str(), 0755);
        Write(Name, Text);
    }
    if (C.Arguments.find("./sub/") != std::string::npos) mkdir(Path("sub").c_str(), 0755);
    EXPECT_EQ(Run(C.Arguments), C.Exit_Status) << Err;
    // When Err is empty, find gives npos and substr returns the whole empty string, which matches
    // cases whose First_Message is "".
    EXPECT_EQ(Err.substr(0, Err.find('\n')), C.First_Message);
    // Inputs are never touched.
    for (const auto& [Name, Text] : C.Files)
        EXPECT_EQ(Read(Name), Text) << Name << " was changed";
    if (!C.Absent.empty()) {
        EXPECT_FALSE(Exists(C.Absent)) << C.Absent << " was written";
    }
    if (!C.Image.empty()) {
        EXPECT_EQ(Read("out"), C.Image);
    }
}

// Each case appears under its Name instead of a number, so a failure points straight at the row in
// Vuxasm_Cases.
INSTANTIATE_TEST_SUITE_P(Cases, Vuxasm_Cases_Test, testing::ValuesIn(Vuxasm_Cases),
                         [](const testing::TestParamInfo<TVuxasm_Case>& Info) {
                             return std::string(Info.param.Name);
                         });

TEST(Vuxasm_Library_Lookup, Resolves_Dll_Names_Case_And_Folders) {
    char Pattern[] = "/tmp/vuxasm_lib_XXXXXX";
    ASSERT_NE(mkdtemp(Pattern), nullptr);
    const std::string Folder = Pattern;
    std::ofstream(Folder + "/Fake.so") << "x";
    // "/nonexistent" comes first, which shows that a missing folder in the list is skipped rather
    // than ending the search. The name "fake" also finds Fake.so regardless of case.
    EXPECT_EQ(Find_Component_Library("fake", {"/nonexistent", Folder}), Folder + "/Fake.so");
    EXPECT_EQ(Find_Component_Library("FAKE.DLL", {Folder}), Folder + "/Fake.so");
    // This is a full path with a backslash separator and a .dll suffix, and the folder list is
    // empty. It resolves in its own folder to the .so file.
    EXPECT_EQ(Find_Component_Library(Folder + "\\fake.dll", {}), Folder + "/Fake.so");
    EXPECT_EQ(Find_Component_Library("other", {Folder}), "");
    std::remove((Folder + "/Fake.so").c_str());
    rmdir(Folder.c_str());
}

// The host's way: a stream that deposits each byte into the emulated memory, as the output
// streamer does, and a CPU component whose location the assembly moves.
class TMemory_Output final : public TCOM_Stream {
public:
    // _Memory is not owned; the TComponent_Library that loaded it keeps it alive while this stream
    // writes.
    explicit TMemory_Output(TComponent* Memory) : _Memory(Memory) {}
    tUEC Terminate() override {
        delete this;
        return {-1, 0};
    }
    // The read side is empty: At_End is always true and reads give Size 0, since the assembler
    // only writes to this stream.
    bool At_End() override { return true; }
    void Last_Error(tUEC& UEC) override { UEC = {0, 0}; }
    void Read(void*, int32_t& Size) override { Size = 0; }
    void Read_Line(void*, int32_t& Size) override { Size = 0; }
    // Seek only moves the address the next Write deposits at; the 32-bit Position is widened into
    // _Address.
    void Seek(int32_t Position) override { _Address = Position; }
    int32_t Size() override { return 0; }
    // Each byte goes into the memory component at the next address. For example, after
    // Seek(0x100), a 3-byte Write fills 0x100, 0x101 and 0x102.
    void Write(const void* Buffer, int32_t Size) override {
        const auto* Bytes = static_cast<const uint8_t*>(Buffer);
        for (int32_t I = 0; I < Size; ++I)
            _Memory->Write(_Address++, Bytes[I], 8, IO_Type_Memory);
    }
    void Write_Line(const char*) override {}
    virtual ~TMemory_Output() = default;

private:
    TComponent* _Memory;
    int64_t _Address = 0;
};

TEST_F(Vuxasm_Program, Gives_The_Same_Bytes_As_Assembling_Into_Emulated_Memory) {
    struct stat Info;
    if (!Have_I8080() || stat(VUX_BIN_DIR "/VUXMemory.so", &Info) != 0)
        GTEST_SKIP() << "the I8080 or VUXMemory component is not built";
    ASSERT_EQ(Run("-o prog.bin '" + Program_8080 + ".asm'"), 0) << Err;
    const std::string Image = Read("prog.bin");

    TCase_UI UI(VUX_SOURCE_DIR "/tests/assembler_master/cases_8080");
    TComponent_Library CPU, Memory;
    std::string Problem;
    ASSERT_TRUE(CPU.Load(VUX_BIN_DIR "/I8080.so", &UI, Problem)) << Problem;
    ASSERT_TRUE(Memory.Load(VUX_BIN_DIR "/VUXMemory.so", &UI, Problem)) << Problem;
    TText_Assembler_Status Status("program_8080.asm");
    {
        TVUX_Assembler Assembler(CPU.Component(), &UI);
        tUEC UEC{0, 0};
        TCOM_File_Stream* Source =
            Create_File_Stream((Program_8080 + ".asm").c_str(), UEC, tFile_Mode::Read_Only);
        ASSERT_NE(Source, nullptr);
        auto* Output = new TMemory_Output(Memory.Component());
        Assembler.Assemble(Source, Output, nullptr, &Status);
        Output->Terminate();
        // Backpatch gets a fresh stream whose address starts at 0 until it seeks, writing into the
        // same memory as the main output.
        auto* Patches = new TMemory_Output(Memory.Component());
        Assembler.Backpatch(&Status, Patches);
        Patches->Terminate();
        Source->Terminate();
    }
    EXPECT_EQ(Status.Get_Errors(), 0);
    // END START leaves the CPU at the start address.
    EXPECT_EQ(CPU.Component()->CPU()->Get_Current_Address(0, true), 0x100);
    for (size_t I = 0; I < Image.size(); ++I) {
        uint8_t Byte = 0;
        // Size is passed to Examine together with a one-byte buffer; the call must return Code 0
        // for every address the image covers.
        int32_t Size = 8;
        ASSERT_EQ(
            Memory.Component()->Examine(0x100 + static_cast<int64_t>(I), Size, &Byte, true).Code,
            0);
        ASSERT_EQ(Byte, static_cast<uint8_t>(Image[I])) << "at " << std::hex << 0x100 + I;
    }
}

} // namespace
