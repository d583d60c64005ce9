// The editing engine: cursor movement, the working copy and its write-back, typing, joining
// and splitting lines, selections and blocks, search, and drawing into the character window.
#include "editor/Editor.h"

#include <algorithm>
#include <new>

#include "foundation/Edit.h"

namespace {

// Word scanning stops at a space or a tab, but the skip over the gap after a word passes only
// spaces.
bool Is_Blank(char C) { return C == ' ' || C == '\t'; }

// Only ASCII letters change; every other byte is returned as it is.
char Flip_Case(char C) {
    if (C >= 'A' && C <= 'Z') return static_cast<char>(C - 'A' + 'a');
    if (C >= 'a' && C <= 'z') return static_cast<char>(C - 'a' + 'A');
    return C;
}

// Set_Line stores text through this, so no stored line is longer than Max_Line_Length.
std::string Cut(const std::string& S) {
    return S.size() > Max_Line_Length ? S.substr(0, Max_Line_Length) : S;
}

// Calculate_Rows takes only the height of this sample's extent as the row height.
const char* Row_Height_Sample = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz1234567890";

} // namespace

// ---------------------------------------------------------------------------------------
// Set-up

void tEditor::Initialize() {
    // Width_Of and Format measure a code by the length of its entry, so an entry longer than one
    // character would widen the displayed line.
    for (int C = 0; C < 256; ++C)
        Translation[C] = std::string(1, static_cast<char>(C));
    // Every code takes one cell: the ones the character window would act on, and the other
    // control codes, show as the placeholder.
    for (int C = 0; C < 32; ++C)
        Translation[C] = std::string(1, static_cast<char>(Placeholder_Character));
    Translation[127] = std::string(1, static_cast<char>(Placeholder_Character));
    Translation[254] = std::string(1, static_cast<char>(Placeholder_Character));
    Border = 0;
    // Draw_Row shows this text on the row after the last line. A nonzero End_Of_Line_Character
    // turns on Format's edge marks.
    End_Of_Buffer_String = "[EOB]";
    End_Of_Line_Character = 4;
    Quiet_Mode = false;
    Tab_Size = 8;
    Any_Changes = Changes = Selection = Selection_Is_Frozen = Error_Flag = false;
    Forwards = true;
    Screen_Line = Screen_Column = Cursor_Row = Cursor_Column = 1;
    Physical_Column = Logical_Column = 1;
    Last_Screen_Line = 0;
    Notification_Routine = nullptr;
    Notification_Routine1 = nullptr;
    Options = 0;
    Physical_Text.clear();
    Logical_Text.clear();
    Logical.clear();
    Anchor = Anchor_Type{};
    // A fresh, empty line buffer, so the cursor starts on the end-of-buffer line.
    File_Root = std::make_unique<tLine_Buffer>();
}

void tEditor::Init() { Initialize(); }

// The callbacks are cleared first so that shutting down reports nothing. The buffer is emptied
// without drawing, and then the character window is freed.
void tEditor::Done() {
    Notification_Routine = nullptr;
    Notification_Routine1 = nullptr;
    if (File_Root) Clear(false);
    if (Screen_Window != nullptr) {
        Delete_Window(Screen_Window);
        Screen_Window = nullptr;
    }
}

std::unique_ptr<tLine_Buffer> tEditor::Set_Buffer(std::unique_ptr<tLine_Buffer> Buffer) {
    Calculate_Rows(Window_Height);
    if (!Buffer) Buffer = std::make_unique<tLine_Buffer>();
    std::swap(File_Root, Buffer);
    Selection = Selection_Is_Frozen = false;
    Screen_Line = 1;
    Put_Row(1);
    Load();
    Place_At(1);
    Follow_Goal();
    Last_Screen_Line = 0;
    Show();
    return Buffer;
}

// Empties the buffer and returns cursor and view to the top; Any_Changes keeps its value. With
// Draw, the window is set to normal video, cleared and redrawn.
void tEditor::Clear(bool Draw) {
    File_Root->Zero();
    Physical_Text.clear();
    Logical_Text.clear();
    Changes = false;
    Selection = Selection_Is_Frozen = false;
    Screen_Line = 1;
    Cursor_Row = 1;
    Cursor_Column = Physical_Column = Logical_Column = 1;
    Last_Screen_Line = 0;
    if (Draw && Screen_Window != nullptr) {
        Set_Window(Screen_Window, 0, 0, -32, 0);
        Clear_Window(Screen_Window);
        Show();
    }
}

// Height is the pixel height given by the caller. The width is the surface's client width from
// Get_Window_Size's second output. A 400-pixel height with 16-pixel rows gives Max_Row 25 and
// Middle_Row 12. The character window is then resized to the new rows and columns.
void tEditor::Calculate_Rows(int32_t Height) {
    Text_Height = 16;
    int32_t Cell_Width = 8;
    Window_Width = 0;
    if (Screen_Window != nullptr) {
        Text_Height = Get_Text_Extent(Screen_Window, Row_Height_Sample) >> 16;
        Cell_Width = Get_Text_Extent(Screen_Window, "W") & 0x7FFF;
        int32_t H = 0;
        Get_Window_Size(Screen_Window, H, Window_Width);
    }
    Text_Height = std::max(1, Text_Height);
    Cell_Width = std::max(1, Cell_Width);
    Window_Height = Height;
    Max_Row = std::max(1, Window_Height / Text_Height);
    if (Screen_Window != nullptr)
        Resize(Screen_Window, Max_Row, std::max(1, Window_Width / Cell_Width));
    Middle_Row = std::max(1, Max_Row / 2);
    // With eds_SubWindow the view scrolls when the cursor leaves the middle band. For 25 rows,
    // Lower_Third_Row is 8 and Upper_Third_Row is 17, each clamped to the far side of Middle_Row.
    // Without it, the band is the whole window.
    if (Options & eds_SubWindow) {
        Lower_Third_Row = Max_Row / 3;
        Upper_Third_Row = Max_Row - Lower_Third_Row;
        Lower_Third_Row = std::max(1, std::min(Lower_Third_Row, Middle_Row));
        Upper_Third_Row = std::min(Max_Row, std::max(Upper_Third_Row, Middle_Row));
    } else {
        Lower_Third_Row = 1;
        Upper_Third_Row = Max_Row;
    }
    Last_Screen_Line = 0;
}

bool tEditor::At_EOB() const { return Cursor_Line() > Line_Count() || Cursor_Line() < 1; }

// Returns the stored text, which lacks any typing still held in the working copy; out of range it
// returns an empty string.
std::string tEditor::Line_Text(int32_t N) const {
    if (N >= 1 && N <= Line_Count()) return Lines()[N - 1];
    return {};
}

// For -1, or the cursor's own line, this returns the working copy, including typing not yet
// written back.
std::string tEditor::Fetch_Line(int32_t N) const {
    if (N == -1 || (N == Cursor_Line() && !At_EOB())) return Physical_Text;
    return Line_Text(N);
}

// Points at the stored text, not the working copy; null out of range.
const std::string* tEditor::Get_Line_Pointer(int32_t N) const {
    if (N >= 1 && N <= Line_Count()) return &Lines()[N - 1];
    return nullptr;
}

