// The rules of the two breakpoint dialogs, kept apart from their widgets: the entry dialog
// (one address, port or register name, a size and the access kinds) and the list dialog (one
// of the host's lists as rows of text). Numbers are read in the display base as 64-bit values
// through the shared TNumber_Field.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "host/core/Breakpoint_Lists.h"
#include "host/memory_view/Number_Field.h"

// The entry dialog.
class TNew_Watchpoint_Model {
public:
    explicit TNew_Watchpoint_Model(const TBreakpoint_Lists& Lists) : _Lists(Lists) {}

    // Ready for a new entry of Kind: an empty text read in Base; Size is the memory size shown.
    void Prepare_Add(tBreakpoint_Kind Kind, int32_t Base, int32_t Size = 1);
    // Ready to change an entry's access kinds: its address or register name (First_Column) and
    // size stay fixed, the boxes show its mask.
    void Prepare_Properties(tBreakpoint_Kind Kind, const TBreakpoint_Entry& Entry,
                            const std::string& First_Column);

    // What an edit of the text would leave: Refused for a character a number cannot hold.
    TField_State Check(const std::string& Candidate) const;
    bool OK_Enabled() const;
    // OK: the text upper-cased, and the entry it stands for (Address is the register index for
    // registers). False when OK is not enabled.
    bool Accept(int64_t& Address);
    int32_t Access() const;

    tBreakpoint_Kind Kind = tBreakpoint_Kind::Memory;
    bool Properties = false;     // changing an entry's access, not adding one
    std::string Title;           // "Create Memory Watchpoint", "Port Breakpoint", ...
    std::string Label;           // "Address:", "Port:" or "Register:"
    std::string Read_Caption;    // "Read" or "Input"
    std::string Write_Caption;   // "Write" or "Output"
    bool Size_Shown = false;
    bool Type_Shown = true;
    bool Address_Editable = true;
    bool Size_Editable = true;
    std::string Text;
    int32_t Size = 1;            // 1 .. 2147483647
    bool Read = false;
    bool Write = true;
    TNumber_Field Field;         // the base and the bounds of the address or port

private:
    const TBreakpoint_Lists& _Lists;
};

// The list dialog: the title, the term used in its question, the headers and one row of three
// texts per entry of the list shown.
class TWatchpoint_List_Model {
public:
    using TRow = std::array<std::string, 3>;
    explicit TWatchpoint_List_Model(TBreakpoint_Lists& Lists) : _Lists(Lists) {}

    // Shows the list of Kind: rows built from its entries (a port's access in read and write).
    void Open(tBreakpoint_Kind Kind);
    // After the add command ran: when the list grew, a row for its new last entry (a port's
    // access in input and output).
    void After_Add(size_t Count_Before);
    // The row's entry is disarmed and removed, and the row with it.
    void Delete(size_t Row);
    // "Really delete all watchpoints?" or "... breakpoints?".
    std::string Delete_All_Question() const { return "Really delete all " + Term + "s?"; }
    // After the question was answered Yes: every entry disarmed and removed.
    void Delete_All();
    // The row's entry took a new mask: its size and access texts are written again.
    void Rewrite(size_t Row);
    size_t Entry_Count() const { return _Lists.List(Kind).size(); }

    tBreakpoint_Kind Kind = tBreakpoint_Kind::Memory;
    std::string Title;
    std::string Term;
    TRow Headers;
    std::vector<TRow> Rows;

private:
    TRow Row_Of(const TBreakpoint_Entry& Entry, bool Port_Words) const;
    TBreakpoint_Lists& _Lists;
};
