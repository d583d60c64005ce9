// Library lookup and binding for component plug-ins.
#include "host/core/Library_Locator.h"

#include <dlfcn.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "component/Library_Release.h"
#include "foundation/Byte_File.h"

namespace fs = std::filesystem;

namespace {

// Turns each backslash into a slash, so "C:\emu\Teglo.dll" splits like a Linux path as
// "C:/emu/Teglo.dll".
std::string Slashed(std::string Name) {
    std::replace(Name.begin(), Name.end(), '\\', '/');
    return Name;
}

bool Ends_With_Ignoring_Case(const std::string& Text, const std::string& Tail) {
    if (Text.size() < Tail.size())
        return false;
    return std::equal(Tail.begin(), Tail.end(), Text.end() - static_cast<long>(Tail.size()),
                      [](char A, char B) {
                          return std::tolower(static_cast<unsigned char>(A)) ==
                                 std::tolower(static_cast<unsigned char>(B));
                      });
}

bool Is_Regular_File(const std::string& Path) {
    std::error_code Error;
    // The error_code overload gives false for a missing or unreadable path instead of throwing.
    return fs::is_regular_file(Path, Error);
}

// The file in Folder named Name, exactly or else without regard to case; empty when none.
std::string Match_In_Folder(const std::string& Folder, const std::string& Name) {
    // An empty folder, such as an unset Script_Dir, is skipped rather than searched.
    if (Folder.empty())
        return {};
    // Avoids a double slash when the folder is the root.
    const std::string Wanted = Folder == "/" ? "/" + Name : Folder + "/" + Name;
    const std::string Found = Find_File_Ignoring_Case(Wanted);
    return Is_Regular_File(Found) ? Found : std::string();
}

std::string Current_Folder() {
    std::error_code Error;
    fs::path P = fs::current_path(Error);
    return Error ? std::string(".") : P.string();
}

} // namespace

std::string With_Default_Extension(const std::string& Name, const std::string& Extension) {
    const size_t Slash = Name.find_last_of("\\/");
    // Only a dot after the last separator counts, so "lib.d/Mem" becomes "lib.d/Mem" plus
    // Extension, while "Mem.so" stays as it is.
    const size_t Dot = Name.find('.', Slash == std::string::npos ? 0 : Slash + 1);
    return Dot == std::string::npos ? Name + Extension : Name;
}

std::string Folder_Of(const std::string& File_Name) {
    const std::string Name = Slashed(File_Name);
    const size_t Slash = Name.rfind('/');
    if (Slash == std::string::npos)
        return ".";
    // "Teglo.dll" gives ".", "/Teglo.dll" gives "/", and "C:\emu\Teglo.dll" gives "C:/emu".
    return Slash == 0 ? "/" : Name.substr(0, Slash);
}

std::string Program_Folder() {
    std::error_code Error;
    // This link names the running executable; when it cannot be read, the current folder is used
    // instead.
    fs::path Exe = fs::read_symlink("/proc/self/exe", Error);
    if (Error)
        return Current_Folder();
    return Exe.parent_path().string();
}

std::vector<std::string> Component_Path_From_Environment() {
    std::vector<std::string> Folders;
    const char* Value = std::getenv("VUX_COMPONENT_PATH");
    if (Value == nullptr)
        return Folders;
    std::string Text = Value;
    size_t Start = 0;
    // Looping while Start <= size also takes the part after the last colon: "a::b:" yields "a" and
    // "b".
    while (Start <= Text.size()) {
        size_t Colon = Text.find(':', Start);
        if (Colon == std::string::npos)
            Colon = Text.size();
        if (Colon > Start)
            Folders.push_back(Text.substr(Start, Colon - Start));
        Start = Colon + 1;
    }
    return Folders;
}

std::vector<std::string> Library_Folders(const std::string& Name, const tLibrary_Search& Search) {
    const std::string Path = Slashed(Name);
    const size_t Slash = Path.rfind('/');
    std::vector<std::string> Folders;
    if (Slash != std::string::npos) {
        // A name that contains a folder is searched for only in that folder.
        Folders.push_back(Slash == 0 ? "/" : Path.substr(0, Slash));
    } else {
        Folders.push_back(Search.Program_Dir);
        Folders.push_back(Search.Script_Dir);
        Folders.push_back(Search.Current_Dir.empty() ? Current_Folder() : Search.Current_Dir);
        Folders.insert(Folders.end(), Search.Component_Path.begin(), Search.Component_Path.end());
    }
    return Folders;
}

std::string Locate_Library(const std::string& Name, const tLibrary_Search& Search) {
    const std::string Path = Slashed(Name);
    if (Path.empty() || Path.back() == '/')
        return {};
    const size_t Slash = Path.rfind('/');
    const std::string Base = Slash == std::string::npos ? Path : Path.substr(Slash + 1);

    // The Linux plug-in first, then the name as written.
    std::vector<std::string> Names;
    // "Mem.DLL" tries "Mem.so" first, then "Mem.DLL"; a name without ".dll" tries only itself.
    if (Ends_With_Ignoring_Case(Base, ".dll"))
        Names.push_back(Base.substr(0, Base.size() - 4) + ".so");
    Names.push_back(Base);

    // Both names are tried in one folder before the next folder, so an earlier folder wins over
    // the preferred name.
    for (const std::string& Folder : Library_Folders(Name, Search))
        for (const std::string& Candidate : Names) {
            std::string Found = Match_In_Folder(Folder, Candidate);
            if (!Found.empty()) {
                // dlopen searches the system paths for a name without a slash.
                if (Found.find('/') == std::string::npos)
                    Found = "./" + Found;
                return Found;
            }
        }
    return {};
}

void* Open_Library(const std::string& Path, std::string* Error) {
    auto Fail = [&](const std::string& Why) -> void* {
        if (Error != nullptr)
            *Error = Why;
        return nullptr;
    };
    if (Path.empty())
        return Fail("not found");
    if (const std::string Problem = Plugin_File_Problem(Path); !Problem.empty())
        return Fail(Problem);
    // RTLD_NOW resolves every symbol at load, so a library with a missing symbol fails here rather
    // than on a later call. RTLD_LOCAL keeps its symbols from serving libraries loaded after it.
    void* Handle = dlopen(Path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (Handle == nullptr) {
        const char* Text = dlerror();
        // dlerror can return null, so a fixed reason is used in that case.
        return Fail(Text != nullptr ? Text : "the loader refused it");
    }
    return Handle;
}

void* Library_Symbol(void* Handle, const char* Name) {
    return Handle == nullptr ? nullptr : dlsym(Handle, Name);
}

void Release_Library(void* Handle) {
    Release_Component_Library(Handle);
}
