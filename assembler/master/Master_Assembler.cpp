// The master assembler: the token stream over its stack of sources, the assembly loop, the
// interface operations a CPU assembler calls, expressions, forward references and the
// assembler context. Directives live in Master_Directives.cpp, blocks and macros in
// Master_Blocks.cpp.
#include "assembler/master/Master_Assembler.h"

#include <algorithm>
#include <cstdio>
#include <exception>
#include <new>
#include <unordered_set>

#include "assembler/Token_Parser.h"
#include "assembler/master/Master_State.h"
#include "assembler/master/Statement_Text.h"
#include "foundation/Number_Base.h"
#include "foundation/Streams.h"

using namespace Statement_Text;

namespace {

// These are used whenever Set_Symbol_Characters gets a null set, as it does at construction and at
// the start of each assembly.
constexpr std::string_view Default_Initial_Symbols = "ABCDEFGHIJKLMNOPQRSTUVWXYZ_";
constexpr std::string_view Default_Valid_Symbols = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_";

// Runs Body; an exception becomes Fallback, so nothing ever leaves an interface operation.
template <class R, class F> R Guard(R Fallback, F&& Body) noexcept {
    try {
        return Body();
    } catch (...) {
        return Fallback;
    }
}
template <class F> void Guard_Void(F&& Body) noexcept {
    try {
        Body();
    } catch (...) {
    }
}

// This drops the hold that In_Line took with Attach; a null stream is skipped, and an exception
// from Detach goes no further.
void Release(TCOM_Stream* Stream) noexcept {
    if (Stream) Guard_Void([&] { Stream->Detach(); });
}

} // namespace

// Codes without a case of their own read as "Unknown error"; Evaluation_Error and Backpatch turn
// codes into messages here.
const char* Master_Assembler_Error_Text(int32_t Code) {
    switch (Code) {
    case VUXAssemblerErr_Success: return "Success";
    case VUXAssemblerErr_Invalid_Digits: return "Invalid digits";
    case VUXAssemblerErr_Illegal_Expression: return "Illegal expression";
    case VUXAssemblerErr_Unterminated_String_Literal: return "Unterminated string literal";
    case VUXAssemblerErr_Undefined_Symbol: return "Undefined symbol";
    case VUXAssemblerErr_Illegal_Instruction: return "Illegal Instruction";
    case VUXAssemblerErr_Missing_Value: return "Missing value";
    case VUXAssemblerErr_Multiply_Defined: return "Multiply defined symbol";
    case VUXAssemblerErr_Directive_Failed: return "Error in directive";
    default: return "Unknown error";
    }
}

// ---------------------------------------------------------------------------
// Token sources

TVUX_Assembler::TToken_Source::~TToken_Source() = default;

namespace {

constexpr char Too_Many_Statements[] = "Too many statements (a repeat or expansion without end?)";

// With "." continuing a token, ".BYTE" comes out as one token.
std::string Assembler_Non_Terminals() { return std::string(Default_Non_Terminals) + "."; }

// A stream of text lines (main source, include file, in-line text).
class TStream_Source final : public TVUX_Assembler::TToken_Source {
public:
    // The non-terminals are set before the stream is attached, so the first line is already split
    // with them. A null stream gives a source with nothing to read, which is how the constructor
    // and Finish_Assembly leave Tokens.
    explicit TStream_Source(TCOM_Stream* Stream) {
        _Parser.Set_Non_Terminals(Assembler_Non_Terminals());
        _Parser.Set_Source(Stream);
    }
    std::string Get_Token() override { return _Parser.Get_Token(); }
    void Put_Token(std::string_view Token) override { _Parser.Put_Token(Token); }
    std::string Grab_Line() override { return _Parser.Grab_Line(); }
    bool Token_EOL() override { return _Parser.Token_EOL(); }
    bool At_End() override { return _Parser.At_End(); }
    int32_t Token_Line() override { return _Parser.Token_Line(); }
    std::string Raw_Line() override { return _Parser.Raw_Line(); }
    // This lets Next_Token tell a line that was refused apart from a source that simply ran out.
    bool Line_Too_Long() override { return _Parser.Token_Error() == ParserErr_Line_Too_Long; }

private:
    TFile_Parser _Parser;
};

// A list of statements (macro expansion, repeat, conditional block). A line becomes
// current when the first token of it is read and stays current until the next one is.
class TList_Source final : public TVUX_Assembler::TToken_Source {
public:
    explicit TList_Source(const std::vector<std::string>& Lines) : _Lines(Lines) {
        _Inner.Set_Non_Terminals(Assembler_Non_Terminals());
        _Inner.Set_Source({});
    }
    // When the inner line is used up, the next list line is loaded, and empty lines are passed
    // over. The result is empty only when the whole list is read. With lines {"", "NOP"}, one call
    // loads both and returns "NOP", leaving _Next at 2.
    std::string Get_Token() override {
        for (;;) {
            std::string Token = _Inner.Get_Token();
            if (!Token.empty() || _Next >= _Lines.size()) return Token;
            _Inner.Set_Source(_Lines[_Next++]);
        }
    }
    void Put_Token(std::string_view Token) override { _Inner.Put_Token(Token); }
    // This skips used-up list lines until one has something unread (pushed-back tokens count),
    // then returns the rest of that line; it is empty only at the end of the list.
    std::string Grab_Line() override {
        while (_Inner.Token_EOL()) {
            if (_Next >= _Lines.size()) return {};
            _Inner.Set_Source(_Lines[_Next++]);
        }
        return _Inner.Grab_Line();
    }
    bool Token_EOL() override { return _Inner.Token_EOL(); }
    bool At_End() override { return _Inner.Token_EOL() && _Next >= _Lines.size(); }
    // List lines carry no source line of their own; Current_Line takes the state's Line_Numbers
    // instead.
    int32_t Token_Line() override { return 0; }
    // End_Top_State calls this to start another pass of a repeat body from its first line.
    void Rewind() override {
        _Next = 0;
        _Inner.Set_Source({});
    }
    // _Next has already moved past the loaded line, hence the minus one; before any line is loaded
    // this gives -1.
    int32_t Line_Index() override { return static_cast<int32_t>(_Next) - 1; }
    std::string Raw_Line() override { return _Inner.Raw_Line(); }

private:
    const std::vector<std::string>& _Lines;
    size_t _Next = 0;
    TString_Parser _Inner;
};

} // namespace

std::unique_ptr<TVUX_Assembler::TToken_Source> Make_Stream_Source(TCOM_Stream* Stream) {
    return std::make_unique<TStream_Source>(Stream);
}

