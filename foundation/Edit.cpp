// The string normaliser, one pass over the characters.
#include "foundation/Edit.h"

namespace {

using tByte = unsigned char;

bool Is_Blank(tByte C) { return C == ' ' || C == '\t'; }

// Tab is not included here because it counts as a blank. The controls are NUL, LF, FF, CR and DEL.
bool Is_Control(tByte C) { return C == 0 || C == 10 || C == 12 || C == 13 || C == 127; }

// Folds accented letters of the ANSI code page to plain ASCII and keeps their case. For example,
// 0xC9 lies in 0xC8..0xCB and gives 'E'. Any other byte is returned unchanged.
tByte Fold_ANSI(tByte C) {
    switch (C) {
    case 0x8A: return 'S';
    case 0x8E: return 'Z';
    case 0x9A: return 's';
    case 0x9E: return 'z';
    case 0x9F:
    case 0xDD: return 'Y';
    case 0xF0: return 'o';
    case 0xFD:
    case 0xFF: return 'y';
    default: break;
    }
    if (C >= 0xC0 && C <= 0xC5) return 'A';
    if (C >= 0xC8 && C <= 0xCB) return 'E';
    if (C >= 0xCC && C <= 0xCF) return 'I';
    if (C >= 0xD2 && C <= 0xD6) return 'O';
    if (C >= 0xD9 && C <= 0xDC) return 'U';
    if (C >= 0xE0 && C <= 0xE5) return 'a';
    if (C >= 0xE8 && C <= 0xEB) return 'e';
    if (C >= 0xEC && C <= 0xEF) return 'i';
    if (C >= 0xF2 && C <= 0xF6) return 'o';
    if (C >= 0xF9 && C <= 0xFC) return 'u';
    return C;
}

// Folds accented letters of the OEM code page. For example, 0x82 gives 'e' and 0x99 gives 'O'.
tByte Fold_OEM(tByte C) {
    switch (C) {
    case 0x81: case 0x96: case 0x97: case 0xA3: return 'u';
    case 0x82: case 0x88: case 0x89: case 0x8A: return 'e';
    case 0x83: case 0x84: case 0x85: case 0x86: case 0xA0: return 'a';
    case 0x8B: case 0x8C: case 0x8D: case 0xA1: return 'i';
    case 0x8E: case 0x8F: return 'A';
    case 0x90: return 'E';
    case 0x93: case 0x94: case 0x95: case 0xA2: return 'o';
    case 0x98: return 'y';
    case 0x99: return 'O';
    case 0x9A: return 'U';
    default: return C;
    }
}

// Code page 437 case pairs, lower case first.
constexpr tByte OEM_Pairs[][2] = {{0xA4, 0xA5}, {0x87, 0x80}, {0x81, 0x9A}, {0x84, 0x8E},
                                  {0x86, 0x8F}, {0x82, 0x90}, {0x91, 0x92}, {0x94, 0x99}};

tByte Upper(tByte C, int32_t Options) {
    if (C >= 'a' && C <= 'z')
        return static_cast<tByte>(C - 0x20);
    if (Options & Edit_ANSI) {
        if (C == 0xFF) return 0x9F;
        if (C == 0x9A) return 0x8A;
        if (C == 0x9C) return 0x8C;
        // ANSI lower-case letters sit 0x20 above their capitals. For example, 0xE9 gives 0xC9.
        // 0xF7 has no capital and is skipped.
        if (C >= 0xE0 && C != 0xF7) return static_cast<tByte>(C - 0x20);
    } else if (Options & Edit_OEM) {
        for (const auto& Pair : OEM_Pairs)
            if (C == Pair[0]) return Pair[1];
    }
    return C;
}

tByte Lower(tByte C, int32_t Options) {
    if (C >= 'A' && C <= 'Z')
        return static_cast<tByte>(C + 0x20);
    if (Options & Edit_ANSI) {
        if (C == 0x9F) return 0xFF;
        if (C == 0x8A) return 0x9A;
        if (C == 0x8C) return 0x9C;
        // This mirrors Upper. 0xD7 is excluded because it is no letter.
        if (C >= 0xC0 && C <= 0xDE && C != 0xD7) return static_cast<tByte>(C + 0x20);
    } else if (Options & Edit_OEM) {
        for (const auto& Pair : OEM_Pairs)
            if (C == Pair[1]) return Pair[0];
    }
    return C;
}

// Drops the second option of each conflicting pair (both code pages: neither).
int32_t Resolve(int32_t Options) {
    auto Drop_If_Both = [&](int32_t Keep, int32_t Drop) {
        if ((Options & Keep) && (Options & Drop))
            Options &= ~Drop;
    };
    // For example, Edit_Upper | Edit_Lower keeps only Edit_Upper.
    Drop_If_Both(Edit_Upper, Edit_Lower);
    Drop_If_Both(Edit_Brackets_To_Parens, Edit_Brackets_To_Braces);
    Drop_If_Both(Edit_Parens_To_Brackets, Edit_Parens_To_Braces);
    Drop_If_Both(Edit_Braces_To_Parens, Edit_Braces_To_Brackets);
    if ((Options & Edit_ANSI) && (Options & Edit_OEM))
        Options &= ~(Edit_ANSI | Edit_OEM);
    return Options;
}

tByte Convert_Brackets(tByte C, int32_t Options) {
    // Each test reads the original byte, so conversions never chain. With Brackets_To_Parens and
    // Parens_To_Brackets both set, "[(" becomes "([" rather than both ending as one kind.
    const tByte In = C;
    if (Options & Edit_Brackets_To_Parens) {
        if (In == '[') C = '(';
        if (In == ']') C = ')';
    }
    if (Options & Edit_Brackets_To_Braces) {
        if (In == '[') C = '{';
        if (In == ']') C = '}';
    }
    if (Options & Edit_Parens_To_Brackets) {
        if (In == '(') C = '[';
        if (In == ')') C = ']';
    }
    if (Options & Edit_Parens_To_Braces) {
        if (In == '(') C = '{';
        if (In == ')') C = '}';
    }
    if (Options & Edit_Braces_To_Parens) {
        if (In == '{') C = '(';
        if (In == '}') C = ')';
    }
    if (Options & Edit_Braces_To_Brackets) {
        if (In == '{') C = '[';
        if (In == '}') C = ']';
    }
    return C;
}

} // namespace

