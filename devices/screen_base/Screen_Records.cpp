// The screens' state and contents records.
#include "Screen_Records.h"

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

#include "foundation/Error_Facility.h"

namespace {

// End_Of_File and Invalid_Data are the two codes the header gives for a short record and an
// unsound one.
constexpr tUEC Success{0, 0};
constexpr tUEC End_Of_File{Facility_DOS, 38};
constexpr tUEC Invalid_Data{Facility_DOS, 13};

// Error starts at {0, 0}, so a stream that reports no error counts as a success; the first
// non-zero code stops the writers.
tUEC Put(TCOM_Stream* Stream, const void* Data, size_t Size) {
    Stream->Write(Data, int32_t(Size));
    tUEC Error{0, 0};
    Stream->Last_Error(Error);
    return Error;
}

// Reads up to Size bytes, as many calls as the stream needs; the count read.
size_t Get(TCOM_Stream* Stream, void* Data, size_t Size) {
    size_t Done = 0;
    while (Done < Size) {
        // Each Read asks for at most 1 MiB, so Count fits int32_t; the stream puts the count it
        // read back into Count, and a count of zero or less ends the loop with a short total.
        int32_t Count = int32_t(std::min<size_t>(Size - Done, 1 << 20));
        Stream->Read(static_cast<uint8_t*>(Data) + Done, Count);
        if (Count <= 0) break;
        Done += size_t(Count);
    }
    return Done;
}

// After a short read: the stream's own error when it has one, else the end of the file.
tUEC Short_Read(TCOM_Stream* Stream) {
    tUEC Error{0, 0};
    Stream->Last_Error(Error);
    // A stream error of code 0 means the data simply ran out, which is reported as end of file.
    return Error.Code != 0 ? Error : End_Of_File;
}

template <class T> T Little_Endian(const uint8_t* Bytes) {
    T Value;
    std::memcpy(&Value, Bytes, sizeof Value); // the host is little-endian
    return Value;
}

} // namespace

tUEC Write_Screen_State(TCOM_Stream* Stream, const tScreen_State& State) {
    const uint8_t Profiling = State.Profiling ? 1 : 0;
    // The field widths 8 + 8 + 4 + 4 + 1 add up to Screen_State_Size (25), and the flag is written
    // as a single byte, 0 or 1.
    for (const auto& [Data, Size] : {std::pair<const void*, size_t>{&State.Low, 8},
                                     {&State.High, 8},
                                     {&State.Read_Latency, 4},
                                     {&State.Write_Latency, 4},
                                     {&Profiling, 1}}) {
        const tUEC Error = Put(Stream, Data, Size);
        if (Error.Code != 0) return Error;
    }
    return Success;
}

tUEC Write_Screen_Contents(TCOM_Stream* Stream, int64_t First, std::span<const uint8_t> Bytes) {
    // The sum is done in unsigned arithmetic so that it wraps instead of overflowing: First 4096
    // with 2000 bytes gives Last 6095, and an empty span gives First - 1.
    const auto Last = int64_t(uint64_t(First) + Bytes.size() - 1);
    for (const auto& [Data, Size] :
         {std::pair<const void*, size_t>{&First, 8}, {&Last, 8}, {Bytes.data(), Bytes.size()}}) {
        const tUEC Error = Put(Stream, Data, Size);
        if (Error.Code != 0) return Error;
    }
    return Success;
}

