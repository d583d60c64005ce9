// An assembler status that keeps every message as a line of text in the form editors and
// build tools understand ("file:line: error: text"), counts errors and warnings, and can
// pass each message on as it arrives. The command-line assembler and the tests use it.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "assembler/master/Counting_Status.h"

class TText_Assembler_Status final : public TCounting_Assembler_Status {
public:
    struct TMessage {
        std::string Text;
        std::string Filename;
        int32_t Line;
        int32_t Severity;
        std::string Formatted; // "file:line: error: text"
    };

    explicit TText_Assembler_Status(std::string Filename = std::string());

    const char* Filename() override { return _Filename.c_str(); }
    // The text set last, or the first message when none was set.
    const char* Get_Error_Text() override;
    void Get_Error(int32_t Index, const char*& Text, const char*& Filename, int32_t& Line,
                   int32_t& Severity) override;
    // Line -1 is the current line; a null or empty Filename the file being assembled.
    void Log_Error(const char* Text, const char* Filename, int32_t Line, int32_t Severity) override;
    void Set_Line(int32_t Value) override { _Line = Value; }

    // The file being assembled (several files into one status: assemble all).
    void Set_Filename(std::string Name) { _Filename = std::move(Name); }
    int32_t Line() const { return _Line; }
    const std::vector<TMessage>& Messages() const { return _Messages; }
    // Called with each message as it is logged.
    void Set_Listener(std::function<void(const TMessage&)> Listener) {
        _Listener = std::move(Listener);
    }
    // Turns a file name as the assembler reports it into the name shown (a path).
    void Set_Display_Name(std::function<std::string(const std::string&)> Display) {
        _Display = std::move(Display);
    }

    // "file:line: error: text" (warning for severity 1, error for 2 and 3, note otherwise).
    static std::string Format(const std::string& Filename, int32_t Line, int32_t Severity,
                              const std::string& Text);

private:
    std::string _Filename;
    int32_t _Line = 0;
    std::vector<TMessage> _Messages;
    std::function<void(const TMessage&)> _Listener;
    std::function<std::string(const std::string&)> _Display;
};
