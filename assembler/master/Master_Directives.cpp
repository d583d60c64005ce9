// The master assembler's statements: labels, assignments, ORG, and the data, storage,
// location, symbol, message and file directives.
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <unordered_map>

#include "assembler/master/Master_Assembler.h"
#include "assembler/master/Master_State.h"
#include "assembler/master/Statement_Text.h"
#include "foundation/Radix50.h"

using namespace Statement_Text;

namespace {

// The kinds that Execute_Directive switches on. Several spellings in the table share one kind, and
// Address and Block_Address are replaced by a sized kind before the switch runs.
enum class tDirective {
    Data_Byte,
    Data_Word,
    Data_Long,
    Data_Quad,
    Address,
    Ascii,
    Asciz,
    Ascic,
    DEFM,
    BCD,
    Packed,
    Double,
    Single,
    Radix50,
    Block_Byte,
    Block_Word,
    Block_Long,
    Block_Quad,
    Block_Octa,
    Block_Address,
    Align,
    Even,
    Odd,
    Define,
    Undefine,
    NCHR,
    End,
    EOT,
    Radix,
    Include,
    Error,
    Warn,
    Macro,
    MDelete,
    MExit,
    NArg,
    Repeat,
    IRP,
    IRPC,
    If,
    IIf,
    Else,
    EndC,
    EndM,
    EndR,
    Subconditional,
};

// Built once, on the first call, as a function-local static. Keys are upper-case and matched
// exactly, so a name is found only in the upper-cased form that Expand_Statement gives it. .IFT,
// .IFF and .IFTF all map to the one Subconditional kind.
const std::unordered_map<std::string_view, tDirective>& Directive_Table() {
    static const std::unordered_map<std::string_view, tDirective> Table = {
        {"DB", tDirective::Data_Byte},
        {".DB", tDirective::Data_Byte},
        {".BYTE", tDirective::Data_Byte},
        {"DEFB", tDirective::Data_Byte},
        {".DEFB", tDirective::Data_Byte},
        {".SIGNED_BYTE", tDirective::Data_Byte},
        {"DW", tDirective::Data_Word},
        {".DW", tDirective::Data_Word},
        {".WORD", tDirective::Data_Word},
        {"DEFW", tDirective::Data_Word},
        {".DEFW", tDirective::Data_Word},
        {".SIGNED_WORD", tDirective::Data_Word},
        {".LONG", tDirective::Data_Long},
        {".QUAD", tDirective::Data_Quad},
        {".ADDRESS", tDirective::Address},
        {".ASCII", tDirective::Ascii},
        {".ASCIZ", tDirective::Asciz},
        {".ASCIC", tDirective::Ascic},
        {"DEFM", tDirective::DEFM},
        {".DEFM", tDirective::DEFM},
        {".BCD", tDirective::BCD},
        {".PACKED", tDirective::Packed},
        {".DOUBLE", tDirective::Double},
        {".D_FLOATING", tDirective::Double},
        {".SINGLE", tDirective::Single},
        {".S_FLOATING", tDirective::Single},
        {".FLOAT", tDirective::Single},
        {".RADIX50", tDirective::Radix50},
        {"DS", tDirective::Block_Byte},
        {".DS", tDirective::Block_Byte},
        {"DEFS", tDirective::Block_Byte},
        {".DEFS", tDirective::Block_Byte},
        {".BLKB", tDirective::Block_Byte},
        {".BLKW", tDirective::Block_Word},
        {".BLKL", tDirective::Block_Long},
        {".BLKF", tDirective::Block_Long},
        {".BLKQ", tDirective::Block_Quad},
        {".BLKD", tDirective::Block_Quad},
        {".BLKO", tDirective::Block_Octa},
        {".BLKA", tDirective::Block_Address},
        {".ALIGN", tDirective::Align},
        {".EVEN", tDirective::Even},
        {".ODD", tDirective::Odd},
        {".DEFINE", tDirective::Define},
        {".UNDEFINE", tDirective::Undefine},
        {".NCHR", tDirective::NCHR},
        {".END", tDirective::End},
        {"END", tDirective::End},
        {".EOT", tDirective::EOT},
        {".RADIX", tDirective::Radix},
        {".INCLUDE", tDirective::Include},
        {".ERROR", tDirective::Error},
        {".WARN", tDirective::Warn},
        {".WARNING", tDirective::Warn},
        {".MACRO", tDirective::Macro},
        {".MDELETE", tDirective::MDelete},
        {".MEXIT", tDirective::MExit},
        {".NARG", tDirective::NArg},
        {".REPEAT", tDirective::Repeat},
        {".REPT", tDirective::Repeat},
        {".IRP", tDirective::IRP},
        {".IRPC", tDirective::IRPC},
        {".IF", tDirective::If},
        {".IIF", tDirective::IIf},
        {".ELSE", tDirective::Else},
        {".ENDC", tDirective::EndC},
        {".ENDM", tDirective::EndM},
        {".ENDR", tDirective::EndR},
        {".IFT", tDirective::Subconditional},
        {".IFF", tDirective::Subconditional},
        {".IFTF", tDirective::Subconditional},
    };
    return Table;
}

// The data and storage directives that a label without colon may stand in front of.
bool Takes_Plain_Label(std::string_view Name) {
    // Searched in a straight line. Only data and storage names are listed, so "X .MACRO" is not
    // read as a label X.
    static constexpr std::string_view List[] = {
        "DB",      ".DB",    ".BYTE",   "DEFB",        ".DEFB",        ".SIGNED_BYTE", ".ADDRESS",
        ".BLKA",   ".ALIGN", ".ASCII",  ".ASCIC",      ".ASCIZ",       ".BCD",         "DW",
        ".DW",     ".WORD",  "DEFW",    ".DEFW",       ".SIGNED_WORD", "DS",           ".DS",
        "DEFS",    ".DEFS",  ".BLKW",   ".BLKB",       ".BLKL",        ".BLKQ",        ".BLKO",
        ".BLKD",   ".BLKF",  "DEFM",    ".DEFM",       ".DOUBLE",      ".D_FLOATING",  ".LONG",
        ".PACKED", ".QUAD",  ".SINGLE", ".S_FLOATING", ".FLOAT"};
    // Any name that starts with ".REF" qualifies, whatever its suffix. Execute_Directive then maps
    // the suffix to a data size.
    if (Name.starts_with(".REF")) return true;
    return std::find(std::begin(List), std::end(List), Name) != std::end(List);
}

// The Intel-style byte directives, in which a quoted text operand gives its characters.
bool Intel_Byte_Directive(std::string_view Name) {
    // .BYTE and the other byte spellings are left out, so a quoted operand in them goes to the
    // expression evaluator and does not become text.
    return Name == "DB" || Name == ".DB" || Name == "DEFB" || Name == ".DEFB";
}

// A name the master accepts for a symbol: name characters only, and a leading digit only in
// a local label (digits and a final "$").
bool Valid_Symbol_Name(std::string_view Name) {
    // Every character must pass Is_Run_Char. An empty name fails.
    if (Name.empty() || !std::all_of(Name.begin(), Name.end(), Is_Run_Char)) return false;
    // With a leading digit, the name must be digits followed by one final "$". "10$" passes, while
    // "10" and "1A$" fail.
    if (Is_Digit(Name[0]))
        return Name.size() > 1 && Name.back() == '$' &&
               std::all_of(Name.begin(), Name.end() - 1, Is_Digit);
    return true;
}

void Append_Little_Endian(std::string& Out, uint64_t Value, int32_t Size) {
    // Byte K holds bits 8K to 8K+7. Value 0x1234 with Size 2 gives 0x34 and then 0x12. Callers
    // here pass a Size of at most 8.
    for (int32_t K = 0; K < Size; ++K)
        Out.push_back(static_cast<char>(static_cast<uint8_t>(Value >> (8 * K))));
}

// Bits needed for the highest virtual address: 8, 16, 32 or 64.
int32_t Address_Width(TCPU* CPU) {
    // With no CPU, 16 bits is assumed.
    if (!CPU) return 16;
    // Read as unsigned, so the comparisons below pick the smallest width that holds it. 0xFFFF
    // gives 16 and 0x10000 gives 32.
    const uint64_t High = static_cast<uint64_t>(CPU->Get_High_Virtual_Memory(0));
    if (High <= 0xFF) return 8;
    if (High <= 0xFFFF) return 16;
    if (High <= 0xFFFFFFFFull) return 32;
    return 64;
}

// Nibble of one character of a .BCD or .PACKED number.
uint8_t BCD_Nibble(char C) {
    // Digits give 0 to 9, '+' gives 12, '-' gives 13 and any other character gives 15.
    if (Is_Digit(C)) return static_cast<uint8_t>(C - '0');
    if (C == '+') return 12;
    if (C == '-') return 13;
    return 15;
}

} // namespace

