// The component contract: the abstract class TComponent that every emulated part implements
// and the host calls, the codes that travel through it, the library export signatures, and
// TBase_Component, which gives every operation a harmless default.
#pragma once
#include <cstdint>
#include <string>

#include "foundation/COM_Objects.h"
#include "foundation/UEC.h"

// The other component-model interfaces; only pointers to them pass through this class.
class TUI_Interface;
class TCPU;
class TMemory;
class TKeyboard;
class TCable;
class TUser_Interface;
class TProfiler;

// Version every interface of the component model and every component library answers.
inline constexpr int32_t VUX_Interface_Version = 20;
// Facility every component library of the system reports from its Facility_Code export.
inline constexpr int32_t VUX_Library_Facility = -1;

// Component type codes (result of Component_Type). Hosts treat unknown codes like 0.
inline constexpr int32_t Component_Type_Unspecified = 0;
inline constexpr int32_t Component_Type_CPU = 1;
inline constexpr int32_t Component_Type_Memory = 3;
inline constexpr int32_t Component_Type_Screen = 6;
inline constexpr int32_t Component_Type_Cable = 7;
inline constexpr int32_t Component_Type_Keyboard = 8;

// Access-mode bits (Get_Access_Mode, Set_Access_Mode, watchpoints).
inline constexpr int32_t Access_None = 0;
inline constexpr int32_t Access_Read = 1;
inline constexpr int32_t Access_Write = 2;
inline constexpr int32_t Access_Execute = 4;
inline constexpr int32_t Access_RW = 3;
inline constexpr int32_t Access_All = 7;

// Address spaces of Read, Write and Write_String.
inline constexpr int32_t IO_Type_Memory = 0;
inline constexpr int32_t IO_Type_Port = 1;

// Notices a child passes to its parent's Child_Notification; other values are private to a
// parent and its children.
inline constexpr int32_t Child_Notice_Terminating = 0;
inline constexpr int32_t Child_Notice_Cable_Data = 2;

// Codes TBase_Component returns (with the component's own Facility_Code) for operations a
// component leaves alone.
inline constexpr int32_t Base_Code_Unsupported_Stream = 0;   // Save/Restore_Contents/State
inline constexpr int32_t Base_Code_Clear_Watchpoint = 1;     // Clear_Watchpoint
inline constexpr int32_t Base_Code_Invalid_Component = 2;    // Connect_Input/Output
inline constexpr int32_t Base_Code_Set_Watchpoint = 2;       // Set_Watchpoint
inline constexpr int32_t Base_Code_Component_Not_Found = 3;  // Disconnect_*, Delete_Notification
inline constexpr int32_t Base_Code_Address_Out_Of_Range = 4; // Examine, Deposit, Set_Access_Mode

// Text of an access mode as components show it: "Access_All", "Access_RW", "Access_None",
// otherwise the names of the set single bits joined by ", ", or "* unknown *" when none of the
// three bits is set but the value is not 0.
std::string Access_Mode_Text(int32_t Mode);

