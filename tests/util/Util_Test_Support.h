// What the character-set and key-mapper tests share: a scratch folder that goes away with the
// test, and objects from the library's exports that end themselves with Terminate.
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "util/VUX_Util.h"

namespace util_test {

class TScratch {
public:
    TScratch() {
        char Template[] = "/tmp/vux_util_XXXXXX";
        const char* Made = mkdtemp(Template);
        Path = Made != nullptr ? Made : "/tmp";
    }
    ~TScratch() {
        std::error_code Error;
        std::filesystem::remove_all(Path, Error);
    }
    // Writes Text to the file Name in the folder and gives its path.
    std::string Write(const std::string& Name, const std::string& Text) const {
        const std::string File = Path + "/" + Name;
        std::ofstream(File, std::ios::binary) << Text;
        return File;
    }
    std::string Path;
};

template <class T> struct TOwned {
    T* Object;
    explicit TOwned(T* O) : Object(O) {}
    ~TOwned() {
        if (Object != nullptr) Object->Terminate();
    }
    TOwned(const TOwned&) = delete;
    TOwned& operator=(const TOwned&) = delete;
    T* operator->() const { return Object; }
};

} // namespace util_test
