// The bytes of the default memory: 4 KiB pages allocated on first non-zero write, so a range
// anywhere up to the whole 64-bit space costs memory only for what is used. Unwritten bytes
// read as 0. Offsets count from the low end of the range; the byte path is inline and touches
// no map for ranges up to 256 MiB (a flat page table), larger ranges hash their pages.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

class TPaged_Store {
public:
    static constexpr int Page_Bits = 12;
    static constexpr uint64_t Page_Size = uint64_t(1) << Page_Bits;
    static constexpr uint64_t Page_Mask = Page_Size - 1;
    // Ranges of at most this many pages use the flat table.
    static constexpr uint64_t Flat_Pages = 65536;

    struct TPage {
        uint8_t Bytes[Page_Size];
    };

    // An empty store for offsets 0 .. Span (Span = High - Low, so the full 64-bit space is
    // Span 2^64 - 1).
    explicit TPaged_Store(uint64_t Span = 0xFFFF);
    TPaged_Store(TPaged_Store&&) = default;
    TPaged_Store& operator=(TPaged_Store&&) = default;

    uint64_t Span() const { return _Span; }

    // The page holding Offset, or null when it was never written.
    TPage* Page_Of(uint64_t Offset) {
        const uint64_t Index = Offset >> Page_Bits;
        if (Index < _Flat_Count) return _Flat[Index].get();
        return Sparse_Page(Index);
    }

    uint8_t Read_Byte(uint64_t Offset) {
        const TPage* Page = Page_Of(Offset);
        return Page != nullptr ? Page->Bytes[Offset & Page_Mask] : 0;
    }

    // Stores one byte; throws std::bad_alloc when a page is needed and cannot be had.
    void Write_Byte(uint64_t Offset, uint8_t Value) {
        TPage* Page = Page_Of(Offset);
        if (Page == nullptr) {
            if (Value == 0) return; // an unwritten byte already reads 0
            Page = New_Page(Offset >> Page_Bits);
        }
        Page->Bytes[Offset & Page_Mask] = Value;
    }

    // Count bytes from Offset (the caller keeps them inside 0 .. Span).
    void Read_Block(uint64_t Offset, uint64_t Count, uint8_t* Out);
    // Allocates every page that Write_Block of the same bytes will need (std::bad_alloc
    // when it cannot); the stored bytes do not change.
    void Prepare(uint64_t Offset, uint64_t Count, const uint8_t* In);
    // Prepare, then the copy: a failure stores nothing.
    void Write_Block(uint64_t Offset, uint64_t Count, const uint8_t* In);
    // Zeroes First .. Last (inclusive); pages that lie wholly inside are freed when Free is
    // true, kept (zeroed) otherwise.
    void Clear(uint64_t First, uint64_t Last, bool Free = true);

    // Every allocated page in ascending order, with the offset of its first byte.
    void For_Each_Page(const std::function<void(uint64_t Offset, const TPage& Page)>& Visit) const;
    uint64_t Page_Count() const;
    // Pages allocated so far (it only grows): tells whether a call brought a page into being.
    uint64_t Allocations() const { return _Allocations; }

private:
    TPage* Sparse_Page(uint64_t Index);
    TPage* New_Page(uint64_t Index);

    uint64_t _Span;
    uint64_t _Flat_Count = 0; // pages in _Flat (0 when the range hashes its pages)
    uint64_t _Allocations = 0;
    std::vector<std::unique_ptr<TPage>> _Flat;
    std::unordered_map<uint64_t, std::unique_ptr<TPage>> _Sparse;
    // Last sparse page found: runs of accesses to one page skip the hash.
    uint64_t _Cached_Index = UINT64_MAX;
    TPage* _Cached_Page = nullptr;
};
