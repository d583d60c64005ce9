// The master assembler's multi-line constructs: macro definition and invocation, repeat
// blocks, indefinite repeats, conditional blocks and the in-line conditional.
#include <algorithm>
#include <cctype>

#include "assembler/Token_Parser.h"
#include "assembler/master/Master_Assembler.h"
#include "assembler/master/Master_State.h"
#include "assembler/master/Statement_Text.h"
#include "foundation/Number_Base.h"

using namespace Statement_Text;

namespace {

using tSubstitutions = std::vector<std::pair<std::string, std::string>>;

// Repeat bodies nest, so every opener of any of the four repeat kinds must raise the nesting
// level; otherwise an inner .ENDR would close the outer body early.
bool Is_Repeat_Start(const std::string& First) {
    return First == ".REPEAT" || First == ".REPT" || First == ".IRP" || First == ".IRPC";
}

// The same rule as for symbols defined by the master.
bool Valid_Parameter_Name(std::string_view Name) {
    // For example "1X" fails on the leading digit, and "" fails on the emptiness check.
    return !Name.empty() && !Is_Digit(Name[0]) &&
           std::all_of(Name.begin(), Name.end(), Is_Run_Char);
}

// A parser that splits statements into tokens as the assembler reads them.
class TLine_Tokenizer {
public:
    // A period is added to the default non-terminal characters; Rebuild compares whole tokens
    // against ".NARG" and formal names, so how dots split tokens matters here.
    TLine_Tokenizer() { _Parser.Set_Non_Terminals(std::string(Default_Non_Terminals) + "."); }

    // Rebuilds Line from its tokens joined by single blanks, each token replaced by its
    // substitution when it has one (the latest wins). With Narg set, ".NARG SYMBOL" adds
    // SYMBOL with the value *Narg and vanishes from the line. A line that would grow past
    // Limit bytes is cut short there with Over set.
    std::string Rebuild(const std::string& Line, tSubstitutions& Substitutions,
                        const std::string* Narg, size_t Limit, bool& Over) {
        // The parser is reset for each line, so one tokenizer can be reused across all body lines
        // of an expansion.
        _Parser.Set_Source(Line);
        std::string Out;
        for (;;) {
            std::string Token = _Parser.Get_Token();
            // An empty token marks the end of the line.
            if (Token.empty()) break;
            // The new pair goes into the shared Substitutions, so the count also replaces SYMBOL
            // in later tokens and in later body lines of the same expansion. A trailing ".NARG"
            // with no symbol falls through and is kept as an ordinary token.
            if (Narg && Token == ".NARG") {
                std::string Symbol = _Parser.Get_Token();
                if (!Symbol.empty()) {
                    Substitutions.emplace_back(std::move(Symbol), *Narg);
                    continue;
                }
            }
            // Searched from the back, so a pair added later, such as one made by .NARG, overrides
            // an earlier formal with the same name.
            for (auto It = Substitutions.rbegin(); It != Substitutions.rend(); ++It) {
                if (It->first == Token) {
                    Token = It->second;
                    break;
                }
            }
            // The blank is counted even before the first token. Example: with Out at 10 bytes, a
            // 5-byte token fits when Limit is 16 but not when it is 15; that token and the rest of
            // the line are then dropped.
            if (Out.size() + Token.size() + 1 > Limit) {
                Over = true;
                break;
            }
            // The original spacing is lost; tokens are separated by exactly one blank.
            if (!Out.empty()) Out += ' ';
            Out += Token;
        }
        return Out;
    }

private:
    TString_Parser _Parser;
};

// Every text in apostrophes that names a formal becomes the actual, apostrophes included.
// A result that would grow past Limit bytes is cut short there with Over set.
std::string Replace_Quoted_Formals(const std::string& Line, const tSubstitutions& Formals,
                                   size_t Limit, bool& Over) {
    // Without an apostrophe nothing can change, so the line is returned as is and Limit is left to
    // Rebuild.
    if (Line.find('\'') == std::string::npos) return Line;
    std::string Out;
    size_t I = 0;
    while (I < Line.size()) {
        // The check runs before each step, so Out can exceed Limit by up to one appended piece;
        // Rebuild checks the size again afterwards.
        if (Out.size() > Limit) {
            Over = true;
            break;
        }
        const char C = Line[I];
        // Double-quoted text is copied verbatim, so apostrophes inside it are never taken as
        // formal brackets. An unclosed double quote copies the rest of the line.
        if (C == '"') {
            size_t End = Line.find('"', I + 1);
            End = End == std::string::npos ? Line.size() : End + 1;
            Out.append(Line, I, End - I);
            I = End;
            continue;
        }
        if (C != '\'') {
            Out.push_back(C);
            ++I;
            continue;
        }
        const size_t End = Line.find('\'', I + 1);
        // A lone apostrophe has no partner, so the rest of the line is copied unchanged.
        if (End == std::string::npos) {
            Out.append(Line, I, std::string::npos);
            break;
        }
        // The inner text is upper-cased because Invoke_Macro upper-cases formal names. For example
        // 'arg' with formal ARG=5 becomes 5. Unlike Rebuild, the first matching pair wins here.
        std::string Inner = Line.substr(I + 1, End - I - 1);
        for (char& Ch : Inner)
            Ch = Upper(Ch);
        auto Formal = std::find_if(Formals.begin(), Formals.end(),
                                   [&](const auto& F) { return F.first == Inner; });
        if (Formal != Formals.end())
            Out += Formal->second;
        else
            Out.append(Line, I, End + 1 - I);
        // Text in apostrophes that names no formal is kept with both apostrophes, and scanning
        // resumes after the closing one.
        I = End + 1;
    }
    return Out;
}

} // namespace

