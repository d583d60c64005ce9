// The set-up string reader on a small table read in both syntaxes: what each option stores,
// every kind of mistake in the device's own words, numbers with radix suffixes, and the
// README table printed from the rows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "component/Setup_Reader.h"

namespace {

// Port starts at -1 so a case can show that a refused PORT stored nothing.
struct tSettings {
    int64_t Port = -1;
    std::string Title;
    bool Clear = false;
};

// Reads PORT in hex within the row's Low and High; on refusal the reason says "has no value" when
// V.Given is false and "out of range" with the text otherwise.
bool Read_Port(const tSetup_Value& V, const tSetup_Option<tSettings>& O, tSettings& S,
               std::string& Why) {
    if (Setup_Number(V.Text, 16, O.Low, O.High, S.Port)) return true;
    Why =
        std::string(O.Keyword) + (V.Given ? " is out of range, found " + V.Text : " has no value");
    return false;
}

// Refuses an unclosed quote with its own reason and stores nothing; otherwise stores the text with
// its quotes taken off.
bool Read_Title(const tSetup_Value& V, const tSetup_Option<tSettings>&, tSettings& S,
                std::string& Why) {
    if (V.Unclosed) {
        Why = "unclosed quote in " + V.Text;
        return false;
    }
    S.Title = V.Unquoted();
    return true;
}

// PORT takes 0 to 0xFF; TITLE takes one token; CLEAR takes no argument and sets Clear through
// Set_Flag. The shown readers use Low and High only for PORT.
constexpr tSetup_Option<tSettings> Options[] = {
    {"PORT", Read_Port, 0, 0xFF, "the control port"},
    {"TITLE", Read_Title, 0, 0, "the window's title", tSetup_Argument::Token},
    {"CLEAR", Set_Flag<tSettings, &tSettings::Clear>, 0, 0, "blanks the screen",
     tSetup_Argument::None},
};

struct TCase {
    const char* Text;
    int64_t Port;
    const char* Title;
    bool Clear;
    std::vector<std::string> Errors;
};

// Ok must be true exactly when no errors are expected, and every field is compared even after
// errors, showing what was stored.
void Check(tSetup_Syntax Syntax, const tSetup_Messages& Messages, const TCase& Case) {
    tSettings S;
    tSetup_Errors Errors;
    const bool Ok = Read_Setup<tSettings>(Case.Text, Syntax, Options, Messages, S, Errors);
    EXPECT_EQ(Ok, Case.Errors.empty()) << Case.Text;
    EXPECT_EQ(Errors, Case.Errors) << Case.Text;
    EXPECT_EQ(S.Port, Case.Port) << Case.Text;
    EXPECT_EQ(S.Title, Case.Title) << Case.Text;
    EXPECT_EQ(S.Clear, Case.Clear) << Case.Text;
}

// Keywords match in any case, and comma, semicolon and space all separate. Of "PORT=1F PORT=20"
// the first is kept, the second reported. 100 exceeds 0xFF. A bare CLEAR is refused in this
// syntax. An unclosed quote reports the whole string and stores nothing.
TEST(Setup_Reader, Key_Equals_Value_Reads_Options_And_Words_Mistakes) {
    const TCase Cases[] = {
        {"port=1F,Title='Two words'; CLEAR=x", 0x1F, "Two words", true, {}},
        {"", -1, "", false, {}},
        {"PORT=1F PORT=20", 0x1F, "", false, {"set-up option \"PORT=20\": PORT is given twice"}},
        {"PORT=100 SPEED=3 CLEAR",
         -1,
         "",
         false,
         {"set-up option \"PORT=100\": PORT is out of range, found 100",
          "set-up option \"SPEED=3\": unknown option (known: PORT, TITLE, CLEAR)",
          "set-up option \"CLEAR\": expected KEY=VALUE"}},
        {"=5 PORT=",
         -1,
         "",
         false,
         {"set-up option \"=5\": expected KEY=VALUE",
          "set-up option \"PORT=\": PORT has no value"}},
        {"TITLE='open PORT=1",
         -1,
         "",
         false,
         {"set-up string \"TITLE='open PORT=1\": a quote is not closed"}},
    };
    for (const TCase& Case : Cases)
        Check(tSetup_Syntax::Key_Equals_Value, {}, Case);
}

// {key}, {why} and {option} in the messages take the keyword, the row's reason and the option's
// text. Skip_After_Unknown passes over 3, 4 and 'x' until PORT. "31." is decimal and "12H" hex. An
// unquoted token comes back upper-cased, giving "X".
TEST(Setup_Reader, Keyword_Then_Value_Reads_Tokens_And_Words_Mistakes) {
    tSetup_Messages Messages;
    Messages.Unknown = "unknown option {key}";
    Messages.Bad_Value = "{why}";
    Messages.Unclosed_Quote = "unclosed quote: {option}";
    Messages.Skip_After_Unknown = true;
    const TCase Cases[] = {
        {"port 1f title 'Mixed Case' clear", 0x1F, "Mixed Case", true, {}},
        {"PORT 31. TITLE \"it's\"", 31, "it's", false, {}},
        {"PORT 12H", 0x12, "", false, {}},
        {"SPEED 3 4 'x' PORT 2", 2, "", false, {"unknown option SPEED"}},
        {"PORT", -1, "", false, {"PORT has no value"}},
        {"PORT 1FF CLEAR", -1, "", true, {"PORT is out of range, found 1FF"}},
        {"TITLE 'open", -1, "", false, {"unclosed quote in 'open"}},
        {"CLEAR 'open", -1, "", true, {"unclosed quote: 'open"}},
        // A number's point joins it; a token row takes its token alone.
        {"TITLE x. PORT 10.", 10, "X", false, {"unknown option ."}},
    };
    for (const TCase& Case : Cases)
        Check(tSetup_Syntax::Keyword_Then_Value, Messages, Case);

    // A device that takes stray punctuation as separators and goes on after an unknown word.
    Messages.Skip_After_Unknown = false;
    // Quiet punctuation lets the comma and semicolon pass as separators; with no skip, PORT 7 is
    // read after BLINK, and with Unclosed_Quote null, 'stray is not reported.
    Messages.Quiet_Punctuation = true;
    Messages.Unclosed_Quote = nullptr;
    Check(tSetup_Syntax::Keyword_Then_Value, Messages,
          {"CLEAR, BLINK; PORT 7 'stray", 7, "", true, {"unknown option BLINK"}});
}

// A trailing "." means decimal, O octal, and D decimal; a trailing B reads as binary in base 10
// but as a hex digit in base 16. "-8000000000000000" in hex is INT64_MIN, while the same magnitude
// without a sign overflows and is refused.
TEST(Setup_Reader, Numbers_Take_Radix_Suffixes_Signs_And_Ranges) {
    struct TNumber_Case {
        const char* Text;
        int32_t Base;
        bool Ok;
        int64_t Value;
    } const Cases[] = {
        {"1F", 16, true, 0x1F},
        {"0x1f", 16, true, 0x1F},
        {"10.", 16, true, 10},
        {"777O", 16, true, 0777},
        {"101B", 10, true, 5},
        {"101B", 16, true, 0x101B},
        {"12D", 10, true, 12},
        {"-1", 10, true, -1},
        {"-8000000000000000", 16, true, INT64_MIN},
        {"8000000000000000", 16, false, 0},
        {"", 10, false, 0},
        {"1G", 16, false, 0},
        {"99999999999999999999", 10, false, 0},
    };
    for (const TNumber_Case& C : Cases) {
        int64_t Value = 0;
        EXPECT_EQ(Setup_Number(C.Text, C.Base, INT64_MIN, INT64_MAX, Value), C.Ok) << C.Text;
        if (C.Ok) {
            EXPECT_EQ(Value, C.Value) << C.Text;
        }
    }
    // The range check uses the limits passed in: 8 lies outside 0 to 7, and Value keeps its 3.
    int64_t Value = 3;
    EXPECT_FALSE(Setup_Number("8", 10, 0, 7, Value));
    EXPECT_EQ(Value, 3); // a refused value stores nothing
}

// Each row gives one Markdown line in table order, under a fixed two-column header.
TEST(Setup_Reader, The_Table_Prints_As_The_Readme_Table) {
    EXPECT_EQ(Setup_Help_Table<tSettings>(Options), "| option | meaning |\n|---|---|\n"
                                                    "| `PORT` | the control port |\n"
                                                    "| `TITLE` | the window's title |\n"
                                                    "| `CLEAR` | blanks the screen |\n");
}

} // namespace