// The component interface. Slot order is binding (the table position of each operation is
// what another library calls); do not reorder, insert or add virtuals, and never delete a
// component through this class: a component ends itself in Terminate.
class TComponent {
public:
    virtual int32_t Facility_Code() = 0;                      // 0
    virtual tUEC Initialize(TUI_Interface *UI) = 0;           // 1
    virtual tUEC Terminate() = 0;                             // 2
    virtual int32_t Serial_Number() = 0;                      // 3
    virtual tUEC Add_Notification(TComponent *Component) = 0; // 4
    virtual TCable *Cable() = 0;                              // 5
    virtual TComponent *Child_Component(int32_t Index) = 0;   // 6
    virtual void Child_Notification(TComponent *Child, int32_t &Notice,
                                    int64_t &Params) = 0;                                // 7
    virtual tUEC Clear_Watchpoint(int64_t Address, bool Memory, int32_t Access) = 0;     // 8
    virtual int32_t Component_Type() = 0;                                                // 9
    virtual tUEC Connect_Input(TComponent *Component) = 0;                               // 10
    virtual tUEC Connect_Output(TComponent *Component) = 0;                              // 11
    virtual TCPU *CPU() = 0;                                                             // 12
    virtual TCOM_Debug_Interface *Debugger() = 0;                                        // 13
    virtual tUEC Delete_Notification(TComponent *Component) = 0;                         // 14
    virtual tUEC Deposit(int64_t Address, int32_t Size, void *Buffer, bool Memory) = 0;  // 15
    virtual tUEC Disconnect_Input(TComponent *Component) = 0;                            // 16
    virtual tUEC Disconnect_Output(TComponent *Component) = 0;                           // 17
    virtual tUEC Examine(int64_t Address, int32_t &Size, void *Buffer, bool Memory) = 0; // 18
    virtual int32_t Get_Access_Mode(int64_t Address, bool Memory) = 0;                   // 19
    virtual const char *Get_Exception_Description(int32_t Index) = 0;                    // 20
    virtual TComponent *Get_Parent() = 0;                                                // 21
    virtual bool Get_Profiling() = 0;                                                    // 22
    virtual int32_t Get_Read_Latency() = 0;                                              // 23
    virtual bool Get_Signal(const char *Name, bool &State) = 0;                          // 24
    virtual const char *Get_State_Name(int32_t Index) = 0;                               // 25
    virtual intptr_t Get_Tag() = 0;                                                      // 26
    virtual bool Get_Trace() = 0;                                                        // 27
    virtual int32_t Get_Write_Latency() = 0;                                             // 28
    virtual TComponent *Input_Component(int32_t Index) = 0;                              // 29
    virtual TKeyboard *Keyboard() = 0;                                                   // 30
    virtual TMemory *Memory() = 0;                                                       // 31
    virtual const char *Name() = 0;                                                      // 32
    virtual TComponent *Output_Component(int32_t Index) = 0;                             // 33
    virtual TProfiler *Profiler() = 0;                                                   // 34
    virtual bool Read(int64_t Address, int32_t Size, int32_t IO_Type) = 0;               // 35
    virtual void Reset() = 0;                                                            // 36
    virtual tUEC Restore_Contents(TCOM_Stream *Stream) = 0;                              // 37
    virtual tUEC Restore_State(TCOM_Stream *Stream) = 0;                                 // 38
    virtual tUEC Save_Contents(TCOM_Stream *Stream) = 0;                                 // 39
    virtual tUEC Save_State(TCOM_Stream *Stream) = 0;                                    // 40
    virtual tUEC Set_Access_Mode(int64_t Low, int64_t High, bool Memory,
                                 int32_t Typ) = 0;                                 // 41
    virtual void Set_Parent(TComponent *Component) = 0;                            // 42
    virtual void Set_Profiling(bool _On, bool Children) = 0;                       // 43
    virtual void Set_Read_Latency(int32_t Value) = 0;                              // 44
    virtual void Set_Signal(const char *Name, bool State) = 0;                     // 45
    virtual void Set_Tag(intptr_t Value) = 0;                                      // 46
    virtual void Set_Trace(bool Value) = 0;                                        // 47
    virtual void Set_Up(const char *P) = 0;                                        // 48
    virtual tUEC Set_Watchpoint(int64_t Address, bool Memory, int32_t Access) = 0; // 49
    virtual void Set_Write_Latency(int32_t Value) = 0;                             // 50
    virtual void Show_Status() = 0;                                                // 51
    virtual void Signal_Change_Notice(TComponent *Component, int32_t Index,
                                      bool Active) = 0;                                    // 52
    virtual int32_t Signal_Count() = 0;                                                    // 53
    virtual const char *Signal_Name(int32_t Index) = 0;                                    // 54
    virtual bool Signal_Out(int32_t Index) = 0;                                            // 55
    virtual bool Signal_Active_Low(int32_t Index) = 0;                                     // 56
    virtual int32_t Signal_Index(const char *Name) = 0;                                    // 57
    virtual bool Support_Feature(int32_t ID) = 0;                                          // 58
    virtual TUser_Interface *User_Interface() = 0;                                         // 59
    virtual int32_t Version() = 0;                                                         // 60
    virtual void Wake() = 0;                                                               // 61
    virtual tUEC Write(int64_t Address, int32_t Value, int32_t Size, int32_t IO_Type) = 0; // 62
    virtual tUEC Write_String(int64_t Address, const char *Value, int32_t Size,
                              int32_t IO_Type) = 0; // 63

protected:
    ~TComponent() = default;
};

