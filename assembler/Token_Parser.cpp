// Token parsers. Character classes work on the low seven bits of a code:
// blanks are space and tab, controls are 0-8, 10-31 and 127, quotes are
// " and '.
#include "assembler/Token_Parser.h"

#include <algorithm>
#include <cstring>

#include "foundation/COM_Objects.h"

namespace {

// All class tests below take a code reduced to seven bits. Without Keep_High, 0xA0 is therefore a
// blank and 0x8A a control.
inline unsigned char Low7(char C) { return static_cast<unsigned char>(C) & 0x7F; }
inline bool High(char C) { return static_cast<unsigned char>(C) >= 0x80; }
inline bool Is_Blank(unsigned char C7) { return C7 == ' ' || C7 == '\t'; }
inline bool Is_Control(unsigned char C7) { return (C7 < 32 && C7 != '\t') || C7 == 127; }
inline bool Is_Quote(unsigned char C7) { return C7 == '"' || C7 == '\''; }
// Upper-casing keeps the high bit: a code whose low seven bits are a
// lower-case letter loses 32.
inline char Upper(char C) {
    unsigned char C7 = Low7(C);
    return (C7 >= 'a' && C7 <= 'z') ? static_cast<char>(static_cast<unsigned char>(C) - 32) : C;
}

// This is the number of bytes each stream read in Fill asks for.
constexpr size_t Block_Size = 4096;

} // namespace

// ---------------------------------------------------------------------------
// Normalisation

// Outside quotes: controls dropped, leading blanks dropped, blank runs to one
// space, letters upper-cased, [ and { to (, ] and } to ), trailing blanks
// dropped. A quote opens a stretch that the same character closes; it is
// copied unchanged, quotes included.
std::string TSParser::Normalise_Line(std::string_view Line, bool Keep_High) {
    std::string Out;
    Out.reserve(Line.size());
    // The opening quote character itself is stored, so only the same character closes the stretch:
    // a ' inside "..." stays literal.
    char Quote = 0;
    bool Started = false, Pending_Space = false;
    for (char C : Line) {
        if (Quote) {
            Out.push_back(C);
            if (C == Quote) Quote = 0;
            continue;
        }
        unsigned char C7 = Low7(C);
        // With Keep_High, a byte of 128 or more is copied as it is and counts as visible text,
        // which also emits a pending blank before it.
        if (Keep_High && High(C)) {
            if (Pending_Space) Out.push_back(' ');
            Pending_Space = false;
            Started = true;
            Out.push_back(C);
            continue;
        }
        if (Is_Blank(C7)) {
            // A blank only sets a pending space once text has started, and the space is written
            // only before the next visible character. So "  a   b  " becomes "A B".
            Pending_Space = Started;
            continue;
        }
        // A control does not end a blank run: "a \x01 b" gives "A B", while "a\x01b" gives "AB".
        if (Is_Control(C7)) continue;
        if (Pending_Space) {
            Out.push_back(' ');
            Pending_Space = false;
        }
        Started = true;
        if (Is_Quote(C7)) {
            Quote = C;
            Out.push_back(C);
            continue;
        }
        char U = Upper(C);
        if (U == '[' || U == '{')
            U = '(';
        else if (U == ']' || U == '}')
            U = ')';
        Out.push_back(U);
    }
    return Out;
}

// Outside quotes: codes cut to seven bits, blanks and controls dropped,
// letters upper-cased, then brackets exchanged: [ to (, ] to ), ( to [,
// ) to ], { to (, } to ). A parenthesis read from a line (already turned
// into one by Normalise_Line) thus comes out as a square bracket.
void TSParser::Normalise_Token(std::string_view Raw, std::string& Token, bool Keep_High) {
    Token.clear();
    char Quote = 0;
    for (char C : Raw) {
        // Quoted text and, with Keep_High, high bytes bypass the seven-bit cut, the blank removal
        // and the bracket exchange.
        if (Quote || (Keep_High && High(C))) {
            Token.push_back(C);
            if (C == Quote) Quote = 0;
            continue;
        }
        unsigned char C7 = Low7(C);
        if (Is_Blank(C7) || Is_Control(C7)) continue;
        if (Is_Quote(C7)) Quote = C;
        // Unlike Normalise_Line, the code is cut to seven bits before upper-casing.
        char U = Upper(static_cast<char>(C7));
        // For example, the line text "A(1)" comes out as "A[1]" and the raw text "{x}" as "(X)".
        switch (C7) {
        case '[': U = '('; break;
        case ']': U = ')'; break;
        case '(': U = '['; break;
        case ')': U = ']'; break;
        case '{': U = '('; break;
        case '}': U = ')'; break;
        default: break;
        }
        Token.push_back(U);
    }
}

