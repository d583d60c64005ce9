// Reads the table slot of a virtual operation from its member pointer, so
// tests can check that an interface keeps its operations in order.
#pragma once
#include <cstddef>
#include <cstring>

// Itanium C++ ABI: a pointer to a virtual member function holds 1 + the
// operation's byte offset in the table of operations.
template <class TMember>
int Slot_Of(TMember Member) {
    static_assert(sizeof(TMember) == 2 * sizeof(std::ptrdiff_t));
    std::ptrdiff_t Raw[2];
    std::memcpy(Raw, &Member, sizeof Raw);
    return static_cast<int>((Raw[0] - 1) / static_cast<std::ptrdiff_t>(sizeof(void*)));
}
