// Orvik, the Sol-20 system component (type 3): the board's ports F8 to FF answer the CPU,
// every other access goes to the VDM-1 display the board loads for itself, and a read is
// answered by one Write of (Size + 7) div 8 bytes to every output, then every input.
#pragma once
#include <QPointer>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Child_Library.h"
#include "Orvik_System.h"
#include "component/Component.h"
#include "foundation/Error_Facility.h"

class TMain_Form;
class TConsole_Dialogs;

// Result codes of the Sol-20 facility (16).
enum : int32_t {
    Orvik_Success = 0,
    Orvik_Invalid_Range = 1,
    Orvik_Component_Not_Found = 2,
    Orvik_Address_Out_Of_Range = 3,
    Orvik_Invalid_Component = 4,
    Orvik_No_Matching_Watchpoint = 5,
    Orvik_Access_Violation = 6,
};

// Texts of those codes.
inline constexpr const char* Orvik_Error_Texts[] = {
    "Success",           "Invalid range",          "Component not found", "Address out of range",
    "Invalid component", "No Matching Watchpoint", "Access Violation",
};

// Receives the display's answers to the bus reads the board passes on to it: the display
// answers its own output, which is this relay, and the board then answers its peers.
class TRead_Relay final : public TBase_Component {
public:
    // Expects Count bytes from Address.
    void Begin(int64_t Address, int32_t Count);
    // The bytes that came, least significant first; bytes that did not come read FF.
    uint32_t Value() const;
    bool Answered() const { return _Got != 0; }

    const char* Name() override { return "SOL-20 read relay"; }
    tUEC Write(int64_t Address, int32_t Value, int32_t Size, int32_t IO_Type) override;
    tUEC Write_String(int64_t Address, const char* Value, int32_t Size, int32_t IO_Type) override;

private:
    void Take(int64_t Address, uint8_t Byte);

    int64_t _Address = 0;
    int32_t _Count = 0;
    uint8_t _Bytes[4] = {};
    uint32_t _Got = 0; // bit I: byte I came
};

// What the tests may replace; the plug-in uses dlopen and Qt's file dialogs.
struct tOrvik_Options {
    TLibrary_Loader* Loader = nullptr;   // null: dlopen
    TConsole_Dialogs* Dialogs = nullptr; // null: Qt's file dialogs
};

class TOrvik final : public TBase_Component {
public:
    explicit TOrvik(int32_t Serial_Number, tOrvik_Options Options = {});
    TOrvik(const TOrvik&) = delete;
    TOrvik& operator=(const TOrvik&) = delete;

    int32_t Facility_Code() override { return Facility_Memory; }
    tUEC Initialize(TUI_Interface* UI) override;
    tUEC Terminate() override;
    int32_t Serial_Number() override { return _Serial_Number; }
    // The board's own children: display, keyboard, serial and parallel port, cables.
    TComponent* Child_Component(int32_t Index) override;
    void Child_Notification(TComponent* Child, int32_t& Notice, int64_t& Params) override;
    tUEC Clear_Watchpoint(int64_t Address, bool Memory, int32_t Access) override;
    int32_t Component_Type() override { return Component_Type_Memory; }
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
    TMemory* Memory() override;
    const char* Name() override { return "SOL-20"; }
    TComponent* Output_Component(int32_t Index) override;
    bool Read(int64_t Address, int32_t Size, int32_t IO_Type) override;
    void Reset() override;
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
    tUEC Write(int64_t Address, int32_t Value, int32_t Size, int32_t IO_Type) override;

    // Declared after every slot so that it shifts none of them.
    virtual ~TOrvik();

    // The console's Reset: this board, then every input and output component, are reset;
    // the last CPU among them restarts at C000, the Sol-20's monitor.
    void Reset_Machine();

    // For the console and the tests.
    TOrvik_System* System() const { return Orvik.get(); }
    TMain_Form* Console() const;
    const char* Error_Text(int32_t Code) { return _Errors.Translate_Error(Code); }

private:
    static constexpr tUEC Code(int32_t C) { return tUEC{Facility_Memory, C}; }
    // Sends a read's answer to every output, then every input.
    void Respond(int64_t Address, int32_t Value, int32_t Size, int32_t IO_Type);
    // The display, or a message and null when there is none (for state and contents).
    TComponent* Display_For(const char* What);

    std::unique_ptr<TDl_Library_Loader> _Own_Loader;
    std::unique_ptr<TConsole_Dialogs> _Own_Dialogs;
    TLibrary_Loader* _Loader;
    TConsole_Dialogs* _Dialogs;

    std::unique_ptr<TOrvik_System> Orvik;
    std::vector<TComponent*> Inputs, Outputs;
    TComponent* _Parent = nullptr;
    intptr_t _Tag = 0;
    int32_t Read_Latency = 0;
    int32_t Write_Latency = 0;
    int32_t _Serial_Number;
    TUI_Interface* _UI = nullptr;
    TRead_Relay _Relay;
    QPointer<TMain_Form> Main_Form;
    TComponent_Error_Interface _Errors;
};
