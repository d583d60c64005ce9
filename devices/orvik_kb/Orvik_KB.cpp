// The Sol-20 keyboard component. Every interface operation is guarded: what throws is reported
// through the host's Log_Error. A bad set-up string goes to Log_Error as well.
#include "Orvik_KB.h"

#include <QApplication>
#include <QTimer>

#include "component/Component_Library.h"
#include "component/UI_Interface.h"
#include "foundation/Debug_Tree.h"

// --- keyboard role ----------------------------------------------------------------

const char* TOrvik_KB_Keyboard::Get_Key() {
    // The returned pointer points into _Temp_Key, so it stays good only until the next Get_Key; an
    // empty pending list, or a throw, gives null.
    return _Owner.Guard<const char*>(nullptr, [&]() -> const char* {
        if (!_Owner._Logic.Take_Key(_Temp_Key)) return nullptr;
        return _Temp_Key.c_str();
    });
}

bool TOrvik_KB_Keyboard::Get_Key_Down(const char* Name) {
    // A null name is false; Key_Down checks the latch names first, then whether any name still
    // waiting for Get_Key matches.
    return _Owner.Guard(false, [&] { return Name != nullptr && _Owner._Logic.Key_Down(Name); });
}

void TOrvik_KB_Keyboard::Set_Key_Down(const char* Name, bool State) {
    _Owner.Guard_Void([&] {
        if (Name == nullptr) return;
        _Owner._Logic.Set_Key_Down(Name, State);
        // Redrawn because a latch name such as SHIFT may have flipped; a plain key name only
        // queues a press or sends a release.
        _Owner.Show_State();
    });
}

const char* TOrvik_KB_Keyboard::Get_Key_Name(int32_t Index) {
    return TSol_Keyboard::Key_Name(Index);
}

bool TOrvik_KB_Keyboard::Get_LED_State(const char* Name) {
    return _Owner.Guard(false, [&] {
        bool On = false;
        // Light is false for a name that is no light, so an unknown name and a dark light both
        // read false.
        return Name != nullptr && _Owner._Logic.Light(Name, On) && On;
    });
}

void TOrvik_KB_Keyboard::Set_LED_State(const char* Name, bool State) {
    _Owner.Guard_Void([&] {
        if (Name == nullptr) return;
        _Owner._Logic.Set_Light(Name, State);
        _Owner.Show_State();
    });
}

const char* TOrvik_KB_Keyboard::Get_LED_Name(int32_t Index) {
    return TSol_Keyboard::Light_Name(Index);
}

// --- window role --------------------------------------------------------------------

bool TOrvik_KB_UI::Get_Hidden() {
    // With no form, because no widget application ran or the host deleted the window, the window
    // counts as hidden; a throw also answers true.
    return _Owner.Guard(true,
                        [&] { return _Owner._Form == nullptr || !_Owner._Form->isVisible(); });
}

void TOrvik_KB_UI::Set_Hidden(bool Value) {
    _Owner.Guard_Void([&] {
        // Marked before the null check so that the deferred show queued in Initialize leaves the
        // window as the host set it.
        _Owner._Window_Placed = true;
        if (_Owner._Form != nullptr) _Owner._Form->setVisible(!Value);
    });
}

uintptr_t TOrvik_KB_UI::Get_Parent_Window() {
    return _Owner.Guard(uintptr_t(0), [&] {
        return _Owner._Form != nullptr ? reinterpret_cast<uintptr_t>(_Owner._Form->parentWidget())
                                       : uintptr_t(0);
    });
}

void TOrvik_KB_UI::Set_Parent_Window(uintptr_t Value) {
    _Owner.Guard_Void([&] {
        _Owner._Window_Placed = true;
        if (_Owner._Form == nullptr) return;
        // Value is read as a QWidget pointer, and 0 makes the form a top-level window again;
        // setParent hides a widget, so show follows.
        _Owner._Form->setParent(reinterpret_cast<QWidget*>(Value));
        _Owner._Form->move(0, 0);
        _Owner._Form->show();
    });
}

const char* TOrvik_KB_UI::Get_Caption() { return _Caption.c_str(); }

void TOrvik_KB_UI::Set_Caption(const char* Value) {
    _Owner.Guard_Void([&] {
        // Kept even when there is no form, so Get_Caption still returns it; null becomes empty.
        _Caption = Value != nullptr ? Value : "";
        if (_Owner._Form != nullptr) _Owner._Form->setWindowTitle(QString::fromStdString(_Caption));
    });
}

