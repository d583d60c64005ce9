// The board's child loader opens only files that can be plug-ins: a text file, or a library cut
// short (which dlopen could die of), is a library that does not load; a whole one opens.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "Child_Library.h"

namespace {

namespace fs = std::filesystem;

class Child_Library_Test : public ::testing::Test {
protected:
    void SetUp() override {
        char Pattern[] = "/tmp/vux_child_library_XXXXXX";
        ASSERT_NE(mkdtemp(Pattern), nullptr);
        Scratch = Pattern;
    }
    void TearDown() override {
        std::error_code Error;
        fs::remove_all(Scratch, Error);
    }
    // A copy of the first Size bytes of From (all of it when Size is 0), as Scratch/Name.
    std::string Copy(const std::string& From, const std::string& Name, size_t Size = 0) {
        std::ifstream In(From, std::ios::binary);
        std::string Bytes((std::istreambuf_iterator<char>(In)), std::istreambuf_iterator<char>());
        if (Size != 0) Bytes.resize(Size);
        const std::string Path = Scratch + "/" + Name;
        std::ofstream(Path, std::ios::binary) << Bytes;
        return Path;
    }
    std::string Scratch;
};

TEST_F(Child_Library_Test, Opens_Only_Files_That_Can_Be_Plug_Ins) {
    ASSERT_TRUE(fs::exists(VUX_SHARED_LIBRARY)) << VUX_SHARED_LIBRARY;
    struct TCase {
        std::string Path;
        bool Opens;
    } const Cases[] = {
        {Copy(__FILE__, "Text.so"), false},
        {Copy(VUX_SHARED_LIBRARY, "Cut_Short.so", 4096), false},
        {Scratch + "/Missing.so", false},
        {Scratch, false},
        {Copy(VUX_SHARED_LIBRARY, "Whole.so"), true},
    };
    TDl_Library_Loader Loader;
    for (const TCase& Case : Cases) {
        void* Handle = Loader.Open_File(Case.Path);
        EXPECT_EQ(Handle != nullptr, Case.Opens) << Case.Path;
        Loader.Release(Handle);
    }
    // Found by name in a folder of VUX_COMPONENT_PATH: the same check.
    Copy(VUX_SHARED_LIBRARY, "Cut_Child.so", 4096);
    setenv("VUX_COMPONENT_PATH", Scratch.c_str(), 1);
    EXPECT_EQ(Loader.Open_Named("Cut_Child.dll"), nullptr);
    void* Whole = Loader.Open_Named("WHOLE.DLL");
    EXPECT_NE(Whole, nullptr);
    Loader.Release(Whole);
    unsetenv("VUX_COMPONENT_PATH");
}

} // namespace
