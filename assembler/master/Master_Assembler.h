// The master assembler: reads an assembler source statement by statement, hands every
// instruction to the CPU component's own assembler and does everything else itself: include
// files, macros, repeat and conditional blocks, symbols, data and location directives,
// expressions, forward references and the map from addresses to source lines.
//
// Without a CPU it works as a macro processor that only knows its own directives.
#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "assembler/Expression_Evaluator.h"
#include "assembler/Symbol_Table.h"
#include "component/Assembler_Interfaces.h"
#include "component/Roles.h"
#include "component/UI_Interface.h"

class TParser;

// Result codes of the master assembler (facility Master_Assembler_Facility, 54).
enum : int32_t {
    VUXAssemblerErr_Success = 0,
    VUXAssemblerErr_Invalid_Digits = 1,
    VUXAssemblerErr_Illegal_Expression = 2,
    VUXAssemblerErr_Unterminated_String_Literal = 3,
    VUXAssemblerErr_Undefined_Symbol = 4,
    VUXAssemblerErr_Illegal_Instruction = 5, // Expand: the statement is no directive at all
    VUXAssemblerErr_Missing_Value = 6,
    VUXAssemblerErr_Multiply_Defined = 7,
    // Expand: a directive was recognised but refused its operands; the message is logged
    // already, so a CPU assembler need not report the statement again.
    VUXAssemblerErr_Directive_Failed = 8,
};
inline constexpr int32_t VUXAssemblerErr_Facility = Master_Assembler_Facility;

// Text of a master-assembler code ("Illegal expression", ...).
const char* Master_Assembler_Error_Text(int32_t Code);

// One entry of the address-to-source map.
struct TMapping_Info {
    int32_t File_Index; // into TAssembler_Context::Filenames; -1 once deleted
    int32_t Line;
};

// A symbol as the master keeps it. During an assembly a symbol that a CPU assembler added
// with its own record is read through that record (Foreign); when the CPU assembler is
// released the values are copied into Own, so the context never points into a plug-in.
struct TSymbol_Slot {
    std::string Name;
    TSymbol_Record Own{};
    TSymbol_Record* Foreign = nullptr;

    TSymbol_Record* Record() { return Foreign ? Foreign : &Own; }
};

// What the assembly leaves behind for the debugger views: the symbols and the map from
// addresses to source file and line. The host takes it from the master after a run.
class TAssembler_Context {
public:
    TAssembler_Context();
    TAssembler_Context(const TAssembler_Context&) = delete;
    TAssembler_Context& operator=(const TAssembler_Context&) = delete;

    // File names keep their case (Linux file names are case-sensitive); each is stored once.
    std::vector<std::string> Filenames;
    std::vector<int64_t> Addresses; // parallel to Mappings
    std::vector<TMapping_Info> Mappings;
    TSymbol_Table Symbol_Table; // entries carry their TSymbol_Slot as data

    // Maps Address to Filename and Line; an address mapped already gets its mapping
    // replaced. Returns the mapping's index.
    int32_t Add_Mapping(std::string_view Filename, int64_t Address, int32_t Line);
    // Withdraws the mapping at Index (other indices stay valid).
    void Delete_Mapping(int32_t Index);
    // Line mapped to Address (and its file in Filename), or -1.
    int32_t Mapping(int64_t Address, std::string& Filename) const;

    // Value (record Address) and Size of a symbol; false when it is unknown.
    bool Symbol_Value(std::string_view Name, int64_t& Value);
    bool Symbol_Size(std::string_view Name, int32_t& Size);

    struct TSymbol_Listing {
        std::string Name;
        int64_t Value;
        int32_t Typ;
    };
    // Every symbol still defined, in name order.
    std::vector<TSymbol_Listing> Symbols();

    // Storage of the symbols' records (stable addresses).
    TSymbol_Slot& New_Slot(std::string_view Name);
    TSymbol_Slot* Slot_Of(std::string_view Name);
    // Copies every foreign record into its slot and drops the reference to it.
    void Detach_Foreign_Records();

private:
    std::deque<TSymbol_Slot> _Slots;
    std::unordered_map<int64_t, int32_t> _Index_Of_Address;
};

