// Finding and binding component libraries. Library names written the Windows way
// ("VUXMemory.DLL", ORVIK, "C:\emu\Teglo.dll") resolve to the Linux plug-ins: "\" separates
// folders, ".dll" also tries ".so", file names match without regard to case, and bare names
// are searched in the program's folder, the script's folder, the current folder and
// VUX_COMPONENT_PATH.
#pragma once
#include <string>
#include <vector>

#include "component/Plugin_File.h" // Plugin_File_Problem, checked before every dlopen

// Where bare library names are looked for, in this order.
struct tLibrary_Search {
    std::string Program_Dir;              // folder of the running program
    std::string Script_Dir;               // folder of the emulator script being run, if any
    std::string Current_Dir;              // empty: the process's current folder at lookup time
    std::vector<std::string> Component_Path; // folders of VUX_COMPONENT_PATH
};

// Appends ".dll" when the name has no extension (no "." after its last "\" or "/").
std::string With_Default_Extension(const std::string& Name, const std::string& Extension);

// The folder of a file name ("." when it has none); "\" counts as a separator.
std::string Folder_Of(const std::string& File_Name);

// The folder the running program was started from.
std::string Program_Folder();

// The folders of VUX_COMPONENT_PATH (colon-separated; empty parts skipped).
std::vector<std::string> Component_Path_From_Environment();

// The path of the library file Name resolves to, or empty when none exists.
std::string Locate_Library(const std::string& Name, const tLibrary_Search& Search);
// The folders Locate_Library looks in for Name, in order (for messages).
std::vector<std::string> Library_Folders(const std::string& Name, const tLibrary_Search& Search);

// dlopen/dlsym/dlclose. Release honours VUX_NO_DLCLOSE (the library then stays loaded, which
// keeps sanitizer leak reports readable). Open checks the file with Plugin_File_Problem first;
// on failure Error (when given) gets the reason.
void* Open_Library(const std::string& Path, std::string* Error = nullptr);
void* Library_Symbol(void* Handle, const char* Name);
void Release_Library(void* Handle);
