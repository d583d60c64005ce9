// Teglo.so: the VDM-1 video display as a component. 1,024 bytes of display memory (CC00 to
// CFFF unless set up otherwise) shown as 16 lines of 64 characters in a window of its own,
// with the glyphs of a VUX_Util character set, a cursor wherever bit 7 is set (blinking every
// 250 ms, solid or none), hardware scrolling through a display-control port, watchpoints and
// one access mode over the whole memory. A bus write only stores the byte, marks its cell and
// asks once for a repaint: the window draws the marked cells when the host processes window
// events at least 20 ms later, so a run never waits for painting.
#pragma once
#include <string>

#include "Screen_Watchpoints.h"
#include "Screen_Window.h"
#include "Teglo_Display.h"
#include "Teglo_Picture.h"
#include "component/Device_Component.h"
#include "component/Roles.h"
#include "util/VUX_Util.h"

class QTimer;
class TTeglo_Screen;

// The display object: display memory, window, picture, character set, blink timer and
// watchpoints; the component's window role.
class TTeglo_Screen_UI final : public TBase_User_Interface {
public:
    explicit TTeglo_Screen_UI(TTeglo_Screen& Owner);
    ~TTeglo_Screen_UI();
    TTeglo_Screen_UI(const TTeglo_Screen_UI&) = delete;
    TTeglo_Screen_UI& operator=(const TTeglo_Screen_UI&) = delete;

    bool Get_Hidden() override { return Window.Get_Hidden(); }
    void Set_Hidden(bool Value) override { Window.Set_Hidden(Value); }
    uintptr_t Get_Parent_Window() override { return Window.Get_Parent_Window(); }
    void Set_Parent_Window(uintptr_t Value) override { Window.Set_Parent_Window(Value, Caption); }
    const char* Get_Caption() override { return Caption.c_str(); }
    void Set_Caption(const char* Value) override;
    void Set_Size(int32_t Height, int32_t Width) override { Window.Set_Size(Height, Width); }

    // Asks the window for one repaint; further requests before it paints cost one test.
    void Request_Repaint() { Window.Request_Repaint(); }
    // Every cell drawn again at the next paint.
    void Redraw_All() {
        Display.Mark_All_Dirty();
        Request_Repaint();
    }
    void Set_Up(const char* P);
    // Loads a character set by name (the current folder first, then the plug-in's folder);
    // Report: the file's problems go to the host's log even when no file was found.
    void Load_Font(const std::string& Name, bool Report);
    void Log(const std::string& Text, int32_t Severity);

    TTeglo_Screen& Parent;
    TTeglo_Display Display;
    TScreen_Watchpoints Watchpoints;
    std::string Caption = "Screen";
    TVUX_Character_Set* Character_Set = nullptr;

private:
    void Paint(QPainter& Painter, QSize Size);

    TTeglo_Picture Bitmap_Image;
    TScreen_Window_Role Window;
    QTimer* Timer = nullptr; // the cursor's blink
};

// Teglo's result codes (facility -1, the texts of the common component table).
enum : int32_t {
    Teglo_Success = 0,
    Teglo_Invalid_Range = 1,
    Teglo_Component_Not_Found = 2,
    Teglo_Access_Violation = 4,
    Teglo_Address_Out_Of_Range = 5,
    Teglo_Invalid_Component = 6,
    Teglo_Memory_Exhausted = 7,
};

// One input and one output; a later connect replaces the earlier one.
inline constexpr tDevice_Description Teglo_Description = {
    .Name = "Teglo Screen",
    .Type = Component_Type_Screen,
    .Facility = VUX_Library_Facility,
    .Invalid_Component = Teglo_Invalid_Component,
    .Component_Not_Found = Teglo_Component_Not_Found,
    .Peers = tPeers::Single,
};

class TTeglo_Screen final : public TDevice_Component {
public:
    explicit TTeglo_Screen(int32_t Serial_Number)
        : TDevice_Component(Serial_Number, Teglo_Description) {}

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

    ~TTeglo_Screen() override;

private:
    TTeglo_Screen_UI* _User_Interface = nullptr;
    TTeglo_Display* _Display = nullptr; // the display object's, kept at hand for the bus
    int32_t Access_Mode = Access_All;
};
