// Reading raw and Intel HEX images.
#include "Image_Files.h"

#include <algorithm>

#include "foundation/Byte_File.h"
#include "foundation/Error_Facility.h"

bool Read_Image_File(const std::string& Name, uint64_t Limit, std::vector<uint8_t>& Bytes,
                     std::string& Error) {
    std::string Path = Name;
    // A Windows-style path such as "roms\\boot.bin" opens as "roms/boot.bin".
    std::replace(Path.begin(), Path.end(), '\\', '/');
    TByte_File File;
    if (const tUEC Opened = File.Open(Path, tFile_Mode::Read_Only); Opened.Code != 0) {
        Error = DOS_Error_Text(Opened.Code);
        return false;
    }
    const int64_t Size = File.Size();
    // A size of zero, or a negative one, is rejected before anything is allocated.
    if (Size <= 0) {
        Error = "the file is empty";
        return false;
    }
    if (uint64_t(Size) > Limit) {
        Error = "the file (" + std::to_string(Size) + " bytes) is larger than the memory";
        return false;
    }
    std::vector<uint8_t> Read(static_cast<size_t>(Size));
    size_t Done = 0;
    while (Done < Read.size()) {
        // Reads happen in chunks of at most 1 MiB, which also keeps Want within int32_t.
        const int32_t Want = int32_t(std::min<size_t>(Read.size() - Done, 1 << 20));
        const int32_t Got = File.Read(Read.data() + Done, Want);
        if (File.Last_Result().Code != 0) {
            Error = DOS_Error_Text(File.Last_Result().Code);
            return false;
        }
        // A read that returns no bytes ends the loop; the check below then reports the short file.
        if (Got <= 0) break;
        Done += size_t(Got);
    }
    if (Done != Read.size()) {
        Error = "the file ended early";
        return false;
    }
    // Bytes is replaced only after the whole file has been read.
    Bytes = std::move(Read);
    return true;
}

namespace {

int Hex_Digit(char C) {
    if (C >= '0' && C <= '9') return C - '0';
    if (C >= 'A' && C <= 'F') return C - 'A' + 10;
    if (C >= 'a' && C <= 'f') return C - 'a' + 10;
    return -1;
}

void Add_Byte(std::vector<TImage_Run>& Runs, int64_t Address, uint8_t Value) {
    if (!Runs.empty()) {
        TImage_Run& Last = Runs.back();
        // A byte extends the last run only when its address is exactly one past that run's end.
        // With a run at 0x100 holding 3 bytes, 0x103 is appended and 0x200 starts a new run.
        const uint64_t Next = uint64_t(Last.Address) + Last.Bytes.size();
        if (Next == uint64_t(Address)) {
            Last.Bytes.push_back(Value);
            return;
        }
    }
    Runs.push_back({Address, {Value}});
}

} // namespace

bool Parse_Intel_Hex(std::string_view Text, int64_t Offset, std::vector<TImage_Run>& Runs,
                     std::string& Error) {
    // Records collect here and reach Runs only when an end is found, so any failure leaves Runs
    // untouched.
    std::vector<TImage_Run> Result;
    uint64_t Base = 0;
    int Line_Number = 0;
    auto Fail = [&](const std::string& What) {
        Error = "line " + std::to_string(Line_Number) + ": " + What;
        return false;
    };
    while (!Text.empty()) {
        size_t End = Text.find_first_of("\r\n");
        std::string_view Line = Text.substr(0, End);
        if (End == std::string_view::npos)
            Text = {};
        else {
            // CR LF, LF or CR ends a line.
            const size_t Skip =
                (Text[End] == '\r' && End + 1 < Text.size() && Text[End + 1] == '\n') ? 2 : 1;
            Text.remove_prefix(End + Skip);
        }
        ++Line_Number;
        while (!Line.empty() && (Line.back() == ' ' || Line.back() == '\t'))
            Line.remove_suffix(1);
        while (!Line.empty() && (Line.front() == ' ' || Line.front() == '\t'))
            Line.remove_prefix(1);
        if (Line.empty()) continue;
        if (Line.front() != ':') return Fail("not an Intel HEX record");
        Line.remove_prefix(1);
        // After the colon, at least 10 hex digits are required: the count, two address bytes, the
        // type and the checksum.
        if (Line.size() % 2 != 0 || Line.size() < 10) return Fail("not an Intel HEX record");
        std::vector<uint8_t> Record(Line.size() / 2);
        for (size_t I = 0; I < Record.size(); ++I) {
            const int High = Hex_Digit(Line[2 * I]), Low = Hex_Digit(Line[2 * I + 1]);
            if (High < 0 || Low < 0) return Fail("not an Intel HEX record");
            Record[I] = uint8_t(High * 16 + Low);
        }
        const size_t Length = Record[0];
        // In ":0300300002337A1E", the count is 3 and the record holds 8 bytes, which is 3 + 5.
        if (Record.size() != Length + 5) return Fail("the record length does not match its data");
        uint8_t Sum = 0;
        for (uint8_t B : Record)
            Sum = uint8_t(Sum + B);
        // The sum of every byte, checksum included, must be 0 modulo 256. In the example above:
        // 03+00+30+00+02+33+7A+1E = 0x100.
        if (Sum != 0) return Fail("bad checksum");
        const uint32_t Address = uint32_t(Record[1]) << 8 | Record[2];
        const uint8_t* Data = Record.data() + 4;
        switch (Record[3]) {
        case 0x00: // data; the 16-bit offset wraps within its 64 KiB block
            // CP/M's assemblers end a file with an empty data record (":0000000000"), then
            // at most the Ctrl-Z fill of the last disk sector.
            if (Length == 0 && Text.find_first_not_of(" \t\r\n\x1A") == std::string_view::npos) {
                Runs = std::move(Result);
                return true;
            }
            for (size_t I = 0; I < Length; ++I) {
                // Only the low 16 bits wrap, never Base. With Base 0x10000, Address 0xFFFF and I =
                // 1, the byte goes to Offset + 0x10000, not Offset + 0x20000.
                const uint64_t Where = uint64_t(Offset) + Base + ((Address + I) & 0xFFFF);
                Add_Byte(Result, int64_t(Where), Data[I]);
            }
            break;
        case 0x01: // end of file: anything after it is not read
            Runs = std::move(Result);
            return true;
        case 0x02:
            if (Length != 2) return Fail("bad extended segment address record");
            // A segment value is multiplied by 16, so 0x1000 gives a base of 0x10000.
            Base = (uint64_t(Data[0]) << 8 | Data[1]) << 4;
            break;
        case 0x04:
            if (Length != 2) return Fail("bad extended linear address record");
            // A linear value supplies the upper 16 bits, so 0x0001 gives a base of 0x10000.
            Base = (uint64_t(Data[0]) << 8 | Data[1]) << 16;
            break;
        case 0x03:
        case 0x05: break; // start addresses mean nothing to a memory
        default: {
            // The type byte is printed as two hex digits, so type 0x06 reads "unknown record type
            // 06".
            static const char Digits[] = "0123456789ABCDEF";
            return Fail(std::string("unknown record type ") + Digits[Record[3] >> 4] +
                        Digits[Record[3] & 15]);
        }
        }
    }
    // The text ran out without an 01 record or a closing empty data record.
    Error = "no end-of-file record: the file is truncated";
    return false;
}
