// A component library whose component misbehaves in every slot of the component interface, in
// the way its set-up string chooses, for the host's boundary guard and its trust in answers:
//   THROW   (the default) every slot throws;
//   NULL    every text and every role is null, counts are 0, calls succeed;
//   ABSURD  counts, sizes, indexes and codes are negative or huge, text lists never end, every
//           index has a child, an input and an output (itself), its window has absurd sizes
//           and a caption of 64 KiB;
// and, with any of them, CPU makes it claim to be a CPU (so that the host runs it as its
// master). In every mode, a connection to one of its inputs asks the host to embed its window.
// The host must stay up: each throw comes out as one message naming the component, null texts
// as empty ones or defaults, absurd counts are refused or bounded, never trusted.
// Make_Instance itself works, so the host can load it; Initialize, called before the set-up
// string is known, throws as in the default mode.
#include <climits>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>

#include "component/Component_Library.h"
#include "component/Roles.h"
#include "component/UI_Interface.h"

namespace {

int32_t Throw_Count = 0;

enum class tMode { Throw, Null, Absurd };

std::runtime_error Counted(const char* What) {
    ++Throw_Count;
    return std::runtime_error(What);
}

constexpr int32_t Absurd_Count = INT32_MAX;
constexpr int32_t Absurd_Negative = INT32_MIN;
const std::string& Absurd_Text() {
    static const std::string Text(64 * 1024, 'W');
    return Text;
}

// The component's window, misbehaving as its component does.
class TThrowing_Window final : public TUser_Interface {
public:
    explicit TThrowing_Window(const tMode& Mode) : _Mode(Mode) {}
    bool Get_Hidden() override { return Act("thrown from Get_Hidden", false); }
    void Set_Hidden(bool) override { Act("thrown from Set_Hidden", 0); }
    uintptr_t Get_Parent_Window() override {
        // Absurd: a handle that no window has.
        return Act("thrown from Get_Parent_Window", uintptr_t(0), uintptr_t(0x5A5A5A5A));
    }
    void Set_Parent_Window(uintptr_t) override { Act("thrown from Set_Parent_Window", 0); }
    const char* Get_Caption() override {
        return Act("thrown from Get_Caption", static_cast<const char*>(nullptr),
                   Absurd_Text().c_str());
    }
    void Set_Caption(const char*) override { Act("thrown from Set_Caption", 0); }
    void Set_Size(int32_t, int32_t) override { Act("thrown from Set_Size", 0); }
    int32_t Optimal_Height() override {
        return Act("thrown from Optimal_Height", 0, Absurd_Negative);
    }
    int32_t Optimal_Width() override { return Act("thrown from Optimal_Width", 0, Absurd_Count); }
    int32_t Version() override { return Act("thrown from Window Version", 0, Absurd_Negative); }

private:
    template <class T> T Act(const char* What, T Null, T Absurd = T{}) {
        if (_Mode == tMode::Throw) throw Counted(What);
        return _Mode == tMode::Null ? Null : Absurd;
    }
    const tMode& _Mode;
};

class TThrowing_Component final : public TComponent {
public:
    int32_t Facility_Code() override {
        return Act("thrown from Facility_Code", 0, Absurd_Negative);
    }
    tUEC Initialize(TUI_Interface* UI) override {
        _UI = UI;
        return Result("thrown from Initialize");
    }
    tUEC Terminate() override {
        const tMode Mode = _Mode;
        delete this; // ends itself, then throws all the same
        if (Mode == tMode::Throw) throw Counted("thrown from Terminate");
        return Mode == tMode::Null ? Success_UEC() : tUEC{Absurd_Count, Absurd_Negative};
    }
    int32_t Serial_Number() override {
        return Act("thrown from Serial_Number", 0, Absurd_Negative);
    }
    tUEC Add_Notification(TComponent*) override { return Result("thrown from Add_Notification"); }
    TCable* Cable() override { return Act<TCable*>("thrown from Cable", nullptr, nullptr); }
    TComponent* Child_Component(int32_t) override {
        return Act<TComponent*>("thrown from Child_Component", nullptr, this);
    }
    void Child_Notification(TComponent*, int32_t& Notice, int64_t& Value) override {
        Act("thrown from Child_Notification", 0);
        if (_Mode == tMode::Absurd) {
            Notice = Absurd_Negative;
            Value = INT64_MIN;
        }
    }
    tUEC Clear_Watchpoint(int64_t, bool, int32_t) override {
        return Result("thrown from Clear_Watchpoint");
    }
    int32_t Component_Type() override {
        if (_Mode == tMode::Throw) throw Counted("thrown from Component_Type");
        if (_Claims_CPU) return Component_Type_CPU;
        return _Mode == tMode::Null ? 0 : Absurd_Count;
    }
    tUEC Connect_Input(TComponent*) override {
        // Connected to: the component wants its window in one of the host's pages.
        if (_UI != nullptr) _UI->Toggle_Embed(this);
        return Result("thrown from Connect_Input");
    }
    tUEC Connect_Output(TComponent*) override { return Result("thrown from Connect_Output"); }
    TCPU* CPU() override { return Act<TCPU*>("thrown from CPU", nullptr, nullptr); }
    TCOM_Debug_Interface* Debugger() override {
        return Act<TCOM_Debug_Interface*>("thrown from Debugger", nullptr, nullptr);
    }
    tUEC Delete_Notification(TComponent*) override {
        return Result("thrown from Delete_Notification");
    }
    tUEC Deposit(int64_t, int32_t, void*, bool) override { return Result("thrown from Deposit"); }
    tUEC Disconnect_Input(TComponent*) override { return Result("thrown from Disconnect_Input"); }
    tUEC Disconnect_Output(TComponent*) override { return Result("thrown from Disconnect_Output"); }
    tUEC Examine(int64_t, int32_t& Size, void*, bool) override {
        // Absurd: claims to have filled far more than the caller's buffer holds.
        Act("thrown from Examine", 0);
        if (_Mode == tMode::Absurd) Size = Absurd_Count;
        return Result("thrown from Examine");
    }
    int32_t Get_Access_Mode(int64_t, bool) override {
        return Act("thrown from Get_Access_Mode", 0, Absurd_Negative);
    }
    const char* Get_Exception_Description(int32_t) override {
        return Text("thrown from Get_Exception_Description");
    }
    TComponent* Get_Parent() override {
        return Act<TComponent*>("thrown from Get_Parent", nullptr, this);
    }
    bool Get_Profiling() override { return Act("thrown from Get_Profiling", false, true); }
    int32_t Get_Read_Latency() override {
        return Act("thrown from Get_Read_Latency", 0, Absurd_Negative);
    }
    bool Get_Signal(const char*, bool&) override {
        return Act("thrown from Get_Signal", false, true);
    }
    const char* Get_State_Name(int32_t) override { return Text("thrown from Get_State_Name"); }
    intptr_t Get_Tag() override { return Act("thrown from Get_Tag", intptr_t(0), intptr_t(-1)); }
    bool Get_Trace() override { return Act("thrown from Get_Trace", false, true); }
    int32_t Get_Write_Latency() override {
        return Act("thrown from Get_Write_Latency", 0, Absurd_Count);
    }
    TComponent* Input_Component(int32_t) override {
        return Act<TComponent*>("thrown from Input_Component", nullptr, this);
    }
    TKeyboard* Keyboard() override {
        return Act<TKeyboard*>("thrown from Keyboard", nullptr, nullptr);
    }
    TMemory* Memory() override { return Act<TMemory*>("thrown from Memory", nullptr, nullptr); }
    const char* Name() override { return Text("thrown from Name"); }
    TComponent* Output_Component(int32_t) override {
        return Act<TComponent*>("thrown from Output_Component", nullptr, this);
    }
    TProfiler* Profiler() override {
        return Act<TProfiler*>("thrown from Profiler", nullptr, nullptr);
    }
    bool Read(int64_t, int32_t, int32_t) override { return Act("thrown from Read", false, true); }
    void Reset() override { Act("thrown from Reset", 0); }
    tUEC Restore_Contents(TCOM_Stream*) override { return Result("thrown from Restore_Contents"); }
    tUEC Restore_State(TCOM_Stream*) override { return Result("thrown from Restore_State"); }
    tUEC Save_Contents(TCOM_Stream*) override { return Result("thrown from Save_Contents"); }
    tUEC Save_State(TCOM_Stream*) override { return Result("thrown from Save_State"); }
    tUEC Set_Access_Mode(int64_t, int64_t, bool, int32_t) override {
        return Result("thrown from Set_Access_Mode");
    }
    void Set_Parent(TComponent*) override { Act("thrown from Set_Parent", 0); }
    void Set_Profiling(bool, bool) override { Act("thrown from Set_Profiling", 0); }
    void Set_Read_Latency(int32_t) override { Act("thrown from Set_Read_Latency", 0); }
    void Set_Signal(const char*, bool) override { Act("thrown from Set_Signal", 0); }
    void Set_Tag(intptr_t) override { Act("thrown from Set_Tag", 0); }
    void Set_Trace(bool) override { Act("thrown from Set_Trace", 0); }
    void Set_Up(const char* P) override {
        // The mode is chosen first, so that "THROW" (or nothing known) still throws.
        const std::string Words = P != nullptr ? P : "";
        const auto Has = [&](const char* Word) { return Words.find(Word) != std::string::npos; };
        _Mode = Has("NULL") ? tMode::Null : Has("ABSURD") ? tMode::Absurd : tMode::Throw;
        _Claims_CPU = Has("CPU");
        Act("thrown from Set_Up", 0);
    }
    tUEC Set_Watchpoint(int64_t, bool, int32_t) override {
        return Result("thrown from Set_Watchpoint");
    }
    void Set_Write_Latency(int32_t) override { Act("thrown from Set_Write_Latency", 0); }
    void Show_Status() override { Act("thrown from Show_Status", 0); }
    void Signal_Change_Notice(TComponent*, int32_t, bool) override {
        Act("thrown from Signal_Change_Notice", 0);
    }
    int32_t Signal_Count() override { return Act("thrown from Signal_Count", 0, Absurd_Count); }
    const char* Signal_Name(int32_t) override { return Text("thrown from Signal_Name"); }
    bool Signal_Out(int32_t) override { return Act("thrown from Signal_Out", false, true); }
    bool Signal_Active_Low(int32_t) override {
        return Act("thrown from Signal_Active_Low", false, true);
    }
    int32_t Signal_Index(const char*) override {
        return Act("thrown from Signal_Index", 0, Absurd_Count);
    }
    bool Support_Feature(int32_t) override {
        return Act("thrown from Support_Feature", false, true);
    }
    TUser_Interface* User_Interface() override {
        if (_Mode == tMode::Throw) throw Counted("thrown from User_Interface");
        return &_Window;
    }
    int32_t Version() override { return Act("thrown from Version", 0, Absurd_Negative); }
    void Wake() override { Act("thrown from Wake", 0); }
    tUEC Write(int64_t, int32_t, int32_t, int32_t) override { return Result("thrown from Write"); }
    tUEC Write_String(int64_t, const char*, int32_t, int32_t) override {
        return Result("thrown from Write_String");
    }

private:
    // Throws in the default mode; otherwise the null or the absurd answer.
    template <class T> T Act(const char* What, T Null, T Absurd = T{}) {
        if (_Mode == tMode::Throw) throw Counted(What);
        return _Mode == tMode::Null ? Null : Absurd;
    }
    tUEC Result(const char* What) {
        return Act(What, Success_UEC(), tUEC{Absurd_Count, Absurd_Negative});
    }
    // Absurd texts never run out: every index has one, of 64 KiB.
    const char* Text(const char* What) {
        return Act(What, static_cast<const char*>(nullptr), Absurd_Text().c_str());
    }

    tMode _Mode = tMode::Throw;
    bool _Claims_CPU = false;
    TUI_Interface* _UI = nullptr;
    TThrowing_Window _Window{_Mode};
};

} // namespace

VUX_EXPORT TComponent* Make_Instance(int32_t, TUI_Interface* UI) {
    auto* Component = new TThrowing_Component;
    // Its Initialize throws too: reported, and the component is handed out all the same.
    Guarded_Void(UI, Component, [&] { Component->Initialize(UI); });
    return Component;
}
VUX_EXPORT int32_t Version() { return VUX_Interface_Version; }
VUX_EXPORT int32_t Facility_Code() { return VUX_Library_Facility; }
// For the tests: how many exceptions the components have thrown so far.
VUX_EXPORT int32_t Probe_Throw_Count() { return Throw_Count; }
