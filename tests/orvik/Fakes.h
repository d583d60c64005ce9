// Stand-ins for the components the Sol-20 board talks to: a display with the VDM-1's memory
// and read path, a serial cable, the Sol-20 keyboard, a CPU and a plain component of another
// type. Every fake keeps a journal of the calls it gets, which it also offers through
// Get_State_Name, so the tests can read it when the fake was loaded by the plug-in.
#pragma once
#include <QApplication>
#include <QLabel>
#include <QWidget>
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "component/Component.h"
#include "component/Roles.h"
#include "component/UI_Interface.h"

namespace orvik_test {

// Formats a number as upper-case hexadecimal with no prefix and no leading zeros, the form every
// journal line uses: 0xCC00 gives "CC00" and 10 gives "A". A negative value prints as its 64-bit
// two's complement, because it goes through unsigned long long.
inline std::string Hex(int64_t Value) {
    char Text[32];
    std::snprintf(Text, sizeof Text, "%llX", static_cast<unsigned long long>(Value));
    return Text;
}

// A component whose journal is readable through Get_State_Name(0, 1, ...).
class TJournal_Component : public TBase_Component {
public:
    // Index 0 is the oldest entry. A negative index or one past the end gives nullptr, which is
    // how Journal_Of knows where to stop. The pointer refers into the journal, so a later
    // push_back may reallocate it away; callers copy each line at once.
    const char* Get_State_Name(int32_t Index) override {
        return Index >= 0 && size_t(Index) < Journal.size() ? Journal[size_t(Index)].c_str()
                                                            : nullptr;
    }
    void Set_Parent(TComponent* Component) override { _Parent = Component; }
    TComponent* Get_Parent() override { return _Parent; }
    // Every connect is journalled and appended, duplicates included. Read and Press send to this
    // list.
    tUEC Connect_Output(TComponent* C) override {
        Journal.push_back("connect_output");
        Outputs.push_back(C);
        return {-1, 0};
    }
    // Removes only the first match and returns at once, so the erased iterator is never advanced.
    // A component not in the list leaves Outputs alone and gives code 2 instead of 0.
    tUEC Disconnect_Output(TComponent* C) override {
        Journal.push_back("disconnect_output");
        for (auto I = Outputs.begin(); I != Outputs.end(); ++I)
            if (*I == C) {
                Outputs.erase(I);
                return {-1, 0};
            }
        return {-1, 2};
    }

    // Keeps the journal when the component ends (where a test wants it after Terminate).
    ~TJournal_Component() {
        // Last_Words must still point at a live vector when the component is destroyed. For the
        // fakes that delete themselves, that happens inside Terminate.
        if (Last_Words != nullptr) *Last_Words = Journal;
    }

