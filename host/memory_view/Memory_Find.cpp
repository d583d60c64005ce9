// The search walks the covered stretches in address order with a Knuth-Morris-Pratt matcher,
// so a mismatch after a partial match falls back to the longest prefix that still matches
// instead of starting over past it.
#include "host/memory_view/Memory_Find.h"

#include <algorithm>

#include "foundation/EBCDIC.h"

namespace {

uint8_t Upper(uint8_t C) { return C >= 'a' && C <= 'z' ? static_cast<uint8_t>(C - 32) : C; }

uint8_t Compared(uint8_t Byte, TFind_Compare Compare) {
    switch (Compare) {
    case TFind_Compare::Fold_Case: return Upper(Byte);
    case TFind_Compare::EBCDIC: return static_cast<uint8_t>(EBCDIC_Table()[Byte]);
    case TFind_Compare::Exact: break;
    }
    return Byte;
}

// For each prefix length, the length of its longest proper border.
std::vector<size_t> Borders(const std::vector<uint8_t>& P) {
    std::vector<size_t> Border(P.size(), 0);
    size_t K = 0;
    for (size_t I = 1; I < P.size(); ++I) {
        while (K > 0 && P[I] != P[K])
            K = Border[K - 1];
        if (P[I] == P[K]) ++K;
        Border[I] = K;
    }
    return Border;
}

} // namespace

TFind_Outcome Find_In_Memory(const TMemory_Space& Space, const std::vector<uint8_t>& Pattern,
                             TFind_Compare Compare, int64_t From, int64_t To, int64_t& Match,
                             const TFind_Progress& Keep_Going, int64_t Check_Interval) {
    if (Pattern.empty()) return TFind_Outcome::Empty_Pattern;
    if (From > To) return TFind_Outcome::Nothing_Found;

    std::vector<uint8_t> P = Pattern;
    if (Compare == TFind_Compare::Fold_Case)
        for (uint8_t& C : P)
            C = Upper(C);
    const std::vector<size_t> Border = Borders(P);

    // The covered stretches within From..To, for the walk and for the progress fraction.
    std::vector<TAddress_Range> Stretches;
    long double Total = 0;
    for (int64_t At = From;;) {
        TAddress_Range R;
        if (!Space.Next_Covered(At, R) || R.Low > To) break;
        R.High = std::min(R.High, To);
        Stretches.push_back(R);
        Total += static_cast<long double>(R.High) - static_cast<long double>(R.Low) + 1;
        if (R.High >= To) break;
        At = R.High + 1;
    }

    const int64_t Interval = std::max<int64_t>(Check_Interval, 1);
    long double Done = 0;
    int64_t Since_Check = 0;
    size_t K = 0; // pattern bytes matched so far
    for (size_t S = 0; S < Stretches.size(); ++S) {
        const TAddress_Range& R = Stretches[S];
        if (S > 0 && Stretches[S - 1].High + 1 != R.Low) K = 0; // a gap: no match runs across it
        for (int64_t A = R.Low;; ++A) {
            uint8_t Byte = 0;
            if (!Space.Examine_Memory(A, Byte)) {
                K = 0;
            } else {
                const uint8_t C = Compared(Byte, Compare);
                while (K > 0 && C != P[K])
                    K = Border[K - 1];
                if (C == P[K]) ++K;
                if (K == P.size()) {
                    Match = A - static_cast<int64_t>(P.size() - 1);
                    return TFind_Outcome::Found;
                }
            }
            Done += 1;
            if (++Since_Check >= Interval) {
                Since_Check = 0;
                if (Keep_Going && !Keep_Going(static_cast<double>(Done / Total)))
                    return TFind_Outcome::Stopped;
            }
            if (A == R.High) break;
        }
    }
    return TFind_Outcome::Nothing_Found;
}
