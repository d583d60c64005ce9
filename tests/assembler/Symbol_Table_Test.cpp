/*
 * Tests the assembler symbol table: Add, Find, Modify and Delete across levels made by Push_Level
 * and Pop_Level, case rules, the sixteen significant characters, wildcard lookup, walking names in
 * order with Find_Next, stable entries, deletion notices to a logger, error texts, and speed with
 * ascending names. The helpers Find and Value_Of wrap the five-output Find so that each case reads
 * as one value. Value_Of gives -999 for anything not found.
 */
#include "assembler/Symbol_Table.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Each output starts at -1 or null, so a lookup that fails is seen to leave all of them untouched.
struct tOut {
    int64_t Addr = -1;
    int32_t Flg = -1, D_T = -1, Siz = -1;
    void* Dat = nullptr;
};

int32_t Find(TSymbol_Table& T, std::string_view Name, tOut& O, bool Wild = false) {
    return T.Find(Name, O.Addr, O.Flg, O.D_T, O.Siz, O.Dat, Wild);
}

int64_t Value_Of(TSymbol_Table& T, std::string_view Name, bool Wild = false) {
    tOut O;
    // -999 marks "not found"; no symbol in these tests is given that value.
    return Find(T, Name, O, Wild) == SymbolErr_Success ? O.Addr : -999;
}

// Records the name of each entry the table frees, in the order it is told of them.
struct tLogger : TSymbol_Deletion_Logger {
    std::vector<std::string> Deleted;
    void Deletion_Notification(TSymbol_Entry& E) override { Deleted.push_back(*E.Name); }
};

// A second Add of one name in the same level is refused and keeps the first value. A name added in
// a pushed level hides the outer one until that level is popped.
TEST(Symbol_Table, DuplicateInLevelIsRefusedAndInnerLevelHidesOuter) {
    TSymbol_Table T;
    EXPECT_EQ(T.Add("LOOP", 1, 0, 0, 0, nullptr), SymbolErr_Success);
    EXPECT_EQ(T.Add("LOOP", 2, 0, 0, 0, nullptr), SymbolErr_Multiply_Defined);
    EXPECT_EQ(Value_Of(T, "LOOP"), 1);

    T.Push_Level();
    EXPECT_EQ(T.Add("LOOP", 3, 0, 0, 0, nullptr), SymbolErr_Success);
    EXPECT_EQ(Value_Of(T, "LOOP"), 3);
    T.Pop_Level();
    EXPECT_EQ(Value_Of(T, "LOOP"), 1);
}

// By default names compare without case, so "LOOP" clashes with "loop" and "Loop" finds it.
TEST(Symbol_Table, CaseSensitivity) {
    TSymbol_Table T;
    EXPECT_EQ(T.Add("loop", 1, 0, 0, 0, nullptr), SymbolErr_Success);
    EXPECT_EQ(T.Add("LOOP", 2, 0, 0, 0, nullptr), SymbolErr_Multiply_Defined);
    EXPECT_EQ(Value_Of(T, "Loop"), 1);

    TSymbol_Table S;
    S.Set_Case_Sensitive(true);
    // With case sensitivity on, "loop" and "LOOP" are two symbols, and "Loop" matches neither.
    EXPECT_EQ(S.Add("loop", 1, 0, 0, 0, nullptr), SymbolErr_Success);
    EXPECT_EQ(S.Add("LOOP", 2, 0, 0, 0, nullptr), SymbolErr_Success);
    EXPECT_EQ(Value_Of(S, "loop"), 1);
    EXPECT_EQ(Value_Of(S, "LOOP"), 2);
    EXPECT_EQ(Value_Of(S, "Loop"), -999);
}

// Only the first sixteen characters count. The two long names clash, the exact sixteen-character
// prefix finds the first, and the fifteen-character one finds nothing.
TEST(Symbol_Table, OnlySixteenCharactersCount) {
    TSymbol_Table T;
    EXPECT_EQ(T.Add("ABCDEFGHIJKLMNOP_ONE", 1, 0, 0, 0, nullptr), SymbolErr_Success);
    EXPECT_EQ(T.Add("ABCDEFGHIJKLMNOP_TWO", 2, 0, 0, 0, nullptr), SymbolErr_Multiply_Defined);
    EXPECT_EQ(Value_Of(T, "ABCDEFGHIJKLMNOP"), 1);
    EXPECT_EQ(Value_Of(T, "ABCDEFGHIJKLMNO"), -999);
}

