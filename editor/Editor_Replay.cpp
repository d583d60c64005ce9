// The replay of engine operations: script words, the operations by name, and the report.
#include "editor/Editor_Replay.h"

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <istream>
#include <map>
#include <ostream>
#include <sstream>

namespace {

// Splits a script line into words; "..." is one word with \" \\ \t \r \n and \xNN escapes.
bool Split(const std::string& Line, std::vector<std::string>& Words, std::string& Problem) {
    // Scanning starts a word at each character that is not a space, tab or CR. An unquoted word
    // runs to the next such character, so a quote inside it is kept literally. A quoted word ends
    // at its closing quote, and any text after that starts a new word: "a"b gives the words a and
    // b. An escape other than the listed ones keeps the escaped character itself, so \q gives q.
    // Words are appended without clearing the vector first.
    size_t I = 0;
    while (I < Line.size()) {
        const char C = Line[I];
        if (C == ' ' || C == '\t' || C == '\r') {
            ++I;
            continue;
        }
        if (C != '"') {
            size_t J = I;
            while (J < Line.size() && Line[J] != ' ' && Line[J] != '\t' && Line[J] != '\r')
                ++J;
            Words.push_back(Line.substr(I, J - I));
            I = J;
            continue;
        }
        std::string Word;
        ++I;
        bool Closed = false;
        while (I < Line.size()) {
            char D = Line[I++];
            if (D == '"') {
                Closed = true;
                break;
            }
            // A backslash that is the last character of the line is kept as is, but the quote is
            // then left open and the line is rejected.
            if (D == '\\' && I < Line.size()) {
                const char E = Line[I++];
                switch (E) {
                case 't': D = '\t'; break;
                case 'r': D = '\r'; break;
                case 'n': D = '\n'; break;
                case 'x': {
                    // Two characters must still follow the x; without this check, substr would
                    // take fewer than two.
                    if (I + 2 > Line.size()) {
                        Problem = "\\x needs two hexadecimal digits";
                        return false;
                    }
                    const std::string Hex = Line.substr(I, 2);
                    char* End = nullptr;
                    const long V = std::strtol(Hex.c_str(), &End, 16);
                    // Both characters must be consumed by strtol: \x0g stops after one character
                    // and is rejected. A valid escape such as \x09 gives a tab byte.
                    if (End != Hex.c_str() + 2) {
                        Problem = "\\x needs two hexadecimal digits";
                        return false;
                    }
                    // Two hexadecimal digits give at most 255, so the value fits in one byte.
                    D = static_cast<char>(V);
                    I += 2;
                    break;
                }
                default: D = E; break;
                }
            }
            Word += D;
        }
        if (!Closed) {
            Problem = "unclosed quote";
            return false;
        }
        Words.push_back(Word);
    }
    return true;
}

// Reads a whole word as a decimal int32, with an optional sign. Trailing characters, as in 12x,
// fail. Values outside the 32-bit range also fail, including strtoll's clamped result on overflow.
bool Number(const std::string& Word, int32_t& Value) {
    // strtoll on an empty string stops at once, and End then points at the terminator. Without
    // this check the empty word would be read as 0.
    if (Word.empty()) return false;
    char* End = nullptr;
    const long long V = std::strtoll(Word.c_str(), &End, 10);
    if (*End != '\0' || V < INT32_MIN || V > INT32_MAX) return false;
    Value = static_cast<int32_t>(V);
    return true;
}

// Accepts on, true or 1 and off, false or 0. Any other word returns false and leaves Value as it
// was. Callers pass their real targets directly, because a rejected word does not change them.
bool Flag_Word(const std::string& Word, bool& Value) {
    if (Word == "on" || Word == "true" || Word == "1") {
        Value = true;
        return true;
    }
    if (Word == "off" || Word == "false" || Word == "0") {
        Value = false;
        return true;
    }
    return false;
}

// The table is built once, on the first call, and maps each script spelling to its eds_ bit value
// for the Option operation.
const std::map<std::string, int32_t>& Option_Names() {
    static const std::map<std::string, int32_t> Names = {
        {"eds_SubWindow", eds_SubWindow},     {"eds_ScrollOnRedraw", eds_ScrollOnRedraw},
        {"eds_CursorBound", eds_CursorBound}, {"eds_AutoIndent", eds_AutoIndent},
        {"eds_NoTabs", eds_NoTabs},           {"eds_NoCursorWrap", eds_NoCursorWrap},
        {"eds_Case_Sensitive", eds_Case_Sensitive}};
    return Names;
}

// A cell or text byte as readable UTF-8: Latin-1, the placeholder as a shaded block,
// control codes as their control pictures.
std::string Readable(uint8_t C) {
    // Encodes a code point below 0x10000 as one to three UTF-8 bytes. For example, U+2593 becomes
    // E2 96 93.
    auto Utf8 = [](uint32_t U) {
        std::string S;
        if (U < 0x80) {
            S += static_cast<char>(U);
        } else if (U < 0x800) {
            S += static_cast<char>(0xC0 | (U >> 6));
            S += static_cast<char>(0x80 | (U & 0x3F));
        } else {
            S += static_cast<char>(0xE0 | (U >> 12));
            S += static_cast<char>(0x80 | ((U >> 6) & 0x3F));
            S += static_cast<char>(0x80 | (U & 0x3F));
        }
        return S;
    };
    // The placeholder is tested first, so it shows as the shaded block even if its byte is in one
    // of the ranges tested below.
    if (C == Placeholder_Character) return Utf8(0x2593);
    // Each control byte C maps to U+2400+C, so a tab (9) prints as U+2409.
    if (C < 32) return Utf8(0x2400 + C);
    if (C == 127) return Utf8(0x2421);
    // Every byte from 128 to 159 prints as the same picture, so the report cannot tell them apart.
    if (C >= 128 && C < 160) return Utf8(0x2426);
    // Bytes 160–255 are Latin-1 and have the same code point; 0xE9 becomes C3 A9.
    return Utf8(C);
}

std::string Readable(const std::string& S) {
    std::string R;
    for (char C : S)
        R += Readable(static_cast<uint8_t>(C));
    return R;
}

} // namespace

