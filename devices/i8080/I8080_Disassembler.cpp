// Disassembly driven entirely by the opcode table.
#include "I8080_Disassembler.h"

#include "I8080_Opcodes.h"

namespace {

// Any radix other than 10, 8 or 2 falls back to 16, so every function here normalizes before
// choosing widths or suffixes.
int Normal_Radix(int Radix) { return Radix == 10 || Radix == 8 || Radix == 2 ? Radix : 16; }

// Digits are produced least significant first and inserted at the front. The do-while yields "0"
// for zero. Padding only adds zeros up to Digits and never truncates, so Digits 0 means no
// padding.
std::string Digits_Of(unsigned Value, int Digits, int Radix) {
    static const char Digit_Chars[] = "0123456789ABCDEF";
    std::string Text;
    do {
        Text.insert(Text.begin(), Digit_Chars[Value % unsigned(Radix)]);
        Value /= unsigned(Radix);
    } while (Value != 0);
    if (int(Text.size()) < Digits) Text.insert(0, size_t(Digits - int(Text.size())), '0');
    return Text;
}

// Width of a byte or a word in Radix, so listings line up.
int Width(int Radix, bool Word) {
    switch (Radix) {
    case 2: return Word ? 16 : 8;
    case 8: return Word ? 6 : 3;
    case 10: return Word ? 5 : 3;
    default: return Word ? 4 : 2;
    }
}

} // namespace

std::string I8080_Format_Number(unsigned Value, bool Word, int Radix) {
    Radix = Normal_Radix(Radix);
    const int Digits = Width(Radix, Word);
    switch (Radix) {
    // Decimal gets neither padding nor a suffix, so Digits is unused here.
    case 10: return Digits_Of(Value, 0, 10);
    case 8: return Digits_Of(Value, Digits, 8) + "Q";
    case 2: return Digits_Of(Value, Digits, 2) + "B";
    default: {
        std::string Text = Digits_Of(Value, Digits, 16);
        // A leading letter gets a 0 in front. For example, 0xFF gives "FF", then "0FF", then
        // "0FFH", so the text reads as a number.
        if (Text[0] > '9') Text.insert(Text.begin(), '0');
        return Text + "H";
    }
    }
}

std::string I8080_Disassemble(const uint8_t Bytes[3], int Radix) {
    Radix = Normal_Radix(Radix);
    const TI8080_Opcode& Op = I8080_Opcodes[Bytes[0]];
    std::string Text = Op.Mnemonic;
    const bool Has_Immediate = Op.Operand != TI8080_Operand::None;
    // The space is added only when registers or an operand follow the mnemonic. The comma is added
    // only when both are present, as in "MVI A,0FFH".
    if (*Op.Registers != '\0' || Has_Immediate) Text += ' ';
    Text += Op.Registers;
    if (*Op.Registers != '\0' && Has_Immediate) Text += ',';
    switch (Op.Operand) {
    case TI8080_Operand::None: break;
    case TI8080_Operand::Byte:
    case TI8080_Operand::Port: Text += I8080_Format_Number(Bytes[1], false, Radix); break;
    case TI8080_Operand::Word:
    case TI8080_Operand::Address:
        // Little-endian: Bytes[1]=0x34 and Bytes[2]=0x12 give 1234H.
        Text += I8080_Format_Number(unsigned(Bytes[1] | Bytes[2] << 8), true, Radix);
        break;
    }
    return Text;
}

std::string I8080_Listing_Line(uint16_t Address, const uint8_t Bytes[3], int Radix) {
    Radix = Normal_Radix(Radix);
    const int Length = I8080_Opcodes[Bytes[0]].Length;
    const int Byte_Width = Width(Radix, false);
    std::string Line = Digits_Of(Address, Width(Radix, true), Radix) + "  ";
    for (int I = 0; I < 3; ++I) {
        // Bytes past Length become blanks of the same width, so every line has three byte columns
        // and the text column lines up.
        Line += I < Length ? Digits_Of(Bytes[I], Byte_Width, Radix)
                           : std::string(size_t(Byte_Width), ' ');
        Line += ' ';
    }
    Line += ' ';
    Line += I8080_Disassemble(Bytes, Radix);
    return Line;
}
