// Expression evaluator: precedence climbing into a node arena, folding of
// literal operators, then a post-order walk over the value stack.
#include "assembler/Expression_Evaluator.h"

#include <algorithm>
#include <array>
#include <cfloat>
#include <charconv>
#include <chrono>
#include <cmath>
#include <random>

namespace {

// Kept at long double precision. RAD, DEG, PI and ARCCOT at zero all use this value directly.
constexpr long double Pi = 3.141592653589793238462643383279502884L;
// Exactly representable in long double. It bounds int64 conversion and caps the ranges that RND
// and D can draw from.
constexpr long double Two_63 = 9223372036854775808.0L; // 2^63
// More rolls than this, or a larger shift, is refused instead of looped over.
constexpr long double Max_Dice_Rolls = 1000000.0L;
// A left shift past Max_Shift fails unless X is 0. A right shift past it gives a zero that keeps
// X's sign instead of calling ldexp with a huge exponent.
constexpr long double Max_Shift = 20000.0L;

// Masking keeps only the low seven bits, so a byte such as 0xC1 reads as 0x41, 'A'. The tokenizer,
// the number scanner and the converter all read characters this way.
inline unsigned char Low7(char C) { return static_cast<unsigned char>(C) & 0x7F; }
// Control characters, space and DEL all count as blanks between tokens.
inline bool Is_Blank(unsigned char C7) { return C7 <= 32 || C7 == 127; }
inline bool Is_Digit(unsigned char C7) { return C7 >= '0' && C7 <= '9'; }
// Only ASCII lowercase letters change. Anything else, including digits and punctuation, is
// returned as it is.
inline char Upper(unsigned char C7) {
    return static_cast<char>(C7 >= 'a' && C7 <= 'z' ? C7 - 32 : C7);
}
// The token parsers' default set of characters that continue a token.
inline bool Is_Non_Terminal(unsigned char C7) {
    // Letters of either case, digits, '$' and '_' extend a word token. Any other character forms a
    // one-character token.
    char U = Upper(C7);
    return (U >= 'A' && U <= 'Z') || Is_Digit(C7) || U == '$' || U == '_';
}
// The three bracket kinds are interchangeable. Any opening bracket may be closed by any closing
// one, since only Is_Close is checked.
inline bool Is_Open(char C) { return C == '(' || C == '[' || C == '{'; }
inline bool Is_Close(char C) { return C == ')' || C == ']' || C == '}'; }

// Length of the decimal number at the start of S (digits, an optional point
// and fraction, an optional exponent), 0 when there is none. Characters are
// read by their low seven bits, as the tokenizer does.
size_t Scan_Decimal(std::string_view S) {
    // Digits before and after the point are counted together, so "5." and ".5" are numbers but "."
    // alone is not.
    size_t I = 0, Digits = 0;
    while (I < S.size() && Is_Digit(Low7(S[I])))
        ++I, ++Digits;
    if (I < S.size() && Low7(S[I]) == '.') {
        ++I;
        while (I < S.size() && Is_Digit(Low7(S[I])))
            ++I, ++Digits;
    }
    if (Digits == 0) return 0;
    // The exponent is taken only when at least one digit follows the optional sign. "1E+"
    // therefore scans as "1" with length 1, and "12.5e-3x" scans to length 7.
    if (I < S.size() && Upper(Low7(S[I])) == 'E') {
        size_t J = I + 1;
        if (J < S.size() && (Low7(S[J]) == '+' || Low7(S[J]) == '-')) ++J;
        if (J < S.size() && Is_Digit(Low7(S[J]))) {
            while (J < S.size() && Is_Digit(Low7(S[J])))
                ++J;
            I = J;
        }
    }
    return I;
}

// Converts a scanned decimal number (as returned by Scan_Decimal, with an
// optional sign in front). A magnitude beyond the extended range fails;
// one below it reads as 0.
bool Convert_Decimal(std::string_view S, long double& Value) {
    // Eighty characters cover ordinary input on the stack. Longer text gets a heap buffer of the
    // same size, which is enough because the sign is never copied.
    char Local[80];
    std::string Long_Buffer;
    char* Buffer = Local;
    if (S.size() > sizeof Local) {
        Long_Buffer.resize(S.size());
        Buffer = Long_Buffer.data();
    }
    size_t N = 0;
    bool Negative = false;
    size_t I = 0;
    // The sign is consumed here and applied at the end, so the converters only ever see an
    // unsigned number.
    if (I < S.size() && (Low7(S[I]) == '+' || Low7(S[I]) == '-')) Negative = Low7(S[I++]) == '-';
    // Plain integers of up to 19 digits (nearly every number the assembler
    // hands over) convert exactly without the general routine.
    if (S.size() - I <= 19) {
        // Nineteen decimal digits stay below 10^19, which fits in uint64_t (about 1.8e19), so
        // Whole cannot wrap. "-42" gives Whole 42 and Value -42.
        uint64_t Whole = 0;
        size_t J = I;
        while (J < S.size() && Is_Digit(Low7(S[J])))
            Whole = Whole * 10 + (Low7(S[J++]) - '0');
        if (J == S.size() && J > I) {
            auto V = static_cast<long double>(Whole);
            Value = Negative ? -V : V;
            return true;
        }
    }
    // The unsigned text is copied in its seven-bit form, because std::from_chars reads a leading
    // '-' but never a '+'.
    for (; I < S.size(); ++I)
        Buffer[N++] = static_cast<char>(Low7(S[I]));
    long double V = 0;
    auto [End, Ec] = std::from_chars(Buffer, Buffer + N, V);
    // Out of range is told apart by the exponent's sign. "1e-5000" becomes 0, while "1e5000", or a
    // huge mantissa with no exponent, is refused.
    if (Ec == std::errc::result_out_of_range) {
        // Underflow (a negative exponent) is zero; overflow is no number.
        std::string_view Text(Buffer, N);
        size_t E = Text.find_first_of("eE");
        if (E == std::string_view::npos || E + 1 >= N || Buffer[E + 1] != '-') return false;
        V = 0;
    } else if (Ec != std::errc() || End != Buffer + N) {
        return false;
    }
    Value = Negative ? -V : V;
    return true;
}

// Each thread owns one generator. It is seeded once, on that thread's first use, from the steady
// clock mixed with std::random_device. RND, D and Randomize all go through it.
std::mt19937_64& Generator() {
    thread_local std::mt19937_64 G(
        static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
        std::random_device{}());
    return G;
}

// One row of the operator table. Get_Symbol copies its fields straight into the parser's Flags,
// Address and Value outputs.
struct tOperator_Entry {
    std::string_view Name;
    // Flags gives the syntactic kind and Code the operation. Value is the binding strength for
    // operators, where higher binds tighter: * at 24000 beats + at 16000, and MIN, MAX and D at
    // 10000 sit below +. For functions, Value is the argument count that Function_Reference
    // expects.
    int32_t Flags, Code, Value;
};

// The operator and function table.
constexpr tOperator_Entry Operator_Entries[] = {
    {"+", SF_Binary_Operator, Op_Add, 16000},
    {"-", SF_Binary_Operator, Op_Subtract, 16000},
    {"*", SF_Binary_Operator, Op_Multiply, 24000},
    {"/", SF_Binary_Operator, Op_Divide, 24000},
    {"^", SF_Binary_Operator, Op_Exponent, 26000},
    {"SHL", SF_Binary_Operator, Op_Shift_Left, 24000},
    {"SHR", SF_Binary_Operator, Op_Shift_Right, 24000},
    {"AND", SF_Binary_Operator, Op_And, 24000},
    {"OR", SF_Binary_Operator, Op_Or, 24000},
    {"XOR", SF_Binary_Operator, Op_Xor, 24000},
    {"MIN", SF_Binary_Operator, Op_Min, 10000},
    {"MAX", SF_Binary_Operator, Op_Max, 10000},
    {"MOD", SF_Binary_Operator, Op_Mod, 24000},
    {"REM", SF_Binary_Operator, Op_Rem, 24000},
    {"D", SF_Binary_Operator, Op_D, 10000},
    {"DIV", SF_Binary_Operator, Op_Div, 24000},
    {"%", SF_Left_Unary_Operator, Op_Percent, 28000},
    {"!", SF_Left_Unary_Operator, Op_Factorial, 28000},
    {"ROOT", SF_Function, Op_Root, 2},
    {"PI", SF_Function, Op_PI, 0},
    {"RAD", SF_Function, Op_Rad, 1},
    {"DEG", SF_Function, Op_Deg, 1},
    {"RND", SF_Function, Op_Rnd, 1},
    {"ABS", SF_Function, Op_Abs, 1},
    {"COS", SF_Function, Op_Cos, 1},
    {"SIN", SF_Function, Op_Sin, 1},
    {"TAN", SF_Function, Op_Tan, 1},
    {"COT", SF_Function, Op_Cot, 1},
    {"CSC", SF_Function, Op_Csc, 1},
    {"SEC", SF_Function, Op_Sec, 1},
    {"EXP", SF_Function, Op_Exp, 1},
    {"INT", SF_Function, Op_Int, 1},
    {"FIX", SF_Function, Op_Fix, 1},
    {"LOG", SF_Function, Op_Log, 1},
    {"LOG10", SF_Function, Op_Log10, 1},
    {"SQR", SF_Function, Op_Sqr, 1},
    {"SGN", SF_Function, Op_Sgn, 1},
    {"FIB", SF_Function, Op_Fib, 1},
    {"ARCCOS", SF_Function, Op_Arccos, 1},
    {"ARCCOT", SF_Function, Op_Arccot, 1},
    {"ARCCSC", SF_Function, Op_Arccsc, 1},
    {"ARCSEC", SF_Function, Op_Arcsec, 1},
    {"ARCSIN", SF_Function, Op_Arcsin, 1},
    {"ARCTAN", SF_Function, Op_Arctan, 1},
    {"HYPCOS", SF_Function, Op_Hypcos, 1},
    {"HYPCOT", SF_Function, Op_Hypcot, 1},
    {"HYPCSC", SF_Function, Op_Hypcsc, 1},
    {"HYPSEC", SF_Function, Op_Hypsec, 1},
    {"HYPSIN", SF_Function, Op_Hypsin, 1},
    {"HYPTAN", SF_Function, Op_Hyptan, 1},
    {"HYPARCCOS", SF_Function, Op_Hyparccos, 1},
    {"ARCHYPCOS", SF_Function, Op_Hyparccos, 1},
    {"HYPARCCOT", SF_Function, Op_Hyparccot, 1},
    {"ARCHYPCOT", SF_Function, Op_Hyparccot, 1},
    {"HYPARCCSC", SF_Function, Op_HypArcCsc, 1},
    {"ARCHYPCSC", SF_Function, Op_HypArcCsc, 1},
    {"HYPARCSEC", SF_Function, Op_Hyparcsec, 1},
    {"ARCHYPSEC", SF_Function, Op_Hyparcsec, 1},
    {"HYPARCSIN", SF_Function, Op_Hyparcsin, 1},
    {"ARCHYPSIN", SF_Function, Op_Hyparcsin, 1},
    {"HYPARCTAN", SF_Function, Op_Hyparctan, 1},
    {"ARCHYPTAN", SF_Function, Op_Hyparctan, 1},
};

// The table grouped by first character: lookups compare only the few
// entries that share it (a token is looked up at every operator position).
struct tOperator_Index {
    // The table entries copied and sorted by name, so all names sharing a first character are
    // contiguous.
    std::array<tOperator_Entry, std::size(Operator_Entries)> Sorted;
    // Both arrays start at zero, so a first character with no entries gets the empty range 0..0.
    // Indices fit in uint8_t because the table has fewer than 256 rows.
    uint8_t First[128], Last[128]; // range in Sorted per first character
};

const tOperator_Index& Operator_Table() {
    // Built once, on first use, by a function-local static; C++ guarantees its initialization runs
    // only once even across threads.
    static const tOperator_Index Index = [] {
        tOperator_Index X{};
        std::copy(std::begin(Operator_Entries), std::end(Operator_Entries), X.Sorted.begin());
        std::sort(
            X.Sorted.begin(), X.Sorted.end(),
            [](const tOperator_Entry& A, const tOperator_Entry& B) { return A.Name < B.Name; });
        // Walking down from the end, Last is set only at the highest index of each first
        // character. First keeps being overwritten until it holds the lowest index. The result is
        // a half-open range [First, Last).
        for (size_t I = X.Sorted.size(); I-- > 0;) {
            auto C = static_cast<unsigned char>(X.Sorted[I].Name[0]);
            if (X.Last[C] == 0) X.Last[C] = static_cast<uint8_t>(I + 1);
            X.First[C] = static_cast<uint8_t>(I);
        }
        return X;
    }();
    return Index;
}

// Number of values an operation takes from the stack; -1 for unknown codes.
int32_t Arity(int32_t Code) {
    // clang-format off
    switch (Code) {
    // PI is the only entry here that takes no value from the stack.
    case Op_PI: return 0;
    case Op_Add: case Op_Subtract: case Op_Multiply: case Op_Divide: case Op_Exponent:
    case Op_Min: case Op_Max: case Op_Mod: case Op_Rem: case Op_D: case Op_Div: case Op_Root:
    case Op_Shift_Left: case Op_Shift_Right: case Op_And: case Op_Or: case Op_Xor:
        return 2;
    // Codes not listed that lie between Op_Negate_Stack and Op_Xor take one value. Calculate
    // treats a -1 result as a syntax error.
    default: return (Code >= Op_Negate_Stack && Code <= Op_Xor) ? 1 : -1;
    }
    // clang-format on
}

bool Is_Foldable(int32_t Code) {
    // Folding is limited to these operator codes. Function nodes are never folded, because
    // Optimize_Tree only looks at operator nodes.
    return (Code >= Op_Negate_Stack && Code <= Op_Factorial) || Code == Op_Min || Code == Op_Max ||
           (Code >= Op_Shift_Left && Code <= Op_Xor);
}

// NaN is never integral. An infinity counts as integral because trunc returns it unchanged.
bool Is_Integral(long double X) { return X == std::trunc(X); }

// X^Y in the range of a double. Integral powers multiply by repeated
// squaring, so small integer powers are exact.
int32_t Power(long double X, long double Y, long double& R) {
    // A zero base is tested before a zero exponent, so 0^0 yields 0. A zero base with a negative
    // exponent is a division by zero.
    if (X == 0) {
        if (Y < 0) return Error_Division_By_Zero;
        R = 0;
        return 0;
    }
    if (Y == 0) {
        R = 1;
        return 0;
    }
    // Non-integral exponents go through exp(Y·ln X), so they need a positive base and an exponent
    // product within ±88. For example, 2^0.5 gives T ≈ 0.3466 and R ≈ 1.4142.
    if (!Is_Integral(Y)) {
        if (X < 0) return Error_Illegal_Argument_in_LOG;
        long double T = Y * std::log(X);
        if (std::fabs(T) > 88) return Error_Argument_Too_large_in_EXP;
        R = std::exp(T);
        return 0;
    }
    // Integral exponents are capped in magnitude at 32767 and then done by square-and-multiply.
    // For 3^5, N is 101 in binary: Acc becomes 3 and Base 9, then Base 81, then Acc is 3·81 = 243.
    if (std::fabs(Y) > 32767) return Error_Floating_point_error;
    auto N = static_cast<uint32_t>(std::fabs(Y));
    long double Base = X, Acc = 1;
    while (N) {
        if (N & 1) Acc *= Base;
        N >>= 1;
        if (N) Base *= Base;
    }
    // A negative exponent takes the reciprocal of the positive power. The result must then fit in
    // a double's range, not just a long double's.
    if (Y < 0) Acc = 1 / Acc;
    if (!std::isfinite(Acc) || std::fabs(Acc) > DBL_MAX) return Error_Floating_point_error;
    R = Acc;
    return 0;
}

// The real N-th root; integral results come out exact.
int32_t Root(long double X, long double N, long double& R) {
    // The degree must be a non-zero integer, and even degrees refuse negative radicands.
    // ROOT(-27,3) computes the cube root of 27 and returns it negated.
    if (!Is_Integral(N) || N == 0) return Error_Illegal_Argument;
    bool Odd = std::fmod(N, 2.0L) != 0;
    if (X < 0 && !Odd) return Error_Imaginary_Number;
    long double M = std::fabs(N), A = std::fabs(X);
    long double V = std::pow(A, 1 / M);
    long double Whole = std::round(V);
    // pow with 1/M can land just off an integer. When rounding and raising back reproduces A
    // exactly, the rounded value is used, so ROOT(27,3) is exactly 3.
    if (Whole != V && M <= 32767 && std::pow(Whole, M) == A) V = Whole;
    if (N < 0) {
        // A negative degree takes the reciprocal, which fails when the radicand was 0.
        if (V == 0) return Error_Division_By_Zero;
        V = 1 / V;
    }
    R = X < 0 ? -V : V;
    return 0;
}

int32_t Dice(long double X, long double Y, long double& R) {
    // The roll count is rounded up and the face count truncated. A count of 0 or less makes no
    // rolls and sums to 0. "3 D 6" adds three draws from 1..6, giving 3 to 18.
    long double Count = std::ceil(X), Faces = std::trunc(Y);
    if (!std::isfinite(Count) || !std::isfinite(Faces) || Faces < 1 || Faces > Two_63 ||
        Count > Max_Dice_Rolls)
        return Error_Illegal_Argument;
    std::uniform_int_distribution<uint64_t> Roll(1, static_cast<uint64_t>(Faces));
    long double Sum = 0;
    for (long double I = 0; I < Count; ++I)
        Sum += static_cast<long double>(Roll(Generator()));
    R = Sum;
    return 0;
}

// Shared by constant folding and stack evaluation. It returns 0 or an error code, and A must
// always hold two values, since A[1] is read even for one-argument codes.
int32_t Compute(int32_t Code, const long double* A, long double& R) {
    long double X = A[0], Y = A[1];
    int32_t E = 0;
    switch (Code) {
    case Op_Negate_Stack: R = -X; break;
    case Op_Add: R = X + Y; break;
    case Op_Subtract: R = X - Y; break;
    case Op_Multiply: R = X * Y; break;
    case Op_Divide:
        if (Y == 0) return Error_Division_By_Zero;
        R = X / Y;
        break;
    // A percentage divides by 100, so 50% is 0.5.
    case Op_Percent: R = X / 100; break;
    case Op_Exponent: E = Power(X, Y, R); break;
    case Op_Factorial:
        // Each factor is above 1, so a large argument overflows in a few
        // thousand steps at most and the loop ends with an error.
        if (!std::isfinite(X)) return Error_Floating_point_error;
        if (X < 0) return Error_Illegal_Number_for_factorial;
        // Real arguments are allowed: 0 gives 1, and values up to 2 return themselves, so 1.5! is
        // 1.5. Larger values multiply X, X-1, X-2 and so on while the factor stays above 1. 5! is
        // 5·4·3·2 = 120, and 4.5! is 4.5·3.5·2.5·1.5 = 59.0625.
        if (X == 0) {
            R = 1;
        } else if (X <= 2) {
            R = X;
        } else {
            long double P = 1;
            for (long double F = X; F > 1; F -= 1) {
                P *= F;
                if (!std::isfinite(P)) return Error_Floating_point_error;
            }
            R = P;
        }
        break;
    // Degrees and radians convert with the long double Pi, in opposite directions for RAD and DEG.
    case Op_Rad: R = X / (180 / Pi); break;
    case Op_Deg: R = X * (180 / Pi); break;
    case Op_Abs: R = std::fabs(X); break;
    case Op_Cos: R = std::cos(X); break;
    case Op_Sin: R = std::sin(X); break;
    case Op_Tan: R = std::tan(X); break;
    case Op_Cot: {
        long double T = std::tan(X);
        // Only an exactly zero denominator is refused. A value that is merely close to zero gives
        // a large finite result, or fails the final finiteness check.
        if (T == 0) return Error_Division_By_Zero;
        R = 1 / T;
        break;
    }
    case Op_Csc: {
        long double S = std::sin(X);
        if (S == 0) return Error_Division_By_Zero;
        R = 1 / S;
        break;
    }
    case Op_Sec: {
        long double C = std::cos(X);
        if (C == 0) return Error_Division_By_Zero;
        R = 1 / C;
        break;
    }
    case Op_Exp:
        // The bound of ±88 also limits the power and hyperbolic cases.
        if (X > 88 || X < -88) return Error_Argument_Too_large_in_EXP;
        R = std::exp(X);
        break;
    // Truncation is toward zero, so INT(-2.7) is -2.
    case Op_Int: R = std::trunc(X); break;
    case Op_Log:
        if (X <= 0) return Error_Illegal_Argument_in_LOG;
        R = std::log(X);
        break;
    case Op_Fix: {
        int64_t I;
        // FIX truncates like INT, but it must also fit into int64_t, otherwise it reports that the
        // integer is too large.
        if (!Truncate_To_Int64(X, I)) return Error_Integer_To_Large;
        R = static_cast<long double>(I);
        break;
    }
    case Op_Sqr:
        if (X < 0) return Error_Imaginary_Number;
        R = std::sqrt(X);
        break;
    case Op_Sgn: R = X > 0 ? 1 : (X < 0 ? -1 : 0); break;
    case Op_Fib: {
        // The sign and fraction are dropped, and FIB(0) and FIB(1) are both 1. FIB(4) steps
        // through 2, 3 and then 5. A NaN fails the !(N <= 182) test, so it is refused as well.
        long double N = std::trunc(std::fabs(X));
        if (!(N <= 182)) return Error_Floating_point_error;
        long double Previous = 1, Current = 1; // FIB(0), FIB(1)
        for (long double I = 2; I <= N; ++I) {
            long double Next = Previous + Current;
            Previous = Current;
            Current = Next;
        }
        R = Current;
        break;
    }
    case Op_Min: R = X < Y ? X : Y; break;
    case Op_Max: R = X > Y ? X : Y; break;
    case Op_Arccos:
        if (std::fabs(X) > 1) return Error_Imaginary_Number;
        R = std::acos(X);
        break;
    // Zero is handled separately to avoid 1/0, giving Pi/2.
    case Op_Arccot: R = X == 0 ? Pi / 2 : std::atan(1 / X); break;
    case Op_Arccsc:
        if (std::fabs(X) < 1) return Error_Imaginary_Number;
        R = std::asin(1 / X);
        break;
    case Op_Arcsec:
        if (std::fabs(X) < 1) return Error_Imaginary_Number;
        R = std::acos(1 / X);
        break;
    case Op_Arcsin:
        if (std::fabs(X) > 1) return Error_Imaginary_Number;
        R = std::asin(X);
        break;
    case Op_Arctan: R = std::atan(X); break;
    case Op_Hypcos:
    case Op_Hypcot:
    case Op_Hypcsc:
    case Op_Hypsec:
    case Op_Hypsin:
    case Op_Hyptan:
        // All six hyperbolic functions share the ±88 argument bound. Only HYPCOT and HYPCSC are
        // undefined at 0.
        if (std::fabs(X) > 88) return Error_Argument_Too_large_in_EXP;
        if (X == 0 && (Code == Op_Hypcot || Code == Op_Hypcsc)) return Error_Division_By_Zero;
        switch (Code) {
        case Op_Hypcos: R = std::cosh(X); break;
        case Op_Hypcot: R = 1 / std::tanh(X); break;
        case Op_Hypcsc: R = 1 / std::sinh(X); break;
        case Op_Hypsec: R = 1 / std::cosh(X); break;
        case Op_Hypsin: R = std::sinh(X); break;
        default: R = std::tanh(X); break;
        }
        break;
    case Op_Hyparccos:
        // Arguments below 1 are told apart: between -1 and 1 they are imaginary, and at -1 or
        // below they are a LOG error.
        if (X < 1) return X > -1 ? Error_Imaginary_Number : Error_Illegal_Argument_in_LOG;
        R = std::acosh(X);
        break;
    case Op_Hyparccot:
        if (std::fabs(X) <= 1) return Error_Illegal_Argument_in_LOG;
        R = std::atanh(1 / X);
        break;
    case Op_HypArcCsc:
        if (X == 0) return Error_Division_By_Zero;
        R = std::asinh(1 / X);
        break;
    // HYPARCSEC accepts only 0 < X ≤ 1; each other range has its own error.
    case Op_Hyparcsec:
        if (X == 0) return Error_Division_By_Zero;
        if (X < 0) return Error_Illegal_Argument_in_LOG;
        if (X > 1) return Error_Imaginary_Number;
        R = std::acosh(1 / X);
        break;
    case Op_Hyparcsin: R = std::asinh(X); break;
    case Op_Hyparctan:
        if (std::fabs(X) >= 1) return Error_Illegal_Argument_in_LOG;
        R = std::atanh(X);
        break;
    case Op_Log10:
        if (X <= 0) return Error_Illegal_Argument_in_LOG;
        R = std::log10(X);
        // Powers of ten (to the last bits) give exact integers: the
        // library's result can be a unit low, which truncation would turn
        // into one less.
        if (long double K = std::round(R);
            K != R && std::fabs(K) <= 4932 &&
            std::fabs(std::pow(10.0L, K) - X) <= 4 * LDBL_EPSILON * X)
            R = K;
        break;
    case Op_Rnd: {
        // RND(N) draws uniformly from 0..N-1 after truncating N, so RND(6) yields 0 to 5. N of 0
        // or less gives 0.
        long double N = std::trunc(X);
        if (std::isnan(N) || N > Two_63) return Error_Illegal_Argument;
        if (N <= 0) {
            R = 0;
        } else {
            std::uniform_int_distribution<uint64_t> Draw(0, static_cast<uint64_t>(N) - 1);
            R = static_cast<long double>(Draw(Generator()));
        }
        break;
    }
    case Op_Mod:
        // fmod keeps the dividend's sign, so -7 MOD 3 is -1.
        if (Y == 0) return Error_Division_By_Zero;
        R = std::fmod(X, Y);
        break;
    case Op_Rem: {
        if (Y == 0) return Error_Division_By_Zero;
        // REM yields the fractional part of the quotient: 7 REM 2 is 3.5 - 3 = 0.5.
        long double Q = X / Y;
        R = Q - std::trunc(Q);
        break;
    }
    case Op_D: E = Dice(X, Y, R); break;
    case Op_Div: {
        // Both operands are truncated before dividing and the quotient is truncated again. For 7.9
        // DIV 2.5, this gives 7/2 = 3.5, then 3.
        long double B = std::trunc(Y);
        if (B == 0) return Error_Division_By_Zero;
        R = std::trunc(std::trunc(X) / B);
        break;
    }
    case Op_Root: E = Root(X, Y, R); break;
    case Op_PI: R = Pi; break;
    case Op_Shift_Left:
    case Op_Shift_Right: {
        if (std::isnan(Y)) return Error_Illegal_Argument;
        // A count below 1, including a negative one, leaves X unchanged. Otherwise the floor of
        // the count scales by a power of two on the real value: 3 SHL 2 is 12 and 1 SHR 1 is 0.5.
        if (Y < 1) {
            R = X;
            break;
        }
        long double N = std::floor(Y);
        if (Code == Op_Shift_Left) {
            if (X != 0 && N > Max_Shift) return Error_Floating_point_error;
            R = X == 0 ? X : std::ldexp(X, static_cast<int>(N));
        } else {
            R = N > Max_Shift ? X * 0 : std::ldexp(X, -static_cast<int>(N));
        }
        break;
    }
    case Op_And:
    case Op_Or:
    case Op_Xor: {
        int64_t L, Rt;
        // Both operands are truncated to int64_t and combined in two's complement, so -1 AND 255
        // is 255.
        if (!Truncate_To_Int64(X, L) || !Truncate_To_Int64(Y, Rt)) return Error_Integer_To_Large;
        int64_t V = Code == Op_And ? (L & Rt) : Code == Op_Or ? (L | Rt) : (L ^ Rt);
        R = static_cast<long double>(V);
        break;
    }
    default: return Error_Syntax_Error;
    }
    if (E) return E;
    // Overflow of the plain arithmetic is reported rather than carried on
    // as an infinity.
    if (!std::isfinite(R)) return Error_Floating_point_error;
    return 0;
}

} // namespace

