// The Sol-20 console window: the VDM-1 screen, the sense switches, the keyboard buffer, the
// Sol-20 keyboard's window and the menus. It shows the board's state and forwards the user's
// actions to the board (TOrvik_System); the rules live there.
#pragma once
#include <QLineEdit>
#include <QMainWindow>
#include <array>
#include <cstdint>
#include <string>

#include "Orvik_System.h"

class QAction;
class QActionGroup;
class QMenu;
class QPushButton;
class QStatusBar;
class TConsole_Dialogs;
class TOrvik;
class TMain_Form;

// What a key typed into the buffer field stands for.
struct tConsole_Key {
    enum tKind {
        Unhandled, // left to the edit field
        Code,      // the character Value
        Break,     // the serial port's BREAK signal
        Local,     // LOCAL: empties the buffer in local mode
        Nothing,   // taken, but gives no character
    } Kind = Unhandled;
    uint8_t Value = 0;
};

// The key mapper's name for a key of the computer's keyboard (F1 to F12, CANCEL, CLEAR, PAUSE,
// PAGE UP, PAGE DOWN, END, PRINT, INSERT), or empty.
std::string Mapper_Key_Name(int Key);

// Translates a key press (Qt key, modifiers and the text it types) the way the console does:
// Backspace is DEL; a key the mapper maps gives the mapped Sol-20 key; otherwise Ctrl with a
// letter gives its control code, Delete DEL, Tab, Enter, Escape, Home and the cursor keys
// their Sol-20 codes, and any other key the one character it types. Keys with Alt are left
// to the menus. Mapper may be null.
tConsole_Key Console_Key(int Key, Qt::KeyboardModifiers Modifiers, const QString& Text,
                         TVUX_Key_Mapper* Mapper);

// The keyboard buffer's field: it shows the buffer and takes the keys typed into it; what it
// does not take only moves its caret, it never edits the text.
class TBuffer_Edit final : public QLineEdit {
    Q_OBJECT
public:
    TBuffer_Edit(TMain_Form& Form, QWidget* Parent);

protected:
    bool event(QEvent* Event) override;
    void keyPressEvent(QKeyEvent* Event) override;
    void keyReleaseEvent(QKeyEvent* Event) override;

private:
    TMain_Form& _Form;
};

class TMain_Form final : public QMainWindow, public TOrvik_Console_Listener {
    Q_OBJECT
public:
    TMain_Form(TOrvik& Orvik, TOrvik_System& System, TUI_Interface* UI, TConsole_Dialogs& Dialogs);
    ~TMain_Form() override;

    // Places the display's window in Screen_Panel and the keyboard's in Panel2 (whichever
    // loaded) and sizes the window around them.
    void Embed_Children();
    // A key pressed in the buffer field; true when the console took it.
    bool Buffer_Key(int Key, Qt::KeyboardModifiers Modifiers, const QString& Text);
    // The key mapper, made on first use with the console's keys and Sol-20 names.
    TVUX_Key_Mapper* Key_Mapper();

    void Buffer_Changed() override;
    void Sense_Switches_Changed() override;
    void Tapes_Changed() override;
    void Beep() override;

    // Menu commands.
    void Copy_Screen();
    void Paste();
    void Connect_Cable(bool Serial);
    void Choose_Tape(int Number);
    void Unload_Tape(int Number);
    void Toggle_Keyboard_Panel();

    // Menu items, by the commands they stand for.
    QAction* Exit1 = nullptr;
    QAction* Copy_Screen1 = nullptr;
    QAction* Paste1 = nullptr;
    std::array<QAction*, 9> Baud_Rates{};
    QAction* Full_Duplex1 = nullptr;
    QAction* Parity1 = nullptr;
    std::array<QAction*, 4> Data_Bits{};
    QAction* Two_Stop_Bits1 = nullptr;
    QAction* Connect1 = nullptr;
    QAction* Cursor_None1 = nullptr;
    QAction* Cursor_Blinking1 = nullptr;
    QAction* Cursor_Solid1 = nullptr;
    QAction* Reverse_Video1 = nullptr;
    QAction* Display_Control1 = nullptr;
    QAction* CR_VT_Blanking1 = nullptr;
    std::array<QAction*, 2> Tape_File{};
    std::array<QAction*, 2> Tape_Unload{};
    QAction* Parallel_Port1 = nullptr;
    QAction* Buffer_Keystrokes1 = nullptr;
    QAction* Key_Mapping1 = nullptr;
    QAction* Debug1 = nullptr;
    QAction* Keyboard1 = nullptr;
    QAction* Reset1 = nullptr;

    QWidget* Screen_Panel = nullptr;
    QWidget* Bottom_Panel = nullptr;
    QWidget* Panel1 = nullptr;
    QWidget* Panel2 = nullptr;
    TBuffer_Edit* Buffer = nullptr;
    QPushButton* Clear_Button = nullptr;
    std::array<QPushButton*, 8> Sense_Switches{};
    QStatusBar* StatusBar1 = nullptr;
    int32_t Saved_Panel2_Height = 0;

protected:
    // Closing the console ends the emulation, as File | Exit does: the window holds the
    // display and keyboard windows of components that live on until the host unloads them.
    void closeEvent(QCloseEvent* Event) override;
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    void Build_Menus();
    void Build_Panels();
    void Fit_Child(TComponent* Child, QWidget* Panel);

    TOrvik& _Orvik;
    TOrvik_System& _System;
    TUI_Interface* _UI;
    TConsole_Dialogs& _Dialogs;
    TVUX_Key_Mapper* _Key_Mapper = nullptr;
};
