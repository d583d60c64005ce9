// Serial.so: a cable component (type 7). Its near end is its parent (which hears a received
// character through Child_Notification notice 2 and fetches it with TCable.Get_Data) and
// whoever calls TCable.Transmit. Its far end is a pseudo-terminal a person's terminal program
// opens (or a terminal device) for serial characters, and a printer file for parallel ones
// (speed, data bits and stop bits all 0). A cable attached to it with Connect_Output takes the
// place of that far end. With nothing attached it is an idle line: what is sent is dropped,
// nothing arrives, and the CD, DSR and CTS signals are off. Everything runs on the GUI thread:
// the line is watched by socket notifiers and one timer, never by a blocking call.
#pragma once
#include <QPointer>
#include <QWidget>
#include <chrono>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "Printer_File.h"
#include "Serial_Line.h"
#include "Serial_Setup.h"
#include "component/Component.h"
#include "component/Roles.h"

class QFileDialog;
class QLabel;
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

// The status window: where the line's far end is, the printer file, and a button to choose it.
class TSerial_Window_Role final : public TBase_User_Interface {
public:
    explicit TSerial_Window_Role(TSerial_Cable& Owner) : _Owner(Owner) {}
    bool Get_Hidden() override;
    void Set_Hidden(bool Value) override;
    uintptr_t Get_Parent_Window() override;
    void Set_Parent_Window(uintptr_t Value) override;
    const char* Get_Caption() override;
    void Set_Size(int32_t Height, int32_t Width) override;
    int32_t Optimal_Height() override;
    int32_t Optimal_Width() override;

private:
    TSerial_Cable& _Owner;
    std::string _Caption;
};

class TSerial_Cable final : public TBase_Component {
public:
    explicit TSerial_Cable(int32_t Serial_Number);
    TSerial_Cable(const TSerial_Cable&) = delete;
    TSerial_Cable& operator=(const TSerial_Cable&) = delete;

    int32_t Facility_Code() override { return VUX_Library_Facility; }
    tUEC Initialize(TUI_Interface* UI) override;
    tUEC Terminate() override;
    int32_t Serial_Number() override { return _Serial_Number; }
    TCable* Cable() override { return &_Cable; }
    void Child_Notification(TComponent* Child, int32_t& Notice, int64_t& Params) override;
    int32_t Component_Type() override { return Component_Type_Cable; }
    tUEC Connect_Input(TComponent* Component) override;
    tUEC Connect_Output(TComponent* Component) override;
    TCOM_Debug_Interface* Debugger() override;
    tUEC Disconnect_Input(TComponent* Component) override;
    tUEC Disconnect_Output(TComponent* Component) override;
    TComponent* Get_Parent() override { return _Parent; }
    bool Get_Signal(const char* Name, bool& State) override;
    intptr_t Get_Tag() override { return _Tag; }
    TComponent* Input_Component(int32_t Index) override;
    const char* Name() override { return "SERIAL"; }
    TComponent* Output_Component(int32_t Index) override;
    void Reset() override;
    void Set_Parent(TComponent* Component) override;
    void Set_Signal(const char* Name, bool State) override;
    void Set_Tag(intptr_t Value) override { _Tag = Value; }
    void Set_Up(const char* P) override;
    void Show_Status() override;
    int32_t Signal_Count() override { return Signal_Count_Of; }
    const char* Signal_Name(int32_t Index) override;
    bool Signal_Out(int32_t Index) override;
    int32_t Signal_Index(const char* Name) override;
    TUser_Interface* User_Interface() override { return &_Window_Role; }
    void Wake() override { Poll(); }
    // Bus traffic is not the cable's business (a host connects every component to its memory,
    // whose answers then reach the cable too): accepted and ignored.
    tUEC Write(int64_t, int32_t, int32_t, int32_t) override { return Code(Serial_Success); }

    // Declared after every slot so that it shifts none of them.
    virtual ~TSerial_Cable();

private:
    friend class TSerial_Cable_Role;
    friend class TSerial_Window_Role;

    static constexpr tUEC Code(int32_t C) { return tUEC{VUX_Library_Facility, C}; }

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
    void Log(const std::string& Text, int32_t Severity);
    void Status(const std::string& Text);

    TSerial_Cable_Role _Cable{*this};
    TSerial_Window_Role _Window_Role{*this};
    TUI_Interface* _UI = nullptr;
    TComponent* _Parent = nullptr;
    intptr_t _Tag = 0;
    int32_t _Serial_Number;
    std::vector<TComponent*> _Inputs;
    std::vector<TComponent*> _Outputs;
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
    QPointer<QWidget> _Window; // a host may embed it in a page it deletes
    QLabel* _Status_Label = nullptr;

    bool _In_Poll = false;
    bool _Terminating = false;
    std::shared_ptr<bool> _Alive = std::make_shared<bool>(true);
};
