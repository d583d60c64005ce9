// Patching emulated memory from the Modify dialog: values split into little-endian bytes and
// deposited at consecutive addresses through the memory space.
#pragma once
#include <cstdint>
#include <vector>

#include "foundation/UEC.h"
#include "host/memory_view/Memory_Space.h"

// Appends the bytes of Value, low byte first, then each further byte while the rest of the
// value is not zero. The value is taken as unsigned 64 bits, so a negative value ends after
// eight bytes; 0 gives one zero byte.
void Append_Value_Bytes(int64_t Value, std::vector<uint8_t>& Bytes);

struct TDeposit_Failure {
    int64_t Address = 0;
    tUEC Code{0, 0};
};

// Deposits Bytes at Address, Address + 1, ... Every byte is attempted even after a failure;
// bytes that would lie past the largest signed 64-bit address are dropped. Returns the
// failures in address order.
std::vector<TDeposit_Failure> Deposit_Bytes(const TMemory_Space& Space, int64_t Address,
                                            const std::vector<uint8_t>& Bytes);
