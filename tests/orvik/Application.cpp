// The one QApplication of a test program: made before the first test, deleted after the last
// (so that Qt gives back what it holds, and leak checks stay quiet).
#include <gtest/gtest.h>

#include <QApplication>

namespace {

class TApplication_Environment final : public ::testing::Environment {
public:
    void SetUp() override {
        static int Argc = 1;
        static char Name[] = "orvik_tests";
        static char* Argv[] = {Name, nullptr};
        if (QCoreApplication::instance() == nullptr) _App = new QApplication(Argc, Argv);
    }
    void TearDown() override {
        delete _App;
        _App = nullptr;
    }

private:
    QApplication* _App = nullptr;
};

const auto* const Environment = ::testing::AddGlobalTestEnvironment(new TApplication_Environment);

} // namespace
