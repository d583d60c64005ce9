// The diagnostic log's line format and the unit start-up entries it records.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "foundation/Diagnostic_Log.h"
#include "foundation/Error_Facility.h"

namespace {

// std::tm counts years from 1900 and months from 0, so 5 January 2024 is stored as tm_year 124 and
// tm_mon 0.
std::tm Time_Of(int Year, int Month, int Day, int Hour, int Minute) {
    std::tm T{};
    T.tm_year = Year - 1900;
    T.tm_mon = Month - 1;
    T.tm_mday = Day;
    T.tm_hour = Hour;
    T.tm_min = Minute;
    return T;
}

} // namespace

// Hour 21 prints as 9 PM with the minute padded to 05, and hour 0 as 12 AM; "2.0" gets a V in
// front and "beta" does not; an empty version is dropped together with its space.
TEST(Diagnostic_Log, Line_Format) {
    EXPECT_EQ(Format_Diagnostic_Line("VUX32", "2.0", Time_Of(2024, 1, 5, 21, 5), "Hello"),
              "VUX32 V2.0 on 05-Jan-2024 at 9:05 PM: Hello");
    EXPECT_EQ(Format_Diagnostic_Line("VUX32", "beta", Time_Of(2023, 12, 31, 0, 0), "x"),
              "VUX32 beta on 31-Dec-2023 at 12:00 AM: x");
    EXPECT_EQ(Format_Diagnostic_Line("VUX32", "", Time_Of(2023, 7, 14, 12, 30), "x"),
              "VUX32 on 14-Jul-2023 at 12:30 PM: x");
}

// The file is removed first, so only this run's lines are read back. The registry's scope encloses
// its start and its stop, and the search position only moves forward, so the four entries must
// appear in this order, each as a whole message after ": ".
TEST(Diagnostic_Log, Records_Registry_Start_And_Stop) {
    const std::string Path = ::testing::TempDir() + "vux_diagnostic.log";
    std::remove(Path.c_str());
    setenv("VUX_DIAGNOSTIC_LOG", Path.c_str(), 1);
    {
        TError_Registry Local;
    }
    unsetenv("VUX_DIAGNOSTIC_LOG");
    std::ifstream In(Path);
    std::stringstream Text;
    Text << In.rdbuf();
    const std::string Log = Text.str();
    const char* Expected[] = {"Entering ErrMastr.Initialize_Unit", "Exiting ErrMastr.Initialize_Unit",
                              "Entering ErrMastr.Terminate_Unit", "Exiting ErrMastr.Terminate_Unit"};
    size_t At = 0;
    for (const char* Entry : Expected) {
        At = Log.find(std::string(": ") + Entry + "\n", At);
        EXPECT_NE(At, std::string::npos) << Entry << " in order in:\n" << Log;
    }
    std::remove(Path.c_str());
}
