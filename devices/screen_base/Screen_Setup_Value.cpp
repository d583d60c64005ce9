// Reading a screen's set-up value.
#include "Screen_Setup_Value.h"

#include <string>

#include "foundation/Edit.h"
#include "foundation/Number_Base.h"

bool Read_Setup_Value(std::string_view Text, int64_t& Value) {
    std::string Digits = Edit(std::string(Text), Edit_All);
    int32_t Base = 16;
    // A trailing "." selects decimal and is dropped: "10." gives 10, while "10" gives 16.
    if (!Digits.empty() && Digits.back() == '.') {
        Base = 10;
        Digits.pop_back();
    }
    uint64_t Result = 0;
    // The limit is UINT64_MAX; the cast then turns the top half of that range into negative
    // values.
    if (!Digits_Value(Digits, Base, UINT64_MAX, Result)) return false;
    Value = int64_t(Result);
    return true;
}
