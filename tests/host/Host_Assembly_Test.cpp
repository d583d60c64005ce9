// The master assembler inside the host: a source assembled for the master CPU through the
// host's output stream lands in emulated memory byte for byte as vuxasm writes its image.
#include <cstdlib>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "assembler/master/Master_Assembler.h"
#include "assembler/master/Text_Status.h"
#include "foundation/Streams.h"
#include "host/core/Host_Streams.h"
#include "Host_Test_Support.h"

namespace {

// The real default memory and 8080 take the program.
class Host_Assembly_Test : public THost_Test {};

// Loading a CPU as the master gives the registry a master assembler, and unloading it clears that
// pointer; the test is skipped when the 8080 plug-in was not built.
TEST_F(Host_Assembly_Test, Master_CPU_Gets_A_Master_Assembler_And_Loses_It_On_Unload) {
    if (!Have_Plugin("I8080.so"))
        GTEST_SKIP() << "I8080.so not built";
    Host.Start();
    ASSERT_TRUE(Run_Script("LOAD I8080 /NAME=CPU\n"));
    EXPECT_NE(Host.Registry.Master_Assembler, nullptr);
    ASSERT_TRUE(Run_Script("UNLOAD CPU\n"));
    EXPECT_EQ(Host.Registry.Master_Assembler, nullptr);
}

TEST_F(Host_Assembly_Test, Same_Bytes_In_Emulated_Memory_As_From_Vuxasm) {
    if (!Have_Plugin("I8080.so") || !Have_Plugin("VUXMemory.so") || !Have_Plugin("vuxasm"))
        GTEST_SKIP() << "I8080.so, VUXMemory.so or vuxasm not built";
    const std::string Source = Program_8080_Source();
    // Vuxasm_Program_8080 returns an empty list when vuxasm fails, so the size check also catches
    // a failed image.
    const auto Expected = Vuxasm_Program_8080(Scratch.Path);
    ASSERT_GT(Expected.size(), 100u);

    // This must be set before Start, which loads the default memory.
    Host.Registry.Default_Memory_Library = "VUXMemory";
    Host.Start();
    ASSERT_TRUE(Run_Script("LOAD I8080 /NAME=CPU\n"));
    auto* Master = static_cast<TVUX_Assembler*>(Host.Registry.Master_Assembler);
    ASSERT_NE(Master, nullptr);

    tUEC Opened{};
    TCOM_Stream* Input = Create_File_Stream(Source.c_str(), Opened, tFile_Mode::Read_Only);
    ASSERT_NE(Input, nullptr);
    auto* Output = new TOutput_Streamer(Host.Registry);
    TText_Assembler_Status Status(Source);
    // Backpatch runs after Assemble with the same status and output, so its bytes also go into
    // emulated memory.
    Master->Assemble(Input, Output, nullptr, &Status);
    Master->Backpatch(&Status, Output);
    // The streams are released only after backpatching, which still writes through Output.
    Input->Detach();
    Output->Terminate();
    // Every assembler message is reported as a failure so that its text shows.
    for (const auto& M : Status.Messages())
        ADD_FAILURE() << M.Formatted;
    ASSERT_EQ(Status.Get_Errors(), 0);

    std::vector<std::pair<int64_t, uint8_t>> Seen;
    // Only the addresses in vuxasm's image are read back; the rest of memory is not compared.
    for (const auto& [Address, Byte] : Expected) {
        uint8_t B = 0;
        ASSERT_TRUE(Host.Registry.Examine_Memory(Address, B)) << std::hex << Address;
        Seen.emplace_back(Address, B);
    }
    // Comparing the whole list in one go reports every differing byte together.
    EXPECT_EQ(Seen, Expected);
}

} // namespace
