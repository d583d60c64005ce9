// Page bookkeeping of the default memory's store.
#include "Paged_Store.h"

#include <algorithm>
#include <cstring>

// Example: Span 0xFFFF gives 16 pages and a flat table of 16 null slots. Span 2^64 - 1 gives 2^52
// pages, above Flat_Pages, so the flat table stays empty and pages go into the hash.
TPaged_Store::TPaged_Store(uint64_t Span) : _Span(Span) {
    const uint64_t Pages = (Span >> Page_Bits) + 1; // at most 2^52: no overflow
    if (Pages <= Flat_Pages) {
        _Flat.resize(Pages);
        _Flat_Count = Pages;
    }
}

// Only hits are cached; a miss is not remembered, so a page New_Page adds later for that index is
// found at once.
TPaged_Store::TPage* TPaged_Store::Sparse_Page(uint64_t Index) {
    if (Index == _Cached_Index) return _Cached_Page;
    const auto Found = _Sparse.find(Index);
    if (Found == _Sparse.end()) return nullptr;
    _Cached_Index = Index;
    _Cached_Page = Found->second.get();
    return _Cached_Page;
}

// A new sparse page becomes the cached one, since the access that needed it is followed by the
// store into it.
TPaged_Store::TPage* TPaged_Store::New_Page(uint64_t Index) {
    auto Page = std::make_unique<TPage>(); // zero-filled
    ++_Allocations;
    TPage* Result = Page.get();
    if (Index < _Flat_Count) {
        _Flat[Index] = std::move(Page);
    } else {
        _Sparse.emplace(Index, std::move(Page));
        _Cached_Index = Index;
        _Cached_Page = Result;
    }
    return Result;
}

void TPaged_Store::Read_Block(uint64_t Offset, uint64_t Count, uint8_t* Out) {
    while (Count > 0) {
        // Blocks are split at page ends. Example: Offset 0xFFE with Count 4 copies 2 bytes from
        // page 0, then 2 from page 1. A missing page yields zeros.
        const uint64_t In_Page = std::min(Count, Page_Size - (Offset & Page_Mask));
        if (const TPage* Page = Page_Of(Offset))
            std::memcpy(Out, Page->Bytes + (Offset & Page_Mask), In_Page);
        else
            std::memset(Out, 0, In_Page);
        Out += In_Page;
        Offset += In_Page;
        Count -= In_Page;
    }
}

void TPaged_Store::Prepare(uint64_t Offset, uint64_t Count, const uint8_t* In) {
    for (uint64_t Done = 0; Done < Count;) {
        const uint64_t At = Offset + Done;
        const uint64_t In_Page = std::min(Count - Done, Page_Size - (At & Page_Mask));
        // A page is made only where the incoming bytes hold a non-zero one, as Write_Byte does, so
        // writing zeros to unwritten memory allocates nothing.
        if (Page_Of(At) == nullptr) {
            const uint8_t* Bytes = In + Done;
            if (std::any_of(Bytes, Bytes + In_Page, [](uint8_t B) { return B != 0; }))
                New_Page(At >> Page_Bits);
        }
        Done += In_Page;
    }
}

void TPaged_Store::Write_Block(uint64_t Offset, uint64_t Count, const uint8_t* In) {
    Prepare(Offset, Count, In);
    while (Count > 0) {
        const uint64_t In_Page = std::min(Count, Page_Size - (Offset & Page_Mask));
        // After Prepare, a page can be missing only where the incoming bytes are all zero, which
        // it already reads, so skipping the copy loses nothing.
        if (TPage* Page = Page_Of(Offset))
            std::memcpy(Page->Bytes + (Offset & Page_Mask), In, In_Page);
        In += In_Page;
        Offset += In_Page;
        Count -= In_Page;
    }
}

void TPaged_Store::Clear(uint64_t First, uint64_t Last, bool Free) {
    if (First > Last) return;
    auto Clear_Page = [&](uint64_t Index, std::unique_ptr<TPage>& Page) {
        // Overlap of [First, Last] with this page, in offsets.
        const uint64_t Page_First = Index << Page_Bits;
        const uint64_t Page_Last = Page_First + Page_Mask;
        if (Page_Last < First || Page_First > Last) return false;
        // With Free false this step is skipped and the page is zeroed instead, which keeps pages
        // that Prepare has just made for a following Write_Block.
        if (Free && Page_First >= First && Page_Last <= Last) return true; // wholly inside: free it
        const uint64_t From = std::max(First, Page_First) - Page_First;
        const uint64_t To = std::min(Last, Page_Last) - Page_First;
        // Example: First 0x800 and Last 0x17FF zero bytes 0x800..0xFFF of page 0 and 0x000..0x7FF
        // of page 1.
        std::memset(Page->Bytes + From, 0, To - From + 1);
        return false;
    };
    if (_Flat_Count > 0) {
        for (uint64_t Index = First >> Page_Bits;
             Index <= (Last >> Page_Bits) && Index < _Flat_Count; ++Index)
            if (_Flat[Index] && Clear_Page(Index, _Flat[Index])) _Flat[Index].reset();
    } else {
        // The hash has no order, so every sparse page is tested against the bounds.
        for (auto It = _Sparse.begin(); It != _Sparse.end();) {
            if (Clear_Page(It->first, It->second))
                It = _Sparse.erase(It);
            else
                ++It;
        }
    }
    // The cached page may just have been freed, so the cache is dropped.
    _Cached_Index = UINT64_MAX;
    _Cached_Page = nullptr;
}

void TPaged_Store::For_Each_Page(
    const std::function<void(uint64_t Offset, const TPage& Page)>& Visit) const {
    if (_Flat_Count > 0) {
        for (uint64_t Index = 0; Index < _Flat_Count; ++Index)
            if (_Flat[Index]) Visit(Index << Page_Bits, *_Flat[Index]);
        return;
    }
    std::vector<uint64_t> Indexes;
    Indexes.reserve(_Sparse.size());
    for (const auto& Entry : _Sparse)
        Indexes.push_back(Entry.first);
    // Sorting makes sparse stores visit pages in ascending order, as the flat table does.
    std::sort(Indexes.begin(), Indexes.end());
    for (uint64_t Index : Indexes)
        Visit(Index << Page_Bits, *_Sparse.at(Index));
}

uint64_t TPaged_Store::Page_Count() const {
    if (_Flat_Count == 0) return _Sparse.size();
    return uint64_t(
        std::count_if(_Flat.begin(), _Flat.end(), [](const auto& P) { return bool(P); }));
}