// ---------------------------------------------------------------------------

tUEC TVUX_Assembler::Expand(const char* Source, const uint8_t*& Res, int32_t& Res_Length,
                            TAssembler_Status* Status) {
    // Cleared first, so that every failure path leaves the caller with no bytes.
    Res = nullptr;
    Res_Length = 0;
    try {
        // Outside an assembly each call is a piece of work of its own.
        if (!In_Assembly_Status) Reset_Work();
        // The caller's status is swapped in for the call, so that Produce adds its byte count
        // there. The previous one is put back afterwards.
        TAssembler_Status* Saved = _Expand_Status;
        _Expand_Status = Status ? Status : In_Assembly_Status;
        const int32_t Code =
            Source ? Expand_Statement(Source, false) : Expand_Statement(Next_Line(true), true);
        _Expand_Status = Saved;
        if (Code == VUXAssemblerErr_Success) {
            // Res points into Temp_Expand's buffer. Expand_Statement clears that buffer at its
            // start, so the bytes last only until the next statement.
            Res = reinterpret_cast<const uint8_t*>(Temp_Expand.data());
            Res_Length = static_cast<int32_t>(Temp_Expand.size());
        }
        // The internal result code is passed through Code_Of to become the interface's code.
        return Code_Of(Code);
    } catch (...) {
        // Any exception becomes Directive_Failed with no bytes. The report has a try of its own,
        // because Error may throw too.
        Temp_Expand.clear();
        try {
            Error("Internal error");
        } catch (...) {
        }
        return Code_Of(VUXAssemblerErr_Directive_Failed);
    }
}

int32_t TVUX_Assembler::Expand_Statement(std::string_view Raw, bool From_Stream) {
    // Cleared first, so that a statement producing nothing (an assignment or a bare label) returns
    // zero bytes, not the previous statement's.
    Temp_Expand.clear();
    std::string Comment;
    // Normalise moves the comment into Comment. Original keeps its letter case for the directives
    // that need it: text, include and Radix-50.
    const std::string Original = Normalise(Raw, &Comment);
    // A blank or comment-only line succeeds with no bytes.
    if (Original.empty()) return VUXAssemblerErr_Success;
    std::string Text = Original;
    std::string_view First;
    const size_t After_First = Scan_Token(Text, 0, First);
    // The text is upper-cased outside quotes only when it begins with a name character.
    if (Is_Run_Char(First[0])) Upper_Outside_Quotes(Text);
    Scan_Token(Text, 0, First); // now over the upper-cased text
    std::string_view Second;
    // The second token decides between the assignment form, the "NAME:" label and the plain-label
    // forms.
    const size_t After_Second = Scan_Token(Text, After_First, Second);

    // "X EQU 5" and "X = 5" are the same statement.
    if (Second == "EQU" || Second == "=") {
        // "." and "$" are the location counter: ". = X" moves it.
        if (First == "." || First == "$")
            return Set_Location(Trim(std::string_view(Text).substr(After_Second)));
        return Assignment(First, Trim(std::string_view(Text).substr(After_Second)));
    }
    if (First == "ORG") return Origin(Trim(std::string_view(Text).substr(After_First)));
    // Macros are looked up by the upper-cased first token before the directives are. A macro with
    // a directive's name is therefore invoked in place of that directive.
    if (Macros.count(std::string(First))) {
        const std::string Name(First);
        if (!Invoke_Macro(Name, std::string_view(Text).substr(After_First))) {
            // A failed invocation sets _Stop as well as returning failure.
            _Stop = true;
            return VUXAssemblerErr_Directive_Failed;
        }
        return VUXAssemblerErr_Success;
    }
    const TDirective_Result R = Directive(Text, Original, Comment, From_Stream);
    // An unknown first word is reported as an illegal instruction. The label path in Directive
    // treats that code as "hand the text to the CPU assembler".
    if (!R.Recognised) return VUXAssemblerErr_Illegal_Instruction;
    return R.Code;
}

