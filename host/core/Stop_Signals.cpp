// Stop signals.
#include "host/core/Stop_Signals.h"

#include <signal.h>
#include <unistd.h>

namespace {

volatile sig_atomic_t Received = 0;
int Notify = -1;

void On_Stop_Signal(int) {
    Received = 1;
    // The next stop signal, of either kind, has its default effect and ends the program.
    signal(SIGINT, SIG_DFL);
    signal(SIGTERM, SIG_DFL);
    if (Notify >= 0) {
        const char Byte = 1;
        // Nothing more can be done about a full pipe inside a signal handler.
        [[maybe_unused]] const ssize_t Written = write(Notify, &Byte, 1);
    }
}

} // namespace

void Install_Stop_Signals(int Notify_Fd) {
    Notify = Notify_Fd;
    struct sigaction Action {};
    Action.sa_handler = On_Stop_Signal;
    sigemptyset(&Action.sa_mask);
    Action.sa_flags = SA_RESTART;
    sigaction(SIGINT, &Action, nullptr);
    sigaction(SIGTERM, &Action, nullptr);
}

bool Stop_Signal_Received() { return Received != 0; }

void Clear_Stop_Signal() { Received = 0; }