void tEditor::Get_Selection_Range(int32_t& First_Line, int32_t& Final_Line,
                                  int32_t& First_Column, int32_t& Final_Column) const {
    First_Line = Anchor.Line;
    First_Column = Anchor.P_Column;
    if (Selection_Is_Frozen) {
        Final_Line = Anchor.End_Line;
        Final_Column = Anchor.End_P_Column - 1;
    } else {
        Final_Line = Cursor_Line();
        Final_Column = Physical_Column - 1;
    }
    // The far end stands before the anchor: swap so the range reads forwards.
    if (Final_Line < First_Line || (Final_Line == First_Line && Final_Column + 1 < First_Column)) {
        std::swap(First_Line, Final_Line);
        const int32_t Far = Final_Column;
        Final_Column = First_Column - 1;
        First_Column = Far + 1;
    }
}

// The range is empty when it sits on one line and ends before it starts. Anchor and cursor both at
// column 10 give FC 10 and LC 9.
bool tEditor::Something_Selected() const {
    if (!Selection) return false;
    int32_t FL, LL, FC, LC;
    Get_Selection_Range(FL, LL, FC, LC);
    return FL != LL || LC >= FC;
}

// Returns the 1-based column just after the next tab stop past display width X - 1. With Tab_Size
// 8, X = 1 and X = 8 both give 9, and X = 9 gives 17. A Tab_Size under 1 counts as 1.
int32_t tEditor::Tab_Position(int32_t X) const {
    const int32_t T = std::max(1, Tab_Size);
    return ((X + T - 1) / T) * T + 1;
}

// Writes back the working copy first so that Line_Text sees it. The end-of-buffer line has empty
// text, so there a column maps to itself.
int32_t tEditor::Text_To_Screen_Column(int32_t Line, int32_t Column) {
    Do_Update();
    if (Column <= 0) return 1;
    Line = std::clamp(Line, 1, Line_Count() + 1);
    return Display_Of(Line_Text(Line), Column);
}

// Returns the first character count whose width reaches Column. In "\tx" with 8-column tabs,
// screen columns 1 ... 8 all map to 1, the tab. Past the text, each further column adds one, so
// for "ab" column 5 gives 5.
int32_t tEditor::Screen_To_Text_Column(int32_t Line, int32_t Column) {
    Do_Update();
    Column = std::max(1, Column);
    Line = std::clamp(Line, 1, Line_Count() + 1);
    const std::string S = Line_Text(Line);
    const int32_t Len = static_cast<int32_t>(S.size());
    for (int32_t N = 0; N <= Len; ++N)
        if (Width_Of(S, N) >= Column) return N;
    return Column - Width_Of(S, Len) + Len;
}

// ---------------------------------------------------------------------------------------
// Shared steps

void tEditor::Notify(int32_t Code) {
    if (Notification_Routine != nullptr) Notification_Routine(Code);
    if (Notification_Routine1) Notification_Routine1(Code);
}

// Besides marking the working copy changed, this makes the current display column the goal that
// Adjust aims for after the next vertical move.
void tEditor::Flag_Changes() {
    Changes = true;
    Logical_Column = Cursor_Column;
    Notify(edn_Modify);
}

// Writes the working copy into the line store; nothing pending returns true at once. The
// end-of-buffer line has no record, so there the flag is only cleared. Callers that leave the line
// stop when this returns false.
bool tEditor::Do_Update() {
    if (!Changes) return true;
    if (!At_EOB()) {
        try {
            Lines()[Cursor_Line() - 1] = Physical_Text;
        } catch (const std::bad_alloc&) {
            // The working copy stays changed (and the caller refuses to leave the line), so
            // no typing is lost.
            Notify(edn_Memory);
            return false;
        }
    }
    Any_Changes = true;
    Changes = false;
    return true;
}

// Notifies only on a real change; Set_Cursor_Row and Set_Cursor_Column always notify.
void tEditor::Put_Row(int32_t R) {
    if (R == Cursor_Row) return;
    Cursor_Row = R;
    Notify(edn_Position);
}

void tEditor::Put_Column(int32_t C) {
    if (C == Cursor_Column) return;
    Cursor_Column = C;
    Notify(edn_Position);
}

void tEditor::Put_Screen_Line(int32_t S) {
    S = std::max(1, S);
    if (S == Screen_Line) return;
    // The cursor keeps its line: the row compensates.
    const int32_t Line = Cursor_Line();
    Screen_Line = S;
    Put_Row(Line - Screen_Line + 1);
    Notify(edn_Scroll);
}

void tEditor::Set_Cursor_Row(int32_t R) {
    Cursor_Row = R;
    Notify(edn_Position);
}

void tEditor::Set_Cursor_Column(int32_t C) {
    Cursor_Column = C;
    Notify(edn_Position);
}

// Replaces the working copy with the stored line and marks it unchanged. Callers run Do_Update
// first, or pending typing on the old line is dropped. Logical_Text becomes its display form.
void tEditor::Load() {
    Physical_Text = Line_Text(Cursor_Line());
    Changes = false;
    Format(Physical_Text);
    Logical_Text = Logical;
}

// Display width of the first Count characters. A tab jumps to the next stop, and any other code
// adds its entry's length. Adding stops once Max_Line_Length would be passed. Each character asked
// for past the text adds one column. With 8-column tabs, "a\tb" gives 1, then 8, then 9, and Count
// 5 gives 11.
int32_t tEditor::Width_Of(const std::string& S, int32_t Count) const {
    const int32_t Len = static_cast<int32_t>(S.size());
    const int32_t Inside = std::clamp(Count, 0, Len);
    int32_t W = 0;
    for (int32_t I = 0; I < Inside; ++I) {
        const unsigned char C = static_cast<unsigned char>(S[I]);
        if (C == '\t' && !(Options & eds_NoTabs)) {
            W = std::max(W, std::min(Tab_Position(W + 1) - 1, Max_Line_Length));
        } else {
            const int32_t T = static_cast<int32_t>(Translation[C].size());
            if (W + T > Max_Line_Length) break;
            W += T;
        }
    }
    return W + std::max(0, Count - Len);
}

// Display column where character P starts. In "a\tb", P = 3 gives 9.
int32_t tEditor::Display_Of(const std::string& S, int32_t P) const {
    return Width_Of(S, P - 1) + 1;
}

// A position whose display column passes Max_Display_Column is moved left by the excess (3 columns
// over means P - 3). The physical and display columns are then set together.
void tEditor::Place_At(int32_t P) {
    P = std::max(1, P);
    int32_t D = Display_Of(Physical_Text, P);
    if (D > Max_Display_Column) {
        P -= D - Max_Display_Column;
        D = Display_Of(Physical_Text, P);
    }
    Physical_Column = P;
    Put_Column(D);
}

// Without a window, 80 columns are assumed.
int32_t tEditor::Window_Columns() const {
    return Screen_Window != nullptr ? std::max(1, Screen_Window->Columns) : 80;
}

