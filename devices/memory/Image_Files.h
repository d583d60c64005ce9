// Memory image files the default memory loads from its set-up string: raw binary images and
// Intel HEX. Each reader checks the whole file before anything is stored, so a missing,
// truncated or foreign file changes nothing; failures come back as a message.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Bytes for consecutive addresses.
struct TImage_Run {
    int64_t Address;
    std::vector<uint8_t> Bytes;
};

// The file Name (a "\" counts as "/", the case of the last part may differ) read whole into
// Bytes. False, with a message naming the reason ("File not found", "is empty", ...), when it
// cannot be read or holds more than Limit bytes.
bool Read_Image_File(const std::string& Name, uint64_t Limit, std::vector<uint8_t>& Bytes,
                     std::string& Error);

// Reads Intel HEX text: data (00), end of file (01), extended segment (02) and extended linear
// (04) address records; start-address records (03, 05) are accepted and ignored. Each record
// address is added to Offset. False with a message ("line 3: bad checksum", "no end-of-file
// record: the file is truncated", ...) for anything else.
bool Parse_Intel_Hex(std::string_view Text, int64_t Offset, std::vector<TImage_Run>& Runs,
                     std::string& Error);
