// The diagnostic log: when the environment variable VUX_DIAGNOSTIC_LOG names a
// file, lines stamped with the program's name, version, date and time are
// appended to it. Used to trace unit start-up and shut-down.
#pragma once
#include <ctime>
#include <string>

// The name and version written at the start of every line (by default the
// program's file name and no version).
void Set_Diagnostic_Identity(const std::string& Application, const std::string& Version);

// Appends "<application>[ V<version>] on 05-Jan-2024 at 9:05 PM: <text>" to the
// log file, if one is named; does nothing otherwise. Never fails loudly.
void Diagnostic_Log(const std::string& Text);

// One line of the log (without its line end) for the given local time.
std::string Format_Diagnostic_Line(const std::string& Application, const std::string& Version,
                                   const std::tm& When, const std::string& Text);
