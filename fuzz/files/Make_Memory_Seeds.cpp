// Writes seed files for the memory fuzz targets, made by the memory itself: a saved contents
// file and a saved state file (each behind the selector byte its target reads), into the
// folder named on the command line.
#include <cstdio>
#include <string>

#include "Fuzz_Support.h"
#include "VUX_Memory.h"
#include "foundation/Streams.h"

namespace {

bool Write_Seed(const std::string& Name, uint8_t Selector, const std::string& Bytes) {
    std::FILE* File = std::fopen(Name.c_str(), "wb");
    if (File == nullptr) return false;
    std::fputc(Selector, File);
    std::fwrite(Bytes.data(), 1, Bytes.size(), File);
    return std::fclose(File) == 0;
}

} // namespace

int main(int Count, char** Arguments) {
    if (Count != 2) {
        std::fprintf(stderr, "usage: %s <folder>\n", Arguments[0]);
        return 2;
    }
    const std::string Folder = Arguments[1];
    fuzz::TQuiet_Host Host;
    auto* Memory = new TVUX_Memory(0);
    Memory->Initialize(&Host);
    // A 256-byte memory keeps the files small; they restore into any range that holds 0-FF.
    Memory->Memory()->Set_Address_Range(0, 0xFF);
    const uint8_t Bytes[] = {0xC3, 0x00, 0x01, 0x76, 0x00, 0x00, 0x3E, 0x41};
    Memory->Deposit(0x10, 64, const_cast<uint8_t*>(Bytes), true);
    Memory->Deposit(0xF8, 64, const_cast<uint8_t*>(Bytes), true);
    Memory->Set_Access_Mode(0x80, 0x8F, true, 5);
    Memory->Set_Watchpoint(0x12, true, 3);
    Memory->Set_Watchpoint(0x10, true, 1);
    Memory->Set_Read_Latency(250);

    auto* Contents = new TCOM_String_Stream;
    Memory->Save_Contents(Contents);
    auto* State = new TCOM_String_Stream;
    Memory->Save_State(State);
    // Selector bit 0: state; bit 1: mend the check sum; range 0 (0-FFFF) and 1 (32-bit).
    const bool Written = Write_Seed(Folder + "/contents", 0, Contents->Contents) &&
                         Write_Seed(Folder + "/contents-32bit", 2 | 4, Contents->Contents) &&
                         Write_Seed(Folder + "/state", 1, State->Contents) &&
                         Write_Seed(Folder + "/state-mended", 3, State->Contents);
    Contents->Terminate();
    State->Terminate();
    Memory->Terminate();
    return Written ? 0 : 1;
}
