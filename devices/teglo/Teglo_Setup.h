// The display's set-up string, read into a list of commands that the component applies in
// order. Keywords and values are tokens of the set-up reader; a value is hexadecimal, or
// decimal when it ends with "." (written right after it or as the next token). What cannot be
// read is noted in a message and, as far as possible, skipped.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "Screen_Setup_Value.h"
#include "component/Setup_Reader.h"

struct TTeglo_Setup_Command {
    enum tKind {
        Start,      // Value: the display memory's first address
        Clear,      // every byte a blank
        Control,    // control codes drawn with their glyphs
        No_Control, // control codes drawn as blanks
        Cursor,     // Value: the cursor mode
        Font,       // Text: the character-set file
        Port,       // Value: the display-control port
        Top,        // Value: the top line (clamped when applied)
        Invert,     // dark characters on a light ground
        Normal,     // light characters on a dark ground
        Test,       // the test pattern
        Title,      // Text: the window title
    };
    tKind Kind;
    int64_t Value = 0;
    std::string Text;

    bool operator==(const TTeglo_Setup_Command&) const = default;
};

struct TTeglo_Setup {
    std::vector<TTeglo_Setup_Command> Commands;
    std::vector<std::string> Messages;
};

// The options, as README.md lists them.
std::span<const tSetup_Option<TTeglo_Setup>> Teglo_Setup_Options();

TTeglo_Setup Parse_Teglo_Setup(std::string_view P);
