// The example machine of examples/screen, run by vux32 in batch mode as a user would: an 8080
// writing a banner and the 256 codes to a generic screen runs for a second and ends well.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

std::string Read_All(const std::string& Path) {
    std::ifstream In(Path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(In)), std::istreambuf_iterator<char>());
}

TEST(Quenby_Example, Runs_In_Batch_Mode_And_Writes_Its_Banner) {
    const std::string Folder = VUX_BIN_DIR "/../examples/screen";
    ASSERT_TRUE(std::filesystem::exists(Folder + "/screen.bin"));
    const std::string Scratch = std::filesystem::temp_directory_path() / "quenby_example_test";
    std::filesystem::create_directories(Scratch);
    const std::string Out = Scratch + "/out.txt", Err = Scratch + "/err.txt";
    const std::string Command = "cd '" + Folder + "' && VUX_CONFIG='" + Scratch +
                                "/VUX.cfg' '" VUX_BIN_DIR "/vux32' --batch --seconds 1 "
                                "--print-memory 0xF000,37 @screen.vux >'" +
                                Out + "' 2>'" + Err + "'";
    const int Raw = std::system(Command.c_str());
    ASSERT_TRUE(WIFEXITED(Raw));
    EXPECT_EQ(WEXITSTATUS(Raw), 0) << Read_All(Err);
    EXPECT_EQ(Read_All(Out), "VUXALON GENERIC SCREEN: ALL 256 CODES\n");
    EXPECT_EQ(Read_All(Err), "");
    std::filesystem::remove_all(Scratch);
}

} // namespace
