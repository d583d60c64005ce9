// The cable component. Every interface operation catches: nothing leaves it as an exception.
// Failures the user must see (bad set-up, a line or printer file that cannot be opened) go to
// UI.Log_Error; where the far end is goes to UI.Log_Status and the status window.
#include "Serial_Cable.h"

#include <QApplication>
#include <QFileDialog>
#include <QSocketNotifier>
#include <QTimer>
#include <algorithm>
#include <cstring>
#include <strings.h>

#include "component/Component_Library.h"
#include "component/Peer_List.h"
#include "component/UI_Interface.h"
#include "foundation/Debug_Tree.h"

const TSerial_Signal Serial_Signals[Signal_Count_Of] = {
    {"CD", true, "carrier detect: something holds the far end"},
    {"DSR", true, "data set ready: something holds the far end"},
    {"CTS", true, "clear to send: something holds the far end"},
    {"RTS", false, "request to send, set by the port's owner"},
    {"BREAK", false, "setting it sends a break to the far end; it reads back off"},
};

namespace {

// What the cable holds back at most: received characters not yet delivered (beyond this the
// line is not read, so the far end's own buffer slows the sender down), characters waiting for
// a slow terminal program, and printing done while the person chooses the printer file.
constexpr size_t Receive_Limit = 4096;
constexpr size_t Transmit_Limit = 65536;
constexpr size_t Held_Print_Limit = 65536;
// How often a pseudo-terminal nobody holds is looked at again.
constexpr int Watch_Interval_Ms = 200;
constexpr int32_t Default_Pace_Baud = 9600;

bool Is_Parallel(const TSerial_Frame& F) {
    return F.Speed == 0 && F.Data_Bits == 0 && F.Stop_Bits == 0;
}

uint8_t Frame_Byte(const TSerial_Frame& F) {
    const int32_t Bits = F.Data_Bits >= 5 && F.Data_Bits <= 8 ? F.Data_Bits : 8;
    return uint8_t(F.Value & ((1 << Bits) - 1));
}

// Whether a person can answer a dialog: a widget application on a real screen.
bool Interactive_Screen() {
    if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr) return false;
    const QString Platform = QGuiApplication::platformName();
    return !Platform.isEmpty() && Platform != "offscreen" && !Platform.startsWith("minimal");
}

} // namespace

// --- cable role ------------------------------------------------------------------

bool TSerial_Cable_Role::Serial() {
    return _Owner.Guard(true, [&] { return _Owner.Is_Serial(); });
}
const char* TSerial_Cable_Role::Protocol() {
    return _Owner.Guard<const char*>(nullptr,
                                     [&] { return _Owner.Is_Serial() ? "RS-232" : "Parallel"; });
}
tUEC TSerial_Cable_Role::Transmit(int64_t Speed, int32_t Value, int32_t Data_Bits,
                                  int32_t Stop_Bits) {
    return _Owner.Guard(_Owner.Code(Serial_Write_Failure), [&] {
        return _Owner.Transmit(TSerial_Frame{Speed, Value, Data_Bits, Stop_Bits});
    });
}
tUEC TSerial_Cable_Role::Transmit_String(int64_t Speed, const char* Value, int32_t Data_Bits,
                                         int32_t Stop_Bits) {
    return _Owner.Guard(_Owner.Code(Serial_Write_Failure), [&] {
        tUEC Result = _Owner.Code(Serial_Success);
        for (const char* P = Value; P != nullptr && *P != '\0'; ++P) {
            const tUEC One =
                _Owner.Transmit(TSerial_Frame{Speed, uint8_t(*P), Data_Bits, Stop_Bits});
            if (Result.Code == 0) Result = One;
        }
        return Result;
    });
}
void TSerial_Cable_Role::Receive(TComponent*, int64_t Speed, int32_t Value, int32_t Data_Bits,
                                 int32_t Stop_Bits) {
    _Owner.Guard_Void([&] { _Owner.Receive(TSerial_Frame{Speed, Value, Data_Bits, Stop_Bits}); });
}
bool TSerial_Cable_Role::Get_Data(int64_t& Speed, int32_t& Value, int32_t& Data_Bits,
                                  int32_t& Stop_Bits) {
    return _Owner.Guard(false, [&] {
        TSerial_Frame Frame;
        if (!_Owner.Get_Data(Frame)) return false;
        Speed = Frame.Speed;
        Value = Frame.Value;
        Data_Bits = Frame.Data_Bits;
        Stop_Bits = Frame.Stop_Bits;
        return true;
    });
}

