// Cost of one bus access to the default memory, VUXMemory.so opened as the host opens it: a
// byte read (request plus the answer written back to the requester) and a byte write, in the
// common case (no watchpoint, no latency, one access mode) and with a watchpoint elsewhere, a
// ROM range elsewhere, and a range large enough to hash its pages.
#include <dlfcn.h>

#include <benchmark/benchmark.h>

#include <climits>

#include "component/Component.h"
#include "component/Roles.h"
#include "component/UI_Interface.h"

namespace {

// The requester: keeps the last answer, as a CPU latches it.
class TRequester final : public TBase_Component {
public:
    tUEC Write(int64_t, int32_t Value, int32_t, int32_t) override {
        Latch = uint8_t(Value);
        return {-1, 0};
    }
    uint8_t Latch = 0;
};

TComponent* New_Memory(TUI_Interface* Host) {
    static void* Handle = dlopen(VUX_BIN_DIR "/VUXMemory.so", RTLD_NOW | RTLD_LOCAL);
    if (Handle == nullptr) return nullptr;
    auto Make = reinterpret_cast<TMake_Instance_Function>(dlsym(Handle, "Make_Instance"));
    return Make != nullptr ? Make(0, Host) : nullptr;
}

enum tSetting { Plain, Watchpoint_Elsewhere, Rom_Elsewhere, Hashed_Pages };

void Prepare(TComponent* Memory, tSetting Setting) {
    switch (Setting) {
    case Plain: break;
    case Watchpoint_Elsewhere: Memory->Set_Watchpoint(0x10000 - 1, true, 3); break;
    case Rom_Elsewhere: Memory->Set_Access_Mode(0xF000, 0xFFFF, true, 5); break;
    case Hashed_Pages: Memory->Memory()->Set_Address_Range(0, INT64_MAX); break;
    }
    // Touch every page of the first 60 KiB so reads and writes find allocated pages.
    for (int64_t A = 0; A < 0xF000; A += 256)
        Memory->Write(A, 1, 8, 0);
}

void BM_Read_Byte(benchmark::State& State) {
    TBase_UI_Interface Host;
    TRequester CPU;
    TComponent* Memory = New_Memory(&Host);
    if (Memory == nullptr) {
        State.SkipWithError("VUXMemory.so cannot be loaded");
        return;
    }
    Memory->Connect_Input(&CPU);
    Prepare(Memory, tSetting(State.range(0)));
    int64_t Address = 0;
    for (auto _ : State) {
        Memory->Read(Address, 8, 0);
        Address = (Address + 1) & 0xEFFF; // sequential, like instruction fetches
        benchmark::DoNotOptimize(CPU.Latch);
    }
    State.SetItemsProcessed(State.iterations());
    Memory->Terminate();
}

void BM_Write_Byte(benchmark::State& State) {
    TBase_UI_Interface Host;
    TComponent* Memory = New_Memory(&Host);
    if (Memory == nullptr) {
        State.SkipWithError("VUXMemory.so cannot be loaded");
        return;
    }
    Prepare(Memory, tSetting(State.range(0)));
    int64_t Address = 0;
    for (auto _ : State) {
        benchmark::DoNotOptimize(Memory->Write(Address, int32_t(Address), 8, 0));
        Address = (Address + 1) & 0xEFFF;
    }
    State.SetItemsProcessed(State.iterations());
    Memory->Terminate();
}

void Settings(benchmark::internal::Benchmark* B) {
    B->ArgName("setting");
    for (int S : {Plain, Watchpoint_Elsewhere, Rom_Elsewhere, Hashed_Pages})
        B->Arg(S);
}

BENCHMARK(BM_Read_Byte)->Apply(Settings);
BENCHMARK(BM_Write_Byte)->Apply(Settings);

} // namespace

BENCHMARK_MAIN();
