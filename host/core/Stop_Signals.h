// SIGINT and SIGTERM ask vux32 to stop the way its own Exit does: the first one is noted (and,
// for the window build, announced through a pipe the event loop watches); a second one ends
// the program at once with the signal's default action.
#pragma once

// Installs the handlers. Notify_Fd, when not negative, gets one byte per signal (it should be
// the non-blocking write end of a pipe).
void Install_Stop_Signals(int Notify_Fd = -1);
// True once a stop signal arrived.
bool Stop_Signal_Received();
// Forgets a signal received (tests).
void Clear_Stop_Signal();