bool Truncate_To_Int64(long double X, int64_t& Value) {
    // Both bounds are exclusive and NaN fails the comparison. After truncation the value lies in
    // [-2^63, 2^63-1]: -2^63 - 0.5 passes and becomes -2^63.
    if (!(X > -Two_63 - 1 && X < Two_63)) return false;
    Value = static_cast<int64_t>(std::trunc(X));
    return true;
}

bool Read_Decimal(std::string_view Text, long double& Value) {
    // The whole text must be one optional sign plus one decimal number, with no blanks. "-1.5e3"
    // passes, while " 12" and "12 " do not.
    size_t Sign = (!Text.empty() && (Low7(Text[0]) == '+' || Low7(Text[0]) == '-')) ? 1 : 0;
    size_t Length = Scan_Decimal(Text.substr(Sign));
    if (Length == 0 || Sign + Length != Text.size()) return false;
    return Convert_Decimal(Text, Value);
}

// Every code maps to a fixed static string. Success maps to the empty text, and any code not
// listed maps to "Unknown error".
const char* Expression_Error_Text(int32_t Code) {
    switch (Code) {
    case Error_Success: return "";
    case Error_Expected_Comma: return "Expected comma";
    case Error_Syntax_Error: return "Syntax error";
    case Error_Illegal_Symbol: return "Illegal symbol";
    case Error_Expected_Left_Parenthesis: return "Expected left parenthesis";
    case Error_Division_By_Zero: return "Division by zero";
    case Error_Illegal_Number_for_factorial: return "Illegal number for factorial";
    case Error_Floating_point_error: return "Floating point error";
    case Error_Illegal_Number: return "Illegal number";
    case Error_Illegal_Argument: return "Illegal argument";
    case Error_Imaginary_Number: return "Imaginary number";
    case Error_Illegal_Argument_in_LOG: return "Illegal argument in LOG";
    case Error_Argument_Too_large_in_EXP: return "Argument too large in EXP";
    case Error_Missing_Right_Parenthesis: return "Missing right parenthesis";
    case Error_Integer_To_Large: return "Integer too large";
    default: return "Unknown error";
    }
}