// ---------------------------------------------------------------------------
// TSParser

TSParser::TSParser() { Set_Non_Terminals(Default_Non_Terminals); }

void TSParser::Set_Non_Terminals(std::string_view Value) {
    Non_Terminals = Value;
    // The table is cleared first, so characters of an earlier set stop continuing tokens. It is
    // indexed by the low seven bits.
    std::fill(std::begin(_Continues), std::end(_Continues), false);
    for (char C : Non_Terminals)
        _Continues[Low7(C)] = true;
}

void TSParser::Set_Command(std::string_view Text) {
    Command.assign(Text);
    _Command_Start = 0;
}

bool TSParser::Read_Next_Line() {
    Set_Command({});
    return false;
}

bool TSParser::Next_Non_Empty_Line() {
    // This loop skips lines that normalise to nothing. Each line read still advances
    // _Current_Line, so Token_Line stays the true line number. _Raw_Line keeps the text before
    // normalisation.
    while (_Command_Start >= Command.size()) {
        if (!Read_Next_Line()) {
            Set_Command({});
            return false;
        }
        ++_Current_Line;
        Token_Line = _Current_Line;
        _Raw_Line = Command;
        Set_Command(Normalise_Line(Command, _Keep_High));
    }
    return true;
}

std::string TSParser::Get_Token() {
    Token_Error = ParserErr_Success;
    // Pushed-back tokens come back last in, first out, each with the line it was read on.
    if (!_Pushed.empty()) {
        tPushed P = std::move(_Pushed.back());
        _Pushed.pop_back();
        Token_Line = P.Line;
        return std::move(P.Text);
    }
    std::string Result;
    for (;;) {
        if (!Next_Non_Empty_Line()) return {};
        const size_t N = Command.size(), Start = _Command_Start;
        size_t End;
        const char First = Command[Start];
        auto Continues = [&](char C) {
            // Letters are looked up in upper case, and under Keep_High a high byte continues any
            // run.
            return (_Keep_High && High(C)) || _Continues[Low7(Upper(C))];
        };
        // A quoted literal runs to the next identical character. If there is none, it takes the
        // rest of the line and is still returned, with ParserErr_Unterminated_Literal set.
        if (!(_Keep_High && High(First)) && Is_Quote(Low7(First))) {
            End = Command.find(First, Start + 1);
            if (End == std::string::npos) {
                End = N;
                Token_Error = ParserErr_Unterminated_Literal;
            } else {
                ++End;
            }
        } else {
            // A character outside the non-terminal set is a token of its own. One inside it starts
            // a run of every following character that is also in the set.
            End = Start + 1;
            if (Continues(First))
                while (End < N && Continues(Command[End]))
                    ++End;
        }
        _Command_Start = End;
        Normalise_Token(std::string_view(Command).substr(Start, End - Start), Result, _Keep_High);
        // A token that normalises to nothing, such as a lone blank, is dropped, and the scan goes
        // on, across lines if needed.
        if (!Result.empty()) return Result;
    }
}

void TSParser::Put_Token(std::string_view Value) {
    // Empty text is not pushed, so the empty end-of-input result can never be read back as a
    // token.
    if (!Value.empty()) _Pushed.push_back(tPushed{std::string(Value), Token_Line});
}

// The unread text as one string: pushed-back tokens (most recent first),
// each followed by a blank unless what follows is empty or starts with one.
std::string TSParser::Rest_Of_Line() const {
    std::string Rest = Command.substr(std::min(_Command_Start, Command.size()));
    // The most recent token is at the back, and each insert goes to the front. With "B" then "C"
    // pushed and "D" unread, the result is "C B D".
    for (const tPushed& P : _Pushed) {
        if (Rest.empty() || Rest[0] == ' ')
            Rest.insert(0, P.Text);
        else
            Rest.insert(0, P.Text + ' ');
    }
    return Rest;
}

std::string TSParser::Token() {
    std::string Result = Get_Token();
    if (Tokens.empty() || Result.empty()) return Result;
    std::string Ahead = Result + Rest_Of_Line();
    // Only the first special token that begins with Result's first character and with the text
    // ahead applies. Whole tokens are then appended until the length is reached, so "<" followed
    // by "=" gives "<=". Because the rest of the line keeps its blanks, "< =" does not match.
    for (const std::string& Special : Tokens) {
        if (Special.empty() || Special[0] != Result[0]) continue;
        if (Ahead.compare(0, Special.size(), Special) != 0) continue;
        while (Result.size() < Special.size()) {
            std::string More = Get_Token();
            if (More.empty()) break;
            Result += More;
        }
        break;
    }
    return Result;
}

