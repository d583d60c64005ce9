// Readable names for the cases of parameterised tests: the case's index and a text that says
// what it is, so a listing reads "Cases/Suite.Test/3_1FH" and not a dump of the case's bytes.
//
//   INSTANTIATE_TEST_SUITE_P(Cases, My_Suite, testing::Values(...),
//                            [](const auto& I) { return Case_Name(I.index, I.param.Text); });
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

// Index, then Text with letters and digits kept and every other run of characters one "_";
// at most 40 characters of Text. Unique because of the index.
inline std::string Case_Name(size_t Index, std::string_view Text) {
    std::string Name = std::to_string(Index);
    bool Gap = true;
    size_t Kept = 0;
    for (char C : Text) {
        if (Kept >= 40) break;
        const bool Keep =
            (C >= 'A' && C <= 'Z') || (C >= 'a' && C <= 'z') || (C >= '0' && C <= '9');
        if (Keep) {
            if (Gap) Name += '_';
            Name += C;
            ++Kept;
        }
        Gap = !Keep;
    }
    return Name;
}
