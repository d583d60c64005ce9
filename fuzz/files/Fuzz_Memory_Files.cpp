// The default memory's contents and state files read from arbitrary bytes. A file that is
// refused must change nothing; a file that is taken must save again to a file that restores
// to the same thing (the round trip is stable).
#include <cstring>
#include <string>

#include "Fuzz_Support.h"
#include "Memory_Files.h"
#include "VUX_Memory.h"
#include "foundation/Streams.h"

namespace {

using tSave = tUEC (TVUX_Memory::*)(TCOM_Stream*);

std::string Saved(TVUX_Memory& Memory, tSave Save) {
    auto* Stream = new TCOM_String_Stream;
    (Memory.*Save)(Stream);
    std::string Bytes = Stream->Contents;
    Stream->Terminate();
    return Bytes;
}

tUEC Restored(TVUX_Memory& Memory, tSave Restore, const std::string& Bytes) {
    auto* Stream = new TCOM_String_Stream(Bytes);
    const tUEC Result = (Memory.*Restore)(Stream);
    Stream->Terminate();
    return Result;
}

TVUX_Memory* New_Memory(fuzz::TQuiet_Host& Host, fuzz::TRange Range) {
    auto* Memory = new TVUX_Memory(0);
    if (Memory->Initialize(&Host).Code != 0) {
        Memory->Terminate();
        return nullptr;
    }
    Memory->Memory()->Set_Address_Range(Range.Low, Range.High);
    return Memory;
}

} // namespace

// Input: a selector byte (contents or state, whether to mend the check sum, the memory's
// range), then the file. Mending the check sum lets mutations reach the checks behind it.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
    if (Size < 1) return 0;
    const uint8_t Selector = Data[0];
    std::string File(reinterpret_cast<const char*>(Data + 1), Size - 1);
    const bool State = (Selector & 1) != 0;
    if ((Selector & 2) != 0 && File.size() >= 4) {
        const uint32_t CRC =
            CRC_32(reinterpret_cast<const uint8_t*>(File.data()), File.size() - 4);
        std::memcpy(File.data() + File.size() - 4, &CRC, 4);
    }
    const fuzz::TRange Range = fuzz::Pick_Range(Selector >> 2);
    const tSave Save = State ? &TVUX_Memory::Save_State : &TVUX_Memory::Save_Contents;
    const tSave Restore = State ? &TVUX_Memory::Restore_State : &TVUX_Memory::Restore_Contents;

    fuzz::TQuiet_Host Host;
    TVUX_Memory* Memory = New_Memory(Host, Range);
    if (Memory == nullptr) return 0;
    // Something to lose: a byte, a read-only run and a watchpoint.
    uint8_t Marker = 0x5A;
    Memory->Deposit(Range.High, 8, &Marker, true);
    Memory->Set_Access_Mode(Range.Low, Range.Low, true, 5);
    Memory->Set_Watchpoint(Range.High, true, 2);
    const std::string Before_Contents = Saved(*Memory, &TVUX_Memory::Save_Contents);
    const std::string Before_State = Saved(*Memory, &TVUX_Memory::Save_State);

    if (Restored(*Memory, Restore, File).Code != 0) {
        fuzz::Expect(Saved(*Memory, &TVUX_Memory::Save_Contents) == Before_Contents,
                     "a refused file changed the contents");
        fuzz::Expect(Saved(*Memory, &TVUX_Memory::Save_State) == Before_State,
                     "a refused file changed the state");
    } else {
        // What was taken saves, restores into a fresh memory and saves the same again.
        const std::string Again = Saved(*Memory, Save);
        if (TVUX_Memory* Fresh = New_Memory(Host, Range)) {
            fuzz::Expect(Restored(*Fresh, Restore, Again).Code == 0,
                         "a saved file is not taken back");
            fuzz::Expect(Saved(*Fresh, Save) == Again, "the round trip is not stable");
            Fresh->Terminate();
        }
    }
    Memory->Terminate();
    return 0;
}
