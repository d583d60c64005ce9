// The set-up string reader: splitting, keyword look-up and the wording of mistakes.
#include "component/Setup_Reader.h"

#include "foundation/Edit.h"
#include "foundation/Number_Base.h"

namespace {

// CR and LF count as separators too, so set-up text spread over several lines splits the same way.
bool Is_Separator(char C) {
    return C == ' ' || C == '\t' || C == ',' || C == ';' || C == '\r' || C == '\n';
}

// Either quote character opens a quoted value, and only the same character closes it.
bool Is_Quote(char C) { return C == '\'' || C == '"'; }

// Seven-bit codes, as the script tokenizer reads them.
unsigned char Low7(char C) { return static_cast<unsigned char>(C) & 0x7F; }

// Besides letters and digits, '$' and '_' continue a word.
bool Continues_Word(unsigned char C) {
    return (C >= 'A' && C <= 'Z') || (C >= 'a' && C <= 'z') || (C >= '0' && C <= '9') || C == '$' ||
           C == '_';
}

// False for the empty token; otherwise every character must continue a word.
bool Is_Word(const std::string& Token) {
    if (Token.empty()) return false;
    for (char C : Token)
        if (!Continues_Word(static_cast<unsigned char>(C))) return false;
    return true;
}

using Setup_Reader_Detail::tTable_View;

// An exact match against the table's keywords, so keywords must be upper case to match the
// upper-cased keys and words that the readers pass in. When two rows share a keyword, the first
// wins; -1 means not found.
int Find(const tTable_View& Table, const std::string& Key) {
    for (size_t I = 0; I < Table.Count; ++I)
        if (Key == Table.Keyword(Table.Rows, I)) return static_cast<int>(I);
    return -1;
}

// Keywords joined with ", ": for rows A, B and C the text is "A, B, C". An empty table gives the
// empty string.
std::string Known(const tTable_View& Table) {
    std::string Text;
    for (size_t I = 0; I < Table.Count; ++I)
        Text += (I == 0 ? "" : ", ") + std::string(Table.Keyword(Table.Rows, I));
    return Text;
}

// Quoted only when the matching quote is the last character: for 'ab' the close is at 3 of 4, so
// it is quoted. For 'a'b the close is at 2, so the value is neither quoted nor unclosed.
tSetup_Value Value_Of(std::string Text, bool Given) {
    tSetup_Value V;
    V.Given = Given;
    V.Text = std::move(Text);
    const std::string& T = V.Text;
    if (!T.empty() && Is_Quote(T[0])) {
        const size_t Close = T.find(T[0], 1);
        V.Unclosed = Close == std::string::npos;
        V.Quoted = Close == T.size() - 1;
    }
    return V;
}

// Reads KEY=VALUE pieces.
bool Read_Key_Value(std::string_view Text, const tTable_View& Table, const tSetup_Messages& M,
                    void* Settings, tSetup_Errors& Errors) {
    // Success means that this call added no errors; errors already in the list do not count.
    const size_t Before = Errors.size();
    // A null pattern silences that kind of mistake. Nothing is added, so the read still counts as
    // a success.
    auto Say = [&](const char* Pattern, const std::string& Option, const std::string& Key,
                   const std::string& Why) {
        if (Pattern != nullptr)
            Errors.push_back(Setup_Message(Pattern, Option, Key, Known(Table), Why, Text));
    };
    std::vector<std::string> Pieces;
    // An open quote stops the read before any piece reaches the table.
    if (!Split_Setup_Pieces(Text, Pieces)) {
        Say(M.Unclosed_Quote, "", "", "");
        return false;
    }
    std::vector<int> Seen;
    for (const std::string& Piece : Pieces) {
        const size_t Equal = Piece.find('=');
        // Both KEY with no '=' and "=5", which has an empty key, are not key-value pieces.
        if (Equal == std::string::npos || Equal == 0) {
            Say(M.Not_Key_Value, Piece, "", "");
            continue;
        }
        // Only the key is upper-cased; the value keeps its case.
        const std::string Key = Upper(Piece.substr(0, Equal));
        const int Row = Find(Table, Key);
        if (Row < 0) {
            Say(M.Unknown, Piece, Key, "");
            continue;
        }
        // Duplicates are tracked only when M.Twice is set. Without it, a repeated key is read
        // again, and the table sees both values in order.
        if (M.Twice != nullptr) {
            bool Again = false;
            for (int S : Seen)
                Again = Again || S == Row;
            if (Again) {
                Say(M.Twice, Piece, Key, "");
                continue;
            }
            Seen.push_back(Row);
        }
        std::string Value = Piece.substr(Equal + 1);
        // KEY= with nothing after it is passed on with Given false.
        const bool Given = !Value.empty();
        std::string Why;
        tSetup_Value Read = Value_Of(std::move(Value), Given);
        Read.Option = Piece;
        // The table gets the row index and the opaque Settings; Why carries its reason into the
        // message.
        if (!Table.Read(Table.Rows, size_t(Row), Read, Settings, Why))
            Say(M.Bad_Value, Piece, Key, Why);
    }
    return Errors.size() == Before;
}

// Reads KEYWORD VALUE tokens.
bool Read_Keywords(std::string_view Text, const tTable_View& Table, const tSetup_Messages& M,
                   void* Settings, tSetup_Errors& Errors) {
    const size_t Before = Errors.size();
    auto Say = [&](const char* Pattern, const std::string& Option, const std::string& Key,
                   const std::string& Why) {
        if (Pattern != nullptr)
            Errors.push_back(Setup_Message(Pattern, Option, Key, Known(Table), Why, Text));
    };
    // Unlike Read_Key_Value, this reader works on tokens, so commas and semicolons arrive as
    // tokens of their own.
    const std::vector<tSetup_Token> Tokens = Setup_Tokens(Text);
    size_t I = 0;
    while (I < Tokens.size()) {
        const tSetup_Token& Word = Tokens[I++];
        // An open quote ends the whole read when it has a message; without one, the token falls
        // through and is handled as unknown.
        if (Word.Unclosed && M.Unclosed_Quote != nullptr) {
            Say(M.Unclosed_Quote, Word.Text, "", "");
            break;
        }
        // A quoted or unclosed token is never taken as a keyword.
        const int Row = Word.Quoted || Word.Unclosed ? -1 : Find(Table, Word.Text);
        if (Row < 0) {
            // With Quiet_Punctuation set, tokens such as "," or ";" are skipped without a message.
            if (M.Quiet_Punctuation && !Is_Word(Word.Text)) continue;
            Say(M.Unknown, Word.Text, Word.Text, "");
            // Skips to the next token that is a keyword. In FOO 12 BAR, with FOO unknown and BAR
            // known, the 12 is dropped and reading resumes at BAR.
            if (M.Skip_After_Unknown)
                while (I < Tokens.size() &&
                       (Tokens[I].Quoted || Tokens[I].Unclosed || Find(Table, Tokens[I].Text) < 0))
                    ++I;
            continue;
        }
        tSetup_Value Value;
        const tSetup_Argument Argument = Table.Argument(Table.Rows, size_t(Row));
        // A keyword that wants an argument but ends the text is still read, with Value left
        // default-constructed.
        if (Argument != tSetup_Argument::None && I < Tokens.size()) {
            std::string Token = Tokens[I].Text;
            const bool Plain = !Tokens[I].Quoted && !Tokens[I].Unclosed;
            ++I;
            // A number with a decimal point: the point is a token of its own.
            if (Argument == tSetup_Argument::Value && Plain && I < Tokens.size() &&
                Tokens[I].Text == "." && !Tokens[I].Quoted) {
                Token += ".";
                ++I;
            }
            Value = Value_Of(std::move(Token), true);
        }
        // Option records the keyword itself, not the whole keyword-value text.
        Value.Option = Word.Text;
        std::string Why;
        if (!Table.Read(Table.Rows, size_t(Row), Value, Settings, Why))
            Say(M.Bad_Value, Word.Text, Word.Text, Why);
    }
    return Errors.size() == Before;
}

} // namespace