std::unique_ptr<TVUX_Assembler::TToken_Source>
Make_List_Source(const std::vector<std::string>& Lines) {
    return std::make_unique<TList_Source>(Lines);
}

// ---------------------------------------------------------------------------
// Assembler context

TAssembler_Context::TAssembler_Context() = default;

// File_Index is taken before emplace_back, so for a new name it equals the index it is about to
// get. With Filenames {"A"}, mapping "B" gives index 1. An address that is already mapped keeps
// its index and is pointed at the new file and line.
int32_t TAssembler_Context::Add_Mapping(std::string_view Filename, int64_t Address, int32_t Line) {
    auto File = std::find(Filenames.begin(), Filenames.end(), Filename);
    const int32_t File_Index = static_cast<int32_t>(File - Filenames.begin());
    if (File == Filenames.end()) Filenames.emplace_back(Filename);
    auto Known = _Index_Of_Address.find(Address);
    if (Known != _Index_Of_Address.end()) {
        Mappings[static_cast<size_t>(Known->second)] = TMapping_Info{File_Index, Line};
        return Known->second;
    }
    const int32_t Index = static_cast<int32_t>(Mappings.size());
    Addresses.push_back(Address);
    Mappings.push_back(TMapping_Info{File_Index, Line});
    _Index_Of_Address.emplace(Address, Index);
    return Index;
}

// An entry is marked with -1 rather than erased, so the indexes of later mappings stay valid. A
// second delete, or an index out of range, does nothing. The address lookup is removed only if it
// still leads to this index.
void TAssembler_Context::Delete_Mapping(int32_t Index) {
    if (Index < 0 || static_cast<size_t>(Index) >= Mappings.size()) return;
    TMapping_Info& Info = Mappings[static_cast<size_t>(Index)];
    if (Info.File_Index < 0) return;
    Info.File_Index = -1;
    Info.Line = -1;
    auto Known = _Index_Of_Address.find(Addresses[static_cast<size_t>(Index)]);
    if (Known != _Index_Of_Address.end() && Known->second == Index) _Index_Of_Address.erase(Known);
}

// This returns -1 for an address with no mapping; deleted mappings are not found because their
// address entry is gone.
int32_t TAssembler_Context::Mapping(int64_t Address, std::string& Filename) const {
    auto Known = _Index_Of_Address.find(Address);
    if (Known == _Index_Of_Address.end()) return -1;
    const TMapping_Info& Info = Mappings[static_cast<size_t>(Known->second)];
    Filename = Filenames[static_cast<size_t>(Info.File_Index)];
    return Info.Line;
}

// Each entry's Data holds the slot it was added with (see Add_Symbol), so the cast leads back to
// it.
TSymbol_Slot* TAssembler_Context::Slot_Of(std::string_view Name) {
    TSymbol_Entry* Entry = Symbol_Table.Find_Entry(Name);
    return Entry ? static_cast<TSymbol_Slot*>(Entry->Data) : nullptr;
}

// The value is read through Record, so it is that of whichever record the slot currently stands
// for.
bool TAssembler_Context::Symbol_Value(std::string_view Name, int64_t& Value) {
    TSymbol_Slot* Slot = Slot_Of(Name);
    if (!Slot) return false;
    Value = Slot->Record()->Address;
    return true;
}

bool TAssembler_Context::Symbol_Size(std::string_view Name, int32_t& Size) {
    TSymbol_Slot* Slot = Slot_Of(Name);
    if (!Slot) return false;
    Size = Slot->Record()->Size;
    return true;
}

// Each slot is listed at most once, and the list is sorted by name.
std::vector<TAssembler_Context::TSymbol_Listing> TAssembler_Context::Symbols() {
    std::vector<TSymbol_Listing> List;
    std::unordered_set<const TSymbol_Slot*> Seen;
    for (TSymbol_Slot& Slot : _Slots) {
        // A slot counts when lookup of its name leads back to it (not deleted, not hidden).
        if (Slot_Of(Slot.Name) != &Slot || !Seen.insert(&Slot).second) continue;
        const TSymbol_Record* R = Slot.Record();
        List.push_back(TSymbol_Listing{Slot.Name, R->Address, R->Typ});
    }
    std::sort(List.begin(), List.end(),
              [](const TSymbol_Listing& A, const TSymbol_Listing& B) { return A.Name < B.Name; });
    return List;
}

// The slot's address becomes the symbol table entry's Data, so the slot must stay where it is for
// as long as the table is used.
TSymbol_Slot& TAssembler_Context::New_Slot(std::string_view Name) {
    TSymbol_Slot& Slot = _Slots.emplace_back();
    Slot.Name.assign(Name);
    return Slot;
}

// The CPU assembler's record is copied into the slot and the pointer dropped. Symbols then stay
// readable after the CPU assembler is terminated, which is why Finish_Assembly calls this before
// Terminate.
void TAssembler_Context::Detach_Foreign_Records() {
    for (TSymbol_Slot& Slot : _Slots) {
        if (Slot.Foreign) {
            Slot.Own = *Slot.Foreign;
            Slot.Foreign = nullptr;
        }
    }
}

// ---------------------------------------------------------------------------
// Construction

TVUX_Assembler::TVUX_Assembler(TComponent* CPU, TUI_Interface* UI) : _CPU(CPU), _UI(UI) {
    // A default base outside Lowest_Base..Highest_Base, or an exception from the CPU, leaves base
    // 16.
    if (_CPU) {
        _CPU_Role = Guard<TCPU*>(nullptr, [&] { return _CPU->CPU(); });
        if (_CPU_Role) {
            const int32_t B = Guard<int32_t>(16, [&] { return _CPU_Role->Default_Base(); });
            Base = (B >= Lowest_Base && B <= Highest_Base) ? B : 16;
        }
    }
    // Top needs a source even before any assembly, so an empty one is made.
    Tokens = Make_Stream_Source(nullptr);
    Set_Symbol_Characters(nullptr, nullptr);
}

// Finish_Assembly normally clears _CPU_Assembler; it is terminated here only when still held.
TVUX_Assembler::~TVUX_Assembler() {
    Guard_Void([&] { Clear_States(); });
    if (_CPU_Assembler) Guard_Void([&] { _CPU_Assembler->Terminate(); });
}

// The context is created on first use, which also happens again after Take_Assembler_Context has
// handed one away.
TAssembler_Context& TVUX_Assembler::Context() {
    if (!_Assembler_Context) _Assembler_Context = std::make_unique<TAssembler_Context>();
    return *_Assembler_Context;
}

