// The keyboards' click rules, pending-key list, LEDs and set-up display.
#include "Keyboard_Logic.h"

#include <algorithm>

#include "foundation/Edit.h"

namespace {

// The one-character names of codes 0 to 255, as NUL-terminated strings.
struct TSingle_Names {
    // One two-byte entry per code: the character and its terminator, so Key_Name can return a
    // one-character C string without allocating.
    char Text[256][2];
    constexpr TSingle_Names() : Text{} {
        for (int I = 0; I < 256; ++I) {
            Text[I][0] = char(I);
            Text[I][1] = '\0';
        }
    }
};
// Built at compile time and alive for the whole program, so pointers into it returned by Key_Name
// never dangle.
constexpr TSingle_Names Single_Names;

// Upper-cases only ASCII a to z: 'q' (113) gives 'Q' (81); every other byte comes back unchanged.
uint8_t Upper_Of(uint8_t C) { return C >= 'a' && C <= 'z' ? uint8_t(C - 32) : C; }

} // namespace

// One down flag per family modifier and one state per family LED, all starting up and off.
TKeyboard_Logic::TKeyboard_Logic(const tKeyboard_Family& Family, TKey_Event_Sink& Sink)
    : _Family(Family), _Sink(Sink), _Modifier_Down(Family.Modifiers.size(), false),
      _LEDs(Family.LEDs.size(), false) {}

std::string TKeyboard_Logic::Caption(const tKey_Definition& Key) const {
    return _Family.Upper_Case_Caption ? Upper(Key.Legend) : std::string(Key.Legend);
}

// --- strokes -------------------------------------------------------------------------

void TKeyboard_Logic::Press(int32_t Code, const std::string& Name) {
    // The name is queued before the press goes out: a receiver reads it from inside the event.
    _Pending.push_back(Name);
    _Sink.Key_Event(Code, true);
}

void TKeyboard_Logic::Stroke(int32_t Code, const std::string& Name) {
    Press(Code, Name);
    Release(Code);
}

void TKeyboard_Logic::Click(size_t Index) {
    // An index outside the family's keys is ignored.
    if (Index >= _Family.Keys.size()) return;
    const tKey_Definition& Key = _Family.Keys[Index];
    switch (Key.Action) {
    case tKey_Action::Modifier: Click_Modifier(Key.Modifier); break;
    case tKey_Action::Stroke: {
        const char* Table_Name = Key_Name(Key.Tag);
        // The key-name table's name wins unless the key asks for its caption or the table has no
        // name for its tag; a tag missing from the table queues e.g. "PAGE DOWN".
        Stroke(Key.Tag, Key.Caption_Name || Table_Name == nullptr ? Caption(Key) : Table_Name);
        break;
    }
    case tKey_Action::Character: Click_Character(Key); break;
    case tKey_Action::Nothing: break;
    }
}

void TKeyboard_Logic::Click_Modifier(int Index) {
    // An index outside the family's modifiers is ignored. A click on a latched modifier unlatches
    // it and sends only its release.
    if (Index < 0 || size_t(Index) >= _Modifier_Down.size()) return;
    const tModifier& Modifier = _Family.Modifiers[size_t(Index)];
    if (_Modifier_Down[size_t(Index)]) {
        _Modifier_Down[size_t(Index)] = false;
        Release(Modifier.Code);
        return;
    }
    // The other key of its group lets go first, so no receiver keeps a modifier held that the
    // window no longer shows down.
    if (Modifier.Group >= 0)
        for (size_t Other = 0; Other < _Modifier_Down.size(); ++Other)
            if (Other != size_t(Index) && _Modifier_Down[Other] &&
                _Family.Modifiers[Other].Group == Modifier.Group) {
                // Its flag is cleared before its release goes out, just as the new key's flag is
                // set before its press.
                _Modifier_Down[Other] = false;
                Release(_Family.Modifiers[Other].Code);
            }
    _Modifier_Down[size_t(Index)] = true;
    Press(Modifier.Code, Modifier.Name);
}

// True when any down modifier has this role, whichever key of that role it is.
bool TKeyboard_Logic::Latched_Role(tModifier_Role Role) const {
    for (size_t I = 0; I < _Modifier_Down.size(); ++I)
        if (_Modifier_Down[I] && _Family.Modifiers[I].Role == Role) return true;
    return false;
}

