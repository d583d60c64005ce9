// Lines of a text, and reading a text file into them.
#include "editor/Line_Buffer.h"

#include <cerrno>
#include <cstdio>
#include <new>

// Clearing alone keeps the vector's capacity; shrink_to_fit also asks for that memory back.
void tLine_Buffer::Zero() {
    Lines.clear();
    Lines.shrink_to_fit();
}

// A line longer than Max_Line_Length is cut with substr, so 300 characters keep the first 255. If
// push_back throws bad_alloc, the vector is left as it was and false is returned.
bool tLine_Buffer::Append(const std::string& S) {
    try {
        Lines.push_back(S.size() > Max_Line_Length ? S.substr(0, Max_Line_Length) : S);
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

// Bytes are read in 64 KiB blocks and split into lines in a local vector. That vector is moved
// into Into only when Result stays 0, so a read error or ENOMEM leaves Into untouched.
int Read_Text_File(const std::string& Path, tLine_Buffer& Into) {
    // Cleared first so that an fopen failure that sets no errno reports EIO, not an older value.
    errno = 0;
    FILE* F = std::fopen(Path.c_str(), "rb");
    if (F == nullptr) return errno != 0 ? errno : EIO;
    std::vector<std::string> Lines;
    int Result = 0;
    try {
        std::string Line;
        bool Pending = false; // a line has started (so the end of the file closes it)
        char Buffer[65536];
        bool After_CR = false;
        size_t N;
        while ((N = std::fread(Buffer, 1, sizeof Buffer, F)) > 0) {
            for (size_t I = 0; I < N; ++I) {
                const char C = Buffer[I];
                // After_CR survives block boundaries. For "a\r\nb" the CR ends "a" and the LF that
                // follows is skipped, even at the start of the next block, giving two lines rather
                // than three.
                if (C == '\n' && After_CR) {
                    After_CR = false;
                    continue;
                }
                After_CR = false;
                if (C == '\r' || C == '\n') {
                    Lines.push_back(std::move(Line));
                    Line.clear();
                    Pending = false;
                    After_CR = (C == '\r');
                } else {
                    // Characters past the limit are dropped, but the line still counts as started.
                    if (Line.size() < Max_Line_Length) Line += C;
                    Pending = true;
                }
            }
        }
        if (std::ferror(F)) Result = errno != 0 ? errno : EIO;
        // Text after the last break becomes a final line. A file ending in a break gets no extra
        // empty line, and an empty file gives no lines.
        if (Pending) Lines.push_back(std::move(Line));
    } catch (const std::bad_alloc&) {
        Result = ENOMEM;
    }
    std::fclose(F);
    if (Result == 0) Into.Lines = std::move(Lines);
    return Result;
}