// Defaults for every operation, so a component overrides only what it supports. The base
// keeps no data: a component that wants a tag, a parent or peers stores them itself.
// Concrete components should be declared final (they end with `delete this` in Terminate).
class TBase_Component : public TComponent {
public:
    int32_t Facility_Code() override;
    tUEC Initialize(TUI_Interface *UI) override;
    // Tells the parent (if any) that this child is going away; frees nothing.
    tUEC Terminate() override;
    int32_t Serial_Number() override;
    tUEC Add_Notification(TComponent *Component) override;
    TCable *Cable() override;
    TComponent *Child_Component(int32_t Index) override;
    void Child_Notification(TComponent *Child, int32_t &Notice, int64_t &Params) override;
    tUEC Clear_Watchpoint(int64_t Address, bool Memory, int32_t Access) override;
    int32_t Component_Type() override;
    tUEC Connect_Input(TComponent *Component) override;
    tUEC Connect_Output(TComponent *Component) override;
    TCPU *CPU() override;
    TCOM_Debug_Interface *Debugger() override;
    tUEC Delete_Notification(TComponent *Component) override;
    tUEC Deposit(int64_t Address, int32_t Size, void *Buffer, bool Memory) override;
    tUEC Disconnect_Input(TComponent *Component) override;
    tUEC Disconnect_Output(TComponent *Component) override;
    tUEC Examine(int64_t Address, int32_t &Size, void *Buffer, bool Memory) override;
    int32_t Get_Access_Mode(int64_t Address, bool Memory) override;
    const char *Get_Exception_Description(int32_t Index) override;
    TComponent *Get_Parent() override;
    bool Get_Profiling() override;
    int32_t Get_Read_Latency() override;
    bool Get_Signal(const char *Name, bool &State) override;
    const char *Get_State_Name(int32_t Index) override;
    intptr_t Get_Tag() override;
    bool Get_Trace() override;
    int32_t Get_Write_Latency() override;
    TComponent *Input_Component(int32_t Index) override;
    TKeyboard *Keyboard() override;
    TMemory *Memory() override;
    const char *Name() override;
    TComponent *Output_Component(int32_t Index) override;
    TProfiler *Profiler() override;
    bool Read(int64_t Address, int32_t Size, int32_t IO_Type) override;
    void Reset() override;
    tUEC Restore_Contents(TCOM_Stream *Stream) override;
    tUEC Restore_State(TCOM_Stream *Stream) override;
    tUEC Save_Contents(TCOM_Stream *Stream) override;
    tUEC Save_State(TCOM_Stream *Stream) override;
    tUEC Set_Access_Mode(int64_t Low, int64_t High, bool Memory, int32_t Typ) override;
    void Set_Parent(TComponent *Component) override;
    void Set_Profiling(bool _On, bool Children) override;
    void Set_Read_Latency(int32_t Value) override;
    void Set_Signal(const char *Name, bool State) override;
    void Set_Tag(intptr_t Value) override;
    void Set_Trace(bool Value) override;
    void Set_Up(const char *P) override;
    tUEC Set_Watchpoint(int64_t Address, bool Memory, int32_t Access) override;
    void Set_Write_Latency(int32_t Value) override;
    void Show_Status() override;
    void Signal_Change_Notice(TComponent *Component, int32_t Index, bool Active) override;
    int32_t Signal_Count() override;
    const char *Signal_Name(int32_t Index) override;
    bool Signal_Out(int32_t Index) override;
    bool Signal_Active_Low(int32_t Index) override;
    int32_t Signal_Index(const char *Name) override;
    bool Support_Feature(int32_t ID) override;
    TUser_Interface *User_Interface() override;
    int32_t Version() override;
    void Wake() override;
    // Deposits the low (Size + 7) div 8 bytes of Value, least significant first, in the
    // memory space (IO_Type 0) or the other space; sizes above 64 bits are refused.
    tUEC Write(int64_t Address, int32_t Value, int32_t Size, int32_t IO_Type) override;
    // Writes Size bytes of Value one by one to consecutive addresses through Write.
    tUEC Write_String(int64_t Address, const char *Value, int32_t Size, int32_t IO_Type) override;
};

// Signatures of the three exports of a component library, bound by name with dlsym.
extern "C" {
typedef TComponent *(*TMake_Instance_Function)(int32_t Serial_Number, TUI_Interface *UI);
typedef int32_t (*TVersion_Function)();
typedef int32_t (*TFacility_Code_Function)();
}