TEST(Symbol_Table, FindReturnsAllFieldsAndUnknownLeavesOutArgumentsAlone) {
    TSymbol_Table T;
    int Data = 0;
    // Add takes the value, then three integer fields, then the data pointer; Find must return all
    // five as given.
    T.Add("X", -5, 7, 8, 9, &Data);
    tOut O;
    ASSERT_EQ(Find(T, "X", O), SymbolErr_Success);
    EXPECT_EQ(O.Addr, -5);
    EXPECT_EQ(O.Flg, 7);
    EXPECT_EQ(O.D_T, 8);
    EXPECT_EQ(O.Siz, 9);
    EXPECT_EQ(O.Dat, &Data);

    tOut U;
    EXPECT_EQ(Find(T, "Y", U), SymbolErr_Undefined_Reference);
    EXPECT_EQ(U.Addr, -1);
    EXPECT_EQ(U.Flg, -1);
    EXPECT_EQ(U.Dat, nullptr);
}

// On an empty table, lookups fail, popping and deleting do nothing, and the first Add creates
// level 0: Level_Count goes from 0 to 1.
TEST(Symbol_Table, EmptyTableFindsNothingAndPopDoesNothing) {
    TSymbol_Table T;
    tOut O;
    EXPECT_EQ(Find(T, "X", O), SymbolErr_Undefined_Reference);
    EXPECT_EQ(Find(T, "*", O, true), SymbolErr_Undefined_Reference);
    EXPECT_EQ(T.Find_Next(O.Addr, O.Flg, O.D_T, O.Siz, O.Dat), SymbolErr_No_More_Matches);
    T.Pop_Level();
    T.Pop_Level();
    EXPECT_EQ(T.Level_Count(), 0);
    T.Delete("X");
    EXPECT_EQ(T.Add("X", 4, 0, 0, 0, nullptr), SymbolErr_Success);
    EXPECT_EQ(T.Level_Count(), 1);
    EXPECT_EQ(Value_Of(T, "X"), 4);
}

// Assembler symbols may contain "?" and "*" is an operator nearby: lookups
// are exact unless the caller asks for patterns.
TEST(Symbol_Table, ExactLookupIgnoresWildcardCharacters) {
    TSymbol_Table T;
    T.Add("BA", 1, 0, 0, 0, nullptr);
    T.Add("LOOP", 2, 0, 0, 0, nullptr);
    // Without the wildcard flag, "?" and "*" are ordinary characters, so "?A" does not find "BA".
    EXPECT_EQ(Value_Of(T, "?A"), -999);
    EXPECT_EQ(Value_Of(T, "LO*"), -999);
    // "?A" can itself be a symbol, and an exact lookup then finds it rather than "BA".
    T.Add("?A", 3, 0, 0, 0, nullptr);
    EXPECT_EQ(Value_Of(T, "?A"), 3);
    EXPECT_EQ(Value_Of(T, "BA"), 1);
}

TEST(Symbol_Table, WildcardPatterns) {
    TSymbol_Table T;
    for (auto [Name, Value] : std::vector<std::pair<const char*, int>>{
             {"LOOP", 1}, {"ALPHA", 2}, {"BETA", 3}, {"FILE.EXT", 4}, {"LOAD", 5}})
        T.Add(Name, Value, 0, 0, 0, nullptr);
    struct tCase {
        const char* Pattern;
        int64_t Expected; // -999: no match
    };
    const tCase Cases[] = {
        {"LO*", 5}, // first match in name order: LOAD before LOOP
        {"LOO?", 1},   {"?ETA", 3},     {"B*", 3},
        {"Z*", -999},  {"LOOP?", -999},               // "?" needs a character
        {"*", 2},                                     // names without "." only
        {"FILE.*", 4}, {"FILE", -999},                // the extension is compared too
        {"*.EXT", 4},  {"FI?E.E?T", 4}, {"alpha", 2}, // patterns are upper-cased like names
    };
    // Each pattern gives the value of its first match in name order, or -999.
    for (const tCase& C : Cases)
        EXPECT_EQ(Value_Of(T, C.Pattern, true), C.Expected) << C.Pattern;
}

