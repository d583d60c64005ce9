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
#include "component/Device_Component.h"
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

// What sets the board apart in the slots every device answers alike. A component may stand
// twice in a peer list (each connect adds an entry).
inline constexpr tDevice_Description Orvik_Description = {
    .Name = "SOL-20",
    .Type = Component_Type_Memory,
    .Facility = Facility_Memory,
    .Invalid_Component = Orvik_Invalid_Component,
    .Component_Not_Found = Orvik_Component_Not_Found,
    .Peers = tPeers::Many,
};

class TOrvik final : public TDevice_Component {
public:
    explicit TOrvik(int32_t Serial_Number, tOrvik_Options Options = {});

    tUEC Initialize(TUI_Interface* UI) override;
    tUEC Terminate() override;
    // The board's own children: display, keyboard, serial and parallel port, cables.
    TComponent* Child_Component(int32_t Index) override;
    void Child_Notification(TComponent* Child, int32_t& Notice, int64_t& Params) override;
    tUEC Clear_Watchpoint(int64_t Address, bool Memory, int32_t Access) override;
    TCOM_Debug_Interface* Debugger() override;
    tUEC Deposit(int64_t Address, int32_t Size, void* Buffer, bool Memory) override;
    tUEC Examine(int64_t Address, int32_t& Size, void* Buffer, bool Memory) override;
    int32_t Get_Access_Mode(int64_t Address, bool Memory) override;
    TMemory* Memory() override;
    bool Read(int64_t Address, int32_t Size, int32_t IO_Type) override;
    void Reset() override;
    tUEC Restore_Contents(TCOM_Stream* Stream) override;
    tUEC Restore_State(TCOM_Stream* Stream) override;
    tUEC Save_Contents(TCOM_Stream* Stream) override;
    tUEC Save_State(TCOM_Stream* Stream) override;
    tUEC Set_Access_Mode(int64_t Low, int64_t High, bool Memory, int32_t Typ) override;
    void Set_Up(const char* P) override;
    tUEC Set_Watchpoint(int64_t Address, bool Memory, int32_t Access) override;
    tUEC Write(int64_t Address, int32_t Value, int32_t Size, int32_t IO_Type) override;

    ~TOrvik() override;

    // The console's Reset: this board, then every input and output component, are reset;
    // the last CPU among them restarts at C000, the Sol-20's monitor.
    void Reset_Machine();

    // For the console and the tests.
    TOrvik_System* System() const { return Orvik.get(); }
    TMain_Form* Console() const;
    const char* Error_Text(int32_t Code) { return _Errors.Translate_Error(Code); }

private:
    // Ends the children and the console (Terminate, and the destructor when it was not called).
    void Release_Board();
    // The display, or a message and null when there is none (for state and contents).
    TComponent* Display_For(const char* What);

    std::unique_ptr<TLibrary_Loader> _Own_Loader;
    std::unique_ptr<TConsole_Dialogs> _Own_Dialogs;
    TLibrary_Loader* _Loader;
    TConsole_Dialogs* _Dialogs;

    std::unique_ptr<TOrvik_System> Orvik;
    TRead_Relay _Relay;
    QPointer<TMain_Form> Main_Form;
    TComponent_Error_Interface _Errors;
};
