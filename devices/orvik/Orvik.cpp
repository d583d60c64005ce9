// The Sol-20 system component. Every interface operation catches: nothing leaves it as an
// exception. Failures the user must see go to UI.Log_Error.
#include "Orvik.h"

#include <QApplication>
#include <QEvent>
#include <algorithm>

#include "Console_Dialogs.h"
#include "Orvik_Console.h"
#include "Orvik_Setup.h"
#include "component/UI_Interface.h"

// --- read relay ----------------------------------------------------------------------------

void TRead_Relay::Begin(int64_t Address, int32_t Count) {
    _Address = Address;
    // _Bytes holds four bytes and Value must fit 32 bits, so Count is kept to 0..4; a negative
    // count expects nothing, and Answered then stays false.
    _Count = std::clamp(Count, 0, 4);
    // Forgets bytes left over from the previous read, so Answered reports only answers to this
    // one.
    _Got = 0;
}

void TRead_Relay::Take(int64_t Address, uint8_t Byte) {
    // The subtraction is unsigned, so an address below _Address wraps to a huge offset and fails
    // the next test just like one past the end; e.g. _Address 0x100 and _Count 2: 0x101 gives
    // offset 1 and is kept, 0xFF wraps and is ignored.
    const uint64_t Offset = uint64_t(Address) - uint64_t(_Address);
    if (Offset >= uint64_t(_Count)) return;
    _Bytes[Offset] = Byte;
    // A byte that comes twice overwrites the first one; its bit is already set.
    _Got |= 1u << Offset;
}

uint32_t TRead_Relay::Value() const {
    uint32_t Value = 0;
    // Builds from the highest byte down, so byte 0 ends least significant and a missing byte reads
    // FF; e.g. Count 2 with only byte 0 = 0x41 in: I = 1 gives 0xFF, then I = 0 gives 0xFF41.
    for (int32_t I = _Count; I-- > 0;)
        Value = Value << 8 | ((_Got >> I & 1) != 0 ? _Bytes[I] : 0xFFu);
    return Value;
}

tUEC TRead_Relay::Write(int64_t Address, int32_t Value, int32_t Size, int32_t IO_Type) {
    if (IO_Type == IO_Type_Memory && Size > 0) {
        // Size is in bits and is rounded up to whole bytes, at most four: 8 gives 1 byte, 12 and
        // 16 give 2, 40 still gives 4.
        const int32_t Count = std::min((Size + 7) / 8, 4);
        for (int32_t I = 0; I < Count; ++I)
            Take(int64_t(uint64_t(Address) + uint64_t(I)), uint8_t(uint32_t(Value) >> (8 * I)));
    }
    // The relay only listens, so every write succeeds, including those of other IO types that it
    // ignores.
    return tUEC{Facility_Memory, Orvik_Success};
}

tUEC TRead_Relay::Write_String(int64_t Address, const char* Value, int32_t Size, int32_t IO_Type) {
    // Only memory writes with text count, at most four characters, one per consecutive address.
    if (IO_Type == IO_Type_Memory && Value != nullptr)
        for (int32_t I = 0; I < std::min(Size, 4); ++I)
            Take(int64_t(uint64_t(Address) + uint64_t(I)), uint8_t(Value[I]));
    return tUEC{Facility_Memory, Orvik_Success};
}

// --- inspection ------------------------------------------------------------------------------

namespace {

std::string Identity(const void* Object) {
    // The pointer's value in decimal, or "nil"; it only labels nodes in the debugger tree.
    return Object == nullptr ? "nil" : std::to_string(reinterpret_cast<uintptr_t>(Object));
}

// A peer shown as the keyboards show theirs: its own node under a new title when it has one.
TCOM_Debug_Interface* Peer_Node(const char* Title, TComponent* Peer) {
    // A missing peer still gets a node, so the tree keeps its shape: "Default_Input = nil".
    if (Peer == nullptr) return new TText_Debugger((std::string(Title) + "nil").c_str());
    const std::string Text = Title + Identity(Peer);
    // The peer's own node is retitled and returned, so it can be expanded in place; a peer without
    // one gets a plain text leaf.
    if (TCOM_Debug_Interface* Own = Peer->Debugger()) {
        Own->Set_Title(Text.c_str());
        return Own;
    }
    return new TText_Debugger(Text.c_str());
}

class TOrvik_Debugger final : public TText_Debugger {
public:
    explicit TOrvik_Debugger(TOrvik& Orvik) : TText_Debugger("SOL-20"), _Memory(Orvik) {}

