// The Sol-20 board: ports, keyboard buffer, tapes, serial line and child components.
#include "Orvik_System.h"

#include "Orvik_Keys.h"
#include "component/Component_Library.h"
#include "foundation/Error_Facility.h"
#include "foundation/Number_Base.h"

namespace {

// The display memory window, CC00 to CFFF, that Get_Address_Range reports; Set_Address_Range
// accepts any request and leaves it where it is.
constexpr int64_t Display_Low = 0xCC00;
constexpr int64_t Display_High = 0xCFFF;
constexpr tUEC Success{Facility_Memory, 0};

} // namespace

// --- key receiver --------------------------------------------------------------------------

tUEC TKBComponent::Write(int64_t, int32_t Value, int32_t, int32_t) {
    Guarded_Void(Main_Form._UI, this, [&] {
        // Only Value 1 reads the keyboard; for any other value the pending names stay queued until
        // a later press.
        if (Value != 1) return; // only presses count
        TComponent* Keyboard = Main_Form.Keyboard_Component();
        TKeyboard* Keys = Keyboard != nullptr ? Keyboard->Keyboard() : nullptr;
        if (Keys == nullptr) return;
        // Bounded, so that a keyboard that never runs dry cannot hang the console.
        for (int Count = 0; Count < 4096; ++Count) {
            // One press drains every pending key name in order, up to 4096 of them; a null or
            // empty name means the queue is empty.
            const char* Name = Keys->Get_Key();
            if (Name == nullptr || *Name == '\0') break;
            const tSol_Key Key = Keyboard_Key(Name);
            // A break key raises and drops BREAK on the serial port and ends the loop, so any
            // names after it wait for the next press.
            if (Key.Kind == tSol_Key::Break) {
                Main_Form.Serial_Break();
                break; // later names stay pending
            }
            // Code keys go through Write_Serial (keyboard buffer, then loop-back or the line);
            // keys of any other kind are skipped.
            if (Key.Kind == tSol_Key::Code) Main_Form.Write_Serial(Key.Value);
        }
    });
    return Success;
}

// --- life ------------------------------------------------------------------------------

TOrvik_System::TOrvik_System(TComponent& Owner, TUI_Interface* UI, TLibrary_Loader& Loader)
    : Parent(Owner), _UI(UI), _Loader(Loader) {
    Watchpoint_List = Get_Watchpoint_Manager();
}

TOrvik_System::~TOrvik_System() {
    // Cables are disconnected and released before their ports, then the keyboard and display; only
    // after that is the watchpoint manager terminated.
    Release_Children();
    if (Watchpoint_List != nullptr) Watchpoint_List->Terminate();
}

void TOrvik_System::Get_Address_Range(int64_t& Low, int64_t& High) {
    Low = Display_Low;
    High = Display_High;
}

tUEC TOrvik_System::Set_Address_Range(int64_t, int64_t) { return Success; }

void TOrvik_System::Report(const std::string& Text, int32_t Severity) {
    // With no UI the message is dropped.
    if (_UI != nullptr) _UI->Log_Error(&Parent, Text.c_str(), Severity);
}

void TOrvik_System::Reset() {
    // Only the latches are reset; UART_Data, the keyboard buffer, the sense switches and the
    // loaded tapes keep their values.
    UART_Data_Ready = false;
    UART_Overrun = false;
    _Selected_Tape = 0;
}

// --- ports -----------------------------------------------------------------------------

uint8_t TOrvik_System::Serial_Status() {
    uint8_t Status = 0;
    // Bit 7 is set only when a serial port child exists; CD, DSR and CTS set bits 0, 1 and 5 when
    // Get_Signal succeeds and reports the line high. For example, a port with CTS high and one
    // unread byte gives 0x80 | 0x20 | 0x40 = 0xE0.
    if (TComponent* Port = Serial_Port()) {
        Status |= 0x80;
        struct tLine {
            const char* Name;
            uint8_t Bit;
        };
        for (const tLine Line : {tLine{"CD", 0x01}, tLine{"DSR", 0x02}, tLine{"CTS", 0x20}}) {
            bool State = false;
            if (Port->Get_Signal(Line.Name, State) && State) Status |= Line.Bit;
        }
    }
    // Bits 6, 4 and 3 come from the board's own UART flags and are set whether or not a port is
    // loaded.
    if (UART_Data_Ready) Status |= 0x40;
    if (UART_Overrun) Status |= 0x10;
    if (UART_Baud_Mismatch) Status |= 0x08;
    return Status;
}

