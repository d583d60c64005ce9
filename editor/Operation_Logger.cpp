// The undo log.
#include "editor/Operation_Logger.h"

#include <vector>

// Zero runs before the limit is set, so the old operations are freed under the old limit.
void TOperation_Logger::Init(int32_t Max) {
    Zero();
    Max_Operations = Max;
}

void TOperation_Logger::Zero() {
    _Operations.clear();
    Transaction_Number = 0;
    Transaction_Type = 0;
    // Original stays true until New_Operation drops a transaction to keep within Max_Operations.
    Original = true;
}

// Numbers only grow, so an operation's Transaction orders it among the others. Type is stamped on
// each operation added until the next call.
void TOperation_Logger::New_Transaction(int32_t Type) {
    ++Transaction_Number;
    Transaction_Type = Type;
}

void TOperation_Logger::New_Operation(tUndo_Procedure ID, std::unique_ptr<TUndo_Record> Data,
                                      int32_t Size) {
    _Operations.push_back(
        ROperation{Transaction_Number, Transaction_Type, ID, std::move(Data), Size});
    // Whole oldest transactions are popped until the count fits or the front belongs to the
    // current transaction. Example with Max 3: log 1,1,2,3 plus a new 3 makes five; both 1s go,
    // leaving 2,3,3.
    if (Count() <= Max_Operations) return;
    while (Count() > Max_Operations && _Operations.front().Transaction != Transaction_Number) {
        const int32_t Dropped = _Operations.front().Transaction;
        while (!_Operations.empty() && _Operations.front().Transaction == Dropped)
            _Operations.pop_front();
        Original = false;
    }
}

// The newest transaction's operations are moved out before any procedure runs. Procedures
// therefore work on records the log no longer holds, and the records are freed when Undone goes
// out of scope. Operations without a procedure or a record are still removed.
bool TOperation_Logger::Unwind(int32_t Code) {
    if (_Operations.empty()) return false;
    const int32_t Last = _Operations.back().Transaction;
    std::vector<ROperation> Undone;
    while (!_Operations.empty() && _Operations.back().Transaction == Last) {
        Undone.push_back(std::move(_Operations.back()));
        _Operations.pop_back();
    }
    // Newest first: the order they were taken off.
    for (ROperation& Op : Undone)
        if (Op.ID != nullptr && Op.Data) Op.ID(Code, *Op.Data);
    return true;
}

// Every operation at or after First is relabelled First, so Unwind pops them together.
// Transactions 4,5,6 with First 5 become 4,5,5; Transaction_Number itself is unchanged.
void TOperation_Logger::Join_From(int32_t First) {
    for (ROperation& Op : _Operations)
        if (Op.Transaction >= First) Op.Transaction = First;
}
