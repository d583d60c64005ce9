// The keyboard's rules: which code a key sends under which latches, the pending-key list, the
// lights, and the set-up string.
#include "Sol_Keyboard.h"

#include <algorithm>

#include "foundation/Edit.h"

namespace {

bool Same_Name(const std::string& A, const std::string& B) {
    // A one-character name is the character itself: "a" and "A" are two keys.
    if (A.size() == 1 || B.size() == 1) return A == B;
    return Upper(A) == Upper(B);
}

// The one-character names of codes 0 to 127, as NUL-terminated strings.
struct TSingle_Names {
    char Text[128][2];
    constexpr TSingle_Names() : Text{} {
        for (int I = 0; I < 128; ++I) {
            Text[I][0] = char(I);
            Text[I][1] = '\0';
        }
    }
};
constexpr TSingle_Names Single_Names;

// The code a key name stands for, or -1.
int32_t Code_Of(const std::string& Name) {
    if (Name.size() == 1) return static_cast<unsigned char>(Name[0]);
    for (const TSpecial_Key& S : Sol_Special_Keys())
        if (Same_Name(Name, S.Name)) return S.Code;
    return -1;
}

} // namespace

// --- set-up ------------------------------------------------------------------------

namespace {

// ON or OFF, in any case, into the switch the row names.
template <int TKeyboard_Options::*Field>
bool Read_Switch(const tSetup_Value& Value, const tSetup_Option<TKeyboard_Options>& Option,
                 TKeyboard_Options& Options, std::string& Why) {
    const std::string Word = Upper(Value.Text);
    if (Word != "ON" && Word != "OFF") {
        Why = std::string(Option.Keyword) + " is ON or OFF";
        return false;
    }
    Options.*Field = Word == "ON" ? 1 : 0;
    return true;
}

constexpr tSetup_Option<TKeyboard_Options> Keyboard_Options[] = {
    {"LOCAL", Read_Switch<&TKeyboard_Options::Local>, 0, 1,
     "`ON` or `OFF`: local mode and its light (off at start)"},
    {"UPPER_CASE", Read_Switch<&TKeyboard_Options::Upper_Case>, 0, 1,
     "`ON` or `OFF`: the Upper Case lock and its light (off at start)"},
};

} // namespace

std::span<const tSetup_Option<TKeyboard_Options>> Keyboard_Setup_Options() {
    return Keyboard_Options;
}

bool Parse_Keyboard_Setup(const std::string& Text, TKeyboard_Options& Options,
                          std::vector<std::string>& Errors) {
    Errors.clear();
    TKeyboard_Options Read;
    if (!Read_Setup(Text, tSetup_Syntax::Key_Equals_Value, Keyboard_Setup_Options(), {}, Read,
                    Errors))
        return false;
    Options = Read;
    return true;
}

void TSol_Keyboard::Apply(const TKeyboard_Options& Options) {
    if (Options.Local >= 0) _Local = Options.Local == 1;
    if (Options.Upper_Case >= 0) _Upper_Case = Options.Upper_Case == 1;
}

// --- strokes -----------------------------------------------------------------------

void TSol_Keyboard::Press(int32_t Code, const std::string& Name) {
    // The name is queued before the press goes out: a receiver reads it from inside the event.
    if (_Pending.size() >= Pending_Limit) _Pending.pop_front();
    _Pending.push_back(Name);
    _Sink.Key_Event(Code, true);
}

void TSol_Keyboard::Stroke(int32_t Code, const std::string& Name) {
    Press(Code, Name);
    _Sink.Key_Event(Code, false);
    _Has_Last = true;
    _Last_Code = Code;
    _Last_Name = Name;
}

uint8_t TSol_Keyboard::Character_Of(const TKey_Definition& Key) const {
    if (Key.Kind == tKey_Kind::Fixed) return Key.Normal;
    const bool Letter = Key.Normal >= 'a' && Key.Normal <= 'z';
    const bool Shifted = _Shift || _Shift_Lock || (Letter && _Upper_Case);
    uint8_t C = Shifted ? Key.Shifted : Key.Normal;
    // Ctrl clears the two high bits of the letters and of [ \ ] ^ _ and their partners, as an
    // ASCII keyboard does; digits and punctuation below @ are left alone. @ and ` stay what they
    // are: their control code would be 0, which cannot travel as a key name and is BREAK's code.
    if (_Ctrl && C >= 64 && C < 127 && (C & 0x1F) != 0) C &= 0x1F;
    return C;
}

