// What the fuzz targets of this folder share: a quiet host that counts the errors a component
// logs, a temporary file that removes itself, a memory range picked by one input byte, and a
// check that stops the run with a message when an expectation fails.
#pragma once
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "component/UI_Interface.h"

namespace fuzz {

class TQuiet_Host final : public TBase_UI_Interface {
public:
    void Log_Error(TComponent*, const char* Text, int32_t) override {
        ++Errors;
        Last_Error = Text != nullptr ? Text : "";
    }
    void Log_Status(const char*, int32_t) override {}
    int Errors = 0;
    std::string Last_Error;
};

// A file under /tmp with a name unique to this process, removed again by the destructor.
class TTemp_File {
public:
    explicit TTemp_File(const std::string& Extension)
        : Path("/tmp/vux-fuzz-files-" + std::to_string(getpid()) + Extension) {}
    ~TTemp_File() { std::remove(Path.c_str()); }
    bool Write(const uint8_t* Data, size_t Size) const {
        std::FILE* File = std::fopen(Path.c_str(), "wb");
        if (File == nullptr) return false;
        const bool Done = std::fwrite(Data, 1, Size, File) == Size;
        return std::fclose(File) == 0 && Done;
    }
    const std::string Path;
};

struct TRange {
    int64_t Low, High;
};

// Small, 32-bit, near the top, around zero and the whole 64-bit space: flat and hashed stores.
inline TRange Pick_Range(uint8_t Selector) {
    static constexpr TRange Ranges[] = {
        {0, 0xFFFF},
        {0, 0xFFFFFFFF},
        {INT64_MAX - 0xFFFFF, INT64_MAX},
        {INT64_MIN, INT64_MAX},
        {-0x10000, 0xFFFF},
        {0x1000, 0x1FFF},
        {INT64_MIN, INT64_MIN + 0xFFFFFFFFF},
        {0, 0},
    };
    return Ranges[Selector % (sizeof Ranges / sizeof Ranges[0])];
}

// Stops the run (libFuzzer records the input) when Condition does not hold.
inline void Expect(bool Condition, const char* What) {
    if (Condition) return;
    std::fprintf(stderr, "fuzz expectation failed: %s\n", What);
    std::abort();
}

} // namespace fuzz
