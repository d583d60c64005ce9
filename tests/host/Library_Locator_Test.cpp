// Library lookup: ".dll" names find the Linux plug-ins, file names match without regard to
// case, and bare names are searched in the program, script and current folders and in
// VUX_COMPONENT_PATH, in that order.
#include "tests/host/Host_Test_Support.h"

#include <cstdlib>

#include "host/core/Library_Locator.h"

namespace {

namespace fs = std::filesystem;

// Each test gets its own scratch folder. Plant copies a built plug-in from VUX_BIN_DIR,
// Probe_Device.so unless From names another, under any name, so the locator meets a genuine
// library file wherever a test puts one.
class Library_Locator_Test : public ::testing::Test {
protected:
    // A copy of a probe library under another name in Folder.
    std::string Plant(const std::string& Folder, const std::string& Name,
                      const std::string& From = "Probe_Device.so") {
        // Missing parent folders are made too, and overwrite_existing lets a test plant the same
        // name again.
        fs::create_directories(Folder);
        const std::string Target = Folder + "/" + Name;
        fs::copy_file(std::string(VUX_BIN_DIR) + "/" + From, Target,
                      fs::copy_options::overwrite_existing);
        return Target;
    }
    TScratch_Folder Scratch;
};

// An extension is added only when the last path component has none: the dot in "my.dir" does not
// count, whether the separator before it is a backslash or a slash.
TEST_F(Library_Locator_Test, Default_Extension_Only_When_There_Is_None) {
    EXPECT_EQ(With_Default_Extension("cpu", ".dll"), "cpu.dll");
    EXPECT_EQ(With_Default_Extension("cpu.so", ".dll"), "cpu.so");
    EXPECT_EQ(With_Default_Extension("my.dir\\cpu", ".dll"), "my.dir\\cpu.dll");
    EXPECT_EQ(With_Default_Extension("my.dir/cpu", ".vux"), "my.dir/cpu.vux");
}

// Only the program folder is set. A ".dll" name in any case maps to the planted lower-case ".so",
// but a bare name without any extension is not looked for as ".so" and gives the empty string.
TEST_F(Library_Locator_Test, Dll_Names_Find_The_So_Without_Regard_To_Case) {
    tLibrary_Search Search;
    Search.Program_Dir = Scratch.Path + "/prog";
    const std::string Planted = Plant(Search.Program_Dir, "orvik.so");
    EXPECT_EQ(Locate_Library("ORVIK.DLL", Search), Planted);
    EXPECT_EQ(Locate_Library("Orvik.dll", Search), Planted);
    EXPECT_EQ(Locate_Library("orvik.so", Search), Planted);
    EXPECT_EQ(Locate_Library("orvik", Search), "");
}

// Copies are planted from the last folder to the first, and each new copy must win over all
// earlier ones. That proves the ranking step by step: path2 loses to path1, then to current, then
// to script, then to program.
TEST_F(Library_Locator_Test, Folders_Are_Searched_In_Order) {
    tLibrary_Search Search;
    Search.Program_Dir = Scratch.Path + "/prog";
    Search.Script_Dir = Scratch.Path + "/script";
    Search.Current_Dir = Scratch.Path + "/current";
    Search.Component_Path = {Scratch.Path + "/path1", Scratch.Path + "/path2"};
    const std::string In_Path2 = Plant(Search.Component_Path[1], "Teglo.so");
    EXPECT_EQ(Locate_Library("TEGLO.DLL", Search), In_Path2);
    const std::string In_Path1 = Plant(Search.Component_Path[0], "TEGLO.so");
    EXPECT_EQ(Locate_Library("TEGLO.DLL", Search), In_Path1);
    const std::string In_Current = Plant(Search.Current_Dir, "teglo.SO");
    EXPECT_EQ(Locate_Library("TEGLO.DLL", Search), In_Current);
    const std::string In_Script = Plant(Search.Script_Dir, "Teglo.so");
    EXPECT_EQ(Locate_Library("TEGLO.DLL", Search), In_Script);
    const std::string In_Program = Plant(Search.Program_Dir, "Teglo.so");
    EXPECT_EQ(Locate_Library("TEGLO.DLL", Search), In_Program);
}

// A copy also sits in the program folder, yet a name with a directory is resolved only there.
// Backslashes act as separators, and a directory that does not exist gives the empty string
// instead of falling back to the search folders.
TEST_F(Library_Locator_Test, A_Directory_Part_Is_The_Only_Place_Looked_At) {
    tLibrary_Search Search;
    Search.Program_Dir = Scratch.Path + "/prog";
    Plant(Search.Program_Dir, "Teglo.so");
    const std::string Elsewhere = Plant(Scratch.Path + "/emu", "Teglo.so");
    std::string Windows_Style = Scratch.Path + "\\emu\\teglo.dll";
    EXPECT_EQ(Locate_Library(Windows_Style, Search), Elsewhere);
    EXPECT_EQ(Locate_Library("C:\\emu\\Teglo.dll", Search), "");
    EXPECT_EQ(Locate_Library(Scratch.Path + "/none/Teglo.dll", Search), "");
}

// The host's program folder is empty, so Beside.so can only come from the folder of the script
// that names it.
TEST_F(Library_Locator_Test, The_Script_Folder_And_Component_Path_Serve_Scripts) {
    // A script in its own folder loads a library that lies beside it.
    TRecording_Dialogs Dialogs;
    TRecording_Shell Shell;
    tHost_Options O;
    O.Program_Dir = Scratch.Path + "/empty_program_folder";
    TVUX32_Host Host(Shell, Dialogs, O);
    Plant(Scratch.Path + "/machine", "Beside.so");
    Scratch.Write("machine/box.vux", "LOAD BESIDE\n");
    EXPECT_TRUE(Host.Script.Open_Emulator(Scratch.Path + "/machine/box"));
    EXPECT_TRUE(Dialogs.Messages.empty()) << Dialogs.Messages.front();
    EXPECT_EQ(Host.Registry.Component_List.size(), 1u);

    Plant(Scratch.Path + "/lib", "Far_Away.so");
    // The old value is saved so the test leaves the environment as it found it, whether or not the
    // variable was set.
    const char* Old = std::getenv("VUX_COMPONENT_PATH");
    const std::string Saved = Old != nullptr ? Old : "";
    // The list holds a folder that does not exist and an empty entry; the library lies only in the
    // last entry.
    setenv("VUX_COMPONENT_PATH", ("/nonexistent::" + Scratch.Path + "/lib").c_str(), 1);
    // The lower-case bare name still finds Far_Away.so, which shows the case-blind match applies
    // to the component path too.
    EXPECT_TRUE(Host.Registry.Load_Component("far_away", "", ""));
    if (Old != nullptr)
        setenv("VUX_COMPONENT_PATH", Saved.c_str(), 1);
    else
        unsetenv("VUX_COMPONENT_PATH");
    EXPECT_EQ(Host.Registry.Component_List.size(), 2u);
}

} // namespace

