// The rules of the breakpoint entry and list dialogs.
#include "host/core/Breakpoint_Dialog_Models.h"

#include <limits>

#include "component/Component.h"

// ---------------------------------------------------------------------------
// Entry dialog

void TNew_Watchpoint_Model::Prepare_Add(tBreakpoint_Kind New_Kind, int32_t Base, int32_t New_Size) {
    // The text typed last stays for another entry of the same kind.
    if (Properties || New_Kind != Kind || New_Kind == tBreakpoint_Kind::Execution ||
        New_Kind == tBreakpoint_Kind::Port)
        Text.clear();
    // Kind changes only after the test above compared it with the previous kind; in the other
    // order the text would never be cleared on a change between memory and register kinds.
    Kind = New_Kind;
    Properties = false;
    Address_Editable = true;
    Size_Editable = true;
    // A new entry starts with write access only.
    Read = false;
    Write = true;
    // A size below 1 becomes 1.
    Size = New_Size < 1 ? 1 : New_Size;
    const bool Port = Kind == tBreakpoint_Kind::Port;
    Read_Caption = Port ? "Input" : "Read";
    Write_Caption = Port ? "Output" : "Write";
    // The size shows only for memory watchpoints and the access boxes for all but execution
    // breakpoints; OK_Enabled asks for a ticked box only where they show.
    Size_Shown = Kind == tBreakpoint_Kind::Memory;
    Type_Shown = Kind != tBreakpoint_Kind::Execution;
    switch (Kind) {
    case tBreakpoint_Kind::Memory:
        Title = "Create Memory Watchpoint";
        Label = "Address:";
        break;
    case tBreakpoint_Kind::Execution:
        Title = "Create Execution Breakpoint";
        Label = "Address:";
        break;
    case tBreakpoint_Kind::Register:
        Title = "Create CPU Register Breakpoint";
        Label = "Register:";
        break;
    case tBreakpoint_Kind::Port:
        Title = "Create Port Breakpoint";
        Label = "Port:";
        break;
    }
    TNumber_Field_Options Options;
    // Without bounds (no master CPU) nothing reads.
    if (!_Lists.Bounds(Kind, Options.Minimum, Options.Maximum)) {
        Options.Minimum = 1;
        Options.Maximum = 0;
    }
    Field = TNumber_Field(Base, Options);
}

void TNew_Watchpoint_Model::Prepare_Properties(tBreakpoint_Kind New_Kind,
                                               const TBreakpoint_Entry& Entry,
                                               const std::string& First_Column) {
    Kind = New_Kind;
    Properties = true;
    Address_Editable = false;
    Size_Editable = false;
    const bool Port = Kind == tBreakpoint_Kind::Port;
    Read_Caption = Port ? "Input" : "Read";
    Write_Caption = Port ? "Output" : "Write";
    Title = Port ? "Port Breakpoint"
            : Kind == tBreakpoint_Kind::Register ? "CPU Register Breakpoint"
                                                  : "Memory Watchpoint";
    Label = Port ? "Port:" : Kind == tBreakpoint_Kind::Register ? "Register:" : "Address:";
    Size_Shown = Kind == tBreakpoint_Kind::Memory;
    // Every properties dialog shows the access boxes, so OK needs at least one ticked.
    Type_Shown = true;
    Text = First_Column;
    Size = Entry.Size;
    // The boxes mirror the mask bit by bit: a mask with both bits ticks both.
    Read = (Entry.Access & Access_Read) != 0;
    Write = (Entry.Access & Access_Write) != 0;
    // The first column is decimal.
    Field = TNumber_Field(10, {.Minimum = std::numeric_limits<int64_t>::min()});
}

int32_t TNew_Watchpoint_Model::Access() const {
    // Read and Write together give Access_Read | Access_Write; neither gives 0.
    return (Read ? Access_Read : 0) | (Write ? Access_Write : 0);
}

TField_State TNew_Watchpoint_Model::Check(const std::string& Candidate) const {
    // Register names and the fixed text of a properties dialog are not numbers: only emptiness is
    // judged.
    if (Kind == tBreakpoint_Kind::Register || Properties)
        return Candidate.empty() ? TField_State::Incomplete : TField_State::Reads;
    return Field.Check(TNumber_Field::Normalised(Candidate));
}

