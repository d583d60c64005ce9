// The default memory's contents (".vmc") and state (".vms") files. Both start with the
// component model's header records, end with a CRC-32 of everything before it, and are read
// whole and checked before anything is applied, so a damaged, truncated or foreign file
// changes nothing. Layouts (little-endian):
//   contents: TDump_File_Header {"VX", 'C', 1, type 3, Start = low}, int64 high,
//             uint64 run count, runs of {int64 address, uint32 length, bytes}, uint32 CRC.
//   state:    TState_File_Header {"VX", 'S', 1, type 3}, TState_File_Sub_Header {16, serial},
//             int64 low, int64 high, int32 read latency, int32 write latency,
//             uint8 profiling, uint32 run count, runs of {int64 first address, int32 mode},
//             uint32 length + watchpoint text, uint32 CRC.
#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "Image_Files.h"
#include "foundation/COM_Objects.h"

inline constexpr uint16_t Memory_File_Signature = 0x5856; // "VX"
inline constexpr uint8_t Contents_Subsignature = 'C';
inline constexpr uint8_t State_Subsignature = 'S';
inline constexpr uint8_t Memory_File_Version = 1;

uint32_t CRC_32(const uint8_t* Data, size_t Size, uint32_t CRC = 0);

// Buffers little-endian values for a stream and keeps the CRC of everything written.
class TFile_Writer {
public:
    explicit TFile_Writer(TCOM_Stream* Stream) : _Stream(Stream) {}
    void Bytes(const void* Data, size_t Size);
    template <class T> void Value(T V) { Bytes(&V, sizeof V); }
    // Writes the CRC and flushes; the stream's error, or {0, 0}.
    tUEC Finish();

private:
    void Flush();
    TCOM_Stream* _Stream;
    std::vector<uint8_t> _Buffer;
    uint32_t _CRC = 0;
    tUEC _Error{0, 0};
};

// Reads a whole stream: false with the stream's error code when reading fails.
bool Read_Stream(TCOM_Stream* Stream, std::vector<uint8_t>& Bytes, tUEC& Error);

// Little-endian values out of a byte vector; every read checks the length.
class TFile_Reader {
public:
    explicit TFile_Reader(const std::vector<uint8_t>& Bytes, size_t Start = 0)
        : _Bytes(Bytes), _At(Start) {}
    bool Bytes(void* Data, size_t Size);
    template <class T> bool Value(T& V) { return Bytes(&V, sizeof V); }
    size_t Left() const { return _Bytes.size() - _At; }

private:
    const std::vector<uint8_t>& _Bytes;
    size_t _At;
};

struct TContents_File {
    int64_t Low = 0, High = 0;
    std::vector<TImage_Run> Runs;
};

struct TState_File {
    int32_t Serial_Number = 0;
    int64_t Low = 0, High = 0;
    int32_t Read_Latency = 0, Write_Latency = 0;
    bool Profiling = false;
    std::vector<std::pair<int64_t, int32_t>> Access_Runs;
    std::string Watchpoints;
};

// Check a file read whole: false with a message ("is not a VUX memory contents file", "is
// damaged", "is truncated") for anything that is not a sound file of this kind.
bool Parse_Contents_File(const std::vector<uint8_t>& Bytes, TContents_File& File,
                         std::string& Error);
bool Parse_State_File(const std::vector<uint8_t>& Bytes, TState_File& File, std::string& Error);

void Write_State_File(TFile_Writer& Writer, const TState_File& File);