uint8_t TOrvik_System::Read_Port(uint8_t Port) {
    switch (Port) {
    case 0xF8: return Serial_Status();
    case 0xF9: {
        // Reading F9 consumes the byte: both flags clear, so the next F8 read shows no data, while
        // UART_Data keeps its value.
        const uint8_t Value = UART_Data;
        UART_Data_Ready = false;
        UART_Overrun = false;
        return Value;
    }
    case 0xFA: {
        // Bit 7 is always set, bit 0 means the keyboard buffer is empty and bit 6 means a tape
        // byte waits. Reading_Tape is transport 2 only when it is selected, and transport 1
        // otherwise, including when no transport is selected.
        uint8_t Status = 0x80;
        if (_Keyboard_Buffer.empty()) Status |= 0x01;
        if (Reading_Tape().Data_Available()) Status |= 0x40;
        return Status;
    }
    case 0xFB: {
        std::string Error;
        const uint8_t Value = Reading_Tape().Read_Byte(Error);
        // The failure is charged to the same transport Reading_Tape chose: 2 only when it is
        // selected, else 1.
        if (!Error.empty()) Tape_Failure(_Selected_Tape == 2 ? 2 : 1, Error);
        return Value;
    }
    case 0xFC: {
        if (_Keyboard_Buffer.empty()) return 0;
        // The oldest character is taken; an empty buffer reads 0 and the listener is not called.
        const auto Value = static_cast<uint8_t>(_Keyboard_Buffer.front());
        _Keyboard_Buffer.erase(0, 1);
        Buffer_Changed();
        return Value;
    }
    case 0xFF: return _Sense_Switches;
    default: // FD, FE
        return 0;
    }
}

bool TOrvik_System::Write_Port(uint8_t Port, uint8_t Value) {
    switch (Port) {
    // Only bit 4 is used, driving RTS: 0x10 raises it, 0x00 drops it. Without a serial port the
    // write is still accepted.
    case 0xF8:
        if (TComponent* Serial = Serial_Port()) Serial->Set_Signal("RTS", (Value & 0x10) != 0);
        return true;
    case 0xF9: Send_Serial(Value); return true;
    case 0xFA:
        // Motor control as the Sol-20's own monitor drives it: bit 7 set turns transport 1
        // on, bit 6 set transport 2; with both on, transport 1 is the one heard and written.
        _Selected_Tape = 0;
        // Bit 7 is tested last so it wins: 0xC0 selects 1, 0x40 selects 2, 0x00 selects none.
        if ((Value & 0x40) != 0) _Selected_Tape = 2;
        if ((Value & 0x80) != 0) _Selected_Tape = 1;
        return true;
    case 0xFB: {
        // With no motor on, or no tape in the selected transport, the byte is accepted and
        // discarded without a message.
        if (_Selected_Tape == 0) return true;
        TTape_Transport& Tape_Now = Tape(_Selected_Tape);
        if (!Tape_Now.Loaded()) return true;
        std::string Error;
        // Repeated write failures reach the user only once per loaded tape, through Tape_Failure.
        if (!Tape_Now.Write_Byte(Value, Error)) Tape_Failure(_Selected_Tape, Error);
        return true;
    }
    case 0xFC:
        // Any value written to FC beeps.
        if (_Listener != nullptr) _Listener->Beep();
        return true;
    case 0xFD: Write_Parallel(Value); return true;
    case 0xFE: {
        // The display reads set-up numbers as hexadecimal: one hex digit says 0 to 15.
        Screen_Set_Up("TOP 0" + Hex(Value >> 4));
        return true;
    }
    // FF and every port outside F8 to FE return false, so the caller can pass the write on.
    default: return false;
    }
}

