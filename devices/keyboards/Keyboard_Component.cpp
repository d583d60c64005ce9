// The keyboard component and its roles. Every slot that can throw runs inside the guard.
#include "Keyboard_Component.h"

#include <QApplication>

#include "component/Direct_View.h"
#include "component/UI_Interface.h"

// --- keyboard role -----------------------------------------------------------------------

const char* TKeyboard_Role::Get_Key() {
    // Takes the oldest pending name into _Temp_Key and hands out its characters, so the pointer
    // stays good until the next Get_Key on this role overwrites _Temp_Key. Null when nothing is
    // pending or when taking it throws.
    return _Owner.Guard<const char*>(nullptr, [&]() -> const char* {
        if (!_Owner._Logic.Take_Key(_Temp_Key)) return nullptr;
        return _Temp_Key.c_str();
    });
}

// A null name answers false without asking the logic. Otherwise the name must still be in the
// pending list: a name already taken by Get_Key no longer counts as down.
bool TKeyboard_Role::Get_Key_Down(const char* Name) {
    return _Owner.Guard(false, [&] { return Name != nullptr && _Owner._Logic.Key_Down(Name); });
}

// Null for an index outside 0 to the family's highest key name, or for a code the family's
// key-name table lacks.
const char* TKeyboard_Role::Get_Key_Name(int32_t Index) { return _Owner._Logic.Key_Name(Index); }

bool TKeyboard_Role::Get_LED_State(const char* Name) {
    // A family with no LEDs leaves all three LED slots to the base role, so names are never looked
    // up in an empty list.
    if (_Owner._Family.LEDs.empty()) return TBase_Keyboard::Get_LED_State(Name);
    return _Owner.Guard(false, [&] { return Name != nullptr && _Owner._Logic.LED_State(Name); });
}

void TKeyboard_Role::Set_LED_State(const char* Name, bool State) {
    if (_Owner._Family.LEDs.empty()) return TBase_Keyboard::Set_LED_State(Name, State);
    _Owner.Guard_Void([&] {
        if (Name == nullptr) return;
        _Owner._Logic.Set_LED_State(Name, State);
        // The window is redrawn at once so its LED shows the state just stored; without a window
        // nothing is drawn.
        _Owner.Show_State();
    });
}

const char* TKeyboard_Role::Get_LED_Name(int32_t Index) {
    if (_Owner._Family.LEDs.empty()) return TBase_Keyboard::Get_LED_Name(Index);
    // Null for any index outside the family's LEDs.
    return _Owner._Logic.LED_Name(Index);
}

// --- window role ---------------------------------------------------------------------------

bool TKeyboard_UI::Get_Hidden() {
    // Counts as hidden when no window was made or the host has deleted it (the QPointer then reads
    // null), as well as when it is simply not visible.
    return _Owner.Guard(true,
                        [&] { return _Owner._Form == nullptr || !_Owner._Form->isVisible(); });
}

void TKeyboard_UI::Set_Hidden(bool Value) {
    _Owner.Guard_Void([&] {
        if (_Owner._Form != nullptr) _Owner._Form->setVisible(!Value);
    });
}

uintptr_t TKeyboard_UI::Get_Parent_Window() {
    return _Owner.Guard(uintptr_t(0), [&] {
        // The parent widget's address as an integer: 0 for a top-level window or when there is no
        // window.
        return _Owner._Form != nullptr ? reinterpret_cast<uintptr_t>(_Owner._Form->parentWidget())
                                       : uintptr_t(0);
    });
}

void TKeyboard_UI::Set_Parent_Window(uintptr_t Value) {
    _Owner.Guard_Void([&] {
        keyboards::TMain_Form* Form = _Owner._Form;
        if (Form == nullptr) return;
        // Reparenting hides a widget: it comes back as shown as it was.
        const bool Shown = !Form->isHidden();
        // Value 0 makes the form a borderless top-level window again; any other value is taken as
        // the address of a QWidget to live in.
        if (Value == 0)
            Form->setParent(nullptr, Qt::Window | Qt::FramelessWindowHint);
        else
            Form->setParent(reinterpret_cast<QWidget*>(Value));
        // The form sits in its parent's top-left corner, or at the screen origin when it is
        // top-level.
        Form->move(0, 0);
        Form->setVisible(Shown);
    });
}

