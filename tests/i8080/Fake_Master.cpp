// The stand-in master assembler.
#include "Fake_Master.h"

#include <cctype>
#include <cstdio>

namespace {

// Only blanks are stripped, not tabs. Normalise turns tabs into blanks first. A text that is empty
// or all blanks gives an empty string.
std::string Trim(const std::string& Text) {
    const size_t First = Text.find_first_not_of(' ');
    if (First == std::string::npos) return {};
    return Text.substr(First, Text.find_last_not_of(' ') - First + 1);
}

// Characters that can make up a symbol or number word. '$' is among them, so the current-address
// term is read as one word. The uint8_t cast keeps bytes above 127 from reaching isalnum as
// negative values.
bool Symbol_Char(char C) { return std::isalnum(uint8_t(C)) || C == '$' || C == '_' || C == '.'; }

// A separator inside single quotes does not split, so "'A',','" split at ',' gives two parts. Each
// part is trimmed. Empty input gives one empty part, and two separators in a row give an empty
// part between them.
std::vector<std::string> Split(const std::string& Text, char Separator) {
    std::vector<std::string> Parts;
    std::string Part;
    char Quote = 0;
    // The quote characters themselves stay in the part, so a later Evaluate still sees 'c' as a
    // character constant.
    for (char C : Text) {
        if (Quote) {
            if (C == Quote) Quote = 0;
        } else if (C == '\'') {
            Quote = C;
        } else if (C == Separator) {
            Parts.push_back(Trim(Part));
            Part.clear();
            continue;
        }
        Part += C;
    }
    Parts.push_back(Trim(Part));
    return Parts;
}

} // namespace

void TFake_Status::Log_Error(const char* Text, const char*, int32_t At, int32_t Severity) {
    if (Severity >= 2) ++Errors;
    Messages.push_back("line " + std::to_string(At < 0 ? Line : At) + ": " + (Text ? Text : ""));
}

// Upper case outside quotes, tabs as blanks, no leading or trailing blanks.
void TFake_Master::Normalise(std::string& Line) {
    // Text between quotes is left untouched, so 'a' keeps its lower case. An unclosed quote
    // protects the rest of the line. Carriage returns from CRLF sources become blanks and are then
    // trimmed.
    char Quote = 0;
    for (char& C : Line) {
        if (Quote) {
            if (C == Quote) Quote = 0;
            continue;
        }
        if (C == '\'')
            Quote = C;
        else if (C == '\t' || C == '\r')
            C = ' ';
        else
            C = char(std::toupper(uint8_t(C)));
    }
    Line = Trim(Line);
}

// Pulls the next source line only when the current one is used up, skipping lines that normalise
// to nothing. Status.Line becomes the 1-based number of the line just taken. An empty result means
// the source is exhausted.
std::string TFake_Master::Next_Token() {
    while (_Command.empty()) {
        if (_Next_Line >= _Lines.size()) return {};
        _Command = _Lines[_Next_Line++];
        Status.Line = int32_t(_Next_Line);
        Normalise(_Command);
    }
    // A token is a quoted string with its quotes (running to line end if unclosed), a run of
    // symbol characters, or one other character. So "MOV A,B" gives MOV, A, "," and B.
    size_t End = 1;
    if (_Command[0] == '\'') {
        End = _Command.find('\'', 1);
        End = End == std::string::npos ? _Command.size() : End + 1;
    } else if (Symbol_Char(_Command[0])) {
        while (End < _Command.size() && Symbol_Char(_Command[End]))
            ++End;
    }
    std::string Token = _Command.substr(0, End);
    // Blanks after the token are dropped so the next call starts on a token.
    _Command = Trim(_Command.substr(End));
    return Token;
}

// The returned pointer lives in _Token and is overwritten by the next Get_Token, Peek_Token or
// Grab_Line.
const char* TFake_Master::Get_Token() {
    _Token = Next_Token();
    return _Token.c_str();
}

// The token goes back in front of the unread rest with one blank between them. A null or empty
// token is ignored, which is how a peek at an exhausted source leaves everything as it was.
void TFake_Master::Put_Token(const char* Token) {
    if (Token && *Token) _Command = std::string(Token) + (_Command.empty() ? "" : " ") + _Command;
}

// With Same_Line set, a used-up line answers with an empty token instead of reading ahead into the
// next source line.
const char* TFake_Master::Peek_Token(bool Same_Line) {
    if (Same_Line && _Command.empty()) {
        _Token.clear();
        return _Token.c_str();
    }
    // Reading and pushing back leaves the same tokens unread. It can still move _Next_Line and
    // Status.Line forward if the current line was empty.
    std::string Token = Next_Token();
    Put_Token(Token.c_str());
    _Token = Token;
    return _Token.c_str();
}

// Returns and consumes the whole unread rest of the current line, already normalised. The argument
// is not used.
const char* TFake_Master::Grab_Line(bool) {
    _Token = _Command;
    _Command.clear();
    return _Token.c_str();
}

void TFake_Master::Log_Error(const char* Text, int32_t Severity) {
    Status.Log_Error(Text, nullptr, -1, Severity);
}