void TOrvik_System::Tape_Failure(int Number, const std::string& Error) {
    // One flag per transport: number 2 uses slot 1, any other number slot 0. Load_Tape clears the
    // flag again so a newly loaded tape can report.
    bool& Reported = _Tape_Reported[Number == 2 ? 1 : 0];
    if (Reported) return;
    Reported = true;
    Report("Cassette transport " + std::to_string(Number) + ": " + Error);
}

// --- console routines ------------------------------------------------------------------------

void TOrvik_System::Buffer_Changed() {
    if (_Listener != nullptr) _Listener->Buffer_Changed();
}

void TOrvik_System::Set_Keyboard_Buffer(std::string Text) {
    _Keyboard_Buffer = std::move(Text);
    Buffer_Changed();
}

void TOrvik_System::Type_Code(uint8_t Code) {
    // With Buffer_Keystrokes on the code is appended; with it off the buffer afterwards holds just
    // this one code.
    if (Buffer_Keystrokes)
        _Keyboard_Buffer += static_cast<char>(Code);
    else
        _Keyboard_Buffer.assign(1, static_cast<char>(Code));
    Buffer_Changed();
}

bool TOrvik_System::Local_Mode() {
    TComponent* Keyboard = Keyboard_Component();
    TKeyboard* Keys = Keyboard != nullptr ? Keyboard->Keyboard() : nullptr;
    // Without a loaded keyboard exposing a TKeyboard, local mode is off, so bytes go to Transmit.
    return Keys != nullptr && Keys->Get_LED_State("LOCAL");
}

void TOrvik_System::Loop_Back(uint8_t Value) {
    UART_Data = Value;
    // A byte arriving before the previous one was read sets overrun and overwrites UART_Data;
    // overrun stays until port F9 is read or Reset runs.
    if (UART_Data_Ready) UART_Overrun = true;
    UART_Data_Ready = true;
}

void TOrvik_System::Transmit(uint8_t Value) {
    TComponent* Port = Serial_Port();
    TCable* Line = Port != nullptr ? Port->Cable() : nullptr;
    // With no serial port or no cable the byte goes nowhere; the stop-bit count is 2 or 1 from the
    // menu setting.
    if (Line != nullptr) Line->Transmit(SP_Baud, Value, SP_Data_Bits, Two_Stop_Bits ? 2 : 1);
}

void TOrvik_System::Write_Serial(uint8_t Value) {
    // The key always enters the keyboard buffer first; in local mode the buffer is then emptied,
    // so the listener hears Buffer_Changed twice.
    Type_Code(Value);
    if (Local_Mode()) {
        Clear_Keyboard_Buffer();
        Loop_Back(Value);
    } else {
        Transmit(Value);
    }
}

void TOrvik_System::Send_Serial(uint8_t Value) {
    if (Local_Mode())
        Loop_Back(Value);
    else
        Transmit(Value);
}

void TOrvik_System::Write_Parallel(uint8_t Value) {
    TComponent* Port = Parallel_Port();
    TCable* Line = Port != nullptr ? Port->Cable() : nullptr;
    // The parallel line gets zeros for speed, data bits and stop bits.
    if (Line != nullptr) Line->Transmit(0, Value, 0, 0);
}

void TOrvik_System::Serial_Break() {
    if (TComponent* Port = Serial_Port()) {
        // BREAK is raised and dropped at once: one break per call.
        Port->Set_Signal("BREAK", true);
        Port->Set_Signal("BREAK", false);
    }
}

void TOrvik_System::Serial_Received(TComponent* Child) {
    // Only notices from the current serial port child are taken; those from any other child are
    // ignored.
    if (Child == nullptr || Child != Serial_Port()) return;
    TCable* Line = Child->Cable();
    if (Line == nullptr) return;
    int64_t Speed = 0;
    int32_t Value = 0, Data_Bits = 0, Stop_Bits = 0;
    if (!Line->Get_Data(Speed, Value, Data_Bits, Stop_Bits)) return; // nothing waits after all
    Loop_Back(static_cast<uint8_t>(Value));
}

