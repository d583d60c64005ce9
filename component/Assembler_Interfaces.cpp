// Defaults of the assembler interface base classes.
#include "component/Assembler_Interfaces.h"

#include <cstdio>

// Ignores the master it is given and answers code 0 with this object's own Facility_Code, so an
// override of Facility_Code also changes this result.
tUEC TBase_Assembler::Initialize(TMaster_Assembler *) { return {Facility_Code(), 0}; }
tUEC TBase_Assembler::Terminate() { return {Facility_Code(), 0}; }
// Answers Assembler_Code_Not_Supported for every statement; PC, Segment and Status are left
// exactly as the caller passed them.
tUEC TBase_Assembler::Assemble(const char *, const char *&Output, const uint8_t *&Machine,
                               int32_t &Len, int64_t &, int32_t &, TAssembler_Status *) {
    // All three outputs are cleared first, so a caller that reads them after the refusal sees null
    // text, no bytes and length 0 rather than values from an earlier call.
    Output = nullptr;
    Machine = nullptr;
    Len = 0;
    return {Facility_Code(), Assembler_Code_Not_Supported};
}
int32_t TBase_Assembler::Default_Radix() { return 10; }
int32_t TBase_Assembler::Default_Size() { return 0; }
int32_t TBase_Assembler::Facility_Code() { return VUX_Library_Facility; }
// Null stands for "none given" here and in the two symbol character sets below, so callers must
// test for null before reading any of the three.
const char *TBase_Assembler::Source_Extensions() { return nullptr; }
const char *TBase_Assembler::Valid_Symbol_Initial() { return nullptr; }
const char *TBase_Assembler::Valid_Symbol_After() { return nullptr; }
int32_t TBase_Assembler::Version() { return VUX_Interface_Version; }

void TBase_Master_Assembler::Add_Reference(const char *, int32_t, int64_t) {}
tUEC TBase_Master_Assembler::Add_Symbol(const char *, TSymbol_Record *) {
    return {Facility_Code(), 0};
}
tUEC TBase_Master_Assembler::Assemble(TCOM_Stream *, TCOM_Stream *, TCOM_Stream *,
                                      TAssembler_Status *) {
    return {Facility_Code(), 0};
}
void TBase_Master_Assembler::Backpatch(TAssembler_Status *, TCOM_Stream *) {}
// Value is written even though the code is 0, so a caller never goes on with an uninitialized
// number; every expression evaluates to 0.
tUEC TBase_Master_Assembler::Evaluate(const char *, int64_t &Value) {
    Value = 0;
    return {Facility_Code(), 0};
}
tUEC TBase_Master_Assembler::Expand(const char *, const uint8_t *&Res, int32_t &Res_Length,
                                    TAssembler_Status *) {
    Res = nullptr;
    Res_Length = 0;
    return {Facility_Code(), 0};
}
int32_t TBase_Master_Assembler::Facility_Code() { return VUX_Library_Facility; }
// Set_Case_Sensitive below discards its argument, so this stays false whatever a caller sets.
bool TBase_Master_Assembler::Get_Case_Sensitive() { return false; }
TSymbol_Record *TBase_Master_Assembler::Get_Symbol(const char *) { return nullptr; }
const char *TBase_Master_Assembler::Get_Token() { return nullptr; }
const char *TBase_Master_Assembler::Grab_Line(bool) { return nullptr; }
void TBase_Master_Assembler::In_Line(TCOM_Stream *) {}

// Severity is ignored. A null Text still produces an empty line, and the flush makes each message
// appear at once even when standard output is buffered.
void TBase_Master_Assembler::Log_Error(const char *Text, int32_t) {
    if (Text != nullptr) std::fputs(Text, stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

void TBase_Master_Assembler::Map(int64_t) {}
const char *TBase_Master_Assembler::Peek_Token(bool) { return nullptr; }
void TBase_Master_Assembler::Pop_Scope() {}
void TBase_Master_Assembler::Push_Scope() {}
void TBase_Master_Assembler::Put_Token(const char *) {}
void TBase_Master_Assembler::Set_Case_Sensitive(bool) {}
void TBase_Master_Assembler::UnMap() {}
int32_t TBase_Master_Assembler::Version() { return VUX_Interface_Version; }

// Every query here gives a fixed answer because the setters below store nothing: a Set followed by
// the matching Get still returns null, false or 0.
const char *TBase_Assembler_Status::Filename() { return nullptr; }
bool TBase_Assembler_Status::Get_Aborted() { return false; }
int64_t TBase_Assembler_Status::Get_Code() { return 0; }
int64_t TBase_Assembler_Status::Get_Data() { return 0; }
int32_t TBase_Assembler_Status::Get_Errors() { return 0; }
int32_t TBase_Assembler_Status::Get_Warnings() { return 0; }
const char *TBase_Assembler_Status::Get_Error_Text() { return nullptr; }
void TBase_Assembler_Status::Set_Aborted(bool) {}
void TBase_Assembler_Status::Set_Code(int64_t) {}
void TBase_Assembler_Status::Set_Data(int64_t) {}
void TBase_Assembler_Status::Set_Errors(int32_t) {}
void TBase_Assembler_Status::Set_Warnings(int32_t) {}
void TBase_Assembler_Status::Set_Error_Text(const char *) {}
// Index is not checked; any index gives the same empty entry, and its Line of -1 equals
// Assembler_Current_Line.
void TBase_Assembler_Status::Get_Error(int32_t, const char *&Text, const char *&Filename,
                                       int32_t &Line, int32_t &Severity) {
    Text = nullptr;
    Filename = nullptr;
    Line = -1;
    Severity = 0;
}
// Nothing is counted, so Get_Errors and Get_Warnings stay 0 however many errors are logged.
void TBase_Assembler_Status::Log_Error(const char *, const char *, int32_t, int32_t) {}
void TBase_Assembler_Status::Set_Line(int32_t) {}
