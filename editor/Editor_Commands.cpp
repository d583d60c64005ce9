// Key commands, mouse selection and undo of an editor panel.
#include "editor/Editor_Commands.h"

#include <algorithm>
#include <cctype>
#include <map>

namespace {

// Only ASCII letters count, so a Latin-1 letter typed after a prefix gives no letter, and
// Prefix_Command then gets -1 and does nothing.
bool Is_Letter(int32_t C) { return (C >= 'A' && C <= 'Z') || (C >= 'a' && C <= 'z'); }

// Characters typing inserts: printable Latin-1 and tab.
bool Is_Insertable(int32_t C) {
    // DEL (127) and the range 128 to 159 are left out, as are carriage return and the other
    // control codes, so Enter can only insert a line break through Key_Down's Insert("\r").
    return C == '\t' || (C >= 32 && C <= 126) || (C >= 160 && C <= 255);
}

// The byte is widened to unsigned before isalnum, which must not get a negative char. Bytes of 128
// and above never count, so a Latin-1 letter ends a word.
bool Is_Word_Character(char C) {
    const unsigned char U = static_cast<unsigned char>(C);
    return (U < 128 && std::isalnum(U) != 0) || C == '_' || C == '$';
}

// Lines as one sequence, a line break as -1 between lines.
std::vector<int> Flatten(const std::vector<std::string>& Lines) {
    // Example: {"ab","c"} gives 97 98 -1 99. There is no break after the last line, so the size is
    // the sum of the lengths plus the line count minus one. The -1 cannot clash with text, because
    // each byte goes in as 0 to 255.
    std::vector<int> F;
    for (size_t I = 0; I < Lines.size(); ++I) {
        if (I > 0) F.push_back(-1);
        for (char C : Lines[I])
            F.push_back(static_cast<unsigned char>(C));
    }
    return F;
}

// Offset of (Line, Column) in Flatten(Lines) counted from line First; -1 when outside.
int Offset_Of(const std::vector<std::string>& Lines, int32_t First, int32_t Line, int32_t Column) {
    if (Line < First || Line >= First + static_cast<int32_t>(Lines.size())) return -1;
    int Offset = 0;
    for (int32_t L = First; L < Line; ++L)
        Offset += static_cast<int>(Lines[L - First].size()) + 1;
    if (Column < 1 || Column > static_cast<int32_t>(Lines[Line - First].size()) + 1) return -1;
    return Offset + Column - 1;
}

// The inverse of Offset_Of. It walks the first Offset elements, so Offset must not pass F.size().
// Example: offset 4 in 97 98 -1 99 passes a and b (Column 3), then the break (next line, Column
// 1), then c (Column 2).
void Position_Of(const std::vector<int>& F, int32_t First, int Offset, int32_t& Line,
                 int32_t& Column) {
    Line = First;
    Column = 1;
    for (int I = 0; I < Offset; ++I) {
        if (F[I] == -1) {
            ++Line;
            Column = 1;
        } else {
            ++Column;
        }
    }
}

// Long equals Short with K elements taken out at Start.
bool Is_Cut(const std::vector<int>& Long, const std::vector<int>& Short, int Start, int K) {
    // The callers pass K as the size difference, so Short has exactly Long.size() - K elements and
    // both comparisons stay in range. Example: Long "abcd", Short "abd", Start 2 and K 1 give
    // true.
    if (Start < 0 || Start + K > static_cast<int>(Long.size())) return false;
    return std::equal(Long.begin(), Long.begin() + Start, Short.begin()) &&
           std::equal(Long.begin() + Start + K, Long.end(), Short.begin() + Start);
}

// Breaks come out as '\r', the form Type_Back splits on when it types the text back.
std::string Text_Of(const std::vector<int>& F, int From, int Count) {
    std::string S;
    for (int I = From; I < From + Count; ++I)
        S += F[I] == -1 ? '\r' : static_cast<char>(F[I]);
    return S;
}

} // namespace

// ---------------------------------------------------------------------------------------
// Keys

int32_t Character_Of(int32_t Key, bool Ctrl, bool Alt, const std::string& Text) {
    // Alt without Ctrl never types. Ctrl with Alt falls through to the typed text below.
    if (Alt && !Ctrl) return -1;
    switch (Key) {
    case Key_Backspace: return 8;
    case Key_Tab: return 9;
    case Key_Enter: return 13;
    case Key_Escape: return 27;
    case Key_Shift:
    case Key_Control:
    case Key_Alt:
    case Key_End:
    case Key_Home:
    case Key_Arrow_Up:
    case Key_Arrow_Down:
    case Key_Arrow_Left:
    case Key_Arrow_Right:
    case Key_Page_Down:
    case Key_Page_Up:
    case Key_Delete:
    // Modifier and navigation keys produce no character, whatever their text holds.
    case Key_Insert: return -1;
    default: break;
    }
    // Some platforms give no control character in the text: the letter gives it. Ctrl with
    // any other key types nothing; Ctrl with Alt is how some keyboards type their third
    // character of a key, which the text holds.
    if (Ctrl && !Alt) return (Key >= 'A' && Key <= 'Z') ? Key - 64 : -1;
    // Only a single byte of text types anything; empty or longer text gives -1.
    if (Text.size() == 1) return static_cast<unsigned char>(Text[0]);
    return -1;
}

// Turns a textual key description such as "Ctrl+Shift+Left" into a stroke. Text that names no key,
// or a single control byte, returns false.
bool Parse_Key_Stroke(const std::string& Text, tKey_Stroke& Stroke) {
    static const std::map<std::string, int32_t> Names = {{"End", Key_End},
                                                         {"Home", Key_Home},
                                                         {"Up", Key_Arrow_Up},
                                                         {"Down", Key_Arrow_Down},
                                                         {"Left", Key_Arrow_Left},
                                                         {"Right", Key_Arrow_Right},
                                                         {"PgDown", Key_Page_Down},
                                                         {"PgUp", Key_Page_Up},
                                                         {"Del", Key_Delete},
                                                         {"Return", Key_Enter},
                                                         {"Enter", Key_Enter},
                                                         {"Tab", Key_Tab},
                                                         {"Backspace", Key_Backspace},
                                                         {"Esc", Key_Escape},
                                                         {"Ins", Key_Insert},
                                                         {"Space", ' '},
                                                         {"Shift", Key_Shift},
                                                         {"Ctrl", Key_Control},
                                                         {"Alt", Key_Alt}};
    // Starts from a default stroke, so no flag from an earlier parse survives.
    Stroke = tKey_Stroke{};
    std::string Rest = Text;
    // Modifiers, each followed by '+' ("Ctrl++" is Ctrl with the plus key).
    for (;;) {
        bool Found = false;
        for (const char* M : {"Ctrl+", "Shift+", "Alt+"}) {
            const std::string Prefix = M;
            // Rest must be longer than the prefix, so a trailing "+" stays as the key. "Ctrl+"
            // alone is then no modifier and fails as an unknown name. Modifiers may come in any
            // order, and the outer loop repeats until a whole pass finds none.
            if (Rest.size() > Prefix.size() && Rest.compare(0, Prefix.size(), Prefix) == 0) {
                (Prefix[0] == 'C'   ? Stroke.Ctrl
                 : Prefix[0] == 'S' ? Stroke.Shift
                                    : Stroke.Alt) = true;
                Rest.erase(0, Prefix.size());
                Found = true;
            }
        }
        if (!Found) break;
    }
    std::string Typed;
    // "F" followed by one or two digits, such as F1 or F12, is a function key.
    const bool Function_Key =
        Rest.size() >= 2 && Rest.size() <= 3 && Rest[0] == 'F' &&
        std::all_of(Rest.begin() + 1, Rest.end(), [](char C) { return C >= '0' && C <= '9'; });
    if (Function_Key) {
        Stroke.Key = Key_Other; // no command of the panel
    } else if (auto It = Names.find(Rest); It != Names.end()) {
        Stroke.Key = It->second;
        // Space is the only named key that also types text.
        if (Stroke.Key == ' ') Typed = " ";
    } else if (Rest.size() == 1 && static_cast<unsigned char>(Rest[0]) >= 32) {
        const unsigned char C = static_cast<unsigned char>(Rest[0]);
        // For ASCII letters Key is always uppercase and the typed case follows Shift. "Shift+a"
        // gives Key 'A' and types "A"; a plain "A" types "a".
        if (std::isalpha(C) && C < 128) {
            Stroke.Key = std::toupper(C);
            Typed =
                std::string(1, static_cast<char>(Stroke.Shift ? std::toupper(C) : std::tolower(C)));
        } else {
            // Digits keep their own code as Key. Other characters get Key_Other but still type
            // themselves.
            Stroke.Key = (C >= '0' && C <= '9') ? C : Key_Other;
            Typed = Rest;
        }
    } else {
        return false;
    }
    // The character comes from the same rule as live key events, so a parsed stroke behaves like a
    // pressed one.
    Stroke.Character = Character_Of(Stroke.Key, Stroke.Ctrl, Stroke.Alt, Typed);
    return true;
}

