// Orvik_KB.so: the Sol-20 keyboard as a component (type 8). A click on a key queues its name
// for the keyboard role's Get_Key and sends a press (Value 1) and a release (Value 0) to every
// connected component: Write(Address = key code, Value, Size 1, IO type 1), inputs first, then
// outputs. Get_LED_State("LOCAL") tells whether the keyboard is in local mode. The window is a
// QWidget that the window role places into whatever window hosts it.
#pragma once
#include <QPointer>
#include <cstdint>
#include <string>
#include <vector>

#include "Keyboard_Window.h"
#include "Sol_Keyboard.h"
#include "component/Device_Component.h"
#include "component/Roles.h"

// Result codes (facility -1, as the other keyboards).
enum : int32_t {
    Keyboard_Success = 0,
    Keyboard_Component_Not_Found = 1,
    Keyboard_Invalid_Component = 2,
};

class TOrvik_KB;

class TOrvik_KB_Keyboard final : public TKeyboard {
public:
    explicit TOrvik_KB_Keyboard(TOrvik_KB& Owner) : _Owner(Owner) {}
    const char* Get_Key() override;
    bool Get_Key_Down(const char* Name) override;
    void Set_Key_Down(const char* Name, bool State) override;
    const char* Get_Key_Name(int32_t Index) override;
    bool Get_LED_State(const char* Name) override;
    void Set_LED_State(const char* Name, bool State) override;
    const char* Get_LED_Name(int32_t Index) override;
    int32_t Version() override { return VUX_Interface_Version; }

private:
    TOrvik_KB& _Owner;
    std::string _Temp_Key; // what the last Get_Key returned
};

class TOrvik_KB_UI final : public TUser_Interface {
public:
    explicit TOrvik_KB_UI(TOrvik_KB& Owner) : _Owner(Owner) {}
    bool Get_Hidden() override;
    void Set_Hidden(bool Value) override;
    uintptr_t Get_Parent_Window() override;
    void Set_Parent_Window(uintptr_t Value) override;
    const char* Get_Caption() override;
    void Set_Caption(const char* Value) override;
    void Set_Size(int32_t Height, int32_t Width) override;
    int32_t Optimal_Height() override;
    int32_t Optimal_Width() override;
    int32_t Version() override { return VUX_Interface_Version; }

private:
    TOrvik_KB& _Owner;
    std::string _Caption = "Sol-20 Keyboard";
};

// A component may stand twice in a peer list; it then hears every event twice, and a
// disconnect takes away the first of its entries only.
inline constexpr tDevice_Description Orvik_KB_Description = {
    .Name = "SOL-20_KB",
    .Type = Component_Type_Keyboard,
    .Facility = VUX_Library_Facility,
    .Invalid_Component = Keyboard_Invalid_Component,
    .Component_Not_Found = Keyboard_Component_Not_Found,
    .Peers = tPeers::Many,
    .Memory_Space_Unused = true,
};

class TOrvik_KB final : public TDevice_Component, private TKey_Event_Sink {
public:
    explicit TOrvik_KB(int32_t Serial_Number)
        : TDevice_Component(Serial_Number, Orvik_KB_Description) {}

    tUEC Initialize(TUI_Interface* UI) override;
    TCOM_Debug_Interface* Debugger() override;
    TKeyboard* Keyboard() override { return &_Keyboard_Role; }
    void Reset() override;
    void Set_Up(const char* P) override;
    TUser_Interface* User_Interface() override { return &_UI_Role; }
    // Bus writes mean nothing to a keyboard.
    tUEC Write(int64_t, int32_t, int32_t, int32_t) override { return Code(Keyboard_Success); }

    ~TOrvik_KB() override;

private:
    friend class TOrvik_KB_Keyboard;
    friend class TOrvik_KB_UI;

    void Key_Event(int32_t Code, bool Press) override;
    void Clicked(size_t Key_Index);
    // The window shows the logic's latches and lights again.
    void Show_State();

    TOrvik_KB_Keyboard _Keyboard_Role{*this};
    TOrvik_KB_UI _UI_Role{*this};
    TSol_Keyboard _Logic{*this};
    // A host may embed the window in a page it deletes; QPointer then reads null.
    QPointer<orvik_kb::TMain_Form> _Form;
    bool _Window_Placed = false; // the window role placed, showed or hid the window
};