// Places the cursor at the goal display column kept in Logical_Column, after a vertical move. Past
// the text, eds_CursorBound stops at the line's end. Otherwise the cursor goes to a virtual
// column: on "abc" a goal of 7 gives physical 3 + 4 = 7. Inside a tab it lands after the tab: on
// "\tx" a goal of 4 gives physical 2, display 9.
void tEditor::Adjust() {
    const int32_t Goal = std::clamp(Logical_Column, 1, Max_Display_Column);
    const int32_t L_Len = static_cast<int32_t>(Logical_Text.size());
    const int32_t P_Len = static_cast<int32_t>(Physical_Text.size());
    if (Goal > L_Len) {
        if (Options & eds_CursorBound) {
            Physical_Column = P_Len + 1;
            Put_Column(L_Len + 1);
        } else {
            Physical_Column = P_Len + (Goal - L_Len);
            Put_Column(Goal);
        }
        return;
    }
    for (int32_t P = 1; P <= P_Len + 1; ++P) {
        const int32_t W = Width_Of(Physical_Text, P - 1);
        if (W >= Goal - 1) {
            Physical_Column = P;
            Put_Column(W + 1);
            return;
        }
    }
    Place_At(P_Len + 1);
}

void tEditor::Adjust_EOB() {
    const int32_t Before = Screen_Line;
    const int32_t Line = Cursor_Line();
    while (Screen_Line > 1 && Line_Count() < Screen_Line + Max_Row - 2)
        --Screen_Line;
    if (Screen_Line != Before) {
        Put_Row(Line - Screen_Line + 1);
        Notify(edn_Scroll);
    }
}

// Computes the row from the current Screen_Line without scrolling, so the row can fall outside 1
// ... Max_Row until the caller moves the view. It doesn't write back the old line first.
void tEditor::Go_To_Line(int32_t Line) {
    const int32_t Row = Line - Screen_Line + 1;
    Put_Row(Row);
    Load();
}

// ---------------------------------------------------------------------------------------
// Horizontal movement

void tEditor::Cursor_Right() {
    // On the end-of-buffer line this acts as Cursor_Down, which only reports the bottom.
    if (At_EOB()) {
        Cursor_Down();
        return;
    }
    const int32_t Len = static_cast<int32_t>(Physical_Text.size());
    if (Physical_Column <= Len) {
        Place_At(Physical_Column + 1);
        Follow_Goal();
    } else if (Options & eds_NoCursorWrap) {
        if (!(Options & eds_CursorBound) && Cursor_Column < Max_Display_Column) {
            ++Physical_Column;
            Put_Column(Cursor_Column + 1);
            Follow_Goal();
        }
    } else {
        if (!Do_Update()) return;
        Logical_Column = 1;
        Cursor_Down();
        Place_At(1);
        Follow_Goal();
    }
    Show();
}

// At column 1 the cursor wraps to the end of the line above, unless eds_NoCursorWrap is set or
// there is no line above.
void tEditor::Cursor_Left() {
    if (Physical_Column <= 1) {
        if (Options & eds_NoCursorWrap) return;
        if (Cursor_Line() <= 1) {
            Notify(edn_Top);
            return;
        }
        Cursor_Up();
        Place_At(static_cast<int32_t>(Physical_Text.size()) + 1);
        Follow_Goal();
        Show();
        return;
    }
    const int32_t Len = static_cast<int32_t>(Physical_Text.size());
    // In virtual columns without eds_CursorBound it steps back one display column. Otherwise it
    // steps back from at most the end of the text: length 3 at physical 7 gives 3.
    if (Physical_Column > Len + 1 && !(Options & eds_CursorBound)) {
        --Physical_Column;
        Put_Column(Cursor_Column - 1);
    } else {
        Place_At(std::min(Physical_Column, Len + 1) - 1);
    }
    Follow_Goal();
    Show();
}

// Past the text it wraps to the next line's start. Otherwise it passes the rest of the word, then
// the spaces after it. In "ab  cd", from column 1 or from the space at column 3, it lands on
// column 5.
void tEditor::Word_Forward() {
    const int32_t Len = static_cast<int32_t>(Physical_Text.size());
    if (Physical_Column > Len) {
        if (Options & eds_NoCursorWrap) return;
        if (At_EOB()) {
            Notify(edn_Bottom);
            return;
        }
        Logical_Column = 1;
        Cursor_Down();
        Place_At(1);
        Follow_Goal();
        Show();
        return;
    }
    int32_t P = Physical_Column;
    const int32_t From = P;
    if (Physical_Text[P - 1] != ' ')
        while (P <= Len && !Is_Blank(Physical_Text[P - 1]))
            ++P;
    if (P == From) ++P;
    while (P <= Len && Physical_Text[P - 1] == ' ')
        ++P;
    Place_At(P);
    Follow_Goal();
    Show();
}

// At column 1 it behaves as Cursor_Left. Positions past the text count as blank while scanning
// back.
void tEditor::Word_Backward() {
    if (Physical_Column <= 1) {
        Cursor_Left();
        return;
    }
    const int32_t Len = static_cast<int32_t>(Physical_Text.size());
    auto Blank_Or_Beyond = [&](int32_t P) { return P > Len || Is_Blank(Physical_Text[P - 1]); };
    int32_t P = Physical_Column - 1;
    const int32_t From = P;
    while (P > 2 && Blank_Or_Beyond(P))
        --P;
    if (P == From) --P;
    P = std::max(1, P);
    while (P > 1 && (P > Len || Physical_Text[P - 1] != ' '))
        --P;
    Place_At(P);
    Follow_Goal();
    Show();
}

// Already at or past the text's end, it moves down first, so repeated presses walk from line end
// to line end.
void tEditor::EOL() {
    if (At_EOB()) return;
    if (Physical_Column > static_cast<int32_t>(Physical_Text.size())) Cursor_Down();
    Place_At(static_cast<int32_t>(Physical_Text.size()) + 1);
    Follow_Goal();
    Show();
}

// Beginning of the next line. If the view was scrolled sideways, it goes back to the left edge and
// is redrawn in full.
void tEditor::Advance() {
    Cursor_Down();
    Place_At(1);
    Follow_Goal();
    if (Screen_Column > 1) {
        Screen_Column = 1;
        Notify(edn_Scroll);
        Last_Screen_Line = 0;
    }
    Show();
}

// The view's last column never passes display column 256. With 80 columns, Screen_Column stays
// within 1 ... 177.
void tEditor::Scroll_Columns(int32_t X) {
    const int32_t Before = Screen_Column;
    Screen_Column =
        std::clamp(Screen_Column + X, 1, std::max(1, 257 - Window_Columns()));
    Last_Screen_Line = 0;
    if (Screen_Column != Before) Notify(edn_Scroll);
    Redraw(1);
}

// ---------------------------------------------------------------------------------------
// Vertical movement

void tEditor::Cursor_Down() {
    // Write-back comes before the move, and a failure leaves the cursor where it is. The view
    // scrolls one line when the row passes Upper_Third_Row and the end-of-buffer line isn't yet on
    // the last row.
    if (At_EOB()) {
        Notify(edn_Bottom);
        return;
    }
    if (!Do_Update()) return;
    Go_To_Line(Cursor_Line() + 1);
    if (At_EOB()) {
        Physical_Column = 1;
        Put_Column(1);
    } else {
        Adjust();
    }
    if (Cursor_Row > Upper_Third_Row && Screen_Line + Max_Row - 2 < Line_Count())
        Put_Screen_Line(Screen_Line + 1);
    Show();
}

