/*
 * Tests the assembler token parsers: TFile_Parser over a stream, TString_Parser over one string,
 * TStringList_Parser over a list of lines, and the TSString_Parser core with special tokens. The
 * cases cover normalisation (upper case, compressed blanks, bracket exchange, quoted text kept as
 * written), pushed-back tokens, Grab_Line and Raw_Line, line counting across every line-end form,
 * end of source and read errors, and the free Parse_Parameter. All_Tokens and tFile keep each case
 * to a source text and the tokens expected from it.
 */
#include "assembler/Token_Parser.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "foundation/Streams.h"

namespace {

// Every token up to the end of the source.
template <class tParser> std::vector<std::string> All_Tokens(tParser& P) {
    // An empty token ends the list. The check after 10001 tokens makes a parser that never returns
    // empty fail the test instead of hanging it.
    std::vector<std::string> Result;
    for (std::string T = P.Token(); !T.empty(); T = P.Token()) {
        Result.push_back(T);
        if (Result.size() > 10000) break;
    }
    return Result;
}

using tTokens = std::vector<std::string>;

// A parser over a string stream that it owns.
struct tFile {
    // Members are built in declaration order, so Stream exists before Parser is given its address.
    TCOM_String_Stream Stream;
    TFile_Parser Parser;
    explicit tFile(std::string Text) : Stream(std::move(Text)), Parser(&Stream) {}
};

TEST(Token_Parser, FileLinesAreNormalisedAndSplit) {
    struct {
        const char* Text;
        tTokens Tokens;
    } Cases[] = {
        {"  ld  a , [hl] ; x", {"LD", "A", ",", "[", "HL", "]", ";", "X"}},
        {"'it''s'", {"'it'", "'s'"}},
        {"mvi a,'x' ; 'low'", {"MVI", "A", ",", "'x'", ";", "'low'"}},
        {"a(b){c}", {"A", "[", "B", "]", "[", "C", "]"}},
        {"x$_1+y", {"X$_1", "+", "Y"}},
        {"\tjmp\t\tstart\x01", {"JMP", "START"}},
        {"\"a b\"c", {"\"a b\"", "C"}},
        {"LOOP: .BYTE 1", {"LOOP", ":", ".", "BYTE", "1"}},
    };
    for (auto& C : Cases) {
        tFile F(C.Text);
        EXPECT_EQ(All_Tokens(F.Parser), C.Tokens) << C.Text;
    }
}

TEST(Token_Parser, StringSourceIsTokenisedAsItStands) {
    TString_Parser P("a(b)");
    // A string source exchanges brackets both ways: "(" comes back as "[" and "[" as "(".
    EXPECT_EQ(All_Tokens(P), (tTokens{"A", "[", "B", "]"}));
    P.Set_Source("a[b]");
    EXPECT_EQ(All_Tokens(P), (tTokens{"A", "(", "B", ")"}));
    P.Set_Source("one\r\ntwo\rthree\nfour");
    // CRLF, CR and LF each separate lines. Token_Line stays 0 for a string source.
    EXPECT_EQ(All_Tokens(P), (tTokens{"ONE", "TWO", "THREE", "FOUR"}));
    EXPECT_EQ(P.Token_Line(), 0);
}

TEST(Token_Parser, UnterminatedQuoteRunsToTheEndOfItsLine) {
    tFile F("'abc\nnext");
    EXPECT_EQ(F.Parser.Token(), "'abc");
    EXPECT_EQ(F.Parser.Token_Error(), ParserErr_Unterminated_Literal);
    EXPECT_EQ(F.Parser.Token(), "NEXT");
    EXPECT_EQ(F.Parser.Token_Error(), ParserErr_Success);
    EXPECT_EQ(F.Parser.Token_Line(), 2);
}

// Pushed tokens come back last-pushed first, before anything left in the source.
TEST(Token_Parser, PushedBackTokensComeBackInOrder) {
    TString_Parser P("Y");
    P.Put_Token("X");
    EXPECT_EQ(All_Tokens(P), (tTokens{"X", "Y"}));

    P.Set_Source(",Y");
    P.Put_Token("X");
    EXPECT_EQ(All_Tokens(P), (tTokens{"X", ",", "Y"}));

    P.Set_Source("C");
    P.Put_Token("B");
    P.Put_Token("A");
    EXPECT_EQ(All_Tokens(P), (tTokens{"A", "B", "C"}));
}

// A token comes back exactly as pushed: not split, not upper-cased, no
// bracket exchange.
TEST(Token_Parser, PushedBackTokenComesBackUnchanged) {
    for (const char* Token : {"(", "[", "]", "{", ".BYTE", "ld", "A B", "'it''s'", "X+1", "\x90"}) {
        TString_Parser P("rest");
        P.Put_Token(Token);
        // Pushed tokens skip the normalising applied to the source, which is upper-cased as usual
        // ("rest" gives "REST").
        EXPECT_EQ(P.Token(), Token);
        EXPECT_EQ(P.Token(), "REST");
    }
    tFile F("a b");
    std::string T = F.Parser.Get_Token();
    F.Parser.Put_Token(T);
    // After the empty push, the next Get_Token still gives "A".
    F.Parser.Put_Token("");
    EXPECT_EQ(F.Parser.Get_Token(), "A");
    EXPECT_EQ(F.Parser.Get_Token(), "B");
}

// A pushed-back token keeps the line it was read from. Grab_Line after a push returns that token
// with the rest of its line, at the same line number.
TEST(Token_Parser, PushedBackTokenKeepsItsLine) {
    tFile F("first\n\nsecond third\nfourth");
    EXPECT_EQ(F.Parser.Token(), "FIRST");
    EXPECT_EQ(F.Parser.Token_Line(), 1);
    F.Parser.Put_Token("FIRST");
    EXPECT_EQ(F.Parser.Token(), "FIRST");
    EXPECT_EQ(F.Parser.Token_Line(), 1);
    EXPECT_EQ(F.Parser.Token(), "SECOND");
    EXPECT_EQ(F.Parser.Token_Line(), 3);
    F.Parser.Put_Token("SECOND");
    EXPECT_EQ(F.Parser.Grab_Line(), "SECOND THIRD");
    EXPECT_EQ(F.Parser.Token_Line(), 3);
    EXPECT_EQ(F.Parser.Token(), "FOURTH");
    EXPECT_EQ(F.Parser.Token_Line(), 4);
    EXPECT_EQ(F.Parser.Current_Line(), 4);
}

TEST(Token_Parser, GrabLineJoinsPushedTokensWithTheRest) {
    TString_Parser P(",Y");
    P.Put_Token("X");
    // Pushed tokens are joined with a blank, then the rest of the line follows unchanged; the line
    // then counts as used.
    EXPECT_EQ(P.Grab_Line(), "X ,Y");
    EXPECT_TRUE(P.Token_EOL());
    EXPECT_EQ(P.Token(), "");

    P.Set_Source("A Y");
    EXPECT_EQ(P.Token(), "A");
    P.Put_Token("X");
    EXPECT_EQ(P.Grab_Line(), "X Y");

    P.Set_Source("");
    P.Put_Token("B");
    P.Put_Token("A");
    EXPECT_EQ(P.Grab_Line(), "A B");
}

TEST(Token_Parser, GrabLineReadsTheNextLineWhenTheCurrentOneIsUsed) {
    tFile F("mov a,b ; Copy\n   \n  add  'x  y'   c  \nlast");
    EXPECT_EQ(F.Parser.Token(), "MOV");
    EXPECT_FALSE(F.Parser.Token_EOL());
    EXPECT_EQ(F.Parser.Grab_Line(), " A,B ; COPY");
    EXPECT_TRUE(F.Parser.Token_EOL());
    EXPECT_EQ(F.Parser.Grab_Line(), "ADD 'x  y' C");
    EXPECT_EQ(F.Parser.Current_Line(), 3);
    EXPECT_EQ(F.Parser.Token(), "LAST");
    // At the end of the file Grab_Line gives an empty text and the end-of-file error.
    EXPECT_EQ(F.Parser.Grab_Line(), "");
    EXPECT_EQ(F.Parser.Token_Error(), ParserErr_Unexpected_End_Of_File);
}

TEST(Token_Parser, BlankAndControlLinesAreSkippedButCounted) {
    tFile F("\x01\x02\n   \n\t\n\x7f\nA");
    EXPECT_EQ(F.Parser.Token(), "A");
    EXPECT_EQ(F.Parser.Token_Line(), 5);
    EXPECT_EQ(F.Parser.Current_Line(), 5);
    EXPECT_EQ(F.Parser.Token(), "");
    EXPECT_EQ(F.Parser.Token_Error(), ParserErr_Unexpected_End_Of_File);
}

TEST(Token_Parser, LineEnds) {
    struct {
        std::string Text;
        tTokens Tokens;
        int32_t Lines;
    } Cases[] = {
        {"A\r\nB\r\nC\r\n", {"A", "B", "C"}, 3},
        {"A\nB\nC", {"A", "B", "C"}, 3},
        {"A\rB\rC\r", {"A", "B", "C"}, 3},
        {"A\r\rB", {"A", "B"}, 3},
        {"A\n\r\nB", {"A", "B"}, 3},
        {std::string(4095, 'X') + "\r\nB", {std::string(4095, 'X'), "B"}, 2},
        {std::string(4096, 'X') + "\r\nB", {std::string(4096, 'X'), "B"}, 2},
        {std::string(4094, 'X') + "\r\nB", {std::string(4094, 'X'), "B"}, 2},
    };
    for (auto& C : Cases) {
        tFile F(C.Text);
        EXPECT_EQ(All_Tokens(F.Parser), C.Tokens) << C.Text.substr(0, 20);
        EXPECT_EQ(F.Parser.Current_Line(), C.Lines) << C.Text.substr(0, 20);
    }
}

TEST(Token_Parser, LongLinesAreKeptWhole) {
    std::string Long;
    for (int I = 0; I < 400; ++I)
        Long += "W" + std::to_string(I) + " ";
    tFile F(Long + "\nEND");
    std::string Line = F.Parser.Grab_Line();
    // A file line loses its trailing blank, so Grab_Line gives one character fewer.
    EXPECT_EQ(Line.size(), Long.size() - 1);
    EXPECT_EQ(Line.substr(Line.size() - 4), "W399");
    EXPECT_EQ(F.Parser.Token(), "END");

    TString_Parser S(Long);
    auto Tokens = All_Tokens(S);
    ASSERT_EQ(Tokens.size(), 400u);
    EXPECT_EQ(Tokens.back(), "W399");
    S.Set_Source(Long);
    // Grab_Line on a string source keeps the trailing blank.
    EXPECT_EQ(S.Grab_Line(), Long);
}

TEST(Token_Parser, EndOfSource) {
    tFile F("A\r\n");
    // At_End turns true once the last token is taken, even though CRLF remains. A pushed token
    // makes it false again.
    EXPECT_FALSE(F.Parser.At_End());
    EXPECT_EQ(F.Parser.Token(), "A");
    EXPECT_TRUE(F.Parser.At_End());
    F.Parser.Put_Token("A");
    EXPECT_FALSE(F.Parser.At_End());
    EXPECT_EQ(F.Parser.Token(), "A");
    EXPECT_EQ(F.Parser.Token(), "");
    EXPECT_EQ(F.Parser.Token_Error(), ParserErr_Unexpected_End_Of_File);
    EXPECT_EQ(F.Parser.Token(), "");

    tFile Rest("A B");
    EXPECT_EQ(Rest.Parser.Token(), "A");
    EXPECT_FALSE(Rest.Parser.At_End());

    // A parser made without a source yields nothing, reports ParserErr_No_Source and counts as at
    // the end.
    TFile_Parser None;
    EXPECT_EQ(None.Token(), "");
    EXPECT_EQ(None.Token_Error(), ParserErr_No_Source);
    EXPECT_TRUE(None.At_End());
}

// A stream that fails on every read.
class TFailing_Stream : public TCOM_String_Stream {
public:
    using TCOM_String_Stream::TCOM_String_Stream;
    // Reports an error on every call, whatever the stream holds.
    void Last_Error(tUEC& UEC) override { UEC = tUEC{1, 5}; }
};

// A failing read yields no tokens and is reported as an unexpected end of file.
TEST(Token_Parser, ReadFailureEndsTheSource) {
    TFailing_Stream S("A B C");
    TFile_Parser P(&S);
    EXPECT_EQ(P.Token(), "");
    EXPECT_EQ(P.Token_Error(), ParserErr_Unexpected_End_Of_File);
    EXPECT_TRUE(P.At_End());
}

// A line longer than Max_Source_Line ends the source (a file without line ends must not
// fill memory); the lines before it read as usual, and the error and its line stay.
TEST(Token_Parser, AnOverlongLineEndsTheSource) {
    const std::string Longest(Max_Source_Line, 'x');
    tFile Fits("a\n" + Longest + "\nb");
    EXPECT_EQ(All_Tokens(Fits.Parser).size(), 3u);
    tFile Long("a\n" + Longest + "y\nb");
    EXPECT_EQ(Long.Parser.Token(), "A");
    EXPECT_EQ(Long.Parser.Token(), "");
    EXPECT_EQ(Long.Parser.Token_Error(), ParserErr_Line_Too_Long);
    EXPECT_EQ(Long.Parser.Token_Line(), 2);
    EXPECT_TRUE(Long.Parser.At_End());
    EXPECT_EQ(Long.Parser.Token(), "");
    EXPECT_EQ(Long.Parser.Token_Error(), ParserErr_Line_Too_Long);
}

TEST(Token_Parser, TheRawLineKeepsCaseAndBlanks) {
    tFile F("  .include  Inc/Sub.asm ; Note\nnext");
    // Raw_Line is the current line exactly as read, with case and blanks. Grab_Line after "."
    // gives the rest normalised, with no leading blank since none followed.
    EXPECT_EQ(F.Parser.Token(), ".");
    EXPECT_EQ(F.Parser.Raw_Line(), "  .include  Inc/Sub.asm ; Note");
    EXPECT_EQ(F.Parser.Grab_Line(), "INCLUDE INC/SUB.ASM ; NOTE");
    EXPECT_EQ(F.Parser.Token(), "NEXT");
    EXPECT_EQ(F.Parser.Raw_Line(), "next");
}

TEST(Token_Parser, NewSourceStartsAgain) {
    TCOM_String_Stream One("A\nB"), Two("C");
    TFile_Parser P(&One);
    EXPECT_EQ(P.Token(), "A");
    P.Put_Token("A");
    // Setting a new source drops the pushed "A" and restarts line counting at 1.
    P.Set_Source(&Two);
    EXPECT_EQ(P.Token(), "C");
    EXPECT_EQ(P.Token_Line(), 1);
    EXPECT_EQ(P.Get_Source(), &Two);
}

TEST(Token_Parser, NonTerminalsAndSpecialTokens) {
    TString_Parser P;
    // Adding "." to the non-terminals keeps ".BYTE" and "1.5" as single tokens, where the default
    // splits off ".".
    P.Set_Non_Terminals(std::string(Default_Non_Terminals) + ".");
    EXPECT_EQ(P.Get_Non_Terminals(), std::string(Default_Non_Terminals) + ".");
    P.Set_Source("LOOP: .byte 1.5");
    EXPECT_EQ(All_Tokens(P), (tTokens{"LOOP", ":", ".BYTE", "1.5"}));

    TSString_Parser Core;
    // Special tokens are kept whole, while a lone ":" is still its own token.
    Core.Add_Special_Token(":=");
    Core.Add_Special_Token("<<");
    Core.Set_Source("a:=b<<2 :x");
    tTokens Seen;
    for (std::string T = Core.Token(); !T.empty(); T = Core.Token())
        Seen.push_back(T);
    EXPECT_EQ(Seen, (tTokens{"A", ":=", "B", "<<", "2", ":", "X"}));
}

TEST(Token_Parser, StringListParser) {
    std::vector<std::string> Lines = {"mov a,b", "", "  ", "add c", "jmp x ; y"};
    // A list source skips empty and blank lines but tokenises the rest as file lines.
    TStringList_Parser P(&Lines);
    EXPECT_EQ(All_Tokens(P), (tTokens{"MOV", "A", ",", "B", "ADD", "C", "JMP", "X", ";", "Y"}));
    EXPECT_EQ(P.Token(), "");

    P.Reset();
    EXPECT_EQ(P.Token(), "MOV");
    // Grab_Line on a list returns the rest of the line in its original case. Get_Index then points
    // at the next line.
    EXPECT_EQ(P.Grab_Line(), " a,b");
    EXPECT_EQ(P.Get_Index(), 1);
    EXPECT_EQ(P.Token(), "ADD");
    // A pushed token is joined to the rest of its line, and Token_EOL is false while the push is
    // pending.
    P.Put_Token("ADD");
    EXPECT_FALSE(P.Token_EOL());
    EXPECT_EQ(P.Grab_Line(), "ADD c");
    EXPECT_EQ(P.Grab_Line(), "jmp x ; y");
    EXPECT_EQ(P.Grab_Line(), "");
    EXPECT_EQ(P.Token(), "");
    EXPECT_TRUE(P.At_End());

    std::vector<std::string> Empty;
    TStringList_Parser E(&Empty);
    EXPECT_EQ(E.Token(), "");
    EXPECT_EQ(E.Grab_Line(), "");
    EXPECT_TRUE(E.At_End());
}

TEST(Token_Parser, StringListParserCanKeepItsList) {
    auto Make = [] {
        std::vector<std::string> Body = {"push b", "pop b"};
        // Given a moved vector, the parser keeps its own list, so it outlives Body and can be read
        // again after Reset.
        return std::make_unique<TStringList_Parser>(std::move(Body));
    };
    auto P = Make();
    EXPECT_EQ(All_Tokens(*P), (tTokens{"PUSH", "B", "POP", "B"}));
    P->Reset(); // a repeat block reads its list again
    EXPECT_EQ(All_Tokens(*P), (tTokens{"PUSH", "B", "POP", "B"}));
    EXPECT_EQ(P->Lines().size(), 2u);
    // A null list pointer yields no tokens.
    TStringList_Parser None(static_cast<const std::vector<std::string>*>(nullptr));
    EXPECT_EQ(None.Token(), "");
}

TEST(Token_Parser, ParseParameter) {
    std::string Command = "a,'b,c',d";
    // Parse_Parameter returns the first parameter and removes it and its separator from Command.
    // Quotes protect separators inside them.
    EXPECT_EQ(Parse_Parameter(",", Command), "a");
    EXPECT_EQ(Command, "'b,c',d");
    EXPECT_EQ(Parse_Parameter(",", Command), "'b,c'");
    EXPECT_EQ(Command, "d");
    EXPECT_EQ(Parse_Parameter(",", Command), "d");
    EXPECT_EQ(Command, "");

    Command = "one \"two three\" four";
    // With an empty separator set, the blank still ends "one".
    EXPECT_EQ(Parse_Parameter("", Command), "one");
    EXPECT_EQ(Parse_Parameter(" ", Command), "\"two three\"");
    EXPECT_EQ(Command, "four");

    Command = "x;y";
    // Any character in the set separates.
    EXPECT_EQ(Parse_Parameter(";,", Command), "x");
    EXPECT_EQ(Command, "y");

    // A long set-up string is never cut.
    std::string Long = "first," + std::string(1000, 'z');
    EXPECT_EQ(Parse_Parameter(",", Long), "first");
    EXPECT_EQ(Long, std::string(1000, 'z'));
}

TEST(Token_Parser, NormalisationRules) {
    // Blank runs outside quotes are compressed and the ends trimmed. Text outside quotes is
    // upper-cased, and square brackets and braces become parentheses.
    EXPECT_EQ(TSParser::Normalise_Line("  a\t\tb  'x  y'  c[d]{e}  "), "A B 'x  y' C(D)(E)");
    // After an unclosed quote, the rest of the line is left as written.
    EXPECT_EQ(TSParser::Normalise_Line("a 'open  "), "A 'open  ");
    EXPECT_EQ(TSParser::Normalise_Line("\x01 \x02x"), "X");
    EXPECT_EQ(TSParser::Normalise_Line("\xe1"), "\xc1"); // upper-casing keeps the high bit
    std::string T;
    // Dropping the high bit of 0xC1 leaves 0x41, which is "A".
    TSParser::Normalise_Token("\xc1", T); // tokens are cut to seven bits
    EXPECT_EQ(T, "A");
    // Only text outside quotes is upper-cased in a token.
    TSParser::Normalise_Token("ab'cd'", T);
    EXPECT_EQ(T, "AB'cd'");
}

} // namespace