namespace {

// Loaded asks with RTLD_NOLOAD, which returns a handle only for a library already in the process.
// It closes that extra reference at once, so the probe itself never keeps the library loaded.
TEST(Library_Release_Test, VUX_NO_DLCLOSE_Keeps_Libraries_Loaded) {
    const std::string Path = std::string(VUX_BIN_DIR) + "/No_Instance.so";
    auto Loaded = [&] {
        void* H = dlopen(Path.c_str(), RTLD_NOW | RTLD_NOLOAD);
        if (H != nullptr)
            dlclose(H);
        return H != nullptr;
    };
    const char* Old = std::getenv("VUX_NO_DLCLOSE");
    const std::string Saved = Old != nullptr ? Old : "";
    // Precondition: nothing else in the test process holds No_Instance.so at this point.
    ASSERT_FALSE(Loaded());
    setenv("VUX_NO_DLCLOSE", "1", 1);
    // With the variable set, the release leaves the library open, so one reference stays behind.
    Release_Library(Open_Library(Path));
    EXPECT_TRUE(Loaded());
    // Without the variable the library goes: the handle kept above and this one are released.
    unsetenv("VUX_NO_DLCLOSE");
    // dlopen gives back the same handle for a library that is already loaded, so the two releases
    // drop this reference and the one kept above.
    void* Handle = Open_Library(Path);
    Release_Library(Handle);
    Release_Library(Handle);
    EXPECT_FALSE(Loaded());
    // The variable is restored only if it existed before; otherwise the unsetenv above has already
    // left it unset.
    if (Old != nullptr)
        setenv("VUX_NO_DLCLOSE", Saved.c_str(), 1);
}

} // namespace
