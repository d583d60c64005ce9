// The byte file behind the file stream, on C stdio.
#include "foundation/Byte_File.h"

#include <dirent.h>
#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

int32_t IO_Result_Of_Errno(int Error_Number) {
    switch (Error_Number) {
    case 0: return 0;
    case ENOENT: return 2;          // file not found
    case ENOTDIR: return 3;         // path not found
    case EMFILE:
    case ENFILE: return 4;          // too many open files
    case EACCES:
    case EPERM:
    case EISDIR: return 5;          // access denied
    case EBADF: return 6;           // invalid handle
    case ENOMEM: return 8;          // insufficient memory
    case EXDEV: return 17;          // not the same device
    case EROFS: return 19;          // write-protected
    case ENXIO:
    case ENODEV: return 21;         // not ready
    case EBUSY:
    case ETXTBSY: return 32;        // sharing violation
    case EEXIST: return 80;         // file exists
    case EINVAL: return 87;         // invalid parameter
    case EPIPE: return 109;         // broken pipe
    case ENOSPC:
    case EFBIG: return 112;         // disk full
    case ESPIPE: return 132;        // seek on a device
    case ENOTEMPTY: return 145;     // directory not empty
    case ELOOP: return 161;         // bad path name
    case ENAMETOOLONG: return 206;  // name too long
    default: return 31;             // general failure
    }
}

std::string Find_File_Ignoring_Case(const std::string& Path) {
    struct stat Info;
    if (Path.empty() || stat(Path.c_str(), &Info) == 0)
        return Path;
    const size_t Slash = Path.find_last_of('/');
    const std::string Folder = Slash == std::string::npos ? "." : Path.substr(0, Slash + 1);
    const std::string Leaf = Slash == std::string::npos ? Path : Path.substr(Slash + 1);
    DIR* D = opendir(Folder.c_str());
    if (!D)
        return Path;
    std::string Found = Path;
    while (const dirent* Entry = readdir(D)) {
        if (strcasecmp(Entry->d_name, Leaf.c_str()) == 0) {
            Found = (Slash == std::string::npos ? std::string() : Folder) + Entry->d_name;
            break;
        }
    }
    closedir(D);
    return Found;
}

tUEC TByte_File::Open(const std::string& Name, tFile_Mode Mode) {
    Close();
    _Last_Result = tUEC{0, 0};
    _Failed = false;
#ifdef VUX_SAVES_WRITE_IN_PLACE
    // Built so only for the check that the table of saves can fail: every replacement writes
    // over the old file in place, which that table must catch.
    if (Mode == tFile_Mode::Replace) Mode = tFile_Mode::Create;
#endif
    if (Mode == tFile_Mode::Replace)
        return Open_Replacement(Name);
    const char* How = Mode == tFile_Mode::Read_Only    ? "rb"
                      : Mode == tFile_Mode::Read_Write ? "r+b"
                                                       : "w+b";
    const int Flags = Mode == tFile_Mode::Read_Only    ? O_RDONLY
                      : Mode == tFile_Mode::Read_Write ? O_RDWR
                                                       : O_RDWR | O_CREAT | O_TRUNC;
    const std::string Path = Mode == tFile_Mode::Create ? Name : Find_File_Ignoring_Case(Name);
    // Opened without blocking, so that a FIFO with no writer cannot hang the program; only
    // regular files are accepted (a device or FIFO would block or read without end).
    const int Handle = Path.empty() ? -1 : ::open(Path.c_str(), Flags | O_NONBLOCK | O_CLOEXEC, 0666);
    if (Handle < 0) {
        Fail(Path.empty() ? ENOENT : errno);
        return _Last_Result;
    }
    struct stat Info;
    if (fstat(Handle, &Info) != 0 || !S_ISREG(Info.st_mode)) {
        const bool Folder = S_ISDIR(Info.st_mode);
        ::close(Handle);
        if (Folder) {
            Fail(EISDIR);
        } else {
            _Last_Result = tUEC{1, Not_A_Regular_File};
            _Failed = true;
        }
        return _Last_Result;
    }
    fcntl(Handle, F_SETFL, fcntl(Handle, F_GETFL) & ~O_NONBLOCK);
    _File = fdopen(Handle, How);
    if (!_File) {
        Fail(errno);
        ::close(Handle);
    }
    return _Last_Result;
}

// The replacement is created beside Name (so the rename stays on one file
// system) with the permissions Name has, or those of a new file.
tUEC TByte_File::Open_Replacement(const std::string& Name) {
    // A device or FIFO is never replaced by a file.
    struct stat Existing;
    if (!Name.empty() && stat(Name.c_str(), &Existing) == 0 && !S_ISREG(Existing.st_mode)) {
        if (S_ISDIR(Existing.st_mode)) {
            Fail(EISDIR);
        } else {
            _Last_Result = tUEC{1, Not_A_Regular_File};
            _Failed = true;
        }
        return _Last_Result;
    }
    std::string Pattern = Name + ".vuxtmp-XXXXXX";
    const int Handle = Name.empty() ? -1 : mkstemp(Pattern.data());
    if (Handle < 0) {
        Fail(Name.empty() ? ENOENT : errno);
        return _Last_Result;
    }
    struct stat Info;
    mode_t Permissions;
    if (stat(Name.c_str(), &Info) == 0) {
        Permissions = Info.st_mode & 07777;
    } else {
        const mode_t Mask = umask(0);
        umask(Mask);
        Permissions = 0666 & ~Mask;
    }
    fchmod(Handle, Permissions);
    _File = fdopen(Handle, "w+b");
    if (!_File) {
        Fail(errno);
        close(Handle);
        unlink(Pattern.c_str());
        return _Last_Result;
    }
    _Final_Name = Name;
    _Temporary_Name = Pattern;
    return _Last_Result;
}

