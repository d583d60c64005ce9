// Trelby: an Apple II keyboard. Four staggered rows and the space bar, gray keys on a cream
// panel, no LEDs. 664 by 247 pixels.
#include "Key_Table.h"

namespace {

using namespace key_table;
using P = tKey_Picture;

// These enumerators are indices into Modifiers in the same order (0, 1, 2), and Latch and Releases
// refer to modifiers by them. They are distinct from the scoped tModifier_Role values of the same
// name.
enum : int8_t { Left_Shift, Right_Shift, Control };

// The two Shift keys latch each on its own.
constexpr tModifier Modifiers[] = {
    {"LEFT_SHIFT", 130, tModifier_Role::Left_Shift, -1},
    {"RIGHT_SHIFT", 131, tModifier_Role::Right_Shift, -1},
    {"CONTROL", 132, tModifier_Role::Ctrl, -1},
};

// Modifier indices given as Releases_After_Character, listed right Shift first, then left Shift,
// then Control.
constexpr int8_t Releases[] = {Right_Shift, Left_Shift, Control};

// Each entry pairs a legend with a character code: ESC with 27, RETURN with 13, and "BELL G" with
// 'G'.
constexpr tCharacter_Caption Character_Captions[] = {{"ESC", 27}, {"RETURN", 13}, {"BELL G", 'G'}};

// Non-character keys use codes 128 to 133, plus 0 for REPT. Highest_Key_Name below matches the
// largest of them, 133. Codes 130 to 132 carry the same names as the three modifiers.
constexpr tKey_Name Key_Names[] = {
    {0, "REPT"},          {128, "LEFT"},    {129, "RIGHT"}, {130, "LEFT_SHIFT"},
    {131, "RIGHT_SHIFT"}, {132, "CONTROL"}, {133, "RESET"},
};

// Positions are in quarters of the 46-pixel pitch as {X, row, width}, and plain keys sit 4
// quarters apart. Row 1 ends with RETURN at 50 + 5 = 55 quarters, which is (2530 + 2) / 4 + 16 =
// 649 pixels inside the 664-pixel panel. The space bar spans quarters 12 to 44, which is pixels
// 154 to 522.
constexpr tKey_Definition Keys[] = {
    // Row 0.
    Char("! 1", {0, 0}),
    Char("\" 2", {4, 0}),
    Char("# 3", {8, 0}),
    Char("$ 4", {12, 0}),
    Char("% 5", {16, 0}),
    Char("& 6", {20, 0}),
    Char("' 7", {24, 0}),
    Char("( 8", {28, 0}),
    Char(") 9", {32, 0}),
    Char("0", {36, 0}),
    Char("* :", {40, 0}),
    Char("= -", {44, 0}),
    Named("RESET", 133, {48, 0}),
    // Row 1.
    Char("ESC", {0, 1, 6}, "Escape_Button"),
    Char("Q", {6, 1}),
    Char("W", {10, 1}),
    Char("E", {14, 1}),
    Char("R", {18, 1}),
    Char("T", {22, 1}),
    Char("Y", {26, 1}),
    Char("U", {30, 1}),
    Char("I", {34, 1}),
    Char("O", {38, 1}),
    Char("@ P", {42, 1}),
    Named("REPT", 0, {46, 1}),
    Char("RETURN", {50, 1, 5}, "Return_Button"),
    // Row 2.
    Latch("CTRL", Control, {0, 2, 7}, "Control_Button"),
    Char("A", {7, 2}),
    Char("S", {11, 2}),
    Char("D", {15, 2}),
    Char("F", {19, 2}),
    Char("BELL G", {23, 2}),
    Char("H", {27, 2}),
    Char("J", {31, 2}),
    Char("K", {35, 2}),
    Char("L", {39, 2}),
    Char("+ ;", {43, 2}),
    Named("", 128, {47, 2}, "Left_Button", P::Left),
    Named("", 129, {51, 2}, "Right_Button", P::Right),
    // Row 3.
    Latch("SHIFT", Left_Shift, {0, 3, 9}, "Left_Shift_Button"),
    Char("Z", {9, 3}),
    Char("X", {13, 3}),
    Char("C", {17, 3}),
    Char("V", {21, 3}),
    Char("B", {25, 3}),
    Char("^ N", {29, 3}),
    Char("M", {33, 3}),
    Char("< ,", {37, 3}),
    Char("> .", {41, 3}),
    Char("? /", {45, 3}),
    Latch("SHIFT", Right_Shift, {49, 3, 6}, "Right_Shift_Button"),
    // Row 4: the space bar.
    Char("", {12, 4, 32}, "Space_Button"),
};

// Rows start 46 pixels apart and keys are 44 high, leaving a 2-pixel gap. The last row ends at 194
// + 44 = 238, within the panel's height of 247.
constexpr int16_t Row_Top[] = {10, 56, 102, 148, 194};

} // namespace

// Only the first three error texts are used. The zero LED colours go unused because there are no
// LEDs, and a Display_Width of 0 means the window creates no set-up display.
const tKeyboard_Family Trelby_Family = {
    .Device = {.Name = "Apple II Keyboard",
               .Type = Component_Type_Keyboard,
               .Facility = VUX_Library_Facility,
               .Invalid_Component = Keyboard_Invalid_Component,
               .Component_Not_Found = Keyboard_Component_Not_Found,
               .Peers = tPeers::Many},
    .Title = "Apple II Keyboard",
    .Error_Name = "Apple II Keyboard",
    .Error_Texts = std::span<const char* const>(Error_Texts).first(3),
    .Keys = Keys,
    .Modifiers = Modifiers,
    .Releases_After_Character = Releases,
    .Character_Captions = Character_Captions,
    .Upper_Case_Caption = false,
    .Key_Names = Key_Names,
    .Highest_Key_Name = 133,
    .LEDs = {},
    .Upper_Case_LED_Names = false,
    .LED_On = {0, 0, 0},
    .LED_Off = {0, 0, 0},
    .Width = 664,
    .Height = 247,
    .Pitch = 46,
    .Left = 16,
    .Row_Top = Row_Top,
    .Key_Height = 44,
    .Key_Colour = Gray,
    .Panel_Colour = Cream,
    .Legend_Pixels = 11,
    .Labels = {},
    .Display_Width = 0,
    .Display_X = 0,
    .Display_Y = 0,
    .Display_W = 0,
    .Display_H = 0,
    .Fills_Storage_Slots = false,
    .Shows_UI_Node = true,
};
