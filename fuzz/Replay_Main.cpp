// The fuzz targets in the normal build: each target's source with this main instead of
// libFuzzer. It feeds the target every file of the folders given (its seeds and its past
// findings), in name order, and names the file before each run, so a crash, a sanitizer
// report or a failed check points at its input.
#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size);

namespace {

// The regular files of Folder, by full name; hidden files are left out. A missing folder has
// none (a target may have no findings yet).
std::vector<std::string> Files_Of(const std::string& Folder) {
    std::vector<std::string> Files;
    DIR* D = opendir(Folder.c_str());
    if (D == nullptr) return Files;
    while (const dirent* E = readdir(D)) {
        if (E->d_name[0] == '.') continue;
        const std::string Path = Folder + "/" + E->d_name;
        struct stat Info;
        if (stat(Path.c_str(), &Info) == 0 && S_ISREG(Info.st_mode)) Files.push_back(Path);
    }
    closedir(D);
    std::sort(Files.begin(), Files.end());
    return Files;
}

} // namespace

int main(int Count, char** Arguments) {
    size_t Fed = 0;
    for (int A = 1; A < Count; ++A) {
        for (const std::string& File : Files_Of(Arguments[A])) {
            std::ifstream In(File, std::ios::binary);
            const std::string Bytes((std::istreambuf_iterator<char>(In)), {});
            std::fprintf(stderr, "replay: %s (%zu bytes)\n", File.c_str(), Bytes.size());
            std::fflush(stderr);
            LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(Bytes.data()), Bytes.size());
            ++Fed;
        }
    }
    std::fprintf(stderr, "replay: %zu inputs, no fault\n", Fed);
    // A target without a single seed would test nothing.
    return Fed > 0 ? 0 : 1;
}
