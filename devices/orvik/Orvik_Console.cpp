// The Sol-20 console window.
#include "Orvik_Console.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>

#include "Console_Dialogs.h"
#include "Orvik.h"
#include "Orvik_Keys.h"
#include "component/Component_Library.h"

// --- keys --------------------------------------------------------------------------------

std::string Mapper_Key_Name(int Key) {
    // F1 to F12 are named by their offset from F1, so Key_F5 gives "F5"; these and the keys below
    // are the only ones the mapper can remap.
    if (Key >= Qt::Key_F1 && Key <= Qt::Key_F12) return "F" + std::to_string(Key - Qt::Key_F1 + 1);
    switch (Key) {
    case Qt::Key_Cancel: return "CANCEL";
    case Qt::Key_Clear: return "CLEAR";
    case Qt::Key_Pause: return "PAUSE";
    case Qt::Key_PageUp: return "PAGE UP";
    case Qt::Key_PageDown: return "PAGE DOWN";
    case Qt::Key_End: return "END";
    case Qt::Key_Print: return "PRINT";
    case Qt::Key_Insert: return "INSERT";
    // An empty name marks a key the mapper never sees.
    default: return {};
    }
}

// Precedence is Alt, Backspace, a mapping, Control with a letter, the named keys, and last the
// typed character.
tConsole_Key Console_Key(int Key, Qt::KeyboardModifiers Modifiers, const QString& Text,
                         TVUX_Key_Mapper* Mapper) {
    auto Code = [](int Value) {
        return tConsole_Key{tConsole_Key::Code, static_cast<uint8_t>(Value)};
    };
    // Alt combinations are not turned into codes.
    if (Modifiers & Qt::AltModifier) return {}; // the menus' access keys
    // Backspace is checked before any mapping, so it always gives Sol_Del.
    if (Key == Qt::Key_Backspace) return Code(Sol_Del);
    const std::string Name = Mapper_Key_Name(Key);
    const char* Mapped =
        !Name.empty() && Mapper != nullptr ? Mapper->Mapping(Name.c_str()) : nullptr;
    // Only a named key with a non-empty mapping is translated through Mapped_Key; otherwise it
    // falls through to the defaults below.
    if (Mapped != nullptr && *Mapped != '\0') {
        const tSol_Key Sol = Mapped_Key(Mapped);
        switch (Sol.Kind) {
        case tSol_Key::Code: return Code(Sol.Value);
        case tSol_Key::Break: return {tConsole_Key::Break, 0};
        case tSol_Key::Local: return {tConsole_Key::Local, 0};
        case tSol_Key::Nothing: return {tConsole_Key::Nothing, 0};
        }
    }
    // Control with a letter gives 1 to 26: Ctrl+A gives 1 and Ctrl+C gives 3.
    if ((Modifiers & Qt::ControlModifier) && Key >= Qt::Key_A && Key <= Qt::Key_Z)
        return Code(Key - Qt::Key_A + 1);
    switch (Key) {
    case Qt::Key_Delete: return Code(Sol_Del);
    case Qt::Key_Tab: return Code(9);
    case Qt::Key_Return:
    case Qt::Key_Enter: return Code(13);
    case Qt::Key_Escape: return Code(27);
    case Qt::Key_Home: return Code(Sol_Home_Cursor);
    case Qt::Key_Left: return Code(Sol_Cursor_Left);
    case Qt::Key_Up: return Code(Sol_Cursor_Up);
    case Qt::Key_Right: return Code(Sol_Cursor_Right);
    case Qt::Key_Down: return Code(Sol_Cursor_Down);
    default: break;
    }
    // A single character in the Latin-1 range is sent as its code, e.g. 'é' as 0xE9; longer text
    // and characters above 0xFF are not handled.
    if (Text.size() == 1 && Text[0].unicode() <= 0xFF) return Code(Text[0].unicode());
    return {};
}

