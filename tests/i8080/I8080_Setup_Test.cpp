// The CPU's set-up string read by its logic library alone: what each option stores, the one
// wording of every ignored option, and the README's option table.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "I8080_Setup.h"
#include "tests/support/Readme_Table.h"

namespace {

// The one wording of every rejected option: its text quoted as given, followed by the accepted
// forms.
std::string Ignored(const std::string& Option) {
    return "set-up option \"" + Option + "\" ignored (RST=0..7, CLOCK=kHz, DIRECT=0|1)";
}

// An empty optional means that option was never stored. Warnings are listed in the order the
// options appear.
struct TCase {
    const char* Text;
    std::optional<int64_t> Rst, Clock_kHz, Direct;
    std::vector<std::string> Warnings;
};
// Lets gtest print a failing case as its quoted text.
inline void PrintTo(const TCase& C, std::ostream* Out) { *Out << '"' << C.Text << '"'; }

class I8080_Setup : public ::testing::TestWithParam<TCase> {};

TEST_P(I8080_Setup, Stores_The_Good_Options_And_Words_Each_Ignored_One) {
    const TCase& C = GetParam();
    TI8080_Setup Setup;
    std::vector<std::string> Warnings;
    // The reader returns true exactly when it produced no warnings.
    EXPECT_EQ(Read_I8080_Setup(C.Text, Setup, Warnings), C.Warnings.empty());
    EXPECT_EQ(Warnings, C.Warnings);
    EXPECT_EQ(Setup.Rst, C.Rst);
    EXPECT_EQ(Setup.Clock_kHz, C.Clock_kHz);
    EXPECT_EQ(Setup.Direct, C.Direct);
}

// Options may be separated by commas, semicolons, tabs or blanks, and their names ignore case. A
// later duplicate wins (RST=2 RST=5 stores 5). One plus sign is accepted. CLOCK is capped at
// 2147483647. An unclosed quote makes "RST=1 X='a" a single ignored option, so RST is not stored.
INSTANTIATE_TEST_SUITE_P(
    Cases, I8080_Setup,
    ::testing::Values(
        TCase{"", {}, {}, {}, {}}, TCase{"RST=3, CLOCK=4000", 3, 4000, {}, {}},
        TCase{"rst=0;direct=0\tClock=0", 0, 0, 0, {}},
        TCase{"DIRECT=1 CLOCK=2147483647 RST=2 RST=5", 5, 2147483647, 1, {}},
        TCase{"CLOCK=+3 RST=+-0", {}, 3, {}, {Ignored("RST=+-0")}},
        TCase{"RST=9 SPEED=1 CLOCK=1000", {}, 1000, {}, {Ignored("RST=9"), Ignored("SPEED=1")}},
        TCase{"CLOCK DIRECT=1", {}, {}, 1, {Ignored("CLOCK")}},
        TCase{"=5 RST= CLOCK=x", {}, {}, {}, {Ignored("=5"), Ignored("RST="), Ignored("CLOCK=x")}},
        TCase{"DIRECT=2 CLOCK=2147483648 CLOCK=-1",
              {},
              {},
              {},
              {Ignored("DIRECT=2"), Ignored("CLOCK=2147483648"), Ignored("CLOCK=-1")}},
        TCase{"RST=1 X='a", {}, {}, {}, {Ignored("RST=1 X='a")}}),
    [](const ::testing::TestParamInfo<TCase>& Info) {
        // gtest names allow only letters, digits and underscores. The index prefix keeps them
        // unique, so the empty text gives "0_".
        std::string Name = std::to_string(Info.index) + "_";
        for (const char* P = Info.param.Text; *P != '\0'; ++P)
            if (std::isalnum(static_cast<unsigned char>(*P))) Name += *P;
        return Name;
    });

TEST(I8080_Setup_Table, Readme_Lists_The_Options) {
    // The README's option table must match the options the library reports.
    Expect_Readme_Lists_Options("devices/i8080/README.md", I8080_Setup_Options());
}

} // namespace
