// Reading the board's set-up string with the project's string token parser.
#include "Orvik_Setup.h"

#include "assembler/Token_Parser.h"
#include "foundation/Number_Base.h"

namespace {

bool Is_Quoted(const std::string& Token) {
    return Token.size() >= 2 && (Token.front() == '\'' || Token.front() == '"') &&
           Token.back() == Token.front();
}

// A byte value: hexadecimal, or another base by its suffix ("." decimal, H, O, Q). B is a
// hexadecimal digit, never a suffix: binary needs the prefix 0b ("0b10000001"), and "0B"
// alone is the hexadecimal value 0Bh.
bool Read_Byte(const std::string& Token, uint8_t& Value) {
    if (Token.empty() || Is_Quoted(Token)) return false;
    if (Token.size() > 2 && Token[0] == '0' && (Token[1] == 'B' || Token[1] == 'b')) {
        const std::string Bits = Token.substr(2);
        if (Bits.find_first_not_of("01") != std::string::npos || Bits.size() > 64) return false;
        const uint64_t Read = std::stoull(Bits, nullptr, 2);
        if (Read > 255) return false;
        Value = static_cast<uint8_t>(Read);
        return true;
    }
    try {
        int32_t Base = 16;
        int64_t Read = 0;
        if (!Translate_Value(Token, Base, Read) || Read < 0 || Read > 255) return false;
        Value = static_cast<uint8_t>(Read);
        return true;
    } catch (const ENumber_Error&) {
        return false;
    }
}

bool Is_Keyword(const std::string& Token) {
    for (const char* Keyword : {"TAPE1", "TAPE2", "SENSE", "KEYS", "KEY", "DISPLAY"})
        if (Token == Keyword) return true;
    return false;
}

} // namespace

bool Parse_Orvik_Setup(const std::string& Setup, std::vector<tOrvik_Option>& Options,
                       std::vector<std::string>& Errors) {
    Options.clear();
    Errors.clear();
    TString_Parser Parser(Setup);
    std::vector<tOrvik_Option> Read;
    // The next token, with a "." right after a number joined to it (a decimal suffix).
    auto Value_Token = [&] {
        std::string Token = Parser.Get_Token();
        if (!Token.empty() && !Is_Quoted(Token) && !Parser.Token_EOL()) {
            std::string Next = Parser.Get_Token();
            if (Next == ".")
                Token += Next;
            else
                Parser.Put_Token(Next);
        }
        return Token;
    };
    for (std::string Keyword = Parser.Get_Token(); !Keyword.empty(); Keyword = Parser.Get_Token()) {
        if (Parser.Token_Error() == ParserErr_Unterminated_Literal) {
            Errors.push_back("unclosed quote: " + Keyword);
            break;
        }
        tOrvik_Option Option;
        if (Keyword == "TAPE1" || Keyword == "TAPE2" || Keyword == "KEYS" || Keyword == "DISPLAY") {
            const std::string Text = Parser.Get_Token();
            if (Parser.Token_Error() == ParserErr_Unterminated_Literal) {
                Errors.push_back("unclosed quote after " + Keyword + ": " + Text);
                break;
            }
            if (!Is_Quoted(Text)) {
                Errors.push_back(Keyword + " needs its text in quotes" +
                                 (Text.empty() ? std::string() : ", found " + Text));
                continue;
            }
            Option.Text = Text.substr(1, Text.size() - 2);
            if (Keyword == "KEYS") {
                Option.Kind = tOrvik_Option::Keys;
            } else if (Keyword == "DISPLAY") {
                Option.Kind = tOrvik_Option::Display;
            } else {
                Option.Kind = tOrvik_Option::Tape;
                Option.Tape_Number = Keyword == "TAPE2" ? 2 : 1;
                if (Option.Text.empty()) {
                    Errors.push_back(Keyword + " needs a file name");
                    continue;
                }
            }
        } else if (Keyword == "SENSE" || Keyword == "KEY") {
            const std::string Token = Value_Token();
            if (!Read_Byte(Token, Option.Value)) {
                Errors.push_back(Keyword + " needs a hexadecimal value from 0 to FF" +
                                 (Token.empty() ? std::string() : ", found " + Token));
                continue;
            }
            Option.Kind = Keyword == "SENSE" ? tOrvik_Option::Sense : tOrvik_Option::Key;
        } else {
            Errors.push_back("unknown option " + Keyword);
            // Its values, whatever they are, are part of the same mistake.
            for (std::string Next = Parser.Get_Token(); !Next.empty(); Next = Parser.Get_Token())
                if (Is_Keyword(Next)) {
                    Parser.Put_Token(Next);
                    break;
                }
            continue;
        }
        Read.push_back(std::move(Option));
    }
    if (!Errors.empty()) return false;
    Options = std::move(Read);
    return true;
}
