// Writing and checking the default memory's contents and state files.
#include "Memory_Files.h"

#include <array>
#include <cstring>

#include "component/Component.h"
#include "component/Dump_Headers.h"
#include "foundation/Error_Facility.h"

namespace {

// Table for the byte-at-a-time CRC-32 with the reflected polynomial 0xEDB88320. Entry N is N put
// through eight bit steps. It is built at compile time, so CRC_32 needs one lookup per byte.
constexpr std::array<uint32_t, 256> CRC_Table = [] {
    std::array<uint32_t, 256> Table{};
    for (uint32_t N = 0; N < 256; ++N) {
        uint32_t C = N;
        for (int K = 0; K < 8; ++K)
            C = (C & 1) ? 0xEDB88320u ^ (C >> 1) : C >> 1;
        Table[N] = C;
    }
    return Table;
}();

// The writer's buffer is written out once it reaches 65536 bytes, and Read_Stream asks the stream
// for chunks of the same size.
constexpr size_t Flush_Size = 1 << 16;

// The file kind's header: signature, subsignature, a version this reader knows, memory type.
template <class THeader> bool Header_Is(const THeader& Header, uint8_t Subsignature) {
    // The version is left to Check_File, so a file of this kind with an unknown version gets its
    // own message instead of "not a VUX memory file".
    return Header.Signature == Memory_File_Signature && Header.Subsignature == Subsignature &&
           Header.VUX_Type == Component_Type_Memory;
}

// Common checks of both kinds: the header's kind and version, then the CRC.
template <class THeader>
bool Check_File(const std::vector<uint8_t>& Bytes, uint8_t Subsignature, const char* Kind,
                std::string& Error) {
    THeader Header{};
    // When the file is too short for a header but its first bytes still match the signature
    // (stored little-endian) and the wanted subsignature, it is called truncated rather than
    // foreign.
    if (Bytes.size() < sizeof Header) {
        Error =
            Bytes.size() >= 4 && Bytes[0] == 0x56 && Bytes[1] == 0x58 && Bytes[2] == Subsignature
                ? std::string("the file is truncated")
                : std::string("the file is not a VUX memory ") + Kind + " file";
        return false;
    }
    std::memcpy(&Header, Bytes.data(), sizeof Header);
    if (!Header_Is(Header, Subsignature)) {
        Error = std::string("the file is not a VUX memory ") + Kind + " file";
        return false;
    }
    if (Header.Version != Memory_File_Version) {
        Error = "the file has format version " + std::to_string(Header.Version) +
                ", which this memory does not know";
        return false;
    }
    // The last four bytes must be the CRC, so a sound file holds at least the header plus 4 bytes.
    if (Bytes.size() < sizeof Header + 4) {
        Error = "the file is truncated";
        return false;
    }
    uint32_t Stored = 0;
    // The stored CRC covers every byte before it, header included.
    std::memcpy(&Stored, Bytes.data() + Bytes.size() - 4, 4);
    if (CRC_32(Bytes.data(), Bytes.size() - 4) != Stored) {
        Error = "the file is damaged or truncated (its check sum does not match)";
        return false;
    }
    return true;
}

} // namespace

// Inverting before and after lets CRC carry a running value: CRC_32(B, n, CRC_32(A, m)) equals the
// CRC of A followed by B. TFile_Writer::Bytes relies on this to add each piece; a CRC of 0 starts
// a fresh sum.
uint32_t CRC_32(const uint8_t* Data, size_t Size, uint32_t CRC) {
    CRC = ~CRC;
    for (size_t I = 0; I < Size; ++I)
        CRC = CRC_Table[(CRC ^ Data[I]) & 0xFF] ^ (CRC >> 8);
    return ~CRC;
}

// --- writing ---------------------------------------------------------------

void TFile_Writer::Bytes(const void* Data, size_t Size) {
    const auto* P = static_cast<const uint8_t*>(Data);
    // The CRC is updated as bytes arrive, so it covers everything written whether or not it has
    // been flushed yet.
    _CRC = CRC_32(P, Size, _CRC);
    _Buffer.insert(_Buffer.end(), P, P + Size);
    if (_Buffer.size() >= Flush_Size) Flush();
}

