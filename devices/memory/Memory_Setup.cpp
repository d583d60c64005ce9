// Reading the set-up string: blank-, comma- or semicolon-separated KEY=VALUE options; file
// names with blanks go in single or double quotes.
#include "Memory_Setup.h"

#include <algorithm>

#include "component/Setup_Options.h"
#include "foundation/Number_Base.h"

namespace {

using Setup_Options::Split;
using Setup_Options::Upper;

// The magnitude of Text: digits in Base, or with a final suffix that picks the base (H 16,
// O or Q 8, "." 10, D 10 below base 14, B 2 below base 11). Any number of digits; at most 2^63,
// the magnitude of the lowest address.
bool Read_Magnitude(std::string Text, int32_t Base, uint64_t& Magnitude) {
    if (Text.empty()) return false;
    if (const int32_t Picked = Suffix_Base(Text.back(), Base); Picked != 0) {
        Base = Picked;
        Text.pop_back();
    }
    return Digits_Value(Text, Base, uint64_t(1) << 63, Magnitude);
}

// A number in Base (a radix suffix such as H, O or "." picks another), optionally negative:
// every signed 64-bit value, the whole address space.
bool Read_Number(std::string Text, int32_t Base, int64_t& Value) {
    Text = Upper(Text);
    bool Negative = false;
    if (!Text.empty() && Text.front() == '-') {
        Negative = true;
        Text.erase(0, 1);
    }
    if (Base == 16 && Text.size() > 2 && Text.compare(0, 2, "0X") == 0) Text.erase(0, 2);
    uint64_t Magnitude = 0;
    if (!Read_Magnitude(Text, Base, Magnitude)) return false;
    if (Negative) {
        Value = static_cast<int64_t>(0 - Magnitude); // 2^63 gives the lowest address
        return true;
    }
    if (Magnitude > static_cast<uint64_t>(INT64_MAX)) return false;
    Value = static_cast<int64_t>(Magnitude);
    return true;
}

// "low-high" in hexadecimal; a leading "-" of either number is its sign.
bool Read_Range(const std::string& Text, int64_t& Low, int64_t& High) {
    const size_t Dash = Text.find('-', 1);
    if (Dash == std::string::npos) return false;
    return Read_Number(Text.substr(0, Dash), 16, Low) &&
           Read_Number(Text.substr(Dash + 1), 16, High);
}

// "file", "'file name'" or "file@address".
bool Read_File_Spec(const std::string& Text, TSetup_Option& Option, std::string& Error) {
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

struct TKeyword {
    const char* Name;
    TSetup_Option::tKind Kind;
};

constexpr TKeyword Keywords[] = {
    {"RANGE", TSetup_Option::Range},
    {"ROM", TSetup_Option::Read_Only},
    {"RAM", TSetup_Option::Read_Write},
    {"LOAD", TSetup_Option::Load_Image},
    {"BIN", TSetup_Option::Load_Binary},
    {"HEX", TSetup_Option::Load_Hex},
    {"READ_LATENCY", TSetup_Option::Read_Latency},
    {"WRITE_LATENCY", TSetup_Option::Write_Latency},
};

} // namespace

bool Is_Intel_Hex_Name(const std::string& File) {
    const size_t Dot = File.rfind('.');
    if (Dot == std::string::npos || File.find_first_of("/\\", Dot) != std::string::npos)
        return false;
    const std::string Extension = Upper(File.substr(Dot + 1));
    return Extension == "HEX" || Extension == "IHX";
}

bool Parse_Setup(const std::string& Text, std::vector<TSetup_Option>& Options,
                 std::vector<std::string>& Errors) {
    Options.clear();
    Errors.clear();
    std::vector<std::string> Pieces;
    if (!Split(Text, Pieces)) {
        Errors.push_back("a quote is not closed");
        return false;
    }
    std::vector<TSetup_Option> Read;
    for (const std::string& Piece : Pieces) {
        auto Bad = [&](const std::string& Why) { Errors.push_back("\"" + Piece + "\": " + Why); };
        const size_t Equals = Piece.find('=');
        if (Equals == std::string::npos) {
            Bad("not of the form KEY=VALUE");
            continue;
        }
        const std::string Key = Upper(Piece.substr(0, Equals));
        const std::string Value = Piece.substr(Equals + 1);
        const auto Keyword = std::find_if(std::begin(Keywords), std::end(Keywords),
                                          [&](const TKeyword& K) { return Key == K.Name; });
        if (Keyword == std::end(Keywords)) {
            Bad("unknown option " + Key);
            continue;
        }
        TSetup_Option Option;
        Option.Kind = Keyword->Kind;
        Option.Text = Piece;
        std::string Error;
        switch (Option.Kind) {
        case TSetup_Option::Range:
        case TSetup_Option::Read_Only:
        case TSetup_Option::Read_Write:
            if (!Read_Range(Value, Option.Low, Option.High))
                Error = "not an address range low-high";
            else if (Option.Low > Option.High)
                Error = "the low address is above the high one";
            break;
        case TSetup_Option::Load_Image:
        case TSetup_Option::Load_Binary:
        case TSetup_Option::Load_Hex: Read_File_Spec(Value, Option, Error); break;
        case TSetup_Option::Read_Latency:
        case TSetup_Option::Write_Latency: {
            int64_t Number = 0;
            if (!Read_Number(Value, 10, Number) || Number < 0 || Number > INT32_MAX)
                Error = "not a latency in nanoseconds (0 to 2147483647)";
            Option.Value = static_cast<int32_t>(Number);
            break;
        }
        }
        if (!Error.empty()) {
            Bad(Error);
            continue;
        }
        Read.push_back(std::move(Option));
    }
    if (!Errors.empty()) return false;
    Options = std::move(Read);
    return true;
}
