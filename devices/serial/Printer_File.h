// The printer behind a parallel port: a file that every printed byte is added to at once, so
// what was printed is on disk even if the emulator stops abruptly.
#pragma once
#include <cstdint>
#include <string>

class TPrinter_File {
public:
    TPrinter_File() = default;
    ~TPrinter_File() { Close(); }
    TPrinter_File(const TPrinter_File&) = delete;
    TPrinter_File& operator=(const TPrinter_File&) = delete;

    // Opens Path for adding at its end; a file that does not exist is created.
    bool Open(const std::string& Path, std::string& Error);
    void Close();
    bool Is_Open() const { return _Fd >= 0; }
    const std::string& Path() const { return _Path; }
    // Adds Count bytes; false (and Error) when the file does not take them all.
    bool Print(const uint8_t* Data, size_t Count, std::string& Error);

private:
    int _Fd = -1;
    std::string _Path;
};
