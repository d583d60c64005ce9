// Reading the set-up string: blank-, comma- or semicolon-separated KEY=VALUE options; file
// names with blanks go in single or double quotes. Each keyword is one row of a table whose
// reader appends the option to the list.
#include "Memory_Setup.h"

#include "foundation/Edit.h"

namespace {

using TRow = tSetup_Option<TMemory_Setup>;

// A number in Base (a radix suffix such as H, O or "." picks another), optionally negative:
// every signed 64-bit value, the whole address space.
bool Read_Number(const std::string& Text, int32_t Base, int64_t& Value) {
    return Setup_Number(Text, Base, INT64_MIN, INT64_MAX, Value);
}

// "low-high" in hexadecimal; a leading "-" of either number is its sign.
bool Read_Range(const std::string& Text, int64_t& Low, int64_t& High) {
    const size_t Dash = Text.find('-', 1);
    if (Dash == std::string::npos) return false;
    return Read_Number(Text.substr(0, Dash), 16, Low) &&
           Read_Number(Text.substr(Dash + 1), 16, High);
}

// "file", "'file name'" or "file@address".
bool Read_File_Spec(const std::string& Text, TMemory_Option& Option, std::string& Error) {
    std::string Rest;
    if (!Text.empty() && (Text.front() == '\'' || Text.front() == '"')) {
        const size_t Close = Text.find(Text.front(), 1);
        Option.File = Text.substr(1, Close - 1);
        Rest = Text.substr(Close + 1);
        if (!Rest.empty() && Rest.front() != '@') {
            Error = "unexpected text after the quoted file name";
            return false;
        }
    } else {
        const size_t At = Text.rfind('@');
        Option.File = Text.substr(0, At);
        if (At != std::string::npos) Rest = Text.substr(At);
    }
    if (Option.File.empty()) {
        Error = "no file name";
        return false;
    }
    if (!Rest.empty()) {
        Option.Has_Address = true;
        if (!Read_Number(Rest.substr(1), 16, Option.Address)) {
            Error = "\"" + Rest.substr(1) + "\" is not an address";
            return false;
        }
    }
    return true;
}

// The option a row starts: its kind and the piece as written, for the messages of applying it.
TMemory_Option Option_Of(TMemory_Option::tKind Kind, const tSetup_Value& V) {
    TMemory_Option Option;
    Option.Kind = Kind;
    Option.Text = V.Option;
    return Option;
}

// RANGE, ROM and RAM: "low-high".
template <TMemory_Option::tKind Kind>
bool Read_Span(const tSetup_Value& V, const TRow&, TMemory_Setup& S, std::string& Why) {
    TMemory_Option Option = Option_Of(Kind, V);
    if (!Read_Range(V.Text, Option.Low, Option.High))
        Why = "not an address range low-high";
    else if (Option.Low > Option.High)
        Why = "the low address is above the high one";
    else
        S.Options.push_back(std::move(Option));
    return Why.empty();
}

// LOAD, BIN and HEX: "file[@address]".
template <TMemory_Option::tKind Kind>
bool Read_File(const tSetup_Value& V, const TRow&, TMemory_Setup& S, std::string& Why) {
    TMemory_Option Option = Option_Of(Kind, V);
    if (!Read_File_Spec(V.Text, Option, Why)) return false;
    S.Options.push_back(std::move(Option));
    return true;
}

// READ_LATENCY and WRITE_LATENCY: nanoseconds, Row.Low..Row.High.
template <TMemory_Option::tKind Kind>
bool Read_Latency(const tSetup_Value& V, const TRow& Row, TMemory_Setup& S, std::string& Why) {
    TMemory_Option Option = Option_Of(Kind, V);
    int64_t Number = 0;
    if (!Setup_Number(V.Text, 10, Row.Low, Row.High, Number)) {
        Why = "not a latency in nanoseconds (0 to 2147483647)";
        return false;
    }
    Option.Value = static_cast<int32_t>(Number);
    S.Options.push_back(std::move(Option));
    return true;
}

constexpr TRow Options[] = {
    {"RANGE", Read_Span<TMemory_Option::Range>, INT64_MIN, INT64_MAX,
     "`low-high`: the address range (inclusive)"},
    {"ROM", Read_Span<TMemory_Option::Read_Only>, INT64_MIN, INT64_MAX,
     "`low-high`: marks low..high read-only (Access_Read + Access_Execute): bus writes there "
     "give an access violation; `Deposit` and image loading still store"},
    {"RAM", Read_Span<TMemory_Option::Read_Write>, INT64_MIN, INT64_MAX,
     "`low-high`: marks low..high read-write again (Access_All)"},
    {"LOAD", Read_File<TMemory_Option::Load_Image>, INT64_MIN, INT64_MAX,
     "`file[@address]`: loads an image: Intel HEX when the name ends in `.hex` or `.ihx` (any "
     "case), otherwise raw binary"},
    {"BIN", Read_File<TMemory_Option::Load_Binary>, INT64_MIN, INT64_MAX,
     "`file[@address]`: loads a raw binary image at address (default: the low end of the "
     "range)"},
    {"HEX", Read_File<TMemory_Option::Load_Hex>, INT64_MIN, INT64_MAX,
     "`file[@offset]`: loads an Intel HEX image at its own addresses, offset added (default "
     "0)"},
    {"READ_LATENCY", Read_Latency<TMemory_Option::Read_Latency>, 0, INT32_MAX,
     "`ns`: read latency in nanoseconds, 0 to 2147483647"},
    {"WRITE_LATENCY", Read_Latency<TMemory_Option::Write_Latency>, 0, INT32_MAX,
     "`ns`: write latency in nanoseconds, 0 to 2147483647"},
};

// The wording of mistakes; an option given twice is no mistake (the later one wins).
constexpr tSetup_Messages Messages = {
    .Not_Key_Value = "\"{option}\": not of the form KEY=VALUE",
    .Unknown = "\"{option}\": unknown option {key}",
    .Twice = nullptr,
    .Bad_Value = "\"{option}\": {why}",
    .Unclosed_Quote = "a quote is not closed",
};

} // namespace

std::span<const tSetup_Option<TMemory_Setup>> Memory_Setup_Options() { return Options; }

bool Is_Intel_Hex_Name(const std::string& File) {
    const size_t Dot = File.rfind('.');
    if (Dot == std::string::npos || File.find_first_of("/\\", Dot) != std::string::npos)
        return false;
    const std::string Extension = Upper(File.substr(Dot + 1));
    return Extension == "HEX" || Extension == "IHX";
}

bool Parse_Setup(const std::string& Text, std::vector<TMemory_Option>& Options,
                 std::vector<std::string>& Errors) {
    Options.clear();
    Errors.clear();
    TMemory_Setup Read;
    if (!Read_Setup(Text, tSetup_Syntax::Key_Equals_Value, Memory_Setup_Options(), Messages, Read,
                    Errors))
        return false;
    Options = std::move(Read.Options);
    return true;
}
