// A keyboard as a component (type 8), made from its family's record: the keyboard role (pending
// key names, key names, LEDs), the window role (the borderless keyboard window) and the
// inspection node. A click sends a press (Value 1) and a release (Value 0) as
// Write(Address = key code, Value, Size 1, IO type 1) to every input, then every output, over a
// copy of the lists. Each plug-in (Kelvo, Dastra, Trelby) is this class with its own record.
#pragma once
#include <QPointer>
#include <cstdint>
#include <string>

#include "Keyboard_Logic.h"
#include "Keyboard_Window.h"
#include "component/Device_Component.h"
#include "component/Roles.h"

class TKeyboard_Component;

class TKeyboard_Role final : public TBase_Keyboard {
public:
    explicit TKeyboard_Role(TKeyboard_Component& Owner) : _Owner(Owner) {}
    const char* Get_Key() override;
    bool Get_Key_Down(const char* Name) override;
    const char* Get_Key_Name(int32_t Index) override;
    bool Get_LED_State(const char* Name) override;
    void Set_LED_State(const char* Name, bool State) override;
    const char* Get_LED_Name(int32_t Index) override;

private:
    TKeyboard_Component& _Owner;
    std::string _Temp_Key; // what the last Get_Key returned
};

class TKeyboard_UI final : public TBase_User_Interface {
public:
    explicit TKeyboard_UI(TKeyboard_Component& Owner) : _Owner(Owner) {}
    bool Get_Hidden() override;
    void Set_Hidden(bool Value) override;
    uintptr_t Get_Parent_Window() override;
    void Set_Parent_Window(uintptr_t Value) override;
    int32_t Optimal_Height() override;
    int32_t Optimal_Width() override;

private:
    TKeyboard_Component& _Owner;
};

class TKeyboard_Component : public TDevice_Component, private TKey_Event_Sink {
public:
    TKeyboard_Component(int32_t Serial_Number, const tKeyboard_Family& Family);
    ~TKeyboard_Component() override;

    // Works once: a repeated Initialize keeps the connections, the window and the host.
    tUEC Initialize(TUI_Interface* UI) override;
    TCOM_Debug_Interface* Debugger() override;
    TKeyboard* Keyboard() override { return &_Keyboard_Role; }
    TUser_Interface* User_Interface() override { return &_UI_Role; }

    // A keyboard has no latency, profile or trace: the setters are ignored.
    void Set_Read_Latency(int32_t) override {}
    void Set_Write_Latency(int32_t) override {}
    void Set_Profiling(bool, bool) override {}
    void Set_Trace(bool) override {}

    // Nothing to store or watch: success where the family answers these slots, the component
    // defaults where it leaves them.
    tUEC Clear_Watchpoint(int64_t Address, bool Memory, int32_t Access) override;
    tUEC Set_Watchpoint(int64_t Address, bool Memory, int32_t Access) override;
    tUEC Deposit(int64_t Address, int32_t Size, void* Buffer, bool Memory) override;
    tUEC Examine(int64_t Address, int32_t& Size, void* Buffer, bool Memory) override;
    // Only a family with a set-up display looks at memory-space writes.
    bool Memory_Space_Unused() const override {
        return !(_Family.Fills_Storage_Slots && _Family.Display_Width > 0);
    }
    tUEC Save_Contents(TCOM_Stream* Stream) override;
    tUEC Restore_Contents(TCOM_Stream* Stream) override;
    tUEC Save_State(TCOM_Stream* Stream) override;
    tUEC Restore_State(TCOM_Stream* Stream) override;
    tUEC Set_Access_Mode(int64_t Low, int64_t High, bool Memory, int32_t Typ) override;
    // Kelvo ignores it, Dastra shows IO type 0 writes on its set-up display, Trelby keeps the
    // component default.
    tUEC Write(int64_t Address, int32_t Value, int32_t Size, int32_t IO_Type) override;

    const tKeyboard_Family& Family() const { return _Family; }

private:
    friend class TKeyboard_Role;
    friend class TKeyboard_UI;

    void Key_Event(int32_t Code, bool Press) override;
    void Clicked(size_t Key_Index);
    void Show_State();

    const tKeyboard_Family& _Family;
    TKeyboard_Logic _Logic{_Family, *this};
    TKeyboard_Role _Keyboard_Role{*this};
    TKeyboard_UI _UI_Role{*this};
    // A host may put the window into a page it deletes; QPointer then reads null.
    QPointer<keyboards::TMain_Form> _Form;
    bool _Initialized = false;
};
