// A component library whose component throws from every slot of the component interface,
// for the host's boundary guard: each throw must come out as one message naming the
// component, and the host must stay up. Make_Instance itself works, so the host can load it.
#include <cstdint>
#include <stdexcept>

#include "component/Component_Library.h"
#include "component/UI_Interface.h"

namespace {

int32_t Throw_Count = 0;

std::runtime_error Counted(const char* What) {
    ++Throw_Count;
    return std::runtime_error(What);
}

class TThrowing_Component final : public TComponent {
public:
    int32_t Facility_Code() override { throw Counted("thrown from Facility_Code"); }
    tUEC Initialize(TUI_Interface*) override { throw Counted("thrown from Initialize"); }
    tUEC Terminate() override {
        delete this; // ends itself, then throws all the same
        throw Counted("thrown from Terminate");
    }
    int32_t Serial_Number() override { throw Counted("thrown from Serial_Number"); }
    tUEC Add_Notification(TComponent*) override { throw Counted("thrown from Add_Notification"); }
    TCable* Cable() override { throw Counted("thrown from Cable"); }
    TComponent* Child_Component(int32_t) override { throw Counted("thrown from Child_Component"); }
    void Child_Notification(TComponent*, int32_t&, int64_t&) override {
        throw Counted("thrown from Child_Notification");
    }
    tUEC Clear_Watchpoint(int64_t, bool, int32_t) override {
        throw Counted("thrown from Clear_Watchpoint");
    }
    int32_t Component_Type() override { throw Counted("thrown from Component_Type"); }
    tUEC Connect_Input(TComponent*) override { throw Counted("thrown from Connect_Input"); }
    tUEC Connect_Output(TComponent*) override { throw Counted("thrown from Connect_Output"); }
    TCPU* CPU() override { throw Counted("thrown from CPU"); }
    TCOM_Debug_Interface* Debugger() override { throw Counted("thrown from Debugger"); }
    tUEC Delete_Notification(TComponent*) override {
        throw Counted("thrown from Delete_Notification");
    }
    tUEC Deposit(int64_t, int32_t, void*, bool) override { throw Counted("thrown from Deposit"); }
    tUEC Disconnect_Input(TComponent*) override { throw Counted("thrown from Disconnect_Input"); }
    tUEC Disconnect_Output(TComponent*) override { throw Counted("thrown from Disconnect_Output"); }
    tUEC Examine(int64_t, int32_t&, void*, bool) override { throw Counted("thrown from Examine"); }
    int32_t Get_Access_Mode(int64_t, bool) override {
        throw Counted("thrown from Get_Access_Mode");
    }
    const char* Get_Exception_Description(int32_t) override {
        throw Counted("thrown from Get_Exception_Description");
    }
    TComponent* Get_Parent() override { throw Counted("thrown from Get_Parent"); }
    bool Get_Profiling() override { throw Counted("thrown from Get_Profiling"); }
    int32_t Get_Read_Latency() override { throw Counted("thrown from Get_Read_Latency"); }
    bool Get_Signal(const char*, bool&) override { throw Counted("thrown from Get_Signal"); }
    const char* Get_State_Name(int32_t) override { throw Counted("thrown from Get_State_Name"); }
    intptr_t Get_Tag() override { throw Counted("thrown from Get_Tag"); }
    bool Get_Trace() override { throw Counted("thrown from Get_Trace"); }
    int32_t Get_Write_Latency() override { throw Counted("thrown from Get_Write_Latency"); }
    TComponent* Input_Component(int32_t) override { throw Counted("thrown from Input_Component"); }
    TKeyboard* Keyboard() override { throw Counted("thrown from Keyboard"); }
    TMemory* Memory() override { throw Counted("thrown from Memory"); }
    const char* Name() override { throw Counted("thrown from Name"); }
    TComponent* Output_Component(int32_t) override {
        throw Counted("thrown from Output_Component");
    }
    TProfiler* Profiler() override { throw Counted("thrown from Profiler"); }
    bool Read(int64_t, int32_t, int32_t) override { throw Counted("thrown from Read"); }
    void Reset() override { throw Counted("thrown from Reset"); }
    tUEC Restore_Contents(TCOM_Stream*) override { throw Counted("thrown from Restore_Contents"); }
    tUEC Restore_State(TCOM_Stream*) override { throw Counted("thrown from Restore_State"); }
    tUEC Save_Contents(TCOM_Stream*) override { throw Counted("thrown from Save_Contents"); }
    tUEC Save_State(TCOM_Stream*) override { throw Counted("thrown from Save_State"); }
    tUEC Set_Access_Mode(int64_t, int64_t, bool, int32_t) override {
        throw Counted("thrown from Set_Access_Mode");
    }
    void Set_Parent(TComponent*) override { throw Counted("thrown from Set_Parent"); }
    void Set_Profiling(bool, bool) override { throw Counted("thrown from Set_Profiling"); }
    void Set_Read_Latency(int32_t) override { throw Counted("thrown from Set_Read_Latency"); }
    void Set_Signal(const char*, bool) override { throw Counted("thrown from Set_Signal"); }
    void Set_Tag(intptr_t) override { throw Counted("thrown from Set_Tag"); }
    void Set_Trace(bool) override { throw Counted("thrown from Set_Trace"); }
    void Set_Up(const char*) override { throw Counted("thrown from Set_Up"); }
    tUEC Set_Watchpoint(int64_t, bool, int32_t) override {
        throw Counted("thrown from Set_Watchpoint");
    }
    void Set_Write_Latency(int32_t) override { throw Counted("thrown from Set_Write_Latency"); }
    void Show_Status() override { throw Counted("thrown from Show_Status"); }
    void Signal_Change_Notice(TComponent*, int32_t, bool) override {
        throw Counted("thrown from Signal_Change_Notice");
    }
    int32_t Signal_Count() override { throw Counted("thrown from Signal_Count"); }
    const char* Signal_Name(int32_t) override { throw Counted("thrown from Signal_Name"); }
    bool Signal_Out(int32_t) override { throw Counted("thrown from Signal_Out"); }
    bool Signal_Active_Low(int32_t) override { throw Counted("thrown from Signal_Active_Low"); }
    int32_t Signal_Index(const char*) override { throw Counted("thrown from Signal_Index"); }
    bool Support_Feature(int32_t) override { throw Counted("thrown from Support_Feature"); }
    TUser_Interface* User_Interface() override { throw Counted("thrown from User_Interface"); }
    int32_t Version() override { throw Counted("thrown from Version"); }
    void Wake() override { throw Counted("thrown from Wake"); }
    tUEC Write(int64_t, int32_t, int32_t, int32_t) override { throw Counted("thrown from Write"); }
    tUEC Write_String(int64_t, const char*, int32_t, int32_t) override {
        throw Counted("thrown from Write_String");
    }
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
// For the tests: how many exceptions the component has thrown so far.
VUX_EXPORT int32_t Probe_Throw_Count() { return Throw_Count; }
