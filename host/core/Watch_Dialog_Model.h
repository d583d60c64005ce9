// The rules of the "Enter watch" dialog, kept apart from its widgets: the address (a number in
// the display base or a symbol of the last assembly) within the memory bounds, the size, and
// the display choice.
#pragma once
#include <cstdint>
#include <string>

#include "host/core/Watches.h"
#include "host/memory_view/Number_Field.h"

class TAssembler_Context;

// The dialog's "Display as:" buttons.
enum class TWatch_Display {
    Binary,
    Octal,
    Decimal,
    Hexadecimal,
    Other,
    ASCII,
    EBCDIC,
    Radix50,
    Single,
    Double,
    Extended
};

class TNew_Watch_Model {
public:
    // A fresh dialog for a new watch: the address read in Address_Base, accepted from Low to
    // High (any address when High is below Low), symbols from Context (null: none).
    void Open(int32_t Address_Base, int64_t Low, int64_t High, TAssembler_Context* Context);
    // Shows an existing watch: its address in the base, its size and its display choice.
    void Fill(const TWatch& Watch);

    // The address text changed: a symbol that has a size gives the size (0 counts as 1).
    void Set_Address_Text(const std::string& Text);
    // A display button was chosen: the floats fix the size at 4, 8 or 10.
    void Choose(TWatch_Display Display);
    // The size spin: 1..65535, ignored while a float is chosen.
    void Set_Size(int32_t Size);
    bool Size_Enabled() const;

    // What the address field accepts while typing: with symbols anything (a symbol may be
    // on its way), else only digits of the base.
    TField_State Check_Address(const std::string& Candidate) const;
    // The address: the symbol's value or the number; false when neither reads or it lies
    // outside the bounds.
    bool Address(int64_t& Value) const;
    bool OK_Enabled() const {
        int64_t Value = 0;
        return Address(Value);
    }
    // The watch the dialog describes (call when OK is enabled).
    TWatch Watch() const;

    int32_t Address_Base() const { return _Field.Base(); }
    bool Has_Symbols() const { return _Context != nullptr; }

    std::string Address_Text;
    int32_t Size = 1;
    TWatch_Display Display = TWatch_Display::Decimal;
    int32_t Other_Radix = 10; // the "Other:" spin, 2..49

private:
    bool Symbol(std::string& Name) const;

    TNumber_Field _Field;
    int64_t _Low = 0;
    int64_t _High = -1;
    TAssembler_Context* _Context = nullptr;
};