    // Must agree with the cases 0 to 8 of Make_Child.
    int32_t Count() override { return 9; }
    TCOM_Debug_Interface* Child(int32_t Index) override {
        // Any exception while building a node gives null instead of leaving the interface.
        return _Memory.Guard(static_cast<TCOM_Debug_Interface*>(nullptr),
                             [&] { return Make_Child(Index); });
    }

private:
    TCOM_Debug_Interface* Make_Child(int32_t Index) {
        // System is null before Initialize and after Terminate; each case below then shows a
        // fallback (mode 0, nil) instead of failing.
        TOrvik_System* System = _Memory.System();
        auto Text = [](const std::string& Title) { return new TText_Debugger(Title.c_str()); };
        switch (Index) {
        case 0:
            return Text("Access_Mode = " +
                        Access_Mode_Text(System != nullptr ? System->Access_Mode : 0));
        case 1: return Peer_Node("Default_Input = ", _Memory.Input_Component(0));
        case 2: return Peer_Node("Default_Output = ", _Memory.Output_Component(0));
        case 3:
            return Text(std::string("Profiling = ") + (_Memory.Get_Profiling() ? "True" : "False"));
        case 4: return Text("Read_Latency = " + std::to_string(_Memory.Get_Read_Latency()));
        case 5: return Text("_Serial_Number = " + std::to_string(_Memory.Serial_Number()));
        case 6: {
            TUI_Interface* UI = System != nullptr ? System->_UI : nullptr;
            if (UI == nullptr) return Text("_UI = nil");
            const std::string Title = "_UI = " + Identity(UI);
            // The UI node gets the same treatment as Peer_Node gives peers: retitled when it has
            // one, a text leaf otherwise.
            if (TCOM_Debug_Interface* Own = UI->Debugger()) {
                Own->Set_Title(Title.c_str());
                return Own;
            }
            return Text(Title);
        }
        case 7:
            return Text("Watchpoint_List = " +
                        Identity(System != nullptr ? System->Watchpoint_List : nullptr));
        case 8: return Text("Write_Latency = " + std::to_string(_Memory.Get_Write_Latency()));
        // Indexes outside 0..8 have no node.
        default: return nullptr;
        }
    }

    TOrvik& _Memory;
};

} // namespace

TCOM_Debug_Interface* TOrvik::Debugger() {
    // A new node is made on each call, and it keeps a reference to this board.
    return Guard(static_cast<TCOM_Debug_Interface*>(nullptr),
                 [&]() -> TCOM_Debug_Interface* { return new TOrvik_Debugger(*this); });
}

// --- life ------------------------------------------------------------------------------------

namespace {

// The board's children are libraries with widgets: what they left for deferred deletion goes
// before their library is released, so that no code of an unloaded library runs later.
class TPlugin_Loader final : public TDl_Library_Loader {
public:
    void Release(void* Handle) override {
        // Runs every pending deleteLater deletion before the library goes, since those objects may
        // have code in it; this is skipped when there is no handle or no application.
        if (Handle != nullptr && QCoreApplication::instance() != nullptr)
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // The base class then closes the library, and VUX_NO_DLCLOSE is honoured there.
        TDl_Library_Loader::Release(Handle);
    }
};

} // namespace

TOrvik::TOrvik(int32_t Serial_Number, tOrvik_Options Options)
    : TDevice_Component(Serial_Number, Orvik_Description), _Loader(Options.Loader),
      _Dialogs(Options.Dialogs), _Errors(Facility_Memory, "SOL-20", Orvik_Error_Texts) {
    // Without an injected loader or dialogs the board owns its own, so _Loader and _Dialogs are
    // never null after construction.
    if (_Loader == nullptr) {
        _Own_Loader = std::make_unique<TPlugin_Loader>();
        _Loader = _Own_Loader.get();
    }
    if (_Dialogs == nullptr) {
        _Own_Dialogs = std::make_unique<TQt_Console_Dialogs>();
        _Dialogs = _Own_Dialogs.get();
    }
}

// Covers a board destroyed without Terminate; after Terminate, Release_Board finds nothing left to
// do.
TOrvik::~TOrvik() { Release_Board(); }

