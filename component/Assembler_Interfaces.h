// The contract between the host's master assembler and a CPU component's own assembler:
// TAssembler (the CPU side, one statement at a time), TMaster_Assembler (the host side:
// tokens, symbols, directives), TAssembler_Status (errors and statistics) and TSymbol_Record.
#pragma once
#include <cstddef>
#include <cstdint>

#include "component/Component.h"

class TMaster_Assembler;
class TAssembler_Status;

// Kinds the master writes into TSymbol_Record.Typ.
inline constexpr int32_t Symbol_Typ_Value = 1;  // labels, assignments, .NCHR counts
inline constexpr int32_t Symbol_Typ_Define = 4; // .DEFINE names

// Facility of the host's master assembler.
inline constexpr int32_t Master_Assembler_Facility = 54;

// Code (with the object's facility) that TBase_Assembler.Assemble answers.
inline constexpr int32_t Assembler_Code_Not_Supported = 1;

// One symbol. The master keeps a pointer to the caller's record and hands the same record back
// from Get_Symbol, so the record must outlive the assembly.
struct TSymbol_Record {
    int64_t Address; // the value expressions use
    int32_t Segment; // free for the CPU assembler
    int32_t Size;    // free for the CPU assembler
    int32_t Typ;     // Symbol_Typ_Value or Symbol_Typ_Define when the master writes it
    int32_t Flags;   // the master writes 1
    int64_t Data;    // the master writes the value again
    void *DataP;     // free for the CPU assembler
};

static_assert(offsetof(TSymbol_Record, Address) == 0);
static_assert(offsetof(TSymbol_Record, Segment) == 8);
static_assert(offsetof(TSymbol_Record, Size) == 12);
static_assert(offsetof(TSymbol_Record, Typ) == 16);
static_assert(offsetof(TSymbol_Record, Flags) == 20);
static_assert(offsetof(TSymbol_Record, Data) == 24);
static_assert(offsetof(TSymbol_Record, DataP) == 32);
static_assert(sizeof(TSymbol_Record) == 40);

// A CPU component's assembler, obtained from TCPU.Get_Assembler and ended with Terminate.
// Slot order is binding.
class TAssembler {
public:
    virtual tUEC Initialize(TMaster_Assembler *Master) = 0; // 0
    virtual tUEC Terminate() = 0;                           // 1
    // Assembles one statement: Input null means the statement is read through the master's
    // token operations. Output (text) and Machine (Len bytes) belong to the assembler until its
    // next call. PC and Segment hold the master's location on entry.
    virtual tUEC Assemble(const char *Input, const char *&Output, const uint8_t *&Machine,
                          int32_t &Len, int64_t &PC, int32_t &Segment,
                          TAssembler_Status *Status) = 0; // 2
    virtual int32_t Default_Radix() = 0;                  // 3
    virtual int32_t Default_Size() = 0;                   // 4
    virtual int32_t Facility_Code() = 0;                  // 5
    virtual const char *Source_Extensions() = 0;          // 6
    virtual const char *Valid_Symbol_Initial() = 0;       // 7
    virtual const char *Valid_Symbol_After() = 0;         // 8
    virtual int32_t Version() = 0;                        // 9

protected:
    ~TAssembler() = default;
};

// Defaults: an assembler that knows no instruction (Assemble answers
// {Facility_Code, Assembler_Code_Not_Supported} with no bytes), radix 10, no size, facility -1,
// no extensions or symbol character sets, version 20. Terminate frees nothing.
class TBase_Assembler : public TAssembler {
public:
    tUEC Initialize(TMaster_Assembler *Master) override;
    tUEC Terminate() override;
    tUEC Assemble(const char *Input, const char *&Output, const uint8_t *&Machine, int32_t &Len,
                  int64_t &PC, int32_t &Segment, TAssembler_Status *Status) override;
    int32_t Default_Radix() override;
    int32_t Default_Size() override;
    int32_t Facility_Code() override;
    const char *Source_Extensions() override;
    const char *Valid_Symbol_Initial() override;
    const char *Valid_Symbol_After() override;
    int32_t Version() override;
};

// The host's master assembler as a CPU assembler sees it. Slot order is binding.
class TMaster_Assembler {
public:
    virtual void Add_Reference(const char *Name, int32_t Size, int64_t Address) = 0; // 0
    virtual tUEC Add_Symbol(const char *Name, TSymbol_Record *P) = 0;                // 1
    virtual tUEC Assemble(TCOM_Stream *Input, TCOM_Stream *Output, TCOM_Stream *Listing,
                          TAssembler_Status *Status) = 0;                       // 2
    virtual void Backpatch(TAssembler_Status *Status, TCOM_Stream *Stream) = 0; // 3
    virtual tUEC Evaluate(const char *X, int64_t &Value) = 0;                   // 4
    // Res (Res_Length bytes) belongs to the master until its next call.
    virtual tUEC Expand(const char *Source, const uint8_t *&Res, int32_t &Res_Length,
                        TAssembler_Status *Status) = 0;             // 5
    virtual int32_t Facility_Code() = 0;                            // 6
    virtual bool Get_Case_Sensitive() = 0;                          // 7
    virtual TSymbol_Record *Get_Symbol(const char *Name) = 0;       // 8
    virtual const char *Get_Token() = 0;                            // 9
    virtual const char *Grab_Line(bool Current) = 0;                // 10
    virtual void In_Line(TCOM_Stream *Input) = 0;                   // 11
    virtual void Log_Error(const char *Text, int32_t Severity) = 0; // 12
    virtual void Map(int64_t Address) = 0;                          // 13
    virtual const char *Peek_Token(bool Same_Line) = 0;             // 14
    virtual void Pop_Scope() = 0;                                   // 15
    virtual void Push_Scope() = 0;                                  // 16
    virtual void Put_Token(const char *Token) = 0;                  // 17
    virtual void Set_Case_Sensitive(bool Value) = 0;                // 18
    virtual void UnMap() = 0;                                       // 19
    virtual int32_t Version() = 0;                                  // 20

protected:
    ~TMaster_Assembler() = default;
};

