// Reading the generic screen's set-up string: one row per keyword.
#include "Quenby_Setup.h"

#include "Quenby_Display.h"

namespace {

using TRow = tSetup_Option<TQuenby_Setup>;

// The number after a keyword, or why there is none.
bool Number(const tSetup_Value& V, const TRow& Row, int64_t& Value, std::string& Why) {
    // A keyword with no value fails here before any number is read, and Value is left as the
    // caller set it, so Read_Start still has its 0 to store.
    if (!V.Given) {
        Why = std::string(Row.Keyword) + " has no value";
        return false;
    }
    // Read_Setup_Value applies the screens' rule (hexadecimal, or decimal with a trailing "."),
    // and it leaves Value unchanged when the text does not convert.
    if (Read_Setup_Value(V.Text, Value)) return true;
    Why = std::string(Row.Keyword) + " value \"" + V.Text + "\" is not a number";
    return false;
}

// START: a value that does not convert counts as 0.
bool Read_Start(const tSetup_Value& V, const TRow& Row, TQuenby_Setup& S, std::string& Why) {
    int64_t Value = 0;
    const bool Read = Number(V, Row, Value, Why);
    // START is stored even when reading fails: "START" alone or "START XYZ" leaves Value at 0,
    // sets Start to 0 and adds "; 0 is used" to the message, yet still returns false so the
    // message is kept.
    if (!Read) Why += "; 0 is used";
    S.Start = Value;
    return Read;
}

// ROWS and COLUMNS: 1 to 256, else the setting stays as it was.
template <std::optional<int32_t> TQuenby_Setup::*Field>
bool Read_Side(const tSetup_Value& V, const TRow& Row, TQuenby_Setup& S, std::string& Why) {
    int64_t Value = 0;
    const bool Read = Number(V, Row, Value, Why);
    // The bounds come from the row (1 to Quenby_Max_Side for ROWS and COLUMNS); "ROWS 0" reads but
    // fails Low, so Rows keeps its earlier value.
    if (Read && Value >= Row.Low && Value <= Row.High) {
        S.*Field = int32_t(Value);
        return true;
    }
    // An out-of-range number replaces Number's message; a value that did not read keeps Number's
    // message; both then get the "stays as it was" ending.
    if (Read)
        Why = std::string(Row.Keyword) + " value " + std::to_string(Value) + " is outside " +
              std::to_string(Row.Low) + " to " + std::to_string(Row.High);
    Why += "; it stays as it was";
    return false;
}

bool Read_Title(const tSetup_Value& V, const TRow&, TQuenby_Setup& S, std::string& Why) {
    if (!V.Given) {
        Why = "TITLE has no text";
        return false;
    }
    // Title is set only when a value is given; the row's Low and High of 0 are never looked at
    // here.
    S.Title = V.Unquoted();
    return true;
}

// Read_Side checks Low and High, while Read_Start and Read_Title never do; the fifth column is the
// help text for each keyword.
constexpr TRow Options[] = {
    {"START", Read_Start, INT64_MIN, Quenby_Max_Low,
     "`address`: the address shown in the top-left cell (0 by default); the screen answers "
     "for address .. address + rows x columns - 1"},
    {"ROWS", Read_Side<&TQuenby_Setup::Rows>, 1, Quenby_Max_Side,
     "`number`: lines on the screen, 1 to 256 (25 by default): `ROWS 10.` or `ROWS 0A`"},
    {"COLUMNS", Read_Side<&TQuenby_Setup::Columns>, 1, Quenby_Max_Side,
     "`number`: characters on a line, 1 to 256 (80 by default): `COLUMNS 40.` or `COLUMNS 28`"},
    {"TITLE", Read_Title, 0, 0,
     "`text`: the window title; quotes around the text are removed: `TITLE \"Terminal\"`"},
};

tSetup_Messages Quenby_Messages() {
    tSetup_Messages M;
    // Every reader above builds its whole message in Why, so Bad_Value only passes that text on.
    M.Unknown = "unknown option \"{option}\" is ignored";
    M.Bad_Value = "{why}";
    M.Unclosed_Quote = nullptr;
    // Separators (commas, semicolons and the like) are skipped quietly.
    M.Quiet_Punctuation = true;
    return M;
}

} // namespace

std::span<const tSetup_Option<TQuenby_Setup>> Quenby_Setup_Options() { return Options; }

TQuenby_Setup Parse_Quenby_Setup(std::string_view P) {
    TQuenby_Setup Setup;
    // Messages from every row go into Setup.Messages; keywords that are not given leave their
    // optional fields empty, so only what was given gets applied.
    Read_Setup(P, tSetup_Syntax::Keyword_Then_Value, Quenby_Setup_Options(), Quenby_Messages(),
               Setup, Setup.Messages);
    return Setup;
}