// Last_Mapping_Index points into the context being handed over, so it is reset, and UnMap can then
// no longer touch that context.
std::unique_ptr<TAssembler_Context> TVUX_Assembler::Take_Assembler_Context() {
    if (_Assembler_Context) _Assembler_Context->Detach_Foreign_Records();
    Last_Mapping_Index = -1;
    return std::move(_Assembler_Context);
}

// Letters are marked in both cases: a set of "AB" marks 'A', 'a', 'B' and 'b'. C | 0x20 gives the
// lower-case letter.
void TVUX_Assembler::Set_Symbol_Characters(const char* Initial, const char* Valid) {
    Initial_Symbols = Initial ? Initial : std::string(Default_Initial_Symbols);
    Valid_Symbols = Valid ? Valid : std::string(Default_Valid_Symbols);
    // Letters count in either case: the symbol table decides whether case matters.
    auto Fill = [](bool* Table, const std::string& Set) {
        std::fill(Table, Table + 256, false);
        for (char C : Set) {
            Table[static_cast<unsigned char>(C)] = true;
            if (Is_Letter(C)) {
                Table[static_cast<unsigned char>(Upper(C))] = true;
                Table[static_cast<unsigned char>(C | 0x20)] = true;
            }
        }
    };
    Fill(_Initial, Initial_Symbols);
    Fill(_Valid, Valid_Symbols);
}

// ---------------------------------------------------------------------------
// Token stream

TVUX_Assembler::TToken_Source& TVUX_Assembler::Top() {
    // This is the innermost state's source, or the main source when no state is open.
    return States.empty() ? *Tokens : *States.back()->Tokens;
}

// The index recorded is States.size() before the push, which is the index the new state gets.
// Current_File_Name and Current_Line use these index stacks to reach the right state without
// walking every state.
void TVUX_Assembler::Push_State(std::unique_ptr<TState> State) {
    if (State->State == State_Macro)
        ++_Macro_Depth;
    else if (State->State == State_Include)
        ++_Include_Depth;
    if (State->State == State_Include) _Include_States.push_back(States.size());
    if (State->State == State_Include || !State->Line_Numbers.empty())
        _Line_States.push_back(States.size());
    States.push_back(std::move(State));
}

// After pop_back, States.size() equals the popped state's index, so that is what the index stacks
// are matched against. The token source is reset before Release, so no parser is left using a
// stream whose hold has been dropped.
void TVUX_Assembler::Pop_State() {
    if (States.empty()) return;
    std::unique_ptr<TState> State = std::move(States.back());
    States.pop_back();
    if (!_Include_States.empty() && _Include_States.back() == States.size())
        _Include_States.pop_back();
    if (!_Line_States.empty() && _Line_States.back() == States.size()) _Line_States.pop_back();
    if (State->State == State_Macro)
        --_Macro_Depth;
    else if (State->State == State_Include)
        --_Include_Depth;
    State->Tokens.reset();
    Release(State->Stream);
}

// A repeat body is rewound rather than popped while Repeats is at least 2, so a count of 3 rewinds
// twice (3 to 2, 2 to 1) and pops after the third pass. Once the work limit is reached the body is
// popped instead.
void TVUX_Assembler::End_Top_State() {
    TState& State = *States.back();
    // Every pass counts as work too, so that even a body that reads as no tokens at all
    // cannot repeat without end.
    if (State.State == State_Repeat && State.Repeats >= 2 && !State.List.empty() &&
        !_Over_Limit) {
        if (!Charge_Work(1)) {
            Pop_State();
            return;
        }
        --State.Repeats;
        State.Tokens->Rewind();
        return;
    }
    Pop_State();
}

void TVUX_Assembler::Clear_States() {
    while (!States.empty())
        Pop_State();
}

// Each call costs one work unit, even one that returns nothing. Empty states are ended until a
// token appears, and an empty result with no state open means the main source is done.
std::string TVUX_Assembler::Next_Token() {
    std::string Token;
    if (!Charge_Work(1)) return Token;
    for (;;) {
        Token = Top().Get_Token();
        if (!Token.empty()) break;
        // A refused line ends the assembly rather than letting the rest of the file be read out of
        // step.
        if (Top().Line_Too_Long()) {
            Error("Line longer than " + Decimal(static_cast<int64_t>(Max_Source_Line)) +
                  " characters");
            _Stop = true;
            return Token;
        }
        if (States.empty()) return Token;
        End_Top_State();
    }
    // A lone "." before a name belongs to it (".BYTE" split by a tokenizer without ".").
    if (Token == "." && !Top().Token_EOL()) {
        std::string Next = Top().Get_Token();
        if (!Next.empty() && Is_Letter(Next[0]))
            Token += Next;
        else
            Top().Put_Token(Next);
    }
    // _Consumed lets Assemble_With_CPU see whether the CPU assembler took anything; Push_Back
    // takes it back off.
    ++_Consumed;
    return Token;
}

// With Current true, only the rest of the current line is returned, and it is empty once that line
// is used up. With Current false, reading moves on through the sources, and a state that is
// exhausted or yields an empty line is ended.
std::string TVUX_Assembler::Next_Line(bool Current) {
    for (;;) {
        TToken_Source& Source = Top();
        if (Source.Token_EOL()) {
            if (Current) return {};
            if (Source.At_End()) {
                if (States.empty()) return {};
                End_Top_State();
                continue;
            }
        }
        std::string Line = Source.Grab_Line();
        if (Line.empty() && !Current && !States.empty()) {
            End_Top_State();
            continue;
        }
        if (!Line.empty()) ++_Consumed;
        return Line;
    }
}

void TVUX_Assembler::Reset_Work() {
    _Over_Limit = false;
    _Errors_Reported = 0;
    _Tokens_Read = 0;
    _Expanded = 0;
}

// This reports once per assembly. It uses Emit and not Report, because Report says nothing once
// _Over_Limit is set.
void TVUX_Assembler::Work_Limit_Reached(const char* What) {
    if (_Over_Limit) return;
    _Over_Limit = true;
    _Stop = true;
    Emit(What, Assembler_Severity_Error);
}

// With _Max_Tokens at 1000 and 1000 units already charged, the next unit gives 1001, reports the
// limit and fails; every later call fails at once.
bool TVUX_Assembler::Charge_Work(int64_t Units) {
    if (_Over_Limit) return false;
    _Tokens_Read += Units;
    if (_Tokens_Read <= _Max_Tokens) return true;
    Work_Limit_Reached(Too_Many_Statements);
    return false;
}