// --- life ----------------------------------------------------------------------

TSerial_Cable::~TSerial_Cable() {
    *_Alive = false;
    // Widgets, timers and notifiers go now, never later: the library may be released at once.
    delete _Printer_Dialog;
    delete _Read_Notifier;
    delete _Write_Notifier;
    delete _Tick;
    delete _Open_Timer;
}

tUEC TSerial_Cable::Initialize(TUI_Interface* UI) {
    return Guard(Code(Serial_Write_Failure), [&] {
        TDevice_Component::Initialize(UI);
        if (QCoreApplication::instance() != nullptr && _Tick == nullptr) {
            _Tick = new QTimer;
            _Tick->setSingleShot(true);
            QObject::connect(_Tick, &QTimer::timeout, _Tick, [this] { Poll(); });
            _Open_Timer = new QTimer;
            _Open_Timer->setSingleShot(true);
            QObject::connect(_Open_Timer, &QTimer::timeout, _Open_Timer, [this] {
                Settle_Line();
                Poll();
            });
        }
        return Code(Serial_Success);
    });
}

tUEC TSerial_Cable::Terminate() {
    Guard_Void([&] {
        _Terminating = true;
        // Attached cables stay alive (whoever made them ends them); they just forget us.
        for (TComponent* C : std::vector<TComponent*>(_Adopted))
            Guard_Void([&] {
                if (C->Get_Parent() == this) C->Set_Parent(nullptr);
            });
        _Adopted.clear();
    });
    return TDevice_Component::Terminate();
}

void TSerial_Cable::Status(const std::string& Text) {
    if (UI() != nullptr) UI()->Log_Status(Text.c_str(), 0);
}

// --- connections -------------------------------------------------------------------

namespace {

using Peer_List::Contains;

void Remove(std::vector<TComponent*>& Peers, TComponent* C) {
    Peers.erase(std::remove(Peers.begin(), Peers.end(), C), Peers.end());
}

} // namespace

bool TSerial_Cable::Is_Ancestor(TComponent* C) {
    // Bounded, so that a parent chain that loops cannot hang us.
    TComponent* P = this;
    for (int Depth = 0; P != nullptr && Depth < 64; ++Depth) {
        if (P == C) return true;
        P = P->Get_Parent();
    }
    return false;
}

bool TSerial_Cable::Is_Adopted(TComponent* C) const { return Contains(_Adopted, C); }

tUEC TSerial_Cable::Connect_Output(TComponent* Component) {
    return Guard(Code(Serial_Invalid_Component), [&] {
        const bool New = Component != nullptr && !Contains(Outputs(), Component);
        const tUEC Result = TDevice_Component::Connect_Output(Component);
        if (!New) return Result;
        // A cable plugged into this one that belongs to nobody becomes our child: what reaches
        // its far end comes back to us as notice 2, and when it ends it tells us (notice 0),
        // so we never keep a pointer to a cable that is gone.
        if (Component->Cable() != nullptr && Component->Get_Parent() == nullptr &&
            !Is_Ancestor(Component)) {
            Component->Set_Parent(this);
            _Adopted.push_back(Component);
        }
        Refresh_Signals();
        Refresh_Status();
        return Result;
    });
}

tUEC TSerial_Cable::Disconnect_Output(TComponent* Component) {
    return Guard(Code(Serial_Component_Not_Found), [&] {
        const tUEC Result = TDevice_Component::Disconnect_Output(Component);
        if (Result.Code != Serial_Success) return Result;
        if (Is_Adopted(Component)) {
            Remove(_Adopted, Component);
            if (Component->Get_Parent() == this) Component->Set_Parent(nullptr);
        }
        Refresh_Signals();
        Refresh_Status();
        return Result;
    });
}

