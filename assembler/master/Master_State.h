// Inside the master assembler: one active token source above the main source (a repeat
// block, include file, macro expansion, indefinite repeat, conditional block or in-line
// text) and the two kinds of token source.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "assembler/master/Master_Assembler.h"

class TVUX_Assembler::TToken_Source {
public:
    virtual ~TToken_Source();
    // The next token; empty when the source has nothing left.
    virtual std::string Get_Token() = 0;
    // The next Get_Token returns Token exactly.
    virtual void Put_Token(std::string_view Token) = 0;
    // The unread rest of the current line; when it is used up, the next non-empty line.
    virtual std::string Grab_Line() = 0;
    // True when the current line has nothing left.
    virtual bool Token_EOL() = 0;
    // True when nothing is left at all.
    virtual bool At_End() = 0;
    // Line of the last token (0 for sources without lines of their own).
    virtual int32_t Token_Line() = 0;
    // Back to the first line (repeat blocks).
    virtual void Rewind() {}
    // Index of the list line being read (-1 for none, or for a source that is no list).
    virtual int32_t Line_Index() { return -1; }
    // The current line as written in the source (empty when unknown).
    virtual std::string Raw_Line() { return {}; }
    // True when the source ended at a line too long to read.
    virtual bool Line_Too_Long() { return false; }
};

struct TVUX_Assembler::TState {
    int32_t State = 0;
    std::string Context; // include file name
    int64_t Repeats = 1; // repeat block: repetitions left, this one included
    std::vector<std::string> List;
    std::vector<int32_t> Line_Numbers; // source line of each entry of List (or empty)
    std::unique_ptr<TToken_Source> Tokens;
    TCOM_Stream* Stream = nullptr; // include and in-line text: released when the state ends
};

std::unique_ptr<TVUX_Assembler::TToken_Source> Make_Stream_Source(TCOM_Stream* Stream);
std::unique_ptr<TVUX_Assembler::TToken_Source>
Make_List_Source(const std::vector<std::string>& Lines);
