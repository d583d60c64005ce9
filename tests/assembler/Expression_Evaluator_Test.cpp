/*
 * Tests the expression evaluator through its public calls: Evaluate on a text, then Get_Result,
 * Last_Error, Get_Position and ERT to read the outcome. Two tables drive most checks. One pairs
 * texts with expected values and the other pairs texts with expected error codes. Each table loop
 * reuses one evaluator, so every case also shows that the evaluation before it left nothing that
 * changes the next one. Further tests cover the free Eval helper, deep nesting and long chains,
 * seeded random numbers, Truncate_To_Int64, Read_Decimal, and a derived evaluator that adds a
 * variable-argument function through its Get_Symbol and Calculate overrides.
 */
#include "assembler/Expression_Evaluator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

namespace {

// The literal carries more digits than a long double holds, so it rounds to the nearest long
// double, and every expected value built from it below shares that rounding.
constexpr long double Pi = 3.141592653589793238462643383279502884L;

// One value case: the text handed to Evaluate and the long double that Get_Result must then give.
struct tValue_Case {
    const char* Text;
    long double Expected;
};

// Results compared to 1e-15 relative (exact where the value is an integer).
// clang-format off
const tValue_Case Value_Cases[] = {
    {"2+3*4", 14}, {"(2+3)*4", 20}, {"[2+3]*{4}", 20}, {"(2+3]*4", 20},
    {"8-3-2", 3}, {"2^3^2", 64}, {"-2^2", 4}, {"2-(-3)", 5}, {"16/4/2", 2},
    {"1+2*3-4", 3}, {"2*3+4", 10}, {"4 - -2", 6}, {"2 * - 3", -6}, {"+ + 5", 5},
    {"-(2+3)", -5},
    {"10 MIN 3", 3}, {"10 MAX 3", 10}, {"(7 MOD 4) MIN 5", 3}, {"1 MAX 2 + 3", 5},
    {"7 MOD 2", 1}, {"-7 MOD 2", -1}, {"7 REM 2", 0.5}, {"7 DIV 2", 3}, {"-7 DIV 2", -3},
    {"7.9 DIV 2.9", 3},
    {"5 SHL 0", 5}, {"1 SHL 10", 1024}, {"1024 SHR 3", 128}, {"1 SHR 1", 0.5},
    {"1 SHR 1E18", 0}, {"0 SHL 1E18", 0}, {"3 SHL -2", 3},
    {"12 AND 10", 8}, {"12 OR 3", 15}, {"12 XOR 10", 6}, {"-1 AND 255", 255},
    {"9223372036854775807 AND 1", 1}, {"-9223372036854775808 OR 0", -9223372036854775807.0L - 1},
    {"5!", 120}, {"0!", 1}, {"1!", 1}, {"2!", 2}, {"2.5!", 3.75}, {"3.5!", 3.5L * 2.5L * 1.5L},
    {"20!", 2432902008176640000.0L}, {"2*3!", 12}, {"-3!", -6}, {"3!%", 0.06L},
    {"50%", 0.5}, {"FIB(0)", 1}, {"FIB(1)", 1}, {"FIB(2)", 2}, {"FIB(6)", 13},
    {"FIB(-6)", 13}, {"FIB(6.9)", 13}, {"FIB(90)", 4660046610375530309.0L},
    {"ROOT(27,3)", 3}, {"ROOT(-8,3)", -2}, {"ROOT(16,-2)", 0.25}, {"ROOT(1000000,6)", 10},
    {"ROOT(2,2)", 1.4142135623730950488L},
    {"1 + SIN(0)", 1}, {"2*ABS(-5)", 10}, {"ABS(-5)*2", 10}, {"ABS(ABS(-3)-5)", 2},
    {"ROOT(ABS(-8),3)+ROOT(27,ABS(-3))", 5},
    {"2^10", 1024}, {"2^-1", 0.5}, {"10^-2", 0.01L}, {"(-2)^3", -8}, {"4^0.5", 2},
    {"0^0", 0}, {"0^5", 0}, {"5^0", 1},
    {"PI", Pi}, {"2*PI", 2 * Pi}, {"RAD(180)", Pi}, {"DEG(PI)", 180},
    {"INT(-2.5)", -2}, {"INT(2.5)", 2}, {"FIX(2.9)", 2}, {"FIX(-2.9)", -2},
    {"SGN(-3)", -1}, {"SGN(0)", 0}, {"SGN(7)", 1},
    {"LOG10(1000)", 3}, {"LOG10(1E-3)", -3}, {"LOG10(1E300)", 300}, {"LOG10(2)", 0.30102999566398119521L}, {"SQR(16)", 4}, {"EXP(0)", 1}, {"LOG(1)", 0},
    {"COS(0)", 1}, {"TAN(0)", 0}, {"SEC(0)", 1}, {"CSC(PI/2)", 1},
    {"ARCCOS(-0.5)", 2 * Pi / 3}, {"ARCCOS(0)", Pi / 2}, {"ARCCOS(1)", 0}, {"ARCCOS(-1)", Pi},
    {"ARCSIN(1)", Pi / 2}, {"ARCSIN(-1)", -Pi / 2}, {"ARCSIN(0.5)", Pi / 6},
    {"ARCSEC(-2)", 2 * Pi / 3}, {"ARCSEC(2)", Pi / 3}, {"ARCSEC(1)", 0},
    {"ARCCSC(-2)", -Pi / 6}, {"ARCCSC(1)", Pi / 2}, {"ARCCSC(2)", Pi / 6},
    {"ARCCOT(0)", Pi / 2}, {"ARCCOT(1)", Pi / 4}, {"ARCTAN(1)", Pi / 4},
    {"HYPCOS(0)", 1}, {"HYPSIN(0)", 0}, {"HYPTAN(0)", 0}, {"HYPSEC(0)", 1},
    {"HYPARCCOS(1)", 0}, {"ARCHYPCOS(1)", 0}, {"HYPARCSEC(1)", 0}, {"HYPARCSIN(0)", 0},
    {"HYPARCCOT(-2)", -0.54930614433405484570L}, {"HYPARCCOT(2)", 0.54930614433405484570L},
    {"HYPARCSIN(-1E20)", -46.744849040440862492L}, {"HYPARCSIN(1E200)", 461.2101657793691224L},
    {"HYPARCCOS(1E200)", 461.2101657793691224L},
    {"HYPARCCSC(1)", 0.88137358701954302523L}, {"ARCHYPCSC(-1)", -0.88137358701954302523L},
    {"HYPARCTAN(0.5)", 0.54930614433405484570L},
    {"3 D 1", 3}, {"0 D 6", 0}, {"-4 D 6", 0}, {"1000000 D 1", 1000000},
    {"RND(1)", 0}, {"RND(0)", 0}, {"RND(-5)", 0},
    {"1.5", 1.5}, {"-1.5", -1.5}, {"1.5*2", 3}, {".5+.5", 1}, {"5.+1", 6}, {"1E3+1", 1001},
    {"1E-5", 1e-5L}, {"1e2", 100}, {"2E+2*2", 400}, {"1E-99999", 0}, {"12345678901234567890", 12345678901234567890.0L},
    {"  7  ", 7}, {"\t7*\t2", 14},
};
// clang-format on

TEST(Expression_Evaluator, Values) {
    // A single evaluator serves every case, so a case that depends on state left by an earlier
    // text would show up here.
    TExpression_Evaluator E;
    for (const tValue_Case& C : Value_Cases) {
        // ASSERT rather than EXPECT stops the test at the first text that does not evaluate,
        // printing its error text and how far it was read; the comparisons below would mean
        // nothing for that case.
        ASSERT_TRUE(E.Evaluate(C.Text))
            << C.Text << ": " << E.ERT(E.Last_Error()) << " at " << E.Get_Position();
        long double R = E.Get_Result();
        // Relative tolerance with a floor of 1e-15 absolute: for an expected 0.5 it is 1e-15, and
        // for 2432902008176640000 ("20!") it is about 2432.9.
        long double Tolerance = 1e-15L * std::max(1.0L, std::fabs(C.Expected));
        // The difference is taken in long double before narrowing, so two large close values are
        // not each rounded to double first, which could hide or invent a difference.
        EXPECT_NEAR(static_cast<double>(R - C.Expected), 0.0, static_cast<double>(Tolerance))
            << C.Text << " gave " << static_cast<double>(R);
        // Integer expectations below 1e18 must match exactly. "20!", "FIB(90)" and
        // "12345678901234567890" are at or above 1e18, so for them only the tolerance applies.
        if (C.Expected == std::trunc(C.Expected) && std::fabs(C.Expected) < 1e18L) {
            EXPECT_EQ(R, C.Expected) << C.Text;
        }
    }
}

// One error case: the text, which Evaluate must refuse, and the code that Last_Error must then
// report.
struct tError_Case {
    const char* Text;
    int32_t Error;
};

// clang-format off
const tError_Case Error_Cases[] = {
    {"", Error_Syntax_Error}, {"   ", Error_Syntax_Error}, {"3 4", Error_Syntax_Error},
    {"1 +", Error_Syntax_Error}, {"*5", Error_Syntax_Error}, {"XYZ", Error_Syntax_Error},
    {"'A'", Error_Syntax_Error}, {"ABS()", Error_Syntax_Error}, {"1.5.3", Error_Syntax_Error},
    {"12AB", Error_Syntax_Error}, {"2 SHL", Error_Syntax_Error}, {"%", Error_Syntax_Error},
    {"PI()", Error_Syntax_Error}, {"(", Error_Syntax_Error}, {")", Error_Syntax_Error},
    {"SIN 5", Error_Expected_Left_Parenthesis}, {"ABS", Error_Expected_Left_Parenthesis},
    {"ROOT(8)", Error_Expected_Comma}, {"ROOT(8", Error_Expected_Comma},
    {"(1+2", Error_Missing_Right_Parenthesis}, {"ABS(1", Error_Missing_Right_Parenthesis},
    {"ROOT(8,3,4)", Error_Missing_Right_Parenthesis}, {"((1)", Error_Missing_Right_Parenthesis},
    {"1/0", Error_Division_By_Zero}, {"1/(2-2)", Error_Division_By_Zero},
    {"7 MOD 0", Error_Division_By_Zero}, {"7 REM 0", Error_Division_By_Zero},
    {"7 DIV 0", Error_Division_By_Zero}, {"7 DIV 0.5", Error_Division_By_Zero},
    {"0^-1", Error_Division_By_Zero}, {"0^-0.5", Error_Division_By_Zero},
    {"COT(0)", Error_Division_By_Zero}, {"CSC(0)", Error_Division_By_Zero},
    {"HYPCOT(0)", Error_Division_By_Zero}, {"HYPCSC(0)", Error_Division_By_Zero},
    {"HYPARCSEC(0)", Error_Division_By_Zero}, {"HYPARCCSC(0)", Error_Division_By_Zero},
    {"ROOT(0,-2)", Error_Division_By_Zero},
    {"FIB(183)", Error_Floating_point_error}, {"FIB(-1E30)", Error_Floating_point_error},
    {"1E30!", Error_Floating_point_error}, {"2000!", Error_Floating_point_error},
    {"10^100000", Error_Floating_point_error}, {"10^400", Error_Floating_point_error},
    {"0.1^-400", Error_Floating_point_error}, {"1 SHL 1E18", Error_Floating_point_error},
    {"1 SHL 20000", Error_Floating_point_error}, {"1E4000*1E4000", Error_Floating_point_error},
    {"1E4000 SHL 10000", Error_Floating_point_error},
    {"1E99999", Error_Illegal_Number}, {"(-3)!", Error_Illegal_Number_for_factorial},
    {"ROOT(8,1.5)", Error_Illegal_Argument}, {"ROOT(8,0)", Error_Illegal_Argument},
    {"1E9 D 6", Error_Illegal_Argument}, {"3 D 0", Error_Illegal_Argument},
    {"RND(1E30)", Error_Illegal_Argument},
    {"ROOT(-8,2)", Error_Imaginary_Number}, {"SQR(-1)", Error_Imaginary_Number},
    {"ARCCOS(1.5)", Error_Imaginary_Number}, {"ARCSIN(-1.01)", Error_Imaginary_Number},
    {"ARCSEC(0.5)", Error_Imaginary_Number}, {"ARCCSC(0)", Error_Imaginary_Number},
    {"HYPARCCOS(0.5)", Error_Imaginary_Number}, {"HYPARCSEC(2)", Error_Imaginary_Number},
    {"(-8)^0.5", Error_Illegal_Argument_in_LOG}, {"LOG(0)", Error_Illegal_Argument_in_LOG},
    {"LOG10(-1)", Error_Illegal_Argument_in_LOG}, {"HYPARCCOS(-2)", Error_Illegal_Argument_in_LOG},
    {"HYPARCCOT(1)", Error_Illegal_Argument_in_LOG}, {"HYPARCCOT(0.5)", Error_Illegal_Argument_in_LOG},
    {"HYPARCTAN(1)", Error_Illegal_Argument_in_LOG}, {"HYPARCSEC(-0.5)", Error_Illegal_Argument_in_LOG},
    {"EXP(89)", Error_Argument_Too_large_in_EXP}, {"EXP(-89)", Error_Argument_Too_large_in_EXP},
    {"HYPCOS(89)", Error_Argument_Too_large_in_EXP}, {"HYPTAN(-100)", Error_Argument_Too_large_in_EXP},
    {"1E100^0.5", Error_Argument_Too_large_in_EXP},
    {"1E30 AND 1", Error_Integer_To_Large}, {"1 OR -1E19", Error_Integer_To_Large},
    {"9223372036854775808 XOR 0", Error_Integer_To_Large}, {"FIX(1E19)", Error_Integer_To_Large},
    {"ABS(1E30 AND 1)", Error_Integer_To_Large},
    {"ABS(1/0)", Error_Division_By_Zero}, {"2*ROOT(1/0,2)", Error_Division_By_Zero},
};
// clang-format on

TEST(Expression_Evaluator, Errors) {
    TExpression_Evaluator E;
    for (const tError_Case& C : Error_Cases) {
        // EXPECT rather than ASSERT lets every error case run even after one fails. The result
        // printed on failure shows what the text wrongly evaluated to.
        EXPECT_FALSE(E.Evaluate(C.Text))
            << C.Text << " gave " << static_cast<double>(E.Get_Result());
        // The error text printed next to the code makes a wrong code readable in the test log.
        EXPECT_EQ(E.Last_Error(), C.Error) << C.Text << ": " << E.ERT(E.Last_Error());
    }
}

TEST(Expression_Evaluator, ErrorTexts) {
    // The array index is the error code, so Texts[Code] is the text expected for that code.
    const char* Texts[] = {"",
                           "Expected comma",
                           "Syntax error",
                           "Illegal symbol",
                           "Expected left parenthesis",
                           "Division by zero",
                           "Illegal number for factorial",
                           "Floating point error",
                           "Illegal number",
                           "Illegal argument",
                           "Imaginary number",
                           "Illegal argument in LOG",
                           "Argument too large in EXP",
                           "Missing right parenthesis",
                           "Integer too large"};
    TExpression_Evaluator E;
    // For each code from 0 to 14, both the member ERT and the free Expression_Error_Text must give
    // the same text.
    for (int32_t Code = 0; Code <= 14; ++Code) {
        EXPECT_EQ(E.ERT(Code), Texts[Code]) << Code;
        EXPECT_STREQ(Expression_Error_Text(Code), Texts[Code]) << Code;
    }
}

// After a failure the position is where reading stopped: 2 for "3 4" (the second number) and 2 for
// "1+XYZ" (the unknown name). After a success it is the full length, trailing blanks included, as
// with 6 for "1+2   ".
TEST(Expression_Evaluator, PositionTellsHowFarTheTextWasRead) {
    TExpression_Evaluator E;
    struct {
        const char* Text;
        int32_t Position;
    } Cases[] = {{"3 4", 2}, {"1+XYZ", 2}, {"(1+2", 4}, {"1+2", 3}, {"1+2   ", 6}, {"1.5", 3}};
    for (auto& C : Cases) {
        // The return value is ignored here; only the position is checked, for failing and
        // succeeding texts alike.
        E.Evaluate(C.Text);
        EXPECT_EQ(E.Get_Position(), C.Position) << C.Text;
    }
}

TEST(Expression_Evaluator, EvalFunction) {
    // Every output starts at 5, so each EXPECT below shows that Eval overwrote it.
    long double R = 5, I = 5;
    int32_t P = 5, Err = 5;
    EXPECT_TRUE(Eval("1.5*2", R, I, P, Err));
    EXPECT_EQ(R, 3);
    EXPECT_EQ(I, 0);
    // On success Eval reports position 0, unlike Get_Position, which would give the number of
    // characters read.
    EXPECT_EQ(P, 0);
    EXPECT_EQ(Err, 0);
    EXPECT_FALSE(Eval("2+", R, I, P, Err));
    // A failure sets the result to 0, and P gives where reading stopped: 2 for "2+", just past the
    // operator.
    EXPECT_EQ(R, 0);
    EXPECT_EQ(Err, Error_Syntax_Error);
    EXPECT_EQ(P, 2);
    // The thread's evaluator is reused: a failure leaves nothing behind.
    EXPECT_TRUE(Eval("7", R, I, P, Err));
    EXPECT_EQ(R, 7);
}

// Deep nesting and long chains end with a result or an error, never by
// exhausting the machine stack.
TEST(Expression_Evaluator, DeepNestingAndLongChains) {
    TExpression_Evaluator E;
    // With 100000 nested parentheses Evaluate must refuse with a syntax error rather than recurse
    // until the stack is exhausted.
    std::string Deep = std::string(100000, '(') + "1" + std::string(100000, ')');
    EXPECT_FALSE(E.Evaluate(Deep));
    EXPECT_EQ(E.Last_Error(), Error_Syntax_Error);
    // 100000 prefix signs and 5000 nested function calls must also fail cleanly; only refusal is
    // checked, not the code.
    std::string Signs = std::string(100000, '-') + "1";
    EXPECT_FALSE(E.Evaluate(Signs));
    std::string Functions;
    for (int I = 0; I < 5000; ++I)
        Functions += "ABS(";
    Functions += "1" + std::string(5000, ')');
    EXPECT_FALSE(E.Evaluate(Functions));

    // 200 nested levels still evaluate, so whatever depth limit applies lies between 200 and the
    // depths refused above.
    std::string Moderate = std::string(200, '(') + "1" + std::string(200, ')');
    ASSERT_TRUE(E.Evaluate(Moderate));
    EXPECT_EQ(E.Get_Result(), 1);

    // A flat chain of 50001 terms must succeed, so long runs of operators at one level are not
    // limited the way nesting is.
    std::string Chain = "1";
    for (int I = 0; I < 50000; ++I)
        Chain += "+1";
    ASSERT_TRUE(E.Evaluate(Chain));
    EXPECT_EQ(E.Get_Result(), 50001);
    // "2^1^1..." gives 2 whichever way ^ groups. The value case "2^3^2" = 64 shows it groups from
    // the left: (2^3)^2.
    std::string Power_Chain = "2";
    for (int I = 0; I < 20000; ++I)
        Power_Chain += "^1";
    ASSERT_TRUE(E.Evaluate(Power_Chain));
    EXPECT_EQ(E.Get_Result(), 2);
}

TEST(Expression_Evaluator, RandomNumbersAreSeededOnce) {
    TExpression_Evaluator E;
    // Draw evaluates RND(1000000) 50 times in quick succession and collects the results in order.
    auto Draw = [&] {
        std::vector<long double> V;
        for (int I = 0; I < 50; ++I) {
            EXPECT_TRUE(E.Evaluate("RND(1000000)"));
            V.push_back(E.Get_Result());
        }
        return V;
    };
    // Randomize is static, so reseeding with the same value must reproduce the same 50 draws
    // exactly.
    TExpression_Evaluator::Randomize(42);
    auto First = Draw();
    TExpression_Evaluator::Randomize(42);
    EXPECT_EQ(Draw(), First);
    // Evaluations in quick succession do not restart the sequence.
    EXPECT_GT(std::set<long double>(First.begin(), First.end()).size(), 40u);
    for (long double V : First) {
        EXPECT_GE(V, 0);
        EXPECT_LT(V, 1000000);
        // Each draw must be a whole number in 0 to 999999.
        EXPECT_EQ(V, std::trunc(V));
    }
    std::set<long double> Dice;
    // Two six-sided throws give 2 to 12. More than 5 distinct sums over 200 throws shows the
    // results vary.
    for (int I = 0; I < 200; ++I) {
        ASSERT_TRUE(E.Evaluate("2 D 6"));
        long double V = E.Get_Result();
        EXPECT_GE(V, 2);
        EXPECT_LE(V, 12);
        Dice.insert(V);
    }
    EXPECT_GT(Dice.size(), 5u);
}

// Truncation is toward zero (-2.9 gives -2). Values outside the signed 64-bit range, NaN and both
// infinities must return false.
TEST(Expression_Evaluator, TruncateToInt64) {
    struct {
        long double X;
        bool Ok;
        int64_t Value;
    } Cases[] = {
        {0, true, 0},
        {-2.9L, true, -2},
        {9223372036854775807.0L, true, INT64_MAX},
        {9223372036854775807.5L, true, INT64_MAX},
        {9223372036854775808.0L, false, 0},
        {-9223372036854775808.0L, true, INT64_MIN},
        {-9223372036854775808.5L, true, INT64_MIN},
        {-9223372036854775809.0L, false, 0},
        {1e30L, false, 0},
        {NAN, false, 0},
        {INFINITY, false, 0},
        {-INFINITY, false, 0},
    };
    for (auto& C : Cases) {
        // V starts at 123 so a refused value is shown to leave the output untouched.
        int64_t V = 123;
        EXPECT_EQ(Truncate_To_Int64(C.X, V), C.Ok) << static_cast<double>(C.X);
        EXPECT_EQ(V, C.Ok ? C.Value : 123) << static_cast<double>(C.X);
    }
}

TEST(Expression_Evaluator, ReadDecimal) {
    long double V = 0;
    // Read_Decimal takes an optional sign, a fraction and an exponent: "-12.5e1" reads as -125.
    EXPECT_TRUE(Read_Decimal("4660", V));
    EXPECT_EQ(V, 4660);
    EXPECT_TRUE(Read_Decimal("-12.5e1", V));
    EXPECT_EQ(V, -125);
    EXPECT_TRUE(Read_Decimal("+.25", V));
    EXPECT_EQ(V, 0.25);
    // The whole text must be a number: a blank on either side, a bare sign or point, an exponent
    // without digits, a hex prefix, a comma or a second sign all refuse.
    for (const char* Bad : {"", "-", ".", "1 ", " 1", "1E", "1e+", "0x10", "1-2", "E5", "1,5"})
        EXPECT_FALSE(Read_Decimal(Bad, V)) << Bad;
}

// A derived evaluator can add its own functions, including ones that take
// a variable number of arguments (the count comes as an extra value).
class TSum_Evaluator : public TExpression_Evaluator {
public:
    // The code that Get_Symbol hands out for SUM and that Calculate then receives.
    static constexpr int32_t Op_Sum = 100;
    // Only the exact token "SUM" is taken over. Every other token goes to the base class, so
    // built-in names such as ABS still work inside SUM, as the last case shows.
    void Get_Symbol(std::string_view Token, int32_t& Flags, int32_t& Address, int32_t& Value,
                    int32_t& Result) override {
        if (Token == "SUM") {
            Flags = SF_Function;
            Address = Op_Sum;
            Value = -4;
            Result = 0;
            return;
        }
        TExpression_Evaluator::Get_Symbol(Token, Flags, Address, Value, Result);
    }
    bool Calculate(int32_t Code) override {
        if (Code != Op_Sum) return TExpression_Evaluator::Calculate(Code);
        // The argument count is popped first, then that many arguments. For bare "SUM" the count
        // is 0, the loop does nothing, and the result is 0.
        int32_t Count = static_cast<int32_t>(Pop());
        long double Sum = 0;
        for (int32_t I = 0; I < Count; ++I)
            Sum += Pop();
        return !Push(Sum);
    }
};

TEST(Expression_Evaluator, DerivedFunctionsWithVariableArguments) {
    TSum_Evaluator E;
    struct {
        const char* Text;
        long double Value;
    } Cases[] = {{"SUM(1,2,3)", 6},
                 {"SUM", 0},
                 {"10*SUM(1,2)", 30},
                 {"SUM(1,2,3,4)", 10},
                 {"SUM(SUM(1,1),ABS(-3))+1", 6}};
    for (auto& C : Cases) {
        ASSERT_TRUE(E.Evaluate(C.Text)) << C.Text << ": " << E.ERT(E.Last_Error());
        EXPECT_EQ(E.Get_Result(), C.Value) << C.Text;
    }
    // SUM with five arguments is refused, reported as a missing right parenthesis, while four are
    // still accepted above.
    EXPECT_FALSE(E.Evaluate("SUM(1,2,3,4,5)"));
    EXPECT_EQ(E.Last_Error(), Error_Missing_Right_Parenthesis);
}

} // namespace