// Scrolls one line when the row is above Lower_Third_Row. The second check makes the line the top
// row if it is still above the window.
void tEditor::Cursor_Up() {
    if (Cursor_Line() <= 1) {
        Notify(edn_Top);
        return;
    }
    if (!Do_Update()) return;
    Go_To_Line(Cursor_Line() - 1);
    Adjust();
    if (Cursor_Row < Lower_Third_Row && Screen_Line > 1) Put_Screen_Line(Screen_Line - 1);
    if (Cursor_Row < 1) Put_Screen_Line(Cursor_Line());
    Show();
}

void tEditor::Page_Down() {
    if (At_EOB()) return;
    if (!Do_Update()) return;
    const int32_t Line = Cursor_Line();
    const int32_t Steps = std::min(std::max(1, Max_Row - 1), Line_Count() + 1 - Line);
    const int32_t Target = Line + Steps;
    Go_To_Line(Target);
    if (Cursor_Row > Middle_Row && Line_Count() > Max_Row - 1) {
        int32_t S = Target - Middle_Row + 1;
        S = std::min(S, Line_Count() - Max_Row + 2);
        S = std::max(S, Screen_Line);
        Put_Screen_Line(S);
        Last_Screen_Line = 0;
    }
    if (At_EOB()) {
        Physical_Column = 1;
        Put_Column(1);
    } else {
        Adjust();
    }
    Show();
}

void tEditor::Page_Up() {
    if (Cursor_Row == 1 && Screen_Line == 1) return;
    if (!Do_Update()) return;
    const int32_t Line = Cursor_Line();
    if (Line <= Max_Row) {
        Put_Screen_Line(1);
        Go_To_Line(1);
    } else {
        const int32_t Target = std::max(1, Line - std::max(1, Max_Row - 1));
        Go_To_Line(Target);
        if (Cursor_Row < Middle_Row && Screen_Line > 1) {
            Put_Screen_Line(Target - Middle_Row + 1);
        }
        if (Cursor_Row < 1) Put_Screen_Line(Target);
    }
    Last_Screen_Line = 0;
    if (At_EOB()) {
        Physical_Column = 1;
        Put_Column(1);
    } else {
        Adjust();
    }
    Show();
}

// Screen_Line is set before Go_To_Line so the cursor lands on row 1.
void tEditor::Top() {
    if (!Do_Update()) return;
    const bool Moved_View = Screen_Line != 1 || Screen_Column != 1;
    Screen_Line = 1;
    Screen_Column = 1;
    Go_To_Line(1);
    Place_At(1);
    Follow_Goal();
    if (Moved_View) {
        Notify(edn_Scroll);
        Last_Screen_Line = 0;
    }
    Show();
}

// If the end-of-buffer line is out of view, the view is set to put it on the last row: with 100
// lines and 25 rows, Screen_Line becomes 77.
void tEditor::Bottom() {
    if (!Do_Update()) return;
    const int32_t End = Line_Count() + 1;
    const int32_t Before_Line = Screen_Line, Before_Column = Screen_Column;
    if (End > Screen_Line + Max_Row - 1 || End < Screen_Line)
        Screen_Line = std::max(1, Line_Count() - Max_Row + 2);
    Screen_Column = 1;
    Go_To_Line(End);
    Physical_Column = 1;
    Put_Column(1);
    Follow_Goal();
    if (Screen_Line != Before_Line || Screen_Column != Before_Column) {
        Notify(edn_Scroll);
        Last_Screen_Line = 0;
    }
    Show();
}

void tEditor::Position_Cursor(int32_t Line, int32_t Column) {
    if (!Do_Update()) return;
    Column = std::clamp(Column, 1, Max_Display_Column);
    Line = std::clamp(Line, 1, Line_Count() + 1);
    int32_t S = Screen_Line;
    if (!(Options & eds_SubWindow)) {
        if (Line >= S + Max_Row) S = Line - Max_Row + 1;
        if (Line < S) S = Line;
    } else {
        if (Line >= S + Upper_Third_Row) {
            S = Line - Middle_Row;
            S = std::min(S, Line_Count() - Max_Row + 2);
        }
        if (Line < S + Lower_Third_Row) S = Line - Middle_Row;
    }
    S = std::max(1, S);
    if (S != Screen_Line) {
        Screen_Line = S;
        Notify(edn_Scroll);
        Last_Screen_Line = 0;
    }
    Go_To_Line(Line);
    if (Options & eds_CursorBound)
        Column = std::min(Column, static_cast<int32_t>(Physical_Text.size()) + 1);
    Place_At(Column);
    Follow_Goal();
    Show();
}

// ---------------------------------------------------------------------------------------
// Typing, splitting and joining

bool tEditor::Open_Line_At_EOB() {
    const int32_t Before = Line_Count();
    New_Line();
    if (Line_Count() == Before) return false;
    Cursor_Up();
    Flag_Changes();
    return true;
}

// A cursor past the text is filled up to with spaces. The length check includes them, and a line
// that would grow too long is refused. Everything is built in Typed, so a failed allocation leaves
// the working copy as it was. With "ab" and the cursor at display column 5, typing "X" gives "ab
// X", and the cursor ends after X.
bool tEditor::Type_Text(const std::string& S) {
    if (At_EOB() && !Open_Line_At_EOB()) return false;
    const int32_t Pad =
        std::max<int32_t>(0, Cursor_Column - 1 - static_cast<int32_t>(Logical_Text.size()));
    if (Physical_Text.size() + Pad + S.size() > static_cast<size_t>(Max_Line_Length)) {
        Notify(edn_Length);
        return false;
    }
    std::string Typed;
    size_t At = 0;
    try {
        Typed = Physical_Text;
        Typed.append(Pad, ' ');
        At = std::min<size_t>(Physical_Column - 1, Typed.size());
        Typed.insert(At, S);
    } catch (const std::bad_alloc&) {
        Notify(edn_Memory);
        return false;
    }
    Physical_Text = std::move(Typed);
    Changes = true;
    Format(Physical_Text);
    Logical_Text = Logical;
    Place_At(static_cast<int32_t>(At + S.size()) + 1);
    Follow_Goal();
    return true;
}

// Only "\r" splits the line. With eds_AutoIndent, the leading blanks of the line are captured
// before the split and typed onto the new line. The recursion ends because the indent is never
// "\r".
void tEditor::Insert_Chars(const std::string& S) {
    Flag_Changes();
    if (S != "\r") {
        Type_Text(S);
        Show();
        return;
    }
    std::string Indent;
    if (Options & eds_AutoIndent) {
        for (char C : Physical_Text) {
            if (C == ' ' || (C == '\t' && !(Options & eds_NoTabs)))
                Indent += C;
            else
                break;
        }
    }
    New_Line();
    if ((Options & eds_AutoIndent) && !Indent.empty()) Insert_Chars(Indent);
    Show();
}

