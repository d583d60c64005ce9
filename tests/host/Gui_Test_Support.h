// Helpers of the window tests: acting on a modal dialog once it opens, and a QApplication for
// the whole test program (offscreen in CI).
#pragma once
#include <QApplication>
#include <QTimer>
#include <functional>

#include <gtest/gtest.h>

// Runs Act on the modal dialog of type D once it shows; a missing dialog fails the test and
// closes whatever is modal, so the test cannot hang.
template <typename D> void When_Dialog_Opens(std::function<void(D*)> Act) {
    QTimer::singleShot(0, [Act] {
        auto* Dialog = qobject_cast<D*>(QApplication::activeModalWidget());
        if (Dialog == nullptr) {
            ADD_FAILURE() << "the expected dialog did not open";
            if (QWidget* W = QApplication::activeModalWidget()) W->close();
            return;
        }
        Act(Dialog);
    });
}

// A QApplication for a test suite: made in SetUpTestSuite when there is none, deleted in
// TearDownTestSuite when the suite made it.
class TSuite_Application {
public:
    void Set_Up() {
        if (QApplication::instance() != nullptr) return;
        static int Argc = 1;
        static char Name[] = "host_gui_tests";
        static char* Argv[] = {Name, nullptr};
        _Own = new QApplication(Argc, Argv);
    }
    void Tear_Down() {
        delete _Own;
        _Own = nullptr;
    }

private:
    QApplication* _Own = nullptr;
};
