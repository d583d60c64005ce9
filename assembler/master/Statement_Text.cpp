// Text helpers of the master assembler.
#include "assembler/master/Statement_Text.h"

#include <charconv>

namespace Statement_Text {

// Both ends lose blanks and every control character below 32, so a trailing CR goes as well. For
// example, " \tAB\r" gives "AB", and an all-blank S gives an empty view.
std::string_view Trim(std::string_view S) {
    size_t B = 0, E = S.size();
    while (B < E && (Is_Blank(S[B]) || static_cast<unsigned char>(S[B]) < 32))
        ++B;
    while (E > B && (Is_Blank(S[E - 1]) || static_cast<unsigned char>(S[E - 1]) < 32))
        --E;
    return S.substr(B, E - B);
}

size_t Comment_Start(std::string_view S) {
    char Quote = 0;
    for (size_t I = 0; I < S.size(); ++I) {
        const char C = S[I];
        // A ';' between quotes starts no comment. An unclosed quote hides every later ';', so "DB
        // 'a;b" gives npos.
        if (Quote) {
            if (C == Quote) Quote = 0;
        } else if (C == ';') {
            return I;
        } else if (Is_Quote(C)) {
            Quote = C;
        }
    }
    return std::string_view::npos;
}

std::string Normalise(std::string_view S, std::string* Comment) {
    const size_t Cut = Comment_Start(S);
    // Comment is filled before S is cut. It gets the trimmed text after the ';', or is cleared
    // when there is no ';'.
    if (Comment) {
        if (Cut == std::string_view::npos)
            Comment->clear();
        else
            Comment->assign(Trim(S.substr(Cut + 1)));
    }
    if (Cut != std::string_view::npos) S = S.substr(0, Cut);
    std::string Out;
    Out.reserve(S.size());
    char Quote = 0;
    bool Pending_Space = false;
    for (char C : S) {
        if (Quote) {
            Out.push_back(C);
            if (C == Quote) Quote = 0;
            continue;
        }
        // Pending_Space is only set once Out holds text, so leading blanks vanish. A run of blanks
        // gives one space, written just before the next kept character, so "  MVI   A ,5" becomes
        // "MVI A ,5".
        if (Is_Blank(C) || static_cast<unsigned char>(C) < 32) {
            Pending_Space = !Out.empty();
            continue;
        }
        if (Pending_Space) {
            Out.push_back(' ');
            Pending_Space = false;
        }
        if (Is_Quote(C)) Quote = C;
        Out.push_back(C);
    }
    // Only an open quote can leave blanks at the end.
    while (!Out.empty() && !Quote && Out.back() == ' ')
        Out.pop_back();
    return Out;
}

void Upper_Outside_Quotes(std::string& S, size_t From) {
    char Quote = 0;
    // The scan starts outside quotes at From, so From must not fall inside a quoted text.
    for (size_t I = From; I < S.size(); ++I) {
        char& C = S[I];
        if (Quote) {
            if (C == Quote) Quote = 0;
        } else if (Is_Quote(C)) {
            Quote = C;
        } else {
            C = Upper(C);
        }
    }
}

std::vector<std::string_view> Split_Operands(std::string_view S) {
    std::vector<std::string_view> Parts;
    S = Trim(S);
    if (S.empty()) return Parts;
    char Quote = 0;
    size_t Start = 0;
    for (size_t I = 0; I < S.size(); ++I) {
        const char C = S[I];
        if (Quote) {
            if (C == Quote) Quote = 0;
        } else if (C == ',') {
            // Commas inside quotes do not split. "A,'x,y'" gives "A" and "'x,y'", and "A," gives
            // "A" and an empty last part.
            Parts.push_back(Trim(S.substr(Start, I - Start)));
            Start = I + 1;
        } else if (Is_Quote(C)) {
            Quote = C;
        }
    }
    Parts.push_back(Trim(S.substr(Start)));
    return Parts;
}

size_t Scan_Token(std::string_view S, size_t Pos, std::string_view& Token) {
    while (Pos < S.size() && Is_Blank(S[Pos]))
        ++Pos;
    if (Pos >= S.size()) {
        Token = {};
        return Pos;
    }
    size_t End = Pos + 1;
    const char First = S[Pos];
    // An unclosed quote runs to the end of S. For example, Scan_Token("  MVI A", 0, T) skips two
    // blanks, gives T = "MVI" and returns 5.
    if (Is_Quote(First)) {
        while (End < S.size() && S[End] != First)
            ++End;
        if (End < S.size()) ++End;
    } else if (Is_Run_Char(First)) {
        while (End < S.size() && Is_Run_Char(S[End]))
            ++End;
    }
    Token = S.substr(Pos, End - Pos);
    return End;
}

bool Single_Quoted_Text(std::string_view Text, std::string_view& Inner) {
    if (Text.size() < 2 || !Is_Quote(Text[0]) || Text.back() != Text[0]) return false;
    Inner = Text.substr(1, Text.size() - 2);
    // "'a'b'" begins and ends with the same quote, but its inner "a'b" holds that quote again, so
    // it is not one quoted text.
    return Inner.find(Text[0]) == std::string_view::npos;
}

std::string Decimal(int64_t Value) {
    // 24 characters hold any int64, the sign of the lowest value included.
    char Buffer[24];
    auto R = std::to_chars(Buffer, Buffer + sizeof Buffer, Value);
    return std::string(Buffer, R.ptr);
}

} // namespace Statement_Text