// The new name of a replaced file is itself made durable; a folder that cannot be opened or
// synchronised (some file systems refuse) leaves the rename as it is.
static void Sync_Folder_Of(const std::string& Name) {
    const size_t Slash = Name.find_last_of('/');
    const std::string Folder = Slash == std::string::npos ? "." : Name.substr(0, Slash + 1);
    const int Handle = ::open(Folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (Handle >= 0) {
        fsync(Handle);
        ::close(Handle);
    }
}

void TByte_File::Close() {
    if (_File) {
        // A replacement reaches the disk before it takes the old file's name, so that a crash
        // or power cut leaves either the old file or the whole new one.
        if (!_Temporary_Name.empty() && !_Failed &&
            (std::fflush(_File) != 0 || fsync(fileno(_File)) != 0))
            Fail(errno);
        if (std::fclose(_File) != 0)
            Fail(errno);
        _File = nullptr;
    }
    if (!_Temporary_Name.empty()) {
        if (_Failed)
            unlink(_Temporary_Name.c_str());
        else if (std::rename(_Temporary_Name.c_str(), _Final_Name.c_str()) != 0) {
            Fail(errno);
            unlink(_Temporary_Name.c_str());
        } else
            Sync_Folder_Of(_Final_Name);
        _Temporary_Name.clear();
        _Final_Name.clear();
    }
    _Direction = tDirection::None;
}

void TByte_File::Discard() {
    _Failed = true;
    Close();
}

void TByte_File::Fail(int Error_Number) {
    _Last_Result = tUEC{1, IO_Result_Of_Errno(Error_Number)};
    _Failed = true;
}

// stdio needs a positioning call between writing and reading on one file.
void TByte_File::Prepare(tDirection Direction) {
    _Last_Result = tUEC{0, 0};
    if (_Direction != tDirection::None && _Direction != Direction)
        fseeko(_File, 0, SEEK_CUR);
    _Direction = Direction;
}

int TByte_File::Get_Byte() {
    const int C = std::getc(_File);
    if (C == EOF && std::ferror(_File)) {
        Fail(errno);
        std::clearerr(_File);
    }
    return C;
}

int32_t TByte_File::Read(void* Buffer, int32_t Count) {
    if (!_File) {
        Fail(EBADF);
        return 0;
    }
    Prepare(tDirection::Reading);
    if (Count <= 0)
        return 0;
    const size_t Got = std::fread(Buffer, 1, static_cast<size_t>(Count), _File);
    if (std::ferror(_File)) {
        Fail(errno);
        std::clearerr(_File);
    }
    return static_cast<int32_t>(Got);
}

void TByte_File::Write(const void* Buffer, int32_t Count) {
    if (!_File) {
        Fail(EBADF);
        return;
    }
    Prepare(tDirection::Writing);
    if (Count <= 0)
        return;
    // Flushed at once so that a failure (a full disk) shows in this
    // operation's result rather than at some later call.
    if (std::fwrite(Buffer, 1, static_cast<size_t>(Count), _File) != static_cast<size_t>(Count) ||
        std::fflush(_File) != 0) {
        Fail(errno);
        std::clearerr(_File);
    }
}

bool TByte_File::Read_Line(std::string& Line) {
    Line.clear();
    if (!_File) {
        Fail(EBADF);
        return false;
    }
    Prepare(tDirection::Reading);
    int C = Get_Byte();
    if (C == EOF)
        return false;
    for (; C != EOF; C = Get_Byte()) {
        if (C == '\n')
            break;
        if (C == '\r') {
            const int Next = Get_Byte();
            if (Next != '\n' && Next != EOF)
                std::ungetc(Next, _File);
            break;
        }
        Line += static_cast<char>(C);
    }
    return true;
}

void TByte_File::Write_Line(const std::string& Text) {
    Write(Text.data(), static_cast<int32_t>(Text.size()));
    if (_Last_Result.Code == 0)
        Write("\r\n", 2);
}

void TByte_File::Seek(int64_t Position) {
    if (!_File) {
        Fail(EBADF);
        return;
    }
    Prepare(tDirection::None);
    if (fseeko(_File, Position < 0 ? 0 : Position, SEEK_SET) != 0)
        Fail(errno);
}

int64_t TByte_File::Position() {
    return _File ? ftello(_File) : 0;
}

int64_t TByte_File::Size() {
    if (!_File)
        return 0;
    if (_Direction == tDirection::Writing)
        std::fflush(_File);
    struct stat Info;
    return fstat(fileno(_File), &Info) == 0 ? Info.st_size : 0;
}

bool TByte_File::At_End() {
    if (!_File)
        return true;
    Prepare(tDirection::Reading);
    const int C = Get_Byte();
    if (C == EOF)
        return true;
    std::ungetc(C, _File);
    return false;
}
