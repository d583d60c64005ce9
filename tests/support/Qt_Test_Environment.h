// The one Qt application of a test program: made before the first test and deleted after the
// last, so that Qt's own libraries clean up too (and leak checks stay quiet). A test program
// registers it once with ::testing::AddGlobalTestEnvironment.
#pragma once
#include <gtest/gtest.h>

#include <QApplication>
#include <QThreadPool>
#include <string>

class TQt_Test_Environment final : public ::testing::Environment {
public:
    // Program_Name is what the application takes as its argv[0].
    explicit TQt_Test_Environment(std::string Program_Name) : _Name(std::move(Program_Name)) {}

    void SetUp() override {
        _Argv[0] = _Name.data();
        if (QCoreApplication::instance() == nullptr) _App = new QApplication(_Argc, _Argv);
    }
    void TearDown() override {
        // Qt's global pool threads (image conversion while painting) end first: one still
        // starting as the process ends leaves its thread data behind for the leak check.
        QThreadPool::globalInstance()->waitForDone();
        delete _App;
        _App = nullptr;
    }

private:
    // QApplication keeps references to argc and argv: they live as long as the environment.
    std::string _Name;
    int _Argc = 1;
    char* _Argv[2] = {nullptr, nullptr};
    QApplication* _App = nullptr;
};
