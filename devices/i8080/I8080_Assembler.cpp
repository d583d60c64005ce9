// Intel-syntax 8080 assembly, driven by the opcode table.
#include "I8080_Assembler.h"

#include "I8080_Opcodes.h"
#include "foundation/Edit.h"

#include <cctype>
#include <cstring>
#include <map>
#include <set>

namespace {

constexpr int32_t Code_Statement_Failed = 5; // the statement produced no code

// Built once from the opcode table: "MNEMONIC fixed-operands" to opcode, and
// for every mnemonic one opcode that shows its operand shape.
struct TEncodings {
    std::map<std::string, uint8_t> By_Key;
    std::map<std::string, uint8_t> Shape;
    TEncodings() {
        for (int Op = 0; Op < 256; ++Op) {
            const TI8080_Opcode& E = I8080_Opcodes[Op];
            if (!E.Documented) continue;
            By_Key.emplace(Key(E.Mnemonic, E.Registers), uint8_t(Op));
            Shape.emplace(E.Mnemonic, uint8_t(Op));
        }
    }
    static std::string Key(const std::string& Mnemonic, const std::string& Registers) {
        return Registers.empty() ? Mnemonic : Mnemonic + " " + Registers;
    }
};

const TEncodings& Encodings() {
    static const TEncodings Table;
    return Table;
}

std::string Trim(const std::string& Text) {
    const size_t First = Text.find_first_not_of(" \t");
    if (First == std::string::npos) return {};
    return Text.substr(First, Text.find_last_not_of(" \t") - First + 1);
}

// Drops a comment (";" outside quotes).
std::string Without_Comment(const std::string& Text) {
    char Quote = 0;
    for (size_t I = 0; I < Text.size(); ++I) {
        const char C = Text[I];
        if (Quote) {
            if (C == Quote) Quote = 0;
        } else if (C == '\'' || C == '"') {
            Quote = C;
        } else if (C == ';') {
            return Text.substr(0, I);
        }
    }
    return Text;
}

// Operands split at commas outside quotes and brackets; empty text gives none.
std::vector<std::string> Split_Operands(const std::string& Text) {
    std::vector<std::string> Parts;
    if (Trim(Text).empty()) return Parts;
    std::string Part;
    char Quote = 0;
    int Depth = 0;
    for (const char C : Text) {
        if (Quote) {
            if (C == Quote) Quote = 0;
        } else if (C == '\'' || C == '"') {
            Quote = C;
        } else if (C == '(' || C == '[') {
            ++Depth;
        } else if ((C == ')' || C == ']') && Depth > 0) {
            --Depth;
        } else if (C == ',' && Depth == 0) {
            Parts.push_back(Trim(Part));
            Part.clear();
            continue;
        }
        Part += C;
    }
    Parts.push_back(Trim(Part));
    return Parts;
}

int Count_Registers(const char* Registers) {
    if (*Registers == '\0') return 0;
    int N = 1;
    for (const char* P = Registers; *P; ++P)
        N += *P == ',';
    return N;
}

// A plain number or character constant, for use without a master: decimal,
// or with the suffix H, D, O, Q or B; 'c' gives the character's code.
bool Plain_Number(const std::string& Text, int64_t& Value) {
    const std::string T = Upper(Trim(Text));
    if (T.size() == 3 && (T[0] == '\'' || T[0] == '"') && T[2] == T[0]) {
        Value = uint8_t(Text[Text.find(T[0]) + 1]);
        return true;
    }
    if (T.empty() || !std::isdigit(uint8_t(T[0]))) return false;
    int Radix = 10;
    std::string Digits = T;
    switch (T.back()) {
    case 'H': Radix = 16, Digits.pop_back(); break;
    case 'O':
    case 'Q': Radix = 8, Digits.pop_back(); break;
    case 'B': Radix = 2, Digits.pop_back(); break;
    case 'D': Radix = 10, Digits.pop_back(); break;
    default: break;
    }
    int64_t V = 0;
    for (const char C : Digits) {
        const int D = std::isdigit(uint8_t(C)) ? C - '0'
                      : (C >= 'A' && C <= 'F') ? C - 'A' + 10
                                               : 99;
        if (D >= Radix || V > (int64_t(1) << 40)) return false;
        V = V * Radix + D;
    }
    Value = V;
    return true;
}

const char* const Register_Names[8] = {"B", "C", "D", "E", "H", "L", "M", "A"};

} // namespace

