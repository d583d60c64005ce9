// Reads the table position of a virtual operation from its pointer to member. Under the
// Itanium C++ ABI a pointer to a virtual member function holds 1 + the byte offset of its
// entry in the table of operations, which is exactly the slot another library calls.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>

struct TMember_Pointer_Image {
    std::uintptr_t Ptr;
    std::ptrdiff_t Adj;
};

// Slot number of a virtual operation; -1 for a member that is not virtual.
template <class C, class F> std::ptrdiff_t Slot_Of(F C::*Member) {
    static_assert(sizeof(Member) == sizeof(TMember_Pointer_Image));
    TMember_Pointer_Image Image;
    std::memcpy(&Image, &Member, sizeof Image);
    if ((Image.Ptr & 1) == 0) return -1;
    return static_cast<std::ptrdiff_t>((Image.Ptr - 1) / sizeof(void *));
}