// Each of --rows, --columns and --png takes the next argument as its value, whatever that argument
// is. Rows and columns must lie between 1 and 1000. Any other word beginning with -- is rejected.
// A single - counts as a file. For example, --rows 30 a.txt b.txt sets Rows to 30, In to a.txt and
// Out to b.txt.
bool Parse_Replay_Arguments(const std::vector<std::string>& Arguments, tReplay_Options& Options,
                            std::string& Problem) {
    std::vector<std::string> Files;
    for (size_t I = 0; I < Arguments.size(); ++I) {
        const std::string& A = Arguments[I];
        if (A == "--rows" || A == "--columns" || A == "--png") {
            if (I + 1 >= Arguments.size()) {
                Problem = A + " needs a value";
                return false;
            }
            // The pre-increment consumes the value, so the loop does not see it again as a file.
            const std::string& V = Arguments[++I];
            if (A == "--png") {
                Options.Png = V;
                continue;
            }
            int32_t N = 0;
            if (!Number(V, N) || N < 1 || N > 1000) {
                Problem = A + " needs a number from 1 to 1000";
                return false;
            }
            (A == "--rows" ? Options.Rows : Options.Columns) = N;
        } else if (A.size() > 1 && A[0] == '-' && A[1] == '-') {
            Problem = "unknown option " + A;
            return false;
        } else {
            Files.push_back(A);
        }
    }
    // Exactly two file words are needed, the input and the output. The usage text is returned as
    // the Problem.
    if (Files.size() != 2) {
        Problem = "usage: editor_replay [--rows R --columns C] [--png FILE] IN OUT";
        return false;
    }
    Options.In = Files[0];
    Options.Out = Files[1];
    return true;
}

// Wraps the recording surface in a character window, hands that window to the engine as its screen
// window and selects it. The replay then registers itself as the panel's owner, so notifications
// and owner requests reach the methods below. Painting is printed only while Paints is on. The
// first report line is the cell size in pixels.
TEditor_Replay::TEditor_Replay(TWindow_Surface& Over, std::ostream& Out)
    : Surface(Over), _Out(Out) {
    Window* W = Create_Window_Wrapper(&Surface);
    Set_Window(W, 0, 0, 0, Window_Flag_No_Wrap);
    Editor.Screen_Window = W;
    Select_Window(W);
    Panel.Set_Owner(this);
    Surface.On_Paint = [this](int32_t First, int32_t Last) {
        if (_Trace_Paint) _Out << "paint " << First << " " << Last << "\n";
    };
    _Out << "cell " << W->Text_Width << " " << W->Text_Height << "\n";
}

