// What the fuzzers of the Qt components share: a host that swallows messages, the one-time
// start (offscreen Qt, the library loaded, an empty scratch folder as the current folder) and
// the state record of a display as it starts.
#pragma once
#include <dlfcn.h>
#include <stdlib.h>
#include <unistd.h>

#include <QApplication>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>

#include "component/Component.h"
#include "component/UI_Interface.h"
#include "foundation/Streams.h"

class TQuiet_Host final : public TBase_UI_Interface {
public:
    void Log_Error(TComponent*, const char*, int32_t) override {}
};

// Starts Qt offscreen, loads Library from the build's bin folder and moves into a new scratch
// folder (removed at exit), so names a set-up string gives are looked up in an empty place.
// The library is never unloaded: its coverage counters stay where the fuzzer found them.
inline TMake_Instance_Function Start_Widget_Fuzzer(const char* Library) {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    unsetenv("VUX_COMPONENT_PATH");
    setenv("VUX_NO_DLCLOSE", "1", 1);
    static int Argc = 1;
    static char Name[] = "fuzzer";
    static char* Argv[] = {Name, nullptr};
    new QApplication(Argc, Argv);
    const std::string Path = std::string(VUX_BIN_DIR) + "/" + Library;
    void* Handle = dlopen(Path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (Handle == nullptr)
        abort();
    auto Make = reinterpret_cast<TMake_Instance_Function>(dlsym(Handle, "Make_Instance"));
    if (Make == nullptr)
        abort();
    static std::string Folder;
    char Template[] = "/tmp/fuzz_host_XXXXXX";
    const char* Made = mkdtemp(Template);
    if (Made == nullptr || chdir(Made) != 0)
        abort();
    Folder = Made;
    atexit([] {
        std::error_code Error;
        std::filesystem::remove_all(Folder, Error);
    });
    return Make;
}

// A display's state as it starts: screen memory CC00h to CFFFh, no profiling.
inline void Restore_Fresh_Display_State(TComponent* Display) {
    std::string Record(25, '\0');
    const int64_t Low = 0xCC00, High = 0xCFFF;
    memcpy(Record.data(), &Low, 8);
    memcpy(Record.data() + 8, &High, 8);
    TCOM_String_Stream Stream(Record);
    Display->Restore_State(&Stream);
}
