// Token parsers: split lines of text (a string, a stream, or a list of
// lines) into tokens for the assembler, the emulator-script reader and the
// components' set-up strings, with push-back and line numbers.
//
// Two layers: the core parsers (TSParser, TSString_Parser, TSFile_Parser) do
// the work; TParser, TString_Parser, TFile_Parser and TStringList_Parser own
// one core each and are what callers use.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class TCOM_Stream;

// Token_Error values.
enum : int32_t {
    ParserErr_Success = 0,
    ParserErr_Unexpected_End_Of_File = 1, // source exhausted or read failure
    ParserErr_Unterminated_Literal = 2,   // quoted string not closed on its line
    ParserErr_No_Source = 3,              // file parser without a stream
    ParserErr_Line_Too_Long = 4,          // a stream line longer than Max_Source_Line
};

// The longest line a stream parser reads; a longer one ends the source with
// ParserErr_Line_Too_Long, so that a file without line ends cannot fill memory.
inline constexpr size_t Max_Source_Line = 65536;

// The default set of characters that continue a token.
inline constexpr std::string_view Default_Non_Terminals = "$_ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";

// ---------------------------------------------------------------------------
// Core parsers

// Base core parser: no source of its own (Read_Next_Line always fails).
class TSParser {
public:
    TSParser();
    virtual ~TSParser() = default;
    TSParser(const TSParser&) = delete;
    TSParser& operator=(const TSParser&) = delete;

    // The next token: a run of Non_Terminals characters, a quoted string
    // with its quotes, or one other character; upper-cased outside quotes.
    // Empty when the source is exhausted (Token_Error tells why).
    virtual std::string Get_Token();
    // Replaces the current line with the next line of the source.
    virtual bool Read_Next_Line();
    // Pushes a token back: the next Get_Token returns exactly Value, with
    // the line number it had. An empty value is ignored.
    virtual void Put_Token(std::string_view Value);

    // Get_Token, joined with what follows when that spells a special token.
    std::string Token();
    // The unread rest of the line (pushed-back tokens first); reads the
    // next non-empty line when nothing is left.
    std::string Grab_Line();
    // True when the current line has nothing left to read.
    bool Token_EOL() const { return _Pushed.empty() && _Command_Start >= Command.size(); }

    int32_t Get_Current_Line() const { return _Current_Line; }
    int32_t Get_Token_Line() const { return Token_Line; }
    int32_t Get_Token_Error() const { return Token_Error; }
    // The current line as it was read, before normalisation (case and blanks kept).
    const std::string& Get_Raw_Line() const { return _Raw_Line; }
    int32_t Get_Returned_Tokens() const { return static_cast<int32_t>(_Pushed.size()); }
    const std::string& Get_Non_Terminals() const { return Non_Terminals; }
    void Set_Non_Terminals(std::string_view Value);
    // Multi-character tokens that Token joins (none by default).
    void Add_Special_Token(std::string_view Value) { Tokens.emplace_back(Value); }
    // With Keep true, codes from 128 up (UTF-8 text) are kept as they are and continue a
    // token, instead of being read by their low seven bits; off by default.
    void Set_Keep_High_Codes(bool Keep) { _Keep_High = Keep; }

    // The rewriting applied once to each line read from a source, and to
    // each token handed out (see the .cpp).
    static std::string Normalise_Line(std::string_view Line, bool Keep_High = false);
    static void Normalise_Token(std::string_view Raw, std::string& Token, bool Keep_High = false);

protected:
    // Makes Text the current line, unread.
    void Set_Command(std::string_view Text);
    void Clear_Pushed() { _Pushed.clear(); }
    void Reset_Lines() { _Current_Line = Token_Line = 0; }

    std::string Command; // the current line; unread from _Command_Start
    size_t _Command_Start = 0;
    int32_t _Current_Line = 0; // lines read from the source so far
    int32_t Token_Error = ParserErr_Success;
    int32_t Token_Line = 0; // line of the token handed out last
    std::vector<std::string> Tokens;
    std::string Non_Terminals;
    std::string _Raw_Line;

private:
    // Reads lines until one is non-empty after normalisation; false when
    // the source has none left.
    bool Next_Non_Empty_Line();
    std::string Rest_Of_Line() const;

    struct tPushed {
        std::string Text;
        int32_t Line;
    };
    std::vector<tPushed> _Pushed; // most recent last
    bool _Continues[128];         // Non_Terminals by 7-bit code
    bool _Keep_High = false;
};

// Core parser over one string, which is the current line at once.
class TSString_Parser : public TSParser {
public:
    bool Read_Next_Line() override;
    // Makes Text the current line as it stands (no line normalisation);
    // pushed-back tokens are dropped and no further line is read.
    void Set_Source(std::string_view Text);
    const std::string& Get_Source() const { return _Source; }

private:
    std::string _Source;
    bool _Supplied = false;
};

