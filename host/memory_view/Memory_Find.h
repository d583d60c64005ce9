// Searching emulated memory for a byte pattern or text. Only addresses that a memory
// component declares are visited, so a search over the whole 64-bit range ends as soon as
// the components' ranges are done; a progress callback may stop it.
#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "host/memory_view/Memory_Space.h"

// How a memory byte is compared with a pattern byte.
enum class TFind_Compare {
    Exact,     // byte for byte
    Fold_Case, // a to z read as A to Z on both sides
    EBCDIC,    // the byte's EBCDIC character (as the EBCDIC column shows it) against the text
};

enum class TFind_Outcome { Found, Nothing_Found, Stopped, Empty_Pattern };

// Told the fraction done (0 to 1) now and then; answering false stops the search.
using TFind_Progress = std::function<bool(double Fraction)>;

// Looks for Pattern in the covered addresses from From to To (inclusive). A match never
// spans a gap in the covered addresses or a byte nothing answered for, and matches that
// overlap a failed partial match are found (41 42 in 41 41 42). On Found, Match is the
// address of the match's first byte. Keep_Going is asked after every Check_Interval bytes.
TFind_Outcome Find_In_Memory(const TMemory_Space& Space, const std::vector<uint8_t>& Pattern,
                             TFind_Compare Compare, int64_t From, int64_t To, int64_t& Match,
                             const TFind_Progress& Keep_Going = {}, int64_t Check_Interval = 65536);
