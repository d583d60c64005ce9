// The EBCDIC table, built once.
#include "foundation/EBCDIC.h"

namespace {

std::array<char, 256> Build_Table() {
    std::array<char, 256> T;
    // Every code that no Put call below reaches reads as a space.
    T.fill(' ');
    // Writes Chars to consecutive codes starting at Code. For example, Put(0xF0, "0123456789")
    // stores '0' at 0xF0 through '9' at 0xF9.
    auto Put = [&T](int Code, const char* Chars) {
        for (; *Chars; ++Chars)
            T[static_cast<size_t>(Code++)] = *Chars;
    };
    Put(0x4A, "[.<(+!&");
    Put(0x5A, "]$*);^");
    Put(0x60, "-/");
    Put(0x6B, ",%_>?");
    Put(0x7A, ":#@'=\"");
    // The lower-case letter codes (0x81.., 0x91.., 0xA2..) get the same upper-case letters as
    // 0xC1.., 0xD1.., 0xE2...
    Put(0x81, "ABCDEFGHI");
    Put(0xC1, "ABCDEFGHI");
    Put(0x91, "JKLMNOPQR");
    Put(0xD1, "JKLMNOPQR");
    Put(0xA2, "STUVWXYZ");
    Put(0xE2, "STUVWXYZ");
    Put(0xE0, "\\");
    Put(0xF0, "0123456789");
    return T;
}

} // namespace

const std::array<char, 256>& EBCDIC_Table() {
    static const std::array<char, 256> Table = Build_Table();
    return Table;
}

std::string From_EBCDIC(const std::string& S) {
    std::string Text;
    for (char C : S)
        Text += EBCDIC_Table()[static_cast<unsigned char>(C)];
    return Text;
}

std::string To_EBCDIC(const std::string& S) {
    std::string Codes;
    for (char C : S) {
        int Code = 0;
        // Searches from code 0 upward. 'A' therefore becomes 0x81, not 0xC1, and a space becomes
        // 0, because entry 0 is a space.
        for (int I = 0; I < 256; ++I)
            if (EBCDIC_Table()[static_cast<size_t>(I)] == C) {
                Code = I;
                break;
            }
        Codes += static_cast<char>(Code);
    }
    return Codes;
}

bool Valid_EBCDIC(const std::string& S) {
    for (char C : S) {
        bool Found = false;
        for (char Entry : EBCDIC_Table())
            Found = Found || Entry == C;
        if (!Found)
            return false;
    }
    return true;
}
