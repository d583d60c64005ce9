// Serial.so: a cable component (type 7). Its near end is its parent (which hears a received
// character through Child_Notification notice 2 and fetches it with TCable.Get_Data) and
// whoever calls TCable.Transmit. Its far end is a pseudo-terminal a person's terminal program
// opens (or a terminal device) for serial characters, and a printer file for parallel ones
// (speed, data bits and stop bits all 0). A cable attached to it with Connect_Output takes the
// place of that far end. With nothing attached it is an idle line: what is sent is dropped,
// nothing arrives, and the CD, DSR and CTS signals are off. Everything runs on the GUI thread:
// the line is watched by socket notifiers and one timer, never by a blocking call.
#pragma once
#include <chrono>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "Printer_File.h"
#include "Serial_Line.h"
#include "Serial_Setup.h"
#include "Serial_Window.h"
#include "component/Device_Component.h"
#include "component/Roles.h"

class QFileDialog;
class QSocketNotifier;
class QTimer;

// Result codes of the cable (facility -1, like every library of the system).
enum : int32_t {
    Serial_Success = 0,
    Serial_Component_Not_Found = 1,
    Serial_Invalid_Component = 2,
    Serial_Write_Failure = 3,
};

// One character with its frame as it travels through the cable.
struct TSerial_Frame {
    int64_t Speed = 0;
    int32_t Value = 0;
    int32_t Data_Bits = 8;
    int32_t Stop_Bits = 1;
};

// The cable's signal lines, by index.
struct TSerial_Signal {
    const char* Name;
    bool Out; // driven by the cable; the others are set by its owner
    const char* Description;
};
enum : int32_t { Signal_CD, Signal_DSR, Signal_CTS, Signal_RTS, Signal_BREAK, Signal_Count_Of };
extern const TSerial_Signal Serial_Signals[Signal_Count_Of];

class TSerial_Cable;

// The cable role: everything is the component's.
class TSerial_Cable_Role final : public TCable {
public:
    explicit TSerial_Cable_Role(TSerial_Cable& Owner) : _Owner(Owner) {}
    bool Serial() override;
    const char* Protocol() override;
    tUEC Transmit(int64_t Speed, int32_t Value, int32_t Data_Bits, int32_t Stop_Bits) override;
    tUEC Transmit_String(int64_t Speed, const char* Value, int32_t Data_Bits,
                         int32_t Stop_Bits) override;
    void Receive(TComponent* Source, int64_t Speed, int32_t Value, int32_t Data_Bits,
                 int32_t Stop_Bits) override;
    bool Get_Data(int64_t& Speed, int32_t& Value, int32_t& Data_Bits, int32_t& Stop_Bits) override;

private:
    TSerial_Cable& _Owner;
};

// What sets the cable apart in the slots every device answers alike. Peers are recorded once:
// a cable standing twice would get every character twice.
inline constexpr tDevice_Description Serial_Description = {
    .Name = "SERIAL",
    .Type = Component_Type_Cable,
    .Facility = VUX_Library_Facility,
    .Invalid_Component = Serial_Invalid_Component,
    .Component_Not_Found = Serial_Component_Not_Found,
    .Peers = tPeers::Once,
    .Memory_Space_Unused = true,
};

class TSerial_Cable final : public TDevice_Component {
public:
    explicit TSerial_Cable(int32_t Serial_Number)
        : TDevice_Component(Serial_Number, Serial_Description) {}

    tUEC Initialize(TUI_Interface* UI) override;
    tUEC Terminate() override;
    TCable* Cable() override { return &_Cable; }
    void Child_Notification(TComponent* Child, int32_t& Notice, int64_t& Params) override;
    tUEC Connect_Output(TComponent* Component) override;
    TCOM_Debug_Interface* Debugger() override;
    tUEC Disconnect_Output(TComponent* Component) override;
    bool Get_Signal(const char* Name, bool& State) override;
    void Reset() override;
    void Set_Parent(TComponent* Component) override;
    void Set_Signal(const char* Name, bool State) override;
    void Set_Up(const char* P) override;
    void Show_Status() override;
    int32_t Signal_Count() override { return Signal_Count_Of; }
    const char* Signal_Name(int32_t Index) override;
    bool Signal_Out(int32_t Index) override;
    int32_t Signal_Index(const char* Name) override;
    TUser_Interface* User_Interface() override { return &_Window; }
    void Wake() override { Poll(); }
    // Bus traffic is not the cable's business (a host connects every component to its memory,
    // whose answers then reach the cable too): accepted and ignored.
    tUEC Write(int64_t, int32_t, int32_t, int32_t) override { return Code(Serial_Success); }

