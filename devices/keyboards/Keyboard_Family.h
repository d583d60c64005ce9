// The keyboards as data. One record per keyboard (Kelvo, Dastra, Trelby) holds everything in
// which the three differ: names and result texts, the key-name table, the LEDs, the latching
// keys, how a legend is read, which keys send what and where the keys stand. The click rules,
// the component and the window walk these records and never ask which keyboard they serve.
#pragma once
#include <cstdint>
#include <span>

#include "component/Device_Component.h"

// Result codes of every keyboard (facility -1).
enum : int32_t {
    Keyboard_Success = 0,
    Keyboard_Component_Not_Found = 1,
    Keyboard_Invalid_Component = 2,
    Keyboard_No_Matching_Watchpoint = 3,
};

// What a click on a key does.
enum class tKey_Action : uint8_t {
    Character, // sends the character its legend (and the latches) give
    Modifier,  // latches and unlatches; Modifier names the entry of the family's modifiers
    Stroke,    // a stroke of Tag, named by the key-name table or by the key's caption
    Nothing,   // sends nothing at all
};

// Keys that show a picture instead of a legend.
enum class tKey_Picture : uint8_t { None, Up, Down, Left, Right, Backspace, Logo, Menu };

// What a latching key means to the character keys.
enum class tModifier_Role : uint8_t { Left_Shift, Right_Shift, Ctrl, Caps_Lock, Other };

struct tModifier {
    const char* Name; // queued when it latches
    uint8_t Code;     // sent as a press when it latches, as a release when it lets go
    tModifier_Role Role;
    int8_t Group; // keys of one group are never down together; -1 for a key of its own
};

struct tKey_Definition {
    const char* Legend; // as the window shows it: a blank separates two lines; "" for a picture
    const char* Field;  // the object name of a named key, or null for "Key_" + Legend
    tKey_Action Action;
    uint8_t Tag;       // the code a Stroke key sends (0 for the others, except BREAK-like keys)
    int8_t Modifier;   // index into the family's Modifiers for a Modifier key, else -1
    bool Caption_Name; // a Stroke key queued under its caption instead of the key-name table
    tKey_Picture Picture;
    // Where it stands: X and Width in quarters of the key pitch from the left margin, the row
    // it starts on and how many rows high it is.
    int16_t X;
    int16_t Width;
    uint8_t Row;
    uint8_t Rows;
};

// A legend of a special name and the character it sends ("TAB" 9, "RETURN" 13).
struct tCharacter_Caption {
    const char* Caption;
    uint8_t Character;
};

struct tKey_Name {
    uint8_t Code;
    const char* Name;
};

struct tLED_Definition {
    const char* Name;  // as the keyboard role knows it
    const char* Field; // the LED widget's object name
    const char* Label; // drawn beside it
    int16_t X, Y;      // the LED's top-left corner in pixels
};

// A text drawn on the panel (Dastra's set-up legends above the number row).
struct tPanel_Label {
    const char* Text;
    int16_t X, Width; // quarters of the key pitch, like keys
    int16_t Y;        // pixels
};

struct tRGB {
    uint8_t R, G, B;
};

struct tKeyboard_Family {
    tDevice_Description Device; // Name, type 8, facility -1, codes 2 and 1, a list of peers
    const char* Title;          // the window's title (it has no frame to show it)
    const char* Error_Name;     // name of the result-code texts
    std::span<const char* const> Error_Texts;

    std::span<const tKey_Definition> Keys;
    std::span<const tModifier> Modifiers;
    // Modifiers that let go after a character key, in the order their releases go out.
    std::span<const int8_t> Releases_After_Character;
    std::span<const tCharacter_Caption> Character_Captions;
    bool Upper_Case_Caption; // the handler reads legends upper-cased, or exactly as stored

    std::span<const tKey_Name> Key_Names; // 0 and 128 up to Highest_Key_Name
    int32_t Highest_Key_Name;

    std::span<const tLED_Definition> LEDs; // empty: the LED slots keep their defaults
    bool Upper_Case_LED_Names;             // names upper-cased before comparing, or exact
    tRGB LED_On, LED_Off;

    // The window: size, key pitch, margins, the top of each row, key height, colours.
    int32_t Width, Height;
    int32_t Pitch;
    int32_t Left;
    std::span<const int16_t> Row_Top;
    int32_t Key_Height;
    tRGB Key_Colour, Panel_Colour;
    int32_t Legend_Pixels; // the legend font's height
    std::span<const tPanel_Label> Labels;

    // Dastra's set-up display: characters wide (0: none) and where it stands.
    int32_t Display_Width;
    int16_t Display_X, Display_Y, Display_W, Display_H;

    // Kelvo and Dastra answer the storage and watchpoint slots and Write with success; Trelby
    // leaves them, Read aside, to the component defaults.
    bool Fills_Storage_Slots;
    // The inspection node also shows the host services interface.
    bool Shows_UI_Node;
};

extern const tKeyboard_Family Kelvo_Family;
extern const tKeyboard_Family Dastra_Family;
extern const tKeyboard_Family Trelby_Family;