// ---------------------------------------------------------------------------------------
// Undo records: each keeps where it applies, so undo goes there first whatever moved the
// cursor since.

struct tUndo_Steps {
    // Each record carries its panel, so the static undo steps can reach its Editor and its view
    // helpers.
    struct TPanel_Record : TUndo_Record {
        TEditor_Commands* This = nullptr;
    };
    // Characters inserted: Size of them (a line break counts one) end at Line, Column.
    struct TInsert_Record : TPanel_Record {
        int32_t Line = 0, Column = 0, Size = 0;
        // Set when the text was empty before the insertion; undo then clears the whole text
        // instead of backspacing.
        bool Was_Empty = false;
    };
    // Characters removed at Line, Column ('\r' for a line break); Size -1: the lines of
    // Buffer, pasted back there.
    struct TDelete_Record : TPanel_Record {
        int32_t Line = 0, Column = 0, Size = 0;
        std::string Data;
        // Used only when Size is -1.
        tLine_Buffer Buffer;
    };
    struct TMovement_Record : TPanel_Record {
        int32_t Line = 0, Column = 0;
    };
    struct TSelection_Record : TPanel_Record {
        // Start_Line -1 means nothing was selected, and undo then leaves no selection.
        int32_t Start_Line = -1, End_Line = 0, Start_Column = 0, End_Column = 0;
    };
    struct TIndent_Record : TPanel_Record {
        int32_t Line = 0;
    };
    struct TOutdent_Record : TPanel_Record {
        int32_t Line = 0;
    };
    // Line held Data before a change inside it.
    struct TChange_Record : TPanel_Record {
        int32_t Line = 0, Column = 0;
        std::string Data;
    };
    // A buffer pasted at Line, character First + 1, making Count lines of Line ... (Data
    // is what line Line held); Count -1: the text was empty.
    struct TInsert_File_Record : TPanel_Record {
        int32_t Line = 0, First = 0, Count = 0;
        // True when the paste was made on the end-of-buffer line, so its lines were appended
        // rather than split into an existing line.
        bool At_End = false;
        std::string Data;
    };

    // Places the cursor where the inserted run ended, then backspaces once per recorded character,
    // line breaks included.
    static void Undo_Insert(int32_t, TUndo_Record& R) {
        auto& D = static_cast<TInsert_Record&>(R);
        tEditor& E = D.This->Editor;
        // The text was empty before, so clearing it restores that state exactly.
        if (D.Was_Empty) {
            E.Clear(true);
            return;
        }
        E.Position_Cursor(D.Line, D.Column);
        for (int32_t I = 0; I < D.Size; ++I)
            E.Delete_Char(false);
    }

    // Types Data back at the cursor, '\r' as a line break. As a paste, so that no line
    // passes 255 characters on the way (a removed tail and the line joined to it may
    // together be longer than one line can be).
    static void Type_Back(tEditor& E, const std::string& Data) {
        // Text without a break is inserted directly.
        if (Data.find('\r') == std::string::npos) {
            E.Insert_Chars(Data);
            return;
        }
        tLine_Buffer Lines;
        size_t I = 0;
        for (;;) {
            const size_t J = Data.find('\r', I);
            // When J is npos, the substr takes the rest of Data. Data ending in '\r' therefore
            // yields a final empty line: "ab\rcd" gives {"ab","cd"}, and "ab\r" gives {"ab",""}.
            Lines.Lines.push_back(Data.substr(I, J == std::string::npos ? J : J - I));
            if (J == std::string::npos) break;
            I = J + 1;
        }
        E.Paste(Lines);
    }

    static void Undo_Delete(int32_t, TUndo_Record& R) {
        auto& D = static_cast<TDelete_Record&>(R);
        tEditor& E = D.This->Editor;
        E.Position_Cursor(D.Line, D.Column);
        // Size -1 marks a whole block, such as a selection or the entire text. It is pasted back
        // from Buffer and the window is redrawn.
        if (D.Size < 0) {
            E.Paste(D.Buffer);
            E.Redraw();
        } else {
            Type_Back(E, D.Data);
        }
    }

    static void Undo_Movement(int32_t, TUndo_Record& R) {
        auto& D = static_cast<TMovement_Record&>(R);
        // Restores the cursor, then scrolls only if its row has left the window.
        D.This->Editor.Position_Cursor(D.Line, D.Column);
        D.This->Bring_Into_View();
    }

    static void Undo_Selection(int32_t, TUndo_Record& R) {
        auto& D = static_cast<TSelection_Record&>(R);
        tEditor& E = D.This->Editor;
        // The flags are cleared directly rather than through Unselect, then the recorded range, if
        // any, is selected again.
        E.Selection = E.Selection_Is_Frozen = false;
        if (D.Start_Line >= 0)
            E.Select_Text(D.Start_Line, D.Start_Column, D.End_Column, D.End_Line);
        E.Redraw();
        // The owner is told, so it can refresh anything that shows the selection.
        D.This->Owner_Notify(0);
    }

    static void Undo_Indent(int32_t, TUndo_Record& R) {
        auto& D = static_cast<TIndent_Record&>(R);
        D.This->Bring_Into_View();
        tEditor& E = D.This->Editor;
        // Removes the first character, which is the space Line_Shift added. An empty line is left
        // alone.
        const std::string Text = E.Fetch_Line(D.Line);
        if (!Text.empty()) E.Set_Line(D.Line, Text.substr(1));
        E.Redraw();
    }

