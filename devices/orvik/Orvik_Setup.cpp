// Reading the board's set-up string: one row per keyword.
#include "Orvik_Setup.h"

#include "foundation/Number_Base.h"

namespace {

using TRow = tSetup_Option<tOrvik_Setup>;

bool Is_Quoted(const std::string& Token) {
    return Token.size() >= 2 && (Token.front() == '\'' || Token.front() == '"') &&
           Token.back() == Token.front();
}

std::string Found(const std::string& Token) {
    return Token.empty() ? std::string() : ", found " + Token;
}

// A byte value: hexadecimal, or another base by its suffix ("." decimal, H, O, Q). B is a
// hexadecimal digit, never a suffix: binary needs the prefix 0b ("0b10000001"), and "0B"
// alone is the hexadecimal value 0Bh.
bool Read_Byte(const std::string& Token, uint8_t& Value) {
    if (Token.empty() || Is_Quoted(Token)) return false;
    if (Token.size() > 2 && Token[0] == '0' && (Token[1] == 'B' || Token[1] == 'b')) {
        const std::string Bits = Token.substr(2);
        if (Bits.find_first_not_of("01") != std::string::npos || Bits.size() > 64) return false;
        const uint64_t Read = std::stoull(Bits, nullptr, 2);
        if (Read > 255) return false;
        Value = static_cast<uint8_t>(Read);
        return true;
    }
    try {
        int32_t Base = 16;
        int64_t Read = 0;
        if (!Translate_Value(Token, Base, Read) || Read < 0 || Read > 255) return false;
        Value = static_cast<uint8_t>(Read);
        return true;
    } catch (const ENumber_Error&) {
        return false;
    }
}

// TAPE1, TAPE2, KEYS and DISPLAY: a text in quotes.
template <tOrvik_Option::tKind Kind, int Tape_Number = 1>
bool Read_Text(const tSetup_Value& V, const TRow& Row, tOrvik_Setup& S, std::string& Why) {
    const std::string Keyword = Row.Keyword;
    if (V.Unclosed) {
        Why = "unclosed quote after " + Keyword + ": " + V.Text;
        return false;
    }
    if (!Is_Quoted(V.Text)) {
        Why = Keyword + " needs its text in quotes" + Found(V.Text);
        return false;
    }
    tOrvik_Option Option;
    Option.Kind = Kind;
    Option.Tape_Number = Tape_Number;
    Option.Text = V.Text.substr(1, V.Text.size() - 2);
    if (Kind == tOrvik_Option::Tape && Option.Text.empty()) {
        Why = Keyword + " needs a file name";
        return false;
    }
    S.Options.push_back(std::move(Option));
    return true;
}

// SENSE and KEY: a byte.
template <tOrvik_Option::tKind Kind>
bool Read_Value(const tSetup_Value& V, const TRow& Row, tOrvik_Setup& S, std::string& Why) {
    tOrvik_Option Option;
    Option.Kind = Kind;
    if (!Read_Byte(V.Text, Option.Value)) {
        Why = std::string(Row.Keyword) + " needs a hexadecimal value from 0 to FF" + Found(V.Text);
        return false;
    }
    S.Options.push_back(std::move(Option));
    return true;
}

// A text is the token after its keyword alone; a value takes a decimal point after it.
constexpr tSetup_Argument Text = tSetup_Argument::Token;

constexpr TRow Options[] = {
    {"TAPE1", Read_Text<tOrvik_Option::Tape, 1>, 0, 0,
     "`'file'`: loads an existing tape file into transport 1", Text},
    {"TAPE2", Read_Text<tOrvik_Option::Tape, 2>, 0, 0,
     "`'file'`: loads an existing tape file into transport 2", Text},
    {"SENSE", Read_Value<tOrvik_Option::Sense>, 0, 0xFF,
     "`value`: sets the sense switches (00 to FF; bit 0 is switch 1)"},
    {"KEYS", Read_Text<tOrvik_Option::Keys>, 0, 0,
     "`'text'`: appends the text to the keyboard buffer, as if typed", Text},
    {"KEY", Read_Value<tOrvik_Option::Key>, 0, 0xFF,
     "`value`: appends one character code (00 to FF): `KEY 0D` is RETURN"},
    {"DISPLAY", Read_Text<tOrvik_Option::Display>, 0, 0,
     "`'text'`: hands the text to the display's own set-up (see Teglo's README): "
     "`DISPLAY 'CURSOR SOLID'`",
     Text},
    // Known, so that it is no mistake; it reads nothing.
    {",", nullptr, 0, 0, "separates two options, as a blank does: `SENSE 81, KEY 0D`",
     tSetup_Argument::None},
};

tSetup_Messages Orvik_Messages() {
    tSetup_Messages M;
    M.Unknown = "unknown option {option}";
    M.Twice = nullptr; // a keyword may come again: KEY 0D KEY 0A
    M.Bad_Value = "{why}";
    M.Unclosed_Quote = "unclosed quote: {option}";
    // An unknown keyword's values, whatever they are, are part of the same mistake.
    M.Skip_After_Unknown = true;
    return M;
}

} // namespace

std::span<const tSetup_Option<tOrvik_Setup>> Orvik_Setup_Options() { return Options; }

bool Parse_Orvik_Setup(const std::string& Setup, std::vector<tOrvik_Option>& Options,
                       std::vector<std::string>& Errors) {
    Options.clear();
    Errors.clear();
    tOrvik_Setup Read;
    if (!Read_Setup(Setup, tSetup_Syntax::Keyword_Then_Value, Orvik_Setup_Options(),
                    Orvik_Messages(), Read, Errors))
        return false;
    Options = std::move(Read.Options);
    return true;
}
