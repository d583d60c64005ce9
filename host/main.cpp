// vux32: starts the main window, or, with --batch or without a display, runs one emulator
// script with no window and reports on standard error and standard output.
#include <QApplication>
#include <QSocketNotifier>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "host/core/Batch_Run.h"
#include "host/core/Stop_Signals.h"
#include "host/gui/Main_Form.h"

namespace {

bool Display_Available() {
    const char* Platform = std::getenv("QT_QPA_PLATFORM");
    if (Platform != nullptr && *Platform != '\0')
        return true; // the user chose a platform (offscreen included)
    for (const char* Name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
        const char* Value = std::getenv(Name);
        if (Value != nullptr && *Value != '\0')
            return true;
    }
    return false;
}

// In a batch run Qt's own notes (such as the offscreen platform's remarks about the runtime
// folder) would mix with the run's messages; only its errors get through.
void Batch_Message_Handler(QtMsgType Type, const QMessageLogContext&, const QString& Text) {
    if (Type == QtCriticalMsg || Type == QtFatalMsg)
        std::fprintf(stderr, "vux32: %s\n", Text.toLocal8Bit().constData());
}

} // namespace

int main(int argc, char** argv) {
    std::vector<std::string> Arguments(argv + 1, argv + argc);
    tCommand_Line Line = Parse_Command_Line(Arguments);
    if (!Line.Error.empty()) {
        std::fprintf(stderr, "vux32: %s\n%s", Line.Error.c_str(), Usage_Text().c_str());
        return Exit_Bad_Usage;
    }
    if (Line.Help) {
        std::fputs(Usage_Text().c_str(), stdout);
        return Exit_Clean;
    }
    if (!Line.Batch && !Display_Available()) {
        std::fprintf(stderr, "vux32: no display available; running in batch mode\n");
        Line.Batch = true;
    }
    if (Line.Batch) {
        if (!Line.Has_Script) {
            std::fprintf(stderr, "vux32: a batch run needs a script (@script.vux)\n%s",
                         Usage_Text().c_str());
            return Exit_Bad_Usage;
        }
        // SIGINT or SIGTERM stops the CPU; the run then prints what was asked and ends.
        Install_Stop_Signals();
        // Components may still create windows: they go to the offscreen platform.
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        qInstallMessageHandler(Batch_Message_Handler);
        QApplication App(argc, argv);
        App.setApplicationName("VUX32");
        TStderr_User_Dialogs Dialogs;
        TBatch_Shell Shell([] { QCoreApplication::processEvents(QEventLoop::AllEvents); });
        tHost_Options Host_Options;
        Host_Options.Status_To_Stderr = true;
        TVUX32_Host Host(Shell, Dialogs, Host_Options);
        return Run_Batch(Host, Shell, Line, stdout);
    }

    QApplication App(argc, argv);
    App.setApplicationName("VUX32");
    App.setApplicationVersion("V1.0");
    // A hidden main window with a component window open must not end the program.
    App.setQuitOnLastWindowClosed(false);
    tMain_Form_Options Options;
    Options.Has_Startup_Script = Line.Has_Script;
    Options.Startup_Script = Line.Script;
    TMain_Form Form(nullptr, Options);
    QObject::connect(&Form, &TMain_Form::Closed, &App, &QCoreApplication::quit, Qt::QueuedConnection);
    // SIGINT or SIGTERM closes the window as its Exit does (the event loop hears of it through
    // a pipe, also while the CPU runs).
    int Signal_Pipe[2] = {-1, -1};
    if (pipe2(Signal_Pipe, O_NONBLOCK | O_CLOEXEC) == 0) {
        Install_Stop_Signals(Signal_Pipe[1]);
        auto* Notifier = new QSocketNotifier(Signal_Pipe[0], QSocketNotifier::Read, &Form);
        QObject::connect(Notifier, &QSocketNotifier::activated, &Form, [&Form, Signal_Pipe] {
            char Bytes[16];
            while (read(Signal_Pipe[0], Bytes, sizeof Bytes) > 0) {
            }
            Form.close();
        });
    }
    Form.show();
    return App.exec();
}