    static void Undo_Outdent(int32_t, TUndo_Record& R) {
        auto& D = static_cast<TOutdent_Record&>(R);
        D.This->Bring_Into_View();
        tEditor& E = D.This->Editor;
        // Puts back the one space that outdenting removed.
        E.Set_Line(D.Line, " " + E.Fetch_Line(D.Line));
        E.Redraw();
    }

    static void Undo_Change(int32_t, TUndo_Record& R) {
        auto& D = static_cast<TChange_Record&>(R);
        tEditor& E = D.This->Editor;
        E.Position_Cursor(D.Line, D.Column);
        // Restores the line's whole text, not just the changed word.
        E.Set_Line(D.Line, D.Data);
        E.Redraw();
    }

    static void Undo_Insert_File(int32_t, TUndo_Record& R) {
        auto& D = static_cast<TInsert_File_Record&>(R);
        tEditor& E = D.This->Editor;
        // Count -1: the text was empty before the paste, so clearing it restores it.
        if (D.Count < 0) {
            E.Clear(true);
            return;
        }
        if (D.At_End) {
            // The pasted lines were appended after line Line - 1.
            E.Position_Cursor(std::max(1, D.Line - 1), 1);
            E.Delete_Lines(D.Line, D.Count);
            E.Position_Cursor(D.Line, 1);
            E.Redraw();
            return;
        }
        // A paste into a line split it at character First + 1 and added lines after it. Example: a
        // paste that added 2 lines has Count 3, so undo deletes lines Line + 1 and Line + 2 and
        // gives line Line its old text back.
        E.Position_Cursor(D.Line, D.First + 1);
        if (D.Count > 1) E.Delete_Lines(D.Line + 1, D.Count - 1);
        E.Set_Line(D.Line, D.Data);
        E.Position_Cursor(D.Line, D.First + 1);
        E.Redraw();
    }

    // Allocates a record of type R already bound to the panel.
    template <class R> static std::unique_ptr<R> Make(TEditor_Commands* This) {
        auto P = std::make_unique<R>();
        P->This = This;
        return P;
    }
};

using S = tUndo_Steps;

// ---------------------------------------------------------------------------------------
// Set-up and state

TEditor_Commands::TEditor_Commands(TEditor_Owner* Owner) : _Owner(Owner) {
    // Engine notifications go to the owner through this panel. The lambda captures this.
    Editor.Notification_Routine1 = [this](int32_t Code) { Owner_Notify(Code); };
}

// Cleared first, so nothing the engine does while Editor is destroyed after this body reaches the
// panel through the captured this.
TEditor_Commands::~TEditor_Commands() { Editor.Notification_Routine1 = nullptr; }

void TEditor_Commands::Set_Up_As_Panel() {
    // Panel look: no end-of-buffer marker text, and a blank as the end-of-line mark.
    Editor.End_Of_Buffer_String.clear();
    Editor.End_Of_Line_Character = ' ';
    Set_Preferences();
}

void TEditor_Commands::Set_Preferences() {
    // Options is rebuilt from scratch, which drops every other bit. eds_Case_Sensitive, for one,
    // goes; Search sets or clears it again before each search.
    int32_t Options = 0;
    if (Auto_Indentation) Options |= eds_AutoIndent;
    if (Bounded_Caret) Options |= eds_CursorBound;
    if (Sub_Window) Options |= eds_SubWindow;
    if (!Tab_Processing) Options |= eds_NoTabs;
    if (!Wrap_Caret) Options |= eds_NoCursorWrap;
    Editor.Options = Options;
    // Row metrics are recomputed for the current height, since options such as eds_SubWindow may
    // affect them, then the window is redrawn.
    Editor.Calculate_Rows(Editor.Window_Height);
    Editor.Redraw();
}

void TEditor_Commands::Owner_Notify(int32_t Code) {
    if (_Owner != nullptr) _Owner->Notify(Code);
}

void TEditor_Commands::Report_State() {
    const bool U = Can_Undo(), M = Modified();
    // The owner hears only the first report and real changes of either flag, however often this
    // runs.
    if (_Reported && U == _Reported_Undo && M == _Reported_Modified) return;
    _Reported = true;
    _Reported_Undo = U;
    _Reported_Modified = M;
    if (_Owner != nullptr) _Owner->Undo_State(U, M);
}

// The common tail of every key: caret, horizontal scroll, owner refresh and undo state.
void TEditor_Commands::After_Key() {
    Editor.Position_Caret();
    Handle_Horizontal();
    Owner_Notify(0);
    Report_State();
}

// ---------------------------------------------------------------------------------------
// What a command really did

TEditor_Commands::tSnapshot TEditor_Commands::Take(int32_t Before, int32_t After) const {
    tSnapshot Shot;
    Shot.Count = Editor.Line_Count();
    Shot.Line = Editor.Cursor_Line();
    Shot.Column = Editor.Physical_Column;
    Shot.Changes = Editor.Changes;
    Shot.Any_Changes = Editor.Any_Changes;
    const int32_t First = std::max(1, Shot.Line - Before);
    const int32_t Last = std::min(Shot.Count, Shot.Line + After);
    Shot.First = First;
    for (int32_t L = First; L <= Last; ++L)
        Shot.Lines.push_back(Editor.Fetch_Line(L));
    return Shot;
}