    std::vector<std::string> Journal;
    std::vector<TComponent*> Outputs;
    TComponent* _Parent = nullptr;
    // The host handed to Initialize, or nullptr before that. The screen raises watchpoint notices
    // only once it is set.
    TUI_Interface* UI = nullptr;
    // A vector the test owns, filled by the destructor with the final journal.
    std::vector<std::string>* Last_Words = nullptr;
};

// The journal of a component anywhere, through its Get_State_Name.
inline std::vector<std::string> Journal_Of(TComponent* C) {
    // Walks Get_State_Name from index 0 until it returns nullptr, copying each line. A null
    // component gives an empty list.
    std::vector<std::string> Lines;
    if (C == nullptr) return Lines;
    for (int32_t I = 0; const char* Line = C->Get_State_Name(I); ++I)
        Lines.emplace_back(Line);
    return Lines;
}

inline bool Has_Line(const std::vector<std::string>& Lines, const std::string& Line) {
    for (const std::string& Each : Lines)
        if (Each == Line) return true;
    return false;
}

// A window role over a QLabel, the way a display or keyboard shows itself.
class TFake_Window final : public TBase_User_Interface {
public:
    // Holds a reference to the owner's widget pointer, not the widget itself. That way it sees the
    // QLabel made later in Initialize and the nullptr left by Terminate. Height and Width are only
    // the optimal size reported back, e.g. 240 by 576 for the screen.
    explicit TFake_Window(QWidget*& Widget, int32_t Height, int32_t Width)
        : _Widget(Widget), _Height(Height), _Width(Width) {}
    // With no widget (no QApplication) the window always counts as hidden.
    bool Get_Hidden() override { return _Widget == nullptr || _Widget->isHidden(); }
    // The parent is handed over as an integer handle. It is 0 when there is no widget or the
    // widget has no parent.
    uintptr_t Get_Parent_Window() override {
        return _Widget != nullptr ? reinterpret_cast<uintptr_t>(_Widget->parentWidget()) : 0;
    }
    // Qt hides a widget whose parent changes, so show is needed for it to appear in its new
    // parent.
    void Set_Parent_Window(uintptr_t Value) override {
        if (_Widget == nullptr) return;
        _Widget->setParent(reinterpret_cast<QWidget*>(Value));
        _Widget->show();
    }
    // Height comes first here, while setGeometry takes width before height, so the two are swapped
    // on the way through.
    void Set_Size(int32_t Height, int32_t Width) override {
        if (_Widget != nullptr) _Widget->setGeometry(0, 0, Width, Height);
    }
    int32_t Optimal_Height() override { return _Height; }
    int32_t Optimal_Width() override { return _Width; }

private:
    QWidget*& _Widget;
    int32_t _Height, _Width;
};

// The display: 1,024 bytes at CC00 with one access mode, watchpoints, a read that answers
// its default output with Write_String (as the VDM-1 does), and a journal of set-up strings
// ("setup TEXT") and port writes ("port ADDR VALUE").
class TFake_Screen final : public TJournal_Component {
public:
    // The number given to the constructor is not used.
    explicit TFake_Screen(int32_t) : _Window(_Widget, 240, 576) {}
    // A QLabel needs a QApplication. Without one (a plain QCoreApplication, or none at all) the
    // screen runs with no widget, and its window role reports itself hidden.
    tUEC Initialize(TUI_Interface* Host) override {
        UI = Host;
        if (QApplication_Exists()) {
            _Widget = new QLabel("fake screen");
            _Widget->setObjectName("Fake_Screen");
        }
        return {-1, 0};
    }
    // The result is kept in a local before delete this, so nothing reads a member afterwards. Once
    // this returns, the caller's pointer refers to nothing.
    tUEC Terminate() override {
        delete _Widget;
        _Widget = nullptr;
        tUEC Result = TBase_Component::Terminate();
        delete this;
        return Result;
    }
    int32_t Component_Type() override { return Component_Type_Screen; }
    const char* Name() override { return "Fake Screen"; }
    TUser_Interface* User_Interface() override { return &_Window; }
    void Set_Up(const char* P) override { Journal.push_back(std::string("setup ") + (P ? P : "")); }
    // CC00 to CFFF inclusive, exactly the 1,024 bytes of Data, so Address - 0xCC00 is a valid
    // index whenever this holds.
    bool In_Range(int64_t A) const { return A >= 0xCC00 && A <= 0xCFFF; }
    // Size is in bits and rounded up to whole bytes: 8 gives 1 byte, 32 gives 4 and 1 gives 1.
    // Only the start must be in range; bytes past CFFF come back as FF. A port request or a start
    // outside the block gives code 5, and Size is left as it came.
    tUEC Examine(int64_t Address, int32_t& Size, void* Buffer, bool Memory) override {
        if (!Memory || !In_Range(Address)) return {-1, 5};
        auto* Out = static_cast<uint8_t*>(Buffer);
        for (int32_t I = 0; I < (Size + 7) / 8; ++I)
            Out[I] = In_Range(Address + I) ? Data[Address + I - 0xCC00] : 0xFF;
        return {-1, 0};
    }
    tUEC Deposit(int64_t Address, int32_t Size, void* Buffer, bool Memory) override {
        // A port deposit succeeds without doing anything. Bytes that fall outside the block are
        // dropped while the call still reports success.
        if (!Memory) return {-1, 0};
        const auto* In = static_cast<const uint8_t*>(Buffer);
        for (int32_t I = 0; I < (Size + 7) / 8; ++I)
            if (In_Range(Address + I)) Data[Address + I - 0xCC00] = In[I];
        return {-1, 0};
    }
    bool Read(int64_t Address, int32_t Size, int32_t IO_Type) override {
        // Every read is journalled, even a refused one. A read is refused for ports (IO_Type not
        // 0), outside the block, or without the read bit. Count is the bytes of Size, at most 4
        // and at most those left before D000: CFFE with Size 32 gives min(4, 4, 2) = 2. Every
        // output gets the same bytes in one Write_String, and only then does a read watchpoint
        // raise its notice.
        Journal.push_back("read " + Hex(Address) + " " + std::to_string(Size));
        if (IO_Type != 0 || !In_Range(Address) || (Access & Access_Read) == 0) return false;
        char Bytes[4] = {};
        const int32_t Count = int32_t(std::min<int64_t>({(Size + 7) / 8, 4, 0xD000 - Address}));
        for (int32_t I = 0; I < Count; ++I)
            Bytes[I] = char(Data[Address + I - 0xCC00]);
        for (TComponent* Peer : Outputs)
            Peer->Write_String(Address, Bytes, Count, 0);
        if (Watched.count(Address) != 0 && (Watched[Address] & Access_Read) != 0 && UI != nullptr)
            UI->Watchpoint_Notice(Address, Access_Read, 0, this, true, false, false);
        return true;
    }
    tUEC Write(int64_t Address, int32_t Value, int32_t Size, int32_t IO_Type) override {
        // IO_Type 1 is a port write, journalled for any address with only the low byte of Value,
        // e.g. "port FF 12". For memory, a write outside the block succeeds untouched, and one
        // without the write bit gives code 4. A write watchpoint fires before the data lands.
        // Bytes go in least significant first: 0x44332211 at CC00 with Size 32 stores 11 22 33 44.
        if (IO_Type == 1) {
            Journal.push_back("port " + Hex(Address) + " " + Hex(uint8_t(Value)));
            return {-1, 0};
        }
        if (!In_Range(Address)) return {-1, 0};
        if ((Access & Access_Write) == 0) return {-1, 4};
        if (Watched.count(Address) != 0 && (Watched[Address] & Access_Write) != 0 && UI != nullptr)
            UI->Watchpoint_Notice(Address, Access_Write, 0, this, true, false, false);
        for (int32_t I = 0; I < (Size + 7) / 8 && I < 4; ++I)
            if (In_Range(Address + I))
                Data[Address + I - 0xCC00] = uint8_t(uint32_t(Value) >> (8 * I));
        return {-1, 0};
    }
    int32_t Get_Access_Mode(int64_t Address, bool Memory) override {
        // One mode covers the whole block; ports and addresses outside it give 0.
        return Memory && In_Range(Address) ? Access : 0;
    }
    tUEC Set_Access_Mode(int64_t Low, int64_t High, bool Memory, int32_t Typ) override {
        // The mode is replaced, not combined, and only when both ends lie in the block. Any other
        // range is ignored but still reports success.
        if (Memory && In_Range(Low) && In_Range(High)) Access = Typ;
        return {-1, 0};
    }
    tUEC Set_Watchpoint(int64_t Address, bool Memory, int32_t Mask) override {
        // Masks are OR-ed per address. Clearing removes bits but keeps the map entry, possibly at
        // 0, which Read and Write treat as unwatched.
        if (Memory && In_Range(Address)) Watched[Address] |= Mask;
        return {-1, 0};
    }
    tUEC Clear_Watchpoint(int64_t Address, bool Memory, int32_t Mask) override {
        if (Memory && In_Range(Address)) Watched[Address] &= ~Mask;
        return {-1, 0};
    }
    tUEC Save_Contents(TCOM_Stream* Stream) override {
        Journal.push_back("save_contents");
        // Writes all 1,024 bytes, while Restore_Contents only journals and reads nothing back.
        Stream->Write(Data, sizeof Data);
        return {-1, 0};
    }
    tUEC Restore_Contents(TCOM_Stream*) override {
        Journal.push_back("restore_contents");
        return {-1, 0};
    }
    tUEC Save_State(TCOM_Stream*) override {
        Journal.push_back("save_state");
        return {-1, 0};
    }
    tUEC Restore_State(TCOM_Stream*) override {
        Journal.push_back("restore_state");
        return {-1, 0};
    }

