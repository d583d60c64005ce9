// The text status.
#include "assembler/master/Text_Status.h"

TText_Assembler_Status::TText_Assembler_Status(std::string Filename)
    : _Filename(std::move(Filename)) {}

const char* TText_Assembler_Status::Get_Error_Text() {
    // The formatted first message is offered only when one was logged; with none, null goes to
    // Error_Text_Or.
    return Error_Text_Or(_Messages.empty() ? nullptr : &_Messages.front().Formatted);
}

void TText_Assembler_Status::Get_Error(int32_t Index, const char*& Text, const char*& Filename,
                                       int32_t& Line, int32_t& Severity) {
    // An index out of range gives null texts and zero numbers instead of failing.
    if (Index < 0 || static_cast<size_t>(Index) >= _Messages.size()) {
        Text = nullptr;
        Filename = nullptr;
        Line = 0;
        Severity = 0;
        return;
    }
    const TMessage& M = _Messages[static_cast<size_t>(Index)];
    // The pointers point into the kept message and are not copies.
    Text = M.Text.c_str();
    Filename = M.Filename.c_str();
    Line = M.Line;
    Severity = M.Severity;
}

void TText_Assembler_Status::Log_Error(const char* Text, const char* Filename, int32_t Line,
                                       int32_t Severity) {
    try {
        TMessage M;
        M.Text = Text ? Text : "";
        // The display mapping applies to the given name and to the fallback name alike.
        M.Filename = (Filename && *Filename) ? Filename : _Filename;
        if (_Display) M.Filename = _Display(M.Filename);
        // Assembler_Current_Line is replaced by the line last given to Set_Line.
        M.Line = Line == Assembler_Current_Line ? _Line : Line;
        M.Severity = Severity;
        M.Formatted = Format(M.Filename, M.Line, M.Severity, M.Text);
        // Only warnings, errors and fatal messages are counted; other severities are kept as
        // notes.
        if (Severity == Assembler_Severity_Warning)
            ++_Warnings;
        else if (Severity == Assembler_Severity_Error || Severity == Assembler_Severity_Fatal)
            ++_Errors;
        _Messages.push_back(std::move(M));
        // The listener gets the stored copy, after it is in _Messages.
        if (_Listener) _Listener(_Messages.back());
    } catch (...) {
        // A message that cannot be kept is lost; the count still tells.
        if (Severity == Assembler_Severity_Error || Severity == Assembler_Severity_Fatal) ++_Errors;
    }
}

std::string TText_Assembler_Status::Format(const std::string& Filename, int32_t Line,
                                           int32_t Severity, const std::string& Text) {
    const char* Kind =
        Severity == Assembler_Severity_Warning                                           ? "warning"
        : (Severity == Assembler_Severity_Error || Severity == Assembler_Severity_Fatal) ? "error"
                                                                                         : "note";
    // For example, Format("a.asm", 12, Assembler_Severity_Error, "bad operand") gives "a.asm:12:
    // error: bad operand".
    return Filename + ":" + std::to_string(Line) + ": " + Kind + ": " + Text;
}
