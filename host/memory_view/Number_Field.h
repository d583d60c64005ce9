// The validated number field shared by every memory dialog: which characters may be typed in
// the display base, and whether the text reads as 64-bit numbers. The dialogs' edit boxes
// refuse (with a beep) what Check calls Refused and keep OK disabled until it says Reads.
#pragma once
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

enum class TField_State {
    Refused,    // holds a character that may not be typed here
    Incomplete, // every character may stay, but the text does not read (yet)
    Reads,      // the text reads
};

struct TNumber_Field_Options {
    bool List = false;           // several numbers separated by blanks
    bool Suffixes = false;       // each number may end in a radix suffix (H, D, B, O, Q, .)
    bool Empty_Is_Zero = false;  // an empty text reads as 0
    bool Blanks_Ignored = false; // blanks are removed before reading
    int64_t Minimum = 0;
    int64_t Maximum = std::numeric_limits<int64_t>::max();
};

class TNumber_Field {
public:
    explicit TNumber_Field(int32_t Base = 10, TNumber_Field_Options Options = {})
        : _Base(Base), _Options(Options) {}

    void Set_Base(int32_t Base) { _Base = Base; }
    int32_t Base() const { return _Base; }
    const TNumber_Field_Options& Options() const { return _Options; }

    // The text as the field keeps it: letters a to z turned to upper case.
    static std::string Normalised(const std::string& Text);
    // Whether C (already normalised) may appear in the field: a digit of the base, a blank
    // where blanks separate or are ignored; where suffixes are allowed also a suffix letter
    // and any hexadecimal digit (an H suffix may follow).
    bool Character_Allowed(char C) const;
    // The state of a normalised text.
    TField_State Check(const std::string& Text) const;
    // One number: digits of the base (or a suffixed number), no more than fits a signed
    // 64-bit value, within Minimum..Maximum.
    bool Read(const std::string& Text, int64_t& Value) const;
    // A list: the text trimmed, blank runs compressed, split at blanks, every part one number;
    // at least one number.
    bool Read_List(const std::string& Text, std::vector<int64_t>& Values) const;

private:
    int32_t _Base;
    TNumber_Field_Options _Options;
};