TEST(Symbol_Table, PatternMatcher) {
    // The pattern comes first and the name second. A trailing "*" matches the rest of the name
    // before any ".", so "A*" refuses "A.B", while "A.*" accepts a name with no extension.
    EXPECT_TRUE(Symbol_Pattern_Matches("A*", "A"));
    EXPECT_TRUE(Symbol_Pattern_Matches("A*", "ABC"));
    EXPECT_FALSE(Symbol_Pattern_Matches("A*", "A.B"));
    EXPECT_TRUE(Symbol_Pattern_Matches("A.*", "A"));
    EXPECT_TRUE(Symbol_Pattern_Matches("*.*", "X.Y"));
    EXPECT_FALSE(Symbol_Pattern_Matches("A*B", "AXB")); // "*" only counts at the end
    EXPECT_TRUE(Symbol_Pattern_Matches("A*B", "A*B"));
}

TEST(Symbol_Table, ModifyAndDelete) {
    TSymbol_Table T;
    const char* Names[] = {"M", "D", "T", "B", "F", "R", "W"};
    for (int I = 0; I < 7; ++I)
        T.Add(Names[I], I, 0, 0, 0, nullptr);
    // Modify replaces all fields of an existing symbol. An unknown name is refused with the same
    // code that Find uses.
    EXPECT_EQ(T.Modify("F", 40, 1, 2, 3, nullptr), SymbolErr_Success);
    EXPECT_EQ(Value_Of(T, "F"), 40);
    EXPECT_EQ(T.Modify("Q", 40, 1, 2, 3, nullptr), SymbolErr_Undefined_Reference);

    T.Delete("M"); // the first symbol added
    EXPECT_EQ(Value_Of(T, "M"), -999);
    for (const char* N : {"D", "T", "B", "F", "R", "W"})
        EXPECT_NE(Value_Of(T, N), -999) << N;
    // Deleting an unknown name is silent and leaves the other symbols as they were.
    T.Delete("NOPE");
    EXPECT_EQ(Value_Of(T, "D"), 1);
}

// Delete looks only in the innermost level that holds any symbol, skipping empty pushed levels.
TEST(Symbol_Table, DeleteWorksOnInnermostNonEmptyLevelOnly) {
    TSymbol_Table T;
    T.Add("X", 1, 0, 0, 0, nullptr);
    T.Push_Level();
    T.Delete("X"); // the inner level is empty: X goes from level 0
    EXPECT_EQ(Value_Of(T, "X"), -999);

    T.Pop_Level();
    T.Add("X", 1, 0, 0, 0, nullptr);
    T.Push_Level();
    T.Add("Y", 2, 0, 0, 0, nullptr);
    T.Delete("X"); // not in the innermost non-empty level: nothing happens
    EXPECT_EQ(Value_Of(T, "X"), 1);
}

TEST(Symbol_Table, FindNextContinuesFromTheSymbolFoundLast) {
    TSymbol_Table T;
    std::vector<std::string> Names = {"MID", "ZED", "ALPHA", "KILO", "BRAVO"};
    for (auto& N : Names)
        T.Add(N, 0, 0, 0, 0, &N);
    tOut O;
    ASSERT_EQ(Find(T, "KILO", O), SymbolErr_Success);
    std::vector<std::string> Seen;
    // Find_Next continues in ascending name order from the symbol that Find found: after KILO come
    // MID and ZED.
    while (T.Find_Next(O.Addr, O.Flg, O.D_T, O.Siz, O.Dat) == SymbolErr_Success)
        Seen.push_back(*static_cast<std::string*>(O.Dat));
    EXPECT_EQ(Seen, (std::vector<std::string>{"MID", "ZED"}));
    // Once the names are used up, each further call keeps returning No_More_Matches.
    EXPECT_EQ(T.Find_Next(O.Addr, O.Flg, O.D_T, O.Siz, O.Dat), SymbolErr_No_More_Matches);
}