tUEC TI8080_Assembler::Initialize(TMaster_Assembler* Master) {
    _Master = Master;
    return {Facility_Code(), 0};
}

tUEC TI8080_Assembler::Terminate() {
    delete this;
    return {-1, 0};
}

tUEC TI8080_Assembler::Fail(const std::string& Message, TAssembler_Status* Status) {
    if (Status)
        Status->Log_Error(Message.c_str(), nullptr, Assembler_Current_Line,
                          Assembler_Severity_Error);
    else if (_Master)
        _Master->Log_Error(Message.c_str(), Assembler_Severity_Error);
    return {Facility_Code(), Code_Statement_Failed};
}

tUEC TI8080_Assembler::Assemble(const char* Input, const char*& Output, const uint8_t*& Machine,
                                int32_t& Len, int64_t& PC, int32_t&, TAssembler_Status* Status) {
    tUEC Result{Facility_Code(), Code_Statement_Failed};
    try {
        _Bytes.clear();
        _Output.clear();
        Result = Input ? Assemble_Text(Input, PC, Status) : Assemble_From_Master(PC, Status);
    } catch (...) {
        _Bytes.clear();
    }
    Output = _Output.c_str();
    Machine = _Bytes.data();
    Len = int32_t(_Bytes.size());
    return Result;
}

// A statement: optional label (with or without a colon before an
// instruction), then an instruction, or anything else for the master.
tUEC TI8080_Assembler::Assemble_From_Master(int64_t& PC, TAssembler_Status* Status) {
    if (!_Master) return Fail("No master assembler", Status);
    auto Next = [&] {
        const char* T = _Master->Get_Token();
        return Upper(T ? T : "");
    };
    auto Peek = [&] {
        const char* T = _Master->Peek_Token(true);
        return Upper(T ? T : "");
    };
    auto Rest_Of_Line = [&] {
        const char* T = _Master->Grab_Line(true);
        return std::string(T ? T : "");
    };
    const auto& Shapes = Encodings().Shape;
    auto Is_Mnemonic = [&](const std::string& T) { return Shapes.count(T) != 0; };

    std::string Token = Next();
    if (Token.empty()) return {Facility_Code(), 0};
    if (Token[0] == ';') {
        Rest_Of_Line();
        return {Facility_Code(), 0};
    }
    std::string Label;
    if (Token.size() > 1 && Token.back() == ':') {
        Label = Token.substr(0, Token.size() - 1);
    } else if (Peek() == ":") {
        Next();
        Label = Token;
    } else if (!Is_Mnemonic(Token) && std::strchr(Valid_Symbol_Initial(), Token[0]) &&
               Is_Mnemonic(Peek())) {
        // Only a name can be a label: ".INCLUDE SUB/X.ASM" is a directive, whatever follows.
        Label = Token;
    }
    if (!Label.empty()) {
        // The master defines the label; it may answer a statement that holds
        // nothing but a label as not recognised (5), which is no error here.
        const uint8_t* Res = nullptr;
        int32_t Res_Length = 0;
        const tUEC Defined = _Master->Expand((Label + ":").c_str(), Res, Res_Length, Status);
        if (Defined.Code != 0 && Defined.Code != 5) return Defined;
        const std::string After = Peek();
        if (After.empty() || After[0] == ';') {
            Rest_Of_Line();
            return {Facility_Code(), 0};
        }
        Token = Next();
    }
    if (!Is_Mnemonic(Token)) {
        const std::string Statement = Token + " " + Rest_Of_Line();
        return Expand(Statement.c_str(), PC, Status);
    }
    const std::string Operands = Without_Comment(Rest_Of_Line());
    _Master->Map(PC);
    const tUEC Result = Encode(Token, Operands, PC, true, Status);
    if (Result.Code != 0) {
        _Master->UnMap();
        _Bytes.clear();
    }
    return Result;
}

