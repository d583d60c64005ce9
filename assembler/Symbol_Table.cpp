// Symbol table: nested levels of hash maps with a one-entry cache of the
// symbol found or added last.
#include "assembler/Symbol_Table.h"

#include <algorithm>

namespace {

// Upper bound for Set_Max_Symbol_Length and the size of the stack buffers Normalise writes into.
// The normalised length never exceeds the clamped maximum, so 255 bytes always suffice.
constexpr int32_t Longest_Name = 255;

// Callers use this to send a plain name down the exact path even when wildcards were requested, so
// the cached symbol can still answer it.
bool Has_Wildcards(std::string_view S) { return S.find_first_of("?*") != std::string_view::npos; }

// One part (name or extension) of a pattern against one part of a name.
bool Part_Matches(std::string_view P, std::string_view N) {
    // A "*" is a wildcard only in the last position of the pattern; anywhere else it is compared
    // as a literal character. For example, "AB*" matches "ABCD" at I == 2, while "A?" against "A"
    // fails at I == 1.
    for (size_t I = 0; I < P.size(); ++I) {
        if (P[I] == '*' && I + 1 == P.size()) return true;
        if (I >= N.size()) return false;
        if (P[I] != '?' && P[I] != N[I]) return false;
    }
    // Without a trailing star the lengths must agree, so "A?" matches "AB" but not "ABC".
    return P.size() == N.size();
}

// The extension keeps its dot, and a name without a dot gets "." as its extension. So the pattern
// "LAB*" (extension ".") rejects "LAB.X" (extension ".X"), while ".*" in a pattern accepts a bare
// ".".
void Split_Extension(std::string_view S, std::string_view& Base, std::string_view& Ext) {
    // Only the last dot splits, so "A.B.C" has base "A.B" and extension ".C".
    size_t Dot = S.rfind('.');
    if (Dot == std::string_view::npos) {
        Base = S;
        Ext = ".";
    } else {
        Base = S.substr(0, Dot);
        Ext = S.substr(Dot);
    }
}

} // namespace

bool Symbol_Pattern_Matches(std::string_view Pattern, std::string_view Name) {
    std::string_view PB, PE, NB, NE;
    Split_Extension(Pattern, PB, PE);
    Split_Extension(Name, NB, NE);
    return Part_Matches(PB, NB) && Part_Matches(PE, NE);
}

TSymbol_Table::TSymbol_Table(TSymbol_Deletion_Logger* Delete_Logger)
    : _Delete_Logger(Delete_Logger) {}

TSymbol_Table::~TSymbol_Table() { Clear(); }

void TSymbol_Table::Set_Max_Symbol_Length(int32_t Value) {
    _Max_Symbol_Length = std::clamp(Value, 1, Longest_Name);
}

// Cuts the name to its significant length and, unless case matters,
// upper-cases its ASCII letters. Buffer holds at least Longest_Name bytes.
std::string_view TSymbol_Table::Normalise(std::string_view Sym, char* Buffer) const {
    // Names are cut to the significant length, so two names that differ only beyond it are one
    // symbol. At the default of 16, names sharing their first 16 characters collide.
    size_t Length = std::min(Sym.size(), static_cast<size_t>(_Max_Symbol_Length));
    // The returned view points either into the caller's Sym or into Buffer, so it is only usable
    // while both live.
    if (_Case_Sensitive) return Sym.substr(0, Length);
    for (size_t I = 0; I < Length; ++I) {
        char C = Sym[I];
        Buffer[I] = (C >= 'a' && C <= 'z') ? static_cast<char>(C - 32) : C;
    }
    return std::string_view(Buffer, Length);
}

const std::vector<TSymbol_Table::tItem*>& TSymbol_Table::In_Order(tLevel& Level) {
    // Add and Delete clear Sorted_Valid. The map keeps its nodes in place when it rehashes, so the
    // stored pointers only need rebuilding after an insert or erase.
    if (!Level.Sorted_Valid) {
        Level.Sorted.clear();
        Level.Sorted.reserve(Level.Map.size());
        for (tItem& Item : Level.Map)
            Level.Sorted.push_back(&Item);
        std::sort(Level.Sorted.begin(), Level.Sorted.end(),
                  [](const tItem* A, const tItem* B) { return A->first < B->first; });
        Level.Sorted_Valid = true;
    }
    return Level.Sorted;
}

