// Splitting set-up strings into options, shared by the components that take KEY=VALUE lists.
#include "component/Setup_Options.h"

#include <cctype>

namespace Setup_Options {

namespace {

bool Is_Separator(char C) {
    return C == ' ' || C == '\t' || C == ',' || C == ';' || C == '\r' || C == '\n';
}

} // namespace

bool Split(const std::string& Text, std::vector<std::string>& Pieces) {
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
            if (C == '\'' || C == '"') Quote = C;
            Piece += C;
        }
    }
    if (!Piece.empty()) Pieces.push_back(Piece);
    return Quote == 0;
}

std::string Upper(std::string Text) {
    for (char& C : Text)
        C = static_cast<char>(std::toupper(static_cast<unsigned char>(C)));
    return Text;
}

} // namespace Setup_Options