// Each expansion costs its size plus one, so even an empty expansion counts. Sizes are capped at
// INT32_MAX before adding.
bool TVUX_Assembler::Charge_Expansion(size_t Bytes) {
    if (_Over_Limit) return false;
    _Expanded += static_cast<int64_t>(std::min<size_t>(Bytes, INT32_MAX)) + 1;
    if (_Expanded <= _Max_Expansion) return true;
    Work_Limit_Reached("Macro expansions too large");
    return false;
}

// Empty tokens are ignored here as in the parser, which keeps _Consumed matched with the tokens
// Next_Token counted.
void TVUX_Assembler::Push_Back(std::string_view Token) {
    if (Token.empty()) return;
    Top().Put_Token(Token);
    --_Consumed;
}

bool TVUX_Assembler::Source_Exhausted() { return States.empty() && Tokens->At_End(); }

// The line number is taken right after the first token, before the rest of the line is read, so it
// is the line the statement began on.
bool TVUX_Assembler::Read_Block_Line(std::string& First, std::string& Statement, int32_t& Line) {
    for (;;) {
        First = Next_Token();
        if (First.empty()) return false;
        Line = Current_Line();
        Upper_Outside_Quotes(First);
        std::string Rest = Next_Line(true);
        // Comment lines are dropped whole; their rest was already read just above, so the next
        // token starts on the following line.
        if (First[0] == ';') continue;
        const size_t Cut = Comment_Start(Rest);
        if (Cut != std::string::npos) Rest.resize(Cut);
        while (!Rest.empty() && Is_Blank(Rest.back()))
            Rest.pop_back();
        Statement = First;
        if (!Rest.empty()) {
            // A space goes between the first token and the rest unless the rest already starts
            // with one. "DB" with " 1,2 ; x" gives "DB 1,2".
            if (Rest[0] != ' ') Statement += ' ';
            Statement += Rest;
        }
        return true;
    }
}

// The line of the last token: in a block read from a source, the line the statement stood
// on; in a macro expansion or in-line text, the line of the statement that started it.
int32_t TVUX_Assembler::Current_Line() {
    // Only states with lines of their own are looked at: with macros nested a thousand deep
    // a walk over every state on each statement would dominate the assembly.
    for (auto It = _Line_States.rbegin(); It != _Line_States.rend(); ++It) {
        // States are looked at innermost first. An include gives its own file line. A list with
        // Line_Numbers gives the number for its current line, and an index outside them (-1 before
        // the first line) moves on to the outer states.
        const TState& State = *States[*It];
        if (State.State == State_Include) return State.Tokens->Token_Line();
        if (!State.Line_Numbers.empty()) {
            const int32_t Index = State.Tokens->Line_Index();
            if (Index >= 0 && static_cast<size_t>(Index) < State.Line_Numbers.size())
                return State.Line_Numbers[static_cast<size_t>(Index)];
        }
    }
    // With no state giving a line, this is the line of the main source.
    return Tokens->Token_Line();
}

// Context of the innermost include holds its file name; in the main source the result is null.
const std::string* TVUX_Assembler::Current_File_Name() {
    return _Include_States.empty() ? nullptr : &States[_Include_States.back()]->Context;
}

// For the main source, this falls back to the status's filename, and is empty when there is none.
std::string TVUX_Assembler::Current_File_For_Map() {
    if (const std::string* Name = Current_File_Name()) return *Name;
    if (In_Assembly_Status) {
        const char* Name = In_Assembly_Status->Filename();
        if (Name) return Name;
    }
    return {};
}

// ---------------------------------------------------------------------------
// Interface operations

void TVUX_Assembler::Add_Reference(const char* Name, int32_t Size, int64_t Address) {
    // PC, file and line are recorded now because Backpatch evaluates the expression later, with PC
    // set back to this value.
    Guard_Void([&] {
        // The file is named even for the main source: several sources assembled into one
        // run are backpatched together, and each message must name its own.
        Backpatch_Table.push_back(TReference{Name ? Name : "", Address, Size, PC,
                                             Current_File_For_Map(), Current_Line()});
    });
}

// The slot keeps its own copy first; the pointer to the CPU assembler's record is kept only when
// Add succeeds. On failure the slot stays unreachable by lookup, so Symbols never lists it.
tUEC TVUX_Assembler::Add_Symbol(const char* Name, TSymbol_Record* P) {
    return Guard(Code_Of(VUXAssemblerErr_Illegal_Expression), [&] {
        if (!Name || !*Name || !P) return Code_Of(SymbolErr_Invalid_Symbol_Name);
        TAssembler_Context& C = Context();
        TSymbol_Slot& Slot = C.New_Slot(Name);
        Slot.Own = *P;
        const int32_t R = C.Symbol_Table.Add(Name, P->Address, P->Flags, P->Typ, P->Size, &Slot);
        if (R == SymbolErr_Success) Slot.Foreign = P;
        return Code_Of(R);
    });
}

// On any failure Value is set to 0.
tUEC TVUX_Assembler::Evaluate(const char* X, int64_t& Value) {
    return Guard(Code_Of(VUXAssemblerErr_Illegal_Expression), [&] {
        int64_t V = 0;
        const int32_t R = Evaluate_Text(X ? X : "", V);
        Value = R == VUXAssemblerErr_Success ? V : 0;
        return Code_Of(R);
    });
}

int32_t TVUX_Assembler::Facility_Code() { return VUXAssemblerErr_Facility; }

bool TVUX_Assembler::Get_Case_Sensitive() {
    return Guard(false, [&] { return Context().Symbol_Table.Get_Case_Sensitive(); });
}

void TVUX_Assembler::Set_Case_Sensitive(bool Value) {
    Guard_Void([&] { Context().Symbol_Table.Set_Case_Sensitive(Value); });
}

// Without a context, Find_Slot finds nothing and the result is null.
TSymbol_Record* TVUX_Assembler::Get_Symbol(const char* Name) {
    return Guard<TSymbol_Record*>(nullptr, [&]() -> TSymbol_Record* {
        TSymbol_Slot* Slot = Name ? Find_Slot(Name) : nullptr;
        return Slot ? Slot->Record() : nullptr;
    });
}

// The text lives in _Returned, so it stays valid only until the next Get_Token, Grab_Line or
// Peek_Token.
const char* TVUX_Assembler::Get_Token() {
    return Guard<const char*>("", [&] {
        _Returned = Next_Token();
        return _Returned.c_str();
    });
}

const char* TVUX_Assembler::Grab_Line(bool Current) {
    return Guard<const char*>("", [&] {
        _Returned = Next_Line(Current);
        return _Returned.c_str();
    });
}

