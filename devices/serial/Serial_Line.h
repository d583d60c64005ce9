// The far end of a serial line as Linux sees it: a pseudo-terminal that a person's terminal
// program opens (screen /dev/pts/N), or an existing terminal device. Everything is
// non-blocking; the line knows whether a program holds the far side of its pseudo-terminal.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

class TSerial_Line {
public:
    enum class tKind { None, Pty, Device };
    enum class tRead { Data, Nothing, Hung_Up, Failed };

    TSerial_Line() = default;
    ~TSerial_Line() { Close(); }
    TSerial_Line(const TSerial_Line&) = delete;
    TSerial_Line& operator=(const TSerial_Line&) = delete;

    // A new pseudo-terminal in raw mode (no echo, no line editing, bytes passed unchanged).
    // Its far side starts out closed, so Attached stays false until a program opens Path().
    bool Open_Pty(std::string& Error);
    // An existing terminal device (a real serial port, another program's pseudo-terminal), put
    // into raw mode; Baud 0 keeps the device's speed. A device counts as attached.
    bool Open_Device(const std::string& Path, int32_t Baud, std::string& Error);
    void Close();

    bool Is_Open() const { return _Fd >= 0; }
    int Fd() const { return _Fd; }
    tKind Kind() const { return _Kind; }
    // The pseudo-terminal's far side (what a terminal program opens) or the device's path.
    const std::string& Path() const { return _Path; }

    // Whether a program holds the far side now: for a pseudo-terminal, whether its slave side
    // is open; a device always is. One poll(2), no waiting.
    bool Check_Attached() const;

    // Reads what is waiting, at most Max bytes. Hung_Up: the far side closed (a pseudo-
    // terminal's slave was closed); Failed: any other error.
    tRead Read(uint8_t* Buffer, size_t Max, size_t& Count);
    // Writes what the line takes now; returns the count (0 when it would block), -1 on error.
    long Write(const uint8_t* Data, size_t Count);
    // A break condition: a device gets a real break; a pseudo-terminal has none, so its reader
    // gets the NUL byte a terminal reads for a break.
    bool Send_Break();

private:
    int _Fd = -1;
    tKind _Kind = tKind::None;
    std::string _Path;
};

// Whether a set-up baud rate is one the terminal driver knows.
bool Is_Standard_Baud(int32_t Baud);