void TEditor_Commands::Log_Change(const tSnapshot& B, bool Removal, bool With_Movement) {
    const int32_t Count = Editor.Line_Count();
    // The same window shifted by the change in line count. Example: the window 3 to 6 with one
    // line added by Enter now ends at 7, so four old lines are compared with five new ones.
    const int32_t Last =
        std::min(Count, B.First + static_cast<int32_t>(B.Lines.size()) - 1 + (Count - B.Count));
    std::vector<std::string> After_Lines;
    for (int32_t L = B.First; L <= Last; ++L)
        After_Lines.push_back(Editor.Fetch_Line(L));
    const std::vector<int> FB = Flatten(B.Lines), FA = Flatten(After_Lines);
    // With_Movement adds a record of the old cursor position ahead of the change records in the
    // same transaction.
    auto Movement = [&] {
        if (!With_Movement) return;
        auto M = S::Make<S::TMovement_Record>(this);
        M->Line = B.Line;
        M->Column = B.Column;
        Undo_List.New_Operation(&S::Undo_Movement, std::move(M), 0);
    };
    // A command that changed nothing, such as a refused edit, leaves no undo record and does not
    // mark the text modified.
    if (Count == B.Count && FA == FB) {
        // Nothing changed: the engine's change flags do not count either.
        Editor.Changes = B.Changes;
        Editor.Any_Changes = B.Any_Changes;
        return;
    }
    // The text was empty, so a single Was_Empty record covers the whole insertion.
    if (B.Count == 0) {
        auto R = S::Make<S::TInsert_Record>(this);
        R->Was_Empty = true;
        Undo_List.New_Operation(&S::Undo_Insert, std::move(R), 0);
        return;
    }
    if (Count == 0) {
        // The whole text went: its lines are pasted back into the empty text (a final empty
        // line stands for the end of the last one).
        Movement();
        auto R = S::Make<S::TDelete_Record>(this);
        R->Line = R->Column = 1;
        R->Size = -1;
        R->Buffer.Lines = B.Lines;
        R->Buffer.Lines.push_back("");
        Undo_List.New_Operation(&S::Undo_Delete, std::move(R), 0);
        return;
    }
    // The changed stretch: preferably one that ends (typing) or starts (deleting forward)
    // at the cursor, so undo puts the cursor back exactly.
    const int LB = static_cast<int>(FB.size()), LA = static_cast<int>(FA.size());
    int Start = -1, Removed = 0, Inserted = 0;
    // A removal is looked for first as a cut ending at the old cursor (backspace), then as one
    // starting there (delete forward). Example: "abc" with the cursor at column 3, after a
    // backspace, gives "ac", K 1 and At 2. Candidate 1 matches, and Position_Of puts the record at
    // column 2, where 'b' stood.
    if (Removal && LB > LA) {
        const int K = LB - LA;
        const int At = Offset_Of(B.Lines, B.First, B.Line, B.Column);
        for (const int Candidate : {At - K, At})
            if (Start < 0 && At >= 0 && Is_Cut(FB, FA, Candidate, K)) Start = Candidate;
        if (Start >= 0) Removed = K;
    } else if (!Removal && LA > LB) {
        const int K = LA - LB;
        const int After_At =
            Offset_Of(After_Lines, B.First, Editor.Cursor_Line(), Editor.Physical_Column);
        const int Before_At = Offset_Of(B.Lines, B.First, B.Line, B.Column);
        for (const int Candidate : {After_At - K, Before_At})
            if (Start < 0 && Candidate >= 0 && Is_Cut(FA, FB, Candidate, K)) Start = Candidate;
        if (Start >= 0) Inserted = K;
    }
    // Otherwise the common prefix and suffix are stripped, and what lies between them is what went
    // and what came. Example: "abcd" to "aXd" gives P 1 and Tail 1, so Removed is 2 and Inserted
    // 1. Tail is bounded so that it never overlaps the prefix.
    if (Start < 0) {
        int P = 0;
        while (P < LB && P < LA && FB[P] == FA[P])
            ++P;
        int Tail = 0;
        while (Tail < LB - P && Tail < LA - P && FB[LB - 1 - Tail] == FA[LA - 1 - Tail])
            ++Tail;
        Start = P;
        Removed = LB - P - Tail;
        Inserted = LA - P - Tail;
    }
    Movement();
    // The removal is placed in the old text at Start. The insertion is placed where its run ends
    // in the new text, which is where Undo_Insert backspaces from.
    if (Removed > 0) {
        auto R = S::Make<S::TDelete_Record>(this);
        Position_Of(FB, B.First, Start, R->Line, R->Column);
        R->Data = Text_Of(FB, Start, Removed);
        R->Size = Removed;
        Undo_List.New_Operation(&S::Undo_Delete, std::move(R), Removed);
    }
    if (Inserted > 0) {
        auto R = S::Make<S::TInsert_Record>(this);
        Position_Of(FA, B.First, Start + Inserted, R->Line, R->Column);
        R->Size = Inserted;
        Undo_List.New_Operation(&S::Undo_Insert, std::move(R), Inserted);
    }
}

// ---------------------------------------------------------------------------------------
// Editing commands

void TEditor_Commands::Insert(const std::string& S) {
    // One Insert transaction per call, with two lines of context above the cursor and one below.
    // An empty S is the blank-line command.
    const tSnapshot Before = Take(2, 1);
    Undo_List.New_Transaction(TRANSACTION_Insert);
    if (S.empty())
        Editor.Insert_Blank_Line();
    else
        Editor.Insert_Chars(S);
    Log_Change(Before, false, false);
}

void TEditor_Commands::Delete() {
    // At the very start of the text a backspace has nothing to remove, so this returns before any
    // snapshot or transaction.
    if (Editor.Cursor_Line() == 1 && Editor.Physical_Column == 1) return;
    const tSnapshot Before = Take(2, 1);
    Undo_List.New_Transaction(TRANSACTION_Delete);
    Editor.Delete_Char(false);
    Log_Change(Before, true, true);
}

void TEditor_Commands::Delete_Forward() {
    const tSnapshot Before = Take(2, 1);
    Undo_List.New_Transaction(TRANSACTION_Delete);
    // Deleting forward is a step right followed by a backspace, so what Cursor_Right does at a
    // line's end decides what goes.
    Editor.Cursor_Right();
    Editor.Delete_Char(false);
    Log_Change(Before, true, true);
}

void TEditor_Commands::Delete_Word() {
    const tSnapshot Before = Take(2, 1);
    Undo_List.New_Transaction(TRANSACTION_Delete);
    Editor.Delete_Word();
    Log_Change(Before, true, true);
}

void TEditor_Commands::Delete_Line() {
    if (Editor.At_EOB()) {
        // Called only so that the engine sends its refusal; no undo record is made.
        Editor.Delete_Current_Line(); // refused with edn_Bottom
        return;
    }
    const tSnapshot Before = Take(2, 1);
    Undo_List.New_Transaction(TRANSACTION_Delete);
    // The line goes, not only its text: the join with the next line may wrap.
    const int32_t Options = Editor.Options;
    // eds_NoCursorWrap is cleared only for this call and restored right after it.
    Editor.Options &= ~eds_NoCursorWrap;
    Editor.Delete_Current_Line();
    Editor.Options = Options;
    Log_Change(Before, true, true);
}

bool TEditor_Commands::Delete_Current_Selection() {
    // Returns true only when text was actually removed. An empty selection is dropped and counts
    // as nothing.
    if (!Editor.Selection) return false;
    if (!Editor.Something_Selected()) {
        Editor.Unselect();
        return false;
    }
    int32_t FL, LL, FC, LC;
    Editor.Get_Selection_Range(FL, LL, FC, LC);
    auto R = S::Make<S::TDelete_Record>(this);
    // The text is copied before Delete_Text, and the cursor and line count are captured then too,
    // so the record holds what is about to go.
    Editor.Copy_Text(R->Buffer);
    const int32_t Line = Editor.Cursor_Line(), Column = Editor.Physical_Column;
    const int32_t Count = Editor.Line_Count();
    Editor.Delete_Text();
    Undo_List.New_Transaction(TRANSACTION_Delete);
    auto M = S::Make<S::TMovement_Record>(this);
    M->Line = Line;
    M->Column = Column;
    Undo_List.New_Operation(&S::Undo_Movement, std::move(M), 0);
    // The block goes back at the cursor as it stands after the deletion. The movement record then
    // returns the cursor to where it was before.
    R->Line = Editor.Cursor_Line();
    R->Column = Editor.Physical_Column;
    R->Size = -1;
    // A selection through the end-of-buffer line copies a final empty line that stands for
    // no line at all: pasting it back would add one.
    if (LL > Count && !R->Buffer.Lines.empty() && R->Buffer.Lines.back().empty() &&
        R->Buffer.Lines.size() > 1)
        R->Buffer.Lines.pop_back();
    Undo_List.New_Operation(&S::Undo_Delete, std::move(R), -1);
    Editor.Redraw();
    return true;
}

void TEditor_Commands::Delete_Text() {
    Delete_Current_Selection();
    Editor.Position_Caret();
    Handle_Horizontal();
    Owner_Notify(0);
    Report_State();
}