// When Same_Line is set and the current line is used up, nothing is read, so the next line is
// never touched. Otherwise the token is read and pushed back, which leaves _Consumed unchanged.
const char* TVUX_Assembler::Peek_Token(bool Same_Line) {
    return Guard<const char*>("", [&] {
        if (Same_Line && Top().Token_EOL()) {
            _Returned.clear();
        } else {
            _Returned = Next_Token();
            Push_Back(_Returned);
        }
        return _Returned.c_str();
    });
}

void TVUX_Assembler::Put_Token(const char* Token) {
    Guard_Void([&] {
        if (Token) Push_Back(Token);
    });
}

void TVUX_Assembler::In_Line(TCOM_Stream* Input) {
    Guard_Void([&] {
        if (!Input) return;
        // Beyond Max_States the stream is refused without Attach, so the caller still owns it;
        // Push_Text relies on this.
        if (static_cast<int32_t>(States.size()) >= Max_States) {
            Error("Blocks nested too deeply");
            _Stop = true;
            return;
        }
        // Pop_State gives this hold back through Release when the in-line text ends.
        Input->Attach();
        auto State = std::make_unique<TState>();
        State->State = State_Inline;
        State->Stream = Input;
        State->Tokens = Make_Stream_Source(Input);
        Push_State(std::move(State));
    });
}

// The string stream is made here and passed on through In_Line. When In_Line refuses it, nobody
// holds it, so it is terminated here.
void TVUX_Assembler::Push_Text(std::string_view Text) {
    auto* Stream = new TCOM_String_Stream(std::string(Text));
    Stream->Initialize();
    In_Line(Stream);
    if (Stream->Reference_Count == 0) // refused: nobody holds it
        Stream->Terminate();
}

// Messages go through Report, so they count toward Max_Errors and are dropped after a work limit.
void TVUX_Assembler::Log_Error(const char* Text, int32_t Severity) {
    Guard_Void([&] { Report(Text ? Text : "", Severity); });
}

// Without a file name no mapping is made, and -1 keeps UnMap from deleting an older one.
void TVUX_Assembler::Map(int64_t Address) {
    Guard_Void([&] {
        const std::string File = Current_File_For_Map();
        Last_Mapping_Index =
            File.empty() ? -1 : Context().Add_Mapping(File, Address, Current_Line());
    });
}

// Only the mapping made by the last Map is removed; further calls do nothing until Map runs again.
void TVUX_Assembler::UnMap() {
    Guard_Void([&] {
        if (Last_Mapping_Index != -1 && _Assembler_Context)
            _Assembler_Context->Delete_Mapping(Last_Mapping_Index);
        Last_Mapping_Index = -1;
    });
}

void TVUX_Assembler::Pop_Scope() {
    Guard_Void([&] { Context().Symbol_Table.Pop_Level(); });
}

void TVUX_Assembler::Push_Scope() {
    Guard_Void([&] { Context().Symbol_Table.Push_Level(); });
}

int32_t TVUX_Assembler::Version() { return VUX_Interface_Version; }

TSymbol_Slot* TVUX_Assembler::Find_Slot(std::string_view Name) {
    return _Assembler_Context ? _Assembler_Context->Slot_Of(Name) : nullptr;
}

// Errors are counted only during an assembly; outside one, messages are emitted without limit.
void TVUX_Assembler::Report(std::string_view Text, int32_t Severity) {
    // After a work limit the source was cut short: what follows would only be noise.
    if (_Over_Limit) return;
    Emit(Text, Severity);
    // A source that fails on every statement of an endless repeat would flood the log.
    if (In_Assembly_Status && Severity >= Assembler_Severity_Error &&
        ++_Errors_Reported >= Max_Errors)
        Work_Limit_Reached("Too many errors");
}

// During an assembly the status receives the file and line as separate values. Outside one the
// line is appended to the text, and the text goes to the UI, or to stderr when there is no UI.
void TVUX_Assembler::Emit(std::string_view Text, int32_t Severity) {
    const std::string Message(Text);
    if (In_Assembly_Status) {
        const std::string* File = Current_File_Name();
        In_Assembly_Status->Log_Error(Message.c_str(), File ? File->c_str() : nullptr,
                                      Current_Line(), Severity);
        return;
    }
    const std::string Full = Message + " at line " + Decimal(Current_Line());
    if (_UI) {
        // Severity 3 would close the host: outside an assembly nothing is fatal.
        _UI->Log_Error(_CPU, Full.c_str(), std::min<int32_t>(Severity, Assembler_Severity_Error));
        return;
    }
    std::fprintf(stderr, "%s\n", Full.c_str());
}

int32_t TVUX_Assembler::Evaluation_Error(int32_t Code) {
    Error(Master_Assembler_Error_Text(Code));
    return Code;
}

// ---------------------------------------------------------------------------
// Assembly

tUEC TVUX_Assembler::Assemble(TCOM_Stream* Input, TCOM_Stream* Output, TCOM_Stream*,
                              TAssembler_Status* Status) {
    // With no status from the caller, messages go to the assembler's own _No_Status.
    In_Assembly_Status = Status ? Status : &_No_Status;
    try {
        Run_Assembly(Input, Output);
    } catch (const std::bad_alloc&) {
        Guard_Void([&] { Report("Out of memory", Assembler_Severity_Fatal); });
    } catch (const std::exception& E) {
        Guard_Void(
            [&] { Report(std::string("Internal error: ") + E.what(), Assembler_Severity_Fatal); });
    } catch (...) {
        Guard_Void([&] { Report("Internal error", Assembler_Severity_Fatal); });
    }
    // This runs after every outcome, so states, streams and the CPU assembler are given back even
    // after an exception.
    Guard_Void([&] { Finish_Assembly(); });
    In_Assembly_Status = nullptr;
    // The result is always success; errors reach the caller through the status.
    return Code_Of(VUXAssemblerErr_Success);
}

