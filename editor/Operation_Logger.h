// The undo log of an editor panel: operations grouped into transactions, one undo step
// undoing one transaction. Each operation carries the record it needs and the procedure
// that undoes it; the log owns the records.
#pragma once
#include <cstdint>
#include <deque>
#include <memory>

// Kinds of transaction; stored with each operation.
inline constexpr int32_t TRANSACTION_Insert = 0;
inline constexpr int32_t TRANSACTION_Delete = 1;
inline constexpr int32_t TRANSACTION_Movement = 2;
inline constexpr int32_t TRANSACTION_Selection = 3;
inline constexpr int32_t TRANSACTION_Indent = 4;
inline constexpr int32_t TRANSACTION_Outdent = 5;
inline constexpr int32_t TRANSACTION_Change = 6;
inline constexpr int32_t TRANSACTION_Insert_File = 7;

// What an operation keeps to be undone.
struct TUndo_Record {
    virtual ~TUndo_Record() = default;
};

using tUndo_Procedure = void (*)(int32_t Code, TUndo_Record& Data);

struct ROperation {
    int32_t Transaction = 0;
    int32_t Typ = 0;
    tUndo_Procedure ID = nullptr;
    std::unique_ptr<TUndo_Record> Data;
    int32_t Data_Size = 0;
};

class TOperation_Logger {
public:
    explicit TOperation_Logger(int32_t Max = 1073741823) { Init(Max); }

    void Init(int32_t Max);
    void Done() { Zero(); }
    // Frees every operation; transaction number 0, Original true.
    void Zero();
    void Set_Maximum(int32_t Max) { Max_Operations = Max; }
    // Starts the next transaction; nothing is stored until an operation is added.
    void New_Transaction(int32_t Type);
    // Adds an operation to the current transaction. When the log then holds more than
    // Max_Operations, the oldest transactions are dropped whole (never the current one) and
    // Original becomes false.
    void New_Operation(tUndo_Procedure ID, std::unique_ptr<TUndo_Record> Data, int32_t Size);
    // Undoes the newest transaction, newest operation first; false when the log is empty.
    bool Unwind(int32_t Code);
    // The operations of transactions First and later become one transaction, First: a
    // command made of other commands is undone in one step.
    void Join_From(int32_t First);

    int32_t Count() const { return static_cast<int32_t>(_Operations.size()); }
    bool Empty() const { return _Operations.empty(); }
    const std::deque<ROperation>& Operations() const { return _Operations; }

    int32_t Max_Operations = 0;
    int32_t Transaction_Number = 0;
    int32_t Transaction_Type = 0;
    bool Original = true;

private:
    std::deque<ROperation> _Operations; // oldest first
};