TSymbol_Table::tItem* TSymbol_Table::Match_In_Level(size_t Level, std::string_view Name,
                                                    bool Wildcards) {
    tLevel& L = _Root[Level];
    if (!Wildcards) {
        // The cached symbol is only compared when it lies in the level being searched. _Last_Level
        // >= 0 implies _Last_Symbol is set.
        if (_Last_Level == static_cast<int32_t>(Level) && _Last_Symbol->first == Name)
            return _Last_Symbol;
        auto It = L.Map.find(Name);
        return It == L.Map.end() ? nullptr : &*It;
    }
    // No shortcut through the cached symbol here: the answer to a pattern
    // depends on the table alone, not on what was looked up before.
    // The characters before the first wildcard of the name part are fixed:
    // every match begins with them, so only that range of the level is walked.
    size_t Fixed = std::min(Name.find_first_of("?*"), Name.rfind('.'));
    // The prefix also stops at the last dot. For the pattern "AB.*", the name "AB" matches (its
    // extension "." fits ".*") but does not begin with "AB.", so the prefix must be "AB".
    std::string_view Prefix = Name.substr(0, Fixed);
    const auto& Order = In_Order(L);
    // This finds the first name not below the prefix in the level's sorted order.
    auto It = std::lower_bound(Order.begin(), Order.end(), Prefix,
                               [](const tItem* A, std::string_view P) { return A->first < P; });
    for (; It != Order.end(); ++It) {
        // Names are sorted, so once one no longer begins with the prefix, none after it can.
        if ((*It)->first.compare(0, Prefix.size(), Prefix) != 0) break;
        if (Symbol_Pattern_Matches(Name, (*It)->first)) return *It;
    }
    return nullptr;
}

TSymbol_Entry* TSymbol_Table::Locate(std::string_view Sym, bool Wildcards) {
    char Buffer[Longest_Name];
    std::string_view Name = Normalise(Sym, Buffer);
    Wildcards = Wildcards && Has_Wildcards(Name);
    // Levels are searched from the innermost (last) to level 0. An inner definition hides an outer
    // one of the same name.
    for (size_t Level = _Root.size(); Level-- > 0;) {
        if (_Root[Level].Map.empty()) continue;
        if (tItem* Item = Match_In_Level(Level, Name, Wildcards)) {
            // A hit becomes the cached symbol, which both speeds a repeated exact lookup and sets
            // where Find_Next continues.
            _Last_Level = static_cast<int32_t>(Level);
            _Last_Symbol = Item;
            return &Item->second;
        }
    }
    return nullptr;
}

int32_t TSymbol_Table::Add(std::string_view Sym, int64_t Addr, int32_t Flg, int32_t D_T,
                           int32_t Siz, void* Dat) {
    if (_Root.empty()) _Root.emplace_back();
    char Buffer[Longest_Name];
    std::string_view Name = Normalise(Sym, Buffer);
    tLevel& Level = _Root.back();
    // try_emplace leaves an existing entry alone. The key is an owned string inside the map node,
    // which is why E.Name may point at it for the entry's whole life.
    auto [It, Inserted] = Level.Map.try_emplace(std::string(Name));
    // The cache is left unchanged on a duplicate.
    if (!Inserted) return SymbolErr_Multiply_Defined;
    Level.Sorted_Valid = false;
    TSymbol_Entry& E = It->second;
    E.Name = &It->first;
    E.Address = Addr;
    E.Flags = Flg;
    E.Data_Type = D_T;
    E.Size = Siz;
    E.Data = Dat;
    _Last_Level = static_cast<int32_t>(_Root.size() - 1);
    _Last_Symbol = &*It;
    return SymbolErr_Success;
}

TSymbol_Entry* TSymbol_Table::Find_Entry(std::string_view Sym, bool Wildcards) {
    return Locate(Sym, Wildcards);
}

int32_t TSymbol_Table::Find(std::string_view Sym, int64_t& Addr, int32_t& Flg, int32_t& D_T,
                            int32_t& Siz, void*& Dat, bool Wildcards) {
    TSymbol_Entry* E = Locate(Sym, Wildcards);
    if (!E) return SymbolErr_Undefined_Reference;
    Addr = E->Address;
    Flg = E->Flags;
    D_T = E->Data_Type;
    Siz = E->Size;
    Dat = E->Data;
    return SymbolErr_Success;
}