// Defaults: the tUEC operations answer {Facility_Code, 0} (Evaluate gives 0, Expand no bytes),
// text and symbol results are null, facility -1, version 20, and Log_Error writes its text as
// one line to standard output.
class TBase_Master_Assembler : public TMaster_Assembler {
public:
    void Add_Reference(const char *Name, int32_t Size, int64_t Address) override;
    tUEC Add_Symbol(const char *Name, TSymbol_Record *P) override;
    tUEC Assemble(TCOM_Stream *Input, TCOM_Stream *Output, TCOM_Stream *Listing,
                  TAssembler_Status *Status) override;
    void Backpatch(TAssembler_Status *Status, TCOM_Stream *Stream) override;
    tUEC Evaluate(const char *X, int64_t &Value) override;
    tUEC Expand(const char *Source, const uint8_t *&Res, int32_t &Res_Length,
                TAssembler_Status *Status) override;
    int32_t Facility_Code() override;
    bool Get_Case_Sensitive() override;
    TSymbol_Record *Get_Symbol(const char *Name) override;
    const char *Get_Token() override;
    const char *Grab_Line(bool Current) override;
    void In_Line(TCOM_Stream *Input) override;
    void Log_Error(const char *Text, int32_t Severity) override;
    void Map(int64_t Address) override;
    const char *Peek_Token(bool Same_Line) override;
    void Pop_Scope() override;
    void Push_Scope() override;
    void Put_Token(const char *Token) override;
    void Set_Case_Sensitive(bool Value) override;
    void UnMap() override;
    int32_t Version() override;
};

// Severities of TAssembler_Status.Log_Error: 1 warning, 2 and 3 errors, anything else a hint.
inline constexpr int32_t Assembler_Severity_Warning = 1;
inline constexpr int32_t Assembler_Severity_Error = 2;
inline constexpr int32_t Assembler_Severity_Fatal = 3;
// Line argument of TAssembler_Status.Log_Error meaning "the current line".
inline constexpr int32_t Assembler_Current_Line = -1;

// Errors and statistics of one assembly. Slot order is binding.
class TAssembler_Status {
public:
    virtual const char *Filename() = 0;                 // 0
    virtual bool Get_Aborted() = 0;                     // 1
    virtual int64_t Get_Code() = 0;                     // 2
    virtual int64_t Get_Data() = 0;                     // 3
    virtual int32_t Get_Errors() = 0;                   // 4
    virtual int32_t Get_Warnings() = 0;                 // 5
    virtual const char *Get_Error_Text() = 0;           // 6
    virtual void Set_Aborted(bool Value) = 0;           // 7
    virtual void Set_Code(int64_t Value) = 0;           // 8
    virtual void Set_Data(int64_t Value) = 0;           // 9
    virtual void Set_Errors(int32_t Value) = 0;         // 10
    virtual void Set_Warnings(int32_t Value) = 0;       // 11
    virtual void Set_Error_Text(const char *Value) = 0; // 12
    virtual void Get_Error(int32_t Index, const char *&Text, const char *&Filename, int32_t &Line,
                           int32_t &Severity) = 0; // 13
    virtual void Log_Error(const char *Text, const char *Filename, int32_t Line,
                           int32_t Severity) = 0; // 14
    virtual void Set_Line(int32_t Value) = 0;     // 15

protected:
    ~TAssembler_Status() = default;
};

// Defaults: nothing is recorded; every query answers null, false or 0, and Get_Error gives
// null texts, line -1 and severity 0.
class TBase_Assembler_Status : public TAssembler_Status {
public:
    const char *Filename() override;
    bool Get_Aborted() override;
    int64_t Get_Code() override;
    int64_t Get_Data() override;
    int32_t Get_Errors() override;
    int32_t Get_Warnings() override;
    const char *Get_Error_Text() override;
    void Set_Aborted(bool Value) override;
    void Set_Code(int64_t Value) override;
    void Set_Data(int64_t Value) override;
    void Set_Errors(int32_t Value) override;
    void Set_Warnings(int32_t Value) override;
    void Set_Error_Text(const char *Value) override;
    void Get_Error(int32_t Index, const char *&Text, const char *&Filename, int32_t &Line,
                   int32_t &Severity) override;
    void Log_Error(const char *Text, const char *Filename, int32_t Line, int32_t Severity) override;
    void Set_Line(int32_t Value) override;
};
