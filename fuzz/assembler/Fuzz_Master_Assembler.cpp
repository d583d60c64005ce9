// Fuzz target: the master assembler over arbitrary source text, as a macro processor (no CPU)
// or with the 8080 component's assembler; the first byte chooses. Include files never reach
// the file system: the host here knows only "INC.ASM" (a fixed text) and "SELF" (the source
// itself); every other name is missing.
#include <cstddef>
#include <cstdint>
#include <string>

#include "assembler/master/Image_Stream.h"
#include "assembler/master/Master_Assembler.h"
#include "assembler/master/Text_Status.h"
#include "component/Component.h"
#include "component/Component_Library.h"
#include "component/Roles.h"
#include "component/UI_Interface.h"
#include "foundation/Streams.h"

namespace {

std::string Upper(std::string S) {
    for (char& C : S)
        if (C >= 'a' && C <= 'z') C = static_cast<char>(C - 32);
    return S;
}

class TFuzz_UI final : public TBase_UI_Interface {
public:
    std::string Source;
    TCOM_Stream* Get_File_Stream(const char* Name) override {
        if (!Name) return nullptr;
        const std::string N = Upper(Name);
        const char* Text = nullptr;
        if (N == "INC.ASM" || N == "INC")
            Text = "; included\r\nINCVAL = 12H\r\n.MACRO INCM X\r\n .BYTE X,X+1\r\n.ENDM\r\n";
        else if (N == "SELF")
            Text = Source.c_str();
        if (!Text) return nullptr;
        auto* Stream = new TCOM_String_Stream(Text);
        Stream->Initialize();
        return Stream;
    }
    void Log_Status(const char*, int32_t) override {}
    void Log_Error(TComponent*, const char*, int32_t) override {}
};

TFuzz_UI UI;

TComponent* CPU() {
    static TComponent* Component = Make_Instance(1, &UI);
    return Component;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
    if (Size < 1 || Size > 8192) return 0;
    const bool With_CPU = Data[0] & 1;
    UI.Source.assign(reinterpret_cast<const char*>(Data + 1), Size - 1);

    TText_Assembler_Status Status("fuzz.asm");
    auto* Image = new TImage_Stream();
    Image->Attach();
    auto* Source = new TCOM_String_Stream(UI.Source);
    Source->Initialize();
    {
        TVUX_Assembler Assembler(With_CPU ? CPU() : nullptr, &UI);
        // Far below the defaults, so that an endless repeat ends within the fuzzer's timeout
        // under the sanitizers; the bound itself is what is tested.
        Assembler.Set_Work_Limits(5000, 256 << 10);
        Assembler.Assemble(Source, Image, nullptr, &Status);
        Assembler.Backpatch(&Status, Image);
        if (TAssembler_Context* Context = Assembler.Assembler_Context()) {
            Context->Symbols();
            std::string File;
            Context->Mapping(0, File);
        }
    }
    Source->Terminate();
    Image->Detach();

    // The CPU assembler alone, statement by statement as the host asks it for instruction
    // lengths: no master, so operands are plain numbers.
    if (With_CPU) {
        if (TAssembler* Alone = CPU()->CPU()->Get_Assembler(nullptr)) {
            size_t Start = 0;
            for (int Lines = 0; Lines < 16 && Start < UI.Source.size(); ++Lines) {
                size_t End = UI.Source.find('\n', Start);
                if (End == std::string::npos) End = UI.Source.size();
                const std::string Line = UI.Source.substr(Start, End - Start);
                Start = End + 1;
                const char* Output = nullptr;
                const uint8_t* Machine = nullptr;
                int32_t Length = 0, Segment = 0;
                int64_t PC = 0x100;
                TText_Assembler_Status Line_Status("line");
                Alone->Assemble(Line.c_str(), Output, Machine, Length, PC, Segment, &Line_Status);
            }
            Alone->Terminate();
        }
    }
    return 0;
}
