// Runs of access modes: split on Set, merged again where neighbours agree.
#include "Access_Map.h"

#include <algorithm>
#include <iterator>

TAccess_Map::TAccess_Map(int64_t Low, int64_t High, int32_t Mode) : _Low(Low), _High(High) {
    // The map starts as a single run at Low, so Uniform holds until a Set differs.
    _Runs.emplace(Low, Mode);
}

int32_t TAccess_Map::Get(int64_t Address) const {
    // upper_bound finds the first run starting after Address, so the run before it holds Address.
    // Addresses above High read the last run's mode.
    auto Run = _Runs.upper_bound(Address);
    if (Run == _Runs.begin()) return 0; // below the range
    return std::prev(Run)->second;
}

int32_t TAccess_Map::All_Of(int64_t First, int64_t Last) const {
    int32_t Mode = Get(First);
    // Only bits set in every overlapping run survive: runs of mode 7 and 5 give 5.
    for (auto Run = _Runs.upper_bound(First); Run != _Runs.end() && Run->first <= Last; ++Run)
        Mode &= Run->second;
    return Mode;
}

void TAccess_Map::Set(int64_t First, int64_t Last, int32_t Mode) {
    if (First > Last || First < _Low || Last > _High) return;
    // Split so that runs start at First and right after Last (keeping the mode found there).
    const int32_t After = Last < _High ? Get(Last + 1) : 0;
    if (Last < _High) _Runs.insert_or_assign(Last + 1, After);
    auto From = _Runs.lower_bound(First);
    auto To = Last < _High ? _Runs.find(Last + 1) : _Runs.end();
    _Runs.erase(From, To);
    _Runs[First] = Mode;
    // Both new boundaries are checked, so a run equal to its neighbour fuses with it again.
    // Setting the middle run back to 7 leaves one run.
    Merge_Around(First);
    if (Last < _High) Merge_Around(Last + 1);
}

void TAccess_Map::Merge_Around(int64_t Address) {
    auto Run = _Runs.find(Address);
    if (Run == _Runs.end() || Run == _Runs.begin()) return;
    if (std::prev(Run)->second == Run->second) _Runs.erase(Run);
}

TAccess_Map TAccess_Map::Moved_To(int64_t Low, int64_t High, int32_t Mode) const {
    TAccess_Map Result(Low, High, Mode);
    for (auto Run = _Runs.begin(); Run != _Runs.end(); ++Run) {
        const auto Next = std::next(Run);
        const int64_t First = Run->first;
        const int64_t Last = Next == _Runs.end() ? _High : Next->first - 1;
        // Each run ends just before the next one starts, or at _High if it is last. Runs outside
        // the new range are skipped and the rest are clipped to it.
        if (Last < Low || First > High) continue;
        Result.Set(std::max(First, Low), std::min(Last, High), Run->second);
    }
    return Result;
}

std::vector<std::pair<int64_t, int32_t>> TAccess_Map::Runs() const {
    return {_Runs.begin(), _Runs.end()};
}

bool TAccess_Map::Set_Runs(int64_t Low, int64_t High,
                           const std::vector<std::pair<int64_t, int32_t>>& Runs) {
    // All checks come before any member is assigned, so a false return leaves the map as it was.
    if (Low > High || Runs.empty() || Runs.front().first != Low) return false;
    for (size_t I = 1; I < Runs.size(); ++I)
        if (Runs[I].first <= Runs[I - 1].first || Runs[I].first > High) return false;
    std::map<int64_t, int32_t> New_Runs(Runs.begin(), Runs.end());
    _Low = Low;
    _High = High;
    _Runs = std::move(New_Runs);
    // Neighbours with one mode become one run, so Uniform stays exact.
    for (auto Run = std::next(_Runs.begin()); Run != _Runs.end();) {
        if (std::prev(Run)->second == Run->second)
            Run = _Runs.erase(Run);
        else
            ++Run;
    }
    return true;
}
