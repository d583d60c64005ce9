// The boundary guard: what it catches comes out once through the host's Log_Error, with the
// component, severity 2 and the function it happened in, and the caller gets its fallback.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "component/Boundary_Guard.h"
#include "component/Component.h"
#include "component/UI_Interface.h"

namespace {

struct TLogged {
    TComponent* Component;
    std::string Text;
    int32_t Severity;
};

// Host services that keep every Log_Error; with Ask_Name they first ask the component its
// name through the guard, as the host does when it shows a message.
class TLogging_UI final : public TBase_UI_Interface {
public:
    std::vector<TLogged> Logged;
    bool Ask_Name = false;
    void Log_Error(TComponent* Component, const char* Text, int32_t Severity) override {
        if (Ask_Name && Component != nullptr)
            Guarded<const char*>(this, Component, nullptr, [&] { return Component->Name(); });
        Logged.push_back({Component, Text != nullptr ? Text : "", Severity});
    }
};

class TThrowing_Name final : public TBase_Component {
public:
    const char* Name() override { throw std::runtime_error("no name either"); }
};

struct TGuard_Holder {
    TLogging_UI UI;
    TThrowing_Name Component;
    int Throw_Standard() {
        return Guarded(&UI, &Component, -1, []() -> int { throw std::runtime_error("bad value"); });
    }
    void Throw_Other() {
        Guarded_Void(&UI, &Component, [] { throw 42; });
    }
};

TEST(Boundary_Guard, Reports_What_It_Caught_Once_And_Gives_The_Fallback) {
    TGuard_Holder H;
    EXPECT_EQ(H.Throw_Standard(), -1);
    ASSERT_EQ(H.UI.Logged.size(), 1u);
    EXPECT_EQ(H.UI.Logged[0].Component, &H.Component);
    EXPECT_EQ(H.UI.Logged[0].Severity, Severity_Error);
    EXPECT_EQ(H.UI.Logged[0].Text,
              "exception in {anonymous}::TGuard_Holder::Throw_Standard: bad value");

    H.Throw_Other();
    ASSERT_EQ(H.UI.Logged.size(), 2u);
    EXPECT_EQ(H.UI.Logged[1].Text, "exception in {anonymous}::TGuard_Holder::Throw_Other: an "
                                   "exception that is not a std::exception");
}

TEST(Boundary_Guard, A_Throw_While_Reporting_Is_Not_Reported_Again) {
    TGuard_Holder H;
    H.UI.Ask_Name = true; // the component's Name throws inside Log_Error
    Guarded_Void(&H.UI, &H.Component, [&] { H.Component.Name(); });
    EXPECT_EQ(H.UI.Logged.size(), 1u);
}

TEST(Boundary_Guard, Calls_That_Do_Not_Throw_Report_Nothing) {
    TLogging_UI UI;
    EXPECT_EQ(Guarded(&UI, nullptr, 0, [] { return 7; }), 7);
    bool Ran = false;
    Guarded_Void(&UI, nullptr, [&] { Ran = true; });
    EXPECT_TRUE(Ran);
    EXPECT_TRUE(UI.Logged.empty());
}

TEST(Boundary_Guard, Function_Names_Are_Cut_From_Signatures) {
    struct TCase {
        const char *Signature, *Name;
    } const Cases[] = {
        {"virtual tUEC TOrvik::Connect_Input(TComponent*)", "TOrvik::Connect_Input"},
        {"int Plain(int)", "Plain"},
        {"TDevice::Reset()::<lambda()>", "TDevice::Reset"},
        {"void {anonymous}::T::Run()", "{anonymous}::T::Run"},
        {"int (anonymous namespace)::T::Run(int)", "{anonymous}::T::Run"},
        {"", ""},
        {nullptr, ""},
    };
    for (const TCase& C : Cases)
        EXPECT_EQ(Guard_Function_Name(C.Signature), C.Name) << (C.Signature ? C.Signature : "null");
}

} // namespace
