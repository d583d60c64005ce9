// One cassette transport of the Sol-20: a tape file read and written one byte at a time at a
// single position, as port FB does. The file stays open while it is loaded; every byte
// written goes to the file at once.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "foundation/Byte_File.h"

class TTape_Transport {
public:
    TTape_Transport() = default;
    TTape_Transport(const TTape_Transport&) = delete;
    TTape_Transport& operator=(const TTape_Transport&) = delete;

    // Loads a tape file, positioned at its start. An existing file opens for reading and
    // writing, or for reading only when it cannot be written (a write-protected cassette);
    // a file that does not exist is created empty when Create is true. On failure Error holds
    // the file error's text and the transport keeps what it had loaded before.
    bool Load(const std::string& Name, bool Create, std::string& Error);
    // Closes the file and forgets its name.
    void Unload();

    bool Loaded() const { return _File != nullptr; }
    const std::string& File_Name() const { return _Name; }
    bool Read_Only() const { return _Read_Only; }
    // A byte waits: a file is loaded and its position is before its end.
    bool Data_Available() const { return _File != nullptr && _Position < _Size; }
    int64_t Position() const { return _Position; }
    int64_t Size() const { return _Size; }

    // The next byte, or 0 (and nothing moves) when none waits or it cannot be read; a read
    // failure is described in Error.
    uint8_t Read_Byte(std::string& Error);
    // Writes Value at the position and moves past it. False, with Error set, when nothing is
    // loaded, the tape is read-only or the write failed.
    bool Write_Byte(uint8_t Value, std::string& Error);

private:
    void Resync();

    std::unique_ptr<TByte_File> _File;
    std::string _Name;
    bool _Read_Only = false;
    int64_t _Position = 0;
    int64_t _Size = 0;
    bool _Resync = false; // the file's position must be set again before the next access
};

// The text of a file error of the foundation's file layer (a facility-1 result).
std::string File_Error_Text(tUEC Result);
