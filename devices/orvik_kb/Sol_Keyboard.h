// What the Sol-20 keyboard does, without a window: a click on a key of the layout becomes a
// key stroke (its name queued for Get_Key, then a press and a release event), modifier keys
// latch, and the LOCAL and UPPER CASE keys switch their lights. The component hands the events
// on to its connected components; the window only draws this state.
#pragma once
#include <cstdint>
#include <deque>
#include <span>
#include <string>
#include <vector>

#include "Sol_Keyboard_Layout.h"
#include "component/Setup_Reader.h"

// Where key events go: one call per press (Press true) and per release.
class TKey_Event_Sink {
public:
    virtual void Key_Event(int32_t Code, bool Press) = 0;

protected:
    ~TKey_Event_Sink() = default;
};

// The keyboard's set-up string (LOCAL=ON, UPPER_CASE=OFF), read whole before it is applied.
struct TKeyboard_Options {
    int Local = -1; // -1 not given, 0 off, 1 on
    int Upper_Case = -1;
};
// The options, as README.md lists them.
std::span<const tSetup_Option<TKeyboard_Options>> Keyboard_Setup_Options();
bool Parse_Keyboard_Setup(const std::string& Text, TKeyboard_Options& Options,
                          std::vector<std::string>& Errors);

class TSol_Keyboard {
public:
    // Names wait in the pending list until Get_Key takes them; beyond this many the oldest go.
    static constexpr size_t Pending_Limit = 256;

    explicit TSol_Keyboard(TKey_Event_Sink& Sink) : _Sink(Sink) {}

    // A click on key Index of Sol_Keys().
    void Click(size_t Index);

    // The keyboard role. Names compare without regard to case, except that a one-character
    // name is that very character.
    bool Take_Key(std::string& Name);
    bool Key_Down(const std::string& Name) const;
    void Set_Key_Down(const std::string& Name, bool Down);
    // The name of what a key event with this code stands for; null for codes never sent.
    static const char* Key_Name(int32_t Code);
    // False for a light the keyboard does not have.
    bool Light(const std::string& Name, bool& On) const;
    void Set_Light(const std::string& Name, bool On);
    static const char* Light_Name(int32_t Index);

    void Apply(const TKeyboard_Options& Options);
    // Back to the state after power-on; LOCAL and UPPER CASE are switches and stay as they are.
    void Reset();

    // For drawing: whether key Index of Sol_Keys() is held down by its latch, and the lights.
    bool Latched(size_t Index) const;
    bool Local() const { return _Local; }
    bool Upper_Case() const { return _Upper_Case; }
    size_t Pending_Count() const { return _Pending.size(); }

private:
    // The latching keys by name (Key_Down, Set_Key_Down).
    struct TState_Name {
        const char* Name;
        bool TSol_Keyboard::*Flag;
    };
    static std::span<const TState_Name> States();

    void Stroke(int32_t Code, const std::string& Name);
    void Press(int32_t Code, const std::string& Name);
    uint8_t Character_Of(const TKey_Definition& Key) const;

    TKey_Event_Sink& _Sink;
    std::deque<std::string> _Pending;
    bool _Shift = false;
    bool _Ctrl = false;
    bool _Upper_Case = false;
    bool _Shift_Lock = false;
    bool _Local = false;
    bool _Has_Last = false;
    int32_t _Last_Code = 0;
    std::string _Last_Name;
};