// Removes the first and last character only when Quoted: 'a b' gives a b. Otherwise the text is
// returned as written.
std::string tSetup_Value::Unquoted() const {
    return Quoted ? Text.substr(1, Text.size() - 2) : Text;
}

// For A='x y',B=2 the pieces are A='x y' and B=2: the blank inside the quotes stays, and runs of
// separators give no empty pieces.
bool Split_Setup_Pieces(std::string_view Text, std::vector<std::string>& Pieces) {
    std::string Piece;
    char Quote = 0;
    for (char C : Text) {
        if (Quote != 0) {
            Piece += C;
            if (C == Quote) Quote = 0;
        } else if (Is_Separator(C)) {
            if (!Piece.empty()) Pieces.push_back(Piece);
            Piece.clear();
        } else {
            if (Is_Quote(C)) Quote = C;
            Piece += C;
        }
    }
    // The last piece is kept even when its quote is still open, as the header promises.
    if (!Piece.empty()) Pieces.push_back(Piece);
    return Quote == 0;
}

std::vector<tSetup_Token> Setup_Tokens(std::string_view Text) {
    std::vector<tSetup_Token> Tokens;
    size_t I = 0;
    while (I < Text.size()) {
        // Each byte is read by its low seven bits, so a byte with the top bit set can still count
        // as part of a word.
        const unsigned char C = Low7(Text[I]);
        // Spaces, control codes and DEL separate tokens and are dropped.
        if (C <= ' ' || C == 0x7F) {
            ++I;
            continue;
        }
        tSetup_Token Token;
        // The quote test uses the raw byte, so only a real ' or " opens a quote.
        if (Is_Quote(Text[I])) {
            const size_t Close = Text.find(Text[I], I + 1);
            // An unclosed quote runs to the end of the text.
            const size_t End = Close == std::string_view::npos ? Text.size() : Close + 1;
            Token.Text = std::string(Text.substr(I, End - I));
            Token.Quoted = Close != std::string_view::npos;
            Token.Unclosed = !Token.Quoted;
            I = End;
        } else if (Continues_Word(C)) {
            while (I < Text.size() && Continues_Word(Low7(Text[I])))
                Token.Text += static_cast<char>(Low7(Text[I++]));
            // Words are upper-cased so they match the table's keywords.
            Token.Text = Upper(Token.Text);
        } else {
            // Any other character becomes a one-character token.
            Token.Text = std::string(1, static_cast<char>(C));
            ++I;
        }
        Tokens.push_back(std::move(Token));
    }
    return Tokens;
}

