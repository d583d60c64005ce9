// The Sol-20 board behind the component, without widgets: ports F8 to FF, the keyboard
// buffer, the tape transports, the serial line and the child components the board loads. The
// console window shows this state and forwards the user's actions to it.
#pragma once
#include <cstdint>
#include <string>

#include "Child_Library.h"
#include "Tape_Transport.h"
#include "component/Component.h"
#include "component/Roles.h"
#include "component/UI_Interface.h"
#include "util/VUX_Util.h"

class TOrvik_System;

// What the console window hears from the board. Calls come on the GUI thread, also from
// inside a port access while the CPU runs.
class TOrvik_Console_Listener {
public:
    virtual void Buffer_Changed() = 0;
    virtual void Sense_Switches_Changed() = 0;
    virtual void Tapes_Changed() = 0;
    // A write to port FC: the system's beep.
    virtual void Beep() = 0;

protected:
    ~TOrvik_Console_Listener() = default;
};

// The key receiver: the Sol-20 keyboard component writes Value 1 here for every key press;
// the pending key names are then fetched from the keyboard and sent as serial output.
class TKBComponent final : public TBase_Component {
public:
    explicit TKBComponent(TOrvik_System& System) : Main_Form(System) {}
    const char* Name() override { return "SOL-20 key receiver"; }
    tUEC Write(int64_t Address, int32_t Value, int32_t Size, int32_t IO_Type) override;

private:
    TOrvik_System& Main_Form;
};

class TOrvik_System final : public TBase_Memory {
public:
    // Parent is the Orvik component (the children's parent and the requester of their
    // answers); UI the host's services; Loader opens the child libraries.
    TOrvik_System(TComponent& Parent, TUI_Interface* UI, TLibrary_Loader& Loader);
    ~TOrvik_System();
    TOrvik_System(const TOrvik_System&) = delete;
    TOrvik_System& operator=(const TOrvik_System&) = delete;

    // Memory role: the display memory CC00 to CFFF; the range cannot be moved.
    void Get_Address_Range(int64_t& Low, int64_t& High) override;
    tUEC Set_Address_Range(int64_t Low, int64_t High) override;

    // --- ports -------------------------------------------------------------------------
    static bool Is_Board_Port(int64_t Port) { return Port >= 0xF8 && Port <= 0xFF; }
    // The value a read of Port (F8 to FF) delivers, with the read's side effects (F9 clears
    // the UART flags, FB moves the tape, FC takes a character from the keyboard buffer).
    uint8_t Read_Port(uint8_t Port);
    // A write to Port. False for ports the board does not decode (FF and any other), which
    // the caller passes on to the display.
    bool Write_Port(uint8_t Port, uint8_t Value);

    // --- console routines ----------------------------------------------------------------
    // A key of the Sol-20 keyboard: into the keyboard buffer, then looped back into the
    // UART in local mode (the buffer is emptied) or sent down the serial line.
    void Write_Serial(uint8_t Value);
    // A byte the program writes to port F9: looped back into the UART in local mode, else
    // sent down the serial line. It never enters the keyboard buffer.
    void Send_Serial(uint8_t Value);
    // A byte for the parallel port (port FD).
    void Write_Parallel(uint8_t Value);
    // A character typed on the computer's keyboard: appended to the keyboard buffer, or
    // replacing it when Buffer_Keystrokes is off.
    void Type_Code(uint8_t Code);

    const std::string& Keyboard_Buffer() const { return _Keyboard_Buffer; }
    void Set_Keyboard_Buffer(std::string Text);
    void Clear_Keyboard_Buffer() { Set_Keyboard_Buffer({}); }
    bool Buffer_Keystrokes = true;

    // Sense switches: bit K - 1 is switch K (1 to 8), 1 when the switch is down.
    uint8_t Sense_Switches() const { return _Sense_Switches; }
    void Set_Sense_Switches(uint8_t Value);
    void Set_Sense_Switch(int Number, bool Down);

    // Cassette transports 1 and 2.
    TTape_Transport& Tape(int Number) { return Number == 2 ? _Tape2 : _Tape1; }
    // Loads a tape file into a transport (see TTape_Transport::Load); on failure the message
    // is reported through the host and the transport keeps its tape.
    bool Load_Tape(int Number, const std::string& Name, bool Create);
    void Unload_Tape(int Number);
    // 0 none, 1 transport 1, 2 transport 2 (port FA).
    uint8_t Selected_Tape() const { return _Selected_Tape; }

