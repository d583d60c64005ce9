// The board's set-up string read by its logic library alone, without a window or a host: the
// options each string gives, the exact wording of every mistake, and the README's table.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Orvik_Setup.h"
#include "tests/support/Readme_Table.h"

namespace {

// An option written short: "T1:name", "T2:name", "S:81", "K:0D", "KS:text", "D:text".
std::string Short(const tOrvik_Option& O) {
    auto Hex = [](uint8_t V) {
        const char* Digits = "0123456789ABCDEF";
        return std::string{Digits[V >> 4], Digits[V & 15]};
    };
    switch (O.Kind) {
    case tOrvik_Option::Tape: return "T" + std::to_string(O.Tape_Number) + ":" + O.Text;
    case tOrvik_Option::Sense: return "S:" + Hex(O.Value);
    case tOrvik_Option::Keys: return "KS:" + O.Text;
    case tOrvik_Option::Key: return "K:" + Hex(O.Value);
    case tOrvik_Option::Display: return "D:" + O.Text;
    }
    return "?";
}

struct TCase {
    const char* Text;
    std::vector<std::string> Options; // what a good string gives, short
    std::vector<std::string> Errors;  // what a bad one says
};
inline void PrintTo(const TCase& C, std::ostream* Out) { *Out << '"' << C.Text << '"'; }

class Orvik_Setup_Read : public ::testing::TestWithParam<TCase> {};

TEST_P(Orvik_Setup_Read, Gives_The_Options_Or_Words_The_Mistakes) {
    const TCase& C = GetParam();
    std::vector<tOrvik_Option> Options = {tOrvik_Option{}};
    std::vector<std::string> Errors = {"left from before"};
    EXPECT_EQ(Parse_Orvik_Setup(C.Text, Options, Errors), C.Errors.empty());
    std::vector<std::string> Got;
    for (const tOrvik_Option& O : Options)
        Got.push_back(Short(O));
    EXPECT_EQ(Got, C.Options);
    EXPECT_EQ(Errors, C.Errors);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Orvik_Setup_Read,
    ::testing::Values(
        TCase{"", {}, {}},
        TCase{"sense 81, tape1 'Games.tap' KEYS \"it's\" key 13. KEY 0D",
              {"S:81", "T1:Games.tap", "KS:it's", "K:0D", "K:0D"},
              {}},
        TCase{"TAPE2 '/tmp/a b.tap' DISPLAY 'CURSOR SOLID' SENSE 0b10000001 KEY 201Q",
              {"T2:/tmp/a b.tap", "D:CURSOR SOLID", "S:81", "K:81"},
              {}},
        TCase{"KEYS ''", {"KS:"}, {}},
        // Commas separate like blanks (the README's own example).
        TCase{"TAPE1 'basic.tap', KEYS 'XEQ', KEY 0D", {"T1:basic.tap", "KS:XEQ", "K:0D"}, {}},
        TCase{"KEY ,", {}, {"KEY needs a hexadecimal value from 0 to FF, found ,"}},
        TCase{"SENSE 100 KEY",
              {},
              {"SENSE needs a hexadecimal value from 0 to FF, found 100",
               "KEY needs a hexadecimal value from 0 to FF"}},
        TCase{"SENSE 101B", {}, {"SENSE needs a hexadecimal value from 0 to FF, found 101B"}},
        TCase{"SENSE 'a'", {}, {"SENSE needs a hexadecimal value from 0 to FF, found 'a'"}},
        // An unknown keyword's values belong to the same mistake, up to the next keyword.
        TCase{"FROB 1 'x' 2 SENSE 1 BLAH", {}, {"unknown option FROB", "unknown option BLAH"}},
        TCase{"TAPE1 prog", {}, {"TAPE1 needs its text in quotes, found PROG"}},
        TCase{"TAPE2 ''", {}, {"TAPE2 needs a file name"}},
        TCase{"KEYS", {}, {"KEYS needs its text in quotes"}},
        // A text takes its token alone: a "." after it is a token of its own.
        TCase{"DISPLAY abc. KEY 1",
              {},
              {"DISPLAY needs its text in quotes, found ABC", "unknown option ."}},
        TCase{"KEYS 'unclosed", {}, {"unclosed quote after KEYS: 'unclosed"}},
        TCase{"KEY 1 'open", {}, {"unclosed quote: 'open"}}),
    [](const ::testing::TestParamInfo<TCase>& Info) {
        std::string Name = std::to_string(Info.index) + "_";
        for (const char* P = Info.param.Text; *P != '\0' && Name.size() < 40; ++P)
            if (std::isalnum(static_cast<unsigned char>(*P))) Name += *P;
        return Name;
    });

TEST(Orvik_Setup, Readme_Lists_The_Options) {
    Expect_Readme_Lists_Options("devices/orvik/README.md", Orvik_Setup_Options());
}

} // namespace
