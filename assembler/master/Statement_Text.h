// Small text helpers of the master assembler: comments, blanks, quotes, operand lists and
// the first tokens of a statement. Quoted text (between two equal ' or " characters) is
// never changed by any of them.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Statement_Text {

inline bool Is_Quote(char C) { return C == '\'' || C == '"'; }
inline bool Is_Blank(char C) { return C == ' ' || C == '\t'; }
inline char Upper(char C) { return (C >= 'a' && C <= 'z') ? static_cast<char>(C - 32) : C; }
inline bool Is_Letter(char C) { return (C >= 'A' && C <= 'Z') || (C >= 'a' && C <= 'z'); }
inline bool Is_Digit(char C) { return C >= '0' && C <= '9'; }
// Characters of a name-like token of a statement: letters, digits, "$", "_" and ".".
inline bool Is_Run_Char(char C) {
    return Is_Letter(C) || Is_Digit(C) || C == '$' || C == '_' || C == '.';
}

std::string_view Trim(std::string_view S);

// Position of the first ";" outside quotes, or npos.
size_t Comment_Start(std::string_view S);

// The statement without its comment (saved in Comment when asked for), with every run of
// blanks and controls outside quotes turned into one space and no blanks at either end.
std::string Normalise(std::string_view S, std::string* Comment = nullptr);

// Upper-cases the letters of S from From on, outside quotes.
void Upper_Outside_Quotes(std::string& S, size_t From = 0);

// The parts of S between commas outside quotes, each trimmed. An empty S gives no part.
std::vector<std::string_view> Split_Operands(std::string_view S);

// The token of S at Pos after blanks: a quoted text up to its closing quote (or the end), a
// run of Is_Run_Char characters, or one other character. Returns the position after it;
// Token is empty at the end of S.
size_t Scan_Token(std::string_view S, size_t Pos, std::string_view& Token);

// True when Text is exactly one quoted text: a quote, no further occurrence of it before the
// last character, which closes it. Its characters then go to Inner.
bool Single_Quoted_Text(std::string_view Text, std::string_view& Inner);

// Decimal text of a value.
std::string Decimal(int64_t Value);

} // namespace Statement_Text
