// Golden tests of the master assembler: every NAME.asm of cases/ (no CPU, the macro
// processor) and of cases_8080/ (the I8080 component's assembler) is assembled and its bytes
// and messages compared with NAME.bytes and NAME.messages beside it, and its listing with
// NAME.listing where there is one. Adding a case is adding files.
#include <dirent.h>

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Golden.h"
#include "assembler/vuxasm/Vuxasm.h"

namespace {

// VUX_SOURCE_DIR is joined to the literal by string-literal concatenation, so it must expand to a
// string literal.
const std::string Cases_Folder = VUX_SOURCE_DIR "/tests/assembler_master/cases";
const std::string Cases_8080_Folder = VUX_SOURCE_DIR "/tests/assembler_master/cases_8080";

// Returns the base names of the folder's .asm files. They are sorted because readdir gives no
// fixed order, which keeps test indices stable. A missing folder yields no cases.
std::vector<std::string> Case_Names(const std::string& Folder) {
    std::vector<std::string> Names;
    if (DIR* D = opendir(Folder.c_str())) {
        while (const dirent* E = readdir(D)) {
            const std::string Name = E->d_name;
            // The size check excludes a file named exactly ".asm", which would give an empty case
            // name.
            if (Name.size() > 4 && Name.ends_with(".asm"))
                Names.push_back(Name.substr(0, Name.size() - 4));
        }
        closedir(D);
    }
    std::sort(Names.begin(), Names.end());
    return Names;
}

// GoogleTest test names may hold only letters, digits and underscores, so every other character
// becomes "_". For example, "mac-1.x" becomes "mac_1_x".
std::string Test_Name(const testing::TestParamInfo<std::string>& Info) {
    std::string Name = Info.param;
    for (char& C : Name)
        if (!isalnum(static_cast<unsigned char>(C))) C = '_';
    return Name;
}

// The ASSERTs return from Check_Case only. Missing or malformed expected files stop the case
// before anything is assembled.
void Check_Case(const std::string& Folder, const std::string& Name, TComponent* CPU) {
    std::string Expected_Bytes_Text, Expected_Messages_Text;
    ASSERT_TRUE(Read_File(Folder + "/" + Name + ".bytes", Expected_Bytes_Text))
        << Name << ".bytes is missing";
    ASSERT_TRUE(Read_File(Folder + "/" + Name + ".messages", Expected_Messages_Text))
        << Name << ".messages is missing";
    std::map<int64_t, uint8_t> Expected_Bytes;
    std::string Problem;
    ASSERT_TRUE(Parse_Bytes(Expected_Bytes_Text, Expected_Bytes, Problem))
        << Name << ".bytes: " << Problem;

    const TAssembly_Result Result = Assemble_File(Folder, Name + ".asm", CPU);
    // Both sides pass through Bytes_Text, so the expected file's line layout does not matter, and
    // a mismatch shows as readable hexadecimal.
    EXPECT_EQ(Bytes_Text(Result.Bytes), Bytes_Text(Expected_Bytes)) << "bytes of " << Name;
    std::string Messages;
    for (const std::string& M : Result.Messages)
        Messages += M + "\n";
    std::string Expected;
    // Text_Lines removes CRs and trailing blank lines from the expected file before each message
    // is given a newline, matching how the actual messages are joined.
    for (const std::string& M : Text_Lines(Expected_Messages_Text))
        Expected += M + "\n";
    EXPECT_EQ(Messages, Expected) << "messages of " << Name;
    std::string Expected_Listing;
    // The listing file is optional and, when present, must match byte for byte.
    if (Read_File(Folder + "/" + Name + ".listing", Expected_Listing)) {
        EXPECT_EQ(Result.Listing, Expected_Listing) << "listing of " << Name;
    }
}

class Master_Golden : public testing::TestWithParam<std::string> {};

TEST_P(Master_Golden, Matches_Expected_Bytes_And_Messages) {
    Check_Case(Cases_Folder, GetParam(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Cases, Master_Golden, testing::ValuesIn(Case_Names(Cases_Folder)),
                         Test_Name);

class I8080_Golden : public testing::TestWithParam<std::string> {
protected:
    // GTEST_SKIP in SetUp skips the test body, so the I8080 cases are skipped rather than failed
    // when the shared library cannot be loaded.
    void SetUp() override {
        const std::string Path = VUX_BIN_DIR "/I8080.so";
        std::string Problem;
        if (!_Library.Load(Path, &_UI, Problem))
            GTEST_SKIP() << "the I8080 component is not available: " << Problem;
    }
    TBase_UI_Interface _UI;
    TComponent_Library _Library;
};

TEST_P(I8080_Golden, Matches_Expected_Bytes_And_Messages) {
    Check_Case(Cases_8080_Folder, GetParam(), _Library.Component());
}

INSTANTIATE_TEST_SUITE_P(Cases, I8080_Golden, testing::ValuesIn(Case_Names(Cases_8080_Folder)),
                         Test_Name);
// An empty or missing cases folder instantiates no tests. These lines keep GoogleTest from
// reporting that as an error.
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(I8080_Golden);
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(Master_Golden);

} // namespace