bool Read_Screen_State(TCOM_Stream* Stream, tScreen_Range_Check Check, tScreen_State& State,
                       std::string& Why, tUEC& Code) {
    // The whole record is read into a local buffer first, so State is assigned only after every
    // check has passed.
    uint8_t Record[Screen_State_Size];
    const size_t Got = Get(Stream, Record, sizeof Record);
    if (Got < sizeof Record) {
        Why = "the record is short (" + std::to_string(Got) + " of " +
              std::to_string(Screen_State_Size) + " bytes)";
        Code = Short_Read(Stream);
        return false;
    }
    tScreen_State Read;
    Read.Low = Little_Endian<int64_t>(Record);
    Read.High = Little_Endian<int64_t>(Record + 8);
    Read.Read_Latency = Little_Endian<int32_t>(Record + 16);
    Read.Write_Latency = Little_Endian<int32_t>(Record + 20);
    const uint8_t Profiling = Record[24];
    // Code is set to Invalid_Data before the checks, so each false return below carries it.
    Code = Invalid_Data;
    if (std::string Range = Check(Read.Low, Read.High); !Range.empty()) {
        Why = std::move(Range);
        return false;
    }
    if (Profiling > 1) {
        Why = "its profiling flag is " + std::to_string(Profiling) + ", not 0 or 1";
        return false;
    }
    Read.Profiling = Profiling == 1;
    State = Read;
    Code = Success;
    return true;
}

bool Read_Screen_Contents(TCOM_Stream* Stream, const tScreen_Contents_Place& Place,
                          std::span<uint8_t> Bytes, std::string& Why, tUEC& Code) {
    uint8_t Head[16];
    const size_t Got = Get(Stream, Head, sizeof Head);
    if (Got < sizeof Head) {
        Why = "the record is short (" + std::to_string(Got) + " of 16 bytes of addresses)";
        Code = Short_Read(Stream);
        return false;
    }
    const auto First = Little_Endian<int64_t>(Head);
    const auto Last = Little_Endian<int64_t>(Head + 8);
    Code = Invalid_Data;
    if (Last < First) {
        Why = "its last address " + std::to_string(Last) + " lies below its first " +
              std::to_string(First);
        return false;
    }
    // For First 0 and Last 9, Count is 10. For First INT64_MIN and Last INT64_MAX the count would
    // be 2^64, which wraps to 0 and is refused below.
    const uint64_t Count = uint64_t(Last) - uint64_t(First) + 1; // 0: the whole 64-bit range
    if (Count == 0 || Count > Screen_Max_Contents) {
        Why = "it holds more bytes than a screen has";
        return false;
    }
    // Offsets from Keep_Low, so that no sum of addresses can overflow.
    const bool Keep_Any = Place.Keep_Low <= Place.Keep_High;
    const uint64_t Keep_Count = uint64_t(Place.Keep_High) - uint64_t(Place.Keep_Low);
    const uint64_t Keep_Start = uint64_t(Place.Keep_Low) - uint64_t(Place.Base);
    // Read is zero-filled and the same size as Bytes, so bytes outside the kept range end up 0,
    // and Bytes stays unchanged if the record turns out short.
    std::vector<uint8_t> Read(Bytes.size(), 0);
    std::vector<uint8_t> Block(std::min<uint64_t>(Count, 65536));
    uint64_t Done = 0;
    while (Done < Count) {
        const size_t Want = size_t(std::min<uint64_t>(Count - Done, Block.size()));
        const size_t Have = Get(Stream, Block.data(), Want);
        for (size_t I = 0; Keep_Any && I < Have; ++I) {
            // Addresses below Keep_Low wrap to huge values and fail At <= Keep_Count. Example:
            // with Base 0, Keep_Low 100 and Keep_High 199, the byte for address 150 gives At 50
            // and is stored in Read[150].
            const uint64_t At = uint64_t(First) + Done + I - uint64_t(Place.Keep_Low);
            if (At <= Keep_Count && Keep_Start + At < Read.size()) Read[Keep_Start + At] = Block[I];
        }
        // Done counts every byte consumed, kept or not, so the stream is always left at the end of
        // the record.
        Done += Have;
        if (Have < Want) {
            Why = "the record is short (it ends after " + std::to_string(Done) + " of " +
                  std::to_string(Count) + " bytes)";
            Code = Short_Read(Stream);
            return false;
        }
    }
    // Bytes is written only after the whole record has been read.
    std::copy(Read.begin(), Read.end(), Bytes.begin());
    Code = Success;
    return true;
}
