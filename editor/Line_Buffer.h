// The text an editor works on: lines of at most 255 characters, numbered from 1. A vector
// keeps any line one index away, so reading a page line by line stays linear.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

inline constexpr int32_t Max_Line_Length = 255;

class tLine_Buffer {
public:
    void Init() { Zero(); }
    void Done() { Zero(); }
    // Frees every line.
    void Zero();
    // Adds S (cut to 255 characters) at the end; false, and nothing added, when memory runs out.
    bool Append(const std::string& S);
    // Number of lines.
    int32_t Last_Line() const { return static_cast<int32_t>(Lines.size()); }

    std::vector<std::string> Lines;
};

// Reads a text file (CR LF, LF or CR line ends, lines cut to 255 characters) into Into. A
// file that cannot be read whole leaves Into as it was; the result is 0 or the errno value.
int Read_Text_File(const std::string& Path, tLine_Buffer& Into);