int32_t TKeyboard_UI::Optimal_Height() {
    return _Owner.Guard(int32_t(0), [&] {
        // With a window its present size is reported; without one the family record's size is, so
        // a host can still lay out a page.
        return _Owner._Form != nullptr ? int32_t(_Owner._Form->height()) : _Owner._Family.Height;
    });
}

int32_t TKeyboard_UI::Optimal_Width() {
    return _Owner.Guard(int32_t(0), [&] {
        return _Owner._Form != nullptr ? int32_t(_Owner._Form->width()) : _Owner._Family.Width;
    });
}

// --- life ------------------------------------------------------------------------------------

TKeyboard_Component::TKeyboard_Component(int32_t Serial_Number, const tKeyboard_Family& Family)
    : TDevice_Component(Serial_Number, Family.Device), _Family(Family) {}

TKeyboard_Component::~TKeyboard_Component() {
    // Deleted now, never later: the library may be released right after Terminate.
    delete _Form.data();
}

tUEC TKeyboard_Component::Initialize(TUI_Interface* UI) {
    // _Initialized is set before anything else runs, so later calls never repeat the base set-up
    // or make a second window, whatever the first call returned.
    if (_Initialized) return Code(Keyboard_Success);
    _Initialized = true;
    TDevice_Component::Initialize(UI);
    return Guard(Code(Keyboard_Invalid_Component), [&] {
        // Without a widget application (a host with no windows) the keyboard works through its
        // roles alone.
        if (qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr) {
            // Each click's key index comes back through Clicked. Show_State runs before show so
            // the first paint already reflects the logic's latches and LEDs.
            _Form = new keyboards::TMain_Form(_Family, [this](size_t Key) { Clicked(Key); });
            Show_State();
            _Form->show();
        }
        return Code(Keyboard_Success);
    });
}

void TKeyboard_Component::Show_State() {
    // Does nothing without a window, so role calls that change state work the same in a host
    // without widgets.
    if (_Form != nullptr) _Form->Show_State(_Logic);
}

void TKeyboard_Component::Clicked(size_t Key_Index) {
    Guard_Void([&] {
        // The logic turns the click into key events through Key_Event and queues names; the redraw
        // afterwards shows latches set or cleared by this click.
        _Logic.Click(Key_Index);
        Show_State();
    });
}

void TKeyboard_Component::Key_Event(int32_t Code, bool Press) {
    // Called by the logic for each press and release: Value 1 or 0, Size 1, the port IO type, with
    // the key code as address.
    Send_To_Peers(Code, Press ? 1 : 0, 1, IO_Type_Port);
}

// --- slots without storage -------------------------------------------------------------------

tUEC TKeyboard_Component::Clear_Watchpoint(int64_t Address, bool Memory, int32_t Access) {
    // For every slot of this group: a family that does not fill storage slots gets the base
    // component's answer; the others report success and touch nothing.
    if (!_Family.Fills_Storage_Slots)
        return TBase_Component::Clear_Watchpoint(Address, Memory, Access);
    return Code(Keyboard_Success);
}
tUEC TKeyboard_Component::Set_Watchpoint(int64_t Address, bool Memory, int32_t Access) {
    if (!_Family.Fills_Storage_Slots)
        return TBase_Component::Set_Watchpoint(Address, Memory, Access);
    return Code(Keyboard_Success);
}
tUEC TKeyboard_Component::Deposit(int64_t Address, int32_t Size, void* Buffer, bool Memory) {
    if (!_Family.Fills_Storage_Slots)
        return TBase_Component::Deposit(Address, Size, Buffer, Memory);
    return Code(Keyboard_Success);
}
tUEC TKeyboard_Component::Examine(int64_t Address, int32_t& Size, void* Buffer, bool Memory) {
    // A direct-view request goes to the device component even for a family that fills storage
    // slots; any other Examine succeeds with Size and Buffer untouched.
    if (!_Family.Fills_Storage_Slots || Direct_View_Request_Of(Size, Buffer, Memory) != nullptr)
        return TDevice_Component::Examine(Address, Size, Buffer, Memory);
    return Code(Keyboard_Success);
}
tUEC TKeyboard_Component::Save_Contents(TCOM_Stream* Stream) {
    if (!_Family.Fills_Storage_Slots) return TBase_Component::Save_Contents(Stream);
    return Code(Keyboard_Success);
}
tUEC TKeyboard_Component::Restore_Contents(TCOM_Stream* Stream) {
    if (!_Family.Fills_Storage_Slots) return TBase_Component::Restore_Contents(Stream);
    return Code(Keyboard_Success);
}
tUEC TKeyboard_Component::Save_State(TCOM_Stream* Stream) {
    if (!_Family.Fills_Storage_Slots) return TBase_Component::Save_State(Stream);
    return Code(Keyboard_Success);
}
tUEC TKeyboard_Component::Restore_State(TCOM_Stream* Stream) {
    if (!_Family.Fills_Storage_Slots) return TBase_Component::Restore_State(Stream);
    return Code(Keyboard_Success);
}
tUEC TKeyboard_Component::Set_Access_Mode(int64_t Low, int64_t High, bool Memory, int32_t Typ) {
    if (!_Family.Fills_Storage_Slots)
        return TBase_Component::Set_Access_Mode(Low, High, Memory, Typ);
    return Code(Keyboard_Success);
}