    ~TSerial_Cable() override;

private:
    friend class TSerial_Cable_Role;
    friend class TSerial_Window;

    // The cable role's operations.
    bool Is_Serial() const;
    tUEC Transmit(const TSerial_Frame& Frame);
    void Receive(const TSerial_Frame& Frame);
    bool Get_Data(TSerial_Frame& Frame);

    // The far end.
    void Settle_Line();
    void Close_Line();
    void Send_Serial(uint8_t Byte);
    void Flush_Transmit();
    void Update_Attached();
    void Print(uint8_t Byte);
    bool Should_Ask_Printer() const;
    void Ask_Printer();
    void Printer_Chosen(const std::string& Path);
    void Printer_Declined();
    void Discarding_Print();
    // Outputs that are cables: they take the place of the own far end.
    std::vector<TComponent*> Attached_Cables();
    bool Is_Adopted(TComponent* C) const;
    bool Is_Ancestor(TComponent* C);
    void Forget(TComponent* C);

    // Reception: what arrived waits in _Received_Queue and is announced one character at a
    // time, paced at the line speed, each once the previous one was fetched.
    void Enqueue(const TSerial_Frame& Frame);
    bool Deliver_Next(); // false when this component ended during the parent's call
    std::chrono::microseconds Character_Time() const;

    // One round of work: look at the line, read, write, deliver, re-arm the watchers.
    void Poll();
    void Arm();

    bool Carrier();
    void Refresh_Signals();
    void Refresh_Status();
    std::string Line_Text();
    std::string Printer_Text();
    std::string Caption();
    void Ensure_Window();
    void Status(const std::string& Text);

    TSerial_Cable_Role _Cable{*this};
    TSerial_Window _Window{*this};
    std::vector<TComponent*> _Adopted; // attached cables whose parent this cable became

    // Set-up.
    TSerial_Options::tLine _Line_Mode = TSerial_Options::tLine::Unset;
    std::string _Device;
    TSerial_Options::tPrinter _Printer_Mode = TSerial_Options::tPrinter::Unset;
    int32_t _Baud = 0;         // set-up BAUD; 0: the speed of the last serial Transmit
    int64_t _Last_Speed = 0;   // speed of the last serial character sent

    // The line.
    TSerial_Line _Line;
    bool _Line_Settled = false; // the far end was chosen (opened, or none)
    bool _Attached = false;     // a program holds the far side
    std::deque<uint8_t> _Transmit_Queue;
    bool _RTS = false;
    bool _Reported_Carrier = false;
    uint32_t _Serial_Frames = 0;
    uint32_t _Parallel_Frames = 0;
    bool _In_Transmit = false;
    bool _In_Carrier = false;

    // The printer.
    TPrinter_File _Printer;
    std::vector<uint8_t> _Held_Print; // printed while the person is choosing the file
    bool _Asked_Printer = false;
    bool _Told_Discarding = false;

    // Reception.
    std::deque<TSerial_Frame> _Received_Queue;
    TSerial_Frame _Pending;
    bool _Pending_Valid = false;
    std::chrono::steady_clock::time_point _Next_Delivery{};

    uint64_t _Sent = 0, _Received = 0, _Dropped = 0;

    // The Qt side (none without a Qt application: then Wake does the polling).
    QTimer* _Tick = nullptr;       // pacing and the watch for a terminal program
    QTimer* _Open_Timer = nullptr; // opens the line once a parent's set-up had its say
    QSocketNotifier* _Read_Notifier = nullptr;
    QSocketNotifier* _Write_Notifier = nullptr;
    QFileDialog* _Printer_Dialog = nullptr;

    bool _In_Poll = false;
    bool _Terminating = false;
    std::shared_ptr<bool> _Alive = std::make_shared<bool>(true);
};