void TVUX_Assembler::Push_Lines(int32_t Kind, std::vector<std::string> Lines, int64_t Repeats,
                                std::vector<int32_t> Numbers) {
    // An empty list pushes no state, for example a macro whose body expands to nothing, or a
    // conditional with no taken lines.
    if (Lines.empty()) return;
    // Reaching the nesting limit stops the whole assembly, not just this block.
    if (static_cast<int32_t>(States.size()) >= Max_States) {
        Error("Blocks nested too deeply");
        _Stop = true;
        return;
    }
    auto State = std::make_unique<TState>();
    State->State = Kind;
    State->Repeats = Repeats;
    State->List = std::move(Lines);
    // Line numbers are kept only when there is exactly one per line; otherwise the state keeps its
    // default numbering.
    if (Numbers.size() == State->List.size()) State->Line_Numbers = std::move(Numbers);
    // The token source is built over State->List after the move, so it reads the state's own copy
    // of the lines.
    State->Tokens = Make_List_Source(State->List);
    Push_State(std::move(State));
}

// ---------------------------------------------------------------------------
// Macros

int32_t TVUX_Assembler::Macro_Definition(std::string_view Operands) {
    // The name runs to the first blank or comma, and the leading comma before the formals is
    // optional: "FOO A,B" and "foo,a" both give a name and a formal list. The formals are stored
    // as raw text and parsed on each call.
    const std::string_view S = Trim(Operands);
    size_t End = 0;
    while (End < S.size() && !Is_Blank(S[End]) && S[End] != ',')
        ++End;
    std::string Name(S.substr(0, End));
    for (char& C : Name)
        C = Upper(C);
    std::string_view Formals = Trim(S.substr(End));
    if (!Formals.empty() && Formals[0] == ',') Formals = Trim(Formals.substr(1));

    if (Name.empty()) Error("Missing macro name"); // the body is read and dropped
    // The body runs to the matching .ENDM, or to the end of the source.
    std::vector<std::string> Body;
    std::string First, Statement;
    int32_t Level = 0, Line;
    // Nested .MACRO lines raise the level, so an inner definition is stored whole in the body and
    // is defined only when the outer macro runs. The closing .ENDM is not stored.
    while (Read_Block_Line(First, Statement, Line)) {
        if (First == ".MACRO") {
            ++Level;
        } else if (First == ".ENDM") {
            if (Level == 0) break;
            --Level;
        }
        Body.push_back(std::move(Statement));
    }
    if (Name.empty()) return VUXAssemblerErr_Directive_Failed;
    // Defining an existing name replaces the earlier macro.
    Macros[Name] = TMacro{std::string(Formals), std::move(Body)};
    return VUXAssemblerErr_Success;
}