// Fills the placeholders {option}, {key}, {known}, {why} and {text}, and copies any other
// character as written. Pattern must not be null; both readers check it before calling.
std::string Setup_Message(const char* Pattern, const std::string& Option, const std::string& Key,
                          const std::string& Known, const std::string& Why, std::string_view Text) {
    std::string Out;
    for (const char* P = Pattern; *P != '\0'; ++P) {
        auto Is = [&](const char* Name) {
            const std::string_view N(Name);
            return std::string_view(P).substr(0, N.size()) == N;
        };
        if (Is("{option}")) {
            Out += Option;
            // Moves one short of the placeholder's length; the loop's ++P steps past its last
            // character.
            P += 7;
        } else if (Is("{key}")) {
            Out += Key;
            P += 4;
        } else if (Is("{known}")) {
            Out += Known;
            P += 6;
        } else if (Is("{why}")) {
            Out += Why;
            P += 4;
        } else if (Is("{text}")) {
            Out += Text;
            P += 5;
        } else {
            Out += *P;
        }
    }
    return Out;
}

// On failure Value is left as it was. Low and High are inclusive.
bool Setup_Number(const std::string& Written, int32_t Base, int64_t Low, int64_t High,
                  int64_t& Value) {
    std::string Text = Upper(Written);
    bool Negative = false;
    if (!Text.empty() && Text.front() == '-') {
        Negative = true;
        Text.erase(0, 1);
    }
    // The 0X prefix is removed only for base 16, and only when more follows it.
    if (Base == 16 && Text.size() > 2 && Text.compare(0, 2, "0X") == 0) Text.erase(0, 2);
    if (Text.empty()) return false;
    // When the last character names a base, that base replaces the one passed in and the character
    // is dropped.
    if (const int32_t Picked = Suffix_Base(Text.back(), Base); Picked != 0) {
        Base = Picked;
        Text.pop_back();
    }
    uint64_t Magnitude = 0;
    // At most 2^63, the magnitude of the lowest 64-bit value.
    if (!Digits_Value(Text, Base, uint64_t(1) << 63, Magnitude)) return false;
    int64_t Result;
    // For -9223372036854775808, the magnitude is 2^63; 0 - Magnitude wraps to 2^63, and the cast
    // gives INT64_MIN. The same magnitude without the minus sign is above INT64_MAX and is
    // refused.
    if (Negative)
        Result = static_cast<int64_t>(0 - Magnitude);
    else if (Magnitude > static_cast<uint64_t>(INT64_MAX))
        return false;
    else
        Result = static_cast<int64_t>(Magnitude);
    if (Result < Low || Result > High) return false;
    Value = Result;
    return true;
}

bool Setup_Reader_Detail::Read(std::string_view Text, tSetup_Syntax Syntax,
                               const tTable_View& Table, const tSetup_Messages& Messages,
                               void* Settings, tSetup_Errors& Errors) {
    // The syntax picks one reader; both report through the same table, messages and error list.
    return Syntax == tSetup_Syntax::Key_Equals_Value
               ? Read_Key_Value(Text, Table, Messages, Settings, Errors)
               : Read_Keywords(Text, Table, Messages, Settings, Errors);
}
