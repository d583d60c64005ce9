// Character-set files from arbitrary text: reading never fails, keeps its limits (256 glyphs,
// 64 rows, 20 messages and a closing count) and always gives something drawable.
#include <string_view>

#include "Fuzz_Support.h"
#include "util/Character_Set_File.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
    const std::string_view Text(reinterpret_cast<const char*>(Data), Size);
    const TCharacter_Set_Load Load = Parse_Character_Set(Text, "fuzz.c");
    const TCharacter_Set_Data& Set = Load.Data;
    fuzz::Expect(Set.Width >= 1 && Set.Width <= 8, "the width is outside 1 to 8");
    fuzz::Expect(Set.Height >= 1 && Set.Height <= int32_t(Character_Set_Max_Rows),
                 "the height is outside 1 to 64");
    fuzz::Expect(Load.Messages.size() <= 21, "more messages than the limit");
    bool Any_Rows = false;
    for (const auto& Glyph : Set.Glyphs) {
        if (!Glyph) continue;
        fuzz::Expect(Glyph->size() <= Character_Set_Max_Rows, "a glyph has more than 64 rows");
        Any_Rows = Any_Rows || !Glyph->empty();
    }
    fuzz::Expect(Any_Rows, "nothing drawable");
    return 0;
}