void TOrvik_System::Screen_Set_Up(const std::string& Text) {
    if (TComponent* Display = Screen()) Display->Set_Up(Text.c_str());
}

void TOrvik_System::Set_Sense_Switches(uint8_t Value) {
    // An unchanged value sends no notification.
    if (Value == _Sense_Switches) return;
    _Sense_Switches = Value;
    if (_Listener != nullptr) _Listener->Sense_Switches_Changed();
}

void TOrvik_System::Set_Sense_Switch(int Number, bool Down) {
    // Numbers outside 1 to 8 are ignored; switch 3 maps to bit 0x04.
    if (Number < 1 || Number > 8) return;
    const auto Bit = static_cast<uint8_t>(1u << (Number - 1));
    Set_Sense_Switches(Down ? _Sense_Switches | Bit : _Sense_Switches & ~Bit);
}

bool TOrvik_System::Load_Tape(int Number, const std::string& Name, bool Create) {
    std::string Error;
    if (!Tape(Number).Load(Name, Create, Error)) {
        Report(Error);
        return false;
    }
    // The report flag is cleared only after a successful load; a failed load keeps the old tape
    // and its flag.
    _Tape_Reported[Number == 2 ? 1 : 0] = false;
    if (_Listener != nullptr) _Listener->Tapes_Changed();
    return true;
}

void TOrvik_System::Unload_Tape(int Number) {
    Tape(Number).Unload();
    if (_Listener != nullptr) _Listener->Tapes_Changed();
}

// --- children --------------------------------------------------------------------------

bool TOrvik_System::Load_Named(const char* Library, const char* Failed_Instance, TChild& Child) {
    Release_Child(_Loader, Child); // the library of a child that went away by itself
    // Each kind of failure gets its own message; the instance failure uses the caller's text, such
    // as "Keyboard initialization failure".
    const tChild_Failure Failure = Make_Child(_Loader, _Loader.Open_Named(Library), _UI, Child);
    switch (Failure) {
    // A child that loads takes the Orvik component as its parent.
    case tChild_Failure::None: Child.Component->Set_Parent(&Parent); return true;
    case tChild_Failure::No_Library:
        Report(std::string("Load failure for ") + Library);
        return false;
    case tChild_Failure::No_Make_Instance:
        Report(std::string(Library) + " is corrupt");
        return false;
    case tChild_Failure::No_Instance: Report(Failed_Instance); return false;
    }
    // Reached only for a result outside the four listed.
    return false;
}

bool TOrvik_System::Load_Screen(TComponent* Relay) {
    // A loaded display returns true at once and keeps the relay given earlier.
    if (_Screen.Loaded()) return true;
    if (!Load_Named("Teglo.DLL", "Screen initialization failure", _Screen)) return false;
    _Relay = Relay;
    // With a null Relay the display loads but its output is connected to nothing.
    if (_Relay != nullptr) _Screen.Component->Connect_Output(_Relay);
    return true;
}

bool TOrvik_System::Load_Keyboard() {
    if (_Keyboard.Loaded()) return true;
    if (!Load_Named("Orvik_KB.DLL", "Keyboard initialization failure", _Keyboard)) return false;
    // Connecting the key receiver makes each key press reach TKBComponent::Write.
    _Keyboard.Component->Connect_Output(&KB_Reciever);
    return true;
}

void TOrvik_System::Load_Ports() {
    // Children that went away by themselves still hold their library until now.
    if (!_Serial_Port.Loaded()) Release_Child(_Loader, _Serial_Port);
    if (!_Parallel_Port.Loaded()) Release_Child(_Loader, _Parallel_Port);
    // Both ports open the same library; a failure leaves that port absent with no report.
    if (!_Serial_Port.Loaded() && Make_Child(_Loader, _Loader.Open_Named("Serial.dll"), _UI,
                                             _Serial_Port) == tChild_Failure::None)
        _Serial_Port.Component->Set_Parent(&Parent);
    if (!_Parallel_Port.Loaded() && Make_Child(_Loader, _Loader.Open_Named("Serial.dll"), _UI,
                                               _Parallel_Port) == tChild_Failure::None)
        // Only the serial port is the board's child (a cable with a parent is a serial line);
        // the parallel port just knows where it is plugged in.
        _Parallel_Port.Component->Connect_Output(&Parent);
}