bool Eval(std::string_view Expression, long double& Result, long double& Imaginary, int32_t& P,
          int32_t& E) {
    // Each thread reuses one evaluator, and with it the buffers that evaluator has grown.
    // Imaginary is always reported as 0.
    thread_local TExpression_Evaluator Evaluator;
    Imaginary = 0;
    if (Evaluator.Evaluate(Expression)) {
        Result = Evaluator.Get_Result();
        P = 0;
        E = 0;
        return true;
    }
    Result = 0;
    // On failure, P is the scan position where evaluation stopped and E is the first error
    // recorded.
    P = Evaluator.Get_Position();
    E = Evaluator.Last_Error();
    return false;
}

// ---------------------------------------------------------------------------

TExpression_Evaluator::TExpression_Evaluator() { Init(); }

// All state is reset so that Evaluate starts clean. clear() keeps the vectors' capacity for the
// next expression.
void TExpression_Evaluator::Init() {
    _Error = 0;
    _Position = 0;
    _Count = 0;
    _Nodes.clear();
    _Arguments.clear();
    _Depth = 0;
}

// Only the calling thread's generator is reseeded. RND and D then repeat their sequence on that
// thread.
void TExpression_Evaluator::Randomize(uint64_t Seed) { Generator().seed(Seed); }

