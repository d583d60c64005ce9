// The click rules of the keyboards, without a window: a click on a key of a family's table
// becomes key events through a sink (a press queues the key's name first), latching keys latch
// and let go, and the pending-key list, the LEDs and Dastra's set-up display keep their state
// here. The component hands the events on; the window only draws what this class holds.
#pragma once
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "Keyboard_Family.h"
#include "foundation/Error_Facility.h"

// Where key events go: one call per press (Press true) and per release.
class TKey_Event_Sink {
public:
    virtual void Key_Event(int32_t Code, bool Press) = 0;

protected:
    ~TKey_Event_Sink() = default;
};

class TKeyboard_Logic {
public:
    TKeyboard_Logic(const tKeyboard_Family& Family, TKey_Event_Sink& Sink);

    const tKeyboard_Family& Family() const { return _Family; }

    // A click on key Index of the family's table.
    void Click(size_t Index);

    // The caption the handler reads from a legend (upper-cased on Kelvo).
    std::string Caption(const tKey_Definition& Key) const;

    // The keyboard role.
    bool Take_Key(std::string& Name);
    bool Key_Down(const std::string& Name) const;
    const char* Key_Name(int32_t Index) const;
    bool LED_State(const std::string& Name) const;
    void Set_LED_State(const std::string& Name, bool On);
    const char* LED_Name(int32_t Index) const;

    // Dastra's set-up display: Address counts characters from the right (0 the rightmost).
    // Addresses outside the display change nothing.
    void Display_Write(int64_t Address, int32_t Value);
    const std::string& Display_Text() const { return _Display; }

    // For drawing.
    bool Latched(size_t Key_Index) const;
    bool LED_Lit(size_t LED_Index) const { return _LEDs[LED_Index]; }
    size_t Pending_Count() const { return _Pending.size(); }

private:
    void Press(int32_t Code, const std::string& Name);
    void Release(int32_t Code) { _Sink.Key_Event(Code, false); }
    void Stroke(int32_t Code, const std::string& Name);
    void Click_Modifier(int Index);
    void Click_Character(const tKey_Definition& Key);
    bool Latched_Role(tModifier_Role Role) const;
    int LED_Index(const std::string& Name) const;

    const tKeyboard_Family& _Family;
    TKey_Event_Sink& _Sink;
    std::deque<std::string> _Pending; // no limit: names wait until Get_Key takes them
    std::vector<bool> _Modifier_Down; // one per entry of the family's Modifiers
    std::vector<bool> _LEDs;
    std::string _Display;
};

// A keyboard library's result-code texts: one provider per library, made when the library is
// loaded and gone when it is unloaded. Every code has severity 2; codes outside the family's
// table read "Unknown error number N".
class TKeyboard_Error_Interface final : public TComponent_Error_Interface {
public:
    explicit TKeyboard_Error_Interface(const tKeyboard_Family& Family)
        : TComponent_Error_Interface(Family.Device.Facility, Family.Error_Name,
                                     Family.Error_Texts) {}
};