void TSerial_Cable::Forget(TComponent* C) {
    // Peers are recorded once, so one disconnect takes each away.
    TDevice_Component::Disconnect_Input(C);
    TDevice_Component::Disconnect_Output(C);
    Remove(_Adopted, C);
}

void TSerial_Cable::Child_Notification(TComponent* Child, int32_t& Notice, int64_t&) {
    Guard_Void([&] {
        if (Child == nullptr) return;
        if (Notice == Child_Notice_Terminating) {
            // Nothing may be asked of a child that is going away.
            Forget(Child);
            Refresh_Signals();
            Refresh_Status();
            return;
        }
        if (Notice != Child_Notice_Cable_Data || !Contains(Outputs(), Child)) return;
        TCable* Cable = Child->Cable();
        TSerial_Frame Frame;
        if (Cable != nullptr &&
            Cable->Get_Data(Frame.Speed, Frame.Value, Frame.Data_Bits, Frame.Stop_Bits))
            Enqueue(Frame);
    });
}

std::vector<TComponent*> TSerial_Cable::Attached_Cables() {
    std::vector<TComponent*> Cables;
    for (TComponent* C : Outputs())
        if (C->Cable() != nullptr) Cables.push_back(C);
    return Cables;
}

void TSerial_Cable::Set_Parent(TComponent* Component) {
    Guard_Void([&] {
        TDevice_Component::Set_Parent(Component);
        // A component that takes this cable as its child wants to hear from the far end, so
        // the line opens; a parent that is itself a cable opens it on the first serial use
        // (it may be a parallel port). Opening waits for the event loop, so that a set-up
        // string given right after (a script's LOAD line) can still choose another far end.
        if (Component == nullptr || _Line_Settled || _Line_Mode != TSerial_Options::tLine::Unset ||
            Component->Cable() != nullptr)
            return;
        if (_Open_Timer != nullptr)
            _Open_Timer->start(0);
        else
            Settle_Line();
    });
}

// --- set-up ----------------------------------------------------------------------

void TSerial_Cable::Set_Up(const char* P) {
    Guard_Void([&] {
        TSerial_Options Options;
        std::vector<std::string> Errors;
        if (!Parse_Serial_Setup(P != nullptr ? P : "", Options, Errors)) {
            for (const std::string& Error : Errors)
                Log(Error + "; the set-up string is not applied", Severity_Error);
            return;
        }
        if (Options.Has_Baud) _Baud = Options.Baud;
        if (Options.Line != TSerial_Options::tLine::Unset) {
            _Line_Mode = Options.Line;
            _Device = Options.Device;
            Close_Line();
            _Line_Settled = false;
            Settle_Line();
        } else if (Options.Printer != TSerial_Options::tPrinter::Unset && !_Line_Settled) {
            // An instance set up as a printer only has no serial line.
            _Line_Mode = TSerial_Options::tLine::None;
            Settle_Line();
        }
        switch (Options.Printer) {
        case TSerial_Options::tPrinter::Unset: break;
        case TSerial_Options::tPrinter::File: {
            std::string Error;
            if (!_Printer.Open(Options.Printer_File, Error)) {
                Log(Error, Severity_Error);
                break;
            }
            _Printer_Mode = Options.Printer;
            Status("Parallel port: printing to " + _Printer.Path());
            break;
        }
        case TSerial_Options::tPrinter::None:
        case TSerial_Options::tPrinter::Ask:
            _Printer.Close();
            _Printer_Mode = Options.Printer;
            _Asked_Printer = false;
            _Told_Discarding = false;
            break;
        }
        Refresh_Signals();
        Refresh_Status();
        Poll();
    });
}

// --- the line ----------------------------------------------------------------------

