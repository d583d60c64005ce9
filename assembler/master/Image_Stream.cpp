// The memory-image output stream.
#include "assembler/master/Image_Stream.h"

#include <algorithm>
#include <climits>
#include <cstring>

tUEC TImage_Stream::Terminate() {
    delete this;
    return tUEC{-1, 0};
}

// Highest is -1 for an empty image, which gives 0; the clamp keeps a high address from wrapping
// the 32-bit result. A byte written at 0x1F gives 0x20.
int32_t TImage_Stream::Size() {
    return static_cast<int32_t>(std::clamp<int64_t>(Highest() + 1, 0, INT32_MAX));
}

bool TImage_Stream::At_End() { return _Position >= Size(); }

// Count stops at the highest written address, and gaps read as 0 because Byte starts at 0 and Get
// leaves it untouched. With highest 9, position 6 and Size 10, Count is 4 and Size comes back as
// 4.
void TImage_Stream::Read(void* Buffer, int32_t& Size) {
    auto* Out = static_cast<uint8_t*>(Buffer);
    const int64_t Left = std::max<int64_t>(Highest() + 1 - _Position, 0);
    const int32_t Count = static_cast<int32_t>(std::clamp<int64_t>(Size, 0, Left));
    for (int32_t I = 0; I < Count; ++I) {
        uint8_t Byte = 0;
        Get(_Position + I, Byte);
        Out[I] = Byte;
    }
    _Position += Count;
    Size = Count;
}

// A page is created the first time any of its bytes is written. _Bytes_Written counts every byte
// written, so writing one address twice counts 2.
void TImage_Stream::Write(const void* Buffer, int32_t Size) {
    try {
        const auto* In = static_cast<const uint8_t*>(Buffer);
        for (int32_t I = 0; I < Size; ++I, ++_Position) {
            std::unique_ptr<TPage>& Page = _Pages[_Position / Page_Size];
            if (!Page) Page = std::make_unique<TPage>();
            const int64_t Offset = _Position % Page_Size;
            Page->Bytes[Offset] = In[I];
            Page->Written[Offset] = true;
            ++_Bytes_Written;
        }
    } catch (...) {
        // Out of memory: the rest of the write is lost, never the stream.
    }
}

void TImage_Stream::Write_Line(const char* Text) {
    if (Text) Write(Text, static_cast<int32_t>(std::strlen(Text)));
}

bool TImage_Stream::Get(int64_t Address, uint8_t& Byte) const {
    if (Address < 0) return false;
    auto Page = _Pages.find(Address / Page_Size);
    if (Page == _Pages.end() || !Page->second->Written[Address % Page_Size]) return false;
    Byte = Page->second->Bytes[Address % Page_Size];
    return true;
}

// The map is ordered by page number, so only the first page is scanned for the lowest address.
int64_t TImage_Stream::Lowest() const {
    if (_Pages.empty()) return 0;
    const auto& [Number, Page] = *_Pages.begin();
    for (int64_t I = 0; I < Page_Size; ++I)
        if (Page->Written[I]) return Number * Page_Size + I;
    return Number * Page_Size;
}

// The last page is scanned from its top down.
int64_t TImage_Stream::Highest() const {
    if (_Pages.empty()) return -1;
    const auto& [Number, Page] = *_Pages.rbegin();
    for (int64_t I = Page_Size; I-- > 0;)
        if (Page->Written[I]) return Number * Page_Size + I;
    return Number * Page_Size;
}

// Pages are visited in address order, and a new run starts only where an address is not one past
// the previous one. Writes at 4094 to 4097 therefore form one run across the page boundary.
std::vector<TImage_Stream::TRun> TImage_Stream::Runs() const {
    std::vector<TRun> Runs;
    int64_t Next = -1;
    for (const auto& [Number, Page] : _Pages) {
        for (int64_t I = 0; I < Page_Size; ++I) {
            if (!Page->Written[I]) continue;
            const int64_t Address = Number * Page_Size + I;
            if (Runs.empty() || Address != Next) Runs.push_back(TRun{Address, {}});
            Runs.back().Bytes.push_back(Page->Bytes[I]);
            Next = Address + 1;
        }
    }
    return Runs;
}
