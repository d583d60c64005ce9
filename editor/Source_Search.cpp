// Searching, replacing and going to a line in an editor panel.
#include "editor/Source_Search.h"

#include <algorithm>
#include <cctype>

#include "editor/Source_File.h"
#include "foundation/Edit.h"

// The engine compares case-blind only when eds_Case_Sensitive is clear, which Find_Next sets from
// the same flag.
std::string TSearch_Model::Search_Text() const {
    return Case_Sensitive ? Text : Edit(Text, Edit_Upper);
}

// Blanks may stand anywhere and are not counted, so "1 2 3" is accepted, and so is an empty field.
bool TLine_Number_Model::Accepts(const std::string& Candidate) {
    int32_t Digits = 0;
    for (const char C : Candidate) {
        if (std::isdigit(static_cast<unsigned char>(C)))
            ++Digits;
        else if (C != ' ')
            return false;
    }
    return Digits <= Max_Digits;
}

// Blanks are skipped and digits joined, so "1 2" reads as 12. Nine digits at most keeps N below
// 999,999,999, within int32.
int32_t TLine_Number_Model::Line() const {
    int32_t N = 0;
    for (const char C : Text)
        if (std::isdigit(static_cast<unsigned char>(C))) N = N * 10 + (C - '0');
    return N;
}

// Nothing is searched when Do_Update refuses. The case flag is written on every call because the
// engine reads it from Options.
bool TSource_Search::Find_Next(const std::string& Text, bool Case_Sensitive) {
    tEditor& E = _Panel.Editor;
    if (Text.empty() || !E.Do_Update()) return false;
    if (Case_Sensitive)
        E.Options |= eds_Case_Sensitive;
    else
        E.Options &= ~eds_Case_Sensitive;
    // Why the last match end matters: searching "aa" in "aaaa" finds column 1 and leaves the
    // cursor at 3, which is _Match_End. Starting at 3 finds the next match there, while
    // Physical_Column + 1 would start at 4 and miss it.
    const bool At_Last_End = E.Cursor_Line() == _Match_Line && E.Physical_Column == _Match_End;
    int32_t Line = 0, Column = 0;
    E.Search(Text, E.Cursor_Line(), At_Last_End ? _Match_End : E.Physical_Column + 1, Line, Column);
    // Search leaves Line at 0 when there is no match.
    if (Line == 0) {
        E.Notify(edn_NotFound);
        return false;
    }
    const int32_t Length = static_cast<int32_t>(Text.size());
    // The old selection goes first. The new one covers Column to Column + Length - 1 inclusive,
    // with the cursor one past it.
    if (E.Selection) E.Unselect();
    _Panel.Select_Text(Line, Column, Column + Length - 1, Line);
    E.Position_Cursor(Line, Column + Length);
    _Panel.Bring_Into_View();
    _Panel.Handle_Horizontal();
    E.Redraw();
    E.Position_Caret();
    _Match_Line = Line;
    // Stored after the cursor is placed, so the next call sees the cursor still standing at the
    // match end.
    _Match_End = E.Physical_Column;
    _Panel.Report_State();
    return true;
}

TSource_Search::tPlace TSource_Search::Start_Scope(bool Entire_File) {
    tEditor& E = _Panel.Editor;
    const tPlace Here{E.Cursor_Line(), E.Cursor_Column};
    if (Entire_File) E.Position_Cursor(1, 1);
    return Here;
}

// The column is set on its own after the line, since Position_Cursor is given column 1 here.
void TSource_Search::Restore(const tPlace& P) {
    tEditor& E = _Panel.Editor;
    E.Position_Cursor(P.Line, 1);
    E.Set_Cursor_Column(P.Column);
    _Panel.Bring_Into_View();
    E.Redraw();
}

bool TSource_Search::Find(const TSearch_Model& Model) {
    const tPlace Here = Start_Scope(Model.Entire_File);
    const bool Found = Find_Next(Model.Search_Text(), Model.Case_Sensitive);
    if (!Found && Model.Entire_File) Restore(Here);
    return Found;
}

// Substitute is split once. When it is a single line, the new line length can be checked and the
// cursor placed just after it.
tReplace_Result TSource_Search::Replace(const TReplace_Model& Model,
                                        const std::function<tAnswer()>& Ask) {
    tReplace_Result R;
    tEditor& E = _Panel.Editor;
    const tPlace Here = Start_Scope(Model.Entire_File);
    const std::string Text = Model.Search_Text();
    const int32_t Length = static_cast<int32_t>(Text.size());
    const tText_Lines Substitute = Split_Text(Model.Substitute);
    const bool Inline = Substitute.Lines.Lines.size() == 1;
    const int32_t Sub_Length = Inline ? static_cast<int32_t>(Substitute.Lines.Lines[0].size()) : 0;
    for (;;) {
        // The match's selection, its deletion and the substitute are undone together.
        const int32_t Before = _Panel.Undo_List.Transaction_Number;
        if (!Find_Next(Text, Model.Case_Sensitive)) break;
        ++R.Found;
        if (Model.Prompt) {
            E.Redraw();
            // With no Ask, a prompt counts as Cancel. "No" leaves the match selected, and the next
            // Find_Next goes on from its end.
            const tAnswer A = Ask ? Ask() : tAnswer::Cancel;
            if (A == tAnswer::Cancel) {
                R.Cancelled = true;
                return R;
            }
            if (A == tAnswer::No) continue;
        }
        const int32_t Line = E.Cursor_Line();
        // The cursor stands at the match end, so subtracting Length gives its first column.
        const int32_t Start = E.Physical_Column - Length;
        const int32_t Line_Length = static_cast<int32_t>(E.Fetch_Line(Line).size());
        // A 250-character line where 3 characters become 10 would reach 257, more than 255, so the
        // loop stops before changing anything. Multi-line substitutes are not measured here.
        if (Inline && Line_Length - Length + Sub_Length > Max_Line_Length) {
            R.Too_Long = true;
            return R;
        }
        _Panel.Delete_Text();
        E.Position_Cursor(Line, Start);
        // An empty substitute means the match is only deleted.
        if (!Model.Substitute.empty()) _Panel.Insert_Buffer(Substitute.Lines);
        _Panel.Undo_List.Join_From(Before + 1);
        ++R.Replaced;
        // Go on after the substitute.
        if (Inline) E.Position_Cursor(Line, Start + Sub_Length);
        _Match_Line = E.Cursor_Line();
        _Match_End = E.Physical_Column;
        _Panel.Report_State();
    }
    // Reached only when no match remains; Cancel and Too_Long return earlier without restoring.
    if (Model.Entire_File) Restore(Here);
    return R;
}

void TSource_Search::Go_To_Line(int32_t N) {
    tEditor& E = _Panel.Editor;
    N = std::max(1, std::min(N, E.Line_Count()));
    E.Position_Cursor(N, 1);
    _Panel.Bring_Into_View();
    _Panel.Handle_Horizontal();
    E.Redraw();
    E.Position_Caret();
    _Panel.Report_State();
}
