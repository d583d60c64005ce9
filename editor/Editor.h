// The editing engine behind every source page: a cursor, a working copy of the cursor's line,
// a selection and a view onto a character window. It knows nothing of keys, menus, files or
// undo; it never raises errors but refuses and sends a numbered notification to its two
// listeners. Lines and columns count from 1; the line after the last is the end-of-buffer
// line, where the cursor stands after Bottom.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "editor/Character_Window.h"
#include "editor/Line_Buffer.h"

// Option bits.
inline constexpr int32_t eds_SubWindow = 1;
inline constexpr int32_t eds_ScrollOnRedraw = 2;
inline constexpr int32_t eds_CursorBound = 4;
inline constexpr int32_t eds_AutoIndent = 16;
inline constexpr int32_t eds_NoTabs = 64;
inline constexpr int32_t eds_NoCursorWrap = 128;
inline constexpr int32_t eds_Case_Sensitive = 256;

// Notification codes.
inline constexpr int32_t edn_Memory = 1;
inline constexpr int32_t edn_Top = 2;
inline constexpr int32_t edn_Bottom = 3;
inline constexpr int32_t edn_Length = 4;
inline constexpr int32_t edn_NotFound = 5;
inline constexpr int32_t edn_NoSelection = 6;
inline constexpr int32_t edn_Selection = 7;
inline constexpr int32_t edn_Position = 8;
inline constexpr int32_t edn_Modify = 9;
inline constexpr int32_t edn_LineCount = 10;
inline constexpr int32_t edn_Scroll = 11;
inline constexpr int32_t edn_Frozen = 12;

// The cursor never passes this display column.
inline constexpr int32_t Max_Display_Column = Max_Line_Length + 1;

struct Anchor_Type {
    int32_t Line = 0;
    int32_t End_Line = 0;
    int32_t Column = 0;
    int32_t P_Column = 0;
    int32_t End_Column = 0;
    int32_t End_P_Column = 0;
};

using tEditor_Notify_Procedure = void (*)(int32_t Code);
using tEditor_Notify_Event = std::function<void(int32_t Code)>;
using Translation_Type = std::array<std::string, 256>;

class tEditor {
public:
    tEditor() { Init(); }
    ~tEditor() { Done(); }
    tEditor(const tEditor&) = delete;
    tEditor& operator=(const tEditor&) = delete;

    // --- set-up and queries
    void Init();
    void Done();
    // Makes Buffer the edited text and hands back the previous one (the caller frees it).
    std::unique_ptr<tLine_Buffer> Set_Buffer(std::unique_ptr<tLine_Buffer> Buffer);
    void Clear(bool Draw);
    void Calculate_Rows(int32_t Height);
    bool At_EOB() const;
    std::string Fetch_Line(int32_t N) const;
    const std::string* Get_Line_Pointer(int32_t N) const;
    void Get_Selection_Range(int32_t& First_Line, int32_t& Final_Line, int32_t& First_Column,
                             int32_t& Final_Column) const;
    bool Something_Selected() const;
    int32_t Tab_Position(int32_t X) const;
    int32_t Screen_To_Text_Column(int32_t Line, int32_t Column);
    int32_t Text_To_Screen_Column(int32_t Line, int32_t Column);
    // The cursor's text line (Screen_Line + Cursor_Row - 1) and the number of lines.
    int32_t Cursor_Line() const { return Screen_Line + Cursor_Row - 1; }
    int32_t Line_Count() const { return File_Root->Last_Line(); }

    // --- cursor movement
    void Cursor_Up();
    void Cursor_Down();
    void Cursor_Left();
    void Cursor_Right();
    void Word_Forward();
    void Word_Backward();
    void EOL();
    void Advance();
    void Top();
    void Bottom();
    void Page_Up();
    void Page_Down();
    // Column is a character index.
    void Position_Cursor(int32_t Line, int32_t Column);
    void Set_Cursor_Row(int32_t R);
    void Set_Cursor_Column(int32_t C);
    void Scroll_Columns(int32_t X);