// The name is checked first, then a value must be present, then the expression is evaluated.
int32_t TVUX_Assembler::Assignment(std::string_view Name, std::string_view Expression) {
    if (!Valid_Symbol_Name(Name)) {
        Error(TSymbol_Table::ERT(SymbolErr_Invalid_Symbol_Name));
        return SymbolErr_Invalid_Symbol_Name;
    }
    if (Expression.empty()) {
        Error("Missing value");
        return VUXAssemblerErr_Missing_Value;
    }
    int64_t Value;
    const int32_t Code = Evaluate_Text(Expression, Value);
    // A value that can't be computed yet is deferred. The expression text is recorded together
    // with the PC, file and line at which it appeared.
    if (Code == VUXAssemblerErr_Undefined_Symbol) {
        std::string Key(Name);
        // Without case sensitivity the key is upper-cased, so "a" and "A" count as one pending
        // name.
        if (!Get_Case_Sensitive())
            for (char& C : Key)
                C = Upper(C);
        // A second deferred assignment to the same name is refused. "X = Y" followed by "X = Z",
        // with Y and Z both undefined, gives Multiply_Defined. Assignments that evaluate at once
        // do not touch this set.
        if (!Forwards_Pending.insert(Key).second) {
            Error("Symbol redeclared: " + std::string(Name));
            return VUXAssemblerErr_Multiply_Defined;
        }
        Forwards.push_back(TForward{std::string(Name), std::string(Expression), PC,
                                    Current_File_For_Map(), Current_Line()});
        return VUXAssemblerErr_Success;
    }
    // Any other evaluation failure is reported through Evaluation_Error, and its code is returned.
    if (Code != VUXAssemblerErr_Success) return Evaluation_Error(Code);
    return Define_Symbol(Name, Value, Symbol_Typ_Value);
}

// The value goes both into a slot of the current context (as its Address and Data, with flags 1)
// and into that context's symbol table, which receives a pointer to the slot.
int32_t TVUX_Assembler::Define_Symbol(std::string_view Name, int64_t Value, int32_t Typ, bool Log) {
    TAssembler_Context& C = Context();
    TSymbol_Slot& Slot = C.New_Slot(Name);
    Slot.Own.Address = Value;
    Slot.Own.Data = Value;
    Slot.Own.Typ = Typ;
    Slot.Own.Flags = 1;
    const int32_t R = C.Symbol_Table.Add(Name, Value, 1, Typ, 0, &Slot);
    // Log false only silences the message. The table's code is still returned.
    if (R != SymbolErr_Success && Log) Error(TSymbol_Table::ERT(R));
    return R;
}

// The location counter moves to the value of Expression ("." in it is the old location).
int32_t TVUX_Assembler::Set_Location(std::string_view Expression) {
    // Err is raised on each failure path of the location move, besides the error message.
    if (Expression.empty()) {
        Error("Missing expression");
        Err = true;
        return VUXAssemblerErr_Missing_Value;
    }
    int64_t Value;
    const int32_t Code = Evaluate_Text(Expression, Value);
    if (Code != VUXAssemblerErr_Success) {
        Err = true;
        return Evaluation_Error(Code);
    }
    // Altered_Address and Altered_PC record that the location jumped instead of advancing by
    // produced bytes.
    PC = Value;
    Altered_Address = Value;
    Altered_PC = true;
    return VUXAssemblerErr_Success;
}

// ORG X is exactly ". = X".
int32_t TVUX_Assembler::Origin(std::string_view Expression) { return Set_Location(Expression); }

// The bytes become the statement's output and replace anything held before. The data count of the
// status in use goes up by their number, and PC advances by the same amount. ".WORD 1,2" gives 4
// bytes and PC plus 4. The result is always true.
bool TVUX_Assembler::Produce(std::string Bytes) {
    const int64_t Count = static_cast<int64_t>(Bytes.size());
    Temp_Expand = std::move(Bytes);
    // The per-call status from Expand is preferred, falling back to the assembly's own.
    TAssembler_Status* Status = _Expand_Status ? _Expand_Status : In_Assembly_Status;
    if (Status && Count > 0) Status->Set_Data(Status->Get_Data() + Count);
    PC += Count;
    return true;
}

// ---------------------------------------------------------------------------
// The directive handler

TVUX_Assembler::TDirective_Result TVUX_Assembler::Directive(const std::string& Statement,
                                                            const std::string& Original,
                                                            const std::string& Comment,
                                                            bool From_Stream) {
    // A default result means "not recognised", the same as the empty result returned for unknown
    // names.
    TDirective_Result Result;
    const std::string_view S(Statement);
    std::string_view First, Second;
    const size_t After_First = Scan_Token(S, 0, First);
    const size_t After_Second = Scan_Token(S, After_First, Second);

    // "NAME:" defines NAME here; the rest of the statement is a statement of its own.
    if (Is_Run_Char(First[0]) && Second == ":") {
        // The statement counts as recognised even when the name is invalid, because the label part
        // was handled.
        Result.Recognised = true;
        if (!Valid_Symbol_Name(First)) {
            Error(TSymbol_Table::ERT(SymbolErr_Invalid_Symbol_Name));
            Result.Code = SymbolErr_Invalid_Symbol_Name;
        } else {
            Result.Code = Define_Symbol(First, PC, Symbol_Typ_Value);
        }
        // The offset found in Statement is applied to Original, so the rest keeps its own letter
        // case and is normalised again by the recursive call.
        const std::string_view Rest = Trim(std::string_view(Original).substr(After_Second));
        if (Rest.empty()) return Result;
        const std::string Rest_Text(Rest);
        // The rest can itself be a label, an assignment, ORG, a macro call or a directive.
        const int32_t Code = Expand_Statement(Rest_Text, From_Stream);
        if (Code == VUXAssemblerErr_Illegal_Instruction) {
            // No directive: an instruction for the CPU assembler, read as the next statement.
            if (!From_Stream) return TDirective_Result{true, Code};
            // The rest goes back into the input, to be read again as the next statement.
            Push_Text(Rest_Text);
            return Result;
        }
        // The label's own failure is logged already; the result is the rest's, so that the
        // bytes it produced are written.
        Result.Code = Code;
        return Result;
    }

    std::string_view Name = First;
    size_t Operands_At = After_First;
    // The plain-label form: in "MSG .ASCII /HI/", MSG is defined at PC and .ASCII then runs on
    // "/HI/".
    if (Is_Run_Char(First[0]) && !Second.empty() && Takes_Plain_Label(Second)) {
        // A failed or invalid label has already been logged at this point. The directive still
        // runs, and its code alone is returned.
        const int32_t Code = Valid_Symbol_Name(First)
                                 ? Define_Symbol(First, PC, Symbol_Typ_Value)
                                 : (Error(TSymbol_Table::ERT(SymbolErr_Invalid_Symbol_Name)),
                                    SymbolErr_Invalid_Symbol_Name);
        (void)Code;
        Name = Second;
        Operands_At = After_Second;
    }
    // Both operand views start at the same offset: one upper-cased, one in the source's own case.
    const std::string_view Operands = Trim(S.substr(Operands_At));
    const std::string_view Original_Operands = Trim(std::string_view(Original).substr(Operands_At));
    return Execute_Directive(std::string(Name), Operands, Original_Operands, Comment);
}

