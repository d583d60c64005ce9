// Dastra: the keyboard of an LA120 terminal. The function row, the main block with the
// set-up legends above its number row, the numeric keypad with PF1 to PF4; along the top the
// eight LEDs and the set-up display. 1050 by 321 pixels.
#include "Key_Table.h"

namespace {

using namespace key_table;
using P = tKey_Picture;

// The values follow the row order of Modifiers (0 LEFT_SHIFT to 3 CAPS LOCK), and the Latch keys
// and Releases name modifiers by these numbers, so the two orders must change together; each
// Modifiers row also carries the key code that Key_Names gives the same key (133 to 136).
enum : int8_t { Left_Shift, Right_Shift, Control, Caps_Lock };

// The two Shift keys latch each on its own; so do CTRL and CAPS LOCK.
constexpr tModifier Modifiers[] = {
    {"LEFT_SHIFT", 135, tModifier_Role::Left_Shift, -1},
    {"RIGHT_SHIFT", 136, tModifier_Role::Right_Shift, -1},
    {"CONTROL", 133, tModifier_Role::Ctrl, -1},
    {"CAPS LOCK", 134, tModifier_Role::Caps_Lock, -1},
};

// CAPS LOCK stays latched after a character.
constexpr int8_t Releases[] = {Right_Shift, Left_Shift, Control};

// Gives the character code for each key whose caption is not a single printable character; the
// legend keys BELL G, VT K and FF L give the plain letter printed last on them.
constexpr tCharacter_Caption Character_Captions[] = {
    {"TAB", 9},      {"ESC", 27},     {"RETURN", 13}, {"LINE FEED", 10}, {"BACK SPACE", 8},
    {"DELETE", 127}, {"BELL G", 'G'}, {"VT K", 'K'},  {"FF L", 'L'},
};

// Names the keys that send a code rather than a character: BREAK is 0 and the rest run from 128 to
// 154, above the 7-bit codes of Character_Captions. Named entries in Keys use these codes, and the
// largest one must equal Highest_Key_Name.
constexpr tKey_Name Key_Names[] = {
    {0, "BREAK"},
    {128, "LINE LOCAL"},
    {129, "HERE IS"},
    {130, "LOCAL FORM FEED"},
    {131, "LOCAL LINE FEED"},
    {132, "SET-UP"},
    {133, "CONTROL"},
    {134, "CAPS LOCK"},
    {135, "LEFT_SHIFT"},
    {136, "RIGHT_SHIFT"},
    {137, "PF1"},
    {138, "PF2"},
    {139, "PF3"},
    {140, "PF4"},
    {141, "NKP_0"},
    {142, "NKP_1"},
    {143, "NKP_2"},
    {144, "NKP_3"},
    {145, "NKP_4"},
    {146, "NKP_5"},
    {147, "NKP_6"},
    {148, "NKP_7"},
    {149, "NKP_8"},
    {150, "NKP_9"},
    {151, "NKP_."},
    {152, "NKP_,"},
    {153, "NKP_-"},
    {154, "NKP_ENTER"},
};

// Left edge of the keypad, in quarter keys.
constexpr int16_t Pad = 66;

// Each place is {column in quarter keys, row, width, height}, with a whole key four quarters wide,
// as the Pad + 4 steps show. An omitted height is one row, so RETURN {58, 2, 6, 2} and ENTER reach
// down into row 3, where nothing else sits at their columns. The space bar's 36 quarters make it
// nine keys wide.
constexpr tKey_Definition Keys[] = {
    // Row 0: the function keys, PF1 to PF4 over the keypad.
    Named("SET-UP", 132, {0, 0, 6}),
    Named("LINE LOCAL", 128, {6, 0, 6}),
    Named("HERE IS", 129, {12, 0, 6}),
    Named("LOCAL FORM FEED", 130, {18, 0, 6}),
    Named("LOCAL LINE FEED", 131, {24, 0, 6}),
    Named("PF1", 137, {Pad, 0}),
    Named("PF2", 138, {Pad + 4, 0}),
    Named("PF3", 139, {Pad + 8, 0}),
    Named("PF4", 140, {Pad + 12, 0}),
    // Row 1: the number row.
    Char("ESC", {0, 1}, "Escape_Button"),
    Char("! 1", {4, 1}),
    Char("@ 2", {8, 1}),
    Char("# 3", {12, 1}),
    Char("$ 4", {16, 1}),
    Char("% 5", {20, 1}),
    Char("^ 6", {24, 1}),
    Char("& 7", {28, 1}),
    Char("* 8", {32, 1}),
    Char("( 9", {36, 1}),
    Char(") 0", {40, 1}),
    Char("_ -", {44, 1}),
    Char("+ =", {48, 1}),
    Char("~ `", {52, 1}),
    Char("BACK SPACE", {56, 1}, "Backspace_Button"),
    Named("BREAK", 0, {60, 1}),
    Named("7", 148, {Pad, 1}),
    Named("8", 149, {Pad + 4, 1}),
    Named("9", 150, {Pad + 8, 1}),
    Named("-", 153, {Pad + 12, 1}),
    // Row 2.
    Char("TAB", {0, 2, 6}),
    Char("Q", {6, 2}),
    Char("W", {10, 2}),
    Char("E", {14, 2}),
    Char("R", {18, 2}),
    Char("T", {22, 2}),
    Char("Y", {26, 2}),
    Char("U", {30, 2}),
    Char("I", {34, 2}),
    Char("O", {38, 2}),
    Char("P", {42, 2}),
    Char("{ [", {46, 2}),
    Char("} ]", {50, 2}),
    Char("DELETE", {54, 2}),
    Char("   RETURN", {58, 2, 6, 2}, "Return_Button"),
    Named("4", 145, {Pad, 2}),
    Named("5", 146, {Pad + 4, 2}),
    Named("6", 147, {Pad + 8, 2}),
    Named(",", 152, {Pad + 12, 2}),
    // Row 3.
    Latch("CTRL", Control, {0, 3}, "Control_Button"),
    Latch("CAPS LOCK", Caps_Lock, {4, 3, 6}, "Shift_Lock_Button"),
    Char("A", {10, 3}),
    Char("S", {14, 3}),
    Char("D", {18, 3}),
    Char("F", {22, 3}),
    Char("BELL G", {26, 3}),
    Char("H", {30, 3}),
    Char("J", {34, 3}),
    Char("VT K", {38, 3}),
    Char("FF L", {42, 3}),
    Char("+ ;", {46, 3}),
    Char("* :", {50, 3}),
    Char("| \\", {54, 3}),
    Named("1", 142, {Pad, 3}),
    Named("2", 143, {Pad + 4, 3}),
    Named("3", 144, {Pad + 8, 3}),
    Named("ENTER", 154, {Pad + 12, 3, 4, 2}),
    // Row 4.
    Silent("VIEW", {0, 4}),
    Latch("SHIFT", Left_Shift, {4, 4, 6}, "Left_Shift_Button"),
    Char("Z", {10, 4}),
    Char("X", {14, 4}),
    Char("C", {18, 4}),
    Char("V", {22, 4}),
    Char("B", {26, 4}),
    Char("N", {30, 4}),
    Char("M", {34, 4}),
    Char("< ,", {38, 4}),
    Char("> .", {42, 4}),
    Char("? /", {46, 4}),
    Latch("SHIFT", Right_Shift, {50, 4, 6}, "Right_Shift_Button"),
    Char("LINE FEED", {56, 4, 8}),
    Named("0", 141, {Pad, 4, 8}),
    Named(".", 151, {Pad + 8, 4}),
    // Row 5: the space bar.
    Char("", {12, 5, 36}, "Space_Button"),
};

// The set-up legends, each above the number-row key that works it in set-up mode.
constexpr tPanel_Label Labels[] = {
    {"SET", 4, 4, 86},        {"CLEAR", 8, 4, 86},         {"TAB", 12, 4, 86},
    {"CLEAR ALL", 16, 4, 86}, {"TOP", 20, 4, 86},          {"TOP LEFT", 24, 4, 86},
    {"MAR", 28, 4, 86},       {"BOT RT", 32, 4, 86},       {"MAR CLEAR", 36, 4, 86},
    {"STATUS", 40, 4, 86},    {"STORE RECALL", 44, 4, 86}, {"BAUD", 48, 4, 86},
};

// The eight lamps sit along the top at y 6, the same as the set-up display, with x running from 57
// to 617 in steps of 80; LED 3 has no legend text.
constexpr tLED_Definition LEDs[] = {
    {"ON LINE", "On_Line_LED", "ON LINE", 57, 6},
    {"LOCAL ", "Local_LED", "LOCAL", 137, 6},
    {"ALT CHAR SET", "Alt_Char_Set_LED", "ALT CHAR SET", 217, 6},
    {"LED 3", "LED_3", "", 297, 6},
    {"CTS", "CTS_LED", "CTS", 377, 6},
    {"DSR", "DSR_LED", "DSR", 457, 6},
    {"SETUP", "Setup_LED", "SETUP", 537, 6},
    {"PAPER OUT", "Paper_Out_LED", "PAPER OUT", 617, 6},
};

// Gives one pixel top for each of the six rows that Keys uses. With Key_Height 40, rows 1 to 5
// step by 42 and so leave 2 pixels between keys, while row 0 stands 58 above row 1. The last row
// ends at 270 + 40 = 310, inside the height of 321.
constexpr int16_t Row_Top[] = {44, 102, 144, 186, 228, 270};

} // namespace

