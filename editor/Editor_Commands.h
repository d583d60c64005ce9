// What an editor panel does with keys, the mouse and undo, without a widget: the key
// commands (single keys and the Ctrl+K, Ctrl+O and Ctrl+Q prefixes), mouse selection, and
// the undo log that records every command as a transaction. The panel widget turns Qt
// events into the calls below; editor_replay and the tests call them directly. The window
// around the panel is reached only through TEditor_Owner.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "editor/Editor.h"
#include "editor/Operation_Logger.h"

// Keys: letters and digits by their upper-case character code, the others below.
inline constexpr int32_t Key_None = 0;
inline constexpr int32_t Key_Shift = 0x1000;
inline constexpr int32_t Key_Control = 0x1001;
inline constexpr int32_t Key_Alt = 0x1002;
inline constexpr int32_t Key_End = 0x1003;
inline constexpr int32_t Key_Home = 0x1004;
inline constexpr int32_t Key_Arrow_Up = 0x1005;
inline constexpr int32_t Key_Arrow_Down = 0x1006;
inline constexpr int32_t Key_Arrow_Left = 0x1007;
inline constexpr int32_t Key_Arrow_Right = 0x1008;
inline constexpr int32_t Key_Page_Down = 0x1009;
inline constexpr int32_t Key_Page_Up = 0x100A;
inline constexpr int32_t Key_Delete = 0x100B;
inline constexpr int32_t Key_Enter = 0x100C;
inline constexpr int32_t Key_Tab = 0x100D;
inline constexpr int32_t Key_Backspace = 0x100E;
inline constexpr int32_t Key_Escape = 0x100F;
inline constexpr int32_t Key_Insert = 0x1010;
inline constexpr int32_t Key_Other = 0x1FFF;

// One key press: the key, the modifiers held, and the character it types (-1 when none).
struct tKey_Stroke {
    int32_t Key = Key_None;
    bool Shift = false;
    bool Ctrl = false;
    bool Alt = false;
    int32_t Character = -1;
};

// The character a key types: Ctrl with a letter gives its control code (letter - 64),
// Backspace 8, Tab 9, Enter 13, Escape 27; keys that move or delete type nothing, nor do
// Ctrl with another key and Alt without Ctrl (menu keys). Otherwise it is Text, what the
// keyboard reported (one Latin-1 character), if any.
int32_t Character_Of(int32_t Key, bool Ctrl, bool Alt, const std::string& Text);

// Reads a key written as Qt's portable text ("Ctrl+K", "Shift+Down", "Return", "x");
// false when it is not a key this editor knows.
bool Parse_Key_Stroke(const std::string& Text, tKey_Stroke& Stroke);

// The window around a panel.
class TEditor_Owner {
public:
    virtual ~TEditor_Owner() = default;
    // Engine notifications, and 0 when the window should refresh its menus and status.
    virtual void Notify(int32_t Code) = 0;
    // Opens Name (a word of the text) in a page of its own.
    virtual void Open_File(const std::string& Name) = 0;
    virtual void Include_File() = 0;
    virtual void Save_File() = 0;
    virtual void Find() = 0;
    virtual void Replace() = 0;
    // The window's undo (Ctrl+Z); normally it calls the panel's Undo.
    virtual void Undo() = 0;
    // The window's key hook, asked first for every key: true when it took the key.
    virtual bool Key_Down(const tKey_Stroke&) { return false; }
    virtual void Focus_Gained() {}
    // "&Undo" is to be enabled or not, the modified mark shown or not.
    virtual void Undo_State(bool Can_Undo, bool Modified) = 0;
};

class TEditor_Commands {
public:
    explicit TEditor_Commands(TEditor_Owner* Owner = nullptr);
    virtual ~TEditor_Commands();
    TEditor_Commands(const TEditor_Commands&) = delete;
    TEditor_Commands& operator=(const TEditor_Commands&) = delete;

    void Set_Owner(TEditor_Owner* Owner) { _Owner = Owner; }
    // What a panel does at creation: no end-of-buffer mark, a space where a window edge cuts
    // a line, and the preferences in force.
    void Set_Up_As_Panel();
    // Options from the preferences below: eds_AutoIndent and eds_NoCursorWrap as they are.
    void Set_Preferences();

