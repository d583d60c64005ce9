// Runs arbitrary text as an emulator script on a host with a silent shell and dialogs that
// never block. Only the probe components of the host tests (and the 8080) can be loaded:
// every dlopen is checked against that list, and the library search sees only a scratch
// folder holding links to them.
#include <dlfcn.h>
#include <limits.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "host/core/VUX32_Host.h"

namespace {

const char* const Allowed_Libraries[] = {"Probe_Device.so", "Probe_CPU.so", "Probe_Memory.so",
                                         "Null_Instance.so", "No_Instance.so", "I8080.so"};

std::set<std::string>& Allowed_Paths() {
    static std::set<std::string> Paths;
    return Paths;
}

class TSilent_Dialogs : public TUser_Dialogs {
public:
    void Show_Message(const std::string& Text) override { Last = Text; }
    void Beep() override {}
    std::string Open_File_Name(const std::string&, const std::string&,
                               const std::string&) override {
        return {};
    }
    std::string Save_File_Name(const std::string&, const std::string&,
                               const std::string&) override {
        return {};
    }
    std::string Last;
};

class TSilent_Shell : public THost_Shell {};

// The probes' "Probe_Clear_Journal": their journals would otherwise grow with every input.
std::vector<void (*)()>& Journal_Clearers() {
    static std::vector<void (*)()> Clearers;
    return Clearers;
}

std::string Scratch;  // holds the script and the links to the allowed libraries
std::string Script;   // the script file, rewritten for every input

void Set_Up_Once() {
    char Template[] = "/tmp/fuzz_host_script_XXXXXX";
    const char* Made = mkdtemp(Template);
    if (Made == nullptr)
        abort();
    Scratch = Made;
    const std::string Bin = VUX_BIN_DIR;
    for (const char* Name : Allowed_Libraries) {
        const std::string Target = Bin + "/" + Name;
        char Real[PATH_MAX];
        if (realpath(Target.c_str(), Real) == nullptr)
            continue;
        Allowed_Paths().insert(Real);
        symlink(Real, (Scratch + "/" + Name).c_str());
        // Kept loaded for the whole run: repeated loads are then cheap, and the fuzzer's
        // coverage counters in them stay mapped.
        void* Handle = dlopen(Real, RTLD_NOW | RTLD_LOCAL);
        if (auto Clear = reinterpret_cast<void (*)()>(dlsym(Handle, "Probe_Clear_Journal")))
            Journal_Clearers().push_back(Clear);
    }
    Script = Scratch + "/fuzz.vux";
    unsetenv("VUX_COMPONENT_PATH");
    setenv("VUX_CONFIG", (Scratch + "/VUX.cfg").c_str(), 1);
    setenv("VUX_NO_DLCLOSE", "1", 1);
    // Bare names are also searched in the current folder: make it the scratch folder.
    if (chdir(Scratch.c_str()) != 0)
        abort();
    atexit([] {
        std::error_code Error;
        std::filesystem::remove_all(Scratch, Error);
    });
}

} // namespace

// Every dlopen of the host goes through here (linked with --wrap=dlopen).
extern "C" void* __real_dlopen(const char* File, int Mode);
extern "C" void* __wrap_dlopen(const char* File, int Mode) {
    char Real[PATH_MAX];
    if (File == nullptr || realpath(File, Real) == nullptr || Allowed_Paths().count(Real) == 0)
        return nullptr;
    return __real_dlopen(File, Mode);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
    static bool Ready = (Set_Up_Once(), true);
    (void)Ready;
    if (FILE* F = fopen(Script.c_str(), "wb")) {
        fwrite(Data, 1, Size, F);
        fclose(F);
    }
    TSilent_Dialogs Dialogs;
    TSilent_Shell Shell;
    tHost_Options Options;
    Options.Program_Dir = Scratch;
    {
        TVUX32_Host Host(Shell, Dialogs, Options);
        Host.Registry.Default_Memory_Library = "Probe_Memory";
        Host.Start();
        Host.Script.Open_Emulator(Script);
        // A second run on the same host: what the first one left must not trouble it.
        Host.Script.Open_Emulator(Script);
        Host.Shutdown();
    }
    for (void (*Clear)() : Journal_Clearers())
        Clear();
    return 0;
}