    // --- editing
    void Insert_Chars(const std::string& S);
    void New_Line();
    void Insert_Blank_Line();
    // Backspace: deletes the character before the cursor.
    void Delete_Char(bool Explicit);
    void Delete_Word();
    void Delete_Current_Line();
    void Delete_Lines(int32_t Start, int32_t Count);
    void Set_Line(int32_t N, const std::string& S);
    void Change_Case();
    void Lowercase_Word();
    void Uppercase_Word();
    // The rest of the word from the cursor and the blanks after it (characters
    // Starting ... Ending - 1); both 0 beyond the end of the line.
    void Word_Range(int32_t& Starting, int32_t& Ending) const;

    // --- selection and blocks
    void Select();
    void Select_Text(int32_t Start_Line, int32_t Start_Column, int32_t End_Column,
                     int32_t End_Line);
    void Freeze_Selection();
    void Unselect();
    void Copy_Text(tLine_Buffer& Paste_Buffer);
    void Delete_Text();
    void Paste(const tLine_Buffer& Paste_Buffer);

    // --- search
    void Search(const std::string& Text, int32_t Start_Line, int32_t Start_Column,
                int32_t& Result_Line, int32_t& Result_Column);
    bool Do_Search(const std::string& Text);

    // --- display
    // Formats S into Logical.
    void Format(const std::string& S);
    void Redraw(int32_t Start_Row = 1);
    void Redraw_Line();
    void Position_Caret();

    // --- steps the operations share
    // Writes the working copy back; false (with edn_Memory) when that cannot be done, and
    // the operation that asked then refuses.
    bool Do_Update();
    void Flag_Changes();
    void Notify(int32_t Code);
    void Adjust();
    void Adjust_EOB();
    void Delete_CRLF();

    // --- state
    Anchor_Type Anchor;
    bool Any_Changes = false;
    int32_t Border = 0;
    bool Changes = false;
    int32_t Cursor_Column = 1;
    int32_t Cursor_Row = 1;
    std::string End_Of_Buffer_String = "[EOB]";
    char End_Of_Line_Character = 4;
    bool Error_Flag = false;
    std::unique_ptr<tLine_Buffer> File_Root;
    bool Forwards = true;
    int32_t Last_Screen_Line = 0;
    std::string Logical;
    int32_t Logical_Column = 1;
    int32_t Physical_Column = 1;
    std::string Logical_Text;
    std::string Physical_Text;
    int32_t Lower_Third_Row = 1;
    int32_t Max_Row = 1;
    int32_t Middle_Row = 1;
    int32_t Upper_Third_Row = 1;
    int32_t Options = 0;
    bool Quiet_Mode = false;
    int32_t Screen_Column = 1;
    int32_t Screen_Line = 1;
    // The character window the engine draws in; deleted by Done.
    Window* Screen_Window = nullptr;
    bool Selection = false;
    bool Selection_Is_Frozen = false;
    int32_t Tab_Size = 8;
    int32_t Text_Height = 16;
    Translation_Type Translation;
    int32_t Window_Height = 0;
    int32_t Window_Width = 0;
    tEditor_Notify_Procedure Notification_Routine = nullptr;
    tEditor_Notify_Event Notification_Routine1;

private:
    std::vector<std::string>& Lines() { return File_Root->Lines; }
    const std::vector<std::string>& Lines() const { return File_Root->Lines; }
    std::string Line_Text(int32_t N) const;
    void Initialize();
    void Load();
    void Put_Row(int32_t R);
    void Put_Column(int32_t C);
    void Put_Screen_Line(int32_t S);
    // Formatted width of the first Count characters of S (one column per position past
    // the end).
    int32_t Width_Of(const std::string& S, int32_t Count) const;
    // Display column of character index P of S.
    int32_t Display_Of(const std::string& S, int32_t P) const;
    // Puts the cursor on character index P of the working copy (display column follows).
    void Place_At(int32_t P);
    void Follow_Goal() { Logical_Column = Cursor_Column; }
    int32_t Window_Columns() const;
    // Moves the cursor to Line (row or view following), loading its working copy.
    void Go_To_Line(int32_t Line);
    bool Open_Line_At_EOB();
    bool Type_Text(const std::string& S);
    void Join_Up();
    void Draw_Row(int32_t Row);
    // Brings the window up to date with the text and the view, painting only what changed.
    void Show();
};