void TSol_Keyboard::Click(size_t Index) {
    const std::span<const TKey_Definition> Keys = Sol_Keys();
    if (Index >= Keys.size()) return;
    const TKey_Definition& Key = Keys[Index];
    switch (Key.Kind) {
    case tKey_Kind::Character:
    case tKey_Kind::Fixed: {
        const uint8_t C = Character_Of(Key);
        // Shift and Ctrl hold for one key only; they let go before the stroke goes out.
        _Shift = _Ctrl = false;
        Stroke(C, std::string(1, char(C)));
        break;
    }
    case tKey_Kind::Special:
        _Shift = _Ctrl = false;
        Stroke(Key.Normal, Key.Name);
        break;
    case tKey_Kind::Shift: _Shift = !_Shift; break;
    case tKey_Kind::Ctrl: _Ctrl = !_Ctrl; break;
    case tKey_Kind::Upper_Case: _Upper_Case = !_Upper_Case; break;
    case tKey_Kind::Shift_Lock: _Shift_Lock = !_Shift_Lock; break;
    case tKey_Kind::Local: _Local = !_Local; break;
    case tKey_Kind::Repeat:
        if (_Has_Last) {
            const int32_t Code = _Last_Code;
            const std::string Name = _Last_Name;
            Stroke(Code, Name);
        }
        break;
    }
}

bool TSol_Keyboard::Latched(size_t Index) const {
    const std::span<const TKey_Definition> Keys = Sol_Keys();
    if (Index >= Keys.size()) return false;
    switch (Keys[Index].Kind) {
    case tKey_Kind::Shift: return _Shift;
    case tKey_Kind::Ctrl: return _Ctrl;
    case tKey_Kind::Upper_Case: return _Upper_Case;
    case tKey_Kind::Shift_Lock: return _Shift_Lock;
    case tKey_Kind::Local: return _Local;
    default: return false;
    }
}

void TSol_Keyboard::Reset() {
    _Pending.clear();
    _Shift = _Ctrl = _Shift_Lock = false;
    _Has_Last = false;
}

// --- keyboard role -------------------------------------------------------------------

std::span<const TSol_Keyboard::TState_Name> TSol_Keyboard::States() {
    static constexpr TState_Name Table[] = {
        {"SHIFT", &TSol_Keyboard::_Shift},           {"CTRL", &TSol_Keyboard::_Ctrl},
        {"UPPER CASE", &TSol_Keyboard::_Upper_Case}, {"SHIFT LOCK", &TSol_Keyboard::_Shift_Lock},
        {"LOCAL", &TSol_Keyboard::_Local},
    };
    return Table;
}

bool TSol_Keyboard::Take_Key(std::string& Name) {
    if (_Pending.empty()) return false;
    Name = _Pending.front();
    _Pending.pop_front();
    return true;
}

bool TSol_Keyboard::Key_Down(const std::string& Name) const {
    for (const TState_Name& S : States())
        if (Same_Name(Name, S.Name)) return this->*(S.Flag);
    return std::any_of(_Pending.begin(), _Pending.end(),
                       [&](const std::string& P) { return Same_Name(P, Name); });
}

void TSol_Keyboard::Set_Key_Down(const std::string& Name, bool Down) {
    for (const TState_Name& S : States())
        if (Same_Name(Name, S.Name)) {
            this->*(S.Flag) = Down;
            return;
        }
    if (Same_Name(Name, "REPEAT")) {
        if (Down && _Has_Last) {
            const int32_t Code = _Last_Code;
            const std::string Last = _Last_Name;
            Stroke(Code, Last);
        }
        return;
    }
    const int32_t Code = Code_Of(Name);
    if (Code < 0) return;
    // The key's own spelling of the name, as Get_Key would give it.
    std::string Spelled = Name;
    for (const TSpecial_Key& S : Sol_Special_Keys())
        if (Name.size() > 1 && Same_Name(Name, S.Name)) Spelled = S.Name;
    if (Down)
        Press(Code, Spelled);
    else
        _Sink.Key_Event(Code, false);
}

const char* TSol_Keyboard::Key_Name(int32_t Code) {
    if (Code < 0 || Code > 255) return nullptr;
    for (const TSpecial_Key& S : Sol_Special_Keys())
        // DIVIDE sends "/", which as a character is also the slash key.
        if (S.Code == Code && Code != '/') return S.Name;
    return Code < 128 ? Single_Names.Text[Code] : nullptr;
}

bool TSol_Keyboard::Light(const std::string& Name, bool& On) const {
    if (Same_Name(Name, Sol_Light_Names[Light_Local])) {
        On = _Local;
        return true;
    }
    if (Same_Name(Name, Sol_Light_Names[Light_Upper_Case])) {
        On = _Upper_Case;
        return true;
    }
    return false;
}

void TSol_Keyboard::Set_Light(const std::string& Name, bool On) {
    if (Same_Name(Name, Sol_Light_Names[Light_Local])) _Local = On;
    if (Same_Name(Name, Sol_Light_Names[Light_Upper_Case])) _Upper_Case = On;
}

const char* TSol_Keyboard::Light_Name(int32_t Index) {
    return Index >= 0 && Index < int32_t(std::size(Sol_Light_Names)) ? Sol_Light_Names[Index]
                                                                     : nullptr;
}
