// The unified error code: who speaks (facility) and what happened (code).
// Returned by value across every library boundary; Code 0 is success.
#pragma once
#include <cstdint>

struct tUEC {
    int32_t Facility;
    int32_t Code;
};

inline constexpr bool Succeeded(tUEC e) { return e.Code == 0; }
inline constexpr tUEC Success_UEC() { return tUEC{0, 0}; }