// One assembled statement, reported to the statement listener (listings).
struct TStatement_Info {
    const char* Filename; // the file the statement stands in (include name, or the status's)
    int32_t Line;         // line of the statement's first token
    int64_t Address;      // where its bytes went (or the location when it has none)
    int32_t Length;       // bytes written
};

// The status a CPU assembler is given for one statement. It passes everything on to the
// assembly's status, but a message about "the current line" (-1) or without a file name is
// placed on the statement being assembled: a CPU assembler cannot know which line or which
// include file that is, and the status alone would name the line read last.
class TStatement_Status final : public TAssembler_Status {
public:
    void Aim(TAssembler_Status* Target, const std::string* File, int32_t Line) {
        _Target = Target;
        _File = File;
        _Line = Line;
    }
    const char* Filename() override { return _Target->Filename(); }
    bool Get_Aborted() override { return _Target->Get_Aborted(); }
    int64_t Get_Code() override { return _Target->Get_Code(); }
    int64_t Get_Data() override { return _Target->Get_Data(); }
    int32_t Get_Errors() override { return _Target->Get_Errors(); }
    int32_t Get_Warnings() override { return _Target->Get_Warnings(); }
    const char* Get_Error_Text() override { return _Target->Get_Error_Text(); }
    void Set_Aborted(bool Value) override { _Target->Set_Aborted(Value); }
    void Set_Code(int64_t Value) override { _Target->Set_Code(Value); }
    void Set_Data(int64_t Value) override { _Target->Set_Data(Value); }
    void Set_Errors(int32_t Value) override { _Target->Set_Errors(Value); }
    void Set_Warnings(int32_t Value) override { _Target->Set_Warnings(Value); }
    void Set_Error_Text(const char* Value) override { _Target->Set_Error_Text(Value); }
    void Get_Error(int32_t Index, const char*& Text, const char*& Filename, int32_t& Line,
                   int32_t& Severity) override {
        _Target->Get_Error(Index, Text, Filename, Line, Severity);
    }
    void Log_Error(const char* Text, const char* Filename, int32_t Line,
                   int32_t Severity) override {
        if (!Filename || !*Filename) Filename = _File ? _File->c_str() : nullptr;
        _Target->Log_Error(Text, Filename, Line == Assembler_Current_Line ? _Line : Line, Severity);
    }
    void Set_Line(int32_t Value) override { _Target->Set_Line(Value); }

private:
    TAssembler_Status* _Target = nullptr;
    const std::string* _File = nullptr; // null: the file being assembled
    int32_t _Line = 0;
};

class TVUX_Assembler final : public TMaster_Assembler {
public:
    // CPU is the CPU component (its TCPU role supplies the assembler) or null for the macro
    // processor; UI serves include files (Get_File_Stream) and messages outside an assembly.
    TVUX_Assembler(TComponent* CPU, TUI_Interface* UI);
    ~TVUX_Assembler();
    TVUX_Assembler(const TVUX_Assembler&) = delete;
    TVUX_Assembler& operator=(const TVUX_Assembler&) = delete;

    // --- TMaster_Assembler (slot order is binding) ---
    void Add_Reference(const char* Name, int32_t Size, int64_t Address) override;
    tUEC Add_Symbol(const char* Name, TSymbol_Record* P) override;
    tUEC Assemble(TCOM_Stream* Input, TCOM_Stream* Output, TCOM_Stream* Listing,
                  TAssembler_Status* Status) override;
    void Backpatch(TAssembler_Status* Status, TCOM_Stream* Stream) override;
    tUEC Evaluate(const char* X, int64_t& Value) override;
    tUEC Expand(const char* Source, const uint8_t*& Res, int32_t& Res_Length,
                TAssembler_Status* Status) override;
    int32_t Facility_Code() override;
    bool Get_Case_Sensitive() override;
    TSymbol_Record* Get_Symbol(const char* Name) override;
    const char* Get_Token() override;
    const char* Grab_Line(bool Current) override;
    void In_Line(TCOM_Stream* Input) override;
    void Log_Error(const char* Text, int32_t Severity) override;
    void Map(int64_t Address) override;
    const char* Peek_Token(bool Same_Line) override;
    void Pop_Scope() override;
    void Push_Scope() override;
    void Put_Token(const char* Token) override;
    void Set_Case_Sensitive(bool Value) override;
    void UnMap() override;
    int32_t Version() override;