void TSerial_Cable::Settle_Line() {
    if (_Line_Settled || _Terminating) return;
    _Line_Settled = true;
    if (_Open_Timer != nullptr) _Open_Timer->stop();
    std::string Error;
    switch (_Line_Mode) {
    case TSerial_Options::tLine::Unset:
    case TSerial_Options::tLine::Pty:
        if (!_Line.Open_Pty(Error)) {
            Log("Serial line: " + Error, Severity_Error);
            break;
        }
        Status("Serial line: a terminal program reaches it at " + _Line.Path() +
               " (for example: screen " + _Line.Path() + ")");
        break;
    case TSerial_Options::tLine::Device:
        if (!_Line.Open_Device(_Device, _Baud, Error)) {
            Log("Serial line: " + Error, Severity_Error);
            break;
        }
        Status("Serial line: connected to " + _Line.Path());
        break;
    case TSerial_Options::tLine::None: break;
    }
    if (_Line.Is_Open() && _Tick != nullptr) {
        _Read_Notifier = new QSocketNotifier(_Line.Fd(), QSocketNotifier::Read);
        _Read_Notifier->setEnabled(false);
        QObject::connect(_Read_Notifier, &QSocketNotifier::activated, _Read_Notifier,
                         [this] { Poll(); });
        _Write_Notifier = new QSocketNotifier(_Line.Fd(), QSocketNotifier::Write);
        _Write_Notifier->setEnabled(false);
        QObject::connect(_Write_Notifier, &QSocketNotifier::activated, _Write_Notifier,
                         [this] { Poll(); });
    }
    Update_Attached();
    Refresh_Status();
    Arm();
}

void TSerial_Cable::Close_Line() {
    // The notifiers watch the descriptor: they go before it is closed.
    delete _Read_Notifier;
    delete _Write_Notifier;
    _Read_Notifier = _Write_Notifier = nullptr;
    _Line.Close();
    _Transmit_Queue.clear();
    _Attached = false;
    Refresh_Signals();
}

void TSerial_Cable::Update_Attached() {
    const bool Now = _Line.Is_Open() && _Line.Check_Attached();
    if (Now == _Attached) return;
    _Attached = Now;
    // What was waiting for a program that left is not meant for the next one.
    if (!Now) _Transmit_Queue.clear();
    if (_Line.Kind() == TSerial_Line::tKind::Pty)
        Status(std::string("Serial line ") + _Line.Path() +
               (Now ? ": a terminal program is attached" : ": no terminal program attached"));
    Refresh_Signals();
    Refresh_Status();
}

void TSerial_Cable::Send_Serial(uint8_t Byte) {
    Settle_Line();
    // A program may have opened the far side since the last look.
    if (!_Attached) Update_Attached();
    // An idle line: nobody is there to hear it.
    if (!_Line.Is_Open() || !_Attached || _Transmit_Queue.size() >= Transmit_Limit) {
        ++_Dropped;
        return;
    }
    _Transmit_Queue.push_back(Byte);
    Flush_Transmit();
    Arm();
}

void TSerial_Cable::Flush_Transmit() {
    uint8_t Chunk[1024];
    while (!_Transmit_Queue.empty() && _Line.Is_Open()) {
        const size_t Count = std::min(_Transmit_Queue.size(), sizeof Chunk);
        std::copy_n(_Transmit_Queue.begin(), Count, Chunk);
        const long Put = _Line.Write(Chunk, Count);
        if (Put < 0) {
            // The far side went away between two looks at it.
            Update_Attached();
            if (_Attached) {
                Log("Serial line " + _Line.Path() + ": cannot write; the line is closed",
                    Severity_Error);
                Close_Line();
            }
            return;
        }
        if (Put == 0) return; // the program reads slowly; the write notifier calls again
        _Transmit_Queue.erase(_Transmit_Queue.begin(), _Transmit_Queue.begin() + Put);
        _Sent += uint64_t(Put);
    }
}

