// The default memory's set-up string read by its logic library alone: the options a good string
// gives, in order, the exact wording of every mistake, and the README's option table.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Memory_Setup.h"
#include "tests/support/Readme_Table.h"

namespace memory_test {
namespace {

// The string mixes every separator the reader accepts (comma, semicolon, blank), keys in any case,
// a 0x prefix together with an h suffix, a quoted file name holding a blank, and a latency with a
// trailing period that still reads as 150.
TEST(Memory_Setup_Reader, Keeps_Every_Option_In_Order_As_Written) {
    std::vector<TMemory_Option> Options;
    // Errors starts with a stale entry, so Errors.empty() below passes only if Parse_Setup clears
    // the vector before reading.
    std::vector<std::string> Errors = {"left from before"};
    ASSERT_TRUE(Parse_Setup("range=0x2000-2FFFh, ROM=2800-2FFF;hex='a b.hex'@10 "
                            "Read_Latency=150. BIN=x.bin RAM=-1-0 ROM=1-2",
                            Options, Errors));
    EXPECT_TRUE(Errors.empty());
    // TWant mirrors the fields of TMemory_Option; a field the kind does not use must stay at zero
    // or empty, for example File for a Range option.
    struct TWant {
        TMemory_Option::tKind Kind;
        const char* Text;
        int64_t Low, High;
        const char* File;
        bool Has_Address;
        int64_t Address;
        int32_t Value;
    };
    // Text keeps each option exactly as written, without its separator. In "RAM=-1-0" the first
    // '-' after '=' is a sign, giving Low -1 and High 0.
    const TWant Want[] = {
        {TMemory_Option::Range, "range=0x2000-2FFFh", 0x2000, 0x2FFF, "", false, 0, 0},
        {TMemory_Option::Read_Only, "ROM=2800-2FFF", 0x2800, 0x2FFF, "", false, 0, 0},
        {TMemory_Option::Load_Hex, "hex='a b.hex'@10", 0, 0, "a b.hex", true, 0x10, 0},
        {TMemory_Option::Read_Latency, "Read_Latency=150.", 0, 0, "", false, 0, 150},
        {TMemory_Option::Load_Binary, "BIN=x.bin", 0, 0, "x.bin", false, 0, 0},
        {TMemory_Option::Read_Write, "RAM=-1-0", -1, 0, "", false, 0, 0},
        {TMemory_Option::Read_Only, "ROM=1-2", 1, 2, "", false, 0, 0}, // twice is no mistake
    };
    // ASSERT rather than EXPECT, so the loop never reads past the end of Want.
    ASSERT_EQ(Options.size(), std::size(Want));
    for (size_t I = 0; I < Options.size(); ++I) {
        SCOPED_TRACE(Want[I].Text);
        EXPECT_EQ(Options[I].Kind, Want[I].Kind);
        EXPECT_EQ(Options[I].Text, Want[I].Text);
        EXPECT_EQ(Options[I].Low, Want[I].Low);
        EXPECT_EQ(Options[I].High, Want[I].High);
        EXPECT_EQ(Options[I].File, Want[I].File);
        EXPECT_EQ(Options[I].Has_Address, Want[I].Has_Address);
        EXPECT_EQ(Options[I].Address, Want[I].Address);
        EXPECT_EQ(Options[I].Value, Want[I].Value);
    }
}

// Errors holds the exact messages, in the order the reader must give them.
struct TBad_Case {
    const char* Text;
    std::vector<std::string> Errors;
};
// Lets gtest print a failing case as its quoted set-up text.
inline void PrintTo(const TBad_Case& C, std::ostream* Out) { *Out << '"' << C.Text << '"'; }

class Memory_Setup_Bad : public ::testing::TestWithParam<TBad_Case> {};

// Options starts with one element, so the test proves that a failed read leaves it empty rather
// than partly filled.
TEST_P(Memory_Setup_Bad, Words_Each_Mistake_And_Gives_No_Options) {
    const TBad_Case& C = GetParam();
    std::vector<TMemory_Option> Options(1);
    std::vector<std::string> Errors = {"left from before"};
    EXPECT_FALSE(Parse_Setup(C.Text, Options, Errors));
    EXPECT_EQ(Errors, C.Errors);
    EXPECT_TRUE(Options.empty());
}

// The unclosed quote gives a single message for the whole string, and the last case shows that
// reading goes on after a mistake, reporting all three mistakes in order.
INSTANTIATE_TEST_SUITE_P(
    Cases, Memory_Setup_Bad,
    ::testing::Values(
        TBad_Case{"RANGE=1000-1FFF bogus=1", {"\"bogus=1\": unknown option BOGUS"}},
        TBad_Case{"FOO RAM=0-1", {"\"FOO\": not of the form KEY=VALUE"}},
        TBad_Case{"RANGE=1000", {"\"RANGE=1000\": not an address range low-high"}},
        TBad_Case{"ROM=2000-1000", {"\"ROM=2000-1000\": the low address is above the high one"}},
        TBad_Case{"RANGE=1-10000000000000000",
                  {"\"RANGE=1-10000000000000000\": not an address range low-high"}},
        TBad_Case{"LOAD=", {"\"LOAD=\": no file name"}},
        TBad_Case{"LOAD=a.bin@zz", {"\"LOAD=a.bin@zz\": \"zz\" is not an address"}},
        TBad_Case{"BIN='a b.bin'x",
                  {"\"BIN='a b.bin'x\": unexpected text after the quoted file name"}},
        TBad_Case{"WRITE_LATENCY=3000000000",
                  {"\"WRITE_LATENCY=3000000000\": not a latency in nanoseconds (0 to "
                   "2147483647)"}},
        TBad_Case{"RANGE=0-FF LOAD='unclosed.bin@100", {"a quote is not closed"}},
        TBad_Case{"X=1 READ_LATENCY=-5 Y",
                  {"\"X=1\": unknown option X",
                   "\"READ_LATENCY=-5\": not a latency in nanoseconds (0 to 2147483647)",
                   "\"Y\": not of the form KEY=VALUE"}}),
    [](const ::testing::TestParamInfo<TBad_Case>& Info) {
        // Test names may hold only letters, digits and '_', so only the alphanumeric characters of
        // Text are kept; the index in front keeps names unique, for example
        // "0_RANGE10001FFFbogus1".
        std::string Name = std::to_string(Info.index) + "_";
        for (const char* P = Info.param.Text; *P != '\0'; ++P)
            if (std::isalnum(static_cast<unsigned char>(*P))) Name += *P;
        return Name;
    });

TEST(Memory_Setup_Reader, Readme_Lists_The_Options) {
    Expect_Readme_Lists_Options("devices/memory/README.md", Memory_Setup_Options());
}

} // namespace
} // namespace memory_test