    // --- for the host and the command-line assembler ---

    // Called once per statement so that pending window messages can run (the Abort button);
    // the host plugs its event processing in here.
    void Set_Idle_Hook(std::function<void()> Hook) { _Idle_Hook = std::move(Hook); }
    // Called after every statement with where its bytes went (for listings).
    void Set_Statement_Listener(std::function<void(const TStatement_Info&)> Listener) {
        _Statement_Listener = std::move(Listener);
    }

    // The context (symbols and source map), or null when nothing created it yet.
    TAssembler_Context* Assembler_Context() { return _Assembler_Context.get(); }
    // Hands the context over; the assembler no longer owns it.
    std::unique_ptr<TAssembler_Context> Take_Assembler_Context();

    bool Have_Start_Address() const { return _Have_Start_Address; }
    int64_t Start_Address() const { return _Start_Address; }
    int64_t Location() const { return PC; }
    int32_t Radix() const { return Base; }

    // Nesting limits: a self-calling macro or a self-including file ends with an error.
    static constexpr int32_t Max_Macro_Depth = 1000;
    static constexpr int32_t Max_Include_Depth = 32;
    static constexpr int32_t Max_States = 4096;
    // Work limits of one assembly: the tokens it may read (repeats and expansions included)
    // and the bytes of text macro calls and indefinite repeats may produce. A repeat count
    // of millions or a macro that doubles its argument at every level ends with an error
    // instead of running for ever or exhausting memory.
    static constexpr int64_t Default_Max_Tokens = 4'000'000;
    static constexpr int64_t Default_Max_Expansion = int64_t{64} << 20;
    // Opening an include file counts as this many tokens (it costs a file look-up).
    static constexpr int64_t Include_Work = 64;
    // After this many errors of its own the master stops the assembly.
    static constexpr int32_t Max_Errors = 10000;
    void Set_Work_Limits(int64_t Tokens, int64_t Expansion_Bytes) {
        _Max_Tokens = Tokens;
        _Max_Expansion = Expansion_Bytes;
    }

    // State kinds.
    enum : int32_t {
        State_Repeat = 1,
        State_Include = 2,
        State_Macro = 3,
        State_IRP = 4,
        State_If = 5,
        State_Inline = 6,
    };

    // Reads one token source: a stream of lines or a list of lines.
    class TToken_Source;

private:
    struct TState;
    struct TMacro {
        std::string Formals;
        std::vector<std::string> Body;
    };
    // A forward reference: where to write the value of Expression, and where it was made
    // (location counter, file and line) so that "$" and the messages refer to its statement.
    struct TReference {
        std::string Expression;
        int64_t Address;
        int32_t Size;
        int64_t PC;
        std::string File;
        int32_t Line;
    };
    // An assignment whose value could not be computed yet.
    struct TForward {
        std::string Name;
        std::string Expression;
        int64_t PC;
        std::string File;
        int32_t Line;
    };
    // The outcome of the directive handler.
    struct TDirective_Result {
        bool Recognised = false;
        int32_t Code = VUXAssemblerErr_Success;
    };

    // Token stream.
    TToken_Source& Top();
    void Push_State(std::unique_ptr<TState> State);
    void End_Top_State(); // repeats or pops the top state
    void Pop_State();
    void Clear_States();
    std::string Next_Token();
    std::string Next_Line(bool Current);
    void Push_Back(std::string_view Token);
    bool Source_Exhausted();
    // Reads the next statement of the current source for a block directive: its first token,
    // the whole statement (first token, then the rest of its line without comment) and the
    // source line it stands on. False at the end of every source.
    bool Read_Block_Line(std::string& First, std::string& Statement, int32_t& Line);