TBuffer_Edit::TBuffer_Edit(TMain_Form& Form, QWidget* Parent) : QLineEdit(Parent), _Form(Form) {
    setReadOnly(true); // typed text never lands here directly; the console decides
}

bool TBuffer_Edit::event(QEvent* Event) {
    // Tab would move the focus before keyPressEvent sees it; the Sol-20 wants it as a key.
    if (Event->type() == QEvent::KeyPress) {
        auto* Key = static_cast<QKeyEvent*>(Event);
        // Shift+Tab is caught as well; Tab with Alt or Control is left to Qt.
        if (Key->key() == Qt::Key_Tab &&
            !(Key->modifiers() & (Qt::AltModifier | Qt::ControlModifier))) {
            keyPressEvent(Key);
            return true;
        }
    }
    return QLineEdit::event(Event);
}

void TBuffer_Edit::keyPressEvent(QKeyEvent* Event) {
    // What Buffer_Key refuses goes on to QLineEdit, which, being read-only, can still move the
    // cursor or select.
    if (_Form.Buffer_Key(Event->key(), Event->modifiers(), Event->text())) {
        Event->accept();
        return;
    }
    QLineEdit::keyPressEvent(Event);
}

// Every release is swallowed, so none reaches the default handling.
void TBuffer_Edit::keyReleaseEvent(QKeyEvent* Event) { Event->accept(); }

bool TMain_Form::Buffer_Key(int Key, Qt::KeyboardModifiers Modifiers, const QString& Text) {
    // Only remappable keys make the mapper be created; other keys use it only if it already
    // exists, so ordinary typing never loads it.
    TVUX_Key_Mapper* Mapper = Mapper_Key_Name(Key).empty() ? _Key_Mapper : Key_Mapper();
    const tConsole_Key Typed = Console_Key(Key, Modifiers, Text, Mapper);
    switch (Typed.Kind) {
    case tConsole_Key::Unhandled: return false;
    case tConsole_Key::Nothing: return true;
    case tConsole_Key::Break: _System.Serial_Break(); return true;
    case tConsole_Key::Local:
        // The Local key clears the keyboard buffer in local mode and is consumed without effect
        // otherwise.
        if (_System.Local_Mode()) _System.Clear_Keyboard_Buffer();
        return true;
    case tConsole_Key::Code: break;
    }
    // A code the Sol-20 does not accept goes back to Qt.
    if (!Accepted_Code(Typed.Value)) return false;
    // In local mode keys never reach the board; only Sol_Clear acts, and it clears the screen
    // through a set-up string.
    if (_System.Local_Mode()) {
        if (Typed.Value == Sol_Clear) _System.Screen_Set_Up("CLEAR");
        return true;
    }
    _System.Type_Code(Typed.Value);
    return true;
}

TVUX_Key_Mapper* TMain_Form::Key_Mapper() {
    // The mapper is made once and keys and targets are registered only then; if Get_Key_Mapper
    // gives null, the next call tries again.
    if (_Key_Mapper == nullptr) {
        _Key_Mapper = Get_Key_Mapper();
        if (_Key_Mapper != nullptr) {
            for (const std::string& Name : Mapper_Keys())
                _Key_Mapper->Add_Key(Name.c_str());
            for (const std::string& Name : Mapper_Targets())
                _Key_Mapper->Add_Mapping(Name.c_str());
        }
    }
    return _Key_Mapper;
}

// --- window ------------------------------------------------------------------------------

TMain_Form::TMain_Form(TOrvik& Orvik, TOrvik_System& System, TUI_Interface* UI,
                       TConsole_Dialogs& Dialogs)
    : QMainWindow(nullptr), _Orvik(Orvik), _System(System), _UI(UI), _Dialogs(Dialogs) {
    setObjectName("Orvik_Main_Form");
    setWindowTitle("Processor Technology SOL-20");
    Build_Menus();
    Build_Panels();
    // The listener is set only after the panels exist, because its notifications update Buffer,
    // the sense switches and the tape items.
    _System.Set_Listener(this);
    // Brings the new window in line with the board's current state.
    Buffer_Changed();
    Sense_Switches_Changed();
    Tapes_Changed();
}