// The owner is detached before Editor.Done, so nothing Done reports reaches this object. The paint
// hook is cleared because its lambda captures this.
TEditor_Replay::~TEditor_Replay() {
    Panel.Set_Owner(nullptr);
    Editor.Done();
    Surface.On_Paint = nullptr;
}

// With - the buffer stays empty. Otherwise, Read_Text_File returns an errno-style code that
// strerror turns into text. The row layout is computed from the surface's client height before the
// buffer is installed. _Quiet hides any notifications raised during both steps, so the report
// begins with the script's own effects.
bool TEditor_Replay::Open(const std::string& In, std::string& Problem) {
    auto Buffer = std::make_unique<tLine_Buffer>();
    if (In != "-") {
        const int Error = Read_Text_File(In, *Buffer);
        if (Error != 0) {
            Problem = "cannot read " + In + ": " + std::strerror(Error);
            return false;
        }
    }
    _Quiet = true;
    Editor.Calculate_Rows(Surface.Client_Height());
    Editor.Set_Buffer(std::move(Buffer));
    _Quiet = false;
    return true;
}

// Run_Line sits on the left of &&, so every line still runs after a failure; swapping the operands
// would skip the rest of the script.
bool TEditor_Replay::Run_Script(std::istream& Script) {
    bool Ok = true;
    std::string Line;
    while (std::getline(Script, Line))
        Ok = Run_Line(Line) && Ok;
    return Ok;
}

bool TEditor_Replay::Run_Line(const std::string& Line) {
    // Every line is counted, blank and comment lines included, so the N in "error N" is the
    // script's 1-based line number.
    ++_Line_Number;
    std::vector<std::string> Words;
    std::string Problem;
    if (!Split(Line, Words, Problem)) {
        _Out << "error " << _Line_Number << ": " << Problem << "\n";
        return false;
    }
    // Only the first character of the first word is tested, so a quoted first word that begins
    // with # also makes a comment line.
    if (Words.empty() || Words[0][0] == '#') return true;
    if (!Run(Words, Problem)) {
        _Out << "error " << _Line_Number << ": " << Problem << "\n";
        return false;
    }
    return true;
}

// Prints each window row between bars. A rev line follows only when at least one cell in the row
// is reversed, with ^ under each reversed cell.
void TEditor_Replay::Show_Cells() {
    const Window* W = Editor.Screen_Window;
    for (int32_t R = 1; R <= W->Rows; ++R) {
        _Out << "row " << R << " |" << Readable(W->Row_Text(R)) << "|\n";
        std::string Marks;
        bool Any = false;
        for (int32_t C = 1; C <= W->Columns; ++C) {
            const bool Rev = W->Attribute_At(R, C) & Attribute_Reverse;
            Marks += Rev ? '^' : ' ';
            Any = Any || Rev;
        }
        if (Any) _Out << "rev " << R << " |" << Marks << "|\n";
    }
}

// Prints what the recording surface was last given for each row. Rows the recorder has never seen
// print as empty and get no rev line.
void TEditor_Replay::Show_Painted() {
    const Window* W = Editor.Screen_Window;
    for (int32_t R = 1; R <= W->Rows; ++R) {
        const bool Known = R <= static_cast<int32_t>(Surface.Painted.size());
        const std::string Text = Known ? Surface.Painted[R - 1] : std::string();
        _Out << "painted " << R << " |" << Readable(Text) << "|\n";
        if (Known && Surface.Painted_Attributes[R - 1].find('^') != std::string::npos)
            _Out << "rev " << R << " |" << Surface.Painted_Attributes[R - 1] << "|\n";
    }
}