TEST(Symbol_Table, FindNextReportsNamesAscendingThroughTheData) {
    TSymbol_Table T;
    std::vector<std::string> Names = {"MID", "ZED", "ALPHA", "KILO", "BRAVO"};
    for (auto& N : Names)
        T.Add(N, 0, 0, 0, 0, &N);
    T.Delete("KILO"); // no last symbol now: Find_Next starts at the smallest name
    tOut O;
    std::vector<std::string> Seen;
    while (T.Find_Next(O.Addr, O.Flg, O.D_T, O.Siz, O.Dat) == SymbolErr_Success)
        Seen.push_back(*static_cast<std::string*>(O.Dat));
    EXPECT_EQ(Seen, (std::vector<std::string>{"ALPHA", "BRAVO", "MID", "ZED"}));
}

// An entry pointer from Find_Entry must survive 100 level pushes and still be the entry that
// Find_Entry returns.
TEST(Symbol_Table, EntriesStayValidWhileLevelsArePushed) {
    TSymbol_Table T;
    T.Add("A", 1, 0, 0, 0, nullptr);
    TSymbol_Entry* E = T.Find_Entry("A");
    ASSERT_NE(E, nullptr);
    for (int I = 0; I < 100; ++I)
        T.Push_Level();
    EXPECT_EQ(E, T.Find_Entry("A"));
    EXPECT_EQ(*E->Name, "A");
    EXPECT_EQ(Value_Of(T, "A"), 1);
}

// Delete reports C at once. Popping the inner level reports B, the only entry left in it.
// Destroying the table reports A last.
TEST(Symbol_Table, LoggerHearsOfEveryFreedEntry) {
    tLogger L;
    {
        TSymbol_Table T(&L);
        T.Add("A", 0, 0, 0, 0, nullptr);
        T.Push_Level();
        T.Add("B", 0, 0, 0, 0, nullptr);
        T.Add("C", 0, 0, 0, 0, nullptr);
        T.Delete("C");
        EXPECT_EQ(L.Deleted, std::vector<std::string>{"C"});
        T.Pop_Level();
        EXPECT_EQ(L.Deleted.size(), 2u);
        EXPECT_EQ(L.Deleted[1], "B");
    }
    EXPECT_EQ(L.Deleted.size(), 3u);
    EXPECT_EQ(L.Deleted[2], "A");
}

TEST(Symbol_Table, ErrorTexts) {
    // ERT is static. Codes 6 and -1, outside 0 to 5, share the unknown-error text.
    EXPECT_STREQ(TSymbol_Table::ERT(0), "Success");
    EXPECT_STREQ(TSymbol_Table::ERT(1), "?Invalid symbol name");
    EXPECT_STREQ(TSymbol_Table::ERT(2), "?Reserved name");
    EXPECT_STREQ(TSymbol_Table::ERT(3), "?Multiply defined symbol");
    EXPECT_STREQ(TSymbol_Table::ERT(4), "?Undefined reference");
    EXPECT_STREQ(TSymbol_Table::ERT(5), "?No more matches");
    EXPECT_STREQ(TSymbol_Table::ERT(6), "?Unknown symbol error");
    EXPECT_STREQ(TSymbol_Table::ERT(-1), "?Unknown symbol error");
}

// Generated sources define labels in ascending order; the table must stay
// usable (this would take minutes with a degenerate tree).
TEST(Symbol_Table, ManyAscendingNames) {
    TSymbol_Table T;
    // "L" and six digits plus the terminator is 8 bytes, well within 16.
    char Name[16];
    for (int I = 0; I < 200000; ++I) {
        snprintf(Name, sizeof Name, "L%06d", I);
        ASSERT_EQ(T.Add(Name, I, 0, 0, 0, nullptr), SymbolErr_Success);
    }
    // Every 997th of the 200000 names is checked for its value.
    for (int I = 0; I < 200000; I += 997) {
        snprintf(Name, sizeof Name, "L%06d", I);
        ASSERT_EQ(Value_Of(T, Name), I);
    }
}

} // namespace
