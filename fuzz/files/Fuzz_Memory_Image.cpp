// Memory images from the default memory's set-up string: the input becomes a temporary file
// loaded with HEX= or BIN= into a memory of some range. A load that fails must leave the
// contents as they were, and no file may make the memory allocate more than its bytes need.
#include <cstring>
#include <string>

#include "Fuzz_Support.h"
#include "VUX_Memory.h"
#include "foundation/Streams.h"

namespace {

std::string Contents_Of(TVUX_Memory& Memory) {
    auto* Stream = new TCOM_String_Stream;
    Memory.Save_Contents(Stream);
    std::string Saved = Stream->Contents;
    Stream->Terminate();
    return Saved;
}

std::string Hex_Number(int64_t Value) {
    char Text[32];
    if (Value < 0)
        std::snprintf(Text, sizeof Text, "-%llXH",
                      static_cast<unsigned long long>(-(Value + 1)) + 1);
    else
        std::snprintf(Text, sizeof Text, "%llXH", static_cast<unsigned long long>(Value));
    return Text;
}

} // namespace

// Input: a selector byte (range, HEX or raw, with an address or not, a preloaded byte), eight
// bytes of address, then the file.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
    if (Size < 9) return 0;
    const uint8_t Selector = Data[0];
    int64_t Address = 0;
    std::memcpy(&Address, Data + 1, 8);
    Data += 9;
    Size -= 9;
    const fuzz::TRange Range = fuzz::Pick_Range(Selector & 7);
    const bool Hex = (Selector & 8) != 0;
    const bool With_Address = (Selector & 16) != 0;

    fuzz::TQuiet_Host Host;
    auto* Memory = new TVUX_Memory(0);
    if (Memory->Initialize(&Host).Code != 0) {
        Memory->Terminate();
        return 0;
    }
    Memory->Memory()->Set_Address_Range(Range.Low, Range.High);
    // Something already stored, so a failed load has something to lose.
    uint8_t Marker = 0xA5;
    Memory->Deposit(Range.Low, 8, &Marker, true);
    const std::string Before = Contents_Of(*Memory);

    fuzz::TTemp_File File(Hex ? ".hex" : ".bin");
    if (File.Write(Data, Size)) {
        std::string Setup = (Hex ? "HEX='" : "BIN='") + File.Path + "'";
        // -8000000000000000 cannot be written: Address + 1 keeps it in reach of the sign.
        if (With_Address) Setup += "@" + Hex_Number(Address == INT64_MIN ? Address + 1 : Address);
        const int Errors = Host.Errors;
        Memory->Set_Up(Setup.c_str());
        if (Host.Errors != Errors)
            fuzz::Expect(Contents_Of(*Memory) == Before, "a failed load changed the memory");
    }
    Memory->Terminate();
    return 0;
}