void TOrvik::Release_Board() {
    if (Orvik != nullptr) {
        // The listener is dropped before the children go, so the board has no console to report to
        // while they are released.
        Orvik->Set_Listener(nullptr);
        Orvik->Release_Children();
    }
    // Main_Form is a QPointer: it reads null once the window is gone, and deleting null does
    // nothing, so a second Release_Board is harmless.
    delete Main_Form.data();
    // The system goes last, because the console's destructor still calls Set_Listener on it.
    Orvik.reset();
}

TMain_Form* TOrvik::Console() const { return Main_Form.data(); }

tUEC TOrvik::Initialize(TUI_Interface* UI) {
    // An exception anywhere in setup comes back as Orvik_Invalid_Component.
    return Guard(Code(Orvik_Invalid_Component), [&] {
        TDevice_Component::Initialize(UI);
        // The system must exist before the console, which keeps a reference to it.
        Orvik = std::make_unique<TOrvik_System>(*this, UI, *_Loader);
        // Widgets need an application; without one the board works without its console.
        if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr) {
            Orvik->Report("The SOL-20 console needs a window system; it runs without its display "
                          "and keyboard");
        } else {
            Main_Form = new TMain_Form(*this, *Orvik, UI, *_Dialogs);
            // The relay is handed to the screen, which Read relies on; the keyboard is loaded only
            // when the screen loaded.
            if (Orvik->Load_Screen(&_Relay)) Orvik->Load_Keyboard();
            // Embedding comes after loading, so the children's windows exist to be placed in the
            // console's panels.
            Main_Form->Embed_Children();
            Main_Form->show();
        }
        // Ports load with and without a window system, so serial and parallel work headless too.
        Orvik->Load_Ports();
        return Code(Orvik_Success);
    });
}

tUEC TOrvik::Terminate() {
    // The children and the console go before the parent hears that the board ends.
    Guard_Void([&] { Release_Board(); });
    return TDevice_Component::Terminate();
}

TComponent* TOrvik::Child_Component(int32_t Index) {
    return Guard(static_cast<TComponent*>(nullptr),
                 [&] { return Orvik != nullptr ? Orvik->Child(Index) : nullptr; });
}

void TOrvik::Child_Notification(TComponent* Child, int32_t& Notice, int64_t&) {
    Guard_Void([&] {
        if (Orvik == nullptr) return;
        // A terminating child is forgotten so that Child_Component no longer hands it out; cable
        // data goes to the serial receiver, and any other notice is ignored.
        if (Notice == Child_Notice_Terminating)
            Orvik->Forget_Child(Child);
        else if (Notice == Child_Notice_Cable_Data)
            Orvik->Serial_Received(Child);
    });
}

// --- bus traffic ---------------------------------------------------------------------------------

bool TOrvik::Read(int64_t Address, int32_t Size, int32_t IO_Type) {
    return Guard(false, [&] {
        // The answer travels in Write's 32-bit value: 1 to 4 bytes.
        if (Orvik == nullptr || Size < 1 || Size > 32) return false;
        const int32_t Count = (Size + 7) / 8;
        if (IO_Type == IO_Type_Port) {
            // The read must stay inside F8 to FF: with Size 16 (Count 2), FE reads FE and FF,
            // while FF is refused because it would run past FF.
            if (Address < 0xF8 || Address > 0x100 - Count) return false;
            uint32_t Value = 0;
            for (int32_t I = 0; I < Count; ++I)
                Value |= uint32_t(Orvik->Read_Port(uint8_t(Address + I))) << (8 * I);
            // Per the header, the answer goes to every output and then every input.
            Answer_Read(Address, int32_t(Value), Size, IO_Type);
            return true;
        }
        // Only ports and memory are answered; any other IO type gets false.
        if (IO_Type != IO_Type_Memory) return false;
        // The display answers through the relay, with its own access mode, latency and read
        // watchpoints; the board passes the answer on to its peers.
        TComponent* Display = Orvik->Screen();
        if (Display == nullptr) return false;
        _Relay.Begin(Address, Count);
        // The display must accept the read and at least one byte must reach the relay; otherwise
        // no answer goes out at all. Bytes that did not come are sent as FF.
        if (!Display->Read(Address, Size, IO_Type_Memory) || !_Relay.Answered()) return false;
        Answer_Read(Address, int32_t(_Relay.Value()), Size, IO_Type_Memory);
        return true;
    });
}

