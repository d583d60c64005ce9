// Access modes of the default memory over sub-ranges (so part of it can be ROM): an ordered
// map from the first address of each run to its mode. A memory with one mode everywhere is
// Uniform, which lets the byte path check the mode once instead of per access.
#pragma once
#include <cstdint>
#include <map>
#include <utility>
#include <vector>

class TAccess_Map {
public:
    // One mode (Access_All by default) for Low .. High.
    TAccess_Map(int64_t Low = 0, int64_t High = 0xFFFF, int32_t Mode = 7);

    int32_t Get(int64_t Address) const;
    // Sets First .. Last (inside the range) to Mode.
    void Set(int64_t First, int64_t Last, int32_t Mode);
    // The modes of the runs overlapping First .. Last, ORed and ANDed together.
    int32_t All_Of(int64_t First, int64_t Last) const;

    bool Uniform() const { return _Runs.size() == 1; }
    int32_t Uniform_Mode() const { return _Runs.begin()->second; }

    // The same runs clipped to a new range; addresses the old range did not cover get Mode.
    TAccess_Map Moved_To(int64_t Low, int64_t High, int32_t Mode = 7) const;

    // The runs as (first address, mode), in ascending order; the first starts at Low.
    std::vector<std::pair<int64_t, int32_t>> Runs() const;
    // Rebuilds from Runs(); false (nothing changed) unless the runs start at Low and rise
    // strictly inside Low .. High.
    bool Set_Runs(int64_t Low, int64_t High, const std::vector<std::pair<int64_t, int32_t>>& Runs);

    int64_t Low() const { return _Low; }
    int64_t High() const { return _High; }

private:
    void Merge_Around(int64_t Address);

    int64_t _Low, _High;
    std::map<int64_t, int32_t> _Runs;
};
