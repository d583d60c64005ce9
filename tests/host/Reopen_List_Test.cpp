// The reopen lists and the settings file that keeps them.
#include "tests/host/Host_Test_Support.h"

#include <cstdlib>

namespace {

// Reads the whole file in binary mode, so the "\r\n" line ends are compared byte for byte; a file
// that cannot be opened gives an empty string.
std::string Read_File(const std::string& Path) {
    std::ifstream In(Path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(In)), std::istreambuf_iterator<char>());
}

// Add_Shifting appends at the end and drops the first entry once nine are held.
TEST(Reopen_List_Test, Source_List_Drops_The_Oldest_When_Full) {
    TReopen_List L;
    for (int I = 1; I <= 9; ++I)
        L.Add_Shifting("/src/f" + std::to_string(I) + ".asm");
    // The list is left unchanged: if F3 had been added, f1 would drop and the tenth add would
    // leave f3, not f2, in slot 1.
    L.Add_Shifting("/SRC/F3.ASM"); // already there, in another case
    EXPECT_EQ(L.Count(), 9);
    L.Add_Shifting("/src/tenth.asm");
    // f2 through f9 and the tenth fill the slots: f1 was dropped, and f3 stayed where it was.
    EXPECT_EQ(L.Caption(1), "&1 /src/f2.asm");
    EXPECT_EQ(L.Caption(9), "&9 /src/tenth.asm");
    L.Remove("/src/f5.asm");
    EXPECT_EQ(L.Count(), 8);
    // Removal closes the gap: f6 moves up from slot 5 to slot 4, and slot 9 is left with no path.
    EXPECT_EQ(L.Caption(4), "&4 /src/f6.asm");
    EXPECT_EQ(L.Caption(9), "&9");
    L.Remove("/SRC/F6.ASM"); // removal compares exactly
    EXPECT_EQ(L.Count(), 8);
}

TEST(Reopen_List_Test, Settings_Round_Trip_Nine_Sources_And_Two_Emulators) {
    TScratch_Folder Scratch;
    const std::string Path = Scratch.Path + "/VUX.cfg";
    TReopen_List Source, Emulator;
    for (int I = 1; I <= 9; ++I)
        Source.Add_Shifting("/src/file " + std::to_string(I) + ".asm");
    Emulator.Add_If_Room("/machines/sol.vux");
    Emulator.Add_If_Room("/machines/hello.vux");
    ASSERT_TRUE(Write_Settings(Path, Source, Emulator));
    const std::string Text = Read_File(Path);
    // The first 22 characters are "F &1 " (5), the 15-character path with its space, and "\r\n"
    // (2).
    EXPECT_EQ(Text.substr(0, 22), "F &1 /src/file 1.asm\r\n");
    // Emulator entries are written with an "E" prefix and their own numbering from &1.
    EXPECT_NE(Text.find("E &2 /machines/hello.vux\r\n"), std::string::npos);

    TReopen_List Source2, Emulator2;
    Read_Settings(Path, Source2, Emulator2);
    EXPECT_EQ(Source2.Count(), 9);
    EXPECT_EQ(Emulator2.Count(), 2);
    EXPECT_EQ(Source2.Caption(9), "&9 /src/file 9.asm");
    EXPECT_EQ(Emulator2.Caption(1), "&1 /machines/sol.vux");
}

// The "&n" written in the file is ignored: the /b.vux line comes first, so it takes slot 1 even
// though it says &5.
TEST(Reopen_List_Test, Reading_Takes_File_Order_Skips_Junk_And_Keeps_Nine) {
    TScratch_Folder Scratch;
    std::string Text = "junk line\nE &5 /b.vux\nX &1 /nothing\nF\nE &1 /a.vux\n";
    for (int I = 0; I < 12; ++I)
        Text += "F &1 /s" + std::to_string(I) + "\n";
    const std::string Path = Scratch.Write("VUX.cfg", Text);
    TReopen_List Source, Emulator;
    Read_Settings(Path, Source, Emulator);
    EXPECT_EQ(Emulator.Count(), 2);
    EXPECT_EQ(Emulator.Caption(1), "&1 /b.vux");
    EXPECT_EQ(Emulator.Caption(2), "&2 /a.vux");
    EXPECT_EQ(Source.Count(), 9);
    // Of the twelve source lines only the first nine, /s0 to /s8, are kept; the rest are dropped.
    EXPECT_EQ(Source.Caption(9), "&9 /s8");
    // Reading a missing file still empties both lists, which held eleven entries before this call.
    Read_Settings(Scratch.Path + "/missing.cfg", Source, Emulator);
    EXPECT_EQ(Source.Count() + Emulator.Count(), 0);
}

TEST(Reopen_List_Test, Settings_Path_Follows_VUX_CONFIG_Then_The_Program_Folder) {
    const char* Old = std::getenv("VUX_CONFIG");
    // The value is copied to a string, because setenv may invalidate the pointer that getenv
    // returned.
    const std::string Saved = Old != nullptr ? Old : "";
    setenv("VUX_CONFIG", "/tmp/elsewhere.cfg", 1);
    EXPECT_EQ(Settings_File_Path("/usr/bin"), "/tmp/elsewhere.cfg");
    unsetenv("VUX_CONFIG");
    TScratch_Folder Scratch;
    EXPECT_EQ(Settings_File_Path(Scratch.Path), Scratch.Path + "/VUX.cfg");
    // A folder that does not exist gives neither the variable's path nor folder/VUX.cfg, but a
    // path ending in "vuxalon/VUX.cfg".
    const std::string Fallback = Settings_File_Path("/nonexistent/folder");
    EXPECT_NE(Fallback.find("/vuxalon/VUX.cfg"), std::string::npos);
    if (Old != nullptr)
        setenv("VUX_CONFIG", Saved.c_str(), 1);
}

TEST(Reopen_List_Test, Writing_Creates_The_Folder_And_Fails_Cleanly) {
    TScratch_Folder Scratch;
    TReopen_List Source, Emulator;
    Emulator.Add_If_Room("/x.vux");
    // The two missing parent folders are created, and an empty source list writes no F lines.
    EXPECT_TRUE(Write_Settings(Scratch.Path + "/deeper/vuxalon/VUX.cfg", Source, Emulator));
    EXPECT_EQ(Read_File(Scratch.Path + "/deeper/vuxalon/VUX.cfg"), "E &1 /x.vux\r\n");
    // No folder can be created under /proc, so the write reports false.
    EXPECT_FALSE(Write_Settings("/proc/no/VUX.cfg", Source, Emulator));
}

} // namespace