void TEditor_Commands::Line_Shift(bool Indenting) {
    // The transaction opens even when nothing is selected.
    Undo_List.New_Transaction(Indenting ? TRANSACTION_Indent : TRANSACTION_Outdent);
    if (!Editor.Something_Selected()) return;
    int32_t FL, LL, FC, LC;
    Editor.Get_Selection_Range(FL, LL, FC, LC);
    if (LC == 0 && LL > FL) --LL;
    LL = std::min(LL, Editor.Line_Count());
    for (int32_t L = FL; L <= LL; ++L) {
        const std::string Text = Editor.Fetch_Line(L);
        const int32_t Len = static_cast<int32_t>(Text.size());
        // Empty lines and lines over 253 characters are left unchanged and unrecorded. Outdenting
        // takes one leading space, and only from lines that start with one.
        if (Indenting && Len >= 1 && Len <= 253) {
            Editor.Set_Line(L, " " + Text);
            auto R = S::Make<S::TIndent_Record>(this);
            R->Line = L;
            Undo_List.New_Operation(&S::Undo_Indent, std::move(R), 0);
        } else if (!Indenting && Len >= 1 && Text[0] == ' ') {
            Editor.Set_Line(L, Text.substr(1));
            auto R = S::Make<S::TOutdent_Record>(this);
            R->Line = L;
            Undo_List.New_Operation(&S::Undo_Outdent, std::move(R), 0);
        }
    }
    Editor.Redraw();
}

void TEditor_Commands::Indent() { Line_Shift(true); }
void TEditor_Commands::Outdent() { Line_Shift(false); }

void TEditor_Commands::Word_Case(bool Upper) {
    if (Editor.At_EOB()) return;
    // Take(0,0) holds only the cursor line, so Before.Lines[0] is its old text.
    const tSnapshot Before = Take(0, 0);
    Undo_List.New_Transaction(TRANSACTION_Change);
    if (Upper)
        Editor.Uppercase_Word();
    else
        Editor.Lowercase_Word();
    // The word was already in that case: only Changes goes back, and no record is made.
    if (Editor.Fetch_Line(-1) == Before.Lines[0]) {
        Editor.Changes = Before.Changes;
        return;
    }
    auto R = S::Make<S::TChange_Record>(this);
    R->Line = Before.Line;
    R->Column = Before.Column;
    R->Data = Before.Lines[0];
    Undo_List.New_Operation(&S::Undo_Change, std::move(R), 0);
}

void TEditor_Commands::Lowercase_Word() { Word_Case(false); }
void TEditor_Commands::Uppercase_Word() { Word_Case(true); }

void TEditor_Commands::Change_Case() {
    if (Editor.At_EOB()) return;
    const tSnapshot Before = Take(0, 0);
    Undo_List.New_Transaction(TRANSACTION_Change);
    // The movement record is added even when the case change alters nothing; the change record
    // below is added only when the line differs.
    auto M = S::Make<S::TMovement_Record>(this);
    M->Line = Before.Line;
    M->Column = Before.Column;
    Undo_List.New_Operation(&S::Undo_Movement, std::move(M), 0);
    Editor.Change_Case();
    if (Editor.Fetch_Line(Before.Line) != Before.Lines[0]) {
        auto R = S::Make<S::TChange_Record>(this);
        R->Line = Before.Line;
        R->Column = Before.Column;
        R->Data = Before.Lines[0];
        Undo_List.New_Operation(&S::Undo_Change, std::move(R), 0);
    }
}

// ---------------------------------------------------------------------------------------
// Movement and selection

void TEditor_Commands::Cursor_Save(bool New_Transaction) {
    // With false the record joins the transaction the caller has opened, such as the one
    // Shift_Rule opens in Move_Key.
    if (New_Transaction) Undo_List.New_Transaction(TRANSACTION_Movement);
    auto M = S::Make<S::TMovement_Record>(this);
    M->Line = Editor.Cursor_Line();
    M->Column = Editor.Physical_Column;
    Undo_List.New_Operation(&S::Undo_Movement, std::move(M), 0);
}

void TEditor_Commands::Start_Selection() {
    Undo_List.New_Transaction(TRANSACTION_Selection);
    auto R = S::Make<S::TSelection_Record>(this);
    // The previous selection, or -1 for none, is recorded so undo can restore it.
    if (Editor.Selection) {
        Editor.Get_Selection_Range(R->Start_Line, R->End_Line, R->Start_Column, R->End_Column);
    } else {
        R->Start_Line = -1;
    }
    Undo_List.New_Operation(&S::Undo_Selection, std::move(R), 0);
    // A frozen selection is dropped before Select is called.
    if (Editor.Selection && Editor.Selection_Is_Frozen) Editor.Unselect();
    Editor.Select();
    Owner_Notify(0);
}

void TEditor_Commands::Cancel_Selection() {
    if (Editor.Selection) {
        // With Persistent_Selection the selection stays frozen on screen instead of going.
        if (Persistent_Selection) {
            if (!Editor.Selection_Is_Frozen) Editor.Freeze_Selection();
        } else {
            Editor.Unselect();
        }
        Editor.Redraw();
    }
    Owner_Notify(0);
}

void TEditor_Commands::Select_Text(int32_t Start_Line, int32_t Start_Column, int32_t End_Column,
                                   int32_t End_Line) {
    Cancel_Selection();
    Editor.Select_Text(Start_Line, Start_Column, End_Column, End_Line);
    Editor.Redraw();
    Undo_List.New_Transaction(TRANSACTION_Selection);
    auto R = S::Make<S::TSelection_Record>(this);
    // -1, so undoing this removes the selection entirely.
    R->Start_Line = -1;
    Undo_List.New_Operation(&S::Undo_Selection, std::move(R), 0);
    Report_State();
}

namespace {

// The run of word characters holding character P of Text, or starting just after it when P
// is not a word character; Start > End when there is none.
void Word_Run(const std::string& Text, int32_t P, int32_t& Start, int32_t& End) {
    // P is a 1-based character index. Example with "foo bar": P 2 gives 1 to 3. P 4, the blank,
    // gives 5 to 7 ("bar"). P 8, past the end, gives 1 to 0, and a blank followed by another blank
    // gives P + 1 to P.
    const int32_t Len = static_cast<int32_t>(Text.size());
    Start = 1;
    End = 0;
    if (P > Len) return;
    if (Is_Word_Character(Text[P - 1])) {
        Start = End = P;
        while (Start > 1 && Is_Word_Character(Text[Start - 2]))
            --Start;
    } else {
        Start = P + 1;
        End = P;
    }
    while (End < Len && Is_Word_Character(Text[End]))
        ++End;
}

} // namespace

std::string TEditor_Commands::Get_Current_Word() const {
    const std::string Text = Editor.Fetch_Line(-1);
    int32_t Start, End;
    Word_Run(Text, Editor.Physical_Column, Start, End);
    // A one-character word counts as none: for "x" it returns empty.
    if (End - Start + 1 < 2) return {};
    return Text.substr(Start - 1, End - Start + 1);
}

void TEditor_Commands::Select_Current_Word() {
    if (Editor.At_EOB()) return;
    int32_t Start, End;
    Word_Run(Editor.Fetch_Line(-1), Editor.Physical_Column, Start, End);
    if (End - Start + 1 < 2) return;
    const int32_t Line = Editor.Cursor_Line();
    Select_Text(Line, Start, End, Line);
}

void TEditor_Commands::Bring_Into_View() {
    tEditor& E = Editor;
    // Nothing happens while the cursor row is inside the window.
    if (E.Cursor_Row >= 1 && E.Cursor_Row <= E.Max_Row) return;
    const int32_t Line = E.Cursor_Line();
    E.Screen_Line = std::max(1, Line - E.Max_Row / 2);
    E.Set_Cursor_Row(Line - E.Screen_Line + 1);
    E.Notify(edn_Scroll);
    E.Redraw();
}