void TKeyboard_Logic::Click_Character(const tKey_Definition& Key) {
    const std::string Text = Caption(Key);
    const bool Right_Shift = Latched_Role(tModifier_Role::Right_Shift);
    const bool Either_Shift = Right_Shift || Latched_Role(tModifier_Role::Left_Shift);
    uint8_t C = 0;
    if (Key.Picture == tKey_Picture::Backspace)
        C = 8;
    else if (Text.empty())
        C = ' ';
    else if (Text.size() == 1)
        C = uint8_t(Text[0]);
    else {
        // find_first_not_of gives npos for an all-blank legend; the min clamps it to the size, so
        // substr yields "" instead of throwing.
        const std::string Trimmed = Text.substr(std::min(Text.find_first_not_of(' '), Text.size()));
        const auto Special =
            std::find_if(_Family.Character_Captions.begin(), _Family.Character_Captions.end(),
                         [&](const tCharacter_Caption& S) { return Trimmed == S.Caption; });
        if (Special != _Family.Character_Captions.end())
            C = Special->Character;
        else {
            // Two legends: the upper one with the right Shift latched, the lower one otherwise.
            const size_t Blank = Text.find(' ');
            const std::string Upper_Legend = Text.substr(0, Blank);
            const std::string Lower_Legend =
                Blank == std::string::npos ? std::string() : Text.substr(Blank + 1);
            const std::string& Chosen = Right_Shift ? Upper_Legend : Lower_Legend;
            // A legend without a blank ("ESC") gives an empty lower half, so without right Shift
            // the whole text is used and its first letter 'E' is sent (then lower-cased). With "!
            // 1", right Shift sends '!', otherwise '1'.
            const std::string& Legend = Chosen.empty() ? Text : Chosen;
            C = uint8_t(Legend[0]);
        }
    }
    // Letters are lowered unless a Shift or Caps Lock is latched; Shift with Caps Lock still gives
    // upper case.
    if (C >= 'A' && C <= 'Z' && !Either_Shift && !Latched_Role(tModifier_Role::Caps_Lock))
        C = uint8_t(C + 32);
    // Ctrl gives the control code of the upper-cased character: 'c' (99) becomes 'C' (67) minus
    // 64, 3. A character below 64 wraps: '1' (49) becomes 241.
    if (Latched_Role(tModifier_Role::Ctrl)) C = uint8_t(Upper_Of(C) - 64);
    Stroke(C, std::string(1, char(C)));
    // The listed modifiers let go in table order, each one still down sending its release; any
    // others stay latched.
    for (const int8_t M : _Family.Releases_After_Character)
        if (_Modifier_Down[size_t(M)]) {
            _Modifier_Down[size_t(M)] = false;
            Release(_Family.Modifiers[size_t(M)].Code);
        }
}

bool TKeyboard_Logic::Latched(size_t Key_Index) const {
    if (Key_Index >= _Family.Keys.size()) return false;
    const tKey_Definition& Key = _Family.Keys[Key_Index];
    // False for a key that is not a modifier, for an index out of range and for a modifier index
    // outside the family's list.
    return Key.Action == tKey_Action::Modifier && Key.Modifier >= 0 &&
           size_t(Key.Modifier) < _Modifier_Down.size() && _Modifier_Down[size_t(Key.Modifier)];
}

// --- keyboard role ---------------------------------------------------------------------

bool TKeyboard_Logic::Take_Key(std::string& Name) {
    // First in, first out: names come back in the order the presses went out.
    if (_Pending.empty()) return false;
    Name = std::move(_Pending.front());
    _Pending.pop_front();
    return true;
}

bool TKeyboard_Logic::Key_Down(const std::string& Name) const {
    // Names match ignoring case, and only the first match is looked at. With ["\0", "A"] pending,
    // Key_Down("a") is false.
    const std::string Wanted = Upper(Name);
    const auto Found = std::find_if(_Pending.begin(), _Pending.end(),
                                    [&](const std::string& P) { return Upper(P) == Wanted; });
    if (Found == _Pending.end()) return false;
    // A Ctrl+@ (character 0) queued before it hides it.
    return std::none_of(_Pending.begin(), Found + 1,
                        [](const std::string& P) { return P.size() == 1 && P[0] == '\0'; });
}

const char* TKeyboard_Logic::Key_Name(int32_t Index) const {
    // Index 1 to 30, except 8, stands for a control character and maps to its letter: 3 gives "C".
    // A lower-case letter maps upwards: 97 gives "A".
    if (Index < 0 || Index > _Family.Highest_Key_Name) return nullptr;
    uint8_t Code = uint8_t(Index);
    if (Code >= 1 && Code <= 30 && Code != 8) Code = uint8_t(Code + 64);
    Code = Upper_Of(Code);
    // Code 0 and codes from 128 up come from the family's table, null when it has no entry; the
    // rest are single characters.
    if (Code == 0 || Code >= 128) {
        for (const tKey_Name& K : _Family.Key_Names)
            if (K.Code == Code) return K.Name;
        return nullptr;
    }
    return Single_Names.Text[Code];
}

int TKeyboard_Logic::LED_Index(const std::string& Name) const {
    // Only the asked name is upper-cased; the family's names are compared as stored. -1 when none
    // matches.
    const std::string Wanted = _Family.Upper_Case_LED_Names ? Upper(Name) : Name;
    for (size_t I = 0; I < _Family.LEDs.size(); ++I)
        if (Wanted == _Family.LEDs[I].Name) return int(I);
    return -1;
}

bool TKeyboard_Logic::LED_State(const std::string& Name) const {
    const int I = LED_Index(Name);
    // An unknown name reads off, and setting it below does nothing.
    return I >= 0 && _LEDs[size_t(I)];
}

void TKeyboard_Logic::Set_LED_State(const std::string& Name, bool On) {
    const int I = LED_Index(Name);
    if (I >= 0) _LEDs[size_t(I)] = On;
}

const char* TKeyboard_Logic::LED_Name(int32_t Index) const {
    return Index >= 0 && size_t(Index) < _Family.LEDs.size() ? _Family.LEDs[size_t(Index)].Name
                                                             : nullptr;
}

// --- set-up display ----------------------------------------------------------------------

void TKeyboard_Logic::Display_Write(int64_t Address, int32_t Value) {
    // An address outside the display's width is ignored; a carriage return or line feed clears the
    // whole display.
    if (Address < 0 || Address >= _Family.Display_Width) return;
    if (Value == 13 || Value == 10) {
        _Display.clear();
        return;
    }
    const size_t From_Right = size_t(Address);
    // Blanks are added on the left until the position exists: "AB" with a write at 3 becomes "
    // AB", and index 4 − 3 − 1 = 0 takes the character, giving "X AB".
    if (_Display.size() <= From_Right) _Display.insert(0, From_Right + 1 - _Display.size(), ' ');
    _Display[_Display.size() - From_Right - 1] = char(uint8_t(Value));
}