// Panel operations are tried first. After them come the no-argument engine methods, then engine
// operations with arguments or reports, and finally the raw character-window operations. An error
// sets Problem and returns false, and Run_Line prints it.
bool TEditor_Replay::Run(const std::vector<std::string>& Words, std::string& Problem) {
    const std::string& Op = Words[0];
    const size_t Argc = Words.size() - 1;
    std::vector<int32_t> N;
    // Reads Count numeric arguments starting at word From.
    auto Numbers = [&](size_t From, size_t Count) {
        // From is the index of the first numeric word. For Search abc 3 4, Numbers(2, 2) reads 3
        // and 4 after the text.
        if (Words.size() < From + Count) {
            Problem = Op + " needs " + std::to_string(Count) + " number(s)";
            return false;
        }
        N.assign(Count, 0);
        for (size_t I = 0; I < Count; ++I)
            if (!Number(Words[From + I], N[I])) {
                Problem = Op + ": '" + Words[From + I] + "' is not a number";
                return false;
            }
        return true;
    };
    auto Text_Argument = [&](std::string& S) {
        if (Argc < 1) {
            Problem = Op + " needs a text";
            return false;
        }
        S = Words[1];
        return true;
    };
    bool Known = false;
    // Run_Panel returns false only for a panel operation it knows but whose arguments are bad. For
    // a name it does not know, it clears Known and returns true.
    if (!Run_Panel(Words, Problem, Known)) return false;
    if (Known) return true;
    tEditor& E = Editor;
    Window* W = E.Screen_Window;

    using tOperation = void (tEditor::*)();
    // These are pointers to member functions that take no arguments. Extra words after the name
    // are ignored, so Cursor_Up 5 moves once.
    static const std::map<std::string, tOperation> Plain = {
        {"Cursor_Up", &tEditor::Cursor_Up},
        {"Cursor_Down", &tEditor::Cursor_Down},
        {"Cursor_Left", &tEditor::Cursor_Left},
        {"Cursor_Right", &tEditor::Cursor_Right},
        {"Word_Forward", &tEditor::Word_Forward},
        {"Word_Backward", &tEditor::Word_Backward},
        {"EOL", &tEditor::EOL},
        {"Advance", &tEditor::Advance},
        {"Top", &tEditor::Top},
        {"Bottom", &tEditor::Bottom},
        {"Page_Up", &tEditor::Page_Up},
        {"Page_Down", &tEditor::Page_Down},
        {"New_Line", &tEditor::New_Line},
        {"Insert_Blank_Line", &tEditor::Insert_Blank_Line},
        {"Delete_Word", &tEditor::Delete_Word},
        {"Delete_Current_Line", &tEditor::Delete_Current_Line},
        {"Change_Case", &tEditor::Change_Case},
        {"Lowercase_Word", &tEditor::Lowercase_Word},
        {"Uppercase_Word", &tEditor::Uppercase_Word},
        {"Select", &tEditor::Select},
        {"Freeze_Selection", &tEditor::Freeze_Selection},
        {"Unselect", &tEditor::Unselect},
        {"Delete_Text", &tEditor::Delete_Text},
        {"Redraw_Line", &tEditor::Redraw_Line},
        {"Position_Caret", &tEditor::Position_Caret},
        {"Adjust_EOB", &tEditor::Adjust_EOB},
    };
    if (auto It = Plain.find(Op); It != Plain.end()) {
        (E.*(It->second))();
        return true;
    }

    std::string S;
    if (Op == "Insert_Chars") {
        if (!Text_Argument(S)) return false;
        E.Insert_Chars(S);
    } else if (Op == "Delete_Char") {
        // Only the literal word true passes true. A missing word, or any other word, passes false.
        E.Delete_Char(Argc >= 1 && Words[1] == "true");
    } else if (Op == "Position_Cursor") {
        if (!Numbers(1, 2)) return false;
        E.Position_Cursor(N[0], N[1]);
    } else if (Op == "Set_Cursor_Row") {
        if (!Numbers(1, 1)) return false;
        E.Set_Cursor_Row(N[0]);
    } else if (Op == "Set_Cursor_Column") {
        if (!Numbers(1, 1)) return false;
        E.Set_Cursor_Column(N[0]);
    } else if (Op == "Scroll_Columns") {
        if (!Numbers(1, 1)) return false;
        E.Scroll_Columns(N[0]);
    } else if (Op == "Redraw") {
        if (Argc >= 1 && !Numbers(1, 1)) return false;
        // With no argument, Redraw gets 1.
        E.Redraw(Argc >= 1 ? N[0] : 1);
    } else if (Op == "Clear") {
        bool Draw = true;
        // With no argument, Clear draws. An argument must be a flag word.
        if (Argc >= 1 && !Flag_Word(Words[1], Draw)) {
            Problem = "Clear takes on or off";
            return false;
        }
        E.Clear(Draw);
    } else if (Op == "Delete_Lines") {
        if (!Numbers(1, 2)) return false;
        E.Delete_Lines(N[0], N[1]);
    } else if (Op == "Set_Line") {
        if (!Numbers(1, 1)) return false;
        if (Argc < 2) {
            Problem = "Set_Line needs a line and a text";
            return false;
        }
        E.Set_Line(N[0], Words[2]);
    } else if (Op == "Select_Text") {
        if (!Numbers(1, 4)) return false;
        E.Select_Text(N[0], N[1], N[2], N[3]);
    } else if (Op == "Copy_Text") {
        // The buffer is emptied before copying, so the printed copy lines are exactly what this
        // Copy_Text produced.
        _Paste_Buffer.Zero();
        E.Copy_Text(_Paste_Buffer);
        for (const std::string& L : _Paste_Buffer.Lines)
            _Out << "copy \"" << Readable(L) << "\"\n";
    } else if (Op == "Paste") {
        // Pastes whatever the last Copy_Text or Paste_Buffer left in the buffer.
        E.Paste(_Paste_Buffer);
    } else if (Op == "Paste_Buffer") {
        // Each word after the name becomes one line. With no words the buffer is left empty.
        _Paste_Buffer.Zero();
        for (size_t I = 1; I < Words.size(); ++I)
            _Paste_Buffer.Append(Words[I]);
    } else if (Op == "Search") {
        if (!Text_Argument(S) || !Numbers(2, 2)) return false;
        int32_t L = 0, C = 0;
        // The found position is printed as the engine leaves it in L and C, which start at 0.
        E.Search(S, N[0], N[1], L, C);
        _Out << "found " << L << " " << C << "\n";
    } else if (Op == "Do_Search") {
        if (!Text_Argument(S)) return false;
        const bool Found = E.Do_Search(S);
        _Out << "search " << (Found ? "true" : "false") << "\n";
    } else if (Op == "Fetch_Line") {
        if (!Numbers(1, 1)) return false;
        _Out << "fetch " << N[0] << " \"" << Readable(E.Fetch_Line(N[0])) << "\"\n";
    } else if (Op == "Lines") {
        _Out << "lines " << E.Line_Count() << "\n";
        for (int32_t L = 1; L <= E.Line_Count(); ++L)
            _Out << "line " << L << " \"" << Readable(E.Fetch_Line(L)) << "\"\n";
    } else if (Op == "Get_Selection_Range") {
        int32_t FL, LL, FC, LC;
        E.Get_Selection_Range(FL, LL, FC, LC);
        _Out << "range " << FL << " " << LL << " " << FC << " " << LC << "\n";
    } else if (Op == "Something_Selected") {
        _Out << "selected " << (E.Something_Selected() ? "true" : "false") << "\n";
    } else if (Op == "At_EOB") {
        _Out << "eob " << (E.At_EOB() ? "true" : "false") << "\n";
    } else if (Op == "Tab_Position") {
        if (!Numbers(1, 1)) return false;
        _Out << "tab " << E.Tab_Position(N[0]) << "\n";
    } else if (Op == "Text_To_Screen_Column") {
        if (!Numbers(1, 2)) return false;
        _Out << "screen column " << E.Text_To_Screen_Column(N[0], N[1]) << "\n";
    } else if (Op == "Screen_To_Text_Column") {
        if (!Numbers(1, 2)) return false;
        _Out << "text column " << E.Screen_To_Text_Column(N[0], N[1]) << "\n";
    } else if (Op == "Format") {
        if (!Text_Argument(S)) return false;
        E.Format(S);
        _Out << "format \"" << Readable(E.Logical) << "\"\n";
    } else if (Op == "Calculate_Rows") {
        if (!Numbers(1, 1)) return false;
        E.Calculate_Rows(N[0]);
        _Out << "rows " << E.Max_Row << " middle " << E.Middle_Row << " thirds "
             << E.Lower_Third_Row << " " << E.Upper_Third_Row << "\n";
    } else if (Op == "Option") {
        bool On = false;
        // If there are not exactly two arguments, It is set to end. The || then stops before
        // Words[2] is read, so that word is never indexed out of range.
        const auto It = Argc == 2 ? Option_Names().find(Words[1]) : Option_Names().end();
        if (It == Option_Names().end() || !Flag_Word(Words[2], On)) {
            Problem = "Option needs an option name and on or off";
            return false;
        }
        // Sets or clears only the named bit and leaves the other options as they were.
        E.Options = On ? (E.Options | It->second) : (E.Options & ~It->second);
        // Turning the sub-window option on or off recomputes the rows from the engine's window
        // height.
        if (It->second == eds_SubWindow) E.Calculate_Rows(E.Window_Height);
    } else if (Op == "Set") {
        if (Argc != 2) {
            Problem = "Set needs a field and a value";
            return false;
        }
        const std::string& Field = Words[1];
        bool B = false;
        if (Field == "Tab_Size") {
            if (!Numbers(2, 1)) return false;
            // The tab size is at least 1, so Set Tab_Size 0 stores 1.
            E.Tab_Size = std::max(1, N[0]);
        } else if (Field == "End_Of_Buffer_String") {
            E.End_Of_Buffer_String = Words[2];
        } else if (Field == "End_Of_Line_Character") {
            if (!Numbers(2, 1)) return false;
            // Only the low byte of the number is kept.
            E.End_Of_Line_Character = static_cast<char>(N[0]);
        } else if (Field == "Quiet_Mode" && Flag_Word(Words[2], B)) {
            E.Quiet_Mode = B;
        } else if (Field == "Any_Changes" && Flag_Word(Words[2], B)) {
            E.Any_Changes = B;
        } else {
            Problem = "Set: unknown field or value " + Field;
            return false;
        }
    } else if (Op == "State") {
        _Out << "changes " << E.Changes << " any " << E.Any_Changes << " selection "
             << E.Selection << " frozen " << E.Selection_Is_Frozen << " screen_column "
             << E.Screen_Column << " lines " << E.Line_Count() << "\n";
    } else if (Op == "Do_Update") {
        E.Do_Update();
    } else if (Op == "Where") {
        // Prints the closing report in the middle of the script, without ending it.
        Finish();
    } else if (Op == "Show") {
        Show_Cells();
    } else if (Op == "Painted") {
        Show_Painted();
    } else if (Op == "Paints") {
        // The flag word is written straight into _Trace_Paint, so a rejected word leaves tracing
        // as it was.
        if (Argc != 1 || !Flag_Word(Words[1], _Trace_Paint)) {
            Problem = "Paints takes on or off";
            return false;
        }
    } else if (Op == "Caret") {
        _Out << "caret " << (Surface.Caret_Visible ? "shown" : "hidden") << " "
             << Surface.Caret_X << " " << Surface.Caret_Y << "\n";
    } else {
        // The character window under the engine.
        Used_Window_Operations = true;
        if (Op == "Move_To") {
            if (!Numbers(1, 2)) return false;
            Move_To(W, N[0], N[1]);
        } else if (Op == "Set_Window") {
            if (!Numbers(1, 4)) return false;
            Set_Window(W, N[0], N[1], N[2], N[3]);
        } else if (Op == "Text_Out") {
            if (!Text_Argument(S)) return false;
            // If no count is given, -1 is passed.
            int32_t Count = -1;
            if (Argc >= 2) {
                if (!Numbers(2, 1)) return false;
                Count = N[0];
            }
            Text_Out(W, S, Count);
        } else if (Op == "Erase_EOL") {
            Erase_EOL(W);
        } else if (Op == "Erase_EOW") {
            Erase_EOW(W);
        } else if (Op == "Clear_Window") {
            Clear_Window(W);
        } else if (Op == "Scroll_Window") {
            if (!Numbers(1, 4)) return false;
            Scroll_Window(W, N[0], N[1], tRect{0, N[2], 0, N[3]});
        } else if (Op == "Update_Window") {
            Update_Window(W);
        } else if (Op == "Invalidate_Window") {
            Invalidate_Window(W);
        } else if (Op == "Resize") {
            if (!Numbers(1, 2)) return false;
            Resize(W, N[0], N[1]);
        } else if (Op == "Position") {
            _Out << "position " << W->Position_Row << " " << W->Position_Column << "\n";
        } else if (Op == "Beeps") {
            _Out << "beeps " << Surface.Beeps << "\n";
        } else {
            Used_Window_Operations = false;
            Problem = "unknown operation " + Op;
            return false;
        }
    }
    return true;
}

