// Reading the set-up string: blank-, comma- or semicolon-separated KEY=VALUE options, keys in
// any case, values with blanks in single or double quotes. Each key is one row of a table.
#include "Serial_Setup.h"

#include <algorithm>

#include "foundation/Edit.h"

namespace {

using TRow = tSetup_Option<TSerial_Options>;

// A value as written: Quoted tells whether it stood in quotes (then it is always a name).
struct TValue {
    std::string Text;
    bool Quoted = false;
};

// Accepts a value either bare, with no quote anywhere in it, or wholly enclosed in one kind of
// quote. For example 'a b' gives Text a b with Quoted true, while ab"c is refused. Value is set to
// the raw text first, so it holds something even when false is returned.
bool Unquote(const std::string& Raw, TValue& Value, std::string& Error) {
    Value = TValue{Raw, false};
    if (Raw.empty() || (Raw.front() != '\'' && Raw.front() != '"')) {
        if (Raw.find_first_of("'\"") != std::string::npos) {
            Error = "a quote inside a value";
            return false;
        }
        return true;
    }
    // The last character must be the opening quote again. For example "abc"x ends in x and is
    // refused, and so is a lone quote character.
    if (Raw.size() < 2 || Raw.back() != Raw.front()) {
        Error = "text after the closing quote";
        return false;
    }
    // Only the outer pair is taken off. An empty pair gives an empty name with Quoted true, which
    // Read_Device and Read_Printer then refuse.
    Value = TValue{Raw.substr(1, Raw.size() - 2), true};
    return true;
}

// Script files come from Windows too: "\" separates folders like "/".
std::string File_Name(std::string Name) {
    // Every backslash becomes a slash, so C:\out\p.txt becomes C:/out/p.txt; a backslash can never
    // be part of a file name read here.
    std::replace(Name.begin(), Name.end(), '\\', '/');
    return Name;
}

// LINE and DEVICE both choose the serial line: only one of them may be given.
bool Claim_Line(TSerial_Options& O, std::string& Error) {
    // The flag lives in the options of one parse, so a second LINE or DEVICE fails, even a repeat
    // of the same key such as LINE=PTY LINE=NONE.
    if (O.Line_Claimed) {
        Error = "LINE and DEVICE cannot be used together";
        return false;
    }
    O.Line_Claimed = true;
    return true;
}

using TReader = bool (*)(const TValue&, TSerial_Options&, std::string&);

// A row's reader: the quotes are taken off first, then Read sees the value.
template <TReader Read, bool Chooses_Line = false>
bool Read_Value(const tSetup_Value& V, const TRow&, TSerial_Options& O, std::string& Error) {
    // The claim is made before unquoting, so a bad first LINE or DEVICE still blocks a later one,
    // and the conflict is reported even when this value is itself malformed.
    if (Chooses_Line && !Claim_Line(O, Error)) return false;
    TValue Value;
    // Read is not called when unquoting fails, so a malformed value changes nothing in O beyond
    // the claim.
    return Unquote(V.Text, Value, Error) && Read(Value, O, Error);
}

bool Read_Line(const TValue& V, TSerial_Options& O, std::string& Error) {
    const std::string Word = Upper(V.Text);
    // A quoted 'PTY' or 'NONE' is refused, because quoting makes a value a name and never a
    // keyword.
    if (!V.Quoted && Word == "PTY") O.Line = TSerial_Options::tLine::Pty;
    else if (!V.Quoted && Word == "NONE") O.Line = TSerial_Options::tLine::None;
    else {
        Error = "LINE is PTY or NONE (use DEVICE=path for a terminal device)";
        return false;
    }
    return true;
}

bool Read_Device(const TValue& V, TSerial_Options& O, std::string& Error) {
    if (V.Text.empty()) {
        Error = "DEVICE needs the path of a terminal device";
        return false;
    }
    O.Line = TSerial_Options::tLine::Device;
    // The path goes through File_Name, so its backslashes become slashes.
    O.Device = File_Name(V.Text);
    return true;
}

bool Read_Printer(const TValue& V, TSerial_Options& O, std::string& Error) {
    const std::string Word = Upper(V.Text);
    // Emptiness is checked before the keywords, so "" is refused as well. A quoted "NONE" or "ASK"
    // falls through to the file branch as a file of that name.
    if (V.Text.empty()) {
        Error = "PRINTER needs a file name, NONE or ASK";
        return false;
    }
    if (!V.Quoted && Word == "NONE") O.Printer = TSerial_Options::tPrinter::None;
    else if (!V.Quoted && Word == "ASK") O.Printer = TSerial_Options::tPrinter::Ask;
    else {
        O.Printer = TSerial_Options::tPrinter::File;
        O.Printer_File = File_Name(V.Text);
    }
    return true;
}

// These bounds serve both Read_Baud's check and the BAUD row's range columns below.
constexpr int64_t Lowest_Baud = 1, Highest_Baud = 4000000;

bool Read_Baud(const TValue& V, TSerial_Options& O, std::string& Error) {
    const std::string& T = V.Text;
    // At most eight characters, all digits, keeps std::stol far inside long and rules out signs,
    // blanks and hex. For example 99999999 parses and then fails the upper bound, while 000009600
    // has nine characters and is refused.
    const bool Digits = !T.empty() && T.size() <= 8 &&
                        std::all_of(T.begin(), T.end(), [](char C) { return C >= '0' && C <= '9'; });
    // std::stol runs only on a checked digit string, so it cannot throw here.
    const long Baud = Digits ? std::stol(T) : 0;
    if (!Digits || Baud < Lowest_Baud || Baud > Highest_Baud) {
        Error = "BAUD is a decimal rate from 1 to 4000000";
        return false;
    }
    // Has_Baud marks that a rate was given, separately from the Baud value itself.
    O.Has_Baud = true;
    O.Baud = int32_t(Baud);
    return true;
}

// Each row holds the keyword, its reader, a numeric range (0, 0 where the value is not a number)
// and the help text.
constexpr TRow Options[] = {
    {"LINE", Read_Value<Read_Line, true>, 0, 0,
     "`PTY`: the serial line is a new pseudo-terminal (what happens anyway when nothing else is "
     "said); `NONE`: no serial line, an idle line"},
    {"DEVICE", Read_Value<Read_Device, true>, 0, 0,
     "`path`: the serial line is an existing terminal device, set to raw mode: a real serial "
     "port (`/dev/ttyUSB0`) or another program's pseudo-terminal"},
    {"PRINTER", Read_Value<Read_Printer>, 0, 0,
     "`file`: the printer file; `NONE`: what is printed is discarded, nothing is asked; `ASK`: "
     "ask for the printer file with a dialog at the first character printed, even on the "
     "offscreen platform"},
    {"BAUD", Read_Value<Read_Baud>, Lowest_Baud, Highest_Baud,
     "`n`, 1 to 4000000: the pace at which received characters are announced; with `DEVICE`, "
     "also the device's speed (a standard rate). Without it the pace follows the speed of the "
     "last character sent, or 9600"},
};

} // namespace

// The span refers to the namespace-level constexpr array, so it stays valid for the whole program.
std::span<const tSetup_Option<TSerial_Options>> Serial_Setup_Options() { return Options; }

bool Parse_Serial_Setup(const std::string& Text, TSerial_Options& Options,
                        std::vector<std::string>& Errors) {
    Errors.clear();
    // Parsing fills a fresh TSerial_Options, so Line_Claimed starts false on every call, and
    // options the text does not mention come out Unset rather than keeping what the caller's
    // Options held.
    TSerial_Options Read;
    if (!Read_Setup(Text, tSetup_Syntax::Key_Equals_Value, Serial_Setup_Options(), {}, Read,
                    Errors))
        return false;
    // The caller's Options is written only after Read_Setup reports success; on any error it keeps
    // its old value.
    Options = Read;
    return true;
}