// Full tells whether the view can't show one more line without scrolling. The head stays on the
// cursor's line and the tail becomes the next line and the new working copy. The working copy
// counts as saved because both halves are stored. The cursor moves down a row unless it is on the
// last row, or at or below the middle row of a full view; in those cases the view scrolls instead.
void tEditor::New_Line() {
    const int32_t Line = Cursor_Line();
    const bool Full = Line_Count() + 1 >= Screen_Line + Max_Row - 1;
    try {
        if (At_EOB()) {
            Lines().emplace_back();
            Physical_Text.clear();
        } else {
            // Every allocation comes before the text changes, so a failure changes nothing.
            const size_t Cut_At = std::min<size_t>(Physical_Column - 1, Physical_Text.size());
            std::string Head = Physical_Text.substr(0, Cut_At);
            std::string Rest = Physical_Text.substr(Cut_At);
            std::string Copy = Rest;
            Lines().reserve(Lines().size() + 1);
            Lines().insert(Lines().begin() + Line, std::move(Rest));
            Lines()[Line - 1] = std::move(Head);
            Any_Changes = true;
            Physical_Text = std::move(Copy);
        }
    } catch (const std::bad_alloc&) {
        Notify(edn_Memory);
        return;
    }
    Notify(edn_LineCount);
    Changes = false;
    if (Cursor_Row + 1 <= Max_Row && (Cursor_Row < Middle_Row || !Full))
        Put_Row(Cursor_Row + 1);
    else {
        ++Screen_Line;
        Notify(edn_Scroll);
    }
    Format(Physical_Text);
    Logical_Text = Logical;
    Physical_Column = 1;
    Put_Column(1);
    Follow_Goal();
    Show();
}

// After the split, the cursor returns to its old line and column, leaving the tail on a new line
// below.
void tEditor::Insert_Blank_Line() {
    const int32_t Line = Cursor_Line();
    const int32_t Column = Cursor_Column;
    Insert_Chars("\r");
    Position_Cursor(Line, Column);
}

// The caller supplies the joined text; this only removes the record and moves the view. The cursor
// ends on Line - 1. When the view scrolls, the row already points there, so Put_Row is needed only
// when Screen_Line was already 1.
void tEditor::Delete_CRLF() {
    // The cursor's line joins the one above: its record goes, the view follows.
    // On the end-of-buffer line the empty last line is the one that goes.
    const int32_t Line = Cursor_Line();
    if (Line <= Line_Count())
        Lines().erase(Lines().begin() + (Line - 1));
    else if (Line_Count() > 0)
        Lines().pop_back();
    Notify(edn_LineCount);
    if (Cursor_Row <= 1 || (Screen_Line > 1 && Line_Count() < Screen_Line + Max_Row - 2)) {
        Screen_Line = std::max(1, Screen_Line - 1);
        Notify(edn_Scroll);
        if (Cursor_Line() != Line - 1) Put_Row(Line - 1 - Screen_Line + 1);
    } else {
        Put_Row(Cursor_Row - 1);
    }
}

// Upper refers into the line store and is read only before Delete_CRLF erases a record. The joined
// text becomes the unsaved working copy of the upper line, and the cursor lands at the join: "abc"
// + "de" puts it on column 4, the 'd'.
void tEditor::Join_Up() {
    try {
        const int32_t Line = Cursor_Line();
        if (Line <= 1) {
            Notify(edn_Top);
            return;
        }
        const std::string& Upper = Lines()[Line - 2];
        if (Upper.size() + Physical_Text.size() > static_cast<size_t>(Max_Line_Length)) {
            Notify(edn_Length);
            return;
        }
        const int32_t Upper_Length = static_cast<int32_t>(Upper.size());
        std::string Merged = Upper + Physical_Text;
        const bool Was_EOB = At_EOB();
        Delete_CRLF();
        if (Was_EOB) {
            // The empty last line went; the cursor stays on the end-of-buffer line.
            Physical_Text.clear();
            Changes = false;
            Logical_Text.clear();
            Physical_Column = 1;
            Put_Column(1);
            Follow_Goal();
            return;
        }
        Physical_Text = std::move(Merged);
        Changes = true;
        Format(Physical_Text);
        Logical_Text = Logical;
        Place_At(Upper_Length + 1);
        Follow_Goal();
    } catch (const std::bad_alloc&) {
        Notify(edn_Memory);
    }
}

// Works as a backspace. At column 1 it joins the line above, except on the end-of-buffer line
// after a non-empty last line, where it only moves to that line's end. Past the text without
// eds_CursorBound it only steps left. With eds_CursorBound it erases the text's last character.
void tEditor::Delete_Char(bool) {
    Flag_Changes();
    if (Physical_Column <= 1) {
        if (At_EOB()) {
            if (Line_Count() == 0) {
                Notify(edn_Top);
            } else if (!Lines().back().empty()) {
                Go_To_Line(Line_Count());
                Place_At(static_cast<int32_t>(Physical_Text.size()) + 1);
                Follow_Goal();
                if (Cursor_Row < 1) Put_Screen_Line(Cursor_Line());
            } else {
                Join_Up();
            }
        } else {
            Join_Up();
        }
        Show();
        return;
    }
    const int32_t Len = static_cast<int32_t>(Physical_Text.size());
    if (Physical_Column <= Len + 1 || (Options & eds_CursorBound)) {
        const int32_t P = std::min(Physical_Column, Len + 1);
        Physical_Text.erase(P - 2, 1);
        Format(Physical_Text);
        Logical_Text = Logical;
        Place_At(P - 1);
    } else {
        --Physical_Column;
        Put_Column(Cursor_Column - 1);
    }
    Follow_Goal();
    Show();
}

// ---------------------------------------------------------------------------------------
// Words and lines

void tEditor::Word_Range(int32_t& Starting, int32_t& Ending) const {
    const int32_t Len = static_cast<int32_t>(Physical_Text.size());
    if (Physical_Column > Len) {
        Starting = Ending = 0;
        return;
    }
    Starting = Ending = Physical_Column;
    if (!Is_Blank(Physical_Text[Ending - 1]))
        while (Ending <= Len && !Is_Blank(Physical_Text[Ending - 1]))
            ++Ending;
    if (Ending == Starting) ++Ending;
    while (Ending <= Len && Physical_Text[Ending - 1] == ' ')
        ++Ending;
}

// Past the text, Cursor_Right wraps to the next line's start (with the default options), and the
// backspace then joins that line up.
void tEditor::Delete_Word() {
    int32_t Starting, Ending;
    Word_Range(Starting, Ending);
    if (Starting == 0) {
        Cursor_Right();
        Delete_Char(false);
        return;
    }
    Physical_Text.erase(Starting - 1, Ending - Starting);
    Format(Physical_Text);
    Logical_Text = Logical;
    Flag_Changes();
    Show();
}

// Takes the word under the cursor, or the next word after blanks. With "foo BAR" and the cursor on
// 'A', columns 5 ... 7 become "bar". Only 'A' ... 'Z' are changed.
void tEditor::Lowercase_Word() {
    const int32_t Len = static_cast<int32_t>(Physical_Text.size());
    if (Physical_Column > Len + 1) return;
    int32_t Start = Physical_Column;
    if (Start <= Len && !Is_Blank(Physical_Text[Start - 1])) {
        while (Start > 1 && !Is_Blank(Physical_Text[Start - 2]))
            --Start;
    } else {
        while (Start <= Len && Is_Blank(Physical_Text[Start - 1]))
            ++Start;
    }
    int32_t End = Start;
    while (End <= Len && !Is_Blank(Physical_Text[End - 1]))
        ++End;
    if (End == Start) return;
    for (int32_t I = Start; I < End; ++I) {
        char& C = Physical_Text[I - 1];
        if (C >= 'A' && C <= 'Z') C = Flip_Case(C);
    }
    Format(Physical_Text);
    Logical_Text = Logical;
    Flag_Changes();
    Show();
}

