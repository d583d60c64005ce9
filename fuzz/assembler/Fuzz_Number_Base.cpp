// Fuzz target: number conversion over arbitrary text and bases (digit strings between bases,
// numbers with a radix suffix, register-width padding, Radix-50 packing and the string
// normaliser). The first bytes pick the bases and options, the rest is the text.
#include <cstddef>
#include <cstdint>
#include <string>

#include "foundation/Edit.h"
#include "foundation/Number_Base.h"
#include "foundation/Radix50.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
    if (Size < 4 || Size > 1024) return 0;
    const int32_t Base1 = static_cast<int8_t>(Data[0]);
    const int32_t Base2 = static_cast<int8_t>(Data[1]);
    const int32_t Options = (Data[2] | (Data[3] << 8)) * 5;
    const std::string Text(reinterpret_cast<const char*>(Data + 4), Size - 4);

    try { Cvtb(Base1, Base2, Text); } catch (const ENumber_Error&) {}
    try { Cvtb_To_Int64(Base1, Text); } catch (const ENumber_Error&) {}
    Valid_Base(Text, Base1);
    try {
        int32_t Base = Base1;
        int64_t Value = 0;
        if (Translate_Value(Text, Base, Value)) {
            Digits_In_Base(static_cast<uint64_t>(Value), Base < 2 || Base > 49 ? 10 : Base);
            Num1(static_cast<double>(Value));
        }
    } catch (const ENumber_Error&) {}
    try { Number_Format(Base1, Base2, Text); } catch (const ENumber_Error&) {}
    if (Base1 >= Lowest_Base && Base1 <= Highest_Base) {
        uint64_t V = 0;
        for (size_t I = 0; I < 8 && I + 4 < Size; ++I)
            V = (V << 8) | Data[4 + I];
        Digits_In_Base(V, Base1);
        long double X;
        double D;
        static_assert(sizeof D == 8);
        __builtin_memcpy(&D, &V, sizeof D);
        X = D;
        Num1(D);
        Num2(X);
        Rad(static_cast<int64_t>(V));
    }
    Rad50(Text);
    ASCII_To_RAD(Text);
    Valid_Radix50(Text);
    Edit(Text, Options & Edit_All);
    return 0;
}
