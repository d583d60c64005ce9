// The Sol-20's key codes and the tables that turn key names into them: names a key of the
// computer's keyboard is mapped to through the key mapper, names the Sol-20 keyboard window
// reports, and the codes the console accepts into its keyboard buffer.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Codes of the Sol-20's special keys.
enum : uint8_t {
    Sol_Mode_Select = 128,
    Sol_Cursor_Left = 129,
    Sol_Clear = 139,
    Sol_Load = 140,
    Sol_Home_Cursor = 142,
    Sol_Cursor_Right = 147,
    Sol_Cursor_Up = 151,
    Sol_Cursor_Down = 154,
    Sol_Del = 95, // the underline character
};

// What a key name stands for.
struct tSol_Key {
    enum tKind {
        Code,    // the character Code
        Break,   // the serial port's BREAK signal, no character
        Nothing, // no character (UPPER CASE, SHIFT LOCK, names nobody knows)
        Local,   // LOCAL: empties the keyboard buffer in local mode, no character
    } Kind = Nothing;
    uint8_t Value = 0;
};

// A name chosen in the key mapper: a one-character name is that character; SPACE, DIVIDE,
// RETURN, DEL, LOAD, LINE FEED, MODE SELECT, HOME CURSOR (and HOME), CLEAR, LEFT, RIGHT, UP,
// DOWN, ESCAPE and TAB their codes; BREAK, LOCAL, UPPER CASE and SHIFT LOCK as their kinds.
// Multi-character names are compared without regard to case.
tSol_Key Mapped_Key(std::string_view Name);

// A name the Sol-20 keyboard window reports: a one-character name is that character; UP,
// DOWN, LEFT, RIGHT, DIVIDE, CLEAR, HOME CURSOR, LOAD and MODE SELECT their codes; BREAK the
// signal; anything else Nothing.
tSol_Key Keyboard_Key(std::string_view Name);

// Whether the console takes Code into its keyboard buffer: control codes 1 to 26, every
// printable character (32 to 126), and the special keys (cursor keys, HOME CURSOR, CLEAR,
// LOAD, MODE SELECT) with TAB, RETURN, ESCAPE and DEL.
bool Accepted_Code(int Code);

// The names of the computer's keys offered to the key mapper, in order.
const std::vector<std::string>& Mapper_Keys();
// The Sol-20 names a key can be mapped to, in order: the characters 33 to 126 without the
// small letters, then SPACE, TAB, ESCAPE, RETURN, LOAD, LINE FEED, MODE SELECT, DIVIDE, HOME,
// CLEAR, DEL, BREAK.
const std::vector<std::string>& Mapper_Targets();