// Prints the cursor's text line, physical column, display column, window row and screen line,
// followed by the panel's undo and modified states.
void TEditor_Replay::Finish() {
    _Out << "line " << Editor.Cursor_Line() << " column " << Editor.Physical_Column
         << " display " << Editor.Cursor_Column << " row " << Editor.Cursor_Row << " screen "
         << Editor.Screen_Line << "\n";
    _Out << "undo " << (Panel.Can_Undo() ? "on" : "off") << "\n";
    _Out << "modified " << (Panel.Modified() ? "yes" : "no") << "\n";
}

void TEditor_Replay::Notify(int32_t Code) {
    // 0 only asks the window to refresh.
    if (!_Quiet && _Show_Notifications && Code != 0) _Out << "notify " << Code << "\n";
}

void TEditor_Replay::Open_File(const std::string& Name) {
    _Out << "owner Open_File \"" << Readable(Name) << "\"\n";
}
void TEditor_Replay::Include_File() { _Out << "owner Include_File\n"; }
void TEditor_Replay::Save_File() { _Out << "owner Save_File\n"; }
void TEditor_Replay::Find() { _Out << "owner Find\n"; }
void TEditor_Replay::Replace() { _Out << "owner Replace\n"; }
void TEditor_Replay::Undo() {
    _Out << "owner Undo\n";
    // Besides printing the request, this performs the undo on the panel, so an undo that comes
    // through the owner takes effect.
    Panel.Undo();
}