    int32_t Current_Line();
    const std::string* Current_File_Name(); // include name, or null for the main source
    std::string Current_File_For_Map();

    // Assembly.
    void Run_Assembly(TCOM_Stream* Input, TCOM_Stream* Output);
    void Finish_Assembly();
    void Assemble_With_CPU(TCOM_Stream* Output, int64_t& Statement_Address);
    void Assemble_Without_CPU(TCOM_Stream* Output);
    bool Write_Output(TCOM_Stream* Output, int64_t Address, const uint8_t* Bytes, int32_t Length);
    void Check_Lines_After_End();
    void Report_Statement(int64_t Address, int32_t Length);

    // Expressions.
    int32_t Evaluate_Text(std::string_view X, int64_t& Value);
    bool Convert_Number(std::string_view Digits, int64_t& Value) const;
    bool Symbol_Value_Of(std::string_view Name, int64_t& Value);
    bool Is_Initial(char C) const { return _Initial[static_cast<unsigned char>(C)]; }
    bool Is_Valid(char C) const { return _Valid[static_cast<unsigned char>(C)]; }
    void Set_Symbol_Characters(const char* Initial, const char* Valid);

    // Statements and directives.
    int32_t Expand_Statement(std::string_view Text, bool From_Stream);
    int32_t Assignment(std::string_view Name, std::string_view Expression);
    int32_t Set_Location(std::string_view Expression);
    int32_t Origin(std::string_view Expression);
    TDirective_Result Directive(const std::string& Statement, const std::string& Original,
                                const std::string& Comment, bool From_Stream);
    TDirective_Result Execute_Directive(const std::string& Name, std::string_view Operands,
                                        std::string_view Original_Operands,
                                        const std::string& Comment);
    int32_t Data_Directive(const std::string& Name, std::string_view Operands, int32_t Size);
    int32_t Text_Directive(const std::string& Name, std::string_view Operands);
    int32_t DEFM_Directive(std::string_view Operands);
    int32_t BCD_Directive(std::string_view Operands, bool Packed);
    int32_t Float_Directive(std::string_view Operands, bool Double);
    int32_t Radix50_Directive(std::string_view Operands);
    int32_t Storage_Directive(std::string_view Operands, int32_t Unit);
    int32_t Align_Directive(std::string_view Operands);
    // Adds a symbol of the master's own (record Address and Data = Value, Flags 1); a refusal
    // of the table is logged when Log is set. Returns the table's code.
    int32_t Define_Symbol(std::string_view Name, int64_t Value, int32_t Typ, bool Log = true);
    int32_t NCHR_Directive(std::string_view Operands);
    int32_t End_Directive(std::string_view Operands);
    std::string Written_Operand(std::string_view Operand);
    int32_t Include_Directive(std::string_view Operands);
    int32_t Message_Directive(const std::string& Name, std::string_view Operands,
                              const std::string& Comment);
    bool Produce(std::string Bytes); // data bytes of a directive: counted, PC advances

    // Blocks.
    int32_t Macro_Definition(std::string_view Operands);
    bool Invoke_Macro(const std::string& Name, std::string_view Arguments);
    int32_t Macro_Exit();
    int32_t Repeat_Block(std::string_view Operands);
    int32_t IRP_Block(std::string_view Operands, bool Characters);
    int32_t If_Block(std::string_view Operands);
    int32_t Inline_If(std::string_view Operands);
    bool Read_Repeat_Body(std::vector<std::string>& Body, std::vector<int32_t>& Lines);
    bool Condition_Holds(const std::string& Condition, std::string_view Argument, bool& Valid);
    // Pushes a list state; Numbers (parallel to Lines, or empty) are the source lines that
    // messages and the source map name for them.
    void Push_Lines(int32_t Kind, std::vector<std::string> Lines, int64_t Repeats = 1,
                    std::vector<int32_t> Numbers = {});
    void Push_Text(std::string_view Text);
    // Counts Bytes of expanded text; false (the assembly ends with an error) over the limit.
    bool Charge_Expansion(size_t Bytes);
    // Counts Units of work (tokens read); false (the assembly ends with an error) over the limit.
    bool Charge_Work(int64_t Units);
    size_t Expansion_Left() const {
        return _Expanded < _Max_Expansion ? static_cast<size_t>(_Max_Expansion - _Expanded) : 0;
    }
    void Work_Limit_Reached(const char* What);
    void Reset_Work(); // the counters start afresh (an assembly, a call from outside one)

