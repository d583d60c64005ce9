// The debugger lines both screens show.
#include "Screen_Debugger_Lines.h"

#include "component/Component.h"
#include "component/Device_Component.h"

std::vector<std::string> Screen_Debugger_Lines(TDevice_Component& Screen, int32_t Access_Mode,
                                               int64_t Low, int64_t High,
                                               const char* Watchpoint_Title,
                                               const void* Watchpoints) {
    // Objects are shown by their address as a decimal integer, so two lines that name the same
    // object show the same number.
    auto Identity = [](const void* P) { return std::to_string(uintptr_t(P)); };
    auto Peer = [&](const char* Title, TComponent* C) {
        return std::string(Title) + " = " + (C != nullptr ? Identity(C) : "nil");
    };
    // The order is fixed. Absent peers and an absent UI read "nil", but the watchpoint list is
    // printed as a number even when its pointer is null.
    return {
        "Access_Mode = " + Access_Mode_Text(Access_Mode),
        Peer("Default_Input", Screen.Input_Component(0)),
        Peer("Default_Output", Screen.Output_Component(0)),
        "_High = " + std::to_string(High),
        "_Low = " + std::to_string(Low),
        std::string("Profiling = ") + (Screen.Profiling() ? "True" : "False"),
        "Read_Latency = " + std::to_string(Screen.Get_Read_Latency()),
        "_Serial_Number = " + std::to_string(Screen.Serial_Number()),
        "_UI = " + (Screen.UI() != nullptr ? Identity(Screen.UI()) : std::string("nil")),
        std::string(Watchpoint_Title) + " = " + Identity(Watchpoints),
        "Write_Latency = " + std::to_string(Screen.Get_Write_Latency()),
    };
}