namespace {

// The key that types character C.
tKey_Stroke Stroke_Typing(unsigned char C) {
    // Letters use the uppercase letter as the key and set Shift for capitals: both a and A give
    // key A, but only A sets Shift. The C < 128 test keeps isalpha to ASCII. Any other byte,
    // newline included, becomes Key_Other and carries the byte in Character.
    tKey_Stroke K;
    K.Character = C;
    if (C == '\r') {
        K.Key = Key_Enter;
    } else if (C == '\t') {
        K.Key = Key_Tab;
    } else if (C == 8) {
        K.Key = Key_Backspace;
    } else if (C < 128 && std::isalpha(C)) {
        K.Key = std::toupper(C);
        K.Shift = std::isupper(C) != 0;
    } else if (C >= '0' && C <= '9') {
        K.Key = C;
    } else {
        K.Key = Key_Other;
    }
    return K;
}

} // namespace

bool TEditor_Replay::Run_Panel(const std::vector<std::string>& Words, std::string& Problem,
                               bool& Known) {
    const std::string& Op = Words[0];
    const size_t Argc = Words.size() - 1;
    // Known starts true, and only the final else clears it. Every branch that fails returns false
    // with Known still true.
    Known = true;
    std::vector<int32_t> N;
    // Unlike the one in Run, this reads numbers from word 1 onward and checks the argument count,
    // not the word count.
    auto Numbers = [&](size_t Count) {
        if (Argc < Count) {
            Problem = Op + " needs " + std::to_string(Count) + " number(s)";
            return false;
        }
        N.assign(Count, 0);
        for (size_t I = 0; I < Count; ++I)
            if (!Number(Words[1 + I], N[I])) {
                Problem = Op + ": '" + Words[1 + I] + "' is not a number";
                return false;
            }
        return true;
    };
    const Window* W = Editor.Screen_Window;
    // The middle of cell (R, C) of the window in pixels; rows and columns outside the
    // window give points outside the panel.
    auto X_Of = [&](int32_t C) { return (C - 1) * W->Text_Width + W->Text_Width / 4; };
    auto Y_Of = [&](int32_t R) { return (R - 1) * W->Text_Height + W->Text_Height / 2; };
    if (Op == "key") {
        if (Argc < 1) {
            Problem = "key needs a key sequence";
            return false;
        }
        for (size_t I = 1; I <= Argc; ++I) {
            tKey_Stroke K;
            // Qt writes a sequence as "Ctrl+K, Ctrl+R".
            std::string Word = Words[I];
            // Only a trailing comma is dropped, and a word that is just a comma is kept, so a
            // comma key can still be named.
            if (Word.size() > 1 && Word.back() == ',') Word.pop_back();
            if (!Parse_Key_Stroke(Word, K)) {
                Problem = "key: unknown key " + Words[I];
                return false;
            }
            // Each word is one stroke, pressed in order. A bad word stops the line, but the
            // strokes before it have already been pressed.
            Panel.Key_Press(K);
        }
    } else if (Op == "type") {
        if (Argc < 1) {
            Problem = "type needs a text";
            return false;
        }
        // Only the first word is typed, so text with spaces must be quoted.
        for (char C : Words[1])
            Panel.Key_Press(Stroke_Typing(static_cast<unsigned char>(C)));
    } else if (Op == "click" || Op == "dblclick") {
        if (!Numbers(2)) return false;
        // The numbers are row then column. Shift is held only when the third word is exactly
        // shift.
        const bool Shift = Argc >= 3 && Words[3] == "shift";
        Panel.Mouse_Down(X_Of(N[1]), Y_Of(N[0]), Shift);
        Panel.Mouse_Up();
        // A double click is sent as a plain click followed by Double_Click and a second release.
        if (Op == "dblclick") {
            Panel.Double_Click(X_Of(N[1]), Y_Of(N[0]));
            Panel.Mouse_Up();
        }
    } else if (Op == "drag") {
        if (!Numbers(4)) return false;
        Panel.Mouse_Down(X_Of(N[1]), Y_Of(N[0]), false);
        // The drag is one move with the button held, from the first row and column to the second.
        Panel.Mouse_Move(X_Of(N[3]), Y_Of(N[2]), true);
        Panel.Mouse_Up();
    } else if (Op == "paste") {
        if (Argc < 1) {
            Problem = "paste needs a text";
            return false;
        }
        Panel.Insert_Text(Words[1]);
    } else if (Op == "undo") {
        Panel.Undo();
    } else if (Op == "saved") {
        Panel.Mark_Saved();
    } else if (Op == "Panel") {
        Panel.Set_Up_As_Panel();
    } else if (Op == "Preference") {
        bool On = false;
        static const std::map<std::string, bool TEditor_Commands::*> Names = {
            {"Inactive_Selection", &TEditor_Commands::Inactive_Selection},
            {"Persistent_Selection", &TEditor_Commands::Persistent_Selection},
            {"Auto_Indentation", &TEditor_Commands::Auto_Indentation},
            {"Bounded_Caret", &TEditor_Commands::Bounded_Caret},
            {"Sub_Window", &TEditor_Commands::Sub_Window},
            {"Tab_Processing", &TEditor_Commands::Tab_Processing},
            {"Wrap_Caret", &TEditor_Commands::Wrap_Caret}};
        // As with Option, a wrong argument count makes It end, so Words[2] is never read.
        const auto It = Argc == 2 ? Names.find(Words[1]) : Names.end();
        if (It == Names.end() || !Flag_Word(Words[2], On)) {
            Problem = "Preference needs a preference name and on or off";
            return false;
        }
        // The chosen bool field is set through its member pointer. Set_Preferences is then called
        // on the panel.
        Panel.*(It->second) = On;
        Panel.Set_Preferences();
    } else if (Op == "Notifications") {
        if (Argc != 1 || !Flag_Word(Words[1], _Show_Notifications)) {
            Problem = "Notifications takes on or off";
            return false;
        }
    } else if (Op == "Word") {
        _Out << "word \"" << Readable(Panel.Get_Current_Word()) << "\"\n";
    } else if (Op == "Log") {
        _Out << "log " << Panel.Undo_List.Count() << " original "
             << (Panel.Undo_List.Original ? "yes" : "no") << "\n";
    } else if (Op == "Undo_State") {
        _Out << "undo " << (Panel.Can_Undo() ? "on" : "off") << " modified "
             << (Panel.Modified() ? "yes" : "no") << "\n";
    } else {
        Known = false;
    }
    return true;
}

