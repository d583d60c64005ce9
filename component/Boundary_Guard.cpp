// Reporting what the boundary guard caught.
#include "component/Boundary_Guard.h"

#include <cstdio>
#include <exception>

#include "component/UI_Interface.h"

namespace {

// Set while a report is being made: the host's Log_Error asks the component for its name,
// and a component that throws there must not start a report of its own.
thread_local bool Reporting = false;

std::string What_Was_Caught() {
    try {
        throw;
    } catch (const std::exception& E) {
        return E.what();
    } catch (...) {
        return "an exception that is not a std::exception";
    }
}

} // namespace

bool Reporting_Caught_Exception() noexcept { return Reporting; }

std::string Guard_Function_Name(const char* Signature) {
    std::string Text = Signature != nullptr ? Signature : "";
    // One compiler writes "(anonymous namespace)", whose parenthesis is no parameter list.
    for (size_t At; (At = Text.find("(anonymous namespace)")) != std::string::npos;)
        Text.replace(At, 21, "{anonymous}");
    size_t End = Text.find('(');
    if (End == std::string::npos) End = Text.size();
    // A lambda's name carries "<lambda" inside its own parentheses; stop at the enclosing one.
    if (const size_t Lambda = Text.find("::<lambda"); Lambda != std::string::npos && Lambda < End)
        End = Lambda;
    size_t Start = Text.rfind(' ', End);
    Start = Start == std::string::npos ? 0 : Start + 1;
    return Text.substr(Start, End - Start);
}

void Report_Caught_Exception(TUI_Interface* UI, TComponent* Component,
                             const tGuard_Site& Where) noexcept {
    if (Reporting) return;
    Reporting = true;
    try {
        const std::string Text =
            "exception in " + Guard_Function_Name(Where.function_name()) + ": " + What_Was_Caught();
        if (UI != nullptr)
            UI->Log_Error(Component, Text.c_str(), Severity_Error);
        else
            std::fprintf(stderr, "%s\n", Text.c_str());
    } catch (...) {
        // Out of memory while building the text: nothing more can be said.
    }
    Reporting = false;
}