void TFile_Writer::Flush() {
    // After the first stream error, flushes stop writing but the buffer is still emptied. Memory
    // does not grow, and Finish reports that first error.
    if (_Error.Code == 0 && !_Buffer.empty()) {
        _Stream->Write(_Buffer.data(), static_cast<int32_t>(_Buffer.size()));
        _Stream->Last_Error(_Error);
    }
    _Buffer.clear();
}

tUEC TFile_Writer::Finish() {
    // The CRC goes straight into the buffer rather than through Bytes, so it is not folded into
    // itself; it is copied as it lies in memory, as Value does.
    const uint32_t CRC = _CRC;
    _Buffer.insert(_Buffer.end(), reinterpret_cast<const uint8_t*>(&CRC),
                   reinterpret_cast<const uint8_t*>(&CRC) + 4);
    Flush();
    return _Error;
}

void Write_State_File(TFile_Writer& Writer, const TState_File& File) {
    TState_File_Header Header{};
    Header.Signature = Memory_File_Signature;
    Header.Subsignature = State_Subsignature;
    Header.Version = Memory_File_Version;
    Header.VUX_Type = Component_Type_Memory;
    // The fields go out in exactly the order Parse_State_File reads them, so a change to one must
    // be made to the other.
    Writer.Value(Header);
    Writer.Value(TState_File_Sub_Header{Facility_Memory, File.Serial_Number});
    Writer.Value(File.Low);
    Writer.Value(File.High);
    Writer.Value(File.Read_Latency);
    Writer.Value(File.Write_Latency);
    Writer.Value(uint8_t(File.Profiling ? 1 : 0));
    // Each list is preceded by its count or length, so the reader can check every count against
    // the bytes left.
    Writer.Value(uint32_t(File.Access_Runs.size()));
    for (const auto& [First, Mode] : File.Access_Runs) {
        Writer.Value(First);
        Writer.Value(Mode);
    }
    Writer.Value(uint32_t(File.Watchpoints.size()));
    Writer.Bytes(File.Watchpoints.data(), File.Watchpoints.size());
}

// --- reading ---------------------------------------------------------------

bool Read_Stream(TCOM_Stream* Stream, std::vector<uint8_t>& Bytes, tUEC& Error) {
    Bytes.clear();
    Error = tUEC{0, 0};
    std::vector<uint8_t> Chunk(Flush_Size);
    for (;;) {
        // Got goes in as the chunk size and comes back as the bytes read. A stream error ends the
        // loop with false, and a read of zero or fewer bytes marks the end.
        int32_t Got = static_cast<int32_t>(Chunk.size());
        Stream->Read(Chunk.data(), Got);
        Stream->Last_Error(Error);
        if (Error.Code != 0) return false;
        if (Got <= 0) return true;
        Bytes.insert(Bytes.end(), Chunk.begin(), Chunk.begin() + Got);
    }
}

bool TFile_Reader::Bytes(void* Data, size_t Size) {
    // A read past the end leaves the position and Data unchanged and returns false; the parsers
    // turn that into the "damaged" message.
    if (Size > Left()) return false;
    std::memcpy(Data, _Bytes.data() + _At, Size);
    _At += Size;
    return true;
}

