// Tape files of the cassette transports.
#include "Tape_Transport.h"

#include <sys/stat.h>

#include "foundation/Error_Facility.h"

std::string File_Error_Text(tUEC Result) {
    // DOS-facility results use DOS_Error_Text; other results use Get_Error_Text, or "File error"
    // and the code when that gives no text.
    if (Result.Facility == Facility_DOS) return DOS_Error_Text(Result.Code);
    const char* Text = Get_Error_Text(Result, -1);
    return Text != nullptr && *Text != '\0' ? Text : "File error " + std::to_string(Result.Code);
}

bool TTape_Transport::Load(const std::string& Name, bool Create, std::string& Error) {
    if (Name.empty()) {
        Error = "No tape file name given";
        return false;
    }
    const std::string Path = Find_File_Ignoring_Case(Name);
    struct stat Info;
    const bool Exists = stat(Path.c_str(), &Info) == 0;
    auto File = std::make_unique<TByte_File>();
    bool Read_Only = false;
    tUEC Result{0, 0};
    // A file is created only when it is missing and Create is true; otherwise it is opened for
    // reading and writing, with read-only tried only for a file that exists.
    if (!Exists && Create) {
        Result = File->Open(Name, tFile_Mode::Create);
    } else {
        Result = File->Open(Name, tFile_Mode::Read_Write);
        if (Result.Code != 0 && Exists) {
            // Readable but not writable: a cassette with its write-protect tab out.
            const tUEC Reading = File->Open(Name, tFile_Mode::Read_Only);
            if (Reading.Code == 0) {
                Result = Reading;
                Read_Only = true;
            }
        }
    }
    // On failure the new file object is dropped; the members below are untouched, so the earlier
    // tape stays loaded.
    if (Result.Code != 0) {
        Error = File_Error_Text(Result) + ": " + Name;
        return false;
    }
    const int64_t Size = File->Size();
    if (File->Last_Result().Code != 0) {
        Error = File_Error_Text(File->Last_Result()) + ": " + Name;
        return false;
    }
    // The loaded state is replaced only after the open and the size query both succeeded.
    _File = std::move(File);
    _Name = Name;
    _Read_Only = Read_Only;
    _Position = 0;
    _Size = Size;
    _Resync = false;
    return true;
}

// The file's own position follows the transport's after every good read or write; only a
// failure leaves it unknown.
void TTape_Transport::Resync() {
    if (!_Resync) return;
    _File->Seek(_Position);
    _Resync = false;
}

void TTape_Transport::Unload() {
    _File.reset();
    _Name.clear();
    _Read_Only = false;
    _Position = 0;
    _Size = 0;
}

uint8_t TTape_Transport::Read_Byte(std::string& Error) {
    // With nothing to read, 0 comes back and both Error and the position stay unchanged.
    if (!Data_Available()) return 0;
    uint8_t Byte = 0;
    Resync();
    const int32_t Got = _File->Read(&Byte, 1);
    if (_File->Last_Result().Code != 0 || Got != 1) {
        Error = (_File->Last_Result().Code != 0 ? File_Error_Text(_File->Last_Result())
                                                : std::string("The tape file ended early")) +
                ": " + _Name;
        // The file is shorter than it was: its end is here now.
        _Size = _Position;
        // After a failure the file's own position is unknown, so the next access seeks back to
        // _Position first.
        _Resync = true;
        return 0;
    }
    ++_Position;
    return Byte;
}

bool TTape_Transport::Write_Byte(uint8_t Value, std::string& Error) {
    if (_File == nullptr) {
        Error = "No tape file loaded";
        return false;
    }
    if (_Read_Only) {
        Error = "The tape file is read-only; the byte written to it is lost: " + _Name;
        return false;
    }
    Resync();
    _File->Write(&Value, 1);
    if (_File->Last_Result().Code != 0) {
        _Resync = true;
        Error = File_Error_Text(_File->Last_Result()) + ": " + _Name;
        return false;
    }
    ++_Position;
    // A write at the end grows the tape; a write inside it overwrites, so position 3 of a 10-byte
    // tape leaves the size at 10.
    if (_Position > _Size) _Size = _Position;
    return true;
}
