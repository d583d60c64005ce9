// The printer file: plain write(2) calls in append mode.
#include "Printer_File.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

bool TPrinter_File::Open(const std::string& Path, std::string& Error) {
    // With O_APPEND every write lands at the current end of the file; the 0666 mode is reduced by
    // the process umask when the file is created.
    const int Fd = ::open(Path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0666);
    if (Fd < 0) {
        Error = "cannot open printer file " + Path + ": " + std::strerror(errno);
        return false;
    }
    // The old file is closed only after the new one has opened, so a failed Open leaves the
    // previous file in use.
    Close();
    _Fd = Fd;
    _Path = Path;
    return true;
}

void TPrinter_File::Close() {
    if (_Fd >= 0) ::close(_Fd);
    _Fd = -1;
    _Path.clear();
}

bool TPrinter_File::Print(const uint8_t* Data, size_t Count, std::string& Error) {
    while (Count > 0) {
        const ssize_t Put = ::write(_Fd, Data, Count);
        // A write interrupted by a signal is tried again.
        if (Put < 0 && errno == EINTR) continue;
        // A write that returns 0 is treated as a failure so that the loop cannot spin forever.
        if (Put <= 0) {
            Error = "cannot write printer file " + _Path + ": " +
                    (Put < 0 ? std::strerror(errno) : "nothing written");
            return false;
        }
        // Partial writes move Data forward until every byte has been written.
        Data += Put;
        Count -= size_t(Put);
    }
    return true;
}
