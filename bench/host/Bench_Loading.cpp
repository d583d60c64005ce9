// A script of N unnamed LOAD "VUXMemory.dll" lines: every instance gets the next free name
// (VUXMEMORY2, VUXMEMORY3...). The fitted complexity should be linear. Unloading (which
// disconnects each instance from every other one) is not timed.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "host/core/VUX32_Host.h"

namespace {

class TQuiet_Dialogs final : public TUser_Dialogs {
public:
    void Show_Message(const std::string& Text) override { Last = Text; }
    void Beep() override {}
    std::string Open_File_Name(const std::string&, const std::string&, const std::string&) override {
        return {};
    }
    std::string Save_File_Name(const std::string&, const std::string&, const std::string&) override {
        return {};
    }
    std::string Last;
};

void Load_Many(benchmark::State& State) {
    const int64_t N = State.range(0);
    char Folder[] = "/tmp/vux_bench_loading_XXXXXX";
    if (mkdtemp(Folder) == nullptr) {
        State.SkipWithError("no scratch folder");
        return;
    }
    const std::string Script = std::string(Folder) + "/many.vux";
    {
        std::ofstream Out(Script);
        for (int64_t I = 0; I < N; ++I)
            Out << "LOAD \"VUXMemory.dll\"\n";
    }
    THost_Shell Shell;
    TQuiet_Dialogs Dialogs;
    tHost_Options Options;
    Options.Program_Dir = VUX_BIN_DIR;
    TVUX32_Host Host(Shell, Dialogs, Options);
    Host.Start();
    for (auto _ : State) {
        if (!Host.Script.Open_Emulator(Script))
            State.SkipWithError(("script failed: " + Dialogs.Last).c_str());
        State.PauseTiming();
        Host.Registry.Unload_All();
        State.ResumeTiming();
    }
    State.SetComplexityN(N);
    Host.Shutdown();
    std::remove(Script.c_str());
    rmdir(Folder);
}

BENCHMARK(Load_Many)->RangeMultiplier(2)->Range(1000, 16000)->Unit(benchmark::kMillisecond)->Complexity();

} // namespace

BENCHMARK_MAIN();
