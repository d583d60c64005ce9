// Find, replace and go-to-line on an editor panel, without widgets: the rules of the
// "Search", "Replace" and "Go to Line Number" forms (what OK accepts and produces) and the
// searching itself. A search goes on from the end of the last match while the cursor still
// stands there, so adjacent matches are all found; otherwise it starts one character after
// the cursor.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "editor/Editor_Commands.h"
#include "host/core/User_Dialogs.h"

// "Search": the text, "Case sensitive", and the scope ("Search from current position" or
// "Search entire file").
class TSearch_Model {
public:
    std::string Text;
    bool Case_Sensitive = false;
    bool Entire_File = false;

    bool OK_Enabled() const { return !Text.empty(); }
    // What the engine looks for: the text upper-cased unless "Case sensitive" is checked.
    std::string Search_Text() const;
};

// "Replace": the search fields, the substitute and "Prompt on replace".
class TReplace_Model : public TSearch_Model {
public:
    std::string Substitute;
    bool Prompt = false;
};

// "Go to Line Number": up to nine digits; blanks are dropped and an empty field counts as 0.
class TLine_Number_Model {
public:
    static constexpr int32_t Max_Digits = 9;
    std::string Text;

    void Open(int32_t Current_Line) { Text = std::to_string(Current_Line); }
    // Whether the field may hold Candidate (digits and blanks, at most nine digits).
    static bool Accepts(const std::string& Candidate);
    int32_t Line() const;
};

struct tReplace_Result {
    int32_t Found = 0;
    int32_t Replaced = 0;
    bool Cancelled = false;
    bool Too_Long = false; // stopped: the replacement would make a line longer than 255
};

class TSource_Search {
public:
    explicit TSource_Search(TEditor_Commands& Panel) : _Panel(Panel) {}

    // The next match of Text (already upper-cased when not Case_Sensitive), selected with
    // the cursor at its end; false, the cursor unmoved, when there is none.
    bool Find_Next(const std::string& Text, bool Case_Sensitive);
    // "Search" confirmed: the scope, then Find_Next; for "Search entire file" a failure puts
    // the cursor back where it was.
    bool Find(const TSearch_Model& Model);
    // "Replace" confirmed. Ask answers "Replace this instance" when the model prompts. Each
    // replacement is one undo step.
    tReplace_Result Replace(const TReplace_Model& Model, const std::function<tAnswer()>& Ask);
    // Cursor to column 1 of line min(N, line count) (at least line 1), brought into view.
    void Go_To_Line(int32_t N);

private:
    struct tPlace {
        int32_t Line;
        int32_t Column;
    };
    tPlace Start_Scope(bool Entire_File);
    void Restore(const tPlace& P);

    TEditor_Commands& _Panel;
    int32_t _Match_Line = 0; // where the last match ended, while the cursor stands there
    int32_t _Match_End = 0;
};
