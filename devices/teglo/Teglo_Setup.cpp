// Reading the set-up string: one row per keyword.
#include "Teglo_Setup.h"

#include "foundation/Edit.h"

namespace {

using TCommand = TTeglo_Setup_Command;
using TRow = tSetup_Option<TTeglo_Setup>;

// Commands are kept in the order they were read, which is the order Set_Up applies them.
void Add(TTeglo_Setup& S, TCommand::tKind Kind, int64_t Value = 0, std::string Text = {}) {
    S.Commands.push_back(TCommand{Kind, Value, std::move(Text)});
}

// The number after a keyword, or why there is none.
bool Number(const tSetup_Value& V, const TRow& Row, int64_t& Value, std::string& Why) {
    // A keyword with no value and a value that does not convert get different reasons, and each
    // reason names the keyword.
    if (!V.Given) {
        Why = std::string(Row.Keyword) + " has no value";
        return false;
    }
    if (Read_Setup_Value(V.Text, Value)) return true;
    Why = std::string(Row.Keyword) + " value \"" + V.Text + "\" is not a number";
    return false;
}

// START and TOP: a value that does not convert counts as 0.
template <TCommand::tKind Kind>
bool Read_Or_Zero(const tSetup_Value& V, const TRow& Row, TTeglo_Setup& S, std::string& Why) {
    // A missing or unconvertible value still adds the command, with 0, and returns false so the
    // reason is logged. "TOP x" gives TOP 0 and a message.
    int64_t Value = 0;
    const bool Read = Number(V, Row, Value, Why);
    if (!Read) Why += "; 0 is used";
    Add(S, Kind, Value);
    return Read;
}

bool Read_Port(const tSetup_Value& V, const TRow& Row, TTeglo_Setup& S, std::string& Why) {
    int64_t Value = 0;
    if (!Number(V, Row, Value, Why)) {
        Why += "; the port is unchanged";
        return false;
    }
    // The port is checked against its row's bounds, INT32_MIN to INT32_MAX. A value outside them
    // adds no command.
    if (Value < Row.Low || Value > Row.High) {
        Why = "PORT value " + std::to_string(Value) + " is too large; the port is unchanged";
        return false;
    }
    Add(S, TCommand::Port, Value);
    return true;
}

template <TCommand::tKind Kind>
bool Switch(const tSetup_Value&, const TRow&, TTeglo_Setup& S, std::string&) {
    Add(S, Kind);
    return true;
}

bool Read_Cursor(const tSetup_Value& V, const TRow&, TTeglo_Setup& S, std::string& Why) {
    // The word is upper-cased first, so "blink" counts as BLINK.
    const std::string Word = Upper(V.Unquoted());
    if (Word.empty()) {
        Why = "CURSOR has no mode; the cursor is unchanged";
        return false;
    }
    // NONE gives 0, BLINK gives 1 and any other word gives 2, which is how Set_Cursor_Mode reads
    // them.
    Add(S, TCommand::Cursor, Word == "NONE" ? 0 : Word == "BLINK" ? 1 : 2);
    return true;
}

bool Read_Font(const tSetup_Value& V, const TRow&, TTeglo_Setup& S, std::string& Why) {
    if (!V.Given) {
        Why = "FONT has no file name";
        return false;
    }
    // A quoted name is taken as written, so that folders keep their case.
    Add(S, TCommand::Font, 0, V.Quoted ? V.Unquoted() : Upper(V.Text));
    return true;
}

bool Read_Title(const tSetup_Value& V, const TRow&, TTeglo_Setup& S, std::string& Why) {
    if (!V.Given) {
        Why = "TITLE has no text";
        return false;
    }
    // The title is taken with its quotes removed and its case kept.
    Add(S, TCommand::Title, 0, V.Unquoted());
    return true;
}

// None marks, as the last field of a row, a keyword that takes no value.
constexpr tSetup_Argument None = tSetup_Argument::None;

// Each row gives a keyword, its reader, the low and high bounds and the help text. Among these
// readers only Read_Port checks the bounds.
constexpr TRow Options[] = {
    {"START", Read_Or_Zero<TCommand::Start>, INT64_MIN, INT64_MAX,
     "`address`: moves the display memory to address .. address + 3FFh (the bytes move with "
     "it); refused, with an error, when the end would pass the 64-bit address range"},
    {"CLEAR", Switch<TCommand::Clear>, 0, 0, "every byte becomes a blank (20h)", None},
    {"CONTROL", Switch<TCommand::Control>, 0, 0,
     "codes 00h to 1Fh are drawn with their glyphs (the default)", None},
    {"NOCONTROL", Switch<TCommand::No_Control>, 0, 0, "codes 00h to 1Fh are drawn as blanks", None},
    {"CURSOR", Read_Cursor, 0, 2,
     "`NONE`, `BLINK` or `SOLID`: no cursor / a blinking cursor (the default) / a steady one; "
     "any other word means solid"},
    {"FONT", Read_Font, 0, 0,
     "`name`: loads the character set `name` (`.c` appended when it has no extension); a "
     "quoted name is taken as written, so it may hold folders: `FONT \"fonts/My Font.c\"`"},
    {"PORT", Read_Port, INT32_MIN, INT32_MAX,
     "`number`: the display-control port (C8h by default); `PORT FE` or `PORT 254.`"},
    {"TOP", Read_Or_Zero<TCommand::Top>, 0, 15,
     "`line`: the memory line shown first, clamped to 0 to 15: `TOP 12` is 12h, so 15; "
     "`TOP 12.` is 12"},
    {"INVERT", Switch<TCommand::Invert>, 0, 0, "dark characters on a light ground", None},
    {"NORMAL", Switch<TCommand::Normal>, 0, 0, "light characters on a dark ground (the default)",
     None},
    {"TEST", Switch<TCommand::Test>, 0, 0,
     "fills the display memory with 00h, 01h, ... FFh, 00h, ...", None},
    {"TITLE", Read_Title, 0, 0,
     "`text`: the window title; quotes around the text are removed: `TITLE \"SOL-20 Video\"`"},
};

// Read_Setup fills in {option} and {why}. A bad value's message is just the reason the reader
// gave.
tSetup_Messages Teglo_Messages() {
    tSetup_Messages M;
    M.Unknown = "unknown option \"{option}\" is ignored";
    M.Bad_Value = "{why}";
    M.Unclosed_Quote = nullptr;
    // Separators (commas, semicolons and the like) are skipped quietly.
    M.Quiet_Punctuation = true;
    return M;
}

} // namespace

// The table is given out as a span over the fixed array, so callers read the rows without copying
// them.
std::span<const tSetup_Option<TTeglo_Setup>> Teglo_Setup_Options() { return Options; }

// The string is read as keywords, each followed by its value. Only the commands and messages are
// gathered here; Set_Up applies them.
TTeglo_Setup Parse_Teglo_Setup(std::string_view P) {
    TTeglo_Setup Setup;
    Read_Setup(P, tSetup_Syntax::Keyword_Then_Value, Teglo_Setup_Options(), Teglo_Messages(), Setup,
               Setup.Messages);
    return Setup;
}
