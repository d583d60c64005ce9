// Reading the set-up string: blank-, comma- or semicolon-separated KEY=VALUE options, keys in
// any case, values with blanks in single or double quotes. Each key is one row of a table.
#include "Serial_Setup.h"

#include <algorithm>

#include "component/Setup_Options.h"

namespace {

using Setup_Options::Split;
using Setup_Options::Upper;

// A value as written: Quoted tells whether it stood in quotes (then it is always a name).
struct TValue {
    std::string Text;
    bool Quoted = false;
};

bool Unquote(const std::string& Raw, TValue& Value, std::string& Error) {
    Value = TValue{Raw, false};
    if (Raw.empty() || (Raw.front() != '\'' && Raw.front() != '"')) {
        if (Raw.find_first_of("'\"") != std::string::npos) {
            Error = "a quote inside a value";
            return false;
        }
        return true;
    }
    if (Raw.size() < 2 || Raw.back() != Raw.front()) {
        Error = "text after the closing quote";
        return false;
    }
    Value = TValue{Raw.substr(1, Raw.size() - 2), true};
    return true;
}

// Script files come from Windows too: "\" separates folders like "/".
std::string File_Name(std::string Name) {
    std::replace(Name.begin(), Name.end(), '\\', '/');
    return Name;
}

using TReader = bool (*)(const TValue&, TSerial_Options&, std::string&);

bool Read_Line(const TValue& V, TSerial_Options& O, std::string& Error) {
    const std::string Word = Upper(V.Text);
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
    O.Device = File_Name(V.Text);
    return true;
}

bool Read_Printer(const TValue& V, TSerial_Options& O, std::string& Error) {
    const std::string Word = Upper(V.Text);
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

bool Read_Baud(const TValue& V, TSerial_Options& O, std::string& Error) {
    const std::string& T = V.Text;
    const bool Digits = !T.empty() && T.size() <= 8 &&
                        std::all_of(T.begin(), T.end(), [](char C) { return C >= '0' && C <= '9'; });
    const long Baud = Digits ? std::stol(T) : 0;
    if (!Digits || Baud < 1 || Baud > 4000000) {
        Error = "BAUD is a decimal rate from 1 to 4000000";
        return false;
    }
    O.Has_Baud = true;
    O.Baud = int32_t(Baud);
    return true;
}

struct TOption_Row {
    const char* Key;
    TReader Reader;
};

constexpr TOption_Row Option_Table[] = {
    {"LINE", Read_Line},
    {"DEVICE", Read_Device},
    {"PRINTER", Read_Printer},
    {"BAUD", Read_Baud},
};

} // namespace

bool Parse_Serial_Setup(const std::string& Text, TSerial_Options& Options,
                        std::vector<std::string>& Errors) {
    Errors.clear();
    std::vector<std::string> Pieces;
    if (!Split(Text, Pieces)) {
        Errors.push_back("set-up string \"" + Text + "\": a quote is not closed");
        return false;
    }
    TSerial_Options Read;
    std::vector<std::string> Seen;
    bool Line_Given = false;
    for (const std::string& Piece : Pieces) {
        const std::string Where = "set-up option \"" + Piece + "\": ";
        const size_t Equal = Piece.find('=');
        if (Equal == std::string::npos || Equal == 0) {
            Errors.push_back(Where + "expected KEY=VALUE");
            continue;
        }
        const std::string Key = Upper(Piece.substr(0, Equal));
        const TOption_Row* Row = nullptr;
        for (const TOption_Row& R : Option_Table)
            if (Key == R.Key) Row = &R;
        if (Row == nullptr) {
            Errors.push_back(Where + "unknown option (known: LINE, DEVICE, PRINTER, BAUD)");
            continue;
        }
        if (std::find(Seen.begin(), Seen.end(), Key) != Seen.end()) {
            Errors.push_back(Where + Key + " is given twice");
            continue;
        }
        Seen.push_back(Key);
        const bool Is_Line = Key == "LINE" || Key == "DEVICE";
        if (Is_Line && Line_Given) {
            Errors.push_back(Where + "LINE and DEVICE cannot be used together");
            continue;
        }
        Line_Given = Line_Given || Is_Line;
        TValue Value;
        std::string Error;
        if (!Unquote(Piece.substr(Equal + 1), Value, Error) || !Row->Reader(Value, Read, Error))
            Errors.push_back(Where + Error);
    }
    if (!Errors.empty()) return false;
    Options = Read;
    return true;
}