// Same word choice as Lowercase_Word, changing only 'a' ... 'z'.
void tEditor::Uppercase_Word() {
    const int32_t Len = static_cast<int32_t>(Physical_Text.size());
    if (Physical_Column > Len + 1) return;
    int32_t Start = Physical_Column;
    if (Start <= Len && !Is_Blank(Physical_Text[Start - 1])) {
        while (Start > 1 && !Is_Blank(Physical_Text[Start - 2]))
            --Start;
    } else {
        while (Start <= Len && Is_Blank(Physical_Text[Start - 1]))
            ++Start;
    }
    int32_t End = Start;
    while (End <= Len && !Is_Blank(Physical_Text[End - 1]))
        ++End;
    if (End == Start) return;
    for (int32_t I = Start; I < End; ++I) {
        char& C = Physical_Text[I - 1];
        if (C >= 'a' && C <= 'z') C = Flip_Case(C);
    }
    Format(Physical_Text);
    Logical_Text = Logical;
    Flag_Changes();
    Show();
}

// Past the text nothing happens. Otherwise the cursor moves right even when the character had no
// case.
void tEditor::Change_Case() {
    if (Physical_Column > static_cast<int32_t>(Physical_Text.size())) return;
    char& C = Physical_Text[Physical_Column - 1];
    const char Flipped = Flip_Case(C);
    if (Flipped != C) {
        C = Flipped;
        Format(Physical_Text);
        Logical_Text = Logical;
        Flag_Changes();
    }
    Cursor_Right();
    Show();
}

// Cuts the text at the cursor, then, with the default options, pulls the next line up onto it.
// With "abcdef" over "xyz" and the cursor at column 3, the result is "abxyz". On the last line
// with the cursor after non-empty text, it only moves right.
void tEditor::Delete_Current_Line() {
    if (At_EOB()) {
        Notify(edn_Bottom);
        return;
    }
    const int32_t Line = Cursor_Line();
    const int32_t Len = static_cast<int32_t>(Physical_Text.size());
    if (Line == Line_Count() && Physical_Column > Len && Len > 0) {
        Cursor_Right();
        return;
    }
    Physical_Text.resize(std::min(Len, Physical_Column - 1));
    Format(Physical_Text);
    Logical_Text = Logical;
    Flag_Changes();
    if (Line < Line_Count()) {
        Cursor_Right();
        Delete_Char(false);
    } else if (Physical_Column == 1) {
        Delete_Char(false);
        Cursor_Right();
    }
    Show();
}

void tEditor::Delete_Lines(int32_t Start, int32_t Count) {
    if (Count <= 0 || Start < 1 || Start > Line_Count()) return;
    if (!Do_Update()) return;
    const int32_t N = std::min(Count, Line_Count() - Start + 1);
    const int32_t Line = Cursor_Line();
    Lines().erase(Lines().begin() + (Start - 1), Lines().begin() + (Start - 1 + N));
    Notify(edn_LineCount);
    // The cursor keeps its line when it lay after the removed ones; on one of them it moves
    // to the line that followed them.
    int32_t New_Line_Number = Line;
    if (Line >= Start + N)
        New_Line_Number = Line - N;
    else if (Line >= Start)
        New_Line_Number = Start;
    if (New_Line_Number < Screen_Line) {
        Screen_Line = New_Line_Number;
        Notify(edn_Scroll);
    }
    Go_To_Line(New_Line_Number);
    if (At_EOB()) {
        Physical_Column = 1;
        Put_Column(1);
    } else {
        Adjust();
    }
    Adjust_EOB();
    Last_Screen_Line = 0;
    Show();
}

// N = -1 replaces only the working copy, which stays unsaved. Any other N writes back pending
// typing first. If it hits the cursor's line, the working copy is reloaded, so a later Do_Update
// doesn't bring back the old text.
void tEditor::Set_Line(int32_t N, const std::string& S) {
    if (N == -1) {
        Physical_Text = Cut(S);
        Format(Physical_Text);
        Logical_Text = Logical;
        Changes = true;
        return;
    }
    if (!Do_Update()) return;
    if (N < 1 || N > Line_Count()) return;
    try {
        Lines()[N - 1] = Cut(S);
    } catch (const std::bad_alloc&) {
        Notify(edn_Memory);
        return;
    }
    Any_Changes = true;
    if (N == Cursor_Line()) {
        Physical_Text = Lines()[N - 1];
        Format(Physical_Text);
        Logical_Text = Logical;
    }
}

// ---------------------------------------------------------------------------------------
// Selection and blocks

void tEditor::Select() {
    if (Selection) {
        Notify(edn_Selection);
        return;
    }
    Selection = true;
    Selection_Is_Frozen = false;
    Anchor.Line = Cursor_Line();
    Anchor.P_Column = Physical_Column;
    Anchor.Column = Cursor_Column;
}

// The far end is stored one past End_Column, because Get_Selection_Range subtracts one: End_Column
// 10 ends the selection at column 10. An End_Column of 255 is stored unchanged.
void tEditor::Select_Text(int32_t Start_Line, int32_t Start_Column, int32_t End_Column,
                          int32_t End_Line) {
    if (Selection) {
        Notify(edn_Selection);
        return;
    }
    Selection = true;
    Selection_Is_Frozen = true;
    Anchor.Line = std::max(1, Start_Line);
    Anchor.P_Column = Anchor.Column = std::max(1, Start_Column);
    Anchor.End_Line = std::min(End_Line, Line_Count());
    Anchor.End_P_Column = (End_Column == 255) ? End_Column : End_Column + 1;
    Anchor.End_Column = Anchor.End_P_Column;
}

// Fixes the far end at the cursor's current place.
void tEditor::Freeze_Selection() {
    if (!Selection) {
        Notify(edn_NoSelection);
        return;
    }
    if (Selection_Is_Frozen) {
        Notify(edn_Frozen);
        return;
    }
    Anchor.End_Line = Cursor_Line();
    Anchor.End_P_Column = Physical_Column;
    Anchor.End_Column = Cursor_Column;
    Selection_Is_Frozen = true;
}

// The redraw removes the highlight, but is skipped if write-back fails.
void tEditor::Unselect() {
    if (!Selection) return;
    Selection = false;
    Selection_Is_Frozen = false;
    if (!Do_Update()) return;
    Show();
}

void tEditor::Copy_Text(tLine_Buffer& Paste_Buffer) {
    try {
        if (!Selection) {
            Notify(edn_NoSelection);
            return;
        }
        if (!Do_Update()) return;
        int32_t FL, LL, FC, LC;
        Get_Selection_Range(FL, LL, FC, LC);
        auto Part = [](const std::string& S, int32_t From, int32_t To) {
            // Characters From ... To (from 1), both included, of what the line holds.
            const int32_t Len = static_cast<int32_t>(S.size());
            From = std::max(1, From);
            To = std::min(To, Len);
            return To >= From ? S.substr(From - 1, To - From + 1) : std::string();
        };
        auto Add = [&](const std::string& S) {
            if (Paste_Buffer.Append(S)) return true;
            Notify(edn_Memory);
            return false;
        };
        if (FL == LL) {
            Add(Part(Line_Text(FL), FC, LC));
            return;
        }
        if (!Add(Part(Line_Text(FL), FC, Max_Line_Length))) return;
        for (int32_t L = FL + 1; L < LL; ++L)
            if (!Add(Line_Text(L))) return;
        Add(LL > Line_Count() ? std::string() : Part(Line_Text(LL), 1, LC));
    } catch (const std::bad_alloc&) {
        Notify(edn_Memory);
    }
}