// Core parser over a stream of text lines. Lines end at CR, LF or CR LF;
// the stream stays the caller's.
class TSFile_Parser : public TSParser {
public:
    bool Read_Next_Line() override;
    // Attaches a stream (nullptr detaches), reading from its current
    // position; the line count starts again.
    void Set_Source(TCOM_Stream* Stream);
    TCOM_Stream* Get_Source() const { return _Source; }
    // True when nothing is left: no unread text and no further line.
    bool At_End();

private:
    bool Fill();
    bool Read_Line(std::string& Line);

    TCOM_Stream* _Source = nullptr;
    std::vector<char> _Buffer;
    size_t _Buffer_Position = 0;
    bool _Skip_LF = false; // a CR ended the last line: a following LF belongs to it
    bool _Failed = false;  // the stream reported an error
    bool _Too_Long = false; // reading stopped at a line longer than Max_Source_Line
    std::string _Line;
};

// ---------------------------------------------------------------------------
// Application layer

class TParser {
public:
    TParser();
    virtual ~TParser();
    TParser(const TParser&) = delete;
    TParser& operator=(const TParser&) = delete;

    virtual std::string Get_Token();
    virtual bool Read_Next_Line();
    virtual std::string Grab_Line();
    virtual void Put_Token(std::string_view Token);
    virtual std::string Token();
    virtual bool Token_EOL();

    int32_t Token_Line() const { return _Parser->Get_Token_Line(); }
    int32_t Token_Error() const { return _Parser->Get_Token_Error(); }
    int32_t Current_Line() const { return _Parser->Get_Current_Line(); }
    const std::string& Raw_Line() const { return _Parser->Get_Raw_Line(); }
    std::string Get_Non_Terminals() const { return _Parser->Get_Non_Terminals(); }
    void Set_Non_Terminals(std::string_view Value) { _Parser->Set_Non_Terminals(Value); }
    void Set_Keep_High_Codes(bool Keep) { _Parser->Set_Keep_High_Codes(Keep); }

protected:
    explicit TParser(std::unique_ptr<TSParser> Core);
    std::unique_ptr<TSParser> _Parser;
};

class TString_Parser : public TParser {
public:
    TString_Parser();
    explicit TString_Parser(std::string_view Source);
    // Carriage returns and line feeds in S become spaces; S is then the
    // current line. Any length is kept whole.
    void Set_Source(std::string_view S);
    const std::string& Get_Source() const { return Core().Get_Source(); }

private:
    TSString_Parser& Core() const { return static_cast<TSString_Parser&>(*_Parser); }
};

class TFile_Parser : public TParser {
public:
    TFile_Parser();
    explicit TFile_Parser(TCOM_Stream* Stream);
    void Set_Source(TCOM_Stream* Stream);
    TCOM_Stream* Get_Source() const { return Core().Get_Source(); }
    // True when the source has nothing left to read.
    bool At_End() { return Core().At_End(); }

private:
    TSFile_Parser& Core() const { return static_cast<TSFile_Parser&>(*_Parser); }
};

// Reads a list of lines (macro bodies, repeat blocks) one after another.
class TStringList_Parser : public TParser {
public:
    // Reads a list that stays the caller's and must outlive the parser.
    explicit TStringList_Parser(const std::vector<std::string>* List);
    // Reads a list that the parser keeps.
    explicit TStringList_Parser(std::vector<std::string> List);

    const std::vector<std::string>& Lines() const { return *_List; }

    // Back to the first line of the list.
    void Reset();
    // The next token, moving on through the list; empty at its end.
    std::string Token() override;
    std::string Get_Token() override { return Token(); }
    // The rest of the current list line (the next non-empty one when the
    // current line is used up); the following Token starts on the next line.
    std::string Grab_Line() override;
    void Put_Token(std::string_view Token) override { _Inner.Put_Token(Token); }
    bool Token_EOL() override { return _Inner.Token_EOL(); }
    // Index in the list of the line being read.
    int32_t Get_Index() const { return _Index; }
    // True when the list has nothing left to read.
    bool At_End() { return _Inner.Token_EOL() && _Index + 1 >= Size(); }
    // See TSParser::Set_Keep_High_Codes.
    void Set_Keep_High_Codes(bool Keep) { _Inner.Set_Keep_High_Codes(Keep); }

private:
    int32_t Size() const { return static_cast<int32_t>(_List->size()); }
    void Load(int32_t Index);

    std::vector<std::string> _Own;
    const std::vector<std::string>* _List;
    int32_t _Index = 0;
    TString_Parser _Inner;
};

// Splits Command at the first Separator character outside quotes (only the
// first character of Separator counts; empty means a blank): returns the
// part before it and leaves the part after it in Command. Without such a
// character returns the whole Command and empties it.
std::string Parse_Parameter(std::string_view Separator, std::string& Command);