// Everything from the previous assembly is reset before the new source is attached. Symbol
// characters are first set to the defaults and then to the CPU assembler's sets.
void TVUX_Assembler::Run_Assembly(TCOM_Stream* Input, TCOM_Stream* Output) {
    Current_Created_Local_Label = 30000;
    Terminated = false;
    Err = false;
    _Stop = false;
    Reset_Work();
    Clear_States();
    Tokens = Make_Stream_Source(Input);
    Set_Symbol_Characters(nullptr, nullptr);
    _Have_Start_Address = false;

    int64_t Statement_Address = PC;
    if (_CPU_Role) {
        // When the CPU gives no assembler, the loop never runs; Finish_Assembly still tidies up.
        _CPU_Assembler = _CPU_Role->Get_Assembler(this);
        if (!_CPU_Assembler) {
            Error("The CPU component has no assembler");
            return;
        }
        Set_Symbol_Characters(_CPU_Assembler->Valid_Symbol_Initial(),
                              _CPU_Assembler->Valid_Symbol_After());
        // Sources count in the CPU assembler's own radix (decimal for Intel syntax), not in
        // the radix the CPU shows its registers in.
        const int32_t Radix = _CPU_Assembler->Default_Radix();
        if (Radix >= Lowest_Base && Radix <= Highest_Base) Base = Radix;
        // Statements start at the CPU's current address, not at the PC left over from earlier.
        Statement_Address = _CPU_Role->Get_Current_Address(0, true);
    }

    // The status line is set before the idle hook runs, so a host sees where the assembly is. An
    // abort is checked once per statement.
    while (!Terminated && !_Stop) {
        In_Assembly_Status->Set_Line(Current_Line());
        if (_Idle_Hook) _Idle_Hook();
        if (In_Assembly_Status->Get_Aborted()) break;
        if (Source_Exhausted()) {
            Warning("Unexpected end of source");
            break;
        }
        std::string Token = Next_Token();
        if (Token.empty()) {
            // A source cut short by an error has said why already.
            if (!_Stop) Warning("Unexpected end of source");
            break;
        }
        Upper_Outside_Quotes(Token);
        // File and line are taken after the first token is read, so they belong to the statement
        // and not to the one before.
        const std::string* File = Current_File_Name();
        _Statement_In_Include = File != nullptr;
        _Statement_File = File ? *File : Current_File_For_Map();
        _Statement_Line = Current_Line();
        In_Assembly_Status->Set_Line(_Statement_Line);

        // Macro names are matched against the upper-cased first token, and the rest of the line is
        // handed over as the arguments.
        if (Macros.count(Token)) {
            if (!Invoke_Macro(Token, Next_Line(true))) break;
            continue;
        }
        // The token is pushed back so the CPU assembler, or Expand_Statement, reads the whole
        // statement.
        Push_Back(Token);
        if (_CPU_Assembler)
            Assemble_With_CPU(Output, Statement_Address);
        else
            Assemble_Without_CPU(Output);
    }
    if (Terminated) Check_Lines_After_End();
}

// The CPU assembler pointer is cleared before Terminate so the destructor cannot terminate it a
// second time. Records are detached before that, because they may belong to the CPU assembler.
void TVUX_Assembler::Finish_Assembly() {
    Clear_States();
    Tokens = Make_Stream_Source(nullptr);
    if (_Assembler_Context) _Assembler_Context->Detach_Foreign_Records();
    if (_CPU_Assembler) {
        TAssembler* Assembler = _CPU_Assembler;
        _CPU_Assembler = nullptr;
        Guard_Void([&] { Assembler->Terminate(); });
    }
    // A start address set during assembly becomes the CPU's current address.
    if (_CPU_Role && _Have_Start_Address) _CPU_Role->Set_Current_Address(0, true, _Start_Address);
}

// On success, the next statement starts at Altered_Address when the statement moved PC, and
// otherwise at the address Translate gives for Entry. The bytes are written there, and the address
// advances by Length only when the write succeeds.
void TVUX_Assembler::Assemble_With_CPU(TCOM_Stream* Output, int64_t& Statement_Address) {
    PC = Statement_Address;
    Altered_PC = false;
    const int64_t Entry = PC;
    const int64_t Before = _Consumed;
    const char* Text = nullptr;
    const uint8_t* Machine = nullptr;
    int32_t Length = 0;
    _Statement_Status.Aim(In_Assembly_Status, _Statement_In_Include ? &_Statement_File : nullptr,
                          _Statement_Line);
    const tUEC Result =
        _CPU_Assembler->Assemble(nullptr, Text, Machine, Length, PC, Segment, &_Statement_Status);
    if (_Consumed == Before) {
        // Nothing of the statement was taken: skip its line, or the same statement would be
        // offered again forever.
        if (Next_Line(true).empty()) Next_Token();
    }
    if (Result.Code == VUXAssemblerErr_Success) {
        if (Altered_PC) {
            Statement_Address = Altered_Address;
            _CPU_Role->Set_Current_Address(0, true, Statement_Address);
        } else {
            Statement_Address = _CPU_Role->Translate(0, Entry);
        }
        // Length is trusted only with bytes behind it; without bytes, nothing is written.
        if (Length > 0 && !Machine) {
            Error("The CPU assembler returned no bytes");
            Length = 0;
        }
        Length = std::max(Length, 0);
        const int64_t Address = Statement_Address;
        if (Length > 0 && Write_Output(Output, Address, Machine, Length))
            Statement_Address += Length;
        // A statement without bytes is listed where it began (DS, ALIGN).
        Report_Statement(Length > 0 ? Address : Entry, Length);
    } else {
        Report_Statement(Entry, 0);
    }
    PC = Statement_Address;
    Altered_PC = false;
}

// Expand_Statement leaves the statement's bytes in Temp_Expand; an illegal instruction stops the
// assembly because no CPU assembler can say otherwise.
void TVUX_Assembler::Assemble_Without_CPU(TCOM_Stream* Output) {
    Altered_PC = false;
    const int64_t Entry = PC;
    const int32_t Code = Expand_Statement(Next_Line(true), true);
    if (Code == VUXAssemblerErr_Illegal_Instruction) {
        Error("Illegal instruction");
        _Stop = true;
        return;
    }
    int32_t Length = 0;
    if (Code == VUXAssemblerErr_Success && !Temp_Expand.empty()) {
        Length = static_cast<int32_t>(Temp_Expand.size());
        // The bytes go where the location counter says, so that ORG, DS and the patches of
        // forward references agree with them.
        Write_Output(Output, Entry, reinterpret_cast<const uint8_t*>(Temp_Expand.data()), Length);
    }
    Report_Statement(Entry, Length);
    Altered_PC = false;
}

// A missing output, or no bytes, counts as written. The bound keeps the last byte within
// INT32_MAX: with Length 4, Address INT32_MAX-2 puts the last byte at INT32_MAX+1 and is refused.
bool TVUX_Assembler::Write_Output(TCOM_Stream* Output, int64_t Address, const uint8_t* Bytes,
                                  int32_t Length) {
    if (!Output || Length <= 0) return true;
    // Stream positions are 32-bit: an address beyond them is refused, never wrapped.
    if (Address < 0 || Address > INT32_MAX - static_cast<int64_t>(Length - 1)) {
        char Buffer[64];
        std::snprintf(Buffer, sizeof Buffer, "Address %llX is outside the output",
                      static_cast<unsigned long long>(Address));
        Error(Buffer);
        return false;
    }
    Output->Seek(static_cast<int32_t>(Address));
    Output->Write(Bytes, Length);
    return true;
}

