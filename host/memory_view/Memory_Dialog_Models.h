// The rules of the memory view's four dialogs ("Choose radix", "Goto Address", "Find data",
// "Modify Memory"), kept apart from their widgets: what each field accepts while typing, when
// OK is enabled, and what OK produces. All numbers are read in the view's number base through
// the shared TNumber_Field, as 64-bit values.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "host/memory_view/Memory_Find.h"
#include "host/memory_view/Memory_Modify.h"
#include "host/memory_view/Memory_Space.h"
#include "host/memory_view/Number_Field.h"

// "Choose radix": a decimal value from 2 to 49.
class TChoose_Radix_Model {
public:
    TNumber_Field Field{10, {.Minimum = 2, .Maximum = 49}};
    std::string Text;

    // Presets the current base (10 when the Radix-50 view is shown).
    void Open(int32_t Current_Base);
    bool OK_Enabled() const { return Field.Check(Text) == TField_State::Reads; }
    // The chosen radix; 0 when the text does not read.
    int32_t Radix() const;
};

// "Goto Address": one address in the number base; an empty text goes to address 0. The
// addresses gone to are kept for the combo box until the base changes.
class TGoto_Model {
public:
    TNumber_Field Field{10, {.Empty_Is_Zero = true}};
    std::string Text;

    // Sets the base; a different base than before clears the history and the text.
    void Open(int32_t Base);
    bool OK_Enabled() const { return Field.Check(Text) == TField_State::Reads; }
    // OK: the address, with the text added to the history when it is not there yet.
    bool Accept(int64_t& Address);
    const std::vector<std::string>& History() const { return _History; }

private:
    std::vector<std::string> _History;
};

enum class TFind_Mode { Bytes, Literal_Text };

// "Find data": byte values separated by blanks, or literal text.
class TFind_Model {
public:
    TNumber_Field Field{10, {.List = true}};
    std::string Text;
    TFind_Mode Mode = TFind_Mode::Bytes;
    bool Case_Sensitive = false;
    bool Little_Endian = true;

    void Open(int32_t Base) { Field.Set_Base(Base); }
    // Bytes: a literal text is replaced by the codes of its characters, each written in the
    // base and followed by a blank. Literal text: the text stays as it is.
    void Select_Bytes();
    void Select_Literal() { Mode = TFind_Mode::Literal_Text; }
    bool Case_Sensitive_Enabled() const { return Mode == TFind_Mode::Literal_Text; }
    bool Little_Endian_Enabled() const { return Mode == TFind_Mode::Bytes; }
    // The edit box's check: byte values in the base, or any text.
    TField_State Check(const std::string& Candidate) const;
    bool OK_Enabled() const { return Check(Text) == TField_State::Reads; }
    // The bytes to look for. Each value gives its bytes from the lowest up to the highest
    // non-zero one (0 gives one zero byte), in that order with Little_Endian, else reversed.
    // Literal text is the text itself, upper-cased unless Case_Sensitive.
    bool Pattern(std::vector<uint8_t>& Bytes) const;
    // The comparison for the character column shown: literal text is matched against the
    // EBCDIC characters while the column shows EBCDIC, case folded unless Case_Sensitive.
    TFind_Compare Compare(int32_t Text_Column) const;
};

// "Modify Memory": an address (radix suffixes allowed, blanks ignored) and data, either
// values separated by blanks (each with its own suffix) or literal text.
class TModify_Model {
public:
    TNumber_Field Address_Field{10, {.Suffixes = true, .Blanks_Ignored = true}};
    TNumber_Field Data_Field{10, {.List = true, .Suffixes = true}};
    std::string Address_Text = "0";
    std::string Data_Text;
    bool Literal = false;

    // Sets the base and puts the byte at the dialog's address, written in the base, into
    // Data. An address text that does not read in the new base is rewritten from the address
    // used last.
    void Open(int32_t Base, const TMemory_Space& Space);
    TField_State Check_Address(const std::string& Candidate) const {
        return Address_Field.Check(Candidate);
    }
    TField_State Check_Data(const std::string& Candidate) const;
    bool OK_Enabled() const;
    bool Address(int64_t& Value) const { return Address_Field.Read(Address_Text, Value); }
    // The bytes Data stands for: the characters of a literal text, or each value's bytes.
    bool Data_Bytes(std::vector<uint8_t>& Bytes) const;
    // OK: deposits the bytes from the address on and keeps the address for the next opening.
    // Nothing is deposited unless OK is enabled.
    std::vector<TDeposit_Failure> Apply(const TMemory_Space& Space);

private:
    int64_t _Address = 0;
};
