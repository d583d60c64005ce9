// 8080EXM on the 8080, up to the end of its second test (about 210 million
// instructions): the bare core over a plain 64 KiB array, and the I8080
// component behind the component bus (with the tests' memory component, and
// with the default memory library when it is there, connected as the host
// connects it and as a memory board the CPU alone uses, with the direct path
// on and off). Reported as emulated
// instructions per second and effective clock in MHz.
#include "Array_Machine.h"
#include "Component_Harness.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>

namespace {

// The slice: 8080EXM until it has printed this many lines.
constexpr int Slice_Lines = 3;

struct TSlice {
    uint64_t Instructions = 0, Cycles = 0;
};

// Measured once on the bare core: how much work the slice is.
const TSlice& Slice() {
    static const TSlice S = [] {
        TSlice Result;
        const std::vector<uint8_t> Program = cpm::Read_Program("8080EXM.COM");
        if (Program.empty()) return Result;
        auto Machine = std::make_unique<TArray_Machine>();
        Machine->Load_CPM(Program);
        int Lines = 0;
        size_t Seen = 0;
        while (!Machine->Core.R.Halted && Lines < Slice_Lines) {
            Machine->Core.Step();
            ++Result.Instructions;
            if (Machine->Bus.Console.size() != Seen) Lines += Machine->Bus.Console[Seen++] == '\n';
        }
        Result.Cycles = Machine->Core.R.Cycles;
        return Result;
    }();
    return S;
}

void Report(benchmark::State& State, uint64_t Iterations) {
    State.counters["instr/s"] =
        benchmark::Counter(double(Slice().Instructions * Iterations), benchmark::Counter::kIsRate);
    State.counters["MHz"] =
        benchmark::Counter(double(Slice().Cycles * Iterations) / 1e6, benchmark::Counter::kIsRate);
}

void BM_Bare_Core_8080EXM(benchmark::State& State) {
    const std::vector<uint8_t> Program = cpm::Read_Program("8080EXM.COM");
    if (Program.empty()) {
        State.SkipWithError("8080EXM.COM not found (set VUX_CPU_TESTS)");
        return;
    }
    auto Machine = std::make_unique<TArray_Machine>();
    const uint64_t Instructions = Slice().Instructions;
    uint64_t Iterations = 0;
    for (auto _ : State) {
        State.PauseTiming();
        Machine->Load_CPM(Program);
        State.ResumeTiming();
        for (uint64_t N = 0; N < Instructions; ++N)
            Machine->Core.Step();
        ++Iterations;
    }
    Report(State, Iterations);
}

// The component runs flat out until the console has seen the slice's lines.
// Memory_Library null: the tests' memory component. Wiring Alone connects the
// memory to the CPU only, as a script's CONNECT does, so the CPU may read and
// write it directly; Setup is the CPU's set-up string.
void Run_Component(benchmark::State& State, const TComponent_Library* Memory_Library,
                   TCPM_Machine::tWiring Wiring = TCPM_Machine::tWiring::Host,
                   const char* Setup = "") {
    const std::vector<uint8_t> Program = cpm::Read_Program("8080EXM.COM");
    if (Program.empty()) {
        State.SkipWithError("8080EXM.COM not found (set VUX_CPU_TESTS)");
        return;
    }
    static const TComponent_Library Library(Component_Path("I8080.so"));
    if (!Library.Loaded()) {
        State.SkipWithError(Library.Error().c_str());
        return;
    }
    uint64_t Iterations = 0;
    for (auto _ : State) {
        State.PauseTiming();
        auto Machine = Memory_Library
                           ? std::make_unique<TCPM_Machine>(Library, *Memory_Library, Wiring)
                           : std::make_unique<TCPM_Machine>(Library);
        Machine->CPU_Component->Set_Up(Setup);
        Machine->CPU->Set_Clock_Speed(0);
        Machine->Load_CPM(Program);
        int Lines = 0;
        Machine->Console.On_Output = [&] {
            if (Machine->Console.Text.back() == '\n' && ++Lines == Slice_Lines)
                Machine->CPU->Stop();
        };
        State.ResumeTiming();
        Machine->CPU->Run();
        ++Iterations;
        if (Lines < Slice_Lines) State.SkipWithError("the slice did not complete");
    }
    Report(State, Iterations);
}

void BM_Component_Bus_Test_Memory_8080EXM(benchmark::State& State) {
    Run_Component(State, nullptr);
}

// The default memory library (its default range is the 8080's 64 KiB), from
// this build or from the file named by VUX_MEMORY_LIBRARY; null after
// reporting why when there is none.
const TComponent_Library* Memory_Library(benchmark::State& State) {
    const char* Named = std::getenv("VUX_MEMORY_LIBRARY");
    const std::string Path = Named && *Named ? Named : Component_Path("VUXMemory.so");
    if (!std::ifstream(Path).good()) {
        State.SkipWithError("VUXMemory.so has not been built");
        return nullptr;
    }
    static const TComponent_Library Library(Path);
    if (!Library.Loaded()) {
        State.SkipWithError(Library.Error().c_str());
        return nullptr;
    }
    return &Library;
}

// Connected as the host connects it: the console gets the answer copies, so
// every access goes over the bus.
void BM_Component_Bus_VUXMemory_8080EXM(benchmark::State& State) {
    if (const TComponent_Library* Library = Memory_Library(State)) Run_Component(State, Library);
}

// A memory board the CPU alone is connected to: the direct path, and the same
// machine with DIRECT=0.
void BM_Direct_Path_VUXMemory_8080EXM(benchmark::State& State) {
    if (const TComponent_Library* Library = Memory_Library(State))
        Run_Component(State, Library, TCPM_Machine::tWiring::Alone, "DIRECT=1");
}
void BM_Direct_Off_VUXMemory_8080EXM(benchmark::State& State) {
    if (const TComponent_Library* Library = Memory_Library(State))
        Run_Component(State, Library, TCPM_Machine::tWiring::Alone, "DIRECT=0");
}

BENCHMARK(BM_Bare_Core_8080EXM)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();
BENCHMARK(BM_Component_Bus_Test_Memory_8080EXM)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(5.0)
    ->UseRealTime();
BENCHMARK(BM_Component_Bus_VUXMemory_8080EXM)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(5.0)
    ->UseRealTime();
BENCHMARK(BM_Direct_Path_VUXMemory_8080EXM)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(5.0)
    ->UseRealTime();
BENCHMARK(BM_Direct_Off_VUXMemory_8080EXM)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(5.0)
    ->UseRealTime();

} // namespace

BENCHMARK_MAIN();
