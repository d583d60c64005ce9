// The plug-in file check: the ELF header and program headers read with pread, nothing mapped.
#include "component/Plugin_File.h"

#include <elf.h>
#include <fcntl.h>
#include <link.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>

std::string Plugin_File_Problem(const std::string& Path) {
    // O_NONBLOCK keeps the open from waiting when Path names a FIFO; the fstat check below then
    // turns such a file away as not a regular file. O_CLOEXEC keeps the descriptor out of child
    // processes.
    const int Handle = ::open(Path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (Handle < 0) return "cannot be opened";
    // Closes the descriptor when the function returns, so each early return below releases it as
    // well.
    struct Closer {
        int Handle;
        ~Closer() { ::close(Handle); }
    } Close_At_End{Handle};
    struct stat Info;
    if (fstat(Handle, &Info) != 0 || !S_ISREG(Info.st_mode)) return "not a regular file";
    // Made unsigned once here, so each later bound test compares 64-bit unsigned values.
    const uint64_t Size = static_cast<uint64_t>(Info.st_size);
    ElfW(Ehdr) Header;
    // The size test runs first, so a file shorter than one ELF header fails before pread is tried.
    if (Size < sizeof Header || pread(Handle, &Header, sizeof Header, 0) != sizeof Header ||
        std::memcmp(Header.e_ident, ELFMAG, SELFMAG) != 0)
        return "not a library (no ELF header)";
#if defined(__LP64__)
    constexpr unsigned char Own_Class = ELFCLASS64;
#else
    constexpr unsigned char Own_Class = ELFCLASS32;
#endif
#if __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
    constexpr unsigned char Own_Data = ELFDATA2LSB;
#else
    constexpr unsigned char Own_Data = ELFDATA2MSB;
#endif
#if defined(__x86_64__)
    constexpr int Own_Machine = EM_X86_64;
#elif defined(__aarch64__)
    constexpr int Own_Machine = EM_AARCH64;
#elif defined(__i386__)
    constexpr int Own_Machine = EM_386;
#else
    constexpr int Own_Machine = -1; // not checked
#endif
    // Word size and byte order are always checked against this build. The machine is checked only
    // on the three architectures listed above; elsewhere Own_Machine is -1 and the test is
    // skipped.
    if (Header.e_ident[EI_CLASS] != Own_Class || Header.e_ident[EI_DATA] != Own_Data ||
        (Own_Machine >= 0 && Header.e_machine != Own_Machine))
        return "not a library for this machine";
    if (Header.e_type != ET_DYN) return "not a shared library";
    if (Header.e_phentsize != sizeof(ElfW(Phdr)) || Header.e_phnum == 0)
        return "damaged library (bad program headers)";
    // Done in 64 bits: e_phnum is a 16-bit field, so at most 65535 entries times the entry size
    // cannot overflow.
    const uint64_t Table_End =
        static_cast<uint64_t>(Header.e_phoff) + uint64_t{Header.e_phnum} * sizeof(ElfW(Phdr));
    // A table that starts inside the ELF header itself is refused too.
    if (Header.e_phoff < sizeof Header || Table_End > Size)
        return "damaged library (program headers past the end of the file)";
    for (unsigned I = 0; I < Header.e_phnum; ++I) {
        ElfW(Phdr) Segment;
        const off_t At = static_cast<off_t>(Header.e_phoff + I * sizeof Segment);
        if (pread(Handle, &Segment, sizeof Segment, At) != sizeof Segment)
            return "damaged library (unreadable program headers)";
        const uint64_t Offset = Segment.p_offset, Length = Segment.p_filesz;
        // Offset is tested first so that Size - Offset cannot wrap. Comparing Length against the
        // space left avoids Offset + Length, which a huge p_filesz could wrap past zero.
        if (Offset > Size || Length > Size - Offset)
            return "damaged library (cut short: a segment lies past the end of the file)";
    }
    // The empty string is the "can be a plug-in" answer.
    return {};
}