bool TExpression_Evaluator::Set_Error(int32_t Code) {
    // The first error wins, and later ones are ignored. It always returns false, so callers can
    // write return Set_Error(...).
    if (_Error == 0) _Error = Code;
    return false;
}

bool TExpression_Evaluator::Push(long double Value) {
    // Running out of value stack is reported as a syntax error.
    if (_Count >= Stack_Capacity) return Set_Error(Error_Syntax_Error);
    Stack[_Count++] = Value;
    return true;
}

// Popping an empty stack yields 0 instead of failing. Calculate checks _Count before it pops.
long double TExpression_Evaluator::Pop() { return _Count > 0 ? Stack[--_Count] : 0.0L; }

std::string TExpression_Evaluator::ERT(int32_t Code) { return Expression_Error_Text(Code); }

void TExpression_Evaluator::Get_Symbol(std::string_view Token, int32_t& Flags, int32_t& Address,
                                       int32_t& Value, int32_t& Result) {
    // Result stays 1, and the outputs are left untouched, unless an exact match is found. The
    // token must already be uppercase, as Next_Token produces.
    Result = 1;
    if (Token.empty() || static_cast<unsigned char>(Token[0]) >= 128) return;
    const tOperator_Index& Table = Operator_Table();
    auto C = static_cast<unsigned char>(Token[0]);
    // Only the entries sharing the token's first character are compared, using the index built by
    // Operator_Table.
    for (uint8_t I = Table.First[C]; I < Table.Last[C]; ++I) {
        const tOperator_Entry& E = Table.Sorted[I];
        if (E.Name == Token) {
            Flags = E.Flags;
            Address = E.Code;
            Value = E.Value;
            Result = 0;
            return;
        }
    }
}

