// The whole of 8080EXM on the machine a user runs (vux32 --batch with VUXMemory and the
// I8080 at CLOCK=0, exm/8080exm.vux), with the direct memory path and without it, beside the
// bare core over a plain array, all in one run so the figures share the machine's load.
// Reported per way: wall time, the CPU time it used, and millions of emulated instructions
// per second of each (the CPU-time figure is the steadier one on a loaded machine).
//
//   bench_machine [--runs N] [--no-bus]
//   bench_machine --slice bare|direct|bus|host LINES [PROGRAM]
//
// --slice runs 8080EXM (or PROGRAM, another of the CPU test programs) until its console has
// LINES lines, on the bare core (which also counts the instructions and prints how many) or
// on I8080.so over VUXMemory.so (a memory board the CPU alone uses) with DIRECT=1 (direct)
// or DIRECT=0 (bus), or over VUXMemory.so connected as the host connects it, whose answers
// the console must also get, so it lends nothing and DIRECT=1 changes nothing (host). Under
// valgrind --tool=callgrind, the difference of the host instructions of two slices divided by the
// difference of their 8080 instructions is the host's cost per emulated instruction, whatever the
// machine's load. With VUX_COMPONENT_DIR set, the two libraries come from that folder (another
// build).
//
// The program comes from $VUX_CPU_TESTS (default ../shared/cpu_tests beside the sources).
#include "Array_Machine.h"
#include "Component_Harness.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using TClock = std::chrono::steady_clock;

struct TTiming {
    double Wall = 0, CPU = 0; // seconds
    bool Ok = false;
    std::string Note;
};

double Seconds(const timeval& T) { return double(T.tv_sec) + double(T.tv_usec) / 1e6; }

double Thread_CPU_Seconds() {
    timespec T{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &T);
    return double(T.tv_sec) + double(T.tv_nsec) / 1e9;
}

// The whole program on the bare core; Instructions counts what it ran.
TTiming Bare_Core(const std::vector<uint8_t>& Program, uint64_t& Instructions) {
    auto Machine = std::make_unique<TArray_Machine>();
    Machine->Load_CPM(Program);
    const auto T0 = TClock::now();
    const double C0 = Thread_CPU_Seconds();
    Instructions = Machine->Run(UINT64_MAX);
    TTiming T;
    T.CPU = Thread_CPU_Seconds() - C0;
    T.Wall = std::chrono::duration<double>(TClock::now() - T0).count();
    T.Ok = cpm::Check_Output("8080EXM.COM", Machine->Bus.Console).empty();
    if (!T.Ok) T.Note = cpm::Check_Output("8080EXM.COM", Machine->Bus.Console);
    return T;
}