// The statement as text: no symbols are defined from it, and forward
// references are not recorded; the length comes out even when an operand
// cannot be evaluated.
tUEC TI8080_Assembler::Assemble_Text(const std::string& Text, int64_t& PC,
                                     TAssembler_Status* Status) {
    std::string Line = Trim(Without_Comment(Text));
    size_t End = Line.find_first_of(" \t");
    std::string Word = Upper(Line.substr(0, End));
    if (!Word.empty() && Word.back() == ':') { // a label in front
        Line = Trim(End == std::string::npos ? "" : Line.substr(End));
        End = Line.find_first_of(" \t");
        Word = Upper(Line.substr(0, End));
    }
    if (Word.empty()) return {Facility_Code(), 0};
    if (!Encodings().Shape.count(Word)) {
        if (_Master) return Expand(Line.c_str(), PC, Status);
        return Fail("Unknown instruction " + Word, Status);
    }
    return Encode(Word, End == std::string::npos ? "" : Line.substr(End), PC, false, Status);
}

// Hands a statement to the master. Bytes it produces are returned as this
// statement's code, with PC put back so the master stores them where the
// statement began.
tUEC TI8080_Assembler::Expand(const char* Statement, int64_t& PC, TAssembler_Status* Status) {
    if (!_Master) return Fail("No master assembler", Status);
    const uint8_t* Res = nullptr;
    int32_t Res_Length = 0;
    const tUEC Result = _Master->Expand(Statement, Res, Res_Length, Status);
    if (Result.Code != 0) {
        // The master reports its own errors, except a statement it does not know.
        if (Result.Code == 5) Fail("Illegal instruction: " + Trim(Statement), Status);
        return Result;
    }
    if (Res && Res_Length > 0) {
        _Bytes.assign(Res, Res + Res_Length);
        PC -= Res_Length;
    }
    return Result;
}

bool TI8080_Assembler::Register_Operand(const std::string& Text, bool Pair, std::string& Name,
                                        TAssembler_Status* Status) {
    Name = Upper(Trim(Text));
    static const std::set<std::string> Known = {"B", "C", "D", "E",  "H",
                                                "L", "M", "A", "SP", "PSW"};
    if (Known.count(Name)) return true;
    // Intel also takes an expression for a register: 0-7 for B C D E H L M A,
    // and 0, 2, 4, 6 for the pairs B, D, H and SP (PSW).
    int64_t Value = 0;
    if (Value_Of(Text, 0, Value, Status, false) != TValue_Result::Ok || Value < 0 || Value > 7 ||
        (Pair && (Value & 1))) {
        Fail("Invalid register " + Trim(Text), Status);
        return false;
    }
    Name = Register_Names[Value];
    return true;
}

TI8080_Assembler::TValue_Result TI8080_Assembler::Value_Of(const std::string& Text, int64_t PC,
                                                           int64_t& Value,
                                                           TAssembler_Status* Status, bool Report) {
    const std::string Expression = Trim(Text);
    if (Expression.empty()) {
        if (Report) Fail("Missing operand", Status);
        return TValue_Result::Failed;
    }
    if (!_Master) {
        if (Expression == "$") {
            Value = PC;
            return TValue_Result::Ok;
        }
        if (Plain_Number(Expression, Value)) return TValue_Result::Ok;
        if (Report) Fail("Invalid operand " + Expression, Status);
        return TValue_Result::Failed;
    }
    const tUEC Result = _Master->Evaluate(Expression.c_str(), Value);
    if (Result.Code == 0) return TValue_Result::Ok;
    if (Result.Code == 4) return TValue_Result::Forward; // undefined symbol, maybe defined later
    if (Report) Fail("Invalid expression " + Expression, Status);
    return TValue_Result::Failed;
}

