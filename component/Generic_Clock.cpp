// The default master clock: a nanosecond count advanced by the latencies components report.
#include <limits>

#include "component/UI_Interface.h"

void TVUX_Generic_Clock::Block(TComponent *, int64_t Time) {
    if (Time <= 0) return;
    constexpr int64_t Most = std::numeric_limits<int64_t>::max();
    _Time_Index = (_Time_Index > Most - Time) ? Most : _Time_Index + Time;
}

void TVUX_Generic_Clock::Initialize(TUI_Interface *UI) {
    _UI = UI;
    _Time_Index = 0;
}

int64_t TVUX_Generic_Clock::Get_Time_Index() { return _Time_Index; }
int32_t TVUX_Generic_Clock::Serial_Number() { return _Serial_Number; }