TMain_Form::~TMain_Form() {
    // The board must not call into a window being destroyed; the mapper is ended only if it was
    // ever made.
    _System.Set_Listener(nullptr);
    if (_Key_Mapper != nullptr) _Key_Mapper->Terminate();
}

namespace {

QAction* Add_Item(QMenu* Menu, const char* Caption, const char* Name, bool Checkable = false,
                  bool Checked = false) {
    QAction* Item = Menu->addAction(QString::fromUtf8(Caption));
    Item->setObjectName(Name);
    Item->setCheckable(Checkable);
    Item->setChecked(Checked);
    return Item;
}

} // namespace

void TMain_Form::Build_Menus() {
    QMenu* File = menuBar()->addMenu("&File");
    Exit1 = Add_Item(File, "E&xit", "Exit1");
    // Exit asks the UI to terminate instead of closing the window, the same way closeEvent does.
    connect(Exit1, &QAction::triggered, this, [this] {
        if (_UI != nullptr) _UI->Terminate();
    });

    QMenu* Edit = menuBar()->addMenu("&Edit");
    Copy_Screen1 = Add_Item(Edit, "&Copy screen", "Copy_Screen1");
    connect(Copy_Screen1, &QAction::triggered, this, [this] { Copy_Screen(); });
    Paste1 = Add_Item(Edit, "&Paste", "Paste1");
    connect(Paste1, &QAction::triggered, this, [this] { Paste(); });

    QMenu* Serial = menuBar()->addMenu("&Serial Port");
    QMenu* Baud = Serial->addMenu("&Baud rate");
    const struct {
        const char* Caption;
        int32_t Rate;
    } Rates[] = {{"&75", 75},     {"&110", 110},   {"1&50", 150},   {"&300", 300},  {"&600", 600},
                 {"1&200", 1200}, {"2&400", 2400}, {"4&800", 4800}, {"&9600", 9600}};
    // Iterates over Baud_Rates, so Rates must have at least as many entries; 110 starts checked.
    for (size_t I = 0; I < Baud_Rates.size(); ++I) {
        const std::string Name = "Baud_" + std::to_string(Rates[I].Rate);
        Baud_Rates[I] = Add_Item(Baud, Rates[I].Caption, Name.c_str(), true, Rates[I].Rate == 110);
        const int32_t Rate = Rates[I].Rate;
        // The rate is captured by value, so each item sets its own rate.
        connect(Baud_Rates[I], &QAction::triggered, this, [this, Rate] { _System.SP_Baud = Rate; });
    }
    Full_Duplex1 = Add_Item(Serial, "&Full duplex", "Full_Duplex1", true);
    Parity1 = Add_Item(Serial, "&Parity", "Parity1", true);
    QMenu* Bits = Serial->addMenu("&Data bits");
    for (size_t I = 0; I < Data_Bits.size(); ++I) {
        // Items stand for 5, 6, 7 and up data bits; 8 starts checked.
        const int32_t Count = static_cast<int32_t>(5 + I);
        const std::string Caption = "&" + std::to_string(Count);
        const std::string Name = "Data_Bits_" + std::to_string(Count);
        Data_Bits[I] = Add_Item(Bits, Caption.c_str(), Name.c_str(), true, Count == 8);
        connect(Data_Bits[I], &QAction::triggered, this,
                [this, Count] { _System.SP_Data_Bits = Count; });
    }
    Two_Stop_Bits1 = Add_Item(Serial, "&2 stop bits", "Two_Stop_Bits1", true);
    connect(Two_Stop_Bits1, &QAction::toggled, this,
            [this](bool On) { _System.Two_Stop_Bits = On; });
    Connect1 = Add_Item(Serial, "&Connect...", "Connect1");
    connect(Connect1, &QAction::triggered, this, [this] { Connect_Cable(true); });

    QMenu* Video = menuBar()->addMenu("&Video");
    QMenu* Cursor = Video->addMenu("&Cursor");
    auto* Cursor_Group = new QActionGroup(this);
    Cursor_None1 = Add_Item(Cursor, "None", "Cursor_None1", true);
    Cursor_Blinking1 = Add_Item(Cursor, "Blinking", "Cursor_Blinking1", true);
    Cursor_Solid1 = Add_Item(Cursor, "Solid", "Cursor_Solid1", true, true);
    const std::pair<QAction*, const char*> Cursor_Modes[] = {{Cursor_None1, "CURSOR NONE"},
                                                             {Cursor_Blinking1, "CURSOR BLINK"},
                                                             {Cursor_Solid1, "CURSOR SOLID"}};
    // The action group makes the three cursor items exclusive; each sends its set-up text to the
    // display, and Solid starts checked.
    for (const auto& [Item, Text] : Cursor_Modes) {
        Cursor_Group->addAction(Item);
        const std::string Set_Up = Text;
        connect(Item, &QAction::triggered, this, [this, Set_Up] { _System.Screen_Set_Up(Set_Up); });
    }
    Reverse_Video1 = Add_Item(Video, "&Reverse video", "Reverse_Video1", true);
    connect(Reverse_Video1, &QAction::toggled, this,
            [this](bool On) { _System.Screen_Set_Up(On ? "INVERT" : "NORMAL"); });
    Display_Control1 =
        Add_Item(Video, "Display Control Characters", "Display_Control1", true, true);
    connect(Display_Control1, &QAction::toggled, this,
            [this](bool On) { _System.Screen_Set_Up(On ? "CONTROL" : "NOCONTROL"); });
    CR_VT_Blanking1 = Add_Item(Video, "CR and VT Blanking", "CR_VT_Blanking1", true);

    QMenu* Cassette = menuBar()->addMenu("&Cassette");
    for (int Number = 1; Number <= 2; ++Number) {
        QMenu* Transport = Cassette->addMenu(Number == 1 ? "Transport &1" : "Transport 2");
        const std::string N = std::to_string(Number);
        Tape_File[Number - 1] = Add_Item(Transport, "&File...", ("Tape" + N + "_File").c_str());
        // Number is captured by value and picks the item slot Number - 1 and the transport Number.
        connect(Tape_File[Number - 1], &QAction::triggered, this,
                [this, Number] { Choose_Tape(Number); });
        Tape_Unload[Number - 1] = Add_Item(Transport, "&Unload", ("Tape" + N + "_Unload").c_str());
        connect(Tape_Unload[Number - 1], &QAction::triggered, this,
                [this, Number] { Unload_Tape(Number); });
    }

    // The parallel port is an action placed directly on the menu bar, opening the same dialog as
    // the serial Connect.
    Parallel_Port1 = menuBar()->addAction("&Parallel Port");
    Parallel_Port1->setObjectName("Parallel_Port1");
    connect(Parallel_Port1, &QAction::triggered, this, [this] { Connect_Cable(false); });

    QMenu* Options = menuBar()->addMenu("&Options");
    Buffer_Keystrokes1 = Add_Item(Options, "Buffer keystrokes", "Buffer_Keystrokes1", true, true);
    connect(Buffer_Keystrokes1, &QAction::toggled, this,
            [this](bool On) { _System.Buffer_Keystrokes = On; });
    Key_Mapping1 = Add_Item(Options, "Key mapping...", "Key_Mapping1");
    connect(Key_Mapping1, &QAction::triggered, this, [this] {
        // Opening the mapping dialog creates the mapper if needed; without one the item does
        // nothing.
        if (TVUX_Key_Mapper* Mapper = Key_Mapper()) Mapper->Query();
    });
    Debug1 = Add_Item(Options, "&Debug", "Debug1");
    connect(Debug1, &QAction::triggered, this, [this] {
        if (_UI != nullptr) _UI->Hide(true);
    });
    Keyboard1 = Add_Item(Options, "Keyboard", "Keyboard1", true, true);
    connect(Keyboard1, &QAction::triggered, this, [this] { Toggle_Keyboard_Panel(); });
    Reset1 = Add_Item(Options, "Reset", "Reset1");
    // The console's Reset restarts the whole machine, not just the board.
    connect(Reset1, &QAction::triggered, this, [this] { _Orvik.Reset_Machine(); });
}

