// The one reader of set-up strings. A device describes its options in a table, one row per
// keyword (the value reader, the accepted range, one line of help), and the reader splits the
// string, finds each keyword, hands its value to the row's reader and words every mistake in
// the device's own phrasing. The same table prints the device README's option table.
//
//   struct tMy_Settings { int64_t Port = -1; bool Clear = false; };
//   bool Read_Port(const tSetup_Value& V, const tSetup_Option<tMy_Settings>& O,
//                  tMy_Settings& S, std::string& Why) {
//       return Setup_Number(V, 16, O, S.Port, Why); // hexadecimal, O.Low..O.High
//   }
//   constexpr tSetup_Option<tMy_Settings> My_Options[] = {
//       {"PORT", Read_Port, 0, 0xFF, "the display-control port"},
//       {"CLEAR", Set_Flag<tMy_Settings, &tMy_Settings::Clear>, 0, 0, "blanks the screen",
//        tSetup_Argument::None},
//   };
//   constexpr tSetup_Messages My_Messages = {.Unknown = "unknown option {key}"};
//   tMy_Settings S;
//   std::vector<std::string> Errors;
//   Read_Setup(P, tSetup_Syntax::Keyword_Then_Value, My_Options, My_Messages, S, Errors);
//
// Two syntaxes exist: KEY=VALUE pieces separated by blanks, commas or semicolons (quotes keep
// blanks inside a value), and KEYWORD VALUE tokens as the string tokenizer of scripts reads
// them (a run of letters, digits, "$" and "_", a quoted string, or one other character).
#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

enum class tSetup_Syntax { Key_Equals_Value, Keyword_Then_Value };

// Whether a keyword of the Keyword_Then_Value syntax takes the token after it. A Value that is
// a number with a decimal point ("254.") is joined with its point; a Token is taken as it
// stands, so a "." after it is a token of its own.
enum class tSetup_Argument { Value, None, Token };

// An option's value as written.
struct tSetup_Value {
    std::string Text;      // quotes kept; upper case outside quotes in Keyword_Then_Value
    bool Given = false;    // false: nothing followed the keyword (or "KEY=" was empty)
    bool Quoted = false;   // Text is one string in matching quotes
    bool Unclosed = false; // a quote opens in Text and never closes
    std::string Option;    // the whole piece ("key=value") or keyword as written, for messages

    // Text without its enclosing quotes (Text itself when it is not quoted).
    std::string Unquoted() const;
};

template <class T> struct tSetup_Option;

// A value reader: stores what Value says in Settings, or says why not in Why.
template <class T>
using tSetup_Value_Reader = bool (*)(const tSetup_Value& Value, const tSetup_Option<T>& Option,
                                     T& Settings, std::string& Why);

template <class T> struct tSetup_Option {
    const char* Keyword;         // upper case; keywords are matched in any case
    tSetup_Value_Reader<T> Read; // null: the keyword is known and does nothing
    int64_t Low, High;           // values a number reader accepts (Setup_Number)
    const char* Help;            // one line for the README's table
    tSetup_Argument Argument = tSetup_Argument::Value;
};

// The device's wording of mistakes. Each text may hold {option} (the piece or token as
// written), {key} (the keyword in upper case), {known} (the table's keywords joined by ", "),
// {why} (what the value reader said) and {text} (the whole set-up string). A null text: the
// case is not a mistake for this device (Twice) or cannot arise.
struct tSetup_Messages {
    const char* Not_Key_Value = "set-up option \"{option}\": expected KEY=VALUE";
    const char* Unknown = "set-up option \"{option}\": unknown option (known: {known})";
    const char* Twice = "set-up option \"{option}\": {key} is given twice";
    const char* Bad_Value = "set-up option \"{option}\": {why}";
    // A quote left open: in KEY=VALUE strings nothing is read, in keyword strings the reading
    // stops at the keyword position (an open quote in a value goes to the value's reader).
    const char* Unclosed_Quote = "set-up string \"{text}\": a quote is not closed";
    // Keyword_Then_Value: after an unknown keyword, tokens up to the next known keyword belong
    // to the same mistake and are skipped.
    bool Skip_After_Unknown = false;
    // Keyword_Then_Value: a token that is no word (",", ";", a stray ".") separates quietly.
    bool Quiet_Punctuation = false;
};