std::string_view TExpression_Evaluator::Next_Token() {
    // Leading blanks are skipped, and _Token_Start records where the token begins. At the end of
    // the text the returned view is empty.
    size_t N = _Text.size(), P = _Scan;
    while (P < N && Is_Blank(Low7(_Text[P])))
        ++P;
    _Token_Start = P;
    _Token.clear();
    if (P >= N) {
        _Scan = P;
        return {};
    }
    unsigned char C = Low7(_Text[P]);
    size_t End;
    // A quoted token runs to the next quote of the same kind, inclusive, or to the end if it is
    // never closed. Its text keeps its original case.
    if (C == '"' || C == '\'') {
        End = _Text.find(_Text[P], P + 1);
        End = End == std::string_view::npos ? N : End + 1;
        _Token.assign(_Text.substr(P, End - P));
    } else {
        End = P + 1;
        // A word is a run of letters, digits, '$' and '_', uppercased. "log10(x" yields "LOG10".
        // Any other character is a token by itself. The returned view refers to _Token, so the
        // next call changes it.
        if (Is_Non_Terminal(C))
            while (End < N && Is_Non_Terminal(Low7(_Text[End])))
                ++End;
        for (size_t I = P; I < End; ++I)
            _Token.push_back(Upper(Low7(_Text[I])));
    }
    _Scan = End;
    return _Token;
}