tUEC TOrvik::Write(int64_t Address, int32_t Value, int32_t Size, int32_t IO_Type) {
    return Guard(Code(Orvik_Success), [&] {
        if (Orvik == nullptr) return Code(Orvik_Success);
        TComponent* Display = Orvik->Screen();
        // Only a write starting at F8 to FE is split into bytes here; a port write starting at FF
        // goes whole to the display below.
        if (IO_Type == IO_Type_Port && Address >= 0xF8 && Address <= 0xFE) {
            // A Size below 1 touches no port, and at most four bytes go out.
            const int32_t Count = Size < 1 ? 0 : std::min((Size + 7) / 8, 4);
            for (int32_t I = 0; I < Count; ++I) {
                const int64_t Port = Address + I;
                const auto Byte = uint8_t(uint32_t(Value) >> (8 * I));
                // Each byte goes to the board first; a byte it does not take, or one past FE (e.g.
                // the second byte of a 16-bit write at FE), goes to the display as an 8-bit port
                // write.
                if (Port <= 0xFE && Orvik->Write_Port(uint8_t(Port), Byte)) continue;
                if (Display != nullptr) Display->Write(Port, Byte, 8, IO_Type_Port);
            }
            return Code(Orvik_Success);
        }
        // Without a display, memory writes vanish and still report success.
        if (Display == nullptr) return Code(Orvik_Success);
        return Display->Write(Address, Value, Size, IO_Type);
    });
}

// --- passed to the display ---------------------------------------------------------------------

tUEC TOrvik::Examine(int64_t Address, int32_t& Size, void* Buffer, bool Memory) {
    return Guard(Code(Orvik_Address_Out_Of_Range), [&] {
        TComponent* Display = Orvik != nullptr ? Orvik->Screen() : nullptr;
        // Examine without a display reports the address as out of range, while Deposit just
        // succeeds.
        if (Display == nullptr) return Code(Orvik_Address_Out_Of_Range);
        return Display->Examine(Address, Size, Buffer, Memory);
    });
}

tUEC TOrvik::Deposit(int64_t Address, int32_t Size, void* Buffer, bool Memory) {
    return Guard(Code(Orvik_Success), [&] {
        TComponent* Display = Orvik != nullptr ? Orvik->Screen() : nullptr;
        if (Display == nullptr) return Code(Orvik_Success); // nothing here to store into
        return Display->Deposit(Address, Size, Buffer, Memory);
    });
}

int32_t TOrvik::Get_Access_Mode(int64_t Address, bool Memory) {
    return Guard(int32_t(Access_None), [&] {
        TComponent* Display = Orvik != nullptr ? Orvik->Screen() : nullptr;
        // No display means no access of any kind.
        return Display == nullptr ? Access_None : Display->Get_Access_Mode(Address, Memory);
    });
}

tUEC TOrvik::Set_Access_Mode(int64_t Low, int64_t High, bool Memory, int32_t Typ) {
    return Guard(Code(Orvik_Address_Out_Of_Range), [&] {
        TComponent* Display = Orvik != nullptr ? Orvik->Screen() : nullptr;
        // Unlike the watchpoint calls, a range cannot be set without a display, and the caller
        // hears so.
        if (Display == nullptr) return Code(Orvik_Address_Out_Of_Range);
        return Display->Set_Access_Mode(Low, High, Memory, Typ);
    });
}

tUEC TOrvik::Set_Watchpoint(int64_t Address, bool Memory, int32_t Access) {
    return Guard(Code(Orvik_Success), [&] {
        TComponent* Display = Orvik != nullptr ? Orvik->Screen() : nullptr;
        // Watchpoints have nowhere to live without a display, so setting and clearing quietly
        // succeed.
        return Display == nullptr ? Code(Orvik_Success)
                                  : Display->Set_Watchpoint(Address, Memory, Access);
    });
}

tUEC TOrvik::Clear_Watchpoint(int64_t Address, bool Memory, int32_t Access) {
    return Guard(Code(Orvik_Success), [&] {
        TComponent* Display = Orvik != nullptr ? Orvik->Screen() : nullptr;
        return Display == nullptr ? Code(Orvik_Success)
                                  : Display->Clear_Watchpoint(Address, Memory, Access);
    });
}

TComponent* TOrvik::Display_For(const char* What) {
    TComponent* Display = Orvik != nullptr ? Orvik->Screen() : nullptr;
    // The message is given only when the system exists; before Initialize the caller just gets
    // null.
    if (Display == nullptr && Orvik != nullptr)
        Orvik->Report(std::string("The SOL-20 has no display, so there is no ") + What);
    return Display;
}

