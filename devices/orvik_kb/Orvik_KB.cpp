// The Sol-20 keyboard component. Every interface operation catches: nothing leaves it as an
// exception. A bad set-up string goes to UI.Log_Error.
#include "Orvik_KB.h"

#include <QApplication>
#include <QTimer>
#include <algorithm>

#include "component/Component_Library.h"
#include "component/Peer_List.h"
#include "component/UI_Interface.h"
#include "foundation/Debug_Tree.h"

// --- keyboard role ----------------------------------------------------------------

const char* TOrvik_KB_Keyboard::Get_Key() {
    return Guarded<const char*>(nullptr, [&]() -> const char* {
        if (!_Owner._Logic.Take_Key(_Temp_Key)) return nullptr;
        return _Temp_Key.c_str();
    });
}

bool TOrvik_KB_Keyboard::Get_Key_Down(const char* Name) {
    return Guarded(false, [&] { return Name != nullptr && _Owner._Logic.Key_Down(Name); });
}

void TOrvik_KB_Keyboard::Set_Key_Down(const char* Name, bool State) {
    Guarded_Void([&] {
        if (Name == nullptr) return;
        _Owner._Logic.Set_Key_Down(Name, State);
        _Owner.Show_State();
    });
}

const char* TOrvik_KB_Keyboard::Get_Key_Name(int32_t Index) {
    return TSol_Keyboard::Key_Name(Index);
}

bool TOrvik_KB_Keyboard::Get_LED_State(const char* Name) {
    return Guarded(false, [&] {
        bool On = false;
        return Name != nullptr && _Owner._Logic.Light(Name, On) && On;
    });
}