void TEditor_Commands::Handle_Horizontal() {
    tEditor& E = Editor;
    // 80 columns are assumed when there is no window.
    const int32_t Columns = E.Screen_Window != nullptr ? E.Screen_Window->Columns : 80;
    if (E.Cursor_Column < E.Screen_Column) {
        // Scrolls left so the cursor sits five columns in: Cursor_Column 12 with Screen_Column 20
        // targets 7, a scroll of -13.
        E.Scroll_Columns(std::max(1, E.Cursor_Column - 5) - E.Screen_Column);
        E.Position_Caret();
        Owner_Notify(edn_Scroll);
        return;
    }
    // D is 0 or more once the cursor reaches the last visible column. With Screen_Column 1, 80
    // columns and the cursor at 80, D is 0 and the view scrolls 5 columns.
    const int32_t D = E.Cursor_Column - E.Screen_Column - Columns + 1;
    if (D >= 0) {
        E.Scroll_Columns(D + 5);
        E.Position_Caret();
        Owner_Notify(edn_Scroll);
    }
}

void TEditor_Commands::Synchronize_Caret_To_XY(int32_t X, int32_t Y) {
    tEditor& E = Editor;
    const Window* W = E.Screen_Window;
    const int32_t CW = W != nullptr ? std::max(1, W->Text_Width) : 8;
    const int32_t CH = std::max(1, E.Text_Height);
    // Row is zero-based. Above the window it is -1, the line before the view; below it, Max_Row,
    // the line after the last row.
    int32_t Row;
    if (Y < 0)
        Row = -1;
    else if (Y >= E.Window_Height)
        Row = E.Max_Row;
    else
        Row = Y / CH;
    const int32_t Line = std::max(1, E.Screen_Line + Row);
    // Rounds to the nearest character boundary. With CW 8, X 13 gives cell 2 and X 11 gives cell
    // 1, so a click on a character's right half lands after it.
    const int32_t Cell = X < 0 ? -1 : (X + CW / 2) / CW;
    const int32_t Display = std::max(1, E.Screen_Column - 1 + Cell + 1);
    const int32_t Index = std::max(1, E.Screen_To_Text_Column(Line, Display));
    E.Position_Cursor(Line, Index);
    E.Position_Caret();
}

void TEditor_Commands::Go_To_Row_Of(int32_t Line) {
    tEditor& E = Editor;
    // Clamped to the text plus the end-of-buffer line. The display column is kept and mapped back
    // to a character index on the new line.
    Line = std::clamp(Line, 1, E.Line_Count() + 1);
    E.Position_Cursor(Line, std::max(1, E.Screen_To_Text_Column(Line, E.Cursor_Column)));
}

void TEditor_Commands::Position_Cursor(int32_t Line, int32_t Column) {
    Editor.Position_Cursor(Line, Column);
}

bool TEditor_Commands::Search(const std::string& X, bool Case_Sensitive) {
    // The flag is set or cleared on every call.
    if (Case_Sensitive)
        Editor.Options |= eds_Case_Sensitive;
    else
        Editor.Options &= ~eds_Case_Sensitive;
    return Editor.Do_Search(X);
}

// ---------------------------------------------------------------------------------------
// Files, pastes and undo

bool TEditor_Commands::Open(const std::string& Path) {
    auto Buffer = std::make_unique<tLine_Buffer>();
    // A failed read leaves the current text untouched.
    if (Read_Text_File(Path, *Buffer) != 0) return false;
    // The previous buffer comes back as a unique_ptr that is dropped here, which frees it.
    Editor.Set_Buffer(std::move(Buffer));
    Undo_List.Zero();
    Editor.Any_Changes = Editor.Changes = false;
    Editor.Redraw();
    Report_State();
    return true;
}

void TEditor_Commands::Insert_Buffer(const tLine_Buffer& Buffer) {
    if (Buffer.Lines.empty()) return;
    // The working copy is written back first, so Line_Count and Fetch_Line see the current text.
    // If that fails, nothing is pasted.
    if (!Editor.Do_Update()) return;
    const int32_t Count = Editor.Line_Count();
    const int32_t Line = Editor.Cursor_Line(), Column = Editor.Physical_Column;
    const bool At_End = Editor.At_EOB();
    const std::string Text = Editor.Fetch_Line(-1);
    Editor.Paste(Buffer);
    Editor.Redraw();
    const int32_t Added = Editor.Line_Count() - Count;
    // No lines were added and the line is unchanged (or the paste was at the end): the paste was
    // refused and nothing is recorded.
    if (Added == 0 && (At_End || Editor.Fetch_Line(Line) == Text)) return; // refused
    Undo_List.New_Transaction(TRANSACTION_Insert_File);
    auto M = S::Make<S::TMovement_Record>(this);
    M->Line = Line;
    M->Column = Column;
    Undo_List.New_Operation(&S::Undo_Movement, std::move(M), 0);
    auto R = S::Make<S::TInsert_File_Record>(this);
    R->Line = Line;
    // A column past the line's end counts as its end.
    R->First = std::min(Column - 1, static_cast<int32_t>(Text.size()));
    R->At_End = At_End;
    // Count is -1 for a paste into empty text. At the end it is the lines appended. Otherwise it
    // is the lines from Line on, Line itself included.
    R->Count = Count == 0 ? -1 : At_End ? Added : Added + 1;
    R->Data = Text;
    Undo_List.New_Operation(&S::Undo_Insert_File, std::move(R), 0);
    Owner_Notify(0);
    Report_State();
}

void TEditor_Commands::Insert_Text(const std::string& Text) {
    if (Text.empty()) return;
    tLine_Buffer Buffer;
    size_t I = 0;
    for (;;) {
        const size_t J = Text.find_first_of("\r\n", I);
        Buffer.Append(Text.substr(I, J == std::string::npos ? std::string::npos : J - I));
        if (J == std::string::npos) break;
        // CR, LF and CRLF each count as one break: "a\r\nb\nc" gives {"a","b","c"}. A trailing
        // break yields a final empty line.
        I = J + ((Text[J] == '\r' && J + 1 < Text.size() && Text[J + 1] == '\n') ? 2 : 1);
    }
    Insert_Buffer(Buffer);
}

void TEditor_Commands::Undo() {
    if (Can_Undo()) {
        // After the undo, the caret and the view are brought back into line with the cursor.
        Undo_List.Unwind(0);
        Editor.Position_Caret();
        Handle_Horizontal();
        Editor.Redraw();
    }
    // When the list is empty and Original is set, the change flags are cleared, but only once the
    // working copy has been written back.
    if (Undo_List.Empty() && Undo_List.Original && Editor.Do_Update())
        Editor.Any_Changes = Editor.Changes = false;
    Owner_Notify(0);
    Report_State();
}

void TEditor_Commands::Mark_Saved() {
    // The working copy is flushed, the undo history forgotten and the text marked unchanged.
    Editor.Do_Update();
    Undo_List.Zero();
    Editor.Any_Changes = Editor.Changes = false;
    Report_State();
}

// ---------------------------------------------------------------------------------------
// Keys, first stage: the key and its modifiers

