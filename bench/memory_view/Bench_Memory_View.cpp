// How long one page of the memory view takes: formatting (reading every byte through the
// memory space and building the line texts) and painting the widget into an image. Pages are
// sized like a large memory panel; the panel is filled with changing bytes so every cell and
// the character column (with control codes in reverse video) are drawn.
#include <QApplication>
#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>
#include <cstring>
#include <vector>

#include "component/Roles.h"
#include "host/memory_view/Memory_View.h"

namespace {

// 64 KB of memory at address 0.
class TArray_Memory final : public TBase_Component {
public:
    TArray_Memory() : _Bytes(0x10000), _Role(*this) {
        for (size_t I = 0; I < _Bytes.size(); ++I)
            _Bytes[I] = static_cast<uint8_t>(I * 7 + (I >> 8));
    }
    int32_t Component_Type() override { return Component_Type_Memory; }
    TMemory* Memory() override { return &_Role; }
    tUEC Examine(int64_t Address, int32_t& Size, void* Buffer, bool) override {
        const int64_t Count = (Size + 7) / 8;
        if (Address < 0 || Address + Count > static_cast<int64_t>(_Bytes.size())) return {16, 5};
        std::memcpy(Buffer, &_Bytes[static_cast<size_t>(Address)], static_cast<size_t>(Count));
        return {16, 0};
    }

private:
    class TRole final : public TBase_Memory {
    public:
        explicit TRole(TArray_Memory& Owner) : _Owner(Owner) {}
        void Get_Address_Range(int64_t& Low, int64_t& High) override {
            Low = 0;
            High = static_cast<int64_t>(_Owner._Bytes.size()) - 1;
        }

    private:
        TArray_Memory& _Owner;
    };
    std::vector<uint8_t> _Bytes;
    TRole _Role;
};

struct TSetup {
    TArray_Memory Memory;
    TComponent_List_Memory_Space Space{{}, &Memory};
    TMemory_View_Settings Settings;

    TSetup(int32_t Base, int32_t Size, bool Signed) {
        Settings.Base = Base;
        Settings.Number_Size = Size;
        Settings.Unsigned = !Signed;
        Settings.High_Physical_Address = 0xFFFF;
    }
};

// 200 columns by 60 lines: a maximised panel on a large screen.
void Format_Page(benchmark::State& State) {
    TSetup Setup(static_cast<int32_t>(State.range(0)), static_cast<int32_t>(State.range(1)),
                 State.range(2) != 0);
    TArray_Display Display(Setup.Space, Setup.Settings);
    std::vector<TDisplay_Line> Lines;
    for (auto _ : State) {
        Display.Display(200, 60, Lines);
        benchmark::DoNotOptimize(Lines.data());
    }
    State.counters["bytes_per_page"] = static_cast<double>(Display.Max_Data());
}
BENCHMARK(Format_Page)
    ->ArgNames({"base", "size", "signed"})
    ->Args({16, 1, 0})
    ->Args({10, 1, 1})
    ->Args({2, 1, 0})
    ->Args({10, 4, 1})
    ->Args({50, 1, 0})
    ->Unit(benchmark::kMicrosecond);

// The whole widget, 1600 x 1000 pixels, painted into an image.
void Paint_Full_Page(benchmark::State& State) {
    TSetup Setup(static_cast<int32_t>(State.range(0)), static_cast<int32_t>(State.range(1)), false);
    TMemory_View View(Setup.Space, Setup.Settings);
    View.resize(1600, 1000);
    QImage Image(View.size(), QImage::Format_ARGB32_Premultiplied);
    View.render(&Image); // lays the widget out once
    for (auto _ : State) {
        View.render(&Image);
        benchmark::DoNotOptimize(Image.constBits());
    }
    State.counters["lines"] = View.Page_Text().size();
    State.counters["chars_per_line"] =
        View.Page_Text().isEmpty() ? 0 : View.Page_Text().front().size();
}
BENCHMARK(Paint_Full_Page)
    ->ArgNames({"base", "size"})
    ->Args({16, 1})
    ->Args({10, 1})
    ->Args({2, 1})
    ->Args({50, 1})
    ->Unit(benchmark::kMillisecond);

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