// Each mapping pairs an address with the current source line. UnMap withdraws only the latest one
// and does nothing when there are none.
void TFake_Master::Map(int64_t Address) { Mappings.emplace_back(Address, Status.Line); }
void TFake_Master::UnMap() {
    if (!Mappings.empty()) Mappings.pop_back();
}

// References are patched by Assemble_Source after every line is read. A null Name is stored as an
// empty expression, which later fails to evaluate and is logged as undefined.
void TFake_Master::Add_Reference(const char* Name, int32_t Size, int64_t Address) {
    _References.push_back({Name ? Name : "", Size, Address});
}

// Terms joined by + and -: numbers (decimal, or with an H, Q or B suffix),
// 'c', $ and symbols. An unknown symbol is code 4, anything else bad code 2.
tUEC TFake_Master::Evaluate(const char* X, int64_t& Value) {
    std::string Text = X ? X : "";
    // Normalising makes symbols and suffixes case-insensitive ("lab+0ah" becomes "LAB+0AH"), while
    // a quoted character keeps its case.
    Normalise(Text);
    int64_t Sum = 0;
    int Sign = 1;
    size_t At = 0;
    // Terms and operators must alternate. A binary + or - sets Sign afresh, and a - where a term
    // is expected flips it, so "5--3" gives 8 and "-$" gives minus PC.
    bool Expect_Term = true;
    while (At < Text.size()) {
        const char C = Text[At];
        if (C == ' ') {
            ++At;
        } else if (!Expect_Term && (C == '+' || C == '-')) {
            Sign = C == '-' ? -1 : 1;
            Expect_Term = true;
            ++At;
        } else if (Expect_Term && C == '-') {
            Sign = -Sign;
            ++At;
        } else if (Expect_Term && C == '\'') {
            // Exactly one character must sit between the quotes, otherwise the code is 3. "'A'"
            // adds 65.
            if (At + 2 >= Text.size() || Text[At + 2] != '\'') return {54, 3};
            Sum += Sign * int64_t(uint8_t(Text[At + 1]));
            At += 3;
            Expect_Term = false;
        } else if (Expect_Term && Symbol_Char(C)) {
            size_t End = At;
            while (End < Text.size() && Symbol_Char(Text[End]))
                ++End;
            const std::string Word = Text.substr(At, End - At);
            At = End;
            int64_t Term = 0;
            if (Word == "$") {
                Term = PC;
            } else if (std::isdigit(uint8_t(Word[0]))) {
                int Radix = 10;
                std::string Digits = Word;
                if (Word.back() == 'H')
                    Radix = 16, Digits.pop_back();
                else if (Word.back() == 'Q' || Word.back() == 'O')
                    Radix = 8, Digits.pop_back();
                else if (Word.back() == 'B')
                    Radix = 2, Digits.pop_back();
                char* Stop = nullptr;
                Term = std::strtoll(Digits.c_str(), &Stop, Radix);
                // strtoll stops at the first character outside the radix, and any such leftover
                // makes the word bad.
                if (Digits.empty() || *Stop) return {54, 2};
            } else {
                const auto Found = Symbols.find(Word);
                // Code 4 is the one Expand turns into a forward reference instead of an error.
                if (Found == Symbols.end()) return {54, 4};
                Term = Found->second;
            }
            Sum += Sign * Term;
            Expect_Term = false;
        } else {
            // Any other character, such as '*' or a '+' where a term is expected, is bad.
            return {54, 2};
        }
    }
    // An empty expression or a trailing operator ends still expecting a term.
    if (Expect_Term) return {54, 2};
    Value = Sum;
    // 54 is the facility code, the same value Facility_Code reports.
    return {54, 0};
}

