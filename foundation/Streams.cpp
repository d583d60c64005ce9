// The string stream and the file stream. Operations are called across library
// boundaries, so the few that allocate catch everything.
#include "foundation/Streams.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <new>

namespace {

// Negative values become 0 and values above INT32_MAX become INT32_MAX, so a string longer than 2
// GiB reports INT32_MAX as its size.
int32_t Clamp_To_Int32(int64_t Value) {
    return static_cast<int32_t>(std::clamp<int64_t>(Value, 0, INT32_MAX));
}

} // namespace

// --- string stream ---------------------------------------------------------

tUEC TCOM_String_Stream::Terminate() {
    // The object is gone after this line, so nothing may call the stream afterwards. The return
    // value touches no member.
    delete this;
    return tUEC{-1, 0};
}

int32_t TCOM_String_Stream::Size() { return Clamp_To_Int32(static_cast<int64_t>(Contents.size())); }

bool TCOM_String_Stream::At_End() { return _Position >= Size(); }

void TCOM_String_Stream::Read(void* Buffer, int32_t& Size) {
    // Left is 0, not negative, when _Position is past the end after Set_String shortened the text.
    // Example: 10 bytes, position 7, asked for 5, gives Count 3 and Size 3.
    const int32_t Left = std::max(this->Size() - _Position, 0);
    const int32_t Count = std::clamp(Size, 0, Left);
    if (Count > 0)
        std::memcpy(Buffer, Contents.data() + _Position, static_cast<size_t>(Count));
    _Position += Count;
    Size = Count;
}

// At most Size characters are copied, with no terminating zero. The line end is consumed but not
// stored, and a line longer than Size continues on the next call. An empty line and the end of the
// text both give Size 0.
void TCOM_String_Stream::Read_Line(void* Buffer, int32_t& Size) {
    auto* Out = static_cast<char*>(Buffer);
    const int32_t Length = this->Size();
    int32_t Count = 0;
    while (Count < Size && _Position < Length) {
        const char C = Contents[static_cast<size_t>(_Position++)];
        if (C == '\n')
            break;
        if (C == '\r') {
            // A CR followed by LF counts as one line end. A lone CR ends the line by itself.
            if (_Position < Length && Contents[static_cast<size_t>(_Position)] == '\n')
                ++_Position;
            break;
        }
        Out[Count++] = C;
    }
    Size = Count;
}

// Seek clamps the position into 0..Size(), so a later Read never starts outside Contents.
void TCOM_String_Stream::Seek(int32_t Position) { _Position = std::clamp(Position, 0, Size()); }

void TCOM_String_Stream::Write(const void* Buffer, int32_t Size) {
    try {
        // Limiting Count to INT32_MAX - _Position keeps _Position + Count from overflowing int32.
        // If resize throws, the exception is swallowed before _Position moves.
        const int32_t Count = std::clamp(Size, 0, INT32_MAX - _Position);
        // Writing in the middle cuts off the rest; writing beyond the end
        // (after Set_String made the text shorter) fills the gap with zeros.
        Contents.resize(static_cast<size_t>(_Position) + static_cast<size_t>(Count));
        if (Count > 0)
            std::memcpy(Contents.data() + _Position, Buffer, static_cast<size_t>(Count));
        _Position += Count;
    } catch (...) {
    }
}

void TCOM_String_Stream::Write_Line(const char* Text) {
    if (Text)
        Write(Text, Clamp_To_Int32(static_cast<int64_t>(std::strlen(Text))));
}

const char* TCOM_String_Stream::As_String() { return Contents.c_str(); }

// The position is reset too, so the next Write starts at 0.
void TCOM_String_Stream::Clear() {
    Contents.clear();
    _Position = 0;
}

// _Position is kept, so it may now lie past the new end.
void TCOM_String_Stream::Set_String(const char* Text) {
    try {
        Contents = Text ? Text : "";
    } catch (...) {
    }
}

// --- file stream -----------------------------------------------------------

tUEC TCOM_File_Stream::Terminate() {
    delete this;
    return tUEC{-1, 0};
}

void TCOM_File_Stream::Read(void* Buffer, int32_t& Size) { Size = _File.Read(Buffer, Size); }

void TCOM_File_Stream::Read_Line(void* Buffer, int32_t& Size) {
    try {
        std::string Line;
        if (!_File.Read_Line(Line)) {
            Size = 0;
            return;
        }
        // A line longer than the buffer is cut. For example, 100 characters with Size 64 gives 64,
        // and the rest of that line is not returned.
        const int32_t Count = std::clamp(Clamp_To_Int32(static_cast<int64_t>(Line.size())), 0,
                                         std::max(Size, 0));
        if (Count > 0)
            std::memcpy(Buffer, Line.data(), static_cast<size_t>(Count));
        Size = Count;
    } catch (...) {
        Size = 0;
    }
}

int32_t TCOM_File_Stream::Size() { return Clamp_To_Int32(_File.Size()); }

// The whole file is read from offset 0 in 4096-byte blocks until Read returns 0. The file position
// is left where reading stopped. The pointer stays valid until the next call.
const char* TCOM_File_Stream::As_String() {
    try {
        Temp_As_String.clear();
        _File.Seek(0);
        char Block[4096];
        while (const int32_t Got = _File.Read(Block, sizeof Block))
            Temp_As_String.append(Block, static_cast<size_t>(Got));
    } catch (...) {
    }
    return Temp_As_String.c_str();
}

// Clear only rewinds to 0. It does not shorten the file.
void TCOM_File_Stream::Clear() { _File.Seek(0); }

TCOM_File_Stream* Create_File_Stream(const char* Name, tUEC& UEC, tFile_Mode Mode) {
    // A failed allocation or a throwing Open is reported as {1, 8}. Any nonzero code deletes the
    // stream, and on success the caller ends it with Terminate.
    auto* Stream = new (std::nothrow) TCOM_File_Stream;
    if (!Stream) {
        UEC = tUEC{1, 8};
        return nullptr;
    }
    try {
        UEC = Stream->_File.Open(Name ? Name : "", Mode);
    } catch (...) {
        UEC = tUEC{1, 8};
    }
    if (UEC.Code != 0) {
        delete Stream;
        return nullptr;
    }
    return Stream;
}