// The texts the reader hands out: one per mistake, in the order found.
using tSetup_Errors = std::vector<std::string>;

// Pieces of Text at blanks, commas and semicolons outside quotes (quotes kept); false when a
// quote is left open (the pieces so far are still given).
bool Split_Setup_Pieces(std::string_view Text, std::vector<std::string>& Pieces);

// One token of the Keyword_Then_Value syntax.
struct tSetup_Token {
    std::string Text;
    bool Quoted = false, Unclosed = false;
};
std::vector<tSetup_Token> Setup_Tokens(std::string_view Text);

// Fills {option}, {key}, {known}, {why} and {text} into Pattern.
std::string Setup_Message(const char* Pattern, const std::string& Option, const std::string& Key,
                          const std::string& Known, const std::string& Why, std::string_view Text);

// The value as a number in Base: optionally negative, a radix suffix picks another base
// (H 16, O or Q 8, "." 10, D 10 below base 14, B 2 below base 11), any number of digits;
// false when it is no number or lies outside Low..High.
bool Setup_Number(const std::string& Text, int32_t Base, int64_t Low, int64_t High, int64_t& Value);

namespace Setup_Reader_Detail {

// The type-free core: Find gives the row index of a keyword or -1; Argument tells whether
// row I takes a value; Read hands a value to row I and returns its reader's answer.
struct tTable_View {
    size_t Count;
    const char* (*Keyword)(const void* Rows, size_t I);
    tSetup_Argument (*Argument)(const void* Rows, size_t I);
    bool (*Read)(const void* Rows, size_t I, const tSetup_Value& Value, void* Settings,
                 std::string& Why);
    const void* Rows;
};

bool Read(std::string_view Text, tSetup_Syntax Syntax, const tTable_View& Table,
          const tSetup_Messages& Messages, void* Settings, tSetup_Errors& Errors);

} // namespace Setup_Reader_Detail

// Reads Text against Options into Settings, row readers in the order the options stand.
// Appends one message per mistake to Errors; true when there was none. Settings keeps what
// the good options stored even when others were bad: a device that wants all or nothing reads
// into a copy and keeps it only on true.
template <class T>
bool Read_Setup(std::string_view Text, tSetup_Syntax Syntax,
                std::span<const tSetup_Option<T>> Options, const tSetup_Messages& Messages,
                T& Settings, tSetup_Errors& Errors) {
    using Row = tSetup_Option<T>;
    const Setup_Reader_Detail::tTable_View View{
        Options.size(),
        [](const void* Rows, size_t I) { return static_cast<const Row*>(Rows)[I].Keyword; },
        [](const void* Rows, size_t I) { return static_cast<const Row*>(Rows)[I].Argument; },
        [](const void* Rows, size_t I, const tSetup_Value& Value, void* Target, std::string& Why) {
            const Row& R = static_cast<const Row*>(Rows)[I];
            return R.Read == nullptr || R.Read(Value, R, *static_cast<T*>(Target), Why);
        },
        Options.data()};
    return Setup_Reader_Detail::Read(Text, Syntax, View, Messages, &Settings, Errors);
}

// A switch: sets the bool member Field (for rows of tSetup_Argument::None).
template <class T, bool T::*Field>
bool Set_Flag(const tSetup_Value&, const tSetup_Option<T>&, T& Settings, std::string&) {
    Settings.*Field = true;
    return true;
}

// The table's rows as a Markdown table, a line "| `KEYWORD` | help |" each, for README.md.
template <class T> std::string Setup_Help_Table(std::span<const tSetup_Option<T>> Options) {
    std::string Table = "| option | meaning |\n|---|---|\n";
    for (const tSetup_Option<T>& O : Options)
        Table += std::string("| `") + O.Keyword + "` | " + O.Help + " |\n";
    return Table;
}