TVUX_Assembler::TDirective_Result
TVUX_Assembler::Execute_Directive(const std::string& Given_Name, std::string_view Operands,
                                  std::string_view Original_Operands, const std::string& Comment) {
    // Copied so that a .REF form can be renamed to its sized alias.
    std::string Name = Given_Name;
    // ".REFn" is the data directive of n bytes.
    if (Name.starts_with(".REF")) {
        const std::string_view Suffix = std::string_view(Name).substr(4);
        // ".REF4" becomes ".LONG". An unlisted suffix keeps the name, and the table lookup below
        // then decides.
        const char* Alias = Suffix == "1"    ? ".BYTE"
                            : Suffix == "2"  ? ".WORD"
                            : Suffix == "4"  ? ".LONG"
                            : Suffix == "8"  ? ".QUAD"
                            : Suffix == "16" ? ".OCTA"
                                             : nullptr;
        if (Alias) {
            // Map is given the current PC before the rename.
            Map(PC);
            Name = Alias;
        }
    }
    auto Found = Directive_Table().find(Name);
    if (Found == Directive_Table().end()) {
        // An unknown ".IF_" name is reported as a misplaced subconditional. Any other unknown name
        // is left unrecognised.
        if (Name.starts_with(".IF_")) {
            Error("Subconditional outside of .IF block");
            return TDirective_Result{true, VUXAssemblerErr_Directive_Failed};
        }
        return TDirective_Result{};
    }
    tDirective Kind = Found->second;
    // .ADDRESS takes the CPU's address width. A highest address of 0xFFFF gives 16 bits, and so
    // .WORD.
    if (Kind == tDirective::Address) {
        const int32_t Width = Address_Width(_CPU_Role);
        Kind = Width == 8    ? tDirective::Data_Byte
               : Width == 16 ? tDirective::Data_Word
               : Width == 32 ? tDirective::Data_Long
                             : tDirective::Data_Quad;
    } else if (Kind == tDirective::Block_Address) {
        // .BLKA sizes its units in the same way.
        const int32_t Width = Address_Width(_CPU_Role);
        Kind = Width == 8    ? tDirective::Block_Byte
               : Width == 16 ? tDirective::Block_Word
               : Width == 32 ? tDirective::Block_Long
                             : tDirective::Block_Quad;
    }

    int32_t Code = VUXAssemblerErr_Success;
    // Logs the message and marks the directive as failed.
    auto Refuse = [&](std::string_view Message) {
        Error(Message);
        Code = VUXAssemblerErr_Directive_Failed;
    };
    switch (Kind) {
    // The name is passed on because the Intel byte spellings accept quoted text.
    case tDirective::Data_Byte: Code = Data_Directive(Name, Operands, 1); break;
    case tDirective::Data_Word: Code = Data_Directive(Name, Operands, 2); break;
    case tDirective::Data_Long: Code = Data_Directive(Name, Operands, 4); break;
    case tDirective::Data_Quad: Code = Data_Directive(Name, Operands, 8); break;
    case tDirective::Ascii:
    case tDirective::Asciz:
    // Text keeps the source's letter case.
    case tDirective::Ascic: Code = Text_Directive(Name, Original_Operands); break;
    case tDirective::DEFM: Code = DEFM_Directive(Original_Operands); break;
    case tDirective::BCD: Code = BCD_Directive(Operands, false); break;
    case tDirective::Packed: Code = BCD_Directive(Operands, true); break;
    case tDirective::Double: Code = Float_Directive(Operands, true); break;
    case tDirective::Single: Code = Float_Directive(Operands, false); break;
    case tDirective::Radix50: Code = Radix50_Directive(Original_Operands); break;
    case tDirective::Block_Byte: Code = Storage_Directive(Operands, 1); break;
    case tDirective::Block_Word: Code = Storage_Directive(Operands, 2); break;
    case tDirective::Block_Long: Code = Storage_Directive(Operands, 4); break;
    case tDirective::Block_Quad: Code = Storage_Directive(Operands, 8); break;
    case tDirective::Block_Octa: Code = Storage_Directive(Operands, 16); break;
    case tDirective::Align: Code = Align_Directive(Operands); break;
    case tDirective::Even:
    case tDirective::Odd: {
        // .EVEN moves an odd PC up by one, so 5 becomes 6. .ODD moves an even PC up, so 6 becomes
        // 7. An aligned PC stays where it is.
        const bool Odd = (PC & 1) != 0;
        const bool Move = Kind == tDirective::Even ? Odd : !Odd;
        // One step past the largest int64 would overflow, so that case is refused.
        if (Move && PC == std::numeric_limits<int64_t>::max()) {
            Refuse("Invalid alignment");
            break;
        }
        PC += Move ? 1 : 0;
        // The location is marked as altered even when it did not move.
        Altered_Address = PC;
        Altered_PC = true;
        break;
    }
    // .DEFINE gives the name the value 0 with the define type. Define_Symbol logs its own failure,
    // so only the code is set here.
    case tDirective::Define:
        if (Operands.empty())
            Refuse("Missing identifier");
        else if (!Valid_Symbol_Name(Operands))
            Refuse(TSymbol_Table::ERT(SymbolErr_Invalid_Symbol_Name));
        else if (Define_Symbol(Operands, 0, Symbol_Typ_Define) != SymbolErr_Success)
            Code = VUXAssemblerErr_Directive_Failed;
        break;
    case tDirective::Undefine:
        if (Operands.empty())
            Refuse("Missing identifier");
        else
            Context().Symbol_Table.Delete(Operands);
        break;
    case tDirective::NCHR: Code = NCHR_Directive(Operands); break;
    case tDirective::End: Code = End_Directive(Operands); break;
    // .EOT is accepted and does nothing.
    case tDirective::EOT: break;
    case tDirective::Radix: {
        // At most three digits are read, so the value stays below 1000 and fits. "16" sets base
        // 16, "010" sets base 10, and "1" or "50" are invalid.
        int32_t Value = 0;
        bool Valid = !Operands.empty() && Operands.size() <= 3 &&
                     std::all_of(Operands.begin(), Operands.end(), Is_Digit);
        // Only a valid operand is read: a long one would overflow.
        if (Valid)
            for (char C : Operands)
                Value = Value * 10 + (C - '0');
        if (Valid && Value >= 2 && Value <= 49) {
            Base = Value;
        } else {
            Err = true;
            Refuse("Invalid base");
        }
        break;
    }
    case tDirective::Include: Code = Include_Directive(Original_Operands); break;
    case tDirective::Error:
    case tDirective::Warn: Code = Message_Directive(Name, Operands, Comment); break;
    case tDirective::Macro: Code = Macro_Definition(Operands); break;
    case tDirective::MDelete: {
        // Looked up by the upper-cased operand text, exactly as written.
        auto Macro = Macros.find(std::string(Operands));
        if (Macro == Macros.end())
            Refuse("Undefined macro");
        else
            Macros.erase(Macro);
        break;
    }
    case tDirective::MExit: Code = Macro_Exit(); break;
    // .NARG is refused with a message that it is outside a macro.
    case tDirective::NArg: Refuse(".NARG when not in macro"); break;
    case tDirective::Repeat: Code = Repeat_Block(Operands); break;
    case tDirective::IRP: Code = IRP_Block(Operands, false); break;
    case tDirective::IRPC: Code = IRP_Block(Operands, true); break;
    case tDirective::If: Code = If_Block(Operands); break;
    case tDirective::IIf: Code = Inline_If(Operands); break;
    // Each of these is refused here, with a message naming the block it belongs to.
    case tDirective::Else: Refuse(".ELSE outside of .IF block"); break;
    case tDirective::EndC: Refuse(".ENDC outside of .IF block"); break;
    case tDirective::EndM: Refuse(".ENDM outside of .MACRO definition"); break;
    case tDirective::EndR: Refuse(".ENDR outside of .REPEAT block"); break;
    case tDirective::Subconditional: Refuse("Subconditional outside of .IF block"); break;
    case tDirective::Address:
    case tDirective::Block_Address: break; // resolved above
    }
    // A name found in the table always yields a recognised result, whether or not it succeeded.
    return TDirective_Result{true, Code};
}