tUEC TSerial_Cable::Transmit(const TSerial_Frame& Frame) {
    // A loop of cables (each attached to the next) must not recurse forever.
    if (_In_Transmit || _Terminating) return Code(Serial_Write_Failure);
    _In_Transmit = true;
    struct TReset {
        bool& Flag;
        ~TReset() { Flag = false; }
    } Reset{_In_Transmit};

    const bool Parallel = Is_Parallel(Frame);
    ++(Parallel ? _Parallel_Frames : _Serial_Frames);
    if (!Parallel && Frame.Speed > 0) _Last_Speed = Frame.Speed;
    const std::vector<TComponent*> Cables = Attached_Cables();
    if (!Cables.empty()) {
        tUEC Result = Code(Serial_Success);
        for (TComponent* C : Cables) {
            TCable* Cable = C->Cable();
            if (Cable == nullptr) continue;
            if (Is_Adopted(C) && C->Get_Parent() == this) {
                // Our child carries it on to its own far end.
                const tUEC One =
                    Cable->Transmit(Frame.Speed, Frame.Value, Frame.Data_Bits, Frame.Stop_Bits);
                if (Result.Code == 0 && One.Code != 0) Result = Code(Serial_Write_Failure);
            } else {
                // Another component's cable: its near end receives what ours sends.
                Cable->Receive(this, Frame.Speed, Frame.Value, Frame.Data_Bits, Frame.Stop_Bits);
            }
        }
        _Sent += 1;
        return Result;
    }
    if (Parallel) {
        const bool Was_Open = _Printer.Is_Open();
        Print(Frame_Byte(Frame));
        if (Was_Open && !_Printer.Is_Open()) return Code(Serial_Write_Failure);
    } else {
        Send_Serial(Frame_Byte(Frame));
    }
    return Code(Serial_Success);
}

bool TSerial_Cable::Is_Serial() const {
    if (_Line_Mode == TSerial_Options::tLine::None &&
        _Printer_Mode == TSerial_Options::tPrinter::File)
        return false;
    return !(_Parallel_Frames > 0 && _Serial_Frames == 0);
}

// --- the printer ----------------------------------------------------------------------

bool TSerial_Cable::Should_Ask_Printer() const {
    if (_Asked_Printer) return false;
    if (_Printer_Mode == TSerial_Options::tPrinter::Ask) return true;
    return _Printer_Mode == TSerial_Options::tPrinter::Unset && Interactive_Screen();
}

void TSerial_Cable::Print(uint8_t Byte) {
    if (_Printer.Is_Open()) {
        std::string Error;
        if (_Printer.Print(&Byte, 1, Error)) {
            ++_Sent;
            return;
        }
        _Printer.Close();
        ++_Dropped;
        Refresh_Status();
        Log(Error + "; printing stops", Severity_Error);
        return;
    }
    if (_Printer_Dialog != nullptr && _Printer_Dialog->isVisible()) {
        if (_Held_Print.size() < Held_Print_Limit)
            _Held_Print.push_back(Byte);
        else
            ++_Dropped;
        return;
    }
    if (Should_Ask_Printer() && QCoreApplication::instance() != nullptr) {
        _Held_Print.push_back(Byte);
        Ask_Printer();
        return;
    }
    ++_Dropped;
    Discarding_Print();
}

void TSerial_Cable::Discarding_Print() {
    if (_Told_Discarding) return;
    _Told_Discarding = true;
    Status("Parallel port: no printer file chosen; what is printed is discarded "
           "(choose one with the set-up option PRINTER=file)");
}

void TSerial_Cable::Ask_Printer() {
    _Asked_Printer = true;
    if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr) {
        Printer_Declined();
        return;
    }
    if (_Printer_Dialog == nullptr) {
        _Printer_Dialog = new QFileDialog(nullptr, "Printer output file", QString(),
                                          "Text files (*.txt);;All files (*)");
        _Printer_Dialog->setObjectName("Printer_Dialog");
        _Printer_Dialog->setAcceptMode(QFileDialog::AcceptSave);
        _Printer_Dialog->setFileMode(QFileDialog::AnyFile);
        // Printing adds to the end of the file, so an existing file is not overwritten.
        _Printer_Dialog->setOption(QFileDialog::DontConfirmOverwrite);
        _Printer_Dialog->setDefaultSuffix("txt");
        QObject::connect(_Printer_Dialog, &QFileDialog::fileSelected, _Printer_Dialog,
                         [this](const QString& File) {
                             Guard_Void([&] { Printer_Chosen(File.toStdString()); });
                         });
        QObject::connect(_Printer_Dialog, &QDialog::rejected, _Printer_Dialog,
                         [this] { Guard_Void([&] { Printer_Declined(); }); });
    }
    // Not modal: the machine goes on running while the person chooses; what it prints in the
    // meantime is held.
    _Printer_Dialog->show();
    _Printer_Dialog->raise();
}

