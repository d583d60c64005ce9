// "Enter watch": reading the address, the symbol look-up and the display choice.
#include "host/core/Watch_Dialog_Model.h"

#include <algorithm>
#include <limits>

#include "assembler/master/Master_Assembler.h"
#include "foundation/Edit.h"
#include "foundation/Number_Base.h"

namespace {

struct TDisplay_Base {
    TWatch_Display Display;
    int32_t Base;
};

constexpr TDisplay_Base Display_Bases[] = {
    {TWatch_Display::Binary, 2},          {TWatch_Display::Octal, 8},
    {TWatch_Display::Decimal, 10},        {TWatch_Display::Hexadecimal, 16},
    {TWatch_Display::ASCII, Watch_ASCII}, {TWatch_Display::EBCDIC, Watch_EBCDIC},
    {TWatch_Display::Radix50, Watch_Radix50}, {TWatch_Display::Single, Watch_Single},
    {TWatch_Display::Double, Watch_Double},   {TWatch_Display::Extended, Watch_Extended},
};

int32_t Float_Size(TWatch_Display Display) {
    switch (Display) {
    case TWatch_Display::Single: return 4;
    case TWatch_Display::Double: return 8;
    case TWatch_Display::Extended: return 10;
    default: return 0;
    }
}

} // namespace

// An address base outside Lowest_Base..Highest_Base falls back to decimal.
void TNew_Watch_Model::Open(int32_t Address_Base, int64_t Low, int64_t High,
                            TAssembler_Context* Context) {
    if (Address_Base < Lowest_Base || Address_Base > Highest_Base)
        Address_Base = 10;
    TNumber_Field_Options Options;
    // Bounds apply only when High >= Low; otherwise just Minimum is lowered to the smallest int64,
    // so negative numbers are accepted, and Maximum keeps the options' default.
    if (High >= Low) {
        Options.Minimum = Low;
        Options.Maximum = High;
    } else {
        Options.Minimum = std::numeric_limits<int64_t>::min();
    }
    _Field = TNumber_Field(Address_Base, Options);
    _Low = Low;
    _High = High;
    _Context = Context;
    // The per-watch fields are reset, so a reused model starts blank.
    Address_Text.clear();
    Size = 1;
    Display = TWatch_Display::Decimal;
    Other_Radix = 10;
}

void TNew_Watch_Model::Fill(const TWatch& Watch) {
    // The address is cast to unsigned, so a negative address shows as its two's-complement digits
    // in the field's base.
    Address_Text = Digits_In_Base(static_cast<uint64_t>(Watch.Address), _Field.Base());
    Size = std::clamp(Watch.Size, 1, Watch_Max_Size);
    Display = TWatch_Display::Other;
    // A Base found in Display_Bases picks its button; any other Base, such as 7, leaves Other.
    for (const TDisplay_Base& D : Display_Bases)
        if (D.Base == Watch.Base)
            Display = D.Display;
    // Only an unmatched base sets Other_Radix, clamped to the number range; a matched base keeps
    // the earlier Other_Radix.
    if (Display == TWatch_Display::Other)
        Other_Radix = std::clamp(Watch.Base, Lowest_Base, Highest_Base);
}

bool TNew_Watch_Model::Symbol(std::string& Name) const {
    if (_Context == nullptr || Address_Text.empty())
        return false;
    int64_t Value = 0;
    // As typed first, then as the assembler writes its symbols.
    for (const std::string& Candidate : {Address_Text, Edit(Address_Text, Edit_Upper)})
        if (_Context->Symbol_Value(Candidate, Value)) {
            // Name keeps the spelling that matched, so the later Symbol_Size and Symbol_Value
            // calls use it.
            Name = Candidate;
            return true;
        }
    return false;
}

void TNew_Watch_Model::Set_Address_Text(const std::string& Text) {
    Address_Text = Text;
    std::string Name;
    int32_t Symbol_Size = 0;
    // The size is taken only while the spin is enabled, so a float keeps its fixed size; a symbol
    // of size 0 becomes 1 through the clamp.
    if (Size_Enabled() && Symbol(Name) && _Context->Symbol_Size(Name, Symbol_Size))
        Size = std::clamp(Symbol_Size, 1, Watch_Max_Size);
}

void TNew_Watch_Model::Choose(TWatch_Display Chosen) {
    Display = Chosen;
    // Float_Size gives 0 for non-floats, so Size stays unchanged; choosing Double and then Decimal
    // leaves Size at 8 but enables the spin again.
    if (const int32_t Fixed = Float_Size(Chosen))
        Size = Fixed;
}

void TNew_Watch_Model::Set_Size(int32_t New_Size) {
    if (Size_Enabled())
        Size = std::clamp(New_Size, 1, Watch_Max_Size);
}

bool TNew_Watch_Model::Size_Enabled() const { return Float_Size(Display) == 0; }

TField_State TNew_Watch_Model::Check_Address(const std::string& Candidate) const {
    if (_Context == nullptr)
        return _Field.Check(TNumber_Field::Normalised(Candidate));
    // With symbols, the candidate is tried on a copy so the real text is untouched; it reads only
    // when the whole address resolves, otherwise it is Incomplete so typing can go on.
    TNew_Watch_Model Trial = *this;
    Trial.Address_Text = Candidate;
    return Trial.OK_Enabled() ? TField_State::Reads : TField_State::Incomplete;
}

bool TNew_Watch_Model::Address(int64_t& Value) const {
    if (Address_Text.empty())
        return false;
    std::string Name;
    if (Symbol(Name)) {
        int64_t Symbol_Value = 0;
        _Context->Symbol_Value(Name, Symbol_Value);
        // A symbol outside the bounds fails outright; it is never read as a number instead.
        if (_High >= _Low && (Symbol_Value < _Low || Symbol_Value > _High))
            return false;
        Value = Symbol_Value;
        return true;
    }
    // A number too long or too large for 64 bits does not read (never a silent 0).
    return _Field.Read(Address_Text, Value);
}

TWatch TNew_Watch_Model::Watch() const {
    TWatch W;
    // Address's result is not checked, which is why this must be called only when OK is enabled.
    Address(W.Address);
    W.Size = Size;
    // Other_Radix is the default, and a fixed button found in Display_Bases overrides it.
    W.Base = std::clamp(Other_Radix, Lowest_Base, Highest_Base);
    for (const TDisplay_Base& D : Display_Bases)
        if (D.Display == Display)
            W.Base = D.Base;
    return W;
}