// ---------------------------------------------------------------------------
// Data

int32_t TVUX_Assembler::Data_Directive(const std::string& Name, std::string_view Operands,
                                       int32_t Size) {
    // Map is given the location at which the data begins.
    Map(PC);
    const bool Intel_Text = Intel_Byte_Directive(Name);
    // Add_Reference grows Backpatch_Table. Cutting back to this size on failure drops the
    // references this directive added, since no bytes are produced for them.
    const size_t References = Backpatch_Table.size();
    auto Fail = [&](std::string_view Message) {
        Error(Message);
        // The directive produces nothing, so its references go too.
        Backpatch_Table.resize(References);
        return VUXAssemblerErr_Directive_Failed;
    };
    const std::vector<std::string_view> Parts = Split_Operands(Operands);
    if (Parts.empty())
        return Fail((Name == "DB" || Name == ".DB") ? "Missing expression" : "missing value");
    // Signed and unsigned forms are both accepted. For a byte, 200 and -56 both pass and both
    // store 0xC8, while 256 fails. Sizes 1 and 2 share the word message. Size 8 accepts any int64.
    int64_t Low = 0, High = 0;
    const char* Range_Message = "Illegal word value";
    switch (Size) {
    case 1: Low = -128, High = 255; break;
    case 2: Low = -32768, High = 65535; break;
    case 4:
        Low = -(int64_t{1} << 31), High = (int64_t{1} << 32) - 1;
        Range_Message = "Illegal long value";
        break;
    default:
        Low = std::numeric_limits<int64_t>::min(), High = std::numeric_limits<int64_t>::max();
        break;
    }
    std::string Out;
    for (std::string_view Part : Parts) {
        if (Part.empty()) return Fail("missing value");
        std::string_view Inner;
        // In the Intel byte spellings, 'AB' emits the two characters A and B in place of one
        // value.
        if (Intel_Text && Single_Quoted_Text(Part, Inner)) {
            Out.append(Inner);
            continue;
        }
        int64_t Value = 0;
        const int32_t Code = Evaluate_Text(Part, Value);
        // An undefined value emits zeros and records a reference at this item's own address.
        // ".WORD 1,X" at PC 100 records X at 102.
        if (Code == VUXAssemblerErr_Undefined_Symbol) {
            Add_Reference(std::string(Part).c_str(), Size, PC + static_cast<int64_t>(Out.size()));
            Out.append(static_cast<size_t>(Size), '\0');
            continue;
        }
        // Other failures drop this directive's references and return the evaluation code itself.
        if (Code != VUXAssemblerErr_Success) {
            Backpatch_Table.resize(References);
            Evaluation_Error(Code);
            return Code;
        }
        if (Value < Low || Value > High) return Fail(Range_Message);
        Append_Little_Endian(Out, static_cast<uint64_t>(Value), Size);
    }
    // The bytes are produced only once every operand has passed.
    Produce(std::move(Out));
    return VUXAssemblerErr_Success;
}