void TVUX_Assembler::Report_Statement(int64_t Address, int32_t Length) {
    if (!_Statement_Listener) return;
    _Statement_Listener(TStatement_Info{_Statement_File.c_str(), _Statement_Line, Address, Length});
}

// Comment lines after .END are passed over; the first other token gives one warning and reading
// stops.
void TVUX_Assembler::Check_Lines_After_End() {
    for (;;) {
        std::string Token = Next_Token();
        if (Token.empty()) return;
        if (Token[0] == ';') {
            Next_Line(true);
            continue;
        }
        Warning("Lines after .END ignored");
        return;
    }
}

// ---------------------------------------------------------------------------
// Expressions

bool TVUX_Assembler::Convert_Number(std::string_view Digits, int64_t& Value) const {
    if (Digits.empty()) return false;
    std::string U(Digits);
    for (char& C : U)
        C = Upper(C);
    // A decimal point makes the text a real number, which is truncated to an integer.
    if (U.find('.') != std::string::npos) {
        long double Real;
        return Read_Decimal(U, Real) && Truncate_To_Int64(Real, Value);
    }
    int32_t Radix = Base;
    const char Last = U.back();
    bool Suffix = true;
    // A suffix counts only when its letter is not a digit of the current base. In base 16, "0FFH"
    // is 255, but "12D" is read as hex 12D, which is 301. O and Q always mean octal.
    if (Last == 'H' && Base < 18)
        Radix = 16;
    else if (Last == 'D' && Base < 14)
        Radix = 10;
    else if (Last == 'B' && Base < 11)
        Radix = 2;
    else if (Last == 'O' || Last == 'Q')
        Radix = 8;
    else
        Suffix = false;
    if (Suffix) U.pop_back();
    if (U.empty()) return false;
    uint64_t Accumulated = 0;
    for (char C : U) {
        const int32_t Digit = Digit_Value(C);
        if (Digit < 0 || Digit >= Radix) return false;
        // This checks that Accumulated*Radix+Digit stays within INT64_MAX before computing it, so
        // an overlong number fails rather than wrapping.
        if (Accumulated > (static_cast<uint64_t>(INT64_MAX) - static_cast<uint64_t>(Digit)) /
                              static_cast<uint64_t>(Radix))
            return false;
        Accumulated = Accumulated * static_cast<uint64_t>(Radix) + static_cast<uint64_t>(Digit);
    }
    Value = static_cast<int64_t>(Accumulated);
    return true;
}

bool TVUX_Assembler::Symbol_Value_Of(std::string_view Name, int64_t& Value) {
    TSymbol_Slot* Slot = Find_Slot(Name);
    if (!Slot) return false;
    Value = Slot->Record()->Address;
    return true;
}

// Rewrites the expression into decimal numbers for the evaluator: numbers in the current
// radix (or with a radix suffix), character constants, the location counter and symbol
// values. A lone operand needs no evaluator and stays exact over the whole 64-bit range.
int32_t TVUX_Assembler::Evaluate_Text(std::string_view X, int64_t& Value) {
    const std::string_view S = Trim(X);
    _Rewrite.clear();
    int32_t Operands = 0;
    bool Other = false;
    int64_t Single = 0;
    // The first operand is kept in Single for the lone-operand case. Negative values are
    // bracketed, so A-B with B at -3 becomes "10-(-3)" and not "10--3".
    auto Emit = [&](int64_t V) {
        if (Operands++ == 0) Single = V;
        if (V < 0) {
            _Rewrite += '(';
            _Rewrite += Decimal(V);
            _Rewrite += ')';
        } else {
            _Rewrite += Decimal(V);
        }
    };
    size_t I = 0;
    while (I < S.size()) {
        const char C = S[I];
        if (Is_Blank(C)) {
            _Rewrite += ' ';
            ++I;
            continue;
        }
        // A digit run takes letters and '.' with it, so "0FFH" and "1.5" are each one number.
        if (Is_Digit(C)) {
            size_t J = I;
            while (J < S.size() && (Is_Digit(S[J]) || Is_Letter(S[J]) || S[J] == '.'))
                ++J;
            int64_t V;
            // Digits followed by "$" name a local label (created ones look like 30000$).
            if (J < S.size() && S[J] == '$' &&
                std::all_of(S.begin() + static_cast<std::ptrdiff_t>(I),
                            S.begin() + static_cast<std::ptrdiff_t>(J), Is_Digit)) {
                if (!Symbol_Value_Of(S.substr(I, J + 1 - I), V))
                    return VUXAssemblerErr_Undefined_Symbol;
                Emit(V);
                I = J + 1;
                continue;
            }
            // Digits that do not form a number in the radix, such as "19" in base 8, make the
            // whole expression illegal.
            if (!Convert_Number(S.substr(I, J - I), V)) return VUXAssemblerErr_Illegal_Expression;
            Emit(V);
            I = J;
            continue;
        }
        // One or two characters are allowed, and the second is the high byte: 'AB' gives 65+256*66
        // = 16961.
        if (Is_Quote(C)) {
            const size_t E = S.find(C, I + 1);
            if (E == std::string_view::npos) return VUXAssemblerErr_Unterminated_String_Literal;
            const size_t Length = E - I - 1;
            if (Length < 1 || Length > 2) return VUXAssemblerErr_Illegal_Expression;
            int64_t V = static_cast<unsigned char>(S[I + 1]);
            if (Length == 2) V += 256 * static_cast<int64_t>(static_cast<unsigned char>(S[I + 2]));
            Emit(V);
            I = E + 1;
            continue;
        }
        // A lone "." or "$" stands for the location counter; "$" after digits was handled above as
        // part of a label.
        if (C == '.' || C == '$') {
            Emit(PC);
            ++I;
            continue;
        }
        if (Is_Initial(C)) {
            size_t J = I + 1;
            while (J < S.size() && Is_Valid(S[J]))
                ++J;
            const std::string_view Word = S.substr(I, J - I);
            I = J;
            // Operator words of up to three letters are matched in either case and passed on in
            // upper case; they force the evaluator.
            if (Word.size() <= 3) {
                char U[4] = {};
                for (size_t K = 0; K < Word.size(); ++K)
                    U[K] = Upper(Word[K]);
                const std::string_view W(U, Word.size());
                if (W == "SHR" || W == "SHL" || W == "AND" || W == "OR" || W == "XOR") {
                    _Rewrite += ' ';
                    _Rewrite += W;
                    _Rewrite += ' ';
                    Other = true;
                    continue;
                }
            }
            int64_t V;
            // A symbol is preferred to a number. With no symbol FF in base 16, "FF" reads as 255.
            if (Symbol_Value_Of(Word, V) || Convert_Number(Word, V)) {
                Emit(V);
                continue;
            }
            return VUXAssemblerErr_Undefined_Symbol;
        }
        // Operators, parentheses and any other characters are copied unchanged and force the
        // evaluator.
        _Rewrite += C;
        Other = true;
        ++I;
    }
    // A lone operand such as 7FFFFFFFFFFFFFFFH in base 16 is returned exactly, without going
    // through the evaluator and Truncate_To_Int64.
    if (Operands == 1 && !Other) {
        Value = Single;
        return VUXAssemblerErr_Success;
    }
    if (!_Evaluator.Evaluate(_Rewrite)) return VUXAssemblerErr_Illegal_Expression;
    if (!Truncate_To_Int64(_Evaluator.Get_Result(), Value))
        return VUXAssemblerErr_Illegal_Expression;
    return VUXAssemblerErr_Success;
}

