// The diagnostic log file named by VUX_DIAGNOSTIC_LOG.
#include "foundation/Diagnostic_Log.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>

namespace {

struct tIdentity {
    // program_invocation_short_name is the GNU C library's name of the running program without its
    // folder, so lines are labelled even before Set_Diagnostic_Identity runs.
    std::string Application = program_invocation_short_name;
    std::string Version;
};

// Never destroyed: the registry logs its shut-down from a static destructor.
tIdentity& Identity() {
    static tIdentity* const The_Identity = new tIdentity;
    return *The_Identity;
}

} // namespace

void Set_Diagnostic_Identity(const std::string& Application, const std::string& Version) {
    // Replaces both parts at once. An empty Version leaves the version out of every later line.
    Identity() = tIdentity{Application, Version};
}

std::string Format_Diagnostic_Line(const std::string& Application, const std::string& Version,
                                   const std::tm& When, const std::string& Text) {
    static const char* const Months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    std::string Line = Application;
    if (!Version.empty())
        // A version number reads "V1.2"; a version word stands on its own.
        Line += (std::isdigit(static_cast<unsigned char>(Version[0])) ? " V" : " ") + Version;
    // A month outside 0..11 falls back to January, so Months is never indexed out of range.
    const int Month = When.tm_mon >= 0 && When.tm_mon < 12 ? When.tm_mon : 0;
    // Twelve-hour clock: tm_hour 0 gives 12 AM, 12 gives 12 PM, 13 gives 1 PM.
    const int Hour12 = When.tm_hour % 12 == 0 ? 12 : When.tm_hour % 12;
    char Stamp[64];
    std::snprintf(Stamp, sizeof Stamp, " on %02d-%s-%04d at %d:%02d %s: ", When.tm_mday,
                  Months[Month], When.tm_year + 1900, Hour12, When.tm_min,
                  When.tm_hour < 12 ? "AM" : "PM");
    return Line + Stamp + Text;
}

void Diagnostic_Log(const std::string& Text) {
    const char* Name = std::getenv("VUX_DIAGNOSTIC_LOG");
    // An unset or empty variable turns logging off.
    if (!Name || !*Name)
        return;
    std::time_t Now = std::time(nullptr);
    std::tm Local{};
    localtime_r(&Now, &Local);
    const std::string Line =
        Format_Diagnostic_Line(Identity().Application, Identity().Version, Local, Text) + "\n";
    // The file is opened for appending on each call and closed at once, so each line is on disk
    // before the call returns. If it cannot be opened, the line is silently dropped.
    if (std::FILE* F = std::fopen(Name, "ab")) {
        std::fwrite(Line.data(), 1, Line.size(), F);
        std::fclose(F);
    }
}