bool TOrvik_System::Connect_Cable(bool Serial, const std::string& Path) {
    TChild Cable;
    // The cable is built before anything is checked; each later rejection releases it and leaves
    // the old cable in place.
    switch (Make_Child(_Loader, _Loader.Open_File(Path), _UI, Cable)) {
    case tChild_Failure::None: break;
    case tChild_Failure::No_Library: Report("Load failure for component DLL"); return false;
    case tChild_Failure::No_Make_Instance: Report("Component DLL is corrupt"); return false;
    case tChild_Failure::No_Instance:
        Report(Serial ? "Serial connection initialization failure"
                      : "Parallel connection initialization failure");
        return false;
    }
    // Only a component reporting the cable type is accepted.
    if (Cable.Component->Component_Type() != Component_Type_Cable) {
        Release_Child(_Loader, Cable);
        Report("Component is not a cable type");
        return false;
    }
    TChild& Port = Serial ? _Serial_Port : _Parallel_Port;
    if (!Port.Loaded()) {
        Release_Child(_Loader, Cable);
        Report(std::string(Serial ? "There is no serial port" : "There is no parallel port") +
               " to connect the cable to: Serial.dll did not load");
        return false;
    }
    TChild& Slot = Serial ? _Serial_Component : _Parallel_Component;
    // The old cable is disconnected and released before the new one takes its slot and is
    // connected to the port.
    if (Slot.Loaded()) Port.Component->Disconnect_Output(Slot.Component);
    Release_Child(_Loader, Slot);
    Slot = Cable;
    Port.Component->Connect_Output(Slot.Component);
    return true;
}

void TOrvik_System::Release_Children() {
    // Each disconnect runs only when both ends are loaded; every release still runs.
    if (_Serial_Component.Loaded() && _Serial_Port.Loaded())
        _Serial_Port.Component->Disconnect_Output(_Serial_Component.Component);
    Release_Child(_Loader, _Serial_Component);
    if (_Parallel_Component.Loaded() && _Parallel_Port.Loaded())
        _Parallel_Port.Component->Disconnect_Output(_Parallel_Component.Component);
    Release_Child(_Loader, _Parallel_Component);
    // The parallel port's output goes to Parent since Load_Ports, so that link is undone before
    // the port is released.
    if (_Parallel_Port.Loaded()) _Parallel_Port.Component->Disconnect_Output(&Parent);
    Release_Child(_Loader, _Parallel_Port);
    Release_Child(_Loader, _Serial_Port);
    if (_Keyboard.Loaded()) _Keyboard.Component->Disconnect_Output(&KB_Reciever);
    Release_Child(_Loader, _Keyboard);
    if (_Screen.Loaded() && _Relay != nullptr) _Screen.Component->Disconnect_Output(_Relay);
    // Clearing the relay lets a later Load_Screen connect a new one.
    _Relay = nullptr;
    Release_Child(_Loader, _Screen);
}

TComponent* TOrvik_System::Child(int32_t Index) const {
    // Index counts only present children: with no keyboard loaded, index 1 is the serial port.
    for (const TChild* Each : {&_Screen, &_Keyboard, &_Serial_Port, &_Parallel_Port,
                               &_Serial_Component, &_Parallel_Component})
        if (Each->Component != nullptr && Index-- == 0) return Each->Component;
    return nullptr;
}

void TOrvik_System::Forget_Child(TComponent* Child) {
    if (Child == nullptr) return;
    // Only the pointer is cleared; the library stays with the TChild until a later Release_Child,
    // as Load_Named, Load_Ports and Release_Children make.
    for (TChild* Each : {&_Screen, &_Keyboard, &_Serial_Port, &_Parallel_Port, &_Serial_Component,
                         &_Parallel_Component})
        if (Each->Component == Child) Each->Component = nullptr;
}
