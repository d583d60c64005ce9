// Number reading for the memory dialogs, on top of the foundation's base conversion. Too many
// digits or too large a value is "does not read", never an exception.
#include "host/memory_view/Number_Field.h"

#include <cstring>

#include "foundation/Edit.h"
#include "foundation/Number_Base.h"

namespace {

// Letters accepted only when suffixes are on; the '.' is also in the set.
constexpr char Suffix_Letters[] = "HDBOQ.";

} // namespace

// Upper-casing lets lower-case digits and suffix letters read the same as capitals.
std::string TNumber_Field::Normalised(const std::string& Text) { return Edit(Text, Edit_Upper); }

bool TNumber_Field::Character_Allowed(char C) const {
    // The NUL test comes first because strchr finds the terminator, so '\0' would otherwise pass
    // as a suffix letter.
    if (C == '\0') return false;
    // With suffixes, an H may make any hexadecimal digit count.
    const int32_t Digit = Digit_Value(C);
    // With suffixes in base 8, '9' or 'F' still passes here, since a trailing H may make the
    // number hexadecimal.
    if (Digit >= 0 && (Digit < _Base || (_Options.Suffixes && Digit < 16))) return true;
    // Blanks are allowed only in lists, where they separate values, or where Read removes them.
    if (C == ' ') return _Options.List || _Options.Blanks_Ignored;
    return _Options.Suffixes && std::strchr(Suffix_Letters, C) != nullptr;
}

// Refused means some character can never belong; Incomplete means every character is allowed but
// the whole text does not read yet, such as an empty field without Empty_Is_Zero.
TField_State TNumber_Field::Check(const std::string& Text) const {
    for (char C : Text)
        if (!Character_Allowed(C)) return TField_State::Refused;
    bool Reads = false;
    if (_Options.List) {
        std::vector<int64_t> Values;
        Reads = Read_List(Text, Values);
    } else {
        int64_t Value = 0;
        Reads = Read(Text, Value);
    }
    return Reads ? TField_State::Reads : TField_State::Incomplete;
}

bool TNumber_Field::Read(const std::string& Text, int64_t& Value) const {
    const std::string Digits =
        Normalised(_Options.Blanks_Ignored ? Edit(Text, Edit_Remove_Blanks) : Text);
    int64_t V = 0;
    if (Digits.empty()) {
        if (!_Options.Empty_Is_Zero) return false;
    } else {
        try {
            int32_t Base = _Base;
            if (_Options.Suffixes) {
                // Translate_Value may take the base from a suffix; without suffixes, the digits
                // must be valid in the field's own base.
                if (!Translate_Value(Digits, Base, V)) return false;
            } else {
                if (!Valid_Base(Digits, Base)) return false;
                V = Cvtb_To_Int64(Base, Digits);
            }
        } catch (const ENumber_Error&) {
            return false; // too many digits or too large
        }
    }
    // The range check also applies to an empty field read as zero, so a minimum above 0 makes an
    // empty field fail.
    if (V < _Options.Minimum || V > _Options.Maximum) return false;
    Value = V;
    return true;
}

bool TNumber_Field::Read_List(const std::string& Text, std::vector<int64_t>& Values) const {
    Values.clear();
    // The edited text is split at each single space; each part is one number.
    const std::string Parts = Edit(Text, Edit_Trim_Compress);
    size_t Start = 0;
    while (Start < Parts.size()) {
        size_t End = Parts.find(' ', Start);
        if (End == std::string::npos) End = Parts.size();
        int64_t Value = 0;
        // Each part is read by a copy of this field with Empty_Is_Zero off, so an empty part fails
        // the whole list instead of reading as 0.
        TNumber_Field One(_Base, _Options);
        One._Options.Empty_Is_Zero = false;
        if (!One.Read(Parts.substr(Start, End - Start), Value)) return false;
        Values.push_back(Value);
        Start = End + 1;
    }
    // Text with no numbers at all does not read as a list.
    return !Values.empty();
}
