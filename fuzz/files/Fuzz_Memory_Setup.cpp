// The default memory's set-up string from arbitrary text: parsed on its own, then applied to
// a memory. A string that is refused changes nothing, and a range it sets is the one the
// memory then has. File names are kept inside the current folder (no "/" reaches them).
#include <string>
#include <vector>

#include "Fuzz_Support.h"
#include "Memory_Setup.h"
#include "VUX_Memory.h"
#include "foundation/Streams.h"

namespace {

std::string State_Of(TVUX_Memory& Memory) {
    auto* Stream = new TCOM_String_Stream;
    Memory.Save_State(Stream);
    std::string Saved = Stream->Contents;
    Stream->Terminate();
    return Saved;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
    std::string Text(reinterpret_cast<const char*>(Data), Size);
    for (char& C : Text)
        if (C == '/' || C == '\\' || C == '\0') C = '_';

    std::vector<TMemory_Option> Options;
    std::vector<std::string> Errors;
    const bool Sound = Parse_Setup(Text, Options, Errors);
    fuzz::Expect(Sound == Errors.empty(), "a result that disagrees with its messages");
    fuzz::Expect(Sound || Options.empty(), "options kept from a refused string");

    fuzz::TQuiet_Host Host;
    auto* Memory = new TVUX_Memory(0);
    if (Memory->Initialize(&Host).Code != 0) {
        Memory->Terminate();
        return 0;
    }
    const std::string Before = State_Of(*Memory);
    Memory->Set_Up(Text.c_str());
    if (!Sound) fuzz::Expect(State_Of(*Memory) == Before, "a refused set-up changed the memory");
    if (Sound && Host.Errors == 0) {
        // The last RANGE option is the range the memory has.
        for (auto Option = Options.rbegin(); Option != Options.rend(); ++Option) {
            if (Option->Kind != TMemory_Option::Range) continue;
            int64_t Low = 0, High = 0;
            Memory->Memory()->Get_Address_Range(Low, High);
            fuzz::Expect(Low == Option->Low && High == Option->High, "the range was not set");
            break;
        }
    }
    Memory->Terminate();
    return 0;
}
