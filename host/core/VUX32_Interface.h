// The host services every component receives (TUI_Interface): notices become messages and
// stop the master CPU, signal changes are forwarded to the components that asked for them,
// trace events fill a ring of lines, and file names become streams. No operation lets an
// exception out to the calling component.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "component/UI_Interface.h"

class TVUX32_Host;

class TVUX32_Interface final : public TBase_UI_Interface {
public:
    explicit TVUX32_Interface(TVUX32_Host& Host) : _Host(Host) {}

    bool Breakpoint_Notice(int64_t Address, bool Physical, int32_t Space,
                           TComponent* CPU) override;
    TCOM_Stream* Get_File_Stream(const char* Name) override;
    void Hide(bool Flag) override;
    void Idle(TComponent* Component) override;
    void Log_Error(TComponent* Component, const char* Text, int32_t Severity) override;
    void Log_Simulated_Error(TComponent* Component, const char* Text, int32_t Severity) override;
    void Log_Status(const char* Text, int32_t Index) override;
    void Log_Trace(TComponent* Component, const char* Description) override;
    void Signal_Change_Notice(TComponent* Component, int32_t Index, bool Active) override;
    void Signal_Exception(TComponent* Component, const char* Description, int32_t Index) override;
    void State_Change_Notice(TComponent* Component, int32_t Index, bool Active) override;
    void Terminate() override;
    void Toggle_Embed(TComponent* Component) override;
    void Want_Signals(TComponent* Component, bool Value) override;
    void Watchpoint_Notice(int64_t Address, int32_t Access, intptr_t Tag, TComponent* Component,
                           bool Memory, bool Internal, bool Port) override;

    // The host's Get_File_Stream: the name gets the master CPU's source extension when it has
    // none; an editor page showing the file wins over the disk. Null (message shown) on failure.
    TCOM_Stream* File_Stream(const std::string& Name);

    // Drops every signal registration of a component that is going away.
    void Forget_Component(TComponent* Component);
    // Sets the trace ring to Lines empty lines (0: tracing off) and starts it at slot 0.
    void Set_Trace_Length(size_t Lines);
    // An address written in the memory view's radix (decimal in the Radix-50 view).
    std::string Address_Text(int64_t Address) const;

    std::vector<TComponent*> Signal_Components;
    // Messages of severity 2 (error) or more reported by components so far.
    int32_t Errors_Reported = 0;
    std::vector<std::string> Traces;
    size_t Trace_Position = 0;

private:
    void Report(TComponent* Component, const char* Text, int32_t Severity);
    void Stop_Master_CPU();

    TVUX32_Host& _Host;
};