void tEditor::Delete_Text() {
    try {
        if (!Selection) {
            Notify(edn_NoSelection);
            return;
        }
        int32_t FL, LL, FC, LC;
        Get_Selection_Range(FL, LL, FC, LC);
        if (!Do_Update()) return;
        FL = std::max(1, FL);
        if (FL == LL || FL > Line_Count()) {
            Selection = Selection_Is_Frozen = false;
            Position_Cursor(FL, FC);
            const int32_t Len = static_cast<int32_t>(Physical_Text.size());
            const int32_t To = std::min(LC, Len);
            if (!At_EOB() && To >= FC) {
                Physical_Text.erase(FC - 1, To - FC + 1);
                Format(Physical_Text);
                Logical_Text = Logical;
                Place_At(FC);
                Flag_Changes();
            }
            Show();
            return;
        }
        const std::string First = Line_Text(FL);
        const std::string Last = LL > Line_Count() ? std::string() : Line_Text(LL);
        std::string Joined = First.substr(0, std::min<size_t>(FC - 1, First.size())) +
                             Last.substr(std::min<size_t>(std::max(0, LC), Last.size()));
        if (Joined.size() > static_cast<size_t>(Max_Line_Length)) {
            Notify(edn_Length);
            return;
        }
        Selection = Selection_Is_Frozen = false;
        const int32_t Last_Real = std::min(LL, Line_Count());
        Lines()[FL - 1] = std::move(Joined);
        // Removes the records after the first line through the last selected one that exists.
        Lines().erase(Lines().begin() + FL, Lines().begin() + Last_Real);
        Any_Changes = true;
        Notify(edn_LineCount);
        if (FL < Screen_Line) {
            Screen_Line = FL;
            Notify(edn_Scroll);
        }
        Go_To_Line(FL);
        Place_At(FC);
        Follow_Goal();
        Adjust_EOB();
        if (Cursor_Row < Lower_Third_Row || Cursor_Row > Max_Row) {
            const int32_t S = std::max(1, FL - Lower_Third_Row + 1);
            if (S != Screen_Line) Put_Screen_Line(S);
        }
        Last_Screen_Line = 0;
        Show();
    } catch (const std::bad_alloc&) {
        Notify(edn_Memory);
    }
}

// A single entry is typed at the cursor. Otherwise the first entry follows the text before the
// cursor (padded with spaces when the cursor is past the text), and the rest of the line follows
// the last entry. With "abXY", the cursor at column 3 and {"1","2","3"}, the result is "ab1", "2",
// "3XY", and the cursor ends after "3".
void tEditor::Paste(const tLine_Buffer& Paste_Buffer) {
    try {
        const std::vector<std::string>& In = Paste_Buffer.Lines;
        if (In.empty()) return;
        if (In.size() == 1) {
            Flag_Changes();
            Type_Text(In.front());
            Show();
            return;
        }
        const int32_t N = static_cast<int32_t>(In.size());
        if (!At_EOB()) {
            const int32_t Line = Cursor_Line();
            std::string Before = Physical_Text.substr(0, std::min<size_t>(Physical_Column - 1,
                                                                          Physical_Text.size()));
            const std::string After = Physical_Text.substr(Before.size());
            Before.append(Physical_Column - 1 - Before.size(), ' ');
            if (Before.size() + In.front().size() > static_cast<size_t>(Max_Line_Length) ||
                In.back().size() + After.size() > static_cast<size_t>(Max_Line_Length)) {
                Notify(edn_Length);
                return;
            }
            try {
                std::vector<std::string> New_Lines(In.begin(), In.end());
                New_Lines.front() = Before + New_Lines.front();
                New_Lines.back() += After;
                Lines().reserve(Lines().size() + N);
                Lines()[Line - 1] = std::move(New_Lines.front());
                Lines().insert(Lines().begin() + Line, std::make_move_iterator(New_Lines.begin() + 1),
                               std::make_move_iterator(New_Lines.end()));
            } catch (const std::bad_alloc&) {
                Notify(edn_Memory);
                return;
            }
            // The cursor's text, working copy included, is now in the store; Go_To_Line then
            // reloads it.
            Changes = false;
            Any_Changes = true;
            Notify(edn_LineCount);
            Go_To_Line(Line + N - 1);
            Place_At(static_cast<int32_t>(In.back().size()) + 1);
        } else {
            const int32_t Old_Count = Line_Count();
            // At the end of the buffer the entries are appended as new lines, and an empty last
            // entry, standing for a final line break, is not added.
            const bool Drop_Last = In.back().empty();
            try {
                std::vector<std::string> Copies(In.begin(), Drop_Last ? In.end() - 1 : In.end());
                Lines().reserve(Lines().size() + Copies.size());
                Lines().insert(Lines().end(), std::make_move_iterator(Copies.begin()),
                               std::make_move_iterator(Copies.end()));
            } catch (const std::bad_alloc&) {
                Notify(edn_Memory);
                return;
            }
            Changes = false;
            Any_Changes = true;
            Notify(edn_LineCount);
            if (Old_Count > 0 && !Drop_Last) {
                Go_To_Line(Line_Count());
                Physical_Column = static_cast<int32_t>(Physical_Text.size());
                Put_Column(static_cast<int32_t>(Logical_Text.size()));
            } else {
                Go_To_Line(Line_Count() + 1);
                Physical_Column = 1;
                Put_Column(1);
            }
        }
        Follow_Goal();
        if (Cursor_Row > Upper_Third_Row) {
            int32_t S = Cursor_Line() - Upper_Third_Row + 1;
            S = std::min(S, Line_Count() - Max_Row + 2);
            if (S > Screen_Line) Put_Screen_Line(S);
        }
        Last_Screen_Line = 0;
        Show();
    } catch (const std::bad_alloc&) {
        Notify(edn_Memory);
    }
}

// ---------------------------------------------------------------------------------------
// Search

void tEditor::Search(const std::string& Text, int32_t Start_Line, int32_t Start_Column,
                     int32_t& Result_Line, int32_t& Result_Column) {
    // Results stay 0 when there is no match, when Text is empty or when write-back fails.
    // Start_Column applies to the first line only, and lines shorter than it are passed over.
    // Without eds_Case_Sensitive only the line is converted with Edit_Upper; Text is used as
    // given. Columns in the result start at 1.
    Result_Line = Result_Column = 0;
    if (!Do_Update() || Text.empty()) return;
    if (Start_Line == -1) Start_Line = Cursor_Line();
    Start_Line = std::max(1, Start_Line);
    Start_Column = std::max(1, Start_Column);
    const bool Exact = (Options & eds_Case_Sensitive) != 0;
    for (int32_t L = Start_Line; L <= Line_Count(); ++L) {
        const std::string& Raw = Lines()[L - 1];
        const int32_t From = (L == Start_Line) ? Start_Column : 1;
        if (static_cast<int32_t>(Raw.size()) < From) continue;
        const std::string Line = Exact ? Raw : Edit(Raw, Edit_Upper);
        const size_t At = Line.find(Text, From - 1);
        if (At != std::string::npos) {
            Result_Line = L;
            Result_Column = static_cast<int32_t>(At) + 1;
            return;
        }
    }
}