tUEC TKeyboard_Component::Write(int64_t Address, int32_t Value, int32_t Size, int32_t IO_Type) {
    if (!_Family.Fills_Storage_Slots) return TBase_Component::Write(Address, Value, Size, IO_Type);
    return Guard(Code(Keyboard_Success), [&] {
        // Only memory-space writes reach the set-up display; the rest succeed and do nothing.
        if (_Family.Display_Width > 0 && IO_Type == IO_Type_Memory) {
            _Logic.Display_Write(Address, Value);
            Show_State();
        }
        return Code(Keyboard_Success);
    });
}

// --- inspection ------------------------------------------------------------------------------

namespace {

std::string Identity(const void* Object) {
    // The object's address as a decimal number, or "nil", so a title reads e.g. "Default_Input =
    // nil".
    return Object == nullptr ? std::string("nil")
                             : std::to_string(reinterpret_cast<uintptr_t>(Object));
}

// A node shown under Title: the object's own inspection node retitled when it offers one.
template <class T> TCOM_Debug_Interface* Own_Or_Text(const std::string& Title, T* Object) {
    const std::string Text = Title + Identity(Object);
    if (Object != nullptr)
        if (TCOM_Debug_Interface* Own = Object->Debugger()) {
            Own->Set_Title(Text.c_str());
            return Own;
        }
    return new TText_Debugger(Text.c_str());
}

// The default input and output, the serial number and (Trelby) the host services.
class TKeyboard_Debugger final : public TText_Debugger {
public:
    explicit TKeyboard_Debugger(TKeyboard_Component& Keyboard)
        : TText_Debugger(Keyboard.Family().Device.Name), _Memory(Keyboard) {}

    // Three rows, four when the family shows the host services.
    int32_t Count() override { return _Memory.Family().Shows_UI_Node ? 4 : 3; }
    TCOM_Debug_Interface* Child(int32_t Index) override {
        try {
            switch (Index) {
            case 0: return Own_Or_Text("Default_Input = ", _Memory.Input_Component(0));
            case 1: return Own_Or_Text("Default_Output = ", _Memory.Output_Component(0));
            case 2:
                return new TText_Debugger(
                    ("_Serial_Number = " + std::to_string(_Memory.Serial_Number())).c_str());
            case 3:
                // A family that does not show the host services falls through here, so index 3,
                // like any index past the rows, gets an empty text node rather than null.
                if (_Memory.Family().Shows_UI_Node) return Own_Or_Text("_UI = ", _Memory.UI());
                [[fallthrough]];
            default: return new TText_Debugger("");
            }
        } catch (...) {
            // A failure while building a child gives null rather than letting the exception leave
            // the slot.
            return nullptr;
        }
    }

private:
    // A reference to the component: the node reads it on every Child call, so it must not be used
    // after the component is destroyed.
    TKeyboard_Component& _Memory;
};

} // namespace

TCOM_Debug_Interface* TKeyboard_Component::Debugger() {
    // Builds a new node on every call; null when building it fails.
    return Guard(static_cast<TCOM_Debug_Interface*>(nullptr),
                 [&]() -> TCOM_Debug_Interface* { return new TKeyboard_Debugger(*this); });
}
