// The default master clock: emulated time advanced by the latencies components report.
#include <gtest/gtest.h>

#include <limits>

#include "component/UI_Interface.h"

namespace {

class TPlain_UI final : public TBase_UI_Interface {};

// A host that keeps a master clock, as a memory component would find it.
class TClock_Host final : public TBase_UI_Interface {
public:
    TVUX_Generic_Clock Master{3};
    TMaster_Clock *Clock() override { return &Master; }
};

TEST(Generic_Clock, Starts_At_Zero_And_Keeps_Its_Serial_Number) {
    TVUX_Generic_Clock Clock(12);
    EXPECT_EQ(Clock.Get_Time_Index(), 0);
    EXPECT_EQ(Clock.Serial_Number(), 12);
    EXPECT_EQ(Clock.UI(), nullptr);
}

TEST(Generic_Clock, Initialize_Keeps_The_Host_And_Restarts_Time) {
    TPlain_UI UI;
    TVUX_Generic_Clock Clock;
    Clock.Block(nullptr, 500);
    Clock.Initialize(&UI);
    EXPECT_EQ(Clock.UI(), &UI);
    EXPECT_EQ(Clock.Get_Time_Index(), 0);
}

TEST(Generic_Clock, Block_Adds_The_Time_Spent) {
    TClock_Host Host;
    Host.Master.Initialize(&Host);
    // What a memory component does on each bus access when its host has a clock.
    TMaster_Clock *Clock = Host.Clock();
    ASSERT_NE(Clock, nullptr);
    Clock->Block(nullptr, 450);
    Clock->Block(nullptr, 150);
    Clock->Block(nullptr, 0);
    EXPECT_EQ(Clock->Get_Time_Index(), 600);
    EXPECT_EQ(Clock->Serial_Number(), 3);
}

TEST(Generic_Clock, Negative_Time_Never_Runs_The_Clock_Backwards) {
    TVUX_Generic_Clock Clock;
    Clock.Block(nullptr, 100);
    Clock.Block(nullptr, -40);
    Clock.Block(nullptr, std::numeric_limits<int64_t>::min());
    EXPECT_EQ(Clock.Get_Time_Index(), 100);
}

TEST(Generic_Clock, Time_Saturates_Instead_Of_Wrapping) {
    constexpr int64_t Most = std::numeric_limits<int64_t>::max();
    TVUX_Generic_Clock Clock;
    Clock.Block(nullptr, Most - 10);
    Clock.Block(nullptr, 25);
    EXPECT_EQ(Clock.Get_Time_Index(), Most);
    Clock.Block(nullptr, Most);
    EXPECT_EQ(Clock.Get_Time_Index(), Most);
}

TEST(Generic_Clock, Keeps_The_Contract_Defaults) {
    TVUX_Generic_Clock Clock;
    TMaster_Clock *Contract = &Clock;
    EXPECT_EQ(Contract->Debugger(), nullptr);
    EXPECT_FALSE(Contract->Support_Feature(0));
    EXPECT_FALSE(Contract->Support_Feature(1));
    EXPECT_EQ(Contract->Version(), 20);
}

} // namespace