void FEdit(std::string& Dst, const std::string& Src, int32_t Options) {
    std::string Out;
    Options = Resolve(Options);
    const bool Code_Page = Options & (Edit_ANSI | Edit_OEM);
    char Quote = 0;            // the quote character of the open stretch
    bool Seen_Other = false;   // a character other than a blank was kept
    bool In_Blank_Run = false; // the last kept character was a compressed blank
    for (const char Raw : Src) {
        // Inside a quoted stretch, bytes are copied untouched by any option, including the closing
        // quote that ends the stretch.
        if (Quote) {
            Out += Raw;
            if (Raw == Quote)
                Quote = 0;
            continue;
        }
        if ((Options & Edit_Keep_Quoted) && (Raw == '\'' || Raw == '"')) {
            Quote = Raw;
            Out += Raw;
            // The opening quote counts as a kept non-blank, so blanks after it are no longer
            // leading.
            Seen_Other = true;
            In_Blank_Run = false;
            continue;
        }
        tByte C = static_cast<tByte>(Raw);
        if (Options & Edit_Strip_Bit7)
            C &= 0x7F;
        const bool Blank = Is_Blank(C);
        if ((Options & Edit_Remove_Blanks) && Blank)
            continue;
        if ((Options & Edit_Remove_Controls) && Is_Control(C))
            continue;
        // Removed controls never set Seen_Other, because they continue earlier, so blanks after
        // them still count as leading.
        if ((Options & Edit_Remove_Leading) && Blank && !Seen_Other)
            continue;
        if (Options & Edit_Compress) {
            // A run of blanks and tabs, and in ANSI also 0xA0, becomes one space. For example, "a
            // \t b" gives "a b".
            if (Blank || ((Options & Edit_ANSI) && C == 0xA0)) {
                if (In_Blank_Run)
                    continue;
                In_Blank_Run = true;
                C = ' ';
            } else {
                In_Blank_Run = false;
            }
        }
        if (!Blank)
            Seen_Other = true;
        if ((Options & Edit_Remove_Accents) && Code_Page)
            C = (Options & Edit_ANSI) ? Fold_ANSI(C) : Fold_OEM(C);
        if (Options & Edit_Upper)
            C = Upper(C, Options);
        else if (Options & Edit_Lower)
            C = Lower(C, Options);
        Out += static_cast<char>(Convert_Brackets(C, Options));
    }
    // Trimming is skipped while a quote is still open, so blanks inside an unclosed quote survive.
    // Output made only of blanks becomes empty.
    if ((Options & Edit_Remove_Trailing) && !Quote) {
        const size_t Last = Out.find_last_not_of(" \t");
        Out.erase(Last == std::string::npos ? 0 : Last + 1);
    }
    // Dst is written only at the end, so Dst and Src may be the same string.
    Dst = std::move(Out);
}

std::string Edit(const std::string& Text, int32_t Options) {
    std::string Result;
    FEdit(Result, Text, Options);
    return Result;
}

// Only ASCII letters change here. Bytes above 127 stay as they are, unlike in Edit with Edit_Upper
// and a code page.
std::string Upper(std::string Text) {
    for (char& C : Text)
        if (C >= 'a' && C <= 'z') C = static_cast<char>(C - 'a' + 'A');
    return Text;
}