    // True only for a QApplication. qobject_cast gives nullptr both when no application exists and
    // when it is a core-only or GUI-only one.
    static bool QApplication_Exists();

    // Address A lives at Data[A - 0xCC00].
    uint8_t Data[1024] = {};
    int32_t Access = Access_All;
    // Maps an address to its watch mask; an address absent from the map is unwatched.
    std::map<int64_t, int32_t> Watched;

private:
    // Owned here: made in Initialize and deleted in Terminate, and read by _Window through a
    // reference.
    QWidget* _Widget = nullptr;
    TFake_Window _Window;
};

inline bool TFake_Screen::QApplication_Exists() {
    return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr;
}

// A serial or parallel cable (type 7): Transmit is journalled ("transmit SPEED VALUE BITS
// STOP"), signals set on it are journalled ("signal NAME 0|1"), the lines CD, DSR and CTS
// answer what the test put in Lines, and Receive stores a byte and tells the parent.
class TFake_Cable final : public TJournal_Component {
public:
    // The number is unused. The cable role keeps a reference back to this component for its
    // journal and queue.
    explicit TFake_Cable(int32_t) : _Cable(*this) {}
    tUEC Initialize(TUI_Interface* Host) override {
        UI = Host;
        return {-1, 0};
    }
    tUEC Terminate() override {
        tUEC Result = TBase_Component::Terminate();
        delete this;
        return Result;
    }
    int32_t Component_Type() override { return Component_Type_Cable; }
    const char* Name() override { return "Fake Cable"; }
    TCable* Cable() override { return &_Cable; }
    // Journals each signal as, for example, "signal RTS 1". Nothing is stored, so Get_Signal never
    // reflects it.
    void Set_Signal(const char* Name, bool State) override {
        Journal.push_back(std::string("signal ") + Name + " " + (State ? "1" : "0"));
    }
    // Answers only lines present in Lines. Any other name gives false and leaves State untouched,
    // so the caller keeps its own default.
    bool Get_Signal(const char* Name, bool& State) override {
        const auto Found = Lines.find(Name);
        if (Found == Lines.end()) return false;
        State = Found->second;
        return true;
    }
    // "CD=1 DSR=0 ..." sets the lines (for tests that reach the cable only through its slots).
    void Set_Up(const char* P) override {
        // Only CD, DSR and CTS are looked for, and a line turns on only when the character right
        // after '=' is '1'. "CD=1 DSR=0" sets CD on and DSR off and leaves CTS as it was. "CD=" at
        // the very end reads the terminating null and sets CD off.
        const std::string Text = P != nullptr ? P : "";
        for (const char* Name : {"CD", "DSR", "CTS"}) {
            const size_t At = Text.find(std::string(Name) + "=");
            if (At != std::string::npos) Lines[Name] = Text[At + std::strlen(Name) + 1] == '1';
        }
    }

