// The one Qt application of host_gui_tests, made before the first test and deleted after the
// last, so that Qt and fontconfig free their caches before the leak check runs.
#include "tests/support/Qt_Test_Environment.h"

namespace {
[[maybe_unused]] ::testing::Environment* const Application =
    ::testing::AddGlobalTestEnvironment(new TQt_Test_Environment("host_gui_tests"));
}