bool Parse_Contents_File(const std::vector<uint8_t>& Bytes, TContents_File& File,
                         std::string& Error) {
    if (!Check_File<TDump_File_Header>(Bytes, Contents_Subsignature, "contents", Error))
        return false;
    // The CRC is cut off, so Reader.Left() reaching zero means the body was used up exactly. The
    // header is read again from the start through the reader.
    const std::vector<uint8_t> Body(Bytes.begin(), Bytes.end() - 4);
    TFile_Reader Reader(Body);
    TDump_File_Header Header{};
    TContents_File Result;
    uint64_t Count = 0;
    const char* Damaged = "the file is damaged (its contents do not add up)";
    if (!Reader.Value(Header) || !Reader.Value(Result.High) || !Reader.Value(Count)) {
        Error = Damaged;
        return false;
    }
    Result.Low = Header.Start;
    if (Result.Low > Result.High) {
        Error = Damaged;
        return false;
    }
    // Span is the range size less one, computed unsigned so that a range over the whole 64-bit
    // space does not overflow.
    const uint64_t Span = uint64_t(Result.High) - uint64_t(Result.Low);
    for (uint64_t I = 0; I < Count; ++I) {
        int64_t Address = 0;
        uint32_t Length = 0;
        // Length is capped by the bytes left, so the vector made below is never larger than the
        // file and the unchecked Reader.Bytes after it cannot run short.
        if (!Reader.Value(Address) || !Reader.Value(Length) || Length == 0 ||
            Length > Reader.Left()) {
            Error = Damaged;
            return false;
        }
        // Every run lies inside the saved range.
        const uint64_t Offset = uint64_t(Address) - uint64_t(Result.Low);
        // The checks avoid overflow. Example: Low 0x1000, High 0x1FFF (Span 0xFFF), a run at
        // 0x1FF0 of 0x20 bytes. Offset is 0xFF0, and Length - 1 = 0x1F > 0xFFF - 0xFF0 = 0xF, so
        // the run is refused.
        if (Address < Result.Low || Offset > Span || Length - 1 > Span - Offset) {
            Error = Damaged;
            return false;
        }
        TImage_Run Run{Address, std::vector<uint8_t>(Length)};
        Reader.Bytes(Run.Bytes.data(), Length);
        Result.Runs.push_back(std::move(Run));
    }
    // Bytes left after the last run mean the count and the contents disagree.
    if (Reader.Left() != 0) {
        Error = Damaged;
        return false;
    }
    // File is assigned only after every check passes, so a failed parse leaves it as it was.
    File = std::move(Result);
    return true;
}

bool Parse_State_File(const std::vector<uint8_t>& Bytes, TState_File& File, std::string& Error) {
    if (!Check_File<TState_File_Header>(Bytes, State_Subsignature, "state", Error)) return false;
    const std::vector<uint8_t> Body(Bytes.begin(), Bytes.end() - 4);
    TFile_Reader Reader(Body);
    TState_File_Header Header{};
    TState_File_Sub_Header Sub{};
    TState_File Result;
    uint8_t Profiling = 0;
    uint32_t Count = 0;
    const char* Damaged = "the file is damaged (its contents do not add up)";
    if (!Reader.Value(Header) || !Reader.Value(Sub) || !Reader.Value(Result.Low) ||
        !Reader.Value(Result.High) || !Reader.Value(Result.Read_Latency) ||
        !Reader.Value(Result.Write_Latency) || !Reader.Value(Profiling) || !Reader.Value(Count)) {
        Error = Damaged;
        return false;
    }
    if (Sub.Facility != Facility_Memory) {
        Error = "the file holds the state of another kind of component";
        return false;
    }
    Result.Serial_Number = Sub.Serial_Number;
    Result.Profiling = Profiling != 0;
    // Each run takes 12 bytes (int64 first address plus int32 mode), so a count within Left() / 12
    // lets the unchecked reads in the loop succeed. A count of zero is refused because the first
    // run must start at Low.
    if (Result.Low > Result.High || Result.Read_Latency < 0 || Result.Write_Latency < 0 ||
        Count == 0 || Count > Reader.Left() / 12) {
        Error = Damaged;
        return false;
    }
    for (uint32_t I = 0; I < Count; ++I) {
        int64_t First = 0;
        int32_t Mode = 0;
        Reader.Value(First);
        Reader.Value(Mode);
        // Runs start at the low address and rise inside the range.
        const bool In_Order = I == 0
                                  ? First == Result.Low
                                  : First > Result.Access_Runs.back().first && First <= Result.High;
        if (!In_Order) {
            Error = Damaged;
            return false;
        }
        Result.Access_Runs.emplace_back(First, Mode);
    }
    uint32_t Length = 0;
    // The watchpoint text must use up exactly the bytes that are left, so nothing trails it.
    if (!Reader.Value(Length) || Length != Reader.Left()) {
        Error = Damaged;
        return false;
    }
    Result.Watchpoints.resize(Length);
    Reader.Bytes(Result.Watchpoints.data(), Length);
    File = std::move(Result);
    return true;
}