tUEC TOrvik::Save_Contents(TCOM_Stream* Stream) {
    return Guard(Code(Orvik_Component_Not_Found), [&] {
        // Only the display's contents are forwarded; the failure code goes back even though
        // Display_For has already told the user.
        TComponent* Display = Display_For("contents to save");
        return Display == nullptr ? Code(Orvik_Component_Not_Found)
                                  : Display->Save_Contents(Stream);
    });
}

tUEC TOrvik::Restore_Contents(TCOM_Stream* Stream) {
    return Guard(Code(Orvik_Component_Not_Found), [&] {
        TComponent* Display = Display_For("memory to restore the contents into");
        return Display == nullptr ? Code(Orvik_Component_Not_Found)
                                  : Display->Restore_Contents(Stream);
    });
}

tUEC TOrvik::Save_State(TCOM_Stream* Stream) {
    return Guard(Code(Orvik_Component_Not_Found), [&] {
        TComponent* Display = Display_For("state to save");
        return Display == nullptr ? Code(Orvik_Component_Not_Found) : Display->Save_State(Stream);
    });
}

tUEC TOrvik::Restore_State(TCOM_Stream* Stream) {
    return Guard(Code(Orvik_Component_Not_Found), [&] {
        TComponent* Display = Display_For("state to restore");
        return Display == nullptr ? Code(Orvik_Component_Not_Found)
                                  : Display->Restore_State(Stream);
    });
}

// --- the rest -----------------------------------------------------------------------------------

TMemory* TOrvik::Memory() { return Orvik.get(); }

void TOrvik::Reset() {
    Guard_Void([&] {
        // Only the system is reset; Reset_Machine adds the peers and the processor restart.
        if (Orvik != nullptr) Orvik->Reset();
    });
}

void TOrvik::Reset_Machine() {
    Guard_Void([&] {
        // The board first, then each entry of the input list, then of the output list, so a
        // component listed more than once is reset once per entry.
        Reset();
        TComponent* Processor = nullptr;
        // Each list is walked until its first null index.
        for (int32_t I = 0; TComponent* Peer = Input_Component(I); ++I) {
            Peer->Reset();
            // The last CPU met wins, and output entries come after input ones.
            if (Peer->Component_Type() == Component_Type_CPU) Processor = Peer;
        }
        for (int32_t I = 0; TComponent* Peer = Output_Component(I); ++I) {
            Peer->Reset();
            if (Peer->Component_Type() == Component_Type_CPU) Processor = Peer;
        }
        TCPU* Role = Processor != nullptr ? Processor->CPU() : nullptr;
        // Without a CPU the machine is reset but nothing is restarted.
        if (Role == nullptr) return;
        Role->Set_Current_Address(0, true, 0xC000);
        Role->Run();
    });
}

void TOrvik::Set_Up(const char* P) {
    Guard_Void([&] {
        // A null set-up string or a board not yet initialized changes nothing.
        if (Orvik == nullptr || P == nullptr) return;
        std::vector<tOrvik_Option> Options;
        std::vector<std::string> Errors;
        // Parsing is all or nothing: when it fails, every error is reported and no option is
        // applied, not even the valid ones before the error.
        if (!Parse_Orvik_Setup(P, Options, Errors)) {
            for (const std::string& Error : Errors)
                Orvik->Report("Set-up not applied: " + Error);
            return;
        }
        // Typed text is gathered and handed to the buffer once: the console shows the whole
        // buffer on every change, and thousands of KEY options would redraw it each time.
        std::string Typed;
        // Options apply in the order given, so of two SENSE options the later wins.
        for (const tOrvik_Option& Option : Options) {
            switch (Option.Kind) {
            case tOrvik_Option::Tape:
                Orvik->Load_Tape(Option.Tape_Number, Option.Text, false);
                break;
            case tOrvik_Option::Sense: Orvik->Set_Sense_Switches(Option.Value); break;
            case tOrvik_Option::Keys: Typed += Option.Text; break;
            // A KEY value is cut to its low byte.
            case tOrvik_Option::Key: Typed += char(Option.Value); break;
            case tOrvik_Option::Display:
                if (Orvik->Screen() == nullptr)
                    Orvik->Report("DISPLAY ignored: the SOL-20 has no display");
                else
                    Orvik->Screen_Set_Up(Option.Text);
                break;
            }
        }
        // Typed text is added after what is already buffered rather than replacing it.
        if (!Typed.empty()) Orvik->Set_Keyboard_Buffer(Orvik->Keyboard_Buffer() + Typed);
    });
}