bool TEditor_Replay::Save(const std::string& Path, std::string& Problem) {
    // Do_Update runs before the path is checked, so even - calls it.
    Editor.Do_Update();
    if (Path == "-") return true;
    std::string Text;
    for (int32_t L = 1; L <= Editor.Line_Count(); ++L) {
        // The lines are joined by CR LF, with none after the last line. Lines a and b give a\r\nb,
        // and an empty text gives an empty file. Binary mode writes the CR LF unchanged.
        if (L > 1) Text += "\r\n";
        Text += Editor.Fetch_Line(L);
    }
    FILE* F = std::fopen(Path.c_str(), "wb");
    if (F == nullptr) {
        Problem = "cannot write " + Path + ": " + std::strerror(errno);
        return false;
    }
    const bool Ok = std::fwrite(Text.data(), 1, Text.size(), F) == Text.size();
    // fclose runs even when the write fell short, so the file is always closed. A failure of
    // either step is an error.
    const bool Closed = std::fclose(F) == 0;
    if (!Ok || !Closed) {
        Problem = "cannot write " + Path;
        return false;
    }
    return true;
}

int Run_Editor_Replay(const tReplay_Options& Options, TWindow_Surface& Surface,
                      std::istream& Script, std::ostream& Out, std::ostream& Err) {
    TEditor_Replay Replay(Surface, Out);
    std::string Problem;
    if (!Replay.Open(Options.In, Problem)) {
        Err << "editor_replay: " << Problem << "\n";
        return 2;
    }
    // The closing report and the save run even after bad script lines. Those lines change only the
    // exit code, to 1, while a file error returns 2.
    const bool Ok = Replay.Run_Script(Script);
    Replay.Finish();
    if (!Replay.Save(Options.Out, Problem)) {
        Err << "editor_replay: " << Problem << "\n";
        return 2;
    }
    return Ok ? 0 : 1;
}