int32_t TExpression_Evaluator::New_Node(uint8_t Type, int32_t Code, int32_t Precedence) {
    // A new node starts with no children and no parent. Callers keep indices, never references,
    // because push_back can move the vector.
    _Nodes.push_back(tExpression_Node{Type, Code, Precedence, -1, -1, -1, 0.0L, 0, 0});
    return static_cast<int32_t>(_Nodes.size() - 1);
}

bool TExpression_Evaluator::Number(long double& Value) {
    // Numbers are scanned straight from the text, not from the token, and blanks are skipped here
    // as well. Signs are not part of the number; Get_Subexpression handles them as prefixes.
    size_t P = _Scan;
    while (P < _Text.size() && Is_Blank(Low7(_Text[P])))
        ++P;
    std::string_view Rest = _Text.substr(P);
    size_t Length = Scan_Decimal(Rest);
    if (Length == 0) {
        // A lone point reads as 0.
        if (!Rest.empty() && Low7(Rest[0]) == '.') {
            _Token_Start = P;
            _Scan = P + 1;
            Value = 0;
            return true;
        }
        return false;
    }
    long double V;
    // A number that scans but cannot convert, such as "1e99999", is an error. The scan position is
    // left at its start.
    if (!Convert_Decimal(Rest.substr(0, Length), V)) {
        _Token_Start = P;
        _Scan = P;
        return Set_Error(Error_Illegal_Number);
    }
    _Token_Start = P;
    _Scan = P + Length;
    Value = V;
    return true;
}

namespace {
// Keeps the nesting depth of one Get_Subexpression call.
struct tDepth_Guard {
    int32_t& Depth;
    // Every return path from Get_Subexpression undoes the increment, including early error
    // returns.
    explicit tDepth_Guard(int32_t& D) : Depth(D) { ++Depth; }
    ~tDepth_Guard() { --Depth; }
};
} // namespace

