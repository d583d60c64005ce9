// Teglo.so: the VDM-1 video display as a component. 1,024 bytes of display memory (CC00 to
// CFFF unless set up otherwise) shown as 16 lines of 64 characters in a window of its own,
// with the glyphs of a VUX_Util character set, a cursor wherever bit 7 is set (blinking every
// 250 ms, solid or none), hardware scrolling through a display-control port, watchpoints and
// one access mode over the whole memory. A bus write only stores the byte, marks its cell and
// asks once for a repaint: the window draws the marked cells when the host processes window
// events at least 20 ms later, so a run never waits for painting.
#pragma once
#include <QPointer>
#include <QRect>
#include <string>

#include "Teglo_Display.h"
#include "Teglo_Picture.h"
#include "component/Component.h"
#include "component/Roles.h"
#include "util/VUX_Util.h"

class QTimer;
class TTeglo_Screen;
class TTeglo_Screen_Window;

// The display object: display memory, window, picture, character set, blink timer and
// watchpoints; the component's window role.
class TTeglo_Screen_UI final : public TBase_User_Interface {
public:
    TTeglo_Screen_UI(TTeglo_Screen& Owner, TUI_Interface* UI);
    ~TTeglo_Screen_UI();
    TTeglo_Screen_UI(const TTeglo_Screen_UI&) = delete;
    TTeglo_Screen_UI& operator=(const TTeglo_Screen_UI&) = delete;

    bool Get_Hidden() override;
    void Set_Hidden(bool Value) override;
    uintptr_t Get_Parent_Window() override { return _Parent_Window; }
    void Set_Parent_Window(uintptr_t Value) override;
    const char* Get_Caption() override { return Caption.c_str(); }
    void Set_Caption(const char* Value) override;
    void Set_Size(int32_t Height, int32_t Width) override;

    // Asks the window for one repaint; further requests before it paints cost one test.
    void Request_Repaint() {
        if (!_Repaint_Pending) Ask_For_Repaint();
    }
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

    // For the window.
    void Paint(QPainter& Painter, QSize Size);
    void Popup(QPoint Where);
    void Shown() { _Repaint_Pending = false; }

    TTeglo_Screen& Parent;
    TTeglo_Display Display;
    bool Profiling = false;
    TUI_Interface* _UI;
    TVUX_Watchpoint_Manager* Watchpoint_List = nullptr;
    bool Watching = false; // Watchpoint_List holds a watchpoint
    std::string Caption = "Screen";
    TVUX_Character_Set* Character_Set = nullptr;

private:
    void Ask_For_Repaint();
    void Make_Window();

    QPointer<TTeglo_Screen_Window> Our_Screen;
    TTeglo_Picture Bitmap_Image;
    QTimer* Timer = nullptr;       // the cursor's blink
    QTimer* Paint_Timer = nullptr; // gathers repaint requests
    QTimer* Embed_Timer = nullptr; // asks the host to embed once a mouse event is over
    uintptr_t _Parent_Window = 0;
    QRect Kept_Geometry;
    bool _Repaint_Pending = false;
};

class TTeglo_Screen final : public TBase_Component {
public:
    explicit TTeglo_Screen(int32_t Serial_Number) : _Serial_Number(Serial_Number) {}
    TTeglo_Screen(const TTeglo_Screen&) = delete;
    TTeglo_Screen& operator=(const TTeglo_Screen&) = delete;

    tUEC Initialize(TUI_Interface* UI) override;
    tUEC Terminate() override;
    int32_t Serial_Number() override { return _Serial_Number; }
    tUEC Clear_Watchpoint(int64_t Address, bool Memory, int32_t Access) override;
    int32_t Component_Type() override { return Component_Type_Screen; }
    tUEC Connect_Input(TComponent* Component) override;
    tUEC Connect_Output(TComponent* Component) override;
    TCOM_Debug_Interface* Debugger() override;
    tUEC Deposit(int64_t Address, int32_t Size, void* Buffer, bool Memory) override;
    tUEC Disconnect_Input(TComponent* Component) override;
    tUEC Disconnect_Output(TComponent* Component) override;
    tUEC Examine(int64_t Address, int32_t& Size, void* Buffer, bool Memory) override;
    int32_t Get_Access_Mode(int64_t Address, bool Memory) override;
    TComponent* Get_Parent() override { return _Parent; }
    bool Get_Profiling() override;
    int32_t Get_Read_Latency() override { return Read_Latency; }
    intptr_t Get_Tag() override { return _Tag; }
    int32_t Get_Write_Latency() override { return Write_Latency; }
    TComponent* Input_Component(int32_t Index) override;
    const char* Name() override { return "Teglo Screen"; }
    TComponent* Output_Component(int32_t Index) override;
    bool Read(int64_t Address, int32_t Size, int32_t IO_Type) override;
    tUEC Restore_Contents(TCOM_Stream* Stream) override;
    tUEC Restore_State(TCOM_Stream* Stream) override;
    tUEC Save_Contents(TCOM_Stream* Stream) override;
    tUEC Save_State(TCOM_Stream* Stream) override;
    tUEC Set_Access_Mode(int64_t Low, int64_t High, bool Memory, int32_t Typ) override;
    void Set_Parent(TComponent* Component) override { _Parent = Component; }
    void Set_Profiling(bool _On, bool Children) override;
    void Set_Read_Latency(int32_t Value) override { Read_Latency = Value; }
    void Set_Tag(intptr_t Value) override { _Tag = Value; }
    void Set_Up(const char* P) override;
    tUEC Set_Watchpoint(int64_t Address, bool Memory, int32_t Access) override;
    void Set_Write_Latency(int32_t Value) override { Write_Latency = Value; }
    TUser_Interface* User_Interface() override { return _User_Interface; }
    tUEC Write(int64_t Address, int32_t Value, int32_t Size, int32_t IO_Type) override;

    // Declared after every slot so that it shifts none of them.
    virtual ~TTeglo_Screen();

private:
    void Block_For(int32_t Latency);
    void Report(int64_t Address, size_t Count, int32_t Access);

    TTeglo_Screen_UI* _User_Interface = nullptr;
    TTeglo_Display* _Display = nullptr; // the display object's, kept at hand for the bus
    TComponent* Default_Input = nullptr;
    TComponent* Default_Output = nullptr;
    intptr_t _Tag = 0;
    TComponent* _Parent = nullptr;
    int32_t Access_Mode = Access_All;
    int32_t Read_Latency = 0;
    int32_t Write_Latency = 0;
    int32_t _Serial_Number;
};