void TSerial_Cable::Printer_Chosen(const std::string& Path) {
    std::string Error;
    std::vector<uint8_t> Held;
    Held.swap(_Held_Print);
    if (!_Printer.Open(Path, Error)) {
        _Dropped += Held.size();
        Refresh_Status();
        Log(Error, Severity_Error);
        return;
    }
    _Printer_Mode = TSerial_Options::tPrinter::File;
    _Told_Discarding = false;
    if (!Held.empty()) {
        if (_Printer.Print(Held.data(), Held.size(), Error)) {
            _Sent += Held.size();
        } else {
            _Printer.Close();
            _Dropped += Held.size();
            Log(Error + "; printing stops", Severity_Error);
        }
    }
    Refresh_Status();
    if (_Printer.Is_Open()) Status("Parallel port: printing to " + _Printer.Path());
}

void TSerial_Cable::Printer_Declined() {
    _Dropped += _Held_Print.size();
    _Held_Print.clear();
    Refresh_Status();
    Discarding_Print();
}

// --- reception ---------------------------------------------------------------------

void TSerial_Cable::Enqueue(const TSerial_Frame& Frame) {
    if (_Received_Queue.size() >= Receive_Limit) {
        ++_Dropped;
        return;
    }
    TSerial_Frame F = Frame;
    F.Value = Frame_Byte(Frame);
    _Received_Queue.push_back(F);
    Arm();
}

std::chrono::microseconds TSerial_Cable::Character_Time() const {
    const int64_t Baud = _Baud > 0 ? _Baud : _Last_Speed > 0 ? _Last_Speed : Default_Pace_Baud;
    // Ten bit times: start, eight data bits, stop.
    return std::chrono::microseconds(std::max<int64_t>(1, 10'000'000 / Baud));
}

bool TSerial_Cable::Deliver_Next() {
    if (_Pending_Valid || _Received_Queue.empty()) return true;
    const auto Now = std::chrono::steady_clock::now();
    if (Now < _Next_Delivery) return true;
    _Pending = _Received_Queue.front();
    _Received_Queue.pop_front();
    _Pending_Valid = true;
    ++_Received;
    _Next_Delivery = Now + Character_Time();
    TComponent* Parent = Get_Parent();
    if (Parent == nullptr) return true;
    // The parent fetches the character with Get_Data from inside this call; it may even end
    // this component there, which Alive tells.
    const std::shared_ptr<bool> Alive = _Alive;
    int32_t Notice = Child_Notice_Cable_Data;
    int64_t Params = 0;
    Guarded_Void(UI(), Parent, [&] { Parent->Child_Notification(this, Notice, Params); });
    return *Alive;
}

bool TSerial_Cable::Get_Data(TSerial_Frame& Frame) {
    if (!_Pending_Valid) return false;
    Frame = _Pending;
    _Pending_Valid = false;
    Arm();
    return true;
}

void TSerial_Cable::Receive(const TSerial_Frame& Frame) { Enqueue(Frame); }

// --- the round of work ----------------------------------------------------------------

void TSerial_Cable::Poll() {
    if (_In_Poll || _Terminating) return;
    _In_Poll = true;
    bool Alive = true;
    Guard_Void([&] {
        if (_Line.Is_Open()) {
            Update_Attached();
            while (_Attached && _Line.Is_Open() && _Received_Queue.size() < Receive_Limit) {
                uint8_t Buffer[256];
                size_t Count = 0;
                const size_t Room = std::min(sizeof Buffer, Receive_Limit - _Received_Queue.size());
                const TSerial_Line::tRead Got = _Line.Read(Buffer, Room, Count);
                if (Got == TSerial_Line::tRead::Data) {
                    const int64_t Speed = _Baud > 0 ? _Baud : _Last_Speed;
                    for (size_t I = 0; I < Count; ++I)
                        _Received_Queue.push_back(TSerial_Frame{Speed, Buffer[I], 8, 1});
                    continue;
                }
                if (Got == TSerial_Line::tRead::Hung_Up) Update_Attached();
                if (Got == TSerial_Line::tRead::Failed) {
                    const std::string Path = _Line.Path();
                    Close_Line();
                    Log("Serial line " + Path + ": cannot read; the line is closed",
                        Severity_Error);
                }
                break;
            }
            if (_Attached) Flush_Transmit();
        }
        // This component may end inside its parent's call: nothing of it is touched then.
        Alive = Deliver_Next();
        if (Alive) Arm();
    });
    if (Alive) _In_Poll = false;
}

