// Defaults of the host services and master clock base classes.
#include "component/UI_Interface.h"

#include <cstdio>

// Every notice and request here does nothing; a derived host overrides only the slots it serves,
// keeping the slot order TUI_Interface fixes.
void TBase_UI_Interface::Block(TComponent *, bool) {}
bool TBase_UI_Interface::Breakpoint_Notice(int64_t, bool, int32_t, TComponent *) { return false; }
// A null clock tells components the host has no master clock, so their bus latencies are not
// turned into emulated time.
TMaster_Clock *TBase_UI_Interface::Clock() { return nullptr; }
TCOM_Debug_Interface *TBase_UI_Interface::Debugger() { return nullptr; }
TCOM_Stream *TBase_UI_Interface::Get_File_Stream(const char *) { return nullptr; }
void TBase_UI_Interface::Hide(bool) {}
void TBase_UI_Interface::Idle(TComponent *) {}
void TBase_UI_Interface::Log_Error(TComponent *, const char *, int32_t) {}
void TBase_UI_Interface::Log_Simulated_Error(TComponent *, const char *, int32_t) {}

// Index is ignored; a null Text still prints an empty line, and the flush makes each line appear
// at once even when standard output is buffered.
void TBase_UI_Interface::Log_Status(const char *Text, int32_t) {
    if (Text != nullptr) std::fputs(Text, stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

void TBase_UI_Interface::Log_Trace(TComponent *, const char *) {}
void TBase_UI_Interface::Signal_Change_Notice(TComponent *, int32_t, bool) {}
void TBase_UI_Interface::Signal_Exception(TComponent *, const char *, int32_t) {}
void TBase_UI_Interface::State_Change_Notice(TComponent *, int32_t, bool) {}
void TBase_UI_Interface::Terminate() {}
void TBase_UI_Interface::Toggle_Embed(TComponent *) {}
// Host services and master clock both report the same interface version constant.
int32_t TBase_UI_Interface::Version() { return VUX_Interface_Version; }
void TBase_UI_Interface::Want_Signals(TComponent *, bool) {}
void TBase_UI_Interface::Watchpoint_Notice(int64_t, int32_t, intptr_t, TComponent *, bool, bool,
                                           bool) {}

// Time handed to Block is dropped, which is why Get_Time_Index below stays at 0.
void TBase_Master_Clock::Block(TComponent *, int64_t) {}
TCOM_Debug_Interface *TBase_Master_Clock::Debugger() { return nullptr; }
void TBase_Master_Clock::Initialize(TUI_Interface *) {}
int64_t TBase_Master_Clock::Get_Time_Index() { return 0; }
int32_t TBase_Master_Clock::Serial_Number() { return 0; }
bool TBase_Master_Clock::Support_Feature(int32_t) { return false; }
int32_t TBase_Master_Clock::Version() { return VUX_Interface_Version; }
