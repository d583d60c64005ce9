// The undo log: a transaction is undone whole, newest operation first; a transaction given
// no operation leaves nothing to undo; past the maximum the oldest transactions go whole
// (never the current one) and the log is no longer the original one; Zero starts afresh.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/Editor_Commands.h"
#include "editor/Operation_Logger.h"

namespace {

std::vector<std::string> Undone;

struct Named : TUndo_Record {
    explicit Named(std::string N) : Name(std::move(N)) {}
    std::string Name;
};

void Record_Undo(int32_t Code, TUndo_Record& R) {
    Undone.push_back(static_cast<Named&>(R).Name + "/" + std::to_string(Code));
}

void Add(TOperation_Logger& Log, const std::string& Name) {
    Log.New_Operation(&Record_Undo, std::make_unique<Named>(Name), 1);
}

TEST(Operation_Logger, Undoes_The_Newest_Transaction_Newest_Operation_First) {
    Undone.clear();
    TOperation_Logger Log;
    Log.New_Transaction(TRANSACTION_Insert);
    Add(Log, "a");
    Log.New_Transaction(TRANSACTION_Movement);
    Log.New_Transaction(TRANSACTION_Selection); // nothing stored for the one before
    Add(Log, "b1");
    Add(Log, "b2");
    EXPECT_EQ(Log.Count(), 3);
    EXPECT_EQ(Log.Operations().back().Typ, TRANSACTION_Selection);
    ASSERT_TRUE(Log.Unwind(0));
    EXPECT_EQ(Undone, (std::vector<std::string>{"b2/0", "b1/0"}));
    ASSERT_TRUE(Log.Unwind(0));
    EXPECT_EQ(Undone.back(), "a/0");
    EXPECT_TRUE(Log.Empty());
    EXPECT_FALSE(Log.Unwind(0));
    EXPECT_TRUE(Log.Original);
}

TEST(Operation_Logger, Past_The_Maximum_Whole_Old_Transactions_Go) {
    Undone.clear();
    TOperation_Logger Log(3);
    Log.New_Transaction(TRANSACTION_Delete);
    Add(Log, "t1a");
    Add(Log, "t1b");
    Log.New_Transaction(TRANSACTION_Insert);
    Add(Log, "t2");
    EXPECT_TRUE(Log.Original);
    Log.New_Transaction(TRANSACTION_Insert);
    Add(Log, "t3"); // four: the whole first transaction goes
    EXPECT_EQ(Log.Count(), 2);
    EXPECT_FALSE(Log.Original);
    // The current transaction is never cut, even past the maximum.
    Log.New_Transaction(TRANSACTION_Indent);
    for (int I = 0; I < 5; ++I)
        Add(Log, "t4");
    EXPECT_EQ(Log.Count(), 5);
    while (Log.Unwind(0)) {
    }
    EXPECT_EQ(Undone.size(), 5u);
    Log.Zero();
    EXPECT_TRUE(Log.Original);
    EXPECT_EQ(Log.Transaction_Number, 0);
}

// A log that lost its oldest transactions never makes the text count as unmodified again.
TEST(Operation_Logger, A_Trimmed_Log_Keeps_The_Text_Modified) {
    TEditor_Commands Panel;
    Panel.Undo_List.Set_Maximum(2);
    for (const char* S : {"a", "b", "c"})
        Panel.Insert(S);
    EXPECT_FALSE(Panel.Undo_List.Original);
    while (Panel.Can_Undo())
        Panel.Undo();
    EXPECT_EQ(Panel.Editor.Fetch_Line(1), "a");
    EXPECT_TRUE(Panel.Modified());

    // Saving empties the log and the text is clean.
    Panel.Mark_Saved();
    EXPECT_FALSE(Panel.Modified());
    EXPECT_FALSE(Panel.Can_Undo());
    EXPECT_TRUE(Panel.Undo_List.Original);
}

} // namespace