void TOrvik_KB_UI::Set_Size(int32_t Height, int32_t Width) {
    _Owner.Guard_Void([&] {
        // Zero or negative sizes are ignored; resize takes the width first.
        if (_Owner._Form != nullptr && Height > 0 && Width > 0) _Owner._Form->resize(Width, Height);
    });
}

int32_t TOrvik_KB_UI::Optimal_Height() { return orvik_kb::TMain_Form::Natural_Size().height(); }
int32_t TOrvik_KB_UI::Optimal_Width() { return orvik_kb::TMain_Form::Natural_Size().width(); }

// --- life ----------------------------------------------------------------------------

TOrvik_KB::~TOrvik_KB() {
    // Deleted now, never later: the library may be released right after Terminate.
    delete _Form.data();
}

tUEC TOrvik_KB::Initialize(TUI_Interface* UI) {
    TDevice_Component::Initialize(UI);
    // The base class is initialized outside the guard; anything thrown in the guarded part returns
    // the Invalid_Component code.
    return Guard(Code(Keyboard_Invalid_Component), [&] {
        // Without a widget application (a test of the logic, a host with no windows) the
        // keyboard works through its roles alone.
        if (_Form == nullptr &&
            qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr) {
            // The form reports a click with the key's index in Sol_Keys() order, and Clicked hands
            // it to the logic.
            _Form = new orvik_kb::TMain_Form([this](size_t Key) { Clicked(Key); });
            Show_State();
            // Shown as a window of its own once the event loop runs, unless the window role
            // was used first (the console places it at once): it never flashes up alone.
            QTimer::singleShot(0, _Form.data(), [this] {
                // The timer's context object is the form, so if the form is deleted before the
                // loop runs, Qt drops the call and _Form is not null here.
                if (!_Window_Placed) _Form->show();
            });
        }
        return Code(Keyboard_Success);
    });
}

void TOrvik_KB::Show_State() {
    if (_Form != nullptr) _Form->Show_State(_Logic);
}

void TOrvik_KB::Clicked(size_t Key_Index) {
    Guard_Void([&] {
        _Logic.Click(Key_Index);
        Show_State();
    });
}

void TOrvik_KB::Key_Event(int32_t Code, bool Press) {
    // Unguarded here: it runs inside the Guard of the call that caused the stroke, such as Clicked
    // or Set_Key_Down.
    Send_To_Peers(Code, Press ? 1 : 0, 1, IO_Type_Port);
}

void TOrvik_KB::Reset() {
    Guard_Void([&] {
        _Logic.Reset();
        Show_State();
    });
}

void TOrvik_KB::Set_Up(const char* P) {
    Guard_Void([&] {
        TKeyboard_Options Options;
        std::vector<std::string> Errors;
        // Parse fills Options only when every option reads, so one bad word leaves both switches
        // unchanged; a null string is read as empty.
        if (!Parse_Keyboard_Setup(P != nullptr ? P : "", Options, Errors)) {
            for (const std::string& Error : Errors)
                Log(Error + "; the set-up string is not applied", Severity_Error);
            return;
        }
        // An option not given stays -1 and leaves its switch alone: "LOCAL=ON" turns local on and
        // keeps UPPER CASE as it was.
        _Logic.Apply(Options);
        Show_State();
    });
}

// --- inspection ------------------------------------------------------------------------

TCOM_Debug_Interface* TOrvik_KB::Debugger() {
    return Guard(static_cast<TCOM_Debug_Interface*>(nullptr), [&]() -> TCOM_Debug_Interface* {
        // The first input or output component is shown by its address in decimal, or nil when the
        // list is empty.
        auto Identity = [](const std::vector<TComponent*>& L) {
            return L.empty() ? std::string("nil")
                             : std::to_string(reinterpret_cast<uintptr_t>(L.front()));
        };
        std::vector<std::string> Lines = {
            "Default_Input = " + Identity(Inputs()),
            "Default_Output = " + Identity(Outputs()),
            std::string("LOCAL = ") + (_Logic.Local() ? "True" : "False"),
            std::string("UPPER CASE = ") + (_Logic.Upper_Case() ? "True" : "False"),
            "Pending_Keys = " + std::to_string(_Logic.Pending_Count()),
            "_Serial_Number = " + std::to_string(Serial_Number()),
        };
        return Text_Debugger("Sol-20 Keyboard", std::move(Lines));
    });
}

VUX_COMPONENT_LIBRARY(TOrvik_KB)