// .ASCII, .ASCIZ, .ASCIC: texts between a delimiter character and its next occurrence.
int32_t TVUX_Assembler::Text_Directive(const std::string& Name, std::string_view Operands) {
    Map(PC);
    std::string Out;
    const std::string_view S = Operands;
    if (S.empty()) {
        Error("missing value");
        return VUXAssemblerErr_Directive_Failed;
    }
    size_t I = 0;
    while (I < S.size()) {
        // Any character can open a text, and its next occurrence closes it. "/AB/ \"CD\"" gives
        // ABCD.
        const char Delimiter = S[I];
        const size_t End = S.find(Delimiter, I + 1);
        if (End == std::string_view::npos) {
            Error("Unterminated literal");
            return VUXAssemblerErr_Directive_Failed;
        }
        Out.append(S.substr(I + 1, End - I - 1));
        I = End + 1;
        // Blanks and commas between the texts are skipped.
        while (I < S.size() && (Is_Blank(S[I]) || S[I] == ','))
            ++I;
    }
    // .ASCIZ adds a zero byte after all the texts.
    if (Name == ".ASCIZ") {
        Out.push_back('\0');
    } else if (Name == ".ASCIC") {
        // .ASCIC puts the length in front as a single byte, so at most 255 characters fit. "HI"
        // gives 2, H, I.
        if (Out.size() > 255) {
            Error("Counted string is too long");
            return VUXAssemblerErr_Directive_Failed;
        }
        Out.insert(Out.begin(), static_cast<char>(Out.size()));
    }
    Produce(std::move(Out));
    return VUXAssemblerErr_Success;
}

int32_t TVUX_Assembler::DEFM_Directive(std::string_view Operands) {
    Map(PC);
    // The text must open with a quote character.
    if (Operands.empty() || !Is_Quote(Operands[0])) {
        Error("Illegal value");
        return VUXAssemblerErr_Directive_Failed;
    }
    // The first repeat of the opening quote closes the text, so the text can't contain that quote.
    const size_t End = Operands.find(Operands[0], 1);
    if (End == std::string_view::npos) {
        Error("No terminating delimiter");
        return VUXAssemblerErr_Directive_Failed;
    }
    // Nothing may follow the closing quote.
    if (!Trim(Operands.substr(End + 1)).empty()) {
        Error("Illegal value");
        return VUXAssemblerErr_Directive_Failed;
    }
    Produce(std::string(Operands.substr(1, End - 1)));
    return VUXAssemblerErr_Success;
}

int32_t TVUX_Assembler::BCD_Directive(std::string_view Operands, bool Packed) {
    Map(PC);
    const std::vector<std::string_view> Parts = Split_Operands(Operands);
    if (Parts.empty()) {
        Error("missing value");
        return VUXAssemblerErr_Directive_Failed;
    }
    std::string Out;
    for (std::string_view Part : Parts) {
        if (Part.empty()) {
            Error("missing value");
            return VUXAssemblerErr_Directive_Failed;
        }
        long double Real;
        // Read_Decimal must accept the operand. The digit check below then rejects forms it
        // allows, such as "1.5".
        if (!Read_Decimal(Part, Real)) {
            Error("Invalid number");
            return VUXAssemblerErr_Directive_Failed;
        }
        // At most one leading sign is allowed, and at least one digit must follow it.
        const size_t Digits_At = (Part[0] == '+' || Part[0] == '-') ? 1 : 0;
        if (Digits_At >= Part.size() ||
            !std::all_of(Part.begin() + static_cast<std::ptrdiff_t>(Digits_At), Part.end(),
                         Is_Digit)) {
            Error("Invalid BCD value");
            return VUXAssemblerErr_Directive_Failed;
        }
        // Unpacked: one byte per character, the sign included. "-12" gives 13, 1, 2.
        if (!Packed) {
            for (char C : Part)
                Out.push_back(static_cast<char>(BCD_Nibble(C)));
            continue;
        }
        std::string Number(Part);
        // Packed: a '0' goes in after any sign to reach an even count. "-12" becomes "-012",
        // giving 0xD0 and 0x12. "123" becomes "0123", giving 0x01 and 0x23.
        if (Number.size() % 2 != 0)
            Number.insert(Number.begin() + static_cast<std::ptrdiff_t>(Digits_At), '0');
        for (size_t K = 0; K < Number.size(); K += 2)
            Out.push_back(
                static_cast<char>((BCD_Nibble(Number[K]) << 4) | BCD_Nibble(Number[K + 1])));
    }
    Produce(std::move(Out));
    return VUXAssemblerErr_Success;
}

int32_t TVUX_Assembler::Float_Directive(std::string_view Operands, bool Double) {
    Map(PC);
    const std::vector<std::string_view> Parts = Split_Operands(Operands);
    if (Parts.empty()) {
        Error("missing value");
        return VUXAssemblerErr_Directive_Failed;
    }
    std::string Out;
    for (std::string_view Part : Parts) {
        if (Part.empty()) {
            Error("missing value");
            return VUXAssemblerErr_Directive_Failed;
        }
        long double Real;
        // Text that Read_Decimal rejects becomes NaN, so it fails the finiteness test below.
        const double D = Read_Decimal(Part, Real) ? static_cast<double>(Real)
                                                  : std::numeric_limits<double>::quiet_NaN();
        // For .SINGLE, a value beyond the float maximum is refused. Very small values are not
        // checked; the conversion to float rounds them. Both sizes use the same message.
        if (!std::isfinite(D) ||
            (!Double && std::fabs(D) > static_cast<double>(std::numeric_limits<float>::max()))) {
            Error("Illegal double value");
            return VUXAssemblerErr_Directive_Failed;
        }
        // The host's IEEE bit pattern is stored with its low byte first: 8 bytes for double, 4 for
        // single.
        if (Double)
            Append_Little_Endian(Out, std::bit_cast<uint64_t>(D), 8);
        else
            Append_Little_Endian(Out, std::bit_cast<uint32_t>(static_cast<float>(D)), 4);
    }
    Produce(std::move(Out));
    return VUXAssemblerErr_Success;
}

