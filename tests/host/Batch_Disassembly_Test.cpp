// A batch run that prints the disassembly at its end: the lines the Disassembly page shows,
// from the master CPU's current address.
#include <sys/wait.h>

#include "host/core/Batch_Run.h"
#include "tests/host/Host_Test_Support.h"

namespace {

// Reads the whole file in binary mode into a string. A file that cannot be opened yields an empty
// string, so a missing output file compares as empty instead of failing here.
std::string Read_All(const std::string& Path) {
    std::ifstream In(Path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(In)), std::istreambuf_iterator<char>());
}

// The hello example's program: copies "HELLO, WORLD" to 0040h and halts.
const char Hello[] = "\x21\x12\x00\x11\x40\x00\x7E\xB7\xCA\x11\x00\x12\x23\x13\xC3\x06\x00\x76"
                     "HELLO, WORLD";

const char Machine[] = "LOAD \"VUXMemory.dll\" /NAME=RAM \"RANGE=0-FFFF BIN=hello.bin@0\"\n"
                       "LOAD I8080 /NAME=CPU\nDISCONNECT CPU \"DEFAULT MEMORY\"\nCONNECT CPU RAM\n"
                       "RADIX 16\nHIGH FFFF\n";

TEST(Batch_Disassembly_Test, The_Option_Takes_A_Number_Of_Lines) {
    // The count may follow the option as its own argument, before the @ script.
    tCommand_Line L = Parse_Command_Line({"--disassembly", "4", "@x.vux"});
    EXPECT_TRUE(L.Error.empty()) << L.Error;
    EXPECT_EQ(L.Disassembly_Lines, 4);
    // The count also takes the "=" form and the H suffix, so 10H reads as 16 lines.
    L = Parse_Command_Line({"--disassembly=10H"});
    EXPECT_EQ(L.Disassembly_Lines, 16);
    // With no option given the count is 0.
    EXPECT_EQ(Parse_Command_Line({}).Disassembly_Lines, 0);
    // A missing value, zero, a negative number, a word and 100001 are each refused. Every error
    // starts with the same prefix, checked by rfind at position 0.
    for (const std::vector<std::string>& Args : std::vector<std::vector<std::string>>{
             {"--disassembly"}, {"--disassembly", "0"}, {"--disassembly", "-3"},
             {"--disassembly", "many"}, {"--disassembly=100001"}}) {
        L = Parse_Command_Line(Args);
        EXPECT_EQ(L.Error.rfind("--disassembly needs", 0), 0u) << Args.back();
    }
    EXPECT_NE(Usage_Text().find("--disassembly N"), std::string::npos);
}

TEST(Batch_Disassembly_Test, The_Listing_Follows_The_CPU_After_The_Run) {
    if (!Have_Plugin("VUXMemory.so") || !Have_Plugin("I8080.so"))
        GTEST_SKIP() << "VUXMemory.so or I8080.so not built";
    TScratch_Folder Scratch;
    // The length-given constructor drops only the array's own terminator and keeps the NULs inside
    // the program. The appended '\0' then puts a zero byte after the text.
    Scratch.Write("hello.bin", std::string(Hello, sizeof Hello - 1) + '\0');
    Scratch.Write("still.vux", Machine);
    Scratch.Write("run.vux", std::string(Machine) + "RUN\n");
    struct tCase {
        const char* Script;
        const char* Expected;
    };
    // The still machine lists from address 0, where nothing has run yet. The run machine lists
    // from 0012h, the address after the HLT.
    const tCase Cases[] = {
        {"still.vux", "0000: 211200   LXI H,0012H\n0003: 114000   LXI D,0040H\n"
                      "0006: 7E       MOV A,M\n0007: B7       ORA A\n"},
        // Halted after the HLT at 0011h.
        {"run.vux", "0012: 48       MOV C,B\n0013: 45       MOV B,L\n0014: 4C       MOV C,H\n"
                    "0015: 4C       MOV C,H\n"},
    };
    for (const tCase& C : Cases) {
        SCOPED_TRACE(C.Script);
        const std::string Out = Scratch.Path + "/out.txt", Err = Scratch.Path + "/err.txt";
        // cd into the scratch folder lets the relative BIN=hello.bin resolve. VUX_CONFIG keeps the
        // settings file inside the scratch folder. Both output streams go to files that the checks
        // below read.
        const std::string Command = "cd '" + Scratch.Path + "' && VUX_CONFIG='" + Scratch.Path +
                                    "/VUX.cfg' '" VUX_BIN_DIR "/vux32' --batch --disassembly 4 @" +
                                    C.Script + " >'" + Out + "' 2>'" + Err + "'";
        const int Raw = std::system(Command.c_str());
        // std::system returns a wait status, so a normal exit is checked before WEXITSTATUS is
        // read.
        ASSERT_TRUE(WIFEXITED(Raw));
        EXPECT_EQ(WEXITSTATUS(Raw), 0) << Read_All(Err);
        EXPECT_EQ(Read_All(Out), C.Expected);
    }
}

} // namespace