int32_t TExpression_Evaluator::Get_Subexpression() {
    // The depth limit bounds recursion from nested brackets and chained prefixes such as "----1".
    tDepth_Guard Guard(_Depth);
    if (_Depth > Max_Nesting) {
        Set_Error(Error_Syntax_Error);
        return -1;
    }
    int32_t Node = -1;
    for (;;) {
        std::string_view Token = Next_Token();
        if (Token.empty()) {
            Set_Error(Error_Syntax_Error);
            return -1;
        }
        // A bracket starts a full inner expression, which must end in some closing bracket.
        if (Is_Open(Token[0])) {
            Node = Parse_Expression();
            if (Node < 0) return -1;
            std::string_view Close = Next_Token();
            if (Close.empty() || !Is_Close(Close[0])) {
                Put_Back();
                Set_Error(Error_Missing_Right_Parenthesis);
                return -1;
            }
            break;
        }
        if (Token == "+") continue;
        // The prefix minus takes only the operand returned by the recursive call, and that call
        // has already taken its own postfix operators. So "-2^2" is (-2)^2 = 4, while "-3!" is
        // -(3!) = -6.
        if (Token == "-") {
            int32_t Operand = Get_Subexpression();
            if (Operand < 0) return -1;
            Node = New_Node(Node_Operator, Op_Negate_Stack, 28000);
            _Nodes[Node].Left = Operand;
            _Nodes[Operand].Back = Node;
            break;
        }
        Put_Back();
        long double Value;
        if (Number(Value)) {
            Node = New_Node(Node_Literal, 0, 0);
            _Nodes[Node].Literal = Value;
            break;
        }
        // A number that scanned but failed to convert has already set an error, so it is not
        // retried as a symbol.
        if (_Error) return -1;
        Token = Next_Token();
        int32_t Flags = 0, Code = 0, Count = 0, Result = 1;
        Get_Symbol(Token, Flags, Code, Count, Result);
        // In operand position, only a right unary operator or a function is accepted. Unknown
        // words and binary operators, as in "*3", are syntax errors.
        if (Result != 0 || (Flags != SF_Right_Unary_Operator && Flags != SF_Function)) {
            Put_Back();
            Set_Error(Error_Syntax_Error);
            return -1;
        }
        if (Flags == SF_Right_Unary_Operator) {
            int32_t Operand = Get_Subexpression();
            if (Operand < 0) return -1;
            Node = New_Node(Node_Operator, Code, Count);
            _Nodes[Node].Right = Operand;
            _Nodes[Operand].Back = Node;
        } else {
            // The arguments are evaluated right away and appended to _Arguments. The function node
            // records only its slice of that list.
            auto First = static_cast<int32_t>(_Arguments.size());
            if (!Function_Reference(Count)) return -1;
            Node = New_Node(Node_Function, Code, 0);
            _Nodes[Node].First_Argument = First;
            _Nodes[Node].Argument_Count = static_cast<int32_t>(_Arguments.size()) - First;
        }
        break;
    }
    // Postfix operators bind to the operand just read: «3!%» is (3!)%.
    for (;;) {
        std::string_view Token = Next_Token();
        int32_t Flags = 0, Code = 0, Precedence = 0, Result = 1;
        if (!Token.empty()) Get_Symbol(Token, Flags, Code, Precedence, Result);
        if (Result != 0 || Flags != SF_Left_Unary_Operator) {
            Put_Back();
            break;
        }
        int32_t Postfix = New_Node(Node_Operator, Code, Precedence);
        _Nodes[Postfix].Left = Node;
        _Nodes[Node].Back = Postfix;
        Node = Postfix;
    }
    return Node;
}

// Precedence climbing with parent links: operators of equal precedence
// group from the left («8-3-2» is (8-3)-2, «2^3^2» is (2^3)^2).
int32_t TExpression_Evaluator::Parse_Expression() {
    // Root is the top of the tree built so far. Last is the newest binary node, and its right
    // operand stays unattached until the next operator shows where it belongs.
    int32_t Operand = Get_Subexpression();
    if (Operand < 0) return -1;
    int32_t Root = -1, Last = -1;
    for (;;) {
        std::string_view Token = Next_Token();
        int32_t Flags = 0, Code = 0, Precedence = 0, Result = 1;
        if (!Token.empty()) Get_Symbol(Token, Flags, Code, Precedence, Result);
        if (Result != 0 || Flags != SF_Binary_Operator) {
            Put_Back();
            if (Last >= 0) {
                _Nodes[Last].Right = Operand;
                _Nodes[Operand].Back = Last;
            } else {
                Root = Operand;
            }
            return Root;
        }
        int32_t Node = New_Node(Node_Operator, Code, Precedence);
        // By default the new operator binds tighter: it takes the pending operand as its left
        // child and becomes Last's right child. With 8-3*2, this makes * the right child of -,
        // giving 8-(3*2).
        _Nodes[Node].Left = Operand;
        _Nodes[Operand].Back = Node;
        if (Last < 0) {
            Root = Node;
        } else {
            _Nodes[Last].Right = Node;
            _Nodes[Node].Back = Last;
            // The climb goes up through ancestors that bind at least as tightly. The spine
            // descends through right links only, so the new node replaces P as its parent's right
            // child. With 8-3-2, P is the first -, which becomes the new node's left child, giving
            // (8-3)-2.
            if (_Nodes[Last].Precedence >= Precedence) {
                int32_t P = Last;
                while (_Nodes[P].Back >= 0 && _Nodes[_Nodes[P].Back].Precedence >= Precedence)
                    P = _Nodes[P].Back;
                // The operand goes back under the previous operator; the
                // subtree at P becomes the new node's left operand.
                _Nodes[Last].Right = Operand;
                _Nodes[Operand].Back = Last;
                int32_t Parent = _Nodes[P].Back;
                _Nodes[Node].Left = P;
                _Nodes[P].Back = Node;
                _Nodes[Node].Back = Parent;
                if (Parent >= 0)
                    _Nodes[Parent].Right = Node;
                else
                    Root = Node;
            }
        }
        Last = Node;
        Operand = Get_Subexpression();
        if (Operand < 0) return -1;
    }
}

bool TExpression_Evaluator::Function_Reference(int32_t Value) {
    // A function with no arguments, such as PI, takes no brackets.
    if (Value == 0) return true;
    std::string_view Token = Next_Token();
    // Without brackets, a function of exact arity is an error. A variable-count function gets a
    // single 0 argument, with no count appended.
    if (Token.empty() || !Is_Open(Token[0])) {
        Put_Back();
        if (Value > 0) return Set_Error(Error_Expected_Left_Parenthesis);
        _Arguments.push_back(0);
        return true;
    }
    const size_t First = _Arguments.size();
    // A negative Value allows up to -Value arguments, and the number actually given is appended as
    // a final value. A positive Value demands exactly that many. Once the maximum is reached, a
    // further comma is not consumed, and the list ends without a closing bracket.
    const int32_t Most = Value < 0 ? -Value : Value;
    int32_t Count = 0;
    bool Closed = false;
    for (;;) {
        if (!Expression()) return Set_Error(Error_Syntax_Error);
        long double Argument = Pop();
        // Functions inside the argument have used their values already.
        _Arguments.resize(First + Count);
        _Arguments.push_back(Argument);
        ++Count;
        Token = Next_Token();
        if (Token == "," && Count < Most) continue;
        if (!Token.empty() && Is_Close(Token[0]))
            Closed = true;
        else
            Put_Back();
        break;
    }
    // With ROOT(27,3), the comma after 27 is taken because 1 < 2, and ")" closes after 3. Count 2
    // then passes both checks.
    if (Value > 0 && Count < Value) return Set_Error(Error_Expected_Comma);
    if (!Closed) return Set_Error(Error_Missing_Right_Parenthesis);
    if (Value < 0) _Arguments.push_back(static_cast<long double>(Count));
    return true;
}