int32_t TVUX_Assembler::Radix50_Directive(std::string_view Operands) {
    Map(PC);
    const std::vector<std::string_view> Parts = Split_Operands(Operands);
    if (Parts.empty()) {
        Error("missing value");
        return VUXAssemblerErr_Directive_Failed;
    }
    std::string Out;
    for (std::string_view Part : Parts) {
        std::string_view Inner = Part;
        // Quotes are optional. Without them, Inner stays the whole operand.
        Single_Quoted_Text(Part, Inner);
        if (Inner.empty()) {
            Error("missing value");
            return VUXAssemblerErr_Directive_Failed;
        }
        std::string Text(Inner);
        // Letters are upper-cased before the character check and the conversion.
        for (char& C : Text)
            C = Upper(C);
        if (!Valid_Radix50(Text)) {
            Error("Illegal Radix-50 value");
            return VUXAssemblerErr_Directive_Failed;
        }
        // The encoded bytes of each operand are appended in order.
        Out += ASCII_To_RAD(Text);
    }
    Produce(std::move(Out));
    return VUXAssemblerErr_Success;
}

// ---------------------------------------------------------------------------
// Storage and location

int32_t TVUX_Assembler::Storage_Directive(std::string_view Operands, int32_t Unit) {
    // Map is given the location at which the reserved space begins.
    Map(PC);
    if (Operands.empty()) {
        Error("missing value");
        return VUXAssemblerErr_Directive_Failed;
    }
    int64_t Count;
    // The count must evaluate now. Undefined symbols are not deferred here.
    const int32_t Code = Evaluate_Text(Operands, Count);
    if (Code != VUXAssemblerErr_Success) return Evaluation_Error(Code);
    int64_t Bytes, Target;
    // A negative count, an overflowing byte total or an overflowing end location is refused.
    // ".BLKW 3" at PC 100 moves PC to 106.
    if (Count < 0 || __builtin_mul_overflow(Count, static_cast<int64_t>(Unit), &Bytes) ||
        __builtin_add_overflow(PC, Bytes, &Target)) {
        Error("Invalid count");
        return VUXAssemblerErr_Directive_Failed;
    }
    // Space is skipped by moving PC. No bytes are produced.
    PC = Target;
    Altered_Address = Target;
    Altered_PC = true;
    return VUXAssemblerErr_Success;
}

int32_t TVUX_Assembler::Align_Directive(std::string_view Operands) {
    Map(PC);
    uint64_t Alignment = 0;
    // Operands arrive upper-cased, so the keywords are matched in upper case.
    if (Operands == "BYTE")
        Alignment = 1;
    else if (Operands == "WORD")
        Alignment = 2;
    else if (Operands == "LONG")
        Alignment = 4;
    else if (Operands == "QUAD")
        Alignment = 8;
    else if (Operands == "OCTA" || Operands == "PARAGRAPH")
        Alignment = 16;
    else if (Operands == "PAGE") {
        // PAGE takes the CPU's page size, or 512 when there is no CPU or no positive page size.
        const int32_t Page = _CPU_Role ? _CPU_Role->Page_Size() : 0;
        Alignment = Page > 0 ? static_cast<uint64_t>(Page) : 512;
    } else {
        // Any other operand is an exponent from 0 to 63. ".ALIGN 3" aligns to 8.
        int64_t Exponent;
        if (Operands.empty() || Evaluate_Text(Operands, Exponent) != VUXAssemblerErr_Success ||
            Exponent < 0 || Exponent > 63) {
            Error("Invalid alignment");
            return VUXAssemblerErr_Directive_Failed;
        }
        Alignment = uint64_t{1} << Exponent;
    }
    if (_CPU_Role) {
        const int64_t High = _CPU_Role->Get_High_Virtual_Memory(0);
        // A positive highest address caps the alignment.
        if (High > 0 && Alignment > static_cast<uint64_t>(High)) {
            Error("Invalid alignment");
            return VUXAssemblerErr_Directive_Failed;
        }
    }
    // In 128 bits, so that 2^63 and a location near the top never overflow.
    const __int128 A = static_cast<__int128>(Alignment);
    // C++ % keeps the sign of PC, so a negative remainder is moved into 0..A-1. PC -3 with A 4
    // gives -3, then 1, so the target is 0. PC 13 with A 8 gives 5, so the target is 16.
    __int128 Remainder = static_cast<__int128>(PC) % A;
    if (Remainder < 0) Remainder += A;
    const __int128 Target = static_cast<__int128>(PC) + (Remainder == 0 ? 0 : A - Remainder);
    if (Target > std::numeric_limits<int64_t>::max()) {
        Error("Invalid alignment");
        return VUXAssemblerErr_Directive_Failed;
    }
    PC = static_cast<int64_t>(Target);
    Altered_Address = PC;
    Altered_PC = true;
    return VUXAssemblerErr_Success;
}

// ---------------------------------------------------------------------------
// Symbols, end, files, messages

int32_t TVUX_Assembler::NCHR_Directive(std::string_view Operands) {
    // Without a comma the text is empty, so the symbol gets 0.
    const size_t Comma = Operands.find(',');
    const std::string_view Symbol = Trim(Operands.substr(0, Comma));
    if (Symbol.empty()) {
        Error("Missing symbol");
        return VUXAssemblerErr_Directive_Failed;
    }
    std::string_view Text =
        Comma == std::string_view::npos ? std::string_view() : Trim(Operands.substr(Comma + 1));
    // "<ABC>" counts the three characters between the brackets.
    if (!Text.empty() && Text[0] == '<') {
        if (Text.back() != '>' || Text.size() < 2) {
            Error("Unterminated string literal");
            return VUXAssemblerErr_Directive_Failed;
        }
        Text = Text.substr(1, Text.size() - 2);
    } else if (!Text.empty() && Text[0] == '^') {
        if (Text.size() < 3 || Text.back() != Text[1]) {
            Error("Syntax error");
            return VUXAssemblerErr_Directive_Failed;
        }
        Text = Text.substr(2, Text.size() - 3);
    }
    // The name is checked only after the text has been parsed.
    if (!Valid_Symbol_Name(Symbol)) {
        Error(TSymbol_Table::ERT(SymbolErr_Invalid_Symbol_Name));
        return VUXAssemblerErr_Directive_Failed;
    }
    // The value is the character count. Text without delimiters is counted as trimmed, blanks
    // inside included.
    if (Define_Symbol(Symbol, static_cast<int64_t>(Text.size()), Symbol_Typ_Value) !=
        SymbolErr_Success)
        return VUXAssemblerErr_Directive_Failed;
    return VUXAssemblerErr_Success;
}

