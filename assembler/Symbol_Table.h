// The symbol table of one assembly: names with a 64-bit value, three
// attribute words and an opaque data pointer, kept in nested levels (scopes)
// that are searched from the innermost outward.
#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// Result codes of the table's operations (texts from TSymbol_Table::ERT).
enum : int32_t {
    SymbolErr_Success = 0,
    SymbolErr_Invalid_Symbol_Name = 1, // reported by callers
    SymbolErr_Reserved_Name = 2,       // reported by callers
    SymbolErr_Multiply_Defined = 3,
    SymbolErr_Undefined_Reference = 4,
    SymbolErr_No_More_Matches = 5,
};

// One symbol. The table allocates and frees entries; Data is the caller's
// and never touched. Name points at the normalised name the entry is filed
// under and lives as long as the entry.
struct TSymbol_Entry {
    const std::string* Name = nullptr;
    int64_t Address = 0;
    int32_t Flags = 0;
    int32_t Data_Type = 0;
    int32_t Size = 0;
    void* Data = nullptr;
};

// Told about every entry just before the table frees it.
class TSymbol_Deletion_Logger {
public:
    virtual void Deletion_Notification(TSymbol_Entry& Entry) = 0;

protected:
    ~TSymbol_Deletion_Logger() = default;
};

class TSymbol_Table {
public:
    explicit TSymbol_Table(TSymbol_Deletion_Logger* Delete_Logger = nullptr);
    virtual ~TSymbol_Table();
    TSymbol_Table(const TSymbol_Table&) = delete;
    TSymbol_Table& operator=(const TSymbol_Table&) = delete;

    // Defines a symbol in the innermost level (level 0 is created on first
    // use). A name already in that level gives SymbolErr_Multiply_Defined
    // and leaves the existing entry untouched.
    virtual int32_t Add(std::string_view Sym, int64_t Addr, int32_t Flg, int32_t D_T, int32_t Siz,
                        void* Dat);

    // Looks a symbol up, innermost level first. Names are matched exactly
    // unless Wildcards is true: then Sym is a pattern where "?" matches any
    // one character and a final "*" any rest, with the part before the last
    // "." and the part from it compared separately; the first matching name
    // of a level in name order wins. The out arguments change only on
    // success.
    virtual int32_t Find(std::string_view Sym, int64_t& Addr, int32_t& Flg, int32_t& D_T,
                         int32_t& Siz, void*& Dat, bool Wildcards = false);

    // The symbol after the one found or added last, in name order within
    // its level; without such a symbol, the first of the innermost
    // non-empty level. SymbolErr_No_More_Matches at the end of the level.
    virtual int32_t Find_Next(int64_t& Addr, int32_t& Flg, int32_t& D_T, int32_t& Siz, void*& Dat);

    // Replaces value and attributes of a known symbol (found as by Find).
    virtual int32_t Modify(std::string_view Sym, int64_t Addr, int32_t Flg, int32_t D_T,
                           int32_t Siz, void* Dat, bool Wildcards = false);

    // Removes a symbol of the innermost non-empty level; nothing happens
    // when it holds no match.
    virtual void Delete(std::string_view Sym, bool Wildcards = false);

    // The entry Find would report, or nullptr. The pointer stays valid
    // until the entry is deleted or its level popped.
    TSymbol_Entry* Find_Entry(std::string_view Sym, bool Wildcards = false);

    void Push_Level();
    void Pop_Level(); // frees the innermost level; no level: nothing happens
    void Clear();     // pops every level
    int32_t Level_Count() const { return static_cast<int32_t>(_Root.size()); }

    bool Get_Case_Sensitive() const { return _Case_Sensitive; }
    void Set_Case_Sensitive(bool Value) { _Case_Sensitive = Value; }
    int32_t Get_Max_Symbol_Length() const { return _Max_Symbol_Length; }
    void Set_Max_Symbol_Length(int32_t Value); // limited to 1 ... 255

    static const char* ERT(int32_t Code);

private:
    struct tName_Hash {
        using is_transparent = void;
        size_t operator()(std::string_view S) const { return std::hash<std::string_view>{}(S); }
    };
    using tMap = std::unordered_map<std::string, TSymbol_Entry, tName_Hash, std::equal_to<>>;
    using tItem = tMap::value_type;
    // A level: a hash map for exact lookups (generated sources hold tens of
    // thousands of labels, and a tree walk there is a chain of cache
    // misses), with the names in order built on demand for Find_Next and
    // patterns. Entries never move while they exist.
    struct tLevel {
        tMap Map;
        std::vector<tItem*> Sorted;
        bool Sorted_Valid = false;
    };

    std::string_view Normalise(std::string_view Sym, char* Buffer) const;
    const std::vector<tItem*>& In_Order(tLevel& Level);
    tItem* Match_In_Level(size_t Level, std::string_view Name, bool Wildcards);
    TSymbol_Entry* Locate(std::string_view Sym, bool Wildcards);
    void Forget_Last() { _Last_Level = -1; }

    TSymbol_Deletion_Logger* _Delete_Logger;
    // Innermost last. A deque keeps every level in place while levels are
    // pushed, so entries and the cached position stay valid.
    std::deque<tLevel> _Root;
    // Last_Symbol: the entry found or added last and its level; _Last_Level
    // is -1 when there is none.
    int32_t _Last_Level = -1;
    tItem* _Last_Symbol = nullptr;
    int32_t _Max_Symbol_Length = 16;
    bool _Case_Sensitive = false;
};

// True when Name fits Pattern under the wildcard rules described at Find.
bool Symbol_Pattern_Matches(std::string_view Pattern, std::string_view Name);