// Returns false both when Name is not a macro and when the call fails; on a failure _Stop is also
// set.
bool TVUX_Assembler::Invoke_Macro(const std::string& Name, std::string_view Arguments) {
    auto Found = Macros.find(Name);
    if (Found == Macros.end()) return false;
    const TMacro& Macro = Found->second;
    if (_Macro_Depth >= Max_Macro_Depth) {
        Error("Macro calls nested too deeply");
        _Stop = true;
        return false;
    }
    std::string Argument_Text(Arguments);
    // A trailing comment is removed first so it cannot be split into arguments.
    const size_t Cut = Comment_Start(Argument_Text);
    if (Cut != std::string::npos) Argument_Text.resize(Cut);

    struct TFormal {
        std::string Name, Default;
        bool Has_Default = false;
    };
    std::vector<TFormal> Formals;
    for (std::string_view Part : Split_Operands(Macro.Formals)) {
        std::string Text(Part);
        // Names and defaults are upper-cased outside quotes. Example: "x=5" gives formal X with
        // default 5.
        Upper_Outside_Quotes(Text);
        TFormal F;
        const size_t Equal = Text.find('=');
        if (Equal != std::string::npos) {
            F.Name = Trim(std::string_view(Text).substr(0, Equal));
            F.Default = Trim(std::string_view(Text).substr(Equal + 1));
            F.Has_Default = true;
        } else {
            F.Name = Trim(Text);
        }
        // The counter advances whenever a '?' formal has no default, even if the call then
        // supplies an actual. With the counter at 64, the default is "64$".
        if (!F.Name.empty() && F.Name[0] == '?') {
            // A created local label unless the call gives one.
            F.Name.erase(0, 1);
            if (!F.Has_Default) {
                F.Default = Decimal(Current_Created_Local_Label++) + "$";
                F.Has_Default = true;
            }
        }
        // Duplicates are checked after the '?' is removed, so ?A and A collide.
        for (const TFormal& Other : Formals) {
            if (Other.Name == F.Name) {
                Error("Duplicate formal arguments");
                _Stop = true;
                return false;
            }
        }
        Formals.push_back(std::move(F));
    }

    std::vector<std::string> Actuals;
    for (std::string_view Part : Split_Operands(Argument_Text)) {
        std::string Actual(Part);
        // An actual starting with a backslash is replaced by its value written in the current
        // radix. If evaluation fails, the error is reported and the original text, backslash
        // included, is kept.
        if (!Actual.empty() && Actual[0] == '\\') {
            int64_t Value;
            const int32_t Code = Evaluate_Text(std::string_view(Actual).substr(1), Value);
            if (Code == VUXAssemblerErr_Success)
                Actual = Number_Text(Value);
            else
                Evaluation_Error(Code);
        }
        Actuals.push_back(std::move(Actual));
    }
    // Surplus actuals stop the assembly. Missing trailing actuals are allowed only when their
    // formals have defaults.
    if (Actuals.size() > Formals.size()) {
        Error("Too many macro arguments");
        _Stop = true;
        return false;
    }
    tSubstitutions Substitutions;
    for (size_t I = 0; I < Formals.size(); ++I) {
        const TFormal& F = Formals[I];
        std::string Value;
        // An empty actual, as in "1,,3", takes the default, which is empty when the formal has
        // none.
        if (I < Actuals.size())
            Value = Actuals[I].empty() ? F.Default : Actuals[I];
        else if (F.Has_Default)
            Value = F.Default;
        else {
            Error("Not enough macro arguments");
            _Stop = true;
            return false;
        }
        Substitutions.emplace_back(F.Name, std::move(Value));
    }

    // A plain substring test decides whether the slow path is needed, so any body text containing
    // ".NARG" selects it.
    const bool Uses_Narg = std::any_of(Macro.Body.begin(), Macro.Body.end(), [](const auto& L) {
        return L.find(".NARG") != std::string::npos;
    });
    std::vector<std::string> Lines;
    // Even a verbatim copy is charged against the expansion budget.
    if (Substitutions.empty() && !Uses_Narg) {
        for (const std::string& Line : Macro.Body)
            if (!Charge_Expansion(Line.size())) return false;
        Lines = Macro.Body;
    } else {
        // The count includes empty actuals and is written in the current radix.
        const std::string Narg = Number_Text(static_cast<int64_t>(Actuals.size()));
        TLine_Tokenizer Tokenizer;
        Lines.reserve(Macro.Body.size());
        for (const std::string& Line : Macro.Body) {
            bool Over = false;
            // The budget is read again for each line because each Charge_Expansion reduces it.
            // Quoted formals are replaced first, then whole tokens, and both steps report through
            // the same Over flag.
            const size_t Limit = Expansion_Left();
            std::string Out = Tokenizer.Rebuild(
                Replace_Quoted_Formals(Line, Substitutions, Limit, Over), Substitutions, &Narg,
                Limit, Over);
            if (Over || !Charge_Expansion(Out.size())) {
                Work_Limit_Reached("Macro expansions too large");
                return false;
            }
            // Lines that expand to nothing are dropped.
            if (!Out.empty()) Lines.push_back(std::move(Out));
        }
    }
    Push_Lines(State_Macro, std::move(Lines));
    // Push_Lines may have set _Stop when nesting ran too deep.
    return !_Stop;
}