void TMain_Form::Build_Panels() {
    auto* Central = new QWidget(this);
    auto* Column = new QVBoxLayout(Central);
    Column->setContentsMargins(0, 0, 0, 0);
    Column->setSpacing(0);

    Screen_Panel = new QWidget(Central);
    Screen_Panel->setObjectName("Screen_Panel");
    // The small minimum lets the window shrink; Embed_Children raises it only while the window
    // first sizes itself.
    Screen_Panel->setMinimumSize(64, 32);
    Screen_Panel->setAutoFillBackground(true);
    QPalette Black = Screen_Panel->palette();
    Black.setColor(QPalette::Window, Qt::black);
    Screen_Panel->setPalette(Black);
    // The filter refits the screen's window whenever this panel is resized.
    Screen_Panel->installEventFilter(this);
    Column->addWidget(Screen_Panel, 1);

    Bottom_Panel = new QWidget(Central);
    Bottom_Panel->setObjectName("Bottom_Panel");
    auto* Bottom = new QVBoxLayout(Bottom_Panel);
    Bottom->setContentsMargins(0, 0, 0, 0);
    Bottom->setSpacing(0);

    Panel1 = new QWidget(Bottom_Panel);
    Panel1->setObjectName("Panel1");
    auto* Strip = new QHBoxLayout(Panel1);
    Strip->setContentsMargins(4, 2, 4, 2);
    Strip->addWidget(new QLabel("Sense Switches:", Panel1));
    for (size_t I = 0; I < Sense_Switches.size(); ++I) {
        auto* Switch = new QPushButton(QString::number(I + 1), Panel1);
        Switch->setObjectName(QString("Sense_Switch_%1").arg(I + 1));
        Switch->setCheckable(true);
        // Wide enough for two digits plus 12 pixels.
        Switch->setFixedWidth(Switch->fontMetrics().horizontalAdvance("88") + 12);
        // Switches and Clear never take the focus, so keys keep going to Buffer.
        Switch->setFocusPolicy(Qt::NoFocus);
        const int Number = static_cast<int>(I + 1);
        connect(Switch, &QPushButton::toggled, this,
                [this, Number](bool Down) { _System.Set_Sense_Switch(Number, Down); });
        Sense_Switches[I] = Switch;
        Strip->addWidget(Switch);
    }
    Strip->addSpacing(8);
    Strip->addWidget(new QLabel("Buffer:", Panel1));
    Buffer = new TBuffer_Edit(*this, Panel1);
    Buffer->setObjectName("Buffer");
    Strip->addWidget(Buffer, 1);
    Clear_Button = new QPushButton("Clear", Panel1);
    Clear_Button->setObjectName("Clear");
    Clear_Button->setFocusPolicy(Qt::NoFocus);
    connect(Clear_Button, &QPushButton::clicked, this, [this] { _System.Clear_Keyboard_Buffer(); });
    Strip->addWidget(Clear_Button);
    Bottom->addWidget(Panel1);

    Panel2 = new QWidget(Bottom_Panel);
    Panel2->setObjectName("Panel2");
    Panel2->setFixedHeight(0); // until a keyboard window comes
    // Same refitting as the screen panel, for the keyboard's window.
    Panel2->installEventFilter(this);
    Bottom->addWidget(Panel2);
    Column->addWidget(Bottom_Panel);

    setCentralWidget(Central);
    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName("StatusBar1");
    setStatusBar(StatusBar1);
    // Keys reach Buffer_Key only while Buffer has the focus.
    Buffer->setFocus();
}