    // Serial settings of the console's menu.
    int32_t SP_Baud = 0;
    int32_t SP_Data_Bits = 0;
    bool Two_Stop_Bits = false;

    // The Sol-20 keyboard's LOCAL light is on.
    bool Local_Mode();
    // The serial port's BREAK signal: raised and dropped again, one break.
    void Serial_Break();
    // A serial child reported data (Child_Notification with notice 2).
    void Serial_Received(TComponent* Child);
    // A set-up text for the display.
    void Screen_Set_Up(const std::string& Text);

    // --- children ----------------------------------------------------------------------
    // Loads the display ("Teglo.DLL"); its answers to bus reads go to Relay. Failures are
    // reported with the console's messages and leave no display.
    bool Load_Screen(TComponent* Relay);
    // Loads the Sol-20 keyboard ("Orvik_KB.DLL") and connects the key receiver to it.
    bool Load_Keyboard();
    // Loads "Serial.dll" twice: the serial port and the parallel port. A library that is
    // missing or broken is skipped without a message.
    void Load_Ports();
    // Connects the cable in the library file Path to the serial port (Serial true) or to the
    // parallel port. It must be a cable (type 7); it then replaces the cable connected
    // before, which is disconnected, terminated and released. Failures are reported and
    // leave the earlier cable connected.
    bool Connect_Cable(bool Serial, const std::string& Path);
    // Disconnects, terminates and releases every child and its library.
    void Release_Children();
    // A child that terminated itself (notice 0): forgotten; its library is released later.
    void Forget_Child(TComponent* Child);

    // The children present, from 0: display, keyboard, serial port, parallel port, then the
    // cables connected to the serial and to the parallel port; null past the last.
    TComponent* Child(int32_t Index) const;
    TComponent* Screen() const { return _Screen.Component; }
    TComponent* Keyboard_Component() const { return _Keyboard.Component; }
    TComponent* Serial_Port() const { return _Serial_Port.Component; }
    TComponent* Parallel_Port() const { return _Parallel_Port.Component; }
    TComponent* Serial_Component() const { return _Serial_Component.Component; }
    TComponent* Parallel_Component() const { return _Parallel_Component.Component; }

    void Set_Listener(TOrvik_Console_Listener* Listener) { _Listener = Listener; }
    // A message for the user, through the host's error log.
    void Report(const std::string& Text, int32_t Severity = Severity_Error);

    // Shown in the inspection tree.
    int32_t Access_Mode = Access_All;
    TVUX_Watchpoint_Manager* Watchpoint_List = nullptr;

    // The serial receiver.
    bool UART_Data_Ready = false;
    uint8_t UART_Data = 0;
    bool UART_Overrun = false;
    bool UART_Baud_Mismatch = false; // nothing sets it
    // Power-on state of the board's latches: the UART empty, no transport selected.
    void Reset();

    TComponent& Parent;
    TUI_Interface* const _UI;

private:
    void Buffer_Changed();
    void Loop_Back(uint8_t Value);
    void Transmit(uint8_t Value);
    uint8_t Serial_Status();
    TTape_Transport& Reading_Tape() { return _Selected_Tape == 2 ? _Tape2 : _Tape1; }
    void Tape_Failure(int Number, const std::string& Error);
    bool Load_Named(const char* Library, const char* Failed_Instance, TChild& Child);

    TLibrary_Loader& _Loader;
    TOrvik_Console_Listener* _Listener = nullptr;
    std::string _Keyboard_Buffer;
    uint8_t _Sense_Switches = 0;
    TTape_Transport _Tape1, _Tape2;
    uint8_t _Selected_Tape = 0; // the transport whose motor is on (port FA), 0 for none
    // One message per loaded tape is enough; a program writes many bytes.
    bool _Tape_Reported[2] = {false, false};
    TChild _Screen, _Keyboard, _Serial_Port, _Parallel_Port;
    TChild _Serial_Component, _Parallel_Component;
    TComponent* _Relay = nullptr;
    TKBComponent KB_Reciever{*this};
};