int32_t TVUX_Assembler::End_Directive(std::string_view Operands) {
    // Set first, so a failing start expression still ends the source.
    Terminated = true;
    if (Operands.empty()) return VUXAssemblerErr_Success;
    int64_t Start;
    const int32_t Code = Evaluate_Text(Operands, Start);
    if (Code != VUXAssemblerErr_Success) return Evaluation_Error(Code);
    // The start address is recorded only when an operand evaluates.
    _Start_Address = Start;
    _Have_Start_Address = true;
    return VUXAssemblerErr_Success;
}

// The last operand of the current statement as the source line has it: the tokenizer
// upper-cases a line and a CPU assembler may rejoin its tokens with blanks, which would turn
// a file name "inc/sub.asm" into "INC /SUB.ASM". Empty when the line read last does not end
// with that operand (a statement made up by a macro, for one).
std::string TVUX_Assembler::Written_Operand(std::string_view Operand) {
    // Blanks dropped, letters upper-cased and brackets folded as the tokenizer does.
    auto Fold = [](std::string_view S) {
        // Control characters are dropped as blanks are, and the high bit is cleared before
        // upper-casing.
        std::string F;
        for (char C : S) {
            if (Is_Blank(C) || static_cast<unsigned char>(C) < 32) continue;
            C = static_cast<char>(C & 0x7F);
            if (C >= 'a' && C <= 'z') C = static_cast<char>(C - 32);
            if (C == '[' || C == '{') C = '(';
            if (C == ']' || C == '}') C = ')';
            F.push_back(C);
        }
        return F;
    };
    const std::string Wanted = Fold(Operand);
    if (Wanted.empty()) return {};
    // The raw text of the line last read by the top input state, minus its comment.
    std::string Line = Top().Raw_Line();
    const size_t Cut = Comment_Start(Line);
    if (Cut != std::string::npos) Line.resize(Cut);
    // The shortest tail of the line that holds as many visible characters as the operand.
    size_t Count = 0, Start = Line.size();
    // Counting from the end, visible characters are counted until they match the folded length.
    // For ".INCLUDE inc/sub.asm" and the operand "INC /SUB.ASM" (folded to 11 characters), the
    // tail is "inc/sub.asm", which folds to the same text and is returned.
    while (Start > 0 && Count < Wanted.size()) {
        --Start;
        const char C = Line[Start];
        if (!Is_Blank(C) && static_cast<unsigned char>(C) >= 32) ++Count;
    }
    const std::string_view Tail = Trim(std::string_view(Line).substr(Start));
    // A tail that folds to something else means the line doesn't end with this operand.
    if (Fold(Tail) != Wanted) return {};
    return std::string(Tail);
}

int32_t TVUX_Assembler::Include_Directive(std::string_view Operands) {
    std::string_view Name = Operands;
    std::string_view Inner;
    const std::string Written = Written_Operand(Operands);
    // A quoted name is used as written between the quotes.
    if (Single_Quoted_Text(Name, Inner)) {
        Name = Inner;
    } else {
        // An unquoted name prefers the line's own spelling, then loses any enclosing angle
        // brackets.
        if (!Written.empty()) Name = Written;
        if (Name.size() >= 2 && Name.front() == '<' && Name.back() == '>')
            Name = Name.substr(1, Name.size() - 2);
    }
    Name = Trim(Name);
    if (Name.empty()) {
        Error("Missing file name");
        return VUXAssemblerErr_Directive_Failed;
    }
    const std::string File(Name);
    // Charge_Work can refuse the include before any file is opened. No message is written here in
    // that case.
    if (!Charge_Work(Include_Work)) return VUXAssemblerErr_Directive_Failed;
    if (_Include_Depth >= Max_Include_Depth) {
        Error("Include files nested too deeply: " + File);
        return VUXAssemblerErr_Directive_Failed;
    }
    TCOM_Stream* Stream = nullptr;
    if (_UI) {
        try {
            // An exception from the file interface counts as a failure to open.
            Stream = _UI->Get_File_Stream(File.c_str());
        } catch (...) {
            Stream = nullptr;
        }
    }
    if (!Stream) {
        Error("Cannot open include file " + File);
        return VUXAssemblerErr_Directive_Failed;
    }
    // With the state stack full, the opened stream is detached again before refusing, and _Stop is
    // set.
    if (static_cast<int32_t>(States.size()) >= Max_States) {
        try {
            Stream->Detach();
        } catch (...) {
        }
        Error("Blocks nested too deeply");
        _Stop = true;
        return VUXAssemblerErr_Directive_Failed;
    }
    auto State = std::make_unique<TState>();
    State->State = State_Include;
    State->Context = File;
    State->Stream = Stream; // the factory's stream is ours: released when the state ends
    // Statements are read from the file through this state until it ends.
    State->Tokens = Make_Stream_Source(Stream);
    Push_State(std::move(State));
    return VUXAssemblerErr_Success;
}

int32_t TVUX_Assembler::Message_Directive(const std::string& Name, std::string_view Operands,
                                          const std::string& Comment) {
    // With no operand, the message is the comment alone.
    std::string Text = Comment;
    std::string_view Inner;
    if (Single_Quoted_Text(Operands, Inner)) {
        // ".WARN 'X' ; NOTE" reports "X NOTE".
        Text = std::string(Inner) + (Comment.empty() ? "" : " " + Comment);
    } else if (!Operands.empty()) {
        int64_t Value;
        const int32_t Code = Evaluate_Text(Operands, Value);
        if (Code != VUXAssemblerErr_Success) return Evaluation_Error(Code);
        // An expression reports its decimal value followed by the comment, so ".ERROR 5" with no
        // comment reports "5 ".
        Text = Decimal(Value) + " " + Comment;
    }
    // Only .ERROR uses error severity. The directive itself still succeeds.
    Report(Text, Name == ".ERROR" ? Assembler_Severity_Error : Assembler_Severity_Warning);
    return VUXAssemblerErr_Success;
}