void TOrvik_KB_Keyboard::Set_LED_State(const char* Name, bool State) {
    Guarded_Void([&] {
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
    return Guarded(true, [&] { return _Owner._Form == nullptr || !_Owner._Form->isVisible(); });
}

void TOrvik_KB_UI::Set_Hidden(bool Value) {
    Guarded_Void([&] {
        _Owner._Window_Placed = true;
        if (_Owner._Form != nullptr) _Owner._Form->setVisible(!Value);
    });
}

uintptr_t TOrvik_KB_UI::Get_Parent_Window() {
    return Guarded(uintptr_t(0), [&] {
        return _Owner._Form != nullptr
                   ? reinterpret_cast<uintptr_t>(_Owner._Form->parentWidget())
                   : uintptr_t(0);
    });
}

void TOrvik_KB_UI::Set_Parent_Window(uintptr_t Value) {
    Guarded_Void([&] {
        _Owner._Window_Placed = true;
        if (_Owner._Form == nullptr) return;
        _Owner._Form->setParent(reinterpret_cast<QWidget*>(Value));
        _Owner._Form->move(0, 0);
        _Owner._Form->show();
    });
}

const char* TOrvik_KB_UI::Get_Caption() { return _Caption.c_str(); }

void TOrvik_KB_UI::Set_Caption(const char* Value) {
    Guarded_Void([&] {
        _Caption = Value != nullptr ? Value : "";
        if (_Owner._Form != nullptr) _Owner._Form->setWindowTitle(QString::fromStdString(_Caption));
    });
}

void TOrvik_KB_UI::Set_Size(int32_t Height, int32_t Width) {
    Guarded_Void([&] {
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
    return Guarded(Code(Keyboard_Invalid_Component), [&] {
        _UI = UI;
        // Without a widget application (a test of the logic, a host with no windows) the
        // keyboard works through its roles alone.
        if (_Form == nullptr && qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr) {
            _Form = new orvik_kb::TMain_Form([this](size_t Key) { Clicked(Key); });
            Show_State();
            // Shown as a window of its own once the event loop runs, unless the window role
            // was used first (the console places it at once): it never flashes up alone.
            QTimer::singleShot(0, _Form.data(), [this] {
                if (!_Window_Placed) _Form->show();
            });
        }
        return Code(Keyboard_Success);
    });
}

tUEC TOrvik_KB::Terminate() {
    tUEC Result = Code(Keyboard_Success);
    Guarded_Void([&] { Result = TBase_Component::Terminate(); });
    delete this;
    return Code(Result.Code);
}

void TOrvik_KB::Show_State() {
    if (_Form != nullptr) _Form->Show_State(_Logic);
}

void TOrvik_KB::Clicked(size_t Key_Index) {
    Guarded_Void([&] {
        _Logic.Click(Key_Index);
        Show_State();
    });
}

void TOrvik_KB::Key_Event(int32_t Code, bool Press) {
    // Copies: a receiver may connect or disconnect while it hears the event.
    const std::vector<TComponent*> Inputs = _Inputs, Outputs = _Outputs;
    for (const std::vector<TComponent*>* List : {&Inputs, &Outputs})
        for (TComponent* C : *List) {
            // A receiver's result or failure does not keep the others from hearing it.
            try {
                C->Write(Code, Press ? 1 : 0, 1, IO_Type_Port);
            } catch (...) {
            }
        }
}

void TOrvik_KB::Reset() {
    Guarded_Void([&] {
        _Logic.Reset();
        Show_State();
    });
}

void TOrvik_KB::Set_Up(const char* P) {
    Guarded_Void([&] {
        TKeyboard_Options Options;
        std::vector<std::string> Errors;
        if (!Parse_Keyboard_Setup(P != nullptr ? P : "", Options, Errors)) {
            for (const std::string& Error : Errors)
                if (_UI != nullptr)
                    _UI->Log_Error(this, (Error + "; the set-up string is not applied").c_str(),
                                   Severity_Error);
            return;
        }
        _Logic.Apply(Options);
        Show_State();
    });
}

// --- connections -----------------------------------------------------------------------

// A component may stand twice in a list; it then hears every event twice, and a disconnect
// takes away the first of its entries only.
tUEC TOrvik_KB::Connect_Input(TComponent* Component) {
    return Guarded(Code(Keyboard_Invalid_Component), [&] {
        return Peer_List::Add(_Inputs, Component, false, Code(Keyboard_Success),
                              Code(Keyboard_Invalid_Component));
    });
}

tUEC TOrvik_KB::Connect_Output(TComponent* Component) {
    return Guarded(Code(Keyboard_Invalid_Component), [&] {
        return Peer_List::Add(_Outputs, Component, false, Code(Keyboard_Success),
                              Code(Keyboard_Invalid_Component));
    });
}

tUEC TOrvik_KB::Disconnect_Input(TComponent* Component) {
    return Peer_List::Remove_First(_Inputs, Component, Code(Keyboard_Success),
                                   Code(Keyboard_Component_Not_Found));
}
tUEC TOrvik_KB::Disconnect_Output(TComponent* Component) {
    return Peer_List::Remove_First(_Outputs, Component, Code(Keyboard_Success),
                                   Code(Keyboard_Component_Not_Found));
}
TComponent* TOrvik_KB::Input_Component(int32_t Index) { return Peer_List::At(_Inputs, Index); }
TComponent* TOrvik_KB::Output_Component(int32_t Index) { return Peer_List::At(_Outputs, Index); }

// --- inspection ------------------------------------------------------------------------

TCOM_Debug_Interface* TOrvik_KB::Debugger() {
    return Guarded(static_cast<TCOM_Debug_Interface*>(nullptr), [&]() -> TCOM_Debug_Interface* {
        auto Identity = [](const std::vector<TComponent*>& L) {
            return L.empty() ? std::string("nil")
                             : std::to_string(reinterpret_cast<uintptr_t>(L.front()));
        };
        std::vector<std::string> Lines = {
            "Default_Input = " + Identity(_Inputs),
            "Default_Output = " + Identity(_Outputs),
            std::string("LOCAL = ") + (_Logic.Local() ? "True" : "False"),
            std::string("UPPER CASE = ") + (_Logic.Upper_Case() ? "True" : "False"),
            "Pending_Keys = " + std::to_string(_Logic.Pending_Count()),
            "_Serial_Number = " + std::to_string(_Serial_Number),
        };
        return Text_Debugger("Sol-20 Keyboard", std::move(Lines));
    });
}

VUX_COMPONENT_LIBRARY(TOrvik_KB)
