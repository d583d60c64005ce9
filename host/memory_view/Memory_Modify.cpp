// Value splitting and the deposit loop of Modify.
#include "host/memory_view/Memory_Modify.h"

void Append_Value_Bytes(int64_t Value, std::vector<uint8_t>& Bytes) {
    uint64_t Rest = static_cast<uint64_t>(Value);
    int Count = 0;
    do {
        Bytes.push_back(static_cast<uint8_t>(Rest & 0xFF));
        // Example: 0x1234 appends 34, then 12; after the second shift Rest is 0 and the loop ends.
        Rest >>= 8;
    } while (Rest != 0 && ++Count < 8);
}

std::vector<TDeposit_Failure> Deposit_Bytes(const TMemory_Space& Space, int64_t Address,
                                            const std::vector<uint8_t>& Bytes) {
    std::vector<TDeposit_Failure> Failures;
    int64_t At = Address;
    for (size_t I = 0; I < Bytes.size(); ++I) {
        const tUEC Result = Space.Deposit_Memory(At, Bytes[I]);
        // Any non-zero code is recorded, and the loop goes on to the next address.
        if (Result.Code != 0) Failures.push_back({At, Result});
        // Checked before the increment, because ++At past INT64_MAX would overflow a signed value;
        // any bytes left are not deposited.
        if (At == INT64_MAX) break;
        ++At;
    }
    return Failures;
}
