// Statements per second of the master assembler over a generated source of more than
// 100,000 statements: labels, a macro, repeat blocks, forward jumps and forward assignments.
// With the I8080 component's assembler (8080 instructions) and without a CPU (data
// directives only). The goal is at least 200,000 statements per second.
#include <string>

#include <benchmark/benchmark.h>

#include "assembler/master/Image_Stream.h"
#include "assembler/master/Master_Assembler.h"
#include "assembler/master/Text_Status.h"
#include "assembler/vuxasm/Vuxasm.h"
#include "foundation/Streams.h"

namespace {

// Labels are numbered Segment * 1000 + B, so they run from L0 to L16999, and the ten extra NOPs
// per hundred blocks add to the statement count.
constexpr int Segments = 17;
constexpr int Blocks_Per_Segment = 1000;

// Each segment starts again at 0 so that every address stays within 64 KiB.
std::string Source_8080() {
    // Radix 10 makes the decimal operands read as decimal; ADDTO expands to an MVI and an ADD on
    // the named register.
    std::string S = " .RADIX 10\n"
                    " .MACRO ADDTO R,V\n MVI R,V\n ADD R\n .ENDM\n";
    for (int Segment = 0; Segment < Segments; ++Segment) {
        S += " ORG 0\n";
        for (int B = 0; B < Blocks_Per_Segment; ++B) {
            const std::string I = std::to_string(Segment * Blocks_Per_Segment + B);
            S += "L" + I + ": MVI A," + std::to_string(B % 200) + " ; a comment\n";
            S += " ADDTO B,7\n";
            // Each jump targets the next block's label, which is still ahead; the last block's B +
            // 1 reaches the next segment's first label, and in the last segment that is L17000.
            S += " JNZ L" + std::to_string(Segment * Blocks_Per_Segment + B + 1) + "\n";
            // The F symbols are defined by EQU only after all of the segment's blocks, so every DW
            // is a forward reference.
            S += " DW F" + I + "\n";
            if (B % 100 == 99) S += " .REPT 10\n NOP\n .ENDR\n";
        }
        for (int B = 0; B < Blocks_Per_Segment; ++B) {
            const std::string I = std::to_string(Segment * Blocks_Per_Segment + B);
            S += "F" + I + " EQU L" + I + "+1\n";
        }
    }
    // Defines L17000, the target of the final block's JNZ.
    S += "L" + std::to_string(Segments * Blocks_Per_Segment) + ": NOP\n END\n";
    return S;
}

// Same layout as Source_8080 but with data directives only, for the assembler without a CPU
// component; PAIR emits two bytes.
std::string Source_Data() {
    std::string S = " .RADIX 10\n .MACRO PAIR A,B\n .BYTE A\n .BYTE B\n .ENDM\n";
    for (int Segment = 0; Segment < Segments; ++Segment) {
        S += " ORG 0\n";
        for (int B = 0; B < Blocks_Per_Segment; ++B) {
            const std::string I = std::to_string(Segment * Blocks_Per_Segment + B);
            S += "L" + I + " .BYTE " + std::to_string(B % 200) + " ; a comment\n";
            S += " PAIR 1,2\n";
            S += " .WORD L" + std::to_string(Segment * Blocks_Per_Segment + B + 1) + "\n";
            S += " .WORD F" + I + "\n";
            if (B % 100 == 99) S += " .REPT 10\n .BYTE 0\n .ENDR\n";
        }
        for (int B = 0; B < Blocks_Per_Segment; ++B) {
            const std::string I = std::to_string(Segment * Blocks_Per_Segment + B);
            S += "F" + I + " EQU L" + I + "+1\n";
        }
    }
    S += "L" + std::to_string(Segments * Blocks_Per_Segment) + ": .BYTE 0\n .END\n";
    return S;
}

// Each iteration assembles Source from scratch with a fresh status, input and image, counts
// statements through the listener and then backpatches the forward references.
void Assemble(benchmark::State& State, TComponent* CPU, const std::string& Source) {
    int64_t Statements = 0;
    for (auto _ : State) {
        TText_Assembler_Status Status("bench.asm");
        auto* Input = new TCOM_String_Stream(Source);
        auto* Image = new TImage_Stream();
        Image->Attach();
        int64_t Count = 0;
        {
            // The inner scope ends the assembler before the image is detached and the input
            // terminated.
            TVUX_Assembler Assembler(CPU, nullptr);
            Assembler.Set_Statement_Listener([&](const TStatement_Info&) { ++Count; });
            Assembler.Assemble(Input, Image, nullptr, &Status);
            Assembler.Backpatch(&Status, Image);
        }
        Image->Detach();
        Input->Terminate();
        // The first error message becomes the skip reason, and the benchmark stops without setting
        // the rate counter.
        if (Status.Get_Errors() != 0) {
            State.SkipWithError(Status.Messages().front().Formatted.c_str());
            return;
        }
        Statements += Count;
        // The statement count of one pass; the rate counter below divides the total over all
        // iterations by the elapsed time.
        State.counters["statements"] = static_cast<double>(Count);
    }
    State.counters["statements/s"] =
        benchmark::Counter(static_cast<double>(Statements), benchmark::Counter::kIsRate);
}

void BM_Assemble_8080(benchmark::State& State) {
    TBase_UI_Interface UI;
    TComponent_Library Library;
    std::string Problem;
    // Without the library the benchmark is skipped with the loader's message instead of running.
    if (!Library.Load(VUX_BIN_DIR "/I8080.so", &UI, Problem)) {
        State.SkipWithError(("the I8080 component is not available: " + Problem).c_str());
        return;
    }
    // Static, so the source is generated once and reused by every run.
    static const std::string Source = Source_8080();
    Assemble(State, Library.Component(), Source);
}
BENCHMARK(BM_Assemble_8080)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Assemble_Without_CPU(benchmark::State& State) {
    static const std::string Source = Source_Data();
    Assemble(State, nullptr, Source);
}
BENCHMARK(BM_Assemble_Without_CPU)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
