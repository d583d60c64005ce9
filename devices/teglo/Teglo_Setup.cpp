// Reading the set-up string.
#include "Teglo_Setup.h"

#include "assembler/Token_Parser.h"
#include "foundation/Edit.h"

namespace {

bool Is_Quoted(const std::string& Token) {
    return Token.size() >= 2 && (Token.front() == '"' || Token.front() == '\'') &&
           Token.back() == Token.front();
}

std::string Unquoted(const std::string& Token) {
    return Is_Quoted(Token) ? Token.substr(1, Token.size() - 2) : Token;
}

bool Is_Word(const std::string& Token) {
    for (char C : Token)
        if (!((C >= 'A' && C <= 'Z') || (C >= '0' && C <= '9') || C == '_' || C == '$'))
            return false;
    return !Token.empty();
}

} // namespace

bool Read_Setup_Value(std::string_view Text, int64_t& Value) {
    std::string Digits = Edit(std::string(Text), Edit_All);
    unsigned Base = 16;
    if (!Digits.empty() && Digits.back() == '.') {
        Base = 10;
        Digits.pop_back();
    }
    if (Digits.empty()) return false;
    uint64_t Result = 0;
    for (char C : Digits) {
        unsigned D;
        if (C >= '0' && C <= '9')
            D = unsigned(C - '0');
        else if (C >= 'A' && C <= 'F')
            D = unsigned(C - 'A' + 10);
        else
            return false;
        if (D >= Base || Result > (UINT64_MAX - D) / Base) return false;
        Result = Result * Base + D;
    }
    Value = int64_t(Result);
    return true;
}

TTeglo_Setup Parse_Teglo_Setup(std::string_view P) {
    TTeglo_Setup Setup;
    TString_Parser Parser(P);
    using TCommand = TTeglo_Setup_Command;
    auto Add = [&](TCommand::tKind Kind, int64_t Value = 0, std::string Text = {}) {
        Setup.Commands.push_back(TCommand{Kind, Value, std::move(Text)});
    };
    // The value after a keyword, with a "." that the tokenizer split off taken back in.
    auto Value_Token = [&]() {
        std::string Value = Parser.Get_Token();
        if (Value.empty()) return Value;
        std::string Next = Parser.Get_Token();
        if (Next == ".")
            Value += Next;
        else
            Parser.Put_Token(Next);
        return Value;
    };
    auto Read_Value = [&](const std::string& Keyword, int64_t& Value) {
        const std::string Token = Value_Token();
        if (Read_Setup_Value(Token, Value)) return true;
        Setup.Messages.push_back(Keyword + (Token.empty()
                                                ? " has no value"
                                                : " value \"" + Token + "\" is not a number"));
        return false;
    };

    for (std::string Token = Parser.Get_Token(); !Token.empty(); Token = Parser.Get_Token()) {
        const std::string Keyword = Edit(Token, Edit_Upper);
        int64_t Value = 0;
        if (Keyword == "START") {
            // A value that does not convert counts as 0.
            if (!Read_Value(Keyword, Value)) Setup.Messages.back() += "; 0 is used";
            Add(TCommand::Start, Value);
        } else if (Keyword == "TOP") {
            if (!Read_Value(Keyword, Value)) Setup.Messages.back() += "; 0 is used";
            Add(TCommand::Top, Value);
        } else if (Keyword == "PORT") {
            if (!Read_Value(Keyword, Value))
                Setup.Messages.back() += "; the port is unchanged";
            else if (Value < INT32_MIN || Value > INT32_MAX)
                Setup.Messages.push_back("PORT value " + std::to_string(Value) +
                                         " is too large; the port is unchanged");
            else
                Add(TCommand::Port, Value);
        } else if (Keyword == "CLEAR") {
            Add(TCommand::Clear);
        } else if (Keyword == "CONTROL") {
            Add(TCommand::Control);
        } else if (Keyword == "NOCONTROL") {
            Add(TCommand::No_Control);
        } else if (Keyword == "CURSOR") {
            const std::string Word = Edit(Unquoted(Parser.Get_Token()), Edit_Upper);
            if (Word.empty())
                Setup.Messages.push_back("CURSOR has no mode; the cursor is unchanged");
            else
                Add(TCommand::Cursor, Word == "NONE" ? 0 : Word == "BLINK" ? 1 : 2);
        } else if (Keyword == "FONT") {
            // A quoted name is taken as written, so that folders keep their case.
            const std::string Name = Parser.Get_Token();
            if (Name.empty())
                Setup.Messages.push_back("FONT has no file name");
            else
                Add(TCommand::Font, 0, Is_Quoted(Name) ? Unquoted(Name) : Edit(Name, Edit_Upper));
        } else if (Keyword == "INVERT") {
            Add(TCommand::Invert);
        } else if (Keyword == "NORMAL") {
            Add(TCommand::Normal);
        } else if (Keyword == "TEST") {
            Add(TCommand::Test);
        } else if (Keyword == "TITLE") {
            const std::string Text = Parser.Get_Token();
            if (Text.empty())
                Setup.Messages.push_back("TITLE has no text");
            else
                Add(TCommand::Title, 0, Unquoted(Text));
        } else if (Is_Word(Keyword)) {
            Setup.Messages.push_back("unknown option \"" + Token + "\" is ignored");
        }
        // Separators (commas, semicolons and the like) are skipped quietly.
    }
    return Setup;
}
