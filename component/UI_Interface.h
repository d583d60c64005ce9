// The host services a component reaches its host through (TUI_Interface), the master clock
// contract that turns component latencies into emulated time (TMaster_Clock), their base
// classes, and TVUX_Generic_Clock, the default master clock.
#pragma once
#include <cstdint>

#include "component/Component.h"

class TMaster_Clock;

// Severities of Log_Error and Log_Simulated_Error.
inline constexpr int32_t Severity_Information = 0;
inline constexpr int32_t Severity_Warning = 1;
inline constexpr int32_t Severity_Error = 2;
inline constexpr int32_t Severity_Fatal = 3; // the host shuts the emulation down

// Host services. One object serves every component; components that load children pass it on.
// Slot order is binding.
class TUI_Interface {
public:
    virtual void Block(TComponent *Component, bool Blocked) = 0; // 0
    virtual bool Breakpoint_Notice(int64_t Address, bool Physical, int32_t Space,
                                   TComponent *CPU) = 0;                                   // 1
    virtual TMaster_Clock *Clock() = 0;                                                    // 2
    virtual TCOM_Debug_Interface *Debugger() = 0;                                          // 3
    virtual TCOM_Stream *Get_File_Stream(const char *Name) = 0;                            // 4
    virtual void Hide(bool Flag) = 0;                                                      // 5
    virtual void Idle(TComponent *Component) = 0;                                          // 6
    virtual void Log_Error(TComponent *Component, const char *Text, int32_t Severity) = 0; // 7
    virtual void Log_Simulated_Error(TComponent *Component, const char *Text,
                                     int32_t Severity) = 0;                     // 8
    virtual void Log_Status(const char *Text, int32_t Index) = 0;               // 9
    virtual void Log_Trace(TComponent *Component, const char *Description) = 0; // 10
    virtual void Signal_Change_Notice(TComponent *Component, int32_t Index,
                                      bool Active) = 0; // 11
    virtual void Signal_Exception(TComponent *Component, const char *Description,
                                  int32_t Index) = 0; // 12
    virtual void State_Change_Notice(TComponent *Component, int32_t Index,
                                     bool Active) = 0;                // 13
    virtual void Terminate() = 0;                                     // 14
    virtual void Toggle_Embed(TComponent *Component) = 0;             // 15
    virtual int32_t Version() = 0;                                    // 16
    virtual void Want_Signals(TComponent *Component, bool Value) = 0; // 17
    virtual void Watchpoint_Notice(int64_t Address, int32_t Access, intptr_t Tag,
                                   TComponent *Component, bool Memory, bool Internal,
                                   bool Port) = 0; // 18

protected:
    ~TUI_Interface() = default;
};

// Defaults: every notice is ignored, object results are null, Breakpoint_Notice answers false,
// and Log_Status writes its text as one line to standard output.
class TBase_UI_Interface : public TUI_Interface {
public:
    void Block(TComponent *Component, bool Blocked) override;
    bool Breakpoint_Notice(int64_t Address, bool Physical, int32_t Space, TComponent *CPU) override;
    TMaster_Clock *Clock() override;
    TCOM_Debug_Interface *Debugger() override;
    TCOM_Stream *Get_File_Stream(const char *Name) override;
    void Hide(bool Flag) override;
    void Idle(TComponent *Component) override;
    void Log_Error(TComponent *Component, const char *Text, int32_t Severity) override;
    void Log_Simulated_Error(TComponent *Component, const char *Text, int32_t Severity) override;
    void Log_Status(const char *Text, int32_t Index) override;
    void Log_Trace(TComponent *Component, const char *Description) override;
    void Signal_Change_Notice(TComponent *Component, int32_t Index, bool Active) override;
    void Signal_Exception(TComponent *Component, const char *Description, int32_t Index) override;
    void State_Change_Notice(TComponent *Component, int32_t Index, bool Active) override;
    void Terminate() override;
    void Toggle_Embed(TComponent *Component) override;
    int32_t Version() override;
    void Want_Signals(TComponent *Component, bool Value) override;
    void Watchpoint_Notice(int64_t Address, int32_t Access, intptr_t Tag, TComponent *Component,
                           bool Memory, bool Internal, bool Port) override;
};

// A master clock: components that perform a bus access call Block(Self, latency in ns) on the
// host's clock, when the host has one. Slot order is binding.
class TMaster_Clock {
public:
    virtual void Block(TComponent *Component, int64_t Time) = 0; // 0
    virtual TCOM_Debug_Interface *Debugger() = 0;                // 1
    virtual void Initialize(TUI_Interface *UI) = 0;              // 2
    virtual int64_t Get_Time_Index() = 0;                        // 3
    virtual int32_t Serial_Number() = 0;                         // 4
    virtual bool Support_Feature(int32_t ID) = 0;                // 5
    virtual int32_t Version() = 0;                               // 6

protected:
    ~TMaster_Clock() = default;
};

// Defaults: no time passes (Get_Time_Index 0), Debugger null, no features, version 20.
class TBase_Master_Clock : public TMaster_Clock {
public:
    void Block(TComponent *Component, int64_t Time) override;
    TCOM_Debug_Interface *Debugger() override;
    void Initialize(TUI_Interface *UI) override;
    int64_t Get_Time_Index() override;
    int32_t Serial_Number() override;
    bool Support_Feature(int32_t ID) override;
    int32_t Version() override;
};

// The default master clock. Emulated time counts nanoseconds: Block adds the time a component
// spent (negative times are ignored; the count saturates instead of wrapping) and
// Get_Time_Index reads the total. Initialize keeps the host services and starts time at 0.
// Debugger, Support_Feature and Version keep the defaults (null, false, 20).
class TVUX_Generic_Clock final : public TBase_Master_Clock {
public:
    explicit TVUX_Generic_Clock(int32_t Serial_Number = 0) : _Serial_Number(Serial_Number) {}

    void Block(TComponent *Component, int64_t Time) override;
    void Initialize(TUI_Interface *UI) override;
    int64_t Get_Time_Index() override;
    int32_t Serial_Number() override;

    // The host services the clock was initialised with (null before Initialize).
    TUI_Interface *UI() const { return _UI; }

private:
    int64_t _Time_Index = 0;
    TUI_Interface *_UI = nullptr;
    int32_t _Serial_Number;
};
