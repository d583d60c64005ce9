// Quenby.so: a plain memory-mapped character screen of configurable size as a component. A
// window of Rows lines by Columns characters (25 by 80 unless set up otherwise) shows the bytes
// of a 64-kilobyte display buffer from a configurable first address, each byte one character
// of the window's fixed-pitch font. One input and one output, watchpoints, one access mode
// over the whole range, latencies through the host's master clock. A bus write only stores the
// byte and asks once for a repaint: the window draws the changed cells when the host processes
// window events at least 20 ms later.
#pragma once
#include <string>

#include "Quenby_Display.h"
#include "Quenby_Picture.h"
#include "Screen_Watchpoints.h"
#include "Screen_Window.h"
#include "component/Device_Component.h"
#include "component/Roles.h"

class TVUX_Screen;

// The display object: display buffer, window, picture and watchpoints; the component's window
// role.
class TVUX_Screen_UI final : public TBase_User_Interface {
public:
    explicit TVUX_Screen_UI(TVUX_Screen& Owner);
    TVUX_Screen_UI(const TVUX_Screen_UI&) = delete;
    TVUX_Screen_UI& operator=(const TVUX_Screen_UI&) = delete;

    bool Get_Hidden() override { return Window.Get_Hidden(); }
    void Set_Hidden(bool Value) override { Window.Set_Hidden(Value); }
    uintptr_t Get_Parent_Window() override { return Window.Get_Parent_Window(); }
    void Set_Parent_Window(uintptr_t Value) override { Window.Set_Parent_Window(Value, Caption); }
    const char* Get_Caption() override { return Caption.c_str(); }
    void Set_Caption(const char* Value) override;
    void Set_Size(int32_t Height, int32_t Width) override { Window.Set_Size(Height, Width); }

    void Request_Repaint() { Window.Request_Repaint(); }
    // Every cell drawn again at the next paint.
    void Redraw_All() {
        Data.Mark_All_Dirty();
        Request_Repaint();
    }
    void Set_Up(const char* P);

    TVUX_Screen& Parent;
    TQuenby_Display Data;
    TScreen_Watchpoints Watchpoints;
    std::string Caption = "Screen";

private:
    void Paint(QPainter& Painter, QSize Size);
    // Twice the picture's size, so that the characters keep their shape.
    QSize Window_Size();

    TQuenby_Picture Bitmap_Image;
    TScreen_Window_Role Window;
};

// Quenby's result codes (facility -1, the texts of the common component table).
enum : int32_t {
    Quenby_Success = 0,
    Quenby_Invalid_Range = 1,
    Quenby_Component_Not_Found = 2,
    Quenby_Access_Violation = 4,
    Quenby_Address_Out_Of_Range = 5,
    Quenby_Invalid_Component = 6,
    Quenby_Memory_Exhausted = 7,
};

// One input and one output; a later connect replaces the earlier one.
inline constexpr tDevice_Description Quenby_Description = {
    .Name = "VUX Generic Screen",
    .Type = Component_Type_Screen,
    .Facility = VUX_Library_Facility,
    .Invalid_Component = Quenby_Invalid_Component,
    .Component_Not_Found = Quenby_Component_Not_Found,
    .Peers = tPeers::Single,
};

class TVUX_Screen final : public TDevice_Component {
public:
    explicit TVUX_Screen(int32_t Serial_Number)
        : TDevice_Component(Serial_Number, Quenby_Description) {}

    tUEC Initialize(TUI_Interface* UI) override;
    tUEC Clear_Watchpoint(int64_t Address, bool Memory, int32_t Access) override;
    TCOM_Debug_Interface* Debugger() override;
    tUEC Deposit(int64_t Address, int32_t Size, void* Buffer, bool Memory) override;
    tUEC Examine(int64_t Address, int32_t& Size, void* Buffer, bool Memory) override;
    int32_t Get_Access_Mode(int64_t Address, bool Memory) override;
    bool Read(int64_t Address, int32_t Size, int32_t IO_Type) override;
    tUEC Restore_Contents(TCOM_Stream* Stream) override;
    tUEC Restore_State(TCOM_Stream* Stream) override;
    tUEC Save_Contents(TCOM_Stream* Stream) override;
    tUEC Save_State(TCOM_Stream* Stream) override;
    tUEC Set_Access_Mode(int64_t Low, int64_t High, bool Memory, int32_t Typ) override;
    void Set_Up(const char* P) override;
    tUEC Set_Watchpoint(int64_t Address, bool Memory, int32_t Access) override;
    TUser_Interface* User_Interface() override { return _User_Interface; }
    tUEC Write(int64_t Address, int32_t Value, int32_t Size, int32_t IO_Type) override;

    ~TVUX_Screen() override;

private:
    TVUX_Screen_UI* _User_Interface = nullptr;
    TQuenby_Display* _Data = nullptr; // the display object's, kept at hand for the bus
    int32_t Access_Mode = Access_All;
};
