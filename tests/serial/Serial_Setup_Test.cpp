// The cable's set-up string read by its logic library alone, without a window or a host: what
// each option stores, the exact wording of every mistake, and the README's option table.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Serial_Setup.h"
#include "tests/support/Readme_Table.h"

namespace {

using tLine = TSerial_Options::tLine;
using tPrinter = TSerial_Options::tPrinter;

// One accepted set-up string and the fields it must produce; a Baud of 0 stands for "no BAUD
// option", because the test expects Has_Baud to be false exactly when Baud is 0.
struct TGood_Case {
    const char* Text;
    tLine Line;
    const char* Device;
    tPrinter Printer;
    const char* Printer_File;
    int32_t Baud; // 0: not given
};
// Google Test uses this overload to print a failing parameter, so a report shows the quoted input
// text instead of the struct's raw bytes.
inline void PrintTo(const TGood_Case& C, std::ostream* Out) { *Out << '"' << C.Text << '"'; }

class Serial_Setup_Good : public ::testing::TestWithParam<TGood_Case> {};

TEST_P(Serial_Setup_Good, Stores_What_It_Says) {
    const TGood_Case& C = GetParam();
    TSerial_Options Options;
    std::vector<std::string> Errors;
    // ASSERT stops the case at a failed parse, so the field checks below run only on a successful
    // one; the message shows the first error, if there is one.
    ASSERT_TRUE(Parse_Serial_Setup(C.Text, Options, Errors)) << (Errors.empty() ? "" : Errors[0]);
    EXPECT_TRUE(Errors.empty());
    EXPECT_EQ(Options.Line, C.Line);
    EXPECT_EQ(Options.Device, C.Device);
    EXPECT_EQ(Options.Printer, C.Printer);
    EXPECT_EQ(Options.Printer_File, C.Printer_File);
    EXPECT_EQ(Options.Has_Baud, C.Baud != 0);
    EXPECT_EQ(Options.Baud, C.Baud);
}

// The cases show that an empty string or one of bare separators sets nothing, that keys and
// keywords ignore case, and that DEVICE turns backslashes into slashes. Quotes keep spaces and
// make 'NONE' a file name rather than the NONE keyword. Spaces, commas and semicolons all separate
// options.
INSTANTIATE_TEST_SUITE_P(
    Cases, Serial_Setup_Good,
    ::testing::Values(TGood_Case{"", tLine::Unset, "", tPrinter::Unset, "", 0},
                      TGood_Case{" ,; ", tLine::Unset, "", tPrinter::Unset, "", 0},
                      TGood_Case{"line=pty", tLine::Pty, "", tPrinter::Unset, "", 0},
                      TGood_Case{"LINE=None;Baud=300", tLine::None, "", tPrinter::Unset, "", 300},
                      TGood_Case{"DEVICE=\\dev\\ttyUSB0 BAUD=4000000", tLine::Device,
                                 "/dev/ttyUSB0", tPrinter::Unset, "", 4000000},
                      TGood_Case{"PRINTER='/tmp/sol printer.txt'", tLine::Unset, "", tPrinter::File,
                                 "/tmp/sol printer.txt", 0},
                      TGood_Case{"PRINTER='NONE'", tLine::Unset, "", tPrinter::File, "NONE", 0},
                      TGood_Case{"printer=none", tLine::Unset, "", tPrinter::None, "", 0},
                      TGood_Case{"PRINTER=Ask, LINE=PTY", tLine::Pty, "", tPrinter::Ask, "", 0}),
    [](const ::testing::TestParamInfo<TGood_Case>& Info) {
        // Each test name is the index plus the letters and digits of the input, e.g. case 2
        // "line=pty" becomes "2_linepty". The index keeps names unique and non-empty, so ""
        // becomes "0_".
        std::string Name = std::to_string(Info.index) + "_";
        for (const char* P = Info.param.Text; *P != '\0'; ++P)
            if (std::isalnum(static_cast<unsigned char>(*P))) Name += *P;
        return Name;
    });

// Errors holds every message the parser must give, in order.
struct TBad_Case {
    const char* Text;
    std::vector<std::string> Errors;
};
inline void PrintTo(const TBad_Case& C, std::ostream* Out) { *Out << '"' << C.Text << '"'; }

class Serial_Setup_Bad : public ::testing::TestWithParam<TBad_Case> {};

TEST_P(Serial_Setup_Bad, Words_Each_Mistake_And_Keeps_The_Options) {
    const TBad_Case& C = GetParam();
    TSerial_Options Options;
    // Both outputs are given earlier contents, so the test can tell whether the parser clears or
    // keeps them.
    Options.Baud = 1234; // what was there before stays
    std::vector<std::string> Errors = {"left from before"};
    EXPECT_FALSE(Parse_Serial_Setup(C.Text, Options, Errors));
    // Errors must equal the case's list exactly, so "left from before" is gone: the parser
    // replaces the list rather than adding to it. Options keep their earlier values even when some
    // options in the string were valid, such as LINE=PTY in the last case.
    EXPECT_EQ(Errors, C.Errors);
    EXPECT_EQ(Options.Baud, 1234);
    EXPECT_EQ(Options.Line, tLine::Unset);
    EXPECT_EQ(Options.Printer, tPrinter::Unset);
}

// BAUD=0 is out of range but still counts as given, so the second BAUD reports "given twice". An
// unclosed quote produces a single message about the whole "set-up string", with no message for
// each option.
INSTANTIATE_TEST_SUITE_P(
    Cases, Serial_Setup_Bad,
    ::testing::Values(
        TBad_Case{"SPEED=9600 PRINTER=x",
                  {"set-up option \"SPEED=9600\": unknown option (known: LINE, DEVICE, PRINTER, "
                   "BAUD)"}},
        TBad_Case{"PTY =PTY",
                  {"set-up option \"PTY\": expected KEY=VALUE",
                   "set-up option \"=PTY\": expected KEY=VALUE"}},
        TBad_Case{"LINE='PTY'",
                  {"set-up option \"LINE='PTY'\": LINE is PTY or NONE (use DEVICE=path for a "
                   "terminal device)"}},
        TBad_Case{"BAUD=0 BAUD=x",
                  {"set-up option \"BAUD=0\": BAUD is a decimal rate from 1 to 4000000",
                   "set-up option \"BAUD=x\": BAUD is given twice"}},
        TBad_Case{"DEVICE=",
                  {"set-up option \"DEVICE=\": DEVICE needs the path of a terminal "
                   "device"}},
        TBad_Case{"PRINTER=''",
                  {"set-up option \"PRINTER=''\": PRINTER needs a file name, NONE "
                   "or ASK"}},
        // The line is taken by LINE even when its value is bad.
        TBad_Case{"LINE=TCP DEVICE=/dev/ttyS0",
                  {"set-up option \"LINE=TCP\": LINE is PTY or NONE (use DEVICE=path for a "
                   "terminal device)",
                   "set-up option \"DEVICE=/dev/ttyS0\": LINE and DEVICE cannot be used "
                   "together"}},
        TBad_Case{"DEVICE='a b'c",
                  {"set-up option \"DEVICE='a b'c\": text after the closing "
                   "quote"}},
        TBad_Case{"PRINTER=a'b'", {"set-up option \"PRINTER=a'b'\": a quote inside a value"}},
        TBad_Case{"LINE=PTY PRINTER='x",
                  {"set-up string \"LINE=PTY PRINTER='x\": a quote is not closed"}}),
    [](const ::testing::TestParamInfo<TBad_Case>& Info) {
        // The naming is the same as for the good cases, e.g. case 1 "PTY =PTY" becomes "1_PTYPTY".
        std::string Name = std::to_string(Info.index) + "_";
        for (const char* P = Info.param.Text; *P != '\0'; ++P)
            if (std::isalnum(static_cast<unsigned char>(*P))) Name += *P;
        return Name;
    });

// Checks the option table in the serial device's README against the names that
// Serial_Setup_Options() returns.
TEST(Serial_Setup, Readme_Lists_The_Options) {
    Expect_Readme_Lists_Options("devices/serial/README.md", Serial_Setup_Options());
}

} // namespace
