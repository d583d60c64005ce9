// Fuzz target: arbitrary expression text, once straight into the evaluator and once through
// the master assembler, which rewrites numbers, character constants and a few defined symbols
// before evaluating.
#include <cstddef>
#include <cstdint>
#include <string>

#include "assembler/Expression_Evaluator.h"
#include "assembler/master/Master_Assembler.h"

namespace {

// Records added this way stay the caller's, so they must outlive the assembler's use.
void Define(TVUX_Assembler& Assembler, TSymbol_Record& R, const char* Name, int64_t Value) {
    R = TSymbol_Record{};
    R.Address = Value;
    R.Typ = Symbol_Typ_Value;
    R.Flags = 1;
    R.Data = Value;
    Assembler.Add_Symbol(Name, &R);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
    if (Size > 4096) return 0;
    static const bool Seeded = (TExpression_Evaluator::Randomize(1), true);
    (void)Seeded;
    const std::string Text(reinterpret_cast<const char*>(Data), Size);

    long double Result = 0, Imaginary = 0;
    int32_t Position = 0, Error = 0;
    Eval(Text, Result, Imaginary, Position, Error);
    if (!Eval(Text, Result, Imaginary, Position, Error)) Expression_Error_Text(Error);

    TSymbol_Record Records[5];
    TVUX_Assembler Assembler(nullptr, nullptr);
    Define(Assembler, Records[0], "ALPHA", 0x1234);
    Define(Assembler, Records[1], "BETA", -7);
    Define(Assembler, Records[2], "BIG", INT64_MAX);
    Define(Assembler, Records[3], "SMALL", INT64_MIN);
    Define(Assembler, Records[4], "10$", 16);
    int64_t Value = 0;
    Assembler.Evaluate(Text.c_str(), Value);
    return 0;
}