void TMain_Form::Fit_Child(TComponent* Child, QWidget* Panel) {
    if (Child == nullptr) return;
    if (TUser_Interface* Window = Child->User_Interface())
        Window->Set_Size(Panel->contentsRect().height(), Panel->contentsRect().width());
}

void TMain_Form::Embed_Children() {
    // The screen's own preferred size, or 64 by 16 characters of 9 by 18 pixels; the window
    // is as wide as the wider of screen and keyboard, and a screen without a preference of
    // its own keeps its proportions when the keyboard widens it.
    int Screen_Width = 64 * 9, Screen_Height = 16 * 18;
    bool Fixed_Screen = false;
    if (TComponent* Screen = _System.Screen()) {
        if (TUser_Interface* Window = Screen->User_Interface()) {
            if (Window->Optimal_Width() > 0 && Window->Optimal_Height() > 0) {
                Screen_Width = Window->Optimal_Width();
                Screen_Height = Window->Optimal_Height();
                Fixed_Screen = true;
            }
            Window->Set_Parent_Window(reinterpret_cast<uintptr_t>(Screen_Panel));
        }
    }
    if (TComponent* Keyboard = _System.Keyboard_Component()) {
        if (TUser_Interface* Window = Keyboard->User_Interface()) {
            // A keyboard without a preferred height gets 180 pixels.
            const int32_t Height = Window->Optimal_Height() > 0 ? Window->Optimal_Height() : 180;
            Panel2->setFixedHeight(Height);
            if (Window->Optimal_Width() > Screen_Width) {
                if (!Fixed_Screen)
                    Screen_Height = Screen_Height * Window->Optimal_Width() / Screen_Width;
                Screen_Width = Window->Optimal_Width();
            }
            Window->Set_Parent_Window(reinterpret_cast<uintptr_t>(Panel2));
        }
    }
    // The window opens with the screen at its preferred size; it may shrink afterwards.
    Screen_Panel->setMinimumSize(Screen_Width, Screen_Height);
    // adjustSize grows the window to the temporary minimum, and lowering it again then lets the
    // user shrink it.
    adjustSize();
    Screen_Panel->setMinimumSize(64, 32);
    // The children are fitted after the layout has settled.
    Fit_Child(_System.Screen(), Screen_Panel);
    Fit_Child(_System.Keyboard_Component(), Panel2);
}