    class TRole final : public TBase_Cable {
    public:
        explicit TRole(TFake_Cable& Owner) : _Owner(Owner) {}
        tUEC Transmit(int64_t Speed, int32_t Value, int32_t Data_Bits, int32_t Stop_Bits) override {
            // Speed and bit counts are journalled in decimal and the value in hexadecimal: 9600
            // baud, 'H', 7 data bits and 1 stop bit give "transmit 9600 48 7 1".
            _Owner.Journal.push_back("transmit " + std::to_string(Speed) + " " + Hex(Value) + " " +
                                     std::to_string(Data_Bits) + " " + std::to_string(Stop_Bits));
            return {-1, 0};
        }
        void Receive(TComponent*, int64_t, int32_t Value, int32_t, int32_t) override {
            // The byte is queued first, so the parent, told at once with Child_Notice_Cable_Data,
            // can fetch it through Get_Data during the notice. Without a parent the byte just
            // waits.
            _Owner.Waiting.push_back(Value);
            if (TComponent* Parent = _Owner.Get_Parent()) {
                int32_t Notice = Child_Notice_Cable_Data;
                int64_t Params = 0;
                Parent->Child_Notification(&_Owner, Notice, Params);
            }
        }
        bool Get_Data(int64_t& Speed, int32_t& Value, int32_t& Data_Bits,
                      int32_t& Stop_Bits) override {
            // First in, first out. Whatever was received, the byte is reported with speed 0, 8
            // data bits and 1 stop bit. With nothing waiting it returns false and leaves the
            // outputs alone.
            if (_Owner.Waiting.empty()) return false;
            Value = _Owner.Waiting.front();
            _Owner.Waiting.erase(_Owner.Waiting.begin());
            Speed = 0;
            Data_Bits = 8;
            Stop_Bits = 1;
            return true;
        }