void TSerial_Cable::Arm() {
    if (_Tick == nullptr || _Terminating) return;
    const bool Open = _Line.Is_Open();
    if (_Read_Notifier != nullptr)
        _Read_Notifier->setEnabled(Open && _Attached && _Received_Queue.size() < Receive_Limit);
    if (_Write_Notifier != nullptr)
        _Write_Notifier->setEnabled(Open && _Attached && !_Transmit_Queue.empty());
    int Wait = -1;
    if (!_Pending_Valid && !_Received_Queue.empty()) {
        const auto Left = std::chrono::ceil<std::chrono::milliseconds>(
            _Next_Delivery - std::chrono::steady_clock::now());
        Wait = int(std::max<int64_t>(0, Left.count()));
    }
    if (Open && !_Attached && _Line.Kind() == TSerial_Line::tKind::Pty)
        Wait = Wait < 0 ? Watch_Interval_Ms : std::min(Wait, Watch_Interval_Ms);
    if (Wait < 0)
        _Tick->stop();
    else
        _Tick->start(Wait);
}

void TSerial_Cable::Reset() {
    Guard_Void([&] {
        _Received_Queue.clear();
        _Pending_Valid = false;
        _RTS = false;
        Arm();
    });
}

// --- signals -----------------------------------------------------------------------

bool TSerial_Cable::Carrier() {
    // The Sol-20 board asks for three signals on every read of its status port: no allocation
    // here, and the usual case (no cable plugged in) is one look at the outputs.
    const std::vector<TComponent*>& Peers = Outputs();
    if (Peers.empty()) return _Attached;
    // Asked back through a chain of cables: answer for the own line only.
    if (_In_Carrier) return _Attached;
    _In_Carrier = true;
    bool Any = false, Cables = false;
    for (size_t I = 0; I < Peers.size(); ++I) {
        TComponent* C = Peers[I];
        if (C->Cable() == nullptr) continue;
        Cables = true;
        bool On = false;
        // A cable we carry on through tells whether its own far end is held; another
        // component's cable (back to back) is itself what holds ours, as is a cable that does
        // not know the signal.
        if (!(Is_Adopted(C) && C->Get_Parent() == this) || !C->Get_Signal("CD", On) || On) {
            Any = true;
            break;
        }
    }
    _In_Carrier = false;
    return Cables ? Any : _Attached;
}

void TSerial_Cable::Refresh_Signals() {
    if (_Terminating) return;
    const bool Now = Carrier();
    if (Now == _Reported_Carrier) return;
    _Reported_Carrier = Now;
    if (UI() != nullptr)
        for (int32_t I : {Signal_CD, Signal_DSR, Signal_CTS})
            UI()->Signal_Change_Notice(this, I, Now);
}

const char* TSerial_Cable::Signal_Name(int32_t Index) {
    return Index >= 0 && Index < Signal_Count_Of ? Serial_Signals[Index].Name : nullptr;
}

bool TSerial_Cable::Signal_Out(int32_t Index) {
    return Index >= 0 && Index < Signal_Count_Of && Serial_Signals[Index].Out;
}

int32_t TSerial_Cable::Signal_Index(const char* Name) {
    if (Name == nullptr) return -1;
    for (int32_t I = 0; I < Signal_Count_Of; ++I)
        if (strcasecmp(Name, Serial_Signals[I].Name) == 0) return I;
    return -1;
}