bool TMain_Form::eventFilter(QObject* Watched, QEvent* Event) {
    if (Event->type() == QEvent::Resize) {
        if (Watched == Screen_Panel) Fit_Child(_System.Screen(), Screen_Panel);
        if (Watched == Panel2) Fit_Child(_System.Keyboard_Component(), Panel2);
    }
    return QMainWindow::eventFilter(Watched, Event);
}

void TMain_Form::closeEvent(QCloseEvent* Event) {
    // The window is not closed here; ending goes through the UI, as with Exit.
    Event->ignore();
    if (_UI != nullptr) _UI->Terminate();
}

// --- board news ----------------------------------------------------------------------------

void TMain_Form::Buffer_Changed() {
    const std::string& Text = _System.Keyboard_Buffer();
    // Latin-1 keeps one character per byte, so bytes above 0x7F show as their own characters.
    const QString Shown = QString::fromLatin1(Text.data(), static_cast<qsizetype>(Text.size()));
    // Text is set only when it differs, so an unchanged buffer keeps its cursor and is not
    // redrawn.
    if (Buffer->text() != Shown) Buffer->setText(Shown);
}

void TMain_Form::Sense_Switches_Changed() {
    const uint8_t Down = _System.Sense_Switches();
    for (size_t I = 0; I < Sense_Switches.size(); ++I) {
        const bool On = (Down >> I & 1) != 0;
        if (Sense_Switches[I]->isChecked() != On) {
            // Blocking signals keeps toggled from writing the switch back into the board, which
            // would notify again.
            const QSignalBlocker Quiet(Sense_Switches[I]);
            Sense_Switches[I]->setChecked(On);
        }
    }
}

