// The one QApplication of a test program: made before the first test, deleted after the last
// (so that Qt gives back what it holds, and leak checks stay quiet).
#include "tests/support/Qt_Test_Environment.h"

namespace {

const auto* const Environment =
    ::testing::AddGlobalTestEnvironment(new TQt_Test_Environment("orvik_tests"));

} // namespace