void TEditor_Commands::Key_Press(const tKey_Stroke& Key) {
    // The owner gets the first refusal. A key it handles skips the panel entirely, After_Key
    // included.
    if (_Owner != nullptr && _Owner->Key_Down(Key)) return;
    const bool Handled = Key_Down(Key);
    int32_t C = Key.Character;
    // What the first stage did is not typed again.
    if (Handled && (C == 13 || C == 'i' || C == 'I' || C == 9 || C == 'u' || C == 'U' || C == 21))
        C = -1;
    // Only keys that no first-stage case swallowed reach the second stage. Ctrl+K arrives here as
    // 11, because Key_Down returns false for 'K'.
    if (C >= 0) Character(C);
    After_Key();
}

bool TEditor_Commands::Wants_Key(const tKey_Stroke& Key) const {
    // While a prefix is pending, every key belongs to the panel, so the letter that completes it
    // arrives here.
    if (Prefix_Pending()) return true;
    return Key.Ctrl && !Key.Alt && (Key.Key == 'K' || Key.Key == 'O' || Key.Key == 'Q');
}

void TEditor_Commands::Shift_Rule(bool Shift) {
    // With Shift a move extends the selection inside a Selection transaction; without it the
    // selection is cancelled and a Movement transaction opens for the Cursor_Save records.
    if (Shift) {
        Start_Selection();
    } else {
        Cancel_Selection();
        Undo_List.New_Transaction(TRANSACTION_Movement);
    }
}

void TEditor_Commands::Move_Key(const tKey_Stroke& K) {
    tEditor& E = Editor;
    Shift_Rule(K.Shift);
    switch (K.Key) {
    case Key_End:
        Cursor_Save(false);
        if (K.Ctrl)
            E.Bottom();
        else if (!E.At_EOB())
            E.Position_Cursor(E.Cursor_Line(), static_cast<int32_t>(E.Physical_Text.size()) + 1);
        break;
    case Key_Home:
        Cursor_Save(false);
        if (K.Ctrl)
            E.Top();
        else
            E.Position_Cursor(E.Cursor_Line(), 1);
        break;
    case Key_Arrow_Up:
        if (K.Ctrl) {
            // Ctrl+Up scrolls the view a line: Screen_Line falls by one and the row rises by one,
            // so Cursor_Line stays the same. No undo record is made.
            if (E.Screen_Line > 1) {
                --E.Screen_Line;
                E.Set_Cursor_Row(E.Cursor_Row + 1);
                E.Notify(edn_Scroll);
                E.Redraw();
            }
        } else {
            // The cursor is brought into view before the step, so the move starts from a visible
            // row.
            Bring_Into_View();
            Cursor_Save(false);
            E.Cursor_Up();
        }
        break;
    case Key_Arrow_Down:
        if (K.Ctrl) {
            // Ctrl+Down stops once the top line of the view is the last text line.
            if (E.Screen_Line < E.Line_Count()) {
                ++E.Screen_Line;
                E.Set_Cursor_Row(E.Cursor_Row - 1);
                E.Notify(edn_Scroll);
                E.Redraw();
            }
        } else {
            Bring_Into_View();
            Cursor_Save(false);
            E.Cursor_Down();
        }
        break;
    case Key_Arrow_Left:
    case Key_Arrow_Right:
        Cursor_Save(false);
        if (K.Key == Key_Arrow_Left)
            K.Ctrl ? E.Word_Backward() : E.Cursor_Left();
        else
            K.Ctrl ? E.Word_Forward() : E.Cursor_Right();
        Bring_Into_View();
        break;
    case Key_Page_Down:
    case Key_Page_Up:
        Cursor_Save(false);
        if (K.Ctrl) {
            Go_To_Row_Of(K.Key == Key_Page_Down ? E.Screen_Line + E.Max_Row - 1 : E.Screen_Line);
            if (K.Shift) E.Redraw();
        } else {
            Bring_Into_View();
            K.Key == Key_Page_Down ? E.Page_Down() : E.Page_Up();
        }
        break;
    default: break;
    }
}

// Typing one character: over the selection unless "Inactive Selection".
bool TEditor_Commands::Key_Down(const tKey_Stroke& K) {
    switch (K.Key) {
    case Key_Shift:
    case Key_Control:
    case Key_Alt: return true;
    case Key_End:
    case Key_Home:
    case Key_Arrow_Up:
    case Key_Arrow_Down:
    case Key_Arrow_Left:
    case Key_Arrow_Right:
    case Key_Page_Down:
    case Key_Page_Up: Move_Key(K); return true;
    case Key_Delete:
        Bring_Into_View();
        // With a selection Delete removes it, or (selection inactive) does nothing.
        if (Inactive_Selection ? Editor.Something_Selected() : Delete_Current_Selection()) {
            Editor.Redraw();
            return true;
        }
        // There is nothing after the end-of-buffer line to delete.
        if (Editor.At_EOB()) return true;
        Delete_Forward();
        Cancel_Selection();
        return true;
    case Key_Enter:
        // With a prefix pending Enter is the character that completes it.
        if (K.Alt || Prefix_Pending()) return false;
        // Ctrl+Enter asks the owner to open the file named by the word under the cursor.
        if (K.Ctrl) {
            const std::string Word = Get_Current_Word();
            if (!Word.empty() && _Owner != nullptr) _Owner->Open_File(Word);
            return true;
        }
        if (!Inactive_Selection) Delete_Current_Selection();
        Cancel_Selection();
        Bring_Into_View();
        // Enter inserts a "\r", which Log_Change records as an insertion of one break.
        Insert("\r");
        return true;
    case 'I':
    case 'U':
    case Key_Tab: {
        if (K.Alt || Prefix_Pending()) return false;
        // Tab shares this case with 'I'. Only 'U' makes Is_I false.
        const bool Is_I = K.Key != 'U';
        if (K.Ctrl && K.Shift && K.Key != Key_Tab) {
            Is_I ? Indent() : Outdent();
            return true;
        }
        int32_t C;
        if (K.Key == Key_Tab || K.Ctrl)
            C = Is_I ? '\t' : 21; // Ctrl+U types nothing
        else if (K.Character == 'i' || K.Character == 'I' || K.Character == 'u' ||
                 K.Character == 'U')
            C = K.Character;
        else
            C = Is_I ? (K.Shift ? 'I' : 'i') : (K.Shift ? 'U' : 'u');
        if (Is_Insertable(C)) {
            if (!Inactive_Selection) Delete_Current_Selection();
            Cancel_Selection();
            Bring_Into_View();
            Insert(std::string(1, static_cast<char>(C)));
        }
        return true;
    }
    default: return false;
    }
}

// ---------------------------------------------------------------------------------------
// Keys, second stage: one character