bool TSerial_Cable::Get_Signal(const char* Name, bool& State) {
    return Guard(false, [&] {
        const int32_t Index = Signal_Index(Name);
        if (Index < 0) return false;
        // Asking for the line's signals is using it as a serial line.
        Settle_Line();
        switch (Index) {
        case Signal_CD:
        case Signal_DSR:
        case Signal_CTS: State = Carrier(); break;
        case Signal_RTS: State = _RTS; break;
        default: State = false; break;
        }
        return true;
    });
}

void TSerial_Cable::Set_Signal(const char* Name, bool State) {
    Guard_Void([&] {
        const int32_t Index = Signal_Index(Name);
        if (Index == Signal_RTS) {
            if (State == _RTS) return;
            _RTS = State;
            if (UI() != nullptr) UI()->Signal_Change_Notice(this, Signal_RTS, State);
            return;
        }
        if (Index != Signal_BREAK || !State) return;
        // A break lasts a moment: it is sent now and the signal reads off again.
        Settle_Line();
        const std::vector<TComponent*> Cables = Attached_Cables();
        if (!Cables.empty()) {
            for (TComponent* C : Cables)
                C->Set_Signal("BREAK", true);
            return;
        }
        if (!_Attached) Update_Attached();
        if (_Line.Is_Open() && _Attached) _Line.Send_Break();
    });
}

// --- status ------------------------------------------------------------------------

std::string TSerial_Cable::Line_Text() {
    if (!Attached_Cables().empty()) return "Serial line: through the attached cable";
    if (!_Line_Settled) return "Serial line: opens when it is first used";
    switch (_Line.Kind()) {
    case TSerial_Line::tKind::Pty:
        return "Serial line: " + _Line.Path() +
               (_Attached ? " (a terminal program is attached)"
                          : " (no terminal program attached: the line is idle)");
    case TSerial_Line::tKind::Device: return "Serial line: " + _Line.Path();
    case TSerial_Line::tKind::None: break;
    }
    return "Serial line: none (the line is idle)";
}

std::string TSerial_Cable::Printer_Text() {
    if (_Printer.Is_Open()) return "Printer: " + _Printer.Path();
    if (_Printer_Dialog != nullptr && _Printer_Dialog->isVisible())
        return "Printer: waiting for the file to be chosen";
    return "Printer: none chosen (what is printed is discarded)";
}

std::string TSerial_Cable::Caption() {
    if (_Line.Is_Open()) return "Serial line " + _Line.Path();
    if (_Printer.Is_Open()) return "Printer " + _Printer.Path();
    return "Serial cable";
}

void TSerial_Cable::Ensure_Window() {
    if (_Window.Widget() == nullptr && _Window.Make()) Refresh_Status();
}

void TSerial_Cable::Refresh_Status() {
    if (_Window.Widget() == nullptr || _Terminating) return;
    _Window.Show_Text(Caption(), Line_Text() + "\n" + Printer_Text() + "\nSent " +
                                     std::to_string(_Sent) + ", received " +
                                     std::to_string(_Received) + ", dropped " +
                                     std::to_string(_Dropped) + " characters");
}

void TSerial_Cable::Show_Status() {
    Guard_Void([&] {
        Ensure_Window();
        QWidget* Window = _Window.Widget();
        if (Window == nullptr) return;
        Refresh_Status();
        Window->show();
        Window->raise();
    });
}

TCOM_Debug_Interface* TSerial_Cable::Debugger() {
    return Guard(static_cast<TCOM_Debug_Interface*>(nullptr), [&]() -> TCOM_Debug_Interface* {
        std::vector<std::string> Lines = {
            Line_Text(),
            Printer_Text(),
            "Inputs = " + std::to_string(Inputs().size()),
            "Outputs = " + std::to_string(Outputs().size()),
            "Received_Queue = " + std::to_string(_Received_Queue.size()),
            "Transmit_Queue = " + std::to_string(_Transmit_Queue.size()),
            std::string("RTS = ") + (_RTS ? "True" : "False"),
            "Sent = " + std::to_string(_Sent),
            "Received = " + std::to_string(_Received),
            "Dropped = " + std::to_string(_Dropped),
            "_Serial_Number = " + std::to_string(Serial_Number()),
        };
        return Text_Debugger(Caption(), std::move(Lines));
    });
}

VUX_COMPONENT_LIBRARY(TSerial_Cable)
