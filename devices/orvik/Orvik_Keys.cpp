// Key-name tables of the Sol-20 console.
#include "Orvik_Keys.h"

#include <strings.h>

namespace {

struct tNamed_Key {
    const char* Name;
    tSol_Key Key;
};

constexpr tSol_Key Code(uint8_t Value) { return tSol_Key{tSol_Key::Code, Value}; }

// Names of the key mapper's targets and what they give.
constexpr tNamed_Key Mapped_Names[] = {
    {"SPACE", Code(32)},
    {"DIVIDE", Code('/')},
    {"RETURN", Code(13)},
    {"DEL", Code(Sol_Del)},
    {"LOAD", Code(Sol_Load)},
    {"LINE FEED", Code(10)},
    {"MODE SELECT", Code(Sol_Mode_Select)},
    {"HOME CURSOR", Code(Sol_Home_Cursor)},
    // Offered as a target under this name: the Sol-20's HOME CURSOR key.
    {"HOME", Code(Sol_Home_Cursor)},
    {"CLEAR", Code(Sol_Clear)},
    {"LEFT", Code(Sol_Cursor_Left)},
    {"RIGHT", Code(Sol_Cursor_Right)},
    {"UP", Code(Sol_Cursor_Up)},
    {"DOWN", Code(Sol_Cursor_Down)},
    {"ESCAPE", Code(27)},
    {"TAB", Code(9)},
    {"BREAK", tSol_Key{tSol_Key::Break, 0}},
    {"UPPER CASE", tSol_Key{tSol_Key::Nothing, 0}},
    {"SHIFT LOCK", tSol_Key{tSol_Key::Nothing, 0}},
    {"LOCAL", tSol_Key{tSol_Key::Local, 0}},
};

// Names the Sol-20 keyboard window reports.
constexpr tNamed_Key Keyboard_Names[] = {
    {"UP", Code(Sol_Cursor_Up)},
    {"DOWN", Code(Sol_Cursor_Down)},
    {"LEFT", Code(Sol_Cursor_Left)},
    {"RIGHT", Code(Sol_Cursor_Right)},
    {"DIVIDE", Code('/')},
    {"CLEAR", Code(Sol_Clear)},
    {"HOME CURSOR", Code(Sol_Home_Cursor)},
    {"LOAD", Code(Sol_Load)},
    {"MODE SELECT", Code(Sol_Mode_Select)},
    {"BREAK", tSol_Key{tSol_Key::Break, 0}},
};

// A name of one character is that character's code before the table is searched, so "a" gives 97
// even though no entry spells it. Longer names are compared without regard to case, and a name
// found in no entry gives a default tSol_Key, Kind Nothing with Value 0.
template <size_t N> tSol_Key Look_Up(const tNamed_Key (&Table)[N], std::string_view Name) {
    if (Name.size() == 1) return Code(static_cast<uint8_t>(Name[0]));
    // strcasecmp needs a null-terminated string, which a string_view does not promise, so the name
    // is copied first.
    const std::string Text(Name);
    for (const tNamed_Key& Entry : Table)
        if (strcasecmp(Entry.Name, Text.c_str()) == 0) return Entry.Key;
    return tSol_Key{};
}

} // namespace

tSol_Key Mapped_Key(std::string_view Name) { return Look_Up(Mapped_Names, Name); }

tSol_Key Keyboard_Key(std::string_view Name) { return Look_Up(Keyboard_Names, Name); }

// TAB (9), LINE FEED (10) and RETURN (13) fall in the 1 to 26 range. DEL is the underline, 95, so
// the printable range covers it. Code 0, 28 to 31, 127 and every code above 127 that is not a
// listed special key are refused.
bool Accepted_Code(int Code) {
    if (Code >= 1 && Code <= 26) return true;
    if (Code >= 32 && Code <= 126) return true;
    switch (Code) {
    case 27:
    case Sol_Mode_Select:
    case Sol_Cursor_Left:
    case Sol_Clear:
    case Sol_Load:
    case Sol_Home_Cursor:
    case Sol_Cursor_Right:
    case Sol_Cursor_Up:
    case Sol_Cursor_Down: return true;
    default: return false;
    }
}

// Built once, on first call, and shared by every later caller.
const std::vector<std::string>& Mapper_Keys() {
    static const std::vector<std::string> Keys = {
        "F1",  "F2",  "F3",     "F4",    "F5",    "F6",      "F7",        "F8",  "F9",    "F10",
        "F11", "F12", "CANCEL", "CLEAR", "PAUSE", "PAGE UP", "PAGE DOWN", "END", "PRINT", "INSERT"};
    return Keys;
}

const std::vector<std::string>& Mapper_Targets() {
    static const std::vector<std::string> Targets = [] {
        std::vector<std::string> List;
        // Starting at 33 leaves out the blank, which is offered as SPACE below; small letters are
        // left out too.
        for (int C = 33; C <= 126; ++C)
            if (C < 'a' || C > 'z') List.emplace_back(1, static_cast<char>(C));
        // Each of these names resolves through Mapped_Names; HOME there gives the HOME CURSOR
        // code.
        for (const char* Name : {"SPACE", "TAB", "ESCAPE", "RETURN", "LOAD", "LINE FEED",
                                 "MODE SELECT", "DIVIDE", "HOME", "CLEAR", "DEL", "BREAK"})
            List.emplace_back(Name);
        return List;
    }();
    return Targets;
}