// Starts one past the cursor, so a match at the cursor itself is passed over.
bool tEditor::Do_Search(const std::string& Text) {
    int32_t Line, Column;
    Search(Text, -1, Physical_Column + 1, Line, Column);
    if (Line == 0) {
        Notify(edn_NotFound);
        return false;
    }
    Position_Cursor(Line, Column);
    return true;
}

// ---------------------------------------------------------------------------------------
// Display

void tEditor::Format(const std::string& S) {
    Logical.clear();
    for (const char Ch : S) {
        const unsigned char C = static_cast<unsigned char>(Ch);
        if (C == '\t' && !(Options & eds_NoTabs)) {
            const size_t Target = std::min<int32_t>(
                Tab_Position(static_cast<int32_t>(Logical.size()) + 1) - 1, Max_Line_Length);
            if (Logical.size() < Target) Logical.append(Target - Logical.size(), ' ');
            continue;
        }
        const std::string& T = Translation[C];
        if (Logical.size() + T.size() > static_cast<size_t>(Max_Line_Length)) break;
        Logical += T;
    }
    if (End_Of_Line_Character != 0) {
        const int32_t Columns = Window_Columns();
        const int32_t Len = static_cast<int32_t>(Logical.size());
        // A line cut by the right edge, or by the left edge when scrolled, is marked there.
        if (Len - Screen_Column + 1 > Columns)
            Logical[Screen_Column + Columns - 2] = End_Of_Line_Character;
        if (Screen_Column > 1 && Len >= Screen_Column)
            Logical[Screen_Column - 1] = End_Of_Line_Character;
    }
}

// Row R shows line Screen_Line + R - 1. Rows beyond the end-of-buffer line are blanked. The
// cursor's line is drawn from the working copy, so unsaved typing shows.
void tEditor::Draw_Row(int32_t Row) {
    Window* W = Screen_Window;
    const int32_t Line = Screen_Line + Row - 1;
    const int32_t Columns = W->Columns;
    Move_To(W, Row, 1);
    if (Line > Line_Count() + 1 || Line < 1) {
        Set_Window(W, 0, 0, -32, 0);
        Erase_EOL(W);
        return;
    }
    if (Line == Line_Count() + 1) {
        Set_Window(W, 0, 0, -32, 0);
        // Codes the window would act on show as the placeholder here too.
        std::string Mark = End_Of_Buffer_String.substr(0, std::max(0, Columns));
        for (char& C : Mark)
            if (static_cast<unsigned char>(C) < 32 || static_cast<unsigned char>(C) == 254)
                C = static_cast<char>(Placeholder_Character);
        Text_Out(W, Mark);
        Erase_EOL(W);
        return;
    }
    const std::string& Text = (Line == Cursor_Line()) ? Physical_Text : Lines()[Line - 1];
    Format(Text);
    const int32_t Len = static_cast<int32_t>(Logical.size());
    // Display columns of the selected part of this row.
    int32_t Sel_From = 1, Sel_To = 0;
    if (Selection) {
        int32_t FL, LL, FC, LC;
        Get_Selection_Range(FL, LL, FC, LC);
        if (Line >= FL && Line <= LL) {
            // Selected display columns run from where character FC starts to where character LC
            // ends.
            Sel_From = (Line == FL) ? Display_Of(Text, FC) : 1;
            if (Line == LL) {
                Sel_To = std::min(Width_Of(Text, LC), Len);
            } else {
                // The line break is selected too: one cell after the text shows it.
                Sel_To = Len + 1;
            }
        }
    }
    // Draws up to the window's right edge, or less if both the text and the selection end sooner;
    // Erase_EOL below blanks the rest of the row.
    const int32_t Last_Shown = std::min(Screen_Column + Columns - 1, std::max(Len, Sel_To));
    int32_t I = Screen_Column;
    // Each run of cells with the same highlight is written in one Text_Out, with reverse (-1) or
    // normal (-32) video.
    while (I <= Last_Shown) {
        const bool Reverse = I >= Sel_From && I <= Sel_To;
        int32_t J = I;
        while (J <= Last_Shown && (J >= Sel_From && J <= Sel_To) == Reverse)
            ++J;
        std::string Run;
        for (int32_t K = I; K < J; ++K)
            Run += K <= Len ? Logical[K - 1] : ' ';
        Set_Window(W, 0, 0, Reverse ? -1 : -32, 0);
        Text_Out(W, Run);
        I = J;
    }
    Set_Window(W, 0, 0, -32, 0);
    Erase_EOL(W);
}

// Quiet mode, or having no window, only forgets the last view, so the next Show rewrites every
// row.
void tEditor::Show() {
    if (Quiet_Mode || Screen_Window == nullptr) {
        Last_Screen_Line = 0;
        return;
    }
    Window* W = Screen_Window;
    // Rows are flushed one by one below, so only the rows that really changed are painted.
    const int32_t Saved_Flags = W->Flags;
    // The deferred flag stops Erase_EOL and line feeds inside Draw_Row from painting on their own.
    W->Flags |= Window_Flag_Deferred;
    const int32_t Rows = std::min(Max_Row, W->Rows);
    const int32_t Delta = Screen_Line - Last_Screen_Line;
    // If the view moved by less than a window, the cells are moved with it: going from Screen_Line
    // 10 to 12 makes two upward shifts, so the redraw finds most rows already right. With a
    // selection every row is rewritten instead.
    if (!Selection && Last_Screen_Line != 0 && Delta != 0 && std::abs(Delta) < Rows) {
        // The view moved by a few lines: move the cells with it.
        for (int32_t I = 0; I < std::abs(Delta); ++I)
            Scroll_Window(W, 0, Delta > 0 ? -1 : 1, tRect{0, 1, 0, Rows});
        Update_Window(W);
    }
    for (int32_t R = 1; R <= W->Rows; ++R) {
        Draw_Row(R);
        if (W->High_Update >= W->Low_Update) Update_Window(W);
    }
    // The next Show measures its scroll from here. The caller's flags come back before the caret
    // is placed.
    Last_Screen_Line = Screen_Line;
    W->Flags = Saved_Flags;
    Position_Caret();
}

// Start_Row is ignored. Without eds_ScrollOnRedraw, Last_Screen_Line = 0 stops Show from scrolling
// cells. Every row is rewritten in both cases.
void tEditor::Redraw(int32_t Start_Row) {
    (void)Start_Row;
    if (!Do_Update()) return;
    if (Quiet_Mode) return;
    if (!(Options & eds_ScrollOnRedraw)) Last_Screen_Line = 0;
    Show();
}

void tEditor::Redraw_Line() { Show(); }

// The caret's column is the cursor's display column less the sideways scroll, clamped into the
// window: display column 95 with Screen_Column 21 gives 75. It is shown only while this window is
// current.
void tEditor::Position_Caret() {
    if (Screen_Window == nullptr) return;
    const int32_t Column =
        std::clamp(Cursor_Column - Screen_Column + 1, 1, std::max(1, Screen_Window->Columns));
    Move_To(Screen_Window, Cursor_Row, Column);
    if (Current_Window() == Screen_Window) Set_Cursor(Cursor_Row, Column);
}