int32_t TVUX_Assembler::Macro_Exit() {
    // The innermost macro state is found, and it is popped together with every state above it, so
    // repeats or conditionals open inside the macro are abandoned as well.
    for (size_t I = States.size(); I-- > 0;) {
        if (States[I]->State == State_Macro) {
            while (States.size() > I)
                Pop_State();
            return VUXAssemblerErr_Success;
        }
    }
    Error("Exit when not in macro");
    return VUXAssemblerErr_Directive_Failed;
}

// ---------------------------------------------------------------------------
// Repeats

bool TVUX_Assembler::Read_Repeat_Body(std::vector<std::string>& Body, std::vector<int32_t>& Lines) {
    std::string First, Statement;
    int32_t Level = 0, Line;
    while (Read_Block_Line(First, Statement, Line)) {
        if (Is_Repeat_Start(First)) {
            ++Level;
        } else if (First == ".ENDR") {
            // The closing .ENDR is consumed but not stored. Body and Lines stay parallel, one
            // number per statement.
            if (Level == 0) return true;
            --Level;
        }
        Body.push_back(std::move(Statement));
        Lines.push_back(Line);
    }
    Error("Missing .ENDR");
    _Stop = true;
    return false;
}

int32_t TVUX_Assembler::Repeat_Block(std::string_view Operands) {
    Map(PC);
    int64_t Count = 1;
    int32_t Code = VUXAssemblerErr_Success;
    // Even when the count is missing or invalid, the body is still read so its lines are skipped
    // rather than assembled.
    if (Operands.empty()) {
        Error("Missing repeat value");
        Code = VUXAssemblerErr_Directive_Failed;
    } else {
        const int32_t R = Evaluate_Text(Operands, Count);
        if (R != VUXAssemblerErr_Success) Code = Evaluation_Error(R);
    }
    std::vector<std::string> Body;
    std::vector<int32_t> Lines;
    if (!Read_Repeat_Body(Body, Lines)) return VUXAssemblerErr_Directive_Failed;
    if (Code != VUXAssemblerErr_Success) return Code; // the block is dropped
    // A count of 0 or less is raised to 1.
    Push_Lines(State_Repeat, std::move(Body), std::max<int64_t>(Count, 1), std::move(Lines));
    return VUXAssemblerErr_Success;
}

