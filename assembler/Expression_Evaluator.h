// The expression evaluator: turns the text of an arithmetic expression into
// one 80-bit floating-point value. Operators and functions come from a fixed
// table (Get_Symbol, replaceable in a derived class); the master assembler
// rewrites symbols and radix numbers into decimal before calling Eval.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Operation codes.
// clang-format off
enum : int32_t {
    Op_Negate_Stack = 1, Op_Add, Op_Subtract, Op_Multiply, Op_Divide, Op_Percent, Op_Exponent,
    Op_Factorial, Op_Rad, Op_Deg, Op_Abs, Op_Cos, Op_Cot, Op_Csc, Op_Exp, Op_Int, Op_Log, Op_Sec,
    Op_Sin, Op_Tan, Op_Fix, Op_Sqr, Op_Sgn, Op_Fib, Op_Min, Op_Max, Op_Arccos, Op_Arccot,
    Op_Arccsc, Op_Arcsec, Op_Arcsin, Op_Arctan, Op_Hypcos, Op_Hypcot, Op_Hypcsc, Op_Hypsec,
    Op_Hypsin, Op_Hyptan, Op_Hyparccos, Op_Hyparccot, Op_HypArcCsc, Op_Hyparcsec, Op_Hyparcsin,
    Op_Hyparctan, Op_Log10, Op_Rnd, Op_Mod, Op_Rem, Op_D, Op_Div, Op_Root, Op_PI,
    Op_Shift_Left, Op_Shift_Right, Op_And, Op_Or, Op_Xor // 57
};
// clang-format on

// Symbol kinds returned by Get_Symbol in Flags.
enum : int32_t {
    SF_Right_Unary_Operator = 1, // prefix
    SF_Left_Unary_Operator = 2,  // postfix
    SF_Binary_Operator = 3,
    SF_Function = 4,
};

// Error codes (texts from Expression_Error_Text / ERT).
enum : int32_t {
    Error_Success = 0,
    Error_Expected_Comma = 1,
    Error_Syntax_Error = 2,
    Error_Illegal_Symbol = 3,
    Error_Expected_Left_Parenthesis = 4,
    Error_Division_By_Zero = 5,
    Error_Illegal_Number_for_factorial = 6,
    Error_Floating_point_error = 7,
    Error_Illegal_Number = 8,
    Error_Illegal_Argument = 9,
    Error_Imaginary_Number = 10,
    Error_Illegal_Argument_in_LOG = 11,
    Error_Argument_Too_large_in_EXP = 12,
    Error_Missing_Right_Parenthesis = 13,
    Error_Integer_To_Large = 14,
};

class TExpression_Evaluator {
public:
    static constexpr int32_t Stack_Capacity = 1024;
    // Deeper nesting of brackets, signs and function calls is a syntax error
    // rather than a risk to the machine stack.
    static constexpr int32_t Max_Nesting = 256;

    TExpression_Evaluator();
    virtual ~TExpression_Evaluator() = default;
    TExpression_Evaluator(const TExpression_Evaluator&) = delete;
    TExpression_Evaluator& operator=(const TExpression_Evaluator&) = delete;

    // Applies one operation to the value stack (operands popped, right one
    // first; the result pushed). Returns true when it failed, with the code
    // in Last_Error.
    virtual bool Calculate(int32_t Code);
    virtual std::string ERT(int32_t Code);
    // Reads and evaluates the argument list of a function taking Value
    // arguments (negative: up to -Value, the count passed as an extra
    // value). Returns true on success.
    virtual bool Function_Reference(int32_t Value);
    // Looks a token (upper case) up in the operator table. Result is 0 when
    // known; Address is the operation code; Value the precedence or the
    // argument count.
    virtual void Get_Symbol(std::string_view Token, int32_t& Flags, int32_t& Address,
                            int32_t& Value, int32_t& Result);

    void Init();
    // Evaluates Text; true on success, the value then in Get_Result. The
    // object can evaluate any number of texts one after another.
    bool Evaluate(std::string_view Text);
    long double Get_Result() const { return _Count > 0 ? Stack[0] : 0.0L; }
    int32_t Last_Error() const { return _Error; }
    // Characters of the text consumed when the evaluation ended.
    int32_t Get_Position() const { return _Position; }

    // Value stack; Push beyond Stack_Capacity records a syntax error and
    // returns false, Pop of an empty stack gives 0.
    bool Push(long double Value);
    long double Pop();

    // Seeds the generator behind RND and D (it is seeded once from the
    // clock otherwise), so that a sequence can be repeated.
    static void Randomize(uint64_t Seed);

protected:
    enum : uint8_t { Node_Literal = 0, Node_Function = 1, Node_Operator = 2 };
    struct tExpression_Node {
        uint8_t Node_Type;
        int32_t Operator;
        int32_t Precedence;
        int32_t Back, Left, Right; // node indices, -1 for none
        long double Literal;
        int32_t First_Argument, Argument_Count; // function nodes: values in _Arguments
    };

    int32_t _Error = 0;
    int32_t _Position = 0;
    int32_t Whole_Length = 0;
    long double Stack[Stack_Capacity];
    int32_t _Count = 0;

    bool Expression();
    int32_t Parse_Expression();
    int32_t Get_Subexpression();
    bool Number(long double& Value);
    bool Optimize_Tree(int32_t Root);
    bool Generate_Tree(int32_t Root);

    // Tokens: the evaluator scans its text in place with the token parsers'
    // rules (runs of letters, digits, "$" and "_", quoted strings, single
    // other characters; blanks and controls skipped, letters upper-cased).
    std::string_view Next_Token();
    void Put_Back() { _Scan = _Token_Start; }
    bool Set_Error(int32_t Code);

private:
    int32_t New_Node(uint8_t Type, int32_t Code, int32_t Precedence);
    bool Fold(tExpression_Node& Node);

    std::string_view _Text;
    size_t _Scan = 0;
    size_t _Token_Start = 0;
    std::string _Token;
    int32_t _Depth = 0;
    std::vector<tExpression_Node> _Nodes;
    std::vector<long double> _Arguments;
    std::vector<int32_t> _Walk, _Walk_Stack;
};

// Evaluates Expression on an evaluator of the calling thread. On success
// Result is the value, P and E are 0 and the result is true; on failure
// Result is 0, P the characters consumed and E the error code. Imaginary is
// always 0.
bool Eval(std::string_view Expression, long double& Result, long double& Imaginary, int32_t& P,
          int32_t& E);

// Text of an evaluator error code.
const char* Expression_Error_Text(int32_t Code);

// Truncates X toward zero into Value when the result lies in the signed
// 64-bit range; false (Value untouched) otherwise, NaN included.
bool Truncate_To_Int64(long double X, int64_t& Value);

// True when the whole of Text is a decimal number (optional sign, digits with
// an optional point and fraction, optional exponent); its value in Value.
bool Read_Decimal(std::string_view Text, long double& Value);