void TMain_Form::Tapes_Changed() {
    for (int Number = 1; Number <= 2; ++Number) {
        const TTape_Transport& Tape = _System.Tape(Number);
        // A loaded tape shows its file name after "&File...".
        Tape_File[Number - 1]->setText(Tape.Loaded()
                                           ? "&File... " + QString::fromStdString(Tape.File_Name())
                                           : QString("&File..."));
    }
}

void TMain_Form::Beep() { QApplication::beep(); }

// --- commands ------------------------------------------------------------------------------

void TMain_Form::Copy_Screen() {
    TComponent* Screen = _System.Screen();
    if (Screen == nullptr) return;
    char Bytes[1024] = {};
    // Size is in bits, as in Read and Write: 1024 bytes.
    int32_t Size = 1024 * 8;
    // Any non-zero code leaves the clipboard as it was.
    if (Screen->Examine(0xCC00, Size, Bytes, true).Code != 0) return;
    // All 1024 bytes go out as Latin-1, without line breaks added.
    QApplication::clipboard()->setText(QString::fromLatin1(Bytes, sizeof Bytes));
}

void TMain_Form::Paste() {
    const QString Text = QApplication::clipboard()->text();
    std::string Keys;
    Keys.reserve(static_cast<size_t>(Text.size()));
    for (qsizetype I = 0; I < Text.size(); ++I) {
        const char16_t C = Text[I].unicode();
        // A CR LF pair and a lone LF both become a single CR, and a bare CR is kept: "A\r\nB\n"
        // gives "A\rB\r".
        if (C == '\n') {
            // A line end is the Sol-20's RETURN, whichever way the clipboard writes it.
            if (I == 0 || Text[I - 1] != '\r') Keys += '\r';
        } else {
            // Characters beyond Latin-1 become '?'.
            Keys += C <= 0xFF ? static_cast<char>(C) : '?';
        }
    }
    // Pasting replaces the buffer instead of adding to it.
    _System.Set_Keyboard_Buffer(std::move(Keys));
}

void TMain_Form::Connect_Cable(bool Serial) {
    // The component file must exist, and "so" is the default extension.
    const std::string File = _Dialogs.Open_File_Name(
        this,
        Serial ? "Connect a cable to the serial port" : "Connect a cable to the parallel port",
        "Components|*.so;*.dll|All files|*.*", "so", std::string(), true);
    if (!File.empty()) _System.Connect_Cable(Serial, File);
}

void TMain_Form::Choose_Tape(int Number) {
    // The tape file need not exist yet, so a new one can be named; the dialog starts with the
    // current file.
    const std::string File =
        _Dialogs.Open_File_Name(this, "Connect cassette to file", "Tape file|*.tap|All files|*.*",
                                "tap", _System.Tape(Number).File_Name(), false);
    if (!File.empty()) _System.Load_Tape(Number, File, true);
}

void TMain_Form::Unload_Tape(int Number) { _System.Unload_Tape(Number); }

void TMain_Form::Toggle_Keyboard_Panel() {
    // The item's check state has already flipped, and the early returns ignore a state the panel
    // is already in.
    if (Keyboard1->isChecked()) {
        if (!Panel2->isHidden()) return;
        Panel2->show();
        // The window grows back by the height saved at the last hide.
        resize(width(), height() + Saved_Panel2_Height);
    } else {
        if (Panel2->isHidden()) return;
        // The height is saved before hiding, and the window shrinks by it so the screen keeps its
        // size.
        Saved_Panel2_Height = Panel2->height();
        Panel2->hide();
        resize(width(), height() - Saved_Panel2_Height);
    }
}