int32_t TVUX_Assembler::IRP_Block(std::string_view Operands, bool Characters) {
    Map(PC);
    std::string Failure;
    std::string Symbol;
    std::string_view List;
    const size_t Comma = Operands.find(',');
    if (Comma == std::string_view::npos) {
        Failure = "Missing parameter(s)";
    } else {
        // The operands take the form "SYMBOL,list". The list may be wrapped as <...>, or as ^
        // followed by a delimiter, the items and the same delimiter again.
        Symbol = Trim(Operands.substr(0, Comma));
        List = Trim(Operands.substr(Comma + 1));
        if (Symbol.empty())
            Failure = "Missing parameter(s)";
        else if (!Valid_Parameter_Name(Symbol))
            Failure = "Invalid parameter";
        else if (!List.empty() && List[0] == '<') {
            if (List.size() < 2 || List.back() != '>')
                Failure = "Syntax error";
            else
                List = List.substr(1, List.size() - 2);
        } else if (!List.empty() && List[0] == '^') {
            // For example "^/A,B/" gives "A,B", and "^//" gives an empty list.
            if (List.size() < 3 || List.back() != List[1])
                Failure = "Syntax error";
            else
                List = List.substr(2, List.size() - 3);
        }
    }
    // On failure the body is still read so its lines are consumed.
    if (!Failure.empty()) Error(Failure); // at the directive's line; the body is read and dropped
    std::vector<std::string> Body;
    std::vector<int32_t> Body_Lines;
    if (!Read_Repeat_Body(Body, Body_Lines) || !Failure.empty())
        return VUXAssemblerErr_Directive_Failed;
    std::vector<std::string> Items;
    if (Characters) {
        // Every character, blanks included, becomes a quoted item: a list of AB gives 'A' and 'B'.
        // An empty list gives no items, so nothing is pushed.
        for (char C : List)
            Items.push_back(std::string("'") + C + "'");
    } else {
        for (std::string_view Item : Split_Operands(List))
            Items.emplace_back(Item);
        // An empty argument list still expands the body once, with the symbol replaced by empty
        // text.
        if (Items.empty()) Items.emplace_back();
    }
    std::vector<std::string> Lines;
    std::vector<int32_t> Numbers;
    TLine_Tokenizer Tokenizer;
    for (const std::string& Item : Items) {
        // Each item gets a fresh single substitution. Narg is null, so .NARG is not treated
        // specially here.
        tSubstitutions Substitution{{Symbol, Item}};
        for (size_t K = 0; K < Body.size(); ++K) {
            bool Over = false;
            std::string Out =
                Tokenizer.Rebuild(Body[K], Substitution, nullptr, Expansion_Left(), Over);
            if (Over || !Charge_Expansion(Out.size())) {
                Work_Limit_Reached("Macro expansions too large");
                return VUXAssemblerErr_Directive_Failed;
            }
            if (!Out.empty()) {
                Lines.push_back(std::move(Out));
                // Numbers stay parallel to the kept lines, so each expanded line carries its body
                // line's source number.
                Numbers.push_back(Body_Lines[K]);
            }
        }
    }
    Push_Lines(State_IRP, std::move(Lines), 1, std::move(Numbers));
    return VUXAssemblerErr_Success;
}

// ---------------------------------------------------------------------------
// Conditionals

bool TVUX_Assembler::Condition_Holds(const std::string& Condition, std::string_view Argument,
                                     bool& Valid) {
    Valid = true;
    const std::string_view C = Condition;
    const bool Numeric = C == "EQUAL" || C == "EQ" || C == "NOT_EQUAL" || C == "NE" ||
                         C == "GREATER" || C == "GT" || C == "LESS_EQUAL" || C == "LE" ||
                         C == "LESS_THAN" || C == "LT" || C == "GREATER_EQUAL" || C == "GE";
    if (Numeric) {
        int64_t Value;
        const int32_t Code = Evaluate_Text(Argument, Value);
        if (Code != VUXAssemblerErr_Success) {
            Evaluation_Error(Code);
            // Valid stays true, so an evaluation failure makes the condition simply false, and
            // .IFF or .ELSE parts are then taken.
            return false;
        }
        // Numeric conditions compare the value against zero. For example GT with 5 holds, and EQ
        // holds only for 0.
        if (C == "EQUAL" || C == "EQ") return Value == 0;
        if (C == "NOT_EQUAL" || C == "NE") return Value != 0;
        if (C == "GREATER" || C == "GT") return Value > 0;
        if (C == "LESS_EQUAL" || C == "LE") return Value <= 0;
        if (C == "LESS_THAN" || C == "LT") return Value < 0;
        return Value >= 0;
    }
    if (C == "DEFINED" || C == "DF" || C == "NOT_DEFINED" || C == "NDF") {
        const bool Known = Find_Slot(Trim(Argument)) != nullptr;
        return (C == "DEFINED" || C == "DF") ? Known : !Known;
    }
    if (C == "BLANK" || C == "B" || C == "NOT_BLANK" || C == "NB") {
        // An empty argument counts as blank.
        const bool Blank =
            std::all_of(Argument.begin(), Argument.end(), [](char Ch) { return Is_Blank(Ch); });
        return (C == "BLANK" || C == "B") ? Blank : !Blank;
    }
    // Valid is false only for an unknown condition name.
    Valid = false;
    return false;
}