bool TExpression_Evaluator::Expression() {
    // Each call parses, folds and evaluates one complete expression, leaving its value on the
    // stack. Nodes are cut back to Mark whether it succeeds or fails, so an argument's subtree
    // does not outlive its evaluation.
    const size_t Mark = _Nodes.size();
    int32_t Root = Parse_Expression();
    bool Ok = Root >= 0 && _Error == 0 && Optimize_Tree(Root) && Generate_Tree(Root);
    _Nodes.resize(Mark);
    return Ok && _Error == 0;
}

namespace {
// Post-order (left, right, node) of the tree at Root into Order, without
// recursion: a long chain of operators must not exhaust the machine stack.
// The node, right, left pre-order is built on Stack and reversed.
template <class tNodes>
void Post_Order(const tNodes& Nodes, int32_t Root, std::vector<int32_t>& Order,
                std::vector<int32_t>& Stack) {
    // For (1+2)*3, the stack yields *, 3, +, 2, 1. Reversed, this is 1 2 + 3 *, so every child
    // comes before its parent.
    Order.clear();
    Stack.clear();
    Stack.push_back(Root);
    while (!Stack.empty()) {
        int32_t N = Stack.back();
        Stack.pop_back();
        Order.push_back(N);
        if (Nodes[N].Left >= 0) Stack.push_back(Nodes[N].Left);
        if (Nodes[N].Right >= 0) Stack.push_back(Nodes[N].Right);
    }
    std::reverse(Order.begin(), Order.end());
}
} // namespace

bool TExpression_Evaluator::Fold(tExpression_Node& Node) {
    // A unary node has one child, either Left for prefix minus and postfix operators or Right for
    // right unary operators, and that child supplies A[0].
    long double A[2] = {0, 0};
    if (Node.Left >= 0 && Node.Right >= 0) {
        A[0] = _Nodes[Node.Left].Literal;
        A[1] = _Nodes[Node.Right].Literal;
    } else {
        A[0] = _Nodes[Node.Left >= 0 ? Node.Left : Node.Right].Literal;
    }
    long double R = 0;
    int32_t E = Compute(Node.Operator, A, R);
    // An error in a constant part of the expression, such as 1/0, is recorded here during folding,
    // before any evaluation.
    if (E) return Set_Error(E);
    Node.Node_Type = Node_Literal;
    Node.Literal = R;
    // The children stay in the arena but are no longer reachable. Expression discards them when it
    // cuts _Nodes back to Mark.
    Node.Left = Node.Right = -1;
    return true;
}

bool TExpression_Evaluator::Optimize_Tree(int32_t Root) {
    // In post-order, children are folded before parents, so whole constant chains collapse in one
    // pass: "2*3+4" becomes 6 and then 10.
    Post_Order(_Nodes, Root, _Walk, _Walk_Stack);
    for (int32_t Index : _Walk) {
        tExpression_Node& N = _Nodes[Index];
        if (N.Node_Type != Node_Operator || !Is_Foldable(N.Operator)) continue;
        bool Literals = (N.Left >= 0 || N.Right >= 0) &&
                        (N.Left < 0 || _Nodes[N.Left].Node_Type == Node_Literal) &&
                        (N.Right < 0 || _Nodes[N.Right].Node_Type == Node_Literal);
        // A node is folded only when its number of children matches its arity. A node that fails
        // to fold stops the optimization with its error already set.
        if (Literals && (Arity(N.Operator) == 2) == (N.Left >= 0 && N.Right >= 0) && !Fold(N))
            return false;
    }
    return true;
}

bool TExpression_Evaluator::Generate_Tree(int32_t Root) {
    // Folding has changed the tree, so the walk is rebuilt before the stack code runs.
    Post_Order(_Nodes, Root, _Walk, _Walk_Stack);
    for (int32_t Index : _Walk) {
        const tExpression_Node& N = _Nodes[Index];
        bool Ok = true;
        if (N.Node_Type == Node_Literal) {
            Ok = Push(N.Literal);
        } else {
            // A function first pushes its precomputed arguments, then consumes them like an
            // operator.
            if (N.Node_Type == Node_Function)
                for (int32_t I = 0; I < N.Argument_Count && Ok; ++I)
                    Ok = Push(_Arguments[N.First_Argument + I]);
            Ok = Ok && !Calculate(N.Operator);
        }
        if (!Ok) {
            // After any failure, the stack is emptied so that no partial values remain.
            _Count = 0;
            return false;
        }
    }
    return true;
}

bool TExpression_Evaluator::Calculate(int32_t Code) {
    // The sense is inverted: true means an error was recorded, and false means the result was
    // pushed.
    int32_t Needed = Arity(Code);
    if (Needed < 0 || _Count < Needed) {
        Set_Error(Error_Syntax_Error);
        return true;
    }
    long double A[2] = {0, 0};
    // Values are popped in reverse, so A[0] is the left operand and A[1] the right.
    for (int32_t I = Needed - 1; I >= 0; --I)
        A[I] = Pop();
    long double R = 0;
    int32_t E = Compute(Code, A, R);
    if (E) {
        Set_Error(E);
        return true;
    }
    return !Push(R);
}

bool TExpression_Evaluator::Evaluate(std::string_view Text) {
    Init();
    _Text = Text;
    _Scan = _Token_Start = 0;
    // The length is capped at INT32_MAX, since positions are reported as int32_t.
    Whole_Length = static_cast<int32_t>(std::min<size_t>(Text.size(), INT32_MAX));
    long double Value;
    // A text that is just one signed number, such as "42" or "-1.5", skips parsing altogether. Its
    // position is reported as the whole length.
    if (Read_Decimal(Text, Value)) {
        Push(Value);
        _Position = Whole_Length;
        return true;
    }
    bool Ok = Expression();
    if (_Error == 0) {
        // Any token left after the expression is a syntax error. So is any result that is not
        // exactly one value on the stack.
        if (!Next_Token().empty()) {
            Put_Back();
            Set_Error(Error_Syntax_Error);
        } else if (!Ok || _Count != 1) {
            Set_Error(Error_Syntax_Error);
        }
    }
    // The position is where scanning stopped. The view of the caller's text is then dropped, so it
    // is not kept past this call.
    _Position = static_cast<int32_t>(std::min<size_t>(_Scan, INT32_MAX));
    _Text = {};
    return _Error == 0;
}