// Labels ("NAME:"), "NAME EQU x", "ORG x", "DB ...", "DW ..." (each may
// follow a label without colon); everything else is not recognised (5).
tUEC TFake_Master::Expand(const char* Source, const uint8_t*& Res, int32_t& Res_Length,
                          TAssembler_Status*) {
    // Res points into _Expanded, so it stays valid only until the next Expand.
    _Expanded.clear();
    Res = _Expanded.data();
    Res_Length = 0;
    // Without Source the statement is taken from the token stream, and its unread rest is
    // consumed.
    std::string Text = Source ? Source : Grab_Line(true);
    Normalise(Text);
    std::vector<std::string> Words = Split(Text, ' ');
    // A blank statement succeeds and emits nothing.
    if (Words.empty() || Words[0].empty()) return {54, 0};
    if (Words.size() == 1 && Words[0].back() == ':') {
        // A lone "NAME:" binds NAME to the current PC, so a label needs no bytes of its own.
        Symbols[Words[0].substr(0, Words[0].size() - 1)] = PC;
        return {54, 0};
    }
    // Rest is everything after the first word. For "TEN EQU 10" it is "EQU 10", and substr(3)
    // drops the EQU.
    const size_t Rest_At = Text.find(' ');
    const std::string Rest = Rest_At == std::string::npos ? "" : Trim(Text.substr(Rest_At));
    if (Words.size() >= 3 && Words[1] == "EQU") {
        int64_t V = 0;
        const tUEC R = Evaluate(Trim(Rest.substr(3)).c_str(), V);
        // A failing EQU, including one naming a symbol not yet defined, leaves the symbol unset;
        // it is not deferred like DB and DW items.
        if (R.Code) return R;
        Symbols[Words[0]] = V;
        return {54, 0};
    }
    if (Words[0] == "END") {
        // Assemble_Source stops reading lines once this is set.
        _Ended = true;
        return {54, 0};
    }
    if (Words[0] == "ORG") {
        int64_t V = 0;
        const tUEC R = Evaluate(Rest.c_str(), V);
        if (R.Code) return R;
        PC = V;
        // _Altered makes Assemble_Source keep this PC even if the statement's result code is
        // non-zero.
        _Altered = true;
        return {54, 0};
    }
    std::string Directive = Words[0], Operands = Rest;
    if (Words.size() >= 2 && (Words[1] == "DB" || Words[1] == "DW")) {
        // A label without a colon before DB or DW gets the address of the first byte, and
        // substr(2) drops the directive name from Rest.
        Symbols[Words[0]] = PC;
        Directive = Words[1];
        Operands = Trim(Rest.substr(2));
    }
    if (Directive != "DB" && Directive != "DW") return {54, 5};
    const int32_t Size = Directive == "DB" ? 1 : 2;
    // Items are comma-separated, with quoted commas protected. An undefined item records a
    // reference at its own address and emits zero bytes there (V stays 0). Any other failure
    // returns with nothing emitted and PC unchanged.
    for (const std::string& Item : Split(Operands, ',')) {
        int64_t V = 0;
        const tUEC R = Evaluate(Item.c_str(), V);
        if (R.Code == 4)
            Add_Reference(Item.c_str(), Size, PC + int64_t(_Expanded.size()));
        else if (R.Code)
            return R;
        // Bytes go out low first, so DW 1234H emits 34 12 and DB 12CH keeps only 2C.
        for (int32_t I = 0; I < Size; ++I)
            _Expanded.push_back(uint8_t(V >> (8 * I)));
    }
    PC += int64_t(_Expanded.size());
    Res = _Expanded.data();
    Res_Length = int32_t(_Expanded.size());
    return {54, 0};
}

std::string TFake_Master::Assemble_Source(TAssembler& Assembler, const std::string& Source) {
    // Lines split at '\n', so a trailing newline adds one last empty line, which Next_Token skips.
    _Lines.clear();
    size_t Start = 0;
    while (Start <= Source.size()) {
        const size_t End = Source.find('\n', Start);
        _Lines.push_back(
            Source.substr(Start, End == std::string::npos ? std::string::npos : End - Start));
        if (End == std::string::npos) break;
        Start = End + 1;
    }
    _Next_Line = 0;
    _Ended = false;
    std::vector<std::pair<int64_t, int32_t>> Statements; // address, length
    while (_Next_Line < _Lines.size() && !_Ended) {
        // Clearing the leftovers makes each statement start on a fresh source line, whatever the
        // assembler left unread.
        _Command.clear();
        // Reading the first token loads the next non-empty line. Pushing it back lets the
        // assembler see the whole statement, and an empty token means only blank lines remain.
        std::string First = Next_Token();
        if (First.empty()) break;
        Put_Token(First.c_str());
        const char* Output = nullptr;
        const uint8_t* Machine = nullptr;
        int32_t Len = 0, Segment = 0;
        const int64_t Statement = PC;
        // Reset per statement so only an ORG in this statement can keep a changed PC after a
        // failure.
        _Altered = false;
        const tUEC Result = Assembler.Assemble(nullptr, Output, Machine, Len, PC, Segment, &Status);
        if (Result.Code != 0) {
            // A failed statement moves PC back to where it started, unless ORG moved it.
            PC = _Altered ? PC : Statement;
            continue;
        }
        // Only statements with bytes enter the listing, so labels, EQU and ORG lines do not
        // appear.
        if (Len > 0) {
            for (int32_t I = 0; I < Len; ++I)
                Image[PC + I] = Machine[I];
            Statements.emplace_back(PC, Len);
            PC += Len;
        }
    }
    for (const TReference& R : _References) {
        int64_t V = 0;
        if (Evaluate(R.Expression.c_str(), V).Code != 0) {
            Status.Log_Error(("Undefined symbol " + R.Expression + " referenced").c_str(), nullptr,
                             0, 2);
            continue;
        }
        for (int32_t I = 0; I < R.Size; ++I)
            Image[R.Address + I] = uint8_t(V >> (8 * I));
    }
    std::string Listing;
    // Bytes are read back from Image, so the listing shows patched references: a DW of a later
    // label at 0100h prints the label's final address.
    for (auto [Address, Len] : Statements) {
        char Text[8];
        std::snprintf(Text, sizeof Text, "%04X", unsigned(Address));
        Listing += Text;
        for (int32_t I = 0; I < Len; ++I) {
            std::snprintf(Text, sizeof Text, " %02X", Image[Address + I]);
            Listing += Text;
        }
        Listing += '\n';
    }
    return Listing;
}