bool TEditor_Commands::Prefix_Command(int32_t Letter) {
    tEditor& E = Editor;
    // Each prefix flag is cleared before its command runs. The function returns true whenever a
    // prefix was pending, so even an unknown letter is swallowed.
    if (Control_K) {
        Control_K = false;
        switch (Letter) {
        case 'E':
            Lowercase_Word();
            Cancel_Selection();
            break;
        case 'F':
            Uppercase_Word();
            Cancel_Selection();
            break;
        case 'I': Indent(); break;
        case 'L':
            // Selects the cursor line from character 1 to its length.
            if (!E.At_EOB())
                Select_Text(E.Cursor_Line(), 1, static_cast<int32_t>(E.Physical_Text.size()),
                            E.Cursor_Line());
            break;
        case 'R':
            if (_Owner != nullptr) _Owner->Include_File();
            break;
        case 'S':
            if (_Owner != nullptr) _Owner->Save_File();
            break;
        case 'T': Select_Current_Word(); break;
        case 'U': Outdent(); break;
        case 'Y': Delete_Current_Selection(); break;
        default: break;
        }
        return true;
    }
    if (Control_O) {
        Control_O = false;
        if (Letter == 'A') {
            const std::string Word = Get_Current_Word();
            if (!Word.empty() && _Owner != nullptr) _Owner->Open_File(Word);
        } else if (Letter == 'U') {
            Change_Case();
        }
        return true;
    }
    if (Control_Q) {
        Control_Q = false;
        switch (Letter) {
        case 'A':
            if (_Owner != nullptr) _Owner->Replace();
            break;
        case 'C':
            Cursor_Save(true);
            E.Bottom();
            break;
        case 'D':
            Cursor_Save(true);
            E.EOL();
            break;
        case 'E':
            Cursor_Save(true);
            Go_To_Row_Of(E.Screen_Line);
            break;
        case 'F':
            if (_Owner != nullptr) _Owner->Find();
            break;
        case 'R':
            Cursor_Save(true);
            E.Top();
            break;
        // Goes to column 1 without a movement record.
        case 'S': E.Position_Cursor(E.Cursor_Line(), 1); break;
        case 'T':
            Cursor_Save(true);
            // Scrolls so that the cursor line becomes the top row.
            E.Screen_Line = E.Cursor_Line();
            E.Set_Cursor_Row(1);
            Owner_Notify(edn_Scroll);
            E.Redraw();
            break;
        case 'U':
            if (E.Cursor_Line() >= E.Max_Row) {
                Cursor_Save(true);
                E.Screen_Line = E.Cursor_Line() - E.Max_Row + 1;
                E.Set_Cursor_Row(E.Max_Row);
                Owner_Notify(edn_Scroll);
                E.Redraw();
            }
            break;
        case 'X':
            Cursor_Save(true);
            Go_To_Row_Of(E.Screen_Line + E.Max_Row - 1);
            break;
        case 'Y':
            Delete_Line();
            Cancel_Selection();
            break;
        default: break;
        }
        return true;
    }
    return false;
}

void TEditor_Commands::Character(int32_t C) {
    // Values outside the byte range are ignored.
    if (C < 0 || C > 255) return;
    if (Prefix_Pending()) {
        // A letter in either case or as its control character.
        int32_t Letter = -1;
        // Control codes 1 to 26 count as their letters: 5 is 'E', so Ctrl+K Ctrl+E acts like
        // Ctrl+K E.
        if (C >= 1 && C <= 26)
            Letter = 'A' + C - 1;
        else if (Is_Letter(C))
            Letter = std::toupper(C);
        Prefix_Command(Letter);
        return;
    }
    switch (C) {
    // Ctrl+K, Ctrl+O and Ctrl+Q only arm a prefix; the next character completes it.
    case 11: Control_K = true; return;
    case 15: Control_O = true; return;
    case 17: Control_Q = true; return;
    case 26:
        // Ctrl+Z goes through the owner when there is one, so the owner's own undo handling
        // applies.
        if (_Owner != nullptr)
            _Owner->Undo();
        else
            Undo();
        return;
    case 8:
        // With an active selection, backspace removes only the selection.
        if (!Inactive_Selection && Delete_Current_Selection()) return;
        Bring_Into_View();
        Delete();
        return;
    // Ctrl+N inserts a blank line, Ctrl+T deletes a word and Ctrl+Y deletes the line, each after
    // replacing an active selection.
    case 14:
    case 20:
    case 25:
        if (!Inactive_Selection) Delete_Current_Selection();
        Cancel_Selection();
        Bring_Into_View();
        if (C == 14)
            Insert("");
        else if (C == 20)
            Delete_Word();
        else
            Delete_Line();
        return;
    default: break;
    }
    // Control characters without a command do nothing.
    if (!Is_Insertable(C)) return;
    if (!Inactive_Selection) Delete_Current_Selection();
    Cancel_Selection();
    Bring_Into_View();
    Insert(std::string(1, static_cast<char>(C)));
}

// ---------------------------------------------------------------------------------------
// Mouse

bool TEditor_Commands::Outside(int32_t X, int32_t Y) const {
    // Pixel coordinates outside the window. Mouse_Move returns this, so the caller knows when to
    // start auto-scrolling.
    return X < 0 || Y < 0 || X >= Editor.Window_Width || Y >= Editor.Window_Height;
}

void TEditor_Commands::Mouse_Down(int32_t X, int32_t Y, bool Shift) {
    _Button_Down = true;
    _Pointer_X = X;
    _Pointer_Y = Y;
    // Every click opens a Movement transaction holding the cursor as it was.
    Cursor_Save(true);
    if (Shift) {
        // The selection runs from where the cursor was to the click.
        if (!Editor.Selection || Editor.Selection_Is_Frozen) Start_Selection();
        Synchronize_Caret_To_XY(X, Y);
        Editor.Redraw();
    } else {
        Cancel_Selection();
        Synchronize_Caret_To_XY(X, Y);
    }
    // The drag selection starts only on the first move after the click.
    Mouse_Selection = false;
    Handle_Horizontal();
    Owner_Notify(0);
    Report_State();
}

void TEditor_Commands::Drag_Step(int32_t X, int32_t Y) {
    // The first drag step drops any old selection and begins a new one at the cursor Mouse_Down
    // placed.
    if (!Mouse_Selection) {
        Cancel_Selection();
        Start_Selection();
        Mouse_Selection = true;
    }
    Synchronize_Caret_To_XY(X, Y);
    Handle_Horizontal();
    Owner_Notify(0);
}

bool TEditor_Commands::Mouse_Move(int32_t X, int32_t Y, bool Button_Held) {
    // The pointer is stored even when no button is held, so Auto_Scroll_Step has the latest
    // position.
    _Pointer_X = X;
    _Pointer_Y = Y;
    if (!Button_Held || !_Button_Down) return false;
    Drag_Step(X, Y);
    Report_State();
    return Outside(X, Y);
}

bool TEditor_Commands::Auto_Scroll_Step() {
    // Repeats the last drag step at the stored pointer. It returns true while the pointer stays
    // outside the window and false once a drag selection is no longer in progress.
    if (!_Button_Down || !Mouse_Selection) return false;
    Drag_Step(_Pointer_X, _Pointer_Y);
    return Outside(_Pointer_X, _Pointer_Y);
}

void TEditor_Commands::Mouse_Up() {
    _Button_Down = false;
    if (Mouse_Selection) {
        // A drag selection is frozen on release, so later moves do not extend it.
        Editor.Freeze_Selection();
        Mouse_Selection = false;
    }
    Owner_Notify(0);
    Report_State();
}

void TEditor_Commands::Double_Click(int32_t X, int32_t Y) {
    // The caret moves to the click first. Select_Current_Word then ignores the end-of-buffer line
    // and one-character words.
    Synchronize_Caret_To_XY(X, Y);
    Select_Current_Word();
    Owner_Notify(0);
    Report_State();
}