    // Messages.
    void Error(std::string_view Text) { Report(Text, Assembler_Severity_Error); }
    void Warning(std::string_view Text) { Report(Text, Assembler_Severity_Warning); }
    void Report(std::string_view Text, int32_t Severity);
    void Emit(std::string_view Text, int32_t Severity); // Report without the limits
    int32_t Evaluation_Error(int32_t Code); // logs the code's text, returns Code
    // Value as text that reads back as Value in the current radix (a "\expr" actual, .NARG).
    std::string Number_Text(int64_t Value) const;

    TAssembler_Context& Context();
    TSymbol_Slot* Find_Slot(std::string_view Name);
    tUEC Code_Of(int32_t Code) const { return tUEC{VUXAssemblerErr_Facility, Code}; }

    // The assembler's own state.
    int64_t Altered_Address = 0;
    bool Altered_PC = false;
    std::unique_ptr<TAssembler_Context> _Assembler_Context;
    std::vector<TReference> Backpatch_Table;
    int32_t Base = 16;
    bool Err = false;
    TComponent* _CPU = nullptr;
    int64_t PC = 0;
    int32_t Segment = 0;
    std::unique_ptr<TToken_Source> Tokens; // the main source
    bool Terminated = false;
    TAssembler_Status* In_Assembly_Status = nullptr;
    std::vector<TForward> Forwards;                   // pending assignments, in order
    std::unordered_set<std::string> Forwards_Pending; // their names
    std::string Initial_Symbols, Valid_Symbols;
    std::string Temp_Expand;
    int32_t Last_Mapping_Index = -1;
    std::vector<std::unique_ptr<TState>> States;
    std::vector<size_t> _Include_States; // indices in States of the include files
    std::vector<size_t> _Line_States;    // of the states that know source lines
    int64_t _Start_Address = 0;
    bool _Have_Start_Address = false;
    TUI_Interface* _UI = nullptr;
    std::unordered_map<std::string, TMacro> Macros;
    int32_t Current_Created_Local_Label = 30000;

    // Working state.
    TCPU* _CPU_Role = nullptr;
    TAssembler* _CPU_Assembler = nullptr;
    TBase_Assembler_Status _No_Status;
    TStatement_Status _Statement_Status;         // handed to the CPU assembler
    TAssembler_Status* _Expand_Status = nullptr; // the status given to the running Expand
    bool _Stop = false;                          // an error that ends the assembly
    int64_t _Consumed = 0;       // tokens and lines taken from the stream (progress check)
    int64_t _Tokens_Read = 0;    // work of this assembly, against the limits
    int64_t _Expanded = 0;
    int64_t _Max_Tokens = Default_Max_Tokens;
    int64_t _Max_Expansion = Default_Max_Expansion;
    bool _Over_Limit = false; // a work limit was hit: the assembly ends, later messages drop
    int32_t _Errors_Reported = 0;
    int32_t _Macro_Depth = 0;    // macro states on the stack
    int32_t _Include_Depth = 0;  // include states on the stack
    std::string _Returned;       // text handed out by Get_Token, Grab_Line, Peek_Token
    std::string _Statement_File; // file and line of the statement being assembled
    int32_t _Statement_Line = 0;
    bool _Statement_In_Include = false;
    TExpression_Evaluator _Evaluator;
    std::string _Rewrite; // expression rewritten for the evaluator
    bool _Initial[256] = {};
    bool _Valid[256] = {};
    std::function<void()> _Idle_Hook;
    std::function<void(const TStatement_Info&)> _Statement_Listener;
};