tUEC TI8080_Assembler::Encode(const std::string& Mnemonic, const std::string& Operand_Text,
                              int64_t PC, bool Recording, TAssembler_Status* Status) {
    const TEncodings& E = Encodings();
    const TI8080_Opcode& Shape = I8080_Opcodes[E.Shape.at(Mnemonic)];
    const std::vector<std::string> Operands = Split_Operands(Operand_Text);
    const bool Is_Rst = Mnemonic == "RST";
    const int Register_Count = Is_Rst ? 0 : Count_Registers(Shape.Registers);
    const bool Has_Immediate = Is_Rst || Shape.Operand != TI8080_Operand::None;
    const size_t Wanted = size_t(Register_Count + (Has_Immediate ? 1 : 0));
    if (Operands.size() != Wanted)
        return Fail(Mnemonic + " takes " + std::to_string(Wanted) + " operand" +
                        (Wanted == 1 ? "" : "s"),
                    Status);

    std::string Registers;
    if (Is_Rst) {
        int64_t N = 0;
        if (Value_Of(Operands[0], PC, N, Status, false) != TValue_Result::Ok || N < 0 || N > 7)
            return Fail("RST takes 0 to 7", Status);
        Registers = std::to_string(N);
    }
    static const std::set<std::string> Pair_Mnemonics = {"PUSH", "POP", "LXI",  "DAD",
                                                         "INX",  "DCX", "LDAX", "STAX"};
    const bool Pair = Pair_Mnemonics.count(Mnemonic) != 0;
    for (int I = 0; I < Register_Count; ++I) {
        std::string Name;
        if (!Register_Operand(Operands[size_t(I)], Pair, Name, Status))
            return {Facility_Code(), Code_Statement_Failed};
        // An expression 6 names SP or PSW, whichever the instruction takes.
        if (Pair && Name == "M") Name = E.By_Key.count(Mnemonic + " SP") ? "SP" : "PSW";
        if (I) Registers += ',';
        Registers += Name;
    }
    const auto Found = E.By_Key.find(TEncodings::Key(Mnemonic, Registers));
    if (Found == E.By_Key.end()) return Fail("Invalid operands for " + Mnemonic, Status);
    const TI8080_Opcode& Op = I8080_Opcodes[Found->second];
    _Bytes.assign(Op.Length, 0);
    _Bytes[0] = Found->second;
    if (Is_Rst || Op.Operand == TI8080_Operand::None) return {Facility_Code(), 0};

    // The immediate operand: evaluated now, or left to the master's backpatch.
    const std::string& Text = Operands.back();
    const bool Word = Op.Length == 3;
    int64_t Value = 0;
    switch (Value_Of(Text, PC, Value, Status)) {
    case TValue_Result::Ok: break;
    case TValue_Result::Forward:
        if (!Recording) return Fail("Undefined symbol in " + Trim(Text), Status);
        _Master->Add_Reference(Trim(Text).c_str(), Word ? 2 : 1, PC + 1);
        return {Facility_Code(), 0};
    case TValue_Result::Failed: return {Facility_Code(), Code_Statement_Failed};
    }
    const int64_t Low = Word ? -32768 : -128, High = Word ? 0xFFFF : 0xFF;
    if (Value < Low || Value > High) return Fail("Value out of range: " + Trim(Text), Status);
    _Bytes[1] = uint8_t(Value);
    if (Word) _Bytes[2] = uint8_t(Value >> 8);
    return {Facility_Code(), 0};
}