    private:
        TFake_Cable& _Owner;
    };

    // Line name to state, set by a test directly or through Set_Up.
    std::map<std::string, bool> Lines;
    // Received bytes not yet taken by Get_Data.
    std::vector<int32_t> Waiting;

private:
    TRole _Cable;
};

// The Sol-20 keyboard: Press queues key names and writes Value 1 to every output, as a key
// press does; the LOCAL light is Local.
class TFake_Keyboard final : public TJournal_Component {
public:
    // The number is unused; the keyboard window's optimal size is 150 high by 500 wide.
    explicit TFake_Keyboard(int32_t) : _Keys(*this), _Window(_Widget, 150, 500) {}
    tUEC Initialize(TUI_Interface* Host) override {
        UI = Host;
        if (TFake_Screen::QApplication_Exists()) {
            _Widget = new QLabel("fake keyboard");
            _Widget->setObjectName("Fake_Keyboard");
        }
        return {-1, 0};
    }
    tUEC Terminate() override {
        delete _Widget;
        _Widget = nullptr;
        tUEC Result = TBase_Component::Terminate();
        delete this;
        return Result;
    }
    int32_t Component_Type() override { return Component_Type_Keyboard; }
    const char* Name() override { return "Fake Keyboard"; }
    TKeyboard* Keyboard() override { return &_Keys; }
    TUser_Interface* User_Interface() override { return &_Window; }
    // "LOCAL" lights the LOCAL key; "PRESS name,name,..." presses keys.
    void Set_Up(const char* P) override {
        const std::string Text = P != nullptr ? P : "";
        // Only the exact texts LOCAL and NOLOCAL change the light. After "PRESS " the rest is
        // split on commas, keeping empty names: "PRESS A,UP" presses A then UP, and "PRESS A,,B"
        // gives A, an empty name, then B.
        if (Text == "LOCAL") Local = true;
        if (Text == "NOLOCAL") Local = false;
        if (Text.rfind("PRESS ", 0) == 0) {
            std::vector<std::string> Names;
            std::string Rest = Text.substr(6), Name;
            for (char C : Rest) {
                if (C == ',') {
                    Names.push_back(Name);
                    Name.clear();
                } else {
                    Name += C;
                }
            }
            Names.push_back(Name);
            Press(Names);
        }
    }
    void Press(const std::vector<std::string>& Names) {
        // All names are queued before any output is told. Each output gets one Write of Value 1
        // per call, not per key, so the receiver must drain the queue through Get_Key.
        for (const std::string& Name : Names)
            Pending.push_back(Name);
        for (TComponent* Peer : Outputs)
            Peer->Write(0, 1, 8, 0);
    }

    class TRole final : public TBase_Keyboard {
    public:
        explicit TRole(TFake_Keyboard& Owner) : _Owner(Owner) {}
        const char* Get_Key() override {
            // Returns the oldest pending name, or nullptr when none is left. The text lives in
            // _Last, so it stays valid only until the next Get_Key.
            if (_Owner.Pending.empty()) return nullptr;
            _Owner._Last = _Owner.Pending.front();
            _Owner.Pending.erase(_Owner.Pending.begin());
            return _Owner._Last.c_str();
        }
        bool Get_LED_State(const char* Name) override {
            // Only the LOCAL light exists; any other name, or nullptr, reads as off.
            return Name != nullptr && std::string(Name) == "LOCAL" && _Owner.Local;
        }

    private:
        TFake_Keyboard& _Owner;
    };