// Ties the tables above into the family that Dastra.cpp passes to each keyboard it makes. The
// display at x 797 with width 220 ends at 1017, inside the width of 1050. Highest_Key_Name has to
// match the top code in Key_Names, and the two LED colours are full red for on and half red for
// off.
const tKeyboard_Family Dastra_Family = {
    .Device = {.Name = "LA120",
               .Type = Component_Type_Keyboard,
               .Facility = VUX_Library_Facility,
               .Invalid_Component = Keyboard_Invalid_Component,
               .Component_Not_Found = Keyboard_Component_Not_Found,
               .Peers = tPeers::Many},
    .Title = "LA120 Keyboard",
    .Error_Name = "LA120 Keyboard",
    .Error_Texts = Error_Texts,
    .Keys = Keys,
    .Modifiers = Modifiers,
    .Releases_After_Character = Releases,
    .Character_Captions = Character_Captions,
    .Upper_Case_Caption = false,
    .Key_Names = Key_Names,
    .Highest_Key_Name = 154,
    .LEDs = LEDs,
    .Upper_Case_LED_Names = false,
    .LED_On = {255, 0, 0},
    .LED_Off = {128, 0, 0},
    .Width = 1050,
    .Height = 321,
    .Pitch = 48,
    .Left = 33,
    .Row_Top = Row_Top,
    .Key_Height = 40,
    .Key_Colour = Black,
    .Panel_Colour = Gray,
    .Legend_Pixels = 9,
    .Labels = Labels,
    .Display_Width = 16,
    .Display_X = 797,
    .Display_Y = 6,
    .Display_W = 220,
    .Display_H = 30,
    .Fills_Storage_Slots = true,
    .Shows_UI_Node = false,
};