std::string TSParser::Grab_Line() {
    // The line reported is that of the most recent pushed token.
    if (!_Pushed.empty()) Token_Line = _Pushed.back().Line;
    std::string Result = Rest_Of_Line();
    _Pushed.clear();
    // When nothing is left on the current line, the next non-empty line is taken whole, already
    // normalised. Clearing the command afterwards makes the next token come from a fresh line.
    if (Result.empty() && Next_Non_Empty_Line()) Result = Command.substr(_Command_Start);
    Set_Command({});
    return Result;
}

// ---------------------------------------------------------------------------
// TSString_Parser

bool TSString_Parser::Read_Next_Line() {
    // The source is handed out once as a line; later calls report the end.
    if (_Supplied) {
        Set_Command({});
        return false;
    }
    _Supplied = true;
    Set_Command(_Source);
    return true;
}

void TSString_Parser::Set_Source(std::string_view Text) {
    _Source.assign(Text);
    // The text becomes the command as given, and _Supplied is set, so Read_Next_Line does not
    // serve it a second time.
    _Raw_Line = _Source;
    Set_Command(_Source);
    Clear_Pushed();
    _Supplied = true;
}

// ---------------------------------------------------------------------------
// TSFile_Parser

void TSFile_Parser::Set_Source(TCOM_Stream* Stream) {
    // Every piece of read state, the pushed tokens and the line count are reset, so one parser can
    // be pointed at a new stream.
    _Source = Stream;
    _Buffer.clear();
    _Buffer_Position = 0;
    _Skip_LF = false;
    _Failed = false;
    _Too_Long = false;
    Token_Error = ParserErr_Success;
    _Raw_Line.clear();
    Set_Command({});
    Clear_Pushed();
    Reset_Lines();
}

// Reads the next block of the stream into the buffer; false at its end or
// when the stream reports an error.
bool TSFile_Parser::Fill() {
    _Buffer.clear();
    _Buffer_Position = 0;
    // Once the source has failed or reached its end, no further reads are attempted.
    if (!_Source || _Failed || _Source->At_End()) return false;
    _Buffer.resize(Block_Size);
    int32_t Size = static_cast<int32_t>(Block_Size);
    _Source->Read(_Buffer.data(), Size);
    tUEC Error{0, 0};
    _Source->Last_Error(Error);
    // A reported error marks the source failed and discards whatever this read delivered.
    if (Error.Code != 0) {
        _Failed = true;
        Size = 0;
    }
    // The clamp keeps the buffer within one block whatever count the stream leaves in Size.
    _Buffer.resize(static_cast<size_t>(std::clamp<int32_t>(Size, 0, Block_Size)));
    return !_Buffer.empty();
}

bool TSFile_Parser::Read_Line(std::string& Line) {
    Line.clear();
    bool Got = false;
    for (;;) {
        // A last line without a terminator still counts as a line. Reaching the end with nothing
        // read gives false.
        if (_Buffer_Position >= _Buffer.size() && !Fill()) return Got;
        // After a CR, a following LF is swallowed, even when it starts the next block, so CR LF
        // counts as one break and a lone CR as one too.
        if (_Skip_LF) {
            _Skip_LF = false;
            if (_Buffer[_Buffer_Position] == '\n') {
                ++_Buffer_Position;
                continue;
            }
        }
        const char* Begin = _Buffer.data() + _Buffer_Position;
        const char* End = _Buffer.data() + _Buffer.size();
        const char* Stop = std::find_if(Begin, End, [](char C) { return C == '\r' || C == '\n'; });
        // The limit is checked against the whole line as it grows across blocks.
        if (Line.size() + static_cast<size_t>(Stop - Begin) > Max_Source_Line) {
            // Nothing more is read from this source; the line it failed on is the next one.
            _Failed = true;
            _Too_Long = true;
            _Buffer.clear();
            _Buffer_Position = 0;
            Line.clear();
            // The line number points at the line that was too long, so errors report it.
            Token_Line = _Current_Line + 1;
            return false;
        }
        Line.append(Begin, Stop);
        Got = true;
        _Buffer_Position = static_cast<size_t>(Stop - _Buffer.data());
        if (Stop != End) {
            _Skip_LF = *Stop == '\r';
            ++_Buffer_Position;
            return true;
        }
    }
}

bool TSFile_Parser::Read_Next_Line() {
    if (!_Source) {
        Set_Command({});
        Token_Error = ParserErr_No_Source;
        return false;
    }
    if (!Read_Line(_Line)) {
        Set_Command({});
        // The two failure codes separate an overlong line from running out of input.
        Token_Error = _Too_Long ? ParserErr_Line_Too_Long : ParserErr_Unexpected_End_Of_File;
        return false;
    }
    Set_Command(_Line);
    return true;
}

