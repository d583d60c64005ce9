// Reading the CPU's set-up string: KEY=VALUE options separated by blanks, commas or semicolons,
// decimal numbers (a radix suffix picks another base), one row per option.
#include "I8080_Setup.h"

namespace {

using TRow = tSetup_Option<TI8080_Setup>;

// A number in Row.Low..Row.High into the member Field; a leading "+" is allowed.
template <std::optional<int64_t> TI8080_Setup::*Field>
bool Read_Number(const tSetup_Value& V, const TRow& Row, TI8080_Setup& S, std::string&) {
    const bool Plus = V.Text.size() > 1 && V.Text[0] == '+' && V.Text[1] != '-';
    int64_t Number = 0;
    if (!Setup_Number(Plus ? V.Text.substr(1) : V.Text, 10, Row.Low, Row.High, Number))
        return false;
    S.*Field = Number;
    return true;
}

constexpr TRow Options[] = {
    {"RST", Read_Number<&TI8080_Setup::Rst>, 0, 7,
     "`n`, 0 to 7 (default 7): the RST instruction an interrupt acknowledge supplies (the "
     "vector is n × 8)"},
    {"CLOCK", Read_Number<&TI8080_Setup::Clock_kHz>, 0, INT32_MAX,
     "`k` kHz, 0 or more (default 2000): the emulated clock; 0 runs as fast as the machine "
     "allows"},
    {"DIRECT", Read_Number<&TI8080_Setup::Direct>, 0, 1,
     "`0` or `1` (default 1): 1 uses the direct memory path where the peers lend their bytes "
     "(see The bus); 0 sends every access over the bus, for comparison"},
};

// Every mistake is worded alike: the piece, and what the options are.
constexpr const char* Ignored =
    "set-up option \"{option}\" ignored (RST=0..7, CLOCK=kHz, DIRECT=0|1)";
constexpr tSetup_Messages Messages = {
    .Not_Key_Value = Ignored,
    .Unknown = Ignored,
    .Twice = nullptr, // the later one wins
    .Bad_Value = Ignored,
    .Unclosed_Quote = "set-up option \"{text}\" ignored (RST=0..7, CLOCK=kHz, DIRECT=0|1)",
};

} // namespace

std::span<const tSetup_Option<TI8080_Setup>> I8080_Setup_Options() { return Options; }

bool Read_I8080_Setup(std::string_view Text, TI8080_Setup& Setup,
                      std::vector<std::string>& Warnings) {
    return Read_Setup(Text, tSetup_Syntax::Key_Equals_Value, I8080_Setup_Options(), Messages, Setup,
                      Warnings);
}
