// Emulated instructions per second of an 8080 that fills the VDM-1's memory over and over
// (every sixth instruction a display write), the way the host runs it: I8080.so, VUXMemory.so
// and Teglo.so opened with dlopen, and the host's Idle (about every 10 ms) processing window
// events, which is when the display paints. Compared: the display connected and shown,
// connected but hidden, and not connected. A last benchmark times one paint of a screen on
// which every character changed.
#include <dlfcn.h>

#include <QApplication>
#include <QWidget>
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "component/Component.h"
#include "component/Roles.h"
#include "component/UI_Interface.h"

namespace {

// MVI B,0; START: LXI H,0CC00H; LOOP: MOV M,B; INR B; INX H; MOV A,H; CPI 0D0H; JNZ LOOP;
// JMP START
const std::vector<uint8_t> Screen_Filler = {0x06, 0x00, 0x21, 0x00, 0xCC, 0x70, 0x04, 0x23, 0x7C,
                                            0xFE, 0xD0, 0xC2, 0x05, 0x00, 0xC3, 0x02, 0x00};
constexpr uint64_t Instructions_Per_Screen = 1024 * 6 + 2;
constexpr uint64_t Screens_Per_Run = 64;

// The host's Idle: window events first (the display paints here), then the component's Wake.
class THost final : public TBase_UI_Interface {
public:
    void Idle(TComponent* Component) override {
        QCoreApplication::processEvents();
        if (Component != nullptr) Component->Wake();
    }
};

// Counts the display writes and stops the CPU after a number of screens; present in every
// configuration, so its cost is the same in all.
class TScreen_Counter final : public TBase_Component {
public:
    tUEC Write(int64_t Address, int32_t, int32_t, int32_t IO_Type) override {
        if (IO_Type == IO_Type_Memory && Address >= 0xCC00 && Address <= 0xCFFF &&
            ++Writes == Screens_Per_Run * 1024 && CPU != nullptr)
            CPU->Stop();
        return {-1, 0};
    }
    uint64_t Writes = 0;
    TCPU* CPU = nullptr;
};

TComponent* Make(const char* Library, TUI_Interface* Host) {
    void* Handle = dlopen((std::string(VUX_BIN_DIR "/") + Library).c_str(), RTLD_NOW | RTLD_LOCAL);
    if (Handle == nullptr) return nullptr;
    auto Make_Instance = reinterpret_cast<TMake_Instance_Function>(dlsym(Handle, "Make_Instance"));
    return Make_Instance != nullptr ? Make_Instance(0, Host) : nullptr;
}

// The host's two connection patterns.
void Connect_One_Way(TComponent* From, TComponent* To) {
    From->Connect_Output(To);
    To->Connect_Input(From);
}
void Connect_Both(TComponent* A, TComponent* B) {
    A->Connect_Output(B);
    B->Connect_Input(A);
    A->Connect_Input(B);
    B->Connect_Output(A);
}

enum tDisplay { No_Display, Hidden_Display, Shown_Display };

void BM_Screen_Filler(benchmark::State& State) {
    THost Host;
    TComponent* Memory = Make("VUXMemory.so", &Host);
    TComponent* CPU_Component = Make("I8080.so", &Host);
    TComponent* Screen = State.range(0) != No_Display ? Make("Teglo.so", &Host) : nullptr;
    if (Memory == nullptr || CPU_Component == nullptr ||
        (State.range(0) != No_Display && Screen == nullptr)) {
        State.SkipWithError("I8080.so, VUXMemory.so or Teglo.so cannot be loaded");
        return;
    }
    TCPU* CPU = CPU_Component->CPU();
    Connect_One_Way(CPU_Component, Memory);
    TScreen_Counter Counter;
    Counter.CPU = CPU;
    Connect_Both(CPU_Component, &Counter);
    if (Screen != nullptr) {
        Connect_One_Way(Screen, Memory);
        Connect_Both(CPU_Component, Screen);
        Screen->Set_Up("CURSOR NONE");
        Screen->User_Interface()->Set_Hidden(State.range(0) == Hidden_Display);
    }
    std::vector<uint8_t> Program = Screen_Filler;
    Memory->Deposit(0, int32_t(Program.size() * 8), Program.data(), true);
    CPU->Set_Clock_Speed(0);
    QCoreApplication::processEvents();

    uint64_t Runs = 0;
    for (auto _ : State) {
        Counter.Writes = 0;
        CPU->Set_Current_Address(0, true, 0);
        CPU->Run();
        ++Runs;
    }
    State.counters["instr/s"] = benchmark::Counter(
        double(Runs * Screens_Per_Run * Instructions_Per_Screen), benchmark::Counter::kIsRate);
    State.counters["screens/s"] =
        benchmark::Counter(double(Runs * Screens_Per_Run), benchmark::Counter::kIsRate);
    if (Screen != nullptr) Screen->Terminate();
    CPU_Component->Terminate();
    Memory->Terminate();
}

// One paint of a screen where every cell changed, into a window of twice the picture's size.
void BM_Full_Screen_Paint(benchmark::State& State) {
    THost Host;
    TComponent* Screen = Make("Teglo.so", &Host);
    if (Screen == nullptr) {
        State.SkipWithError("Teglo.so cannot be loaded");
        return;
    }
    QWidget Panel;
    Panel.resize(1028, 356);
    Panel.show();
    Screen->User_Interface()->Set_Parent_Window(reinterpret_cast<uintptr_t>(&Panel));
    Screen->User_Interface()->Set_Size(356, 1028);
    Screen->Set_Up("CURSOR NONE");
    QCoreApplication::processEvents();
    QWidget* Window = Panel.findChild<QWidget*>();
    if (Window == nullptr) {
        State.SkipWithError("Teglo made no window");
        Screen->Terminate();
        return;
    }
    uint8_t Bytes[1024];
    uint8_t First = 0;
    for (auto _ : State) {
        State.PauseTiming();
        for (int I = 0; I < 1024; ++I)
            Bytes[I] = uint8_t(32 + (First + I) % 95);
        ++First;
        Screen->Deposit(0xCC00, 1024 * 8, Bytes, true);
        State.ResumeTiming();
        Window->repaint();
    }
    Screen->Terminate();
}

BENCHMARK(BM_Screen_Filler)
    ->ArgName("display")
    ->Arg(No_Display)
    ->Arg(Hidden_Display)
    ->Arg(Shown_Display)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0)
    ->UseRealTime();
BENCHMARK(BM_Full_Screen_Paint)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication Application(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