bool TNew_Watchpoint_Model::OK_Enabled() const {
    // An execution breakpoint has no access boxes, so it passes with both unticked.
    if (Text.empty() || (Type_Shown && !Read && !Write))
        return false;
    if (Properties)
        return true;
    if (Kind == tBreakpoint_Kind::Register)
        return _Lists.Register_Index(Text) >= 0;
    // Addresses and ports must read within the field's bounds; with no master CPU the range is
    // empty and OK stays off.
    int64_t Address = 0;
    if (!Field.Read(TNumber_Field::Normalised(Text), Address))
        return false;
    // A memory watchpoint needs a memory component that holds every byte of it.
    return Kind != tBreakpoint_Kind::Memory || _Lists.Memory_Target(Address, Size) != nullptr;
}

bool TNew_Watchpoint_Model::Accept(int64_t& Address) {
    if (!OK_Enabled())
        return false;
    // The normalised text is stored back, so the caller sees the accepted form.
    Text = TNumber_Field::Normalised(Text);
    if (Kind == tBreakpoint_Kind::Register) {
        Address = _Lists.Register_Index(Text);
        return Address >= 0;
    }
    // A properties change keeps its entry: Address is left as the caller passed it.
    if (Properties)
        return true;
    return Field.Read(Text, Address);
}

// ---------------------------------------------------------------------------
// List dialog

void TWatchpoint_List_Model::Open(tBreakpoint_Kind New_Kind) {
    // Rows are rebuilt from the list each time, with a port's access in read and write words.
    Kind = New_Kind;
    const bool Memory = Kind == tBreakpoint_Kind::Memory;
    switch (Kind) {
    case tBreakpoint_Kind::Memory: Title = "Memory watchpoints"; break;
    case tBreakpoint_Kind::Execution: Title = "Execution breakpoint"; break;
    case tBreakpoint_Kind::Register: Title = "Register breakpoints"; break;
    case tBreakpoint_Kind::Port: Title = "Port breakpoints"; break;
    }
    Term = Memory ? "watchpoint" : "breakpoint";
    // The middle header is blank for kinds without a size.
    Headers = {"Address", Memory ? "Size" : "", "Access"};
    Rows.clear();
    for (const TBreakpoint_Entry& E : _Lists.List(Kind))
        Rows.push_back(Row_Of(E, false));
}

TWatchpoint_List_Model::TRow TWatchpoint_List_Model::Row_Of(const TBreakpoint_Entry& Entry,
                                                            bool Port_Words) const {
    // Execution entries get no access text.
    return {_Lists.First_Column(Kind, Entry), TBreakpoint_Lists::Size_Column(Kind, Entry),
            Kind == tBreakpoint_Kind::Execution ? std::string()
                                                : TBreakpoint_Lists::Access_Text(Entry.Access, Port_Words)};
}

void TWatchpoint_List_Model::After_Add(size_t Count_Before) {
    const std::vector<TBreakpoint_Entry>& L = _Lists.List(Kind);
    // The new entry is taken to be the list's last; an add that failed leaves the count unchanged
    // and adds no row.
    if (L.size() > Count_Before)
        Rows.push_back(Row_Of(L.back(), Kind == tBreakpoint_Kind::Port));
}

void TWatchpoint_List_Model::Delete(size_t Row) {
    // Both bounds are checked so rows and entries stay index-aligned; the entry is removed before
    // its row.
    if (Row >= Rows.size() || Row >= _Lists.List(Kind).size())
        return;
    _Lists.Remove(Kind, Row);
    Rows.erase(Rows.begin() + static_cast<std::ptrdiff_t>(Row));
}

void TWatchpoint_List_Model::Delete_All() {
    _Lists.Remove_All(Kind);
    Rows.clear();
}

void TWatchpoint_List_Model::Rewrite(size_t Row) {
    const std::vector<TBreakpoint_Entry>& L = _Lists.List(Kind);
    if (Row >= Rows.size() || Row >= L.size())
        return;
    const TRow New = Row_Of(L[Row], false);
    // The first column is kept; size and access are rewritten in read and write words, for ports
    // too.
    Rows[Row][1] = New[1];
    Rows[Row][2] = New[2];
}