    // --- keys
    // A whole key press: the owner's hook, then both stages.
    void Key_Press(const tKey_Stroke& Key);
    // Stage 1 on the key and modifiers; true when the key was handled.
    bool Key_Down(const tKey_Stroke& Key);
    // Stage 2 on one character.
    void Character(int32_t C);
    bool Prefix_Pending() const { return Control_K || Control_O || Control_Q; }
    // The keys a window shortcut must not take from the panel: the prefixes themselves and
    // whatever completes a pending one.
    bool Wants_Key(const tKey_Stroke& Key) const;

    // --- mouse, in pixels of the panel
    void Mouse_Down(int32_t X, int32_t Y, bool Shift);
    // True when the pointer is outside the panel during a drag: the caller repeats
    // Auto_Scroll_Step 200 ms later.
    bool Mouse_Move(int32_t X, int32_t Y, bool Button_Held);
    void Mouse_Up();
    void Double_Click(int32_t X, int32_t Y);
    // One drag step at the pointer's last position; true while the pointer stays outside.
    bool Auto_Scroll_Step();

    // --- commands
    void Insert(const std::string& S);
    void Delete();
    void Delete_Forward();
    void Delete_Word();
    void Delete_Line();
    // True when something was selected (and is now deleted).
    bool Delete_Current_Selection();
    void Delete_Text();
    void Indent();
    void Outdent();
    void Lowercase_Word();
    void Uppercase_Word();
    void Change_Case();
    void Cursor_Save(bool New_Transaction);
    void Start_Selection();
    void Cancel_Selection();
    void Select_Text(int32_t Start_Line, int32_t Start_Column, int32_t End_Column,
                     int32_t End_Line);
    std::string Get_Current_Word() const;
    void Select_Current_Word();
    void Bring_Into_View();
    void Handle_Horizontal();
    void Synchronize_Caret_To_XY(int32_t X, int32_t Y);
    // Reads file Path as the text; false (text unchanged) when it cannot be read.
    bool Open(const std::string& Path);
    // Pastes Buffer at the cursor as one undoable step (file inclusion, clipboard, replace).
    void Insert_Buffer(const tLine_Buffer& Buffer);
    // Text with CR LF, LF or CR line ends, pasted as by Insert_Buffer.
    void Insert_Text(const std::string& Text);
    void Position_Cursor(int32_t Line, int32_t Column);
    bool Search(const std::string& X, bool Case_Sensitive);
    // Undoes the newest transaction; with the log then empty (and nothing dropped from it)
    // the text counts as unmodified.
    void Undo();
    // After saving: the log is emptied and the text is unmodified.
    void Mark_Saved();

    bool Can_Undo() const { return !Undo_List.Empty(); }
    bool Modified() const { return Editor.Any_Changes || Editor.Changes; }
    // Tells the owner when "&Undo" or the modified mark changed.
    void Report_State();

    bool Control_K = false;
    bool Control_O = false;
    bool Control_Q = false;
    tEditor Editor;
    bool Mouse_Selection = false;
    TOperation_Logger Undo_List;
    // Editor preferences: a cancelled selection is frozen instead of dropped; typing does
    // not replace the selection.
    bool Persistent_Selection = false;
    bool Inactive_Selection = false;
    bool Auto_Indentation = true;
    bool Bounded_Caret = false;
    bool Sub_Window = false;
    bool Tab_Processing = true;
    bool Wrap_Caret = false;

protected:
    TEditor_Owner* Owner() const { return _Owner; }

private:
    friend struct tUndo_Steps;
    // A stretch of lines before and after a command, to find what it really changed.
    struct tSnapshot {
        int32_t First = 1;
        std::vector<std::string> Lines;
        int32_t Count = 0;
        int32_t Line = 1;
        int32_t Column = 1;
        bool Changes = false;
        bool Any_Changes = false;
    };
    tSnapshot Take(int32_t Before, int32_t After) const;
    // Logs what the command between Before and now inserted or removed.
    void Log_Change(const tSnapshot& Before, bool Removal, bool With_Movement);
    void Owner_Notify(int32_t Code);
    void After_Key();
    void Shift_Rule(bool Shift);
    void Move_Key(const tKey_Stroke& K);
    bool Prefix_Command(int32_t Letter);
    void Drag_Step(int32_t X, int32_t Y);
    bool Outside(int32_t X, int32_t Y) const;
    void Line_Shift(bool Indenting);
    void Word_Case(bool Upper);
    void Go_To_Row_Of(int32_t Line);

    TEditor_Owner* _Owner = nullptr;
    int32_t _Pointer_X = 0;
    int32_t _Pointer_Y = 0;
    bool _Button_Down = false;
    bool _Reported = false;
    bool _Reported_Undo = false;
    bool _Reported_Modified = false;
};
