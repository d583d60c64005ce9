// The serial line's far end on Linux: posix_openpt for a pseudo-terminal, open(2) for a
// device, both non-blocking and raw.
#include "Serial_Line.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

namespace {

std::string Error_Text(const char* What) { return std::string(What) + ": " + std::strerror(errno); }

struct TBaud_Code {
    int32_t Baud;
    speed_t Code;
};

constexpr TBaud_Code Baud_Codes[] = {
    {50, B50},       {75, B75},       {110, B110},     {134, B134},       {150, B150},
    {200, B200},     {300, B300},     {600, B600},     {1200, B1200},     {1800, B1800},
    {2400, B2400},   {4800, B4800},   {9600, B9600},   {19200, B19200},   {38400, B38400},
    {57600, B57600}, {115200, B115200}, {230400, B230400},
};

bool Baud_Code(int32_t Baud, speed_t& Code) {
    for (const TBaud_Code& B : Baud_Codes)
        if (B.Baud == Baud) {
            Code = B.Code;
            return true;
        }
    return false;
}

} // namespace

bool Is_Standard_Baud(int32_t Baud) {
    speed_t Code;
    return Baud_Code(Baud, Code);
}

bool TSerial_Line::Open_Pty(std::string& Error) {
    Close();
    const int Master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (Master < 0) {
        Error = Error_Text("cannot create a pseudo-terminal");
        return false;
    }
    char Name[256] = {};
    if (grantpt(Master) != 0 || unlockpt(Master) != 0 || ptsname_r(Master, Name, sizeof Name) != 0) {
        Error = Error_Text("cannot prepare the pseudo-terminal");
        ::close(Master);
        return false;
    }
    const int Flags = fcntl(Master, F_GETFL);
    if (Flags < 0 || fcntl(Master, F_SETFL, Flags | O_NONBLOCK) != 0) {
        Error = Error_Text("cannot make the pseudo-terminal non-blocking");
        ::close(Master);
        return false;
    }
    // On Linux the master's termios calls reach the slave side: raw mode there means a plain
    // `cat` on the far side sees the bytes unchanged and never echoes them back.
    termios Mode{};
    if (tcgetattr(Master, &Mode) == 0) {
        cfmakeraw(&Mode);
        tcsetattr(Master, TCSANOW, &Mode);
    }
    // A slave that was never opened does not show as hung up; opening and closing it once
    // does, so from now on poll(2) tells whether a terminal program holds it.
    const int Slave = ::open(Name, O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (Slave >= 0) ::close(Slave);
    _Fd = Master;
    _Kind = tKind::Pty;
    _Path = Name;
    return true;
}

bool TSerial_Line::Open_Device(const std::string& Path, int32_t Baud, std::string& Error) {
    Close();
    speed_t Speed = B0;
    if (Baud != 0 && !Baud_Code(Baud, Speed)) {
        Error = "baud rate " + std::to_string(Baud) + " is not one the terminal driver knows";
        return false;
    }
    const int Fd = ::open(Path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (Fd < 0) {
        Error = Error_Text(("cannot open " + Path).c_str());
        return false;
    }
    termios Mode{};
    if (!isatty(Fd) || tcgetattr(Fd, &Mode) != 0) {
        Error = Path + " is not a terminal device";
        ::close(Fd);
        return false;
    }
    cfmakeraw(&Mode);
    Mode.c_cflag |= CLOCAL | CREAD;
    if (Baud != 0) {
        cfsetispeed(&Mode, Speed);
        cfsetospeed(&Mode, Speed);
    }
    if (tcsetattr(Fd, TCSANOW, &Mode) != 0) {
        Error = Error_Text(("cannot set up " + Path).c_str());
        ::close(Fd);
        return false;
    }
    _Fd = Fd;
    _Kind = tKind::Device;
    _Path = Path;
    return true;
}

void TSerial_Line::Close() {
    if (_Fd >= 0) ::close(_Fd);
    _Fd = -1;
    _Kind = tKind::None;
    _Path.clear();
}

bool TSerial_Line::Check_Attached() const {
    if (_Fd < 0) return false;
    if (_Kind == tKind::Device) return true;
    pollfd Poll{_Fd, POLLOUT, 0};
    if (::poll(&Poll, 1, 0) < 0) return false;
    return (Poll.revents & (POLLHUP | POLLERR | POLLNVAL)) == 0;
}

TSerial_Line::tRead TSerial_Line::Read(uint8_t* Buffer, size_t Max, size_t& Count) {
    Count = 0;
    if (_Fd < 0) return tRead::Failed;
    for (;;) {
        const ssize_t Got = ::read(_Fd, Buffer, Max);
        if (Got > 0) {
            Count = size_t(Got);
            return tRead::Data;
        }
        if (Got == 0) return _Kind == tKind::Pty ? tRead::Hung_Up : tRead::Nothing;
        if (errno == EINTR) continue;
        if (errno == EAGAIN || errno == EWOULDBLOCK) return tRead::Nothing;
        // A pseudo-terminal's master reads EIO once the last program closed the slave.
        return errno == EIO ? tRead::Hung_Up : tRead::Failed;
    }
}

long TSerial_Line::Write(const uint8_t* Data, size_t Count) {
    if (_Fd < 0) return -1;
    for (;;) {
        const ssize_t Put = ::write(_Fd, Data, Count);
        if (Put >= 0) return long(Put);
        if (errno == EINTR) continue;
        if (errno == EAGAIN || errno == EWOULDBLOCK) return 0;
        return -1;
    }
}

bool TSerial_Line::Send_Break() {
    if (_Fd < 0) return false;
    if (_Kind == tKind::Device) return tcsendbreak(_Fd, 0) == 0;
    const uint8_t Nul = 0;
    return Write(&Nul, 1) == 1;
}