// ---------------------------------------------------------------------------
// Forward assignments and references

void TVUX_Assembler::Backpatch(TAssembler_Status* Status, TCOM_Stream* Stream) {
    // PC and the status are saved because each entry is evaluated with its own PC; both are put
    // back at the end.
    TAssembler_Status* Saved_Status = In_Assembly_Status;
    const int64_t Saved_PC = PC;
    TAssembler_Status* S = Status ? Status : &_No_Status;
    auto Log = [&](const std::string& Text, const std::string& File, int32_t Line,
                   int32_t Severity) {
        S->Log_Error(Text.c_str(), File.empty() ? nullptr : File.c_str(), Line, Severity);
    };
    Guard_Void([&] {
        // Pending assignments, retried from the last to the first while a pass resolves one.
        // Each pass may settle only one of a long chain: the evaluations are bounded like
        // the tokens of an assembly, so that such a chain cannot keep this busy for hours.
        bool Progress = true, Gave_Up = false;
        int64_t Evaluations = 0;
        while (Progress && !Forwards.empty() && !Gave_Up) {
            Progress = false;
            // Walking from the last entry down lets erase remove the current entry without
            // skipping the one before it.
            for (size_t I = Forwards.size(); I-- > 0;) {
                // At most _Max_Tokens evaluations are spent over all passes together, not per
                // pass.
                if (++Evaluations > _Max_Tokens) {
                    Gave_Up = true;
                    break;
                }
                TForward& F = Forwards[I];
                PC = F.PC;
                int64_t V;
                // An entry that still fails stays for the next pass, which may find the symbol it
                // waits for.
                if (Evaluate_Text(F.Expression, V) != VUXAssemblerErr_Success) continue;
                const int32_t R = Define_Symbol(F.Name, V, Symbol_Typ_Value, false);
                if (R != SymbolErr_Success)
                    Log(TSymbol_Table::ERT(R), F.File, F.Line, Assembler_Severity_Error);
                // The entry is removed even when Define_Symbol fails; that failure has been
                // logged.
                Forwards.erase(Forwards.begin() + static_cast<std::ptrdiff_t>(I));
                Progress = true;
            }
        }
        // Giving up happens only while an entry is still being visited, so Forwards is not empty
        // here. One message, placed at its first entry, covers all that are left.
        if (Gave_Up)
            Log("Too many forward assignments: " + Decimal(static_cast<int64_t>(Forwards.size())) +
                    " left unresolved",
                Forwards.front().File, Forwards.front().Line, Assembler_Severity_Error);
        else
            for (const TForward& F : Forwards)
                Log("Could not resolve symbol " + F.Name, F.File, F.Line,
                    Assembler_Severity_Error);
        Forwards.clear();
        Forwards_Pending.clear();

        // Each failing expression is reported once, however many references use it; its bytes are
        // written as 0.
        std::unordered_set<std::string> Reported;
        for (const TReference& R : Backpatch_Table) {
            PC = R.PC;
            int64_t V = 0;
            const int32_t Code = Evaluate_Text(R.Expression, V);
            if (Code != VUXAssemblerErr_Success) {
                if (Reported.insert(R.Expression).second) {
                    if (Code == VUXAssemblerErr_Undefined_Symbol)
                        Log("Undefined symbol " + R.Expression + " referenced", R.File, R.Line,
                            Assembler_Severity_Error);
                    else
                        Log(std::string(Master_Assembler_Error_Text(Code)) + ": " + R.Expression,
                            R.File, R.Line, Assembler_Severity_Error);
                }
                V = 0;
            }
            // Sizes outside 1..8 are clamped into that range. A value passes when it fits either
            // signed or unsigned: for size 1 that is -128..255. 300 gives a warning and writes
            // 0x2C.
            const int32_t Size = std::clamp(R.Size, 1, 8);
            if (Code == VUXAssemblerErr_Success && Size < 8) {
                const int64_t Low = -(int64_t{1} << (8 * Size - 1));
                const int64_t High = (int64_t{1} << (8 * Size)) - 1;
                if (V < Low || V > High)
                    Log("Value truncated for symbol " + R.Expression, R.File, R.Line,
                        Assembler_Severity_Warning);
            }
            uint8_t Bytes[8];
            // The bytes are written low byte first.
            for (int32_t K = 0; K < Size; ++K)
                Bytes[K] = static_cast<uint8_t>(static_cast<uint64_t>(V) >> (8 * K));
            // Without a stream, references are still evaluated and reported, but nothing is
            // written.
            if (Stream) {
                // Like Write_Output, this keeps the last byte within the 32-bit stream positions.
                if (R.Address < 0 || R.Address > INT32_MAX - static_cast<int64_t>(Size - 1)) {
                    char Buffer[64];
                    std::snprintf(Buffer, sizeof Buffer, "Address %llX is outside the output",
                                  static_cast<unsigned long long>(R.Address));
                    Log(Buffer, R.File, R.Line, Assembler_Severity_Error);
                    continue;
                }
                Stream->Seek(static_cast<int32_t>(R.Address));
                Stream->Write(Bytes, Size);
            }
        }
        Backpatch_Table.clear();
    });
    PC = Saved_PC;
    In_Assembly_Status = Saved_Status;
}
