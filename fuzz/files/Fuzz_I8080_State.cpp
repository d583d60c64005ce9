// The I8080's state file and set-up string from arbitrary bytes. A refused state changes
// nothing; a taken one saves back to a file that restores to the same registers.
#include <cstring>
#include <string>

#include "Fuzz_Support.h"
#include "I8080_Component.h"
#include "foundation/Streams.h"

namespace {

std::string State_Of(TI8080_Component& CPU) {
    auto* Stream = new TCOM_String_Stream;
    CPU.Save_State(Stream);
    std::string Saved = Stream->Contents;
    Stream->Terminate();
    return Saved;
}

} // namespace

// Input: a selector byte (state file or set-up string), then the bytes.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
    if (Size < 1) return 0;
    const bool Setup = (Data[0] & 1) != 0;
    const std::string Bytes(reinterpret_cast<const char*>(Data + 1), Size - 1);
    fuzz::TQuiet_Host Host;
    auto* CPU = new TI8080_Component(0);
    if (CPU->Initialize(&Host).Code != 0) {
        CPU->Terminate();
        return 0;
    }
    if (Setup) {
        CPU->Set_Up(Bytes.c_str());
    } else {
        const std::string Before = State_Of(*CPU);
        auto* Stream = new TCOM_String_Stream(Bytes);
        const tUEC Result = CPU->Restore_State(Stream);
        Stream->Terminate();
        if (Result.Code != 0) {
            fuzz::Expect(State_Of(*CPU) == Before, "a refused state changed the CPU");
        } else {
            const std::string Again = State_Of(*CPU);
            auto* Fresh = new TI8080_Component(0);
            if (Fresh->Initialize(&Host).Code == 0) {
                auto* Back = new TCOM_String_Stream(Again);
                fuzz::Expect(Fresh->Restore_State(Back).Code == 0, "a saved state is refused");
                Back->Terminate();
                fuzz::Expect(State_Of(*Fresh) == Again, "the round trip is not stable");
            }
            Fresh->Terminate();
        }
    }
    CPU->Terminate();
    return 0;
}