int32_t TVUX_Assembler::If_Block(std::string_view Operands) {
    std::string_view Condition;
    size_t At = Scan_Token(Operands, 0, Condition);
    std::string_view Argument = Trim(Operands.substr(At));
    // The comma after the condition is optional, so both forms are accepted.
    if (!Argument.empty() && Argument[0] == ',') // ".IF EQ,X" as well as ".IF EQ X"
        Argument = Trim(Argument.substr(1));
    std::string Name(Condition);
    for (char& C : Name)
        C = Upper(C);
    bool Valid;
    const bool Holds = Condition_Holds(Name, Argument, Valid);
    if (!Valid) Error("Invalid condition");

    std::vector<std::string> Lines;
    std::vector<int32_t> Numbers;
    std::string First, Statement;
    int32_t Level = 0, Line;
    // Even for an invalid condition the whole block is read, nesting included, so that it is
    // consumed; nothing from it is kept.
    bool Taking = Holds, Else_Seen = false;
    for (;;) {
        if (!Read_Block_Line(First, Statement, Line)) {
            Error("Missing .ENDC");
            _Stop = true;
            return VUXAssemblerErr_Directive_Failed;
        }
        // Only the outermost .ENDC, .IFT, .IFF, .IFTF and .ELSE belong to this block, and those
        // directive lines are never stored. Nested ones are stored and run later with their own
        // .IF.
        if (Level == 0) {
            if (First == ".ENDC") break;
            if (First == ".IF_TRUE" || First == ".IFT") {
                Taking = Holds;
                continue;
            }
            if (First == ".IF_FALSE" || First == ".IFF") {
                Taking = !Holds;
                continue;
            }
            if (First == ".IF_TRUE_FALSE" || First == ".IFTF") {
                Taking = true;
                continue;
            }
            if (First == ".ELSE") {
                // Each .ELSE selects the false part again, so repeating it only adds a warning.
                if (Else_Seen) Warning("Multiple .ELSE directives");
                Else_Seen = true;
                Taking = !Holds;
                continue;
            }
        }
        // Nesting is counted on any line, taken or not, so a skipped inner .IF still has its .ENDC
        // matched.
        if (First == ".IF")
            ++Level;
        else if (First == ".ENDC")
            --Level;
        if (Taking && Valid) {
            Lines.push_back(std::move(Statement));
            Numbers.push_back(Line);
        }
    }
    if (!Valid) return VUXAssemblerErr_Directive_Failed;
    Push_Lines(State_If, std::move(Lines), 1, std::move(Numbers));
    return VUXAssemblerErr_Success;
}

int32_t TVUX_Assembler::Inline_If(std::string_view Operands) {
    std::string_view Condition, Token;
    size_t At = Scan_Token(Operands, 0, Condition);
    // The comma between condition and argument is optional, and the argument is a single token.
    size_t Next = Scan_Token(Operands, At, Token);
    if (Token == ",") At = Next;
    std::string_view Argument;
    At = Scan_Token(Operands, At, Argument);
    std::string Name(Condition);
    for (char& C : Name)
        C = Upper(C);
    bool Valid;
    const bool Holds = Condition_Holds(Name, Argument, Valid);
    if (!Valid) {
        Error("Invalid condition");
        return VUXAssemblerErr_Directive_Failed;
    }
    // When the condition is false, the rest of the operands is not checked, so a missing comma
    // goes unreported.
    if (!Holds) return VUXAssemblerErr_Success;
    Next = Scan_Token(Operands, At, Token);
    if (Token != ",") {
        Error("Missing comma");
        return VUXAssemblerErr_Directive_Failed;
    }
    const std::string_view Statement = Trim(Operands.substr(Next));
    // Example: operands "EQ,0,stmt" push "stmt" to be assembled as the next statement.
    if (!Statement.empty()) Push_Text(Statement);
    return VUXAssemblerErr_Success;
}

// Decimal in radix 10. In any other radix the substituted text is read back in that radix, so
// it is written in it, with a leading 0 when it starts with a letter (it stays a number). From
// radix 25 on, a final O or Q would be taken for the octal suffix: octal with Q is written.
std::string TVUX_Assembler::Number_Text(int64_t Value) const {
    // Radixes outside 2 to 49 fall back to decimal.
    if (Base == 10 || Base < 2 || Base > 49)
        return Decimal(Value);
    // The magnitude is negated in unsigned arithmetic, so the most negative value gives 2^63
    // without overflow.
    const uint64_t Magnitude =
        Value < 0 ? 0 - static_cast<uint64_t>(Value) : static_cast<uint64_t>(Value);
    std::string Digits =
        Base >= 25 ? Digits_In_Base(Magnitude, 8) + "Q" : Digits_In_Base(Magnitude, Base);
    // Example: in radix 16, 255 gives "FF", which is written as "0FF".
    if (std::isdigit(static_cast<unsigned char>(Digits[0])) == 0)
        Digits.insert(0, "0");
    return Value < 0 ? "-" + Digits : Digits;
}