int32_t TSymbol_Table::Find_Next(int64_t& Addr, int32_t& Flg, int32_t& D_T, int32_t& Siz,
                                 void*& Dat) {
    tItem* Next = nullptr;
    // With a cached symbol, the next name strictly greater than it in the same level is taken.
    // Outer levels are never entered, and at the end the cache stays put, so repeated calls keep
    // returning SymbolErr_No_More_Matches.
    if (_Last_Level >= 0) {
        const auto& Order = In_Order(_Root[_Last_Level]);
        auto It =
            std::upper_bound(Order.begin(), Order.end(), _Last_Symbol,
                             [](const tItem* A, const tItem* B) { return A->first < B->first; });
        if (It == Order.end()) return SymbolErr_No_More_Matches;
        Next = *It;
    } else {
        // With no cache (at the start, or after Delete or popping the cached level), the walk
        // restarts at the first name of the innermost non-empty level.
        size_t Level = _Root.size();
        while (Level > 0 && _Root[Level - 1].Map.empty())
            --Level;
        if (Level == 0) return SymbolErr_No_More_Matches;
        _Last_Level = static_cast<int32_t>(Level - 1);
        Next = In_Order(_Root[Level - 1]).front();
    }
    _Last_Symbol = Next;
    const TSymbol_Entry& E = Next->second;
    Addr = E.Address;
    Flg = E.Flags;
    D_T = E.Data_Type;
    Siz = E.Size;
    Dat = E.Data;
    return SymbolErr_Success;
}

// Only the attributes change. The entry keeps its name and its place in the level.
int32_t TSymbol_Table::Modify(std::string_view Sym, int64_t Addr, int32_t Flg, int32_t D_T,
                              int32_t Siz, void* Dat, bool Wildcards) {
    TSymbol_Entry* E = Locate(Sym, Wildcards);
    if (!E) return SymbolErr_Undefined_Reference;
    E->Address = Addr;
    E->Flags = Flg;
    E->Data_Type = D_T;
    E->Size = Siz;
    E->Data = Dat;
    return SymbolErr_Success;
}

void TSymbol_Table::Delete(std::string_view Sym, bool Wildcards) {
    // Unlike Find, only the innermost non-empty level is searched, so a symbol defined only in an
    // outer level is not removed.
    size_t Level = _Root.size();
    while (Level > 0 && _Root[Level - 1].Map.empty())
        --Level;
    if (Level == 0) return;
    --Level;
    char Buffer[Longest_Name];
    std::string_view Name = Normalise(Sym, Buffer);
    tItem* Item = Match_In_Level(Level, Name, Wildcards && Has_Wildcards(Name));
    if (!Item) return;
    // The logger is called before the erase, while the entry is still valid.
    if (_Delete_Logger) _Delete_Logger->Deletion_Notification(Item->second);
    tMap& Map = _Root[Level].Map;
    Map.erase(Map.find(std::string_view(Item->first)));
    _Root[Level].Sorted_Valid = false;
    // The cache is dropped even when it pointed at another entry, so the next Find_Next starts
    // over.
    Forget_Last();
}

void TSymbol_Table::Push_Level() { _Root.emplace_back(); }

void TSymbol_Table::Pop_Level() {
    if (_Root.empty()) return;
    if (_Delete_Logger)
        for (auto& [Name, Entry] : _Root.back().Map)
            _Delete_Logger->Deletion_Notification(Entry);
    // The cache is dropped only when it points into the level being freed. Entries of the other
    // levels stay valid because the deque does not move them.
    if (_Last_Level == static_cast<int32_t>(_Root.size() - 1)) Forget_Last();
    _Root.pop_back();
}

void TSymbol_Table::Clear() {
    // Popping one level at a time means the logger hears of every entry, innermost level first.
    while (!_Root.empty())
        Pop_Level();
}

const char* TSymbol_Table::ERT(int32_t Code) {
    switch (Code) {
    case SymbolErr_Success: return "Success";
    case SymbolErr_Invalid_Symbol_Name: return "?Invalid symbol name";
    case SymbolErr_Reserved_Name: return "?Reserved name";
    case SymbolErr_Multiply_Defined: return "?Multiply defined symbol";
    case SymbolErr_Undefined_Reference: return "?Undefined reference";
    case SymbolErr_No_More_Matches: return "?No more matches";
    default: return "?Unknown symbol error";
    }
}