// vux32 --batch on Script in Folder; its printed memory must hold the pass output.
TTiming Batch_Run(const fs::path& Folder, const std::string& Script) {
    const fs::path Output = Folder / (Script + ".out");
    const std::string Vux32 = std::string(VUX_BIN_DIR) + "/vux32";
    std::fflush(stdout); // or the child's stdout would repeat what is still buffered
    const auto T0 = TClock::now();
    const pid_t Child = fork();
    if (Child == 0) {
        if (chdir(Folder.c_str()) != 0) _exit(127);
        if (!freopen(Output.c_str(), "w", stdout)) _exit(127);
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        execl(Vux32.c_str(), "vux32", "--batch", "--print-memory", "0xF000,3072,3072",
              ("@" + Script).c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    TTiming T;
    int Status = 0;
    rusage Usage{};
    if (Child < 0 || wait4(Child, &Status, 0, &Usage) != Child) {
        T.Note = "vux32 could not be started";
        return T;
    }
    T.Wall = std::chrono::duration<double>(TClock::now() - T0).count();
    T.CPU = Seconds(Usage.ru_utime) + Seconds(Usage.ru_stime);
    std::stringstream Text;
    Text << std::ifstream(Output).rdbuf();
    const std::string Problem = cpm::Check_Output("8080EXM.COM", Text.str());
    T.Ok = WIFEXITED(Status) && WEXITSTATUS(Status) == 0 && Problem.empty();
    if (!T.Ok)
        T.Note = "exit status " + std::to_string(WIFEXITED(Status) ? WEXITSTATUS(Status) : -1) +
                 (Problem.empty() ? "" : ", " + Problem);
    return T;
}

// 8080 instructions until the console has Lines lines (counted on the bare core).
uint64_t Slice_Instructions(const std::vector<uint8_t>& Program, int Lines) {
    auto Machine = std::make_unique<TArray_Machine>();
    Machine->Load_CPM(Program);
    uint64_t N = 0;
    int Seen_Lines = 0;
    size_t Seen = 0;
    while (!Machine->Core.R.Halted && Seen_Lines < Lines) {
        Machine->Core.Step();
        ++N;
        if (Machine->Bus.Console.size() != Seen) Seen_Lines += Machine->Bus.Console[Seen++] == '\n';
    }
    return N;
}

// Each way runs the slice once and nothing else, so that the host instructions of the
// process are the slice's (plus a start-up that a shorter slice shows).
int Run_Slice(const std::vector<uint8_t>& Program, const std::string& Way, int Lines) {
    if (Way == "bare") {
        std::printf("bare: %d lines, %llu instructions\n", Lines,
                    (unsigned long long)Slice_Instructions(Program, Lines));
        return 0;
    }
    if (Way == "direct" || Way == "bus" || Way == "host") {
        // VUX_COMPONENT_DIR: the libraries of another build, to compare with.
        const char* Other = std::getenv("VUX_COMPONENT_DIR");
        auto Path = [&](const char* File) {
            return Other && *Other ? std::string(Other) + "/" + File : Component_Path(File);
        };
        const TComponent_Library CPU(Path("I8080.so"));
        const TComponent_Library Memory(Path("VUXMemory.so"));
        if (!CPU.Loaded() || !Memory.Loaded()) {
            std::fprintf(stderr, "%s\n", (CPU.Error() + Memory.Error()).c_str());
            return 1;
        }
        TCPM_Machine Machine(CPU, Memory,
                             Way == "host" ? TCPM_Machine::tWiring::Host
                                           : TCPM_Machine::tWiring::Alone);
        Machine.CPU_Component->Set_Up(Way == "bus" ? "CLOCK=0 DIRECT=0" : "CLOCK=0 DIRECT=1");
        Machine.Load_CPM(Program);
        int Seen_Lines = 0;
        Machine.Console.On_Output = [&] {
            if (Machine.Console.Text.back() == '\n' && ++Seen_Lines == Lines) Machine.CPU->Stop();
        };
        Machine.CPU->Run();
        std::printf("%s: %d lines\n", Way.c_str(), Lines);
        return 0;
    }
    std::fprintf(stderr, "--slice takes bare, direct, bus or host\n");
    return 2;
}

void Print(const char* Way, const TTiming& T, uint64_t Instructions) {
    if (T.Wall <= 0) {
        std::printf("%-34s  not run (%s)\n", Way, T.Note.c_str());
        return;
    }
    std::printf("%-34s %8.2f s %9.1f M/s %8.2f s %9.1f M/s %7.2f ns/instr%s%s\n", Way, T.Wall,
                double(Instructions) / T.Wall / 1e6, T.CPU, double(Instructions) / T.CPU / 1e6,
                T.CPU * 1e9 / double(Instructions), T.Ok ? "" : "  FAILED: ", T.Note.c_str());
    std::fflush(stdout);
}

} // namespace

int main(int Argc, char** Argv) {
    int Runs = 1;
    bool Bus = true;
    std::string Slice_Way, Slice_Program = "8080EXM.COM";
    int Slice_Lines = 0;
    for (int I = 1; I < Argc; ++I) {
        const std::string A = Argv[I];
        if (A == "--slice" && I + 2 < Argc) {
            Slice_Way = Argv[++I];
            Slice_Lines = std::atoi(Argv[++I]);
            if (I + 1 < Argc && Argv[I + 1][0] != '-') Slice_Program = Argv[++I];
        } else if (A == "--runs" && I + 1 < Argc)
            Runs = std::max(1, std::atoi(Argv[++I]));
        else if (A == "--no-bus")
            Bus = false;
        else {
            std::fprintf(stderr,
                         "usage: bench_machine [--runs N] [--no-bus]\n"
                         "       bench_machine --slice bare|direct|bus|host LINES [PROGRAM]\n");
            return 2;
        }
    }
    const std::string Tests = cpm::Tests_Folder();
    const std::vector<uint8_t> Program = cpm::Read_Program("8080EXM.COM");
    if (Program.empty()) {
        std::fprintf(stderr, "8080EXM.COM not found (set VUX_CPU_TESTS)\n");
        return 1;
    }
    if (!Slice_Way.empty())
        return Run_Slice(cpm::Read_Program(Slice_Program), Slice_Way, Slice_Lines);
    // The script's folder gets the program beside the stub, and the bus-only twin of the
    // script (DIRECT=0).
    const fs::path Folder = VUX_EXM_FOLDER;
    std::error_code Error;
    fs::remove(Folder / "8080EXM.COM", Error);
    fs::copy_file(fs::path(Tests) / "8080EXM.COM", Folder / "8080EXM.COM", Error);
    {
        std::stringstream Text;
        Text << std::ifstream(Folder / "8080exm.vux").rdbuf();
        std::string Script = Text.str();
        const size_t At = Script.find("DIRECT=1");
        if (At != std::string::npos) Script.replace(At, 8, "DIRECT=0");
        std::ofstream(Folder / "8080exm_bus.vux") << Script;
    }

    double Load[3] = {};
    getloadavg(Load, 3);
    std::printf("8080EXM, whole program; load average %.2f %.2f %.2f on %ld processors\n", Load[0],
                Load[1], Load[2], sysconf(_SC_NPROCESSORS_ONLN));
    std::printf("%-34s %10s %13s %10s %13s\n", "", "wall", "(wall)", "CPU", "(CPU)");
    uint64_t Instructions = 0;
    for (int Run = 0; Run < Runs; ++Run) {
        const TTiming Bare = Bare_Core(Program, Instructions);
        if (Run == 0) std::printf("%llu instructions\n", (unsigned long long)Instructions);
        Print("bare core", Bare, Instructions);
        Print("vux32 --batch, direct path", Batch_Run(Folder, "8080exm.vux"), Instructions);
        if (Bus)
            Print("vux32 --batch, bus only", Batch_Run(Folder, "8080exm_bus.vux"), Instructions);
    }
    getloadavg(Load, 3);
    std::printf("load average at the end %.2f %.2f %.2f\n", Load[0], Load[1], Load[2]);
    return 0;
}