    // Queued key names, oldest first; tests read it to see what was left unread.
    std::vector<std::string> Pending;
    bool Local = false;

private:
    std::string _Last;
    TRole _Keys;
    QWidget* _Widget = nullptr;
    TFake_Window _Window;
};

// A CPU: Reset, Set_Current_Address and Run are journalled.
class TFake_CPU final : public TJournal_Component {
public:
    // Unlike the other fakes it takes no number and has no Terminate that deletes it.
    TFake_CPU() : _Role(*this) {}
    int32_t Component_Type() override { return Component_Type_CPU; }
    const char* Name() override { return "Fake CPU"; }
    TCPU* CPU() override { return &_Role; }
    void Reset() override { Journal.push_back("reset"); }

    // A 16-bit memory space (0 to FFFF) with ports 0 to FF. Apart from Run and
    // Set_Current_Address, every call gives a fixed answer and changes nothing.
    class TRole final : public TCPU {
    public:
        explicit TRole(TFake_CPU& Owner) : _Owner(Owner) {}
        bool Big_Endian() override { return false; }
        tUEC Cancel_Breakpoint(int64_t, int32_t, bool) override { return {-1, 0}; }
        tUEC Clear_Internal_Watchpoint(int64_t, bool, int32_t) override { return {-1, 0}; }
        int32_t Default_Base() override { return 16; }
        tUEC Disassemble(int64_t, int32_t, int32_t, TCOM_Stream*) override { return {-1, 0}; }
        int32_t Facility_Code() override { return -1; }
        TAssembler* Get_Assembler(TMaster_Assembler*) override { return nullptr; }
        int32_t Get_Clock_Speed() override { return 0; }
        int64_t Get_Current_Address(int32_t, bool) override { return 0; }
        int64_t Get_Low_Memory() override { return 0; }
        int64_t Get_High_Memory() override { return 0xFFFF; }
        int64_t Get_Low_Port() override { return 0; }
        int64_t Get_High_Port() override { return 0xFF; }
        int64_t Get_Low_Virtual_Memory(int32_t) override { return 0; }
        int64_t Get_High_Virtual_Memory(int32_t) override { return 0xFFFF; }
        void Halt() override {}
        bool Halted() override { return false; }
        const char* Memory_Space_Description(int32_t, bool) override { return nullptr; }
        int32_t Page_Size() override { return 0; }
        const char* Register_Description(int32_t) override { return nullptr; }
        const char* Register_Name(int32_t) override { return nullptr; }
        int32_t Register_Size(int32_t) override { return 0; }
        void Restart() override {}
        void Run() override { _Owner.Journal.push_back("run"); }
        void Run_From_Stream(TCOM_Stream*) override {}
        tUEC Set_Breakpoint(int64_t, int32_t, bool) override { return {-1, 0}; }
        void Set_Clock_Speed(int32_t) override {}
        void Set_Current_Address(int32_t Space, bool Physical, int64_t Address) override {
            // Physical goes through to_string as 0 or 1, so space 0, physical, address C000 gives
            // "address 0 1 C000".
            _Owner.Journal.push_back("address " + std::to_string(Space) + " " +
                                     std::to_string(Physical) + " " + Hex(Address));
        }
        tUEC Set_Internal_Watchpoint(int64_t, bool, int32_t) override { return {-1, 0}; }
        void Step(bool) override {}
        void Stop() override {}
        bool Support_Virtual_Address() override { return false; }
        int64_t Top_Of_Stack(int32_t) override { return 0; }
        int64_t Translate(int32_t, int64_t Address) override { return Address; }
        int32_t Version() override { return 20; }

    private:
        TFake_CPU& _Owner;
    };

private:
    TRole _Role;
};

// A component that does nothing but be of a type (a screen, for "not a cable").
class TFake_Other final : public TJournal_Component {
public:
    // The number is unused. Reporting a screen type is all it does, which is enough to be refused
    // where a cable is needed.
    explicit TFake_Other(int32_t) {}
    tUEC Terminate() override {
        tUEC Result = TBase_Component::Terminate();
        delete this;
        return Result;
    }
    int32_t Component_Type() override { return Component_Type_Screen; }
    const char* Name() override { return "Fake Other"; }
};

} // namespace orvik_test