bool TSFile_Parser::At_End() {
    // The result is true only when the current line is used up and the stream has no bytes left. A
    // block read here stays buffered for Read_Line, and a remaining empty line still counts as
    // more input.
    if (!Token_EOL()) return false;
    for (;;) {
        if (_Buffer_Position < _Buffer.size()) {
            // The LF of a CR LF pair is no further line.
            if (_Skip_LF) {
                _Skip_LF = false;
                if (_Buffer[_Buffer_Position] == '\n') {
                    ++_Buffer_Position;
                    continue;
                }
            }
            return false;
        }
        if (!Fill()) return true;
    }
}

// ---------------------------------------------------------------------------
// Application layer

TParser::TParser() : _Parser(std::make_unique<TSParser>()) {}
TParser::TParser(std::unique_ptr<TSParser> Core) : _Parser(std::move(Core)) {}
TParser::~TParser() = default;

// Each call goes to the core, which holds the position and the pushed tokens.
std::string TParser::Get_Token() { return _Parser->Get_Token(); }
bool TParser::Read_Next_Line() { return _Parser->Read_Next_Line(); }
std::string TParser::Grab_Line() { return _Parser->Grab_Line(); }
void TParser::Put_Token(std::string_view Token) { _Parser->Put_Token(Token); }
std::string TParser::Token() { return _Parser->Token(); }
bool TParser::Token_EOL() { return _Parser->Token_EOL(); }

TString_Parser::TString_Parser() : TParser(std::make_unique<TSString_Parser>()) {}

TString_Parser::TString_Parser(std::string_view Source) : TString_Parser() { Set_Source(Source); }

void TString_Parser::Set_Source(std::string_view S) {
    std::string Text(S);
    // Line breaks become blanks, so the whole string is scanned as one line.
    std::replace_if(
        Text.begin(), Text.end(), [](char C) { return C == '\r' || C == '\n'; }, ' ');
    Core().Set_Source(Text);
}

TFile_Parser::TFile_Parser() : TParser(std::make_unique<TSFile_Parser>()) {}

TFile_Parser::TFile_Parser(TCOM_Stream* Stream) : TFile_Parser() { Set_Source(Stream); }

void TFile_Parser::Set_Source(TCOM_Stream* Stream) { Core().Set_Source(Stream); }

TStringList_Parser::TStringList_Parser(const std::vector<std::string>* List)
    : _List(List ? List : &_Own) {
    Reset();
}

TStringList_Parser::TStringList_Parser(std::vector<std::string> List)
    : _Own(std::move(List)), _List(&_Own) {
    Reset();
}

void TStringList_Parser::Load(int32_t Index) {
    _Index = Index;
    // An index past the end loads an empty source, so the inner parser reports the end.
    if (Index < Size())
        _Inner.Set_Source((*_List)[Index]);
    else
        _Inner.Set_Source({});
}

void TStringList_Parser::Reset() { Load(0); }

std::string TStringList_Parser::Token() {
    std::string Result = _Inner.Token();
    // Strings that yield no token are skipped until one does or the list runs out.
    while (Result.empty() && _Index + 1 < Size()) {
        Load(_Index + 1);
        Result = _Inner.Token();
    }
    return Result;
}

std::string TStringList_Parser::Grab_Line() {
    // This moves to the first string with something left to read. If none remains, the result is
    // empty.
    while (_Inner.Token_EOL()) {
        if (_Index + 1 >= Size()) return {};
        Load(_Index + 1);
    }
    std::string Result = _Inner.Grab_Line();
    // After its rest is grabbed, that string is left behind. The index stops at Size, which loads
    // an empty source.
    Load(std::min(_Index + 1, Size()));
    return Result;
}

// ---------------------------------------------------------------------------

std::string Parse_Parameter(std::string_view Separator, std::string& Command) {
    // Only the first character of Separator is used, and an empty one means a blank.
    const char Sep = Separator.empty() ? ' ' : Separator[0];
    char Quote = 0;
    for (size_t P = 0; P < Command.size(); ++P) {
        char C = Command[P];
        if (Quote) {
            if (C == Quote) Quote = 0;
        } else if (C == Sep) {
            std::string Result = Command.substr(0, P);
            Command.erase(0, P + 1);
            return Result;
        } else if (C == '"' || C == '\'') {
            Quote = C;
        }
    }
    // Without a separator, the whole command is returned and Command is left empty.
    std::string Result = std::move(Command);
    Command.clear();
    return Result;
}
