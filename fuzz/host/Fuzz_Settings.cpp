// Reads arbitrary text as the settings file "VUX.cfg" into the two reopen lists, writes the
// lists back and reads them again: what was read must come back unchanged.
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

#include "host/core/Reopen_List.h"

namespace {

// The scratch folder made once per run; each input's VUX.cfg is written there, and the atexit
// handler removes it with everything inside.
std::string Folder;

void Set_Up_Once() {
    char Template[] = "/tmp/fuzz_host_settings_XXXXXX";
    const char* Made = mkdtemp(Template);
    if (Made == nullptr)
        abort();
    Folder = Made;
    atexit([] {
        std::error_code Error;
        std::filesystem::remove_all(Folder, Error);
    });
}

// Walks A's entries and reads B at the same positions, so B must be at least as long as A. A
// hidden entry's file name is ignored, so only visibility and the names of visible entries must
// survive the round trip.
bool Same(const TReopen_List& A, const TReopen_List& B) {
    for (size_t I = 0; I < A.Entries.size(); ++I)
        if (A.Entries[I].Visible != B.Entries[I].Visible ||
            (A.Entries[I].Visible && A.Entries[I].File != B.Entries[I].File))
            return false;
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
    static bool Ready = (Set_Up_Once(), true);
    (void)Ready;
    const std::string Path = Folder + "/VUX.cfg";
    if (FILE* F = fopen(Path.c_str(), "wb")) {
        fwrite(Data, 1, Size, F);
        fclose(F);
    }
    TReopen_List Source, Emulator;
    Read_Settings(Path, Source, Emulator);
    // A failed write stops the run so that libFuzzer keeps the input.
    if (!Write_Settings(Path, Source, Emulator))
        abort();
    TReopen_List Source_Again, Emulator_Again;
    Read_Settings(Path, Source_Again, Emulator_Again);
    if (!Same(Source, Source_Again) || !Same(Emulator, Emulator_Again))
        abort();
    // Every caption position from 1 to Reopen_Entries is asked for on whatever the text left in
    // the list, and each result is thrown away.
    for (int P = 1; P <= Reopen_Entries; ++P)
        (void)Source.Caption(P);
    return 0;
}
