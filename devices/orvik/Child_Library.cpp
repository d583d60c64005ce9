// Finding, binding and releasing the board's child libraries.
#include "Child_Library.h"

#include <dlfcn.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "component/Component_Library.h"
#include "component/Library_Release.h"
#include "component/Plugin_File.h"
#include "foundation/Byte_File.h"

namespace fs = std::filesystem;

namespace {

// Compares the tail one character at a time after lowering both sides, so "Serial.DLL" ends with
// ".dll". The cast to unsigned char keeps bytes above 127 valid for std::tolower.
bool Ends_With_Ignoring_Case(const std::string& Text, const std::string& Tail) {
    if (Text.size() < Tail.size()) return false;
    return std::equal(Tail.begin(), Tail.end(), Text.end() - static_cast<long>(Tail.size()),
                      [](char A, char B) {
                          return std::tolower(static_cast<unsigned char>(A)) ==
                                 std::tolower(static_cast<unsigned char>(B));
                      });
}

bool Is_Regular_File(const std::string& Path) {
    std::error_code Error;
    return fs::is_regular_file(Path, Error);
}

// dlopen of a file that can be a plug-in; anything else (a damaged or foreign file, which
// dlopen could die on) is not opened.
void* Open_Checked(const std::string& Path) {
    // Files that Plugin_File_Problem reports on are never opened. RTLD_NOW makes unresolved
    // symbols fail at open rather than at first call. RTLD_LOCAL keeps the plug-in's symbols out
    // of later lookups by other libraries.
    if (!Plugin_File_Problem(Path).empty()) return nullptr;
    return dlopen(Path.c_str(), RTLD_NOW | RTLD_LOCAL);
}

// Any function of this file: dladdr tells which file it was loaded from.
void Anchor() {}

} // namespace

// The order sets priority: the folder of the library holding this code comes first, then each
// VUX_COMPONENT_PATH entry in order.
std::vector<std::string> Child_Library_Folders() {
    std::vector<std::string> Folders;
    Dl_info Info{};
    if (dladdr(reinterpret_cast<void*>(&Anchor), &Info) != 0 && Info.dli_fname != nullptr) {
        std::error_code Error;
        fs::path Own = fs::absolute(Info.dli_fname, Error);
        // If no absolute path can be made, the name dladdr gave is kept as it is.
        if (Error) Own = fs::path(Info.dli_fname);
        // A bare file name has no parent, so the current folder stands in.
        Folders.push_back(Own.parent_path().empty() ? "." : Own.parent_path().string());
    }
    if (const char* Path = std::getenv("VUX_COMPONENT_PATH")) {
        const std::string Text = Path;
        size_t Start = 0;
        // The <= lets the last entry through. For "a::b:" the loop keeps "a" and "b" and skips
        // both empty pieces.
        while (Start <= Text.size()) {
            size_t Colon = Text.find(':', Start);
            if (Colon == std::string::npos) Colon = Text.size();
            if (Colon > Start) Folders.push_back(Text.substr(Start, Colon - Start));
            Start = Colon + 1;
        }
    }
    return Folders;
}

// Any folders in Name are dropped, whether written with '/' or '\'. For "C:\lib\Serial.dll" the
// candidates are "Serial.so" and then "Serial.dll". Folders form the outer loop, so a hit in an
// earlier folder wins over any later one.
std::string Locate_Child_Library(const std::string& Name, const std::vector<std::string>& Folders) {
    std::string Base = Name;
    std::replace(Base.begin(), Base.end(), '\\', '/');
    const size_t Slash = Base.rfind('/');
    if (Slash != std::string::npos) Base.erase(0, Slash + 1);
    if (Base.empty()) return {};
    std::vector<std::string> Names;
    if (Ends_With_Ignoring_Case(Base, ".dll"))
        Names.push_back(Base.substr(0, Base.size() - 4) + ".so");
    Names.push_back(Base);
    for (const std::string& Folder : Folders)
        for (const std::string& Candidate : Names) {
            const std::string Found =
                Find_File_Ignoring_Case((Folder == "/" ? "" : Folder) + "/" + Candidate);
            // Only a regular file is returned, so a directory with a matching name is passed over.
            if (Is_Regular_File(Found)) return Found;
        }
    return {};
}

void* TDl_Library_Loader::Open_Named(const std::string& Name) {
    const std::string Path = Locate_Child_Library(Name, Child_Library_Folders());
    // An empty path means no folder held a match, and null is returned without calling dlopen.
    return Path.empty() ? nullptr : Open_Checked(Path);
}

void* TDl_Library_Loader::Open_File(const std::string& Path) {
    if (Path.empty()) return nullptr;
    std::string Name = Path;
    std::replace(Name.begin(), Name.end(), '\\', '/');
    // A name chosen the Windows way ("Serial.dll") opens the Linux plug-in beside it.
    if (Ends_With_Ignoring_Case(Name, ".dll") && !Is_Regular_File(Name)) {
        const std::string So = Find_File_Ignoring_Case(Name.substr(0, Name.size() - 4) + ".so");
        if (Is_Regular_File(So)) Name = So;
    }
    // dlopen would search the system's folders for a name without a slash.
    if (Name.find('/') == std::string::npos) Name = "./" + Name;
    return Open_Checked(Name);
}

void* TDl_Library_Loader::Symbol(void* Handle, const char* Name) {
    // A null handle yields null without reaching dlsym.
    return Handle == nullptr ? nullptr : dlsym(Handle, Name);
}

void TDl_Library_Loader::Release(void* Handle) {
    Release_Component_Library(Handle);
}

tChild_Failure Make_Child(TLibrary_Loader& Loader, void* Library, TUI_Interface* UI,
                          TChild& Child) {
    // Child is emptied first, so it holds nothing after any failure. On each failure the library
    // is released here, so the caller must not release it again.
    Child = TChild{};
    if (Library == nullptr) return tChild_Failure::No_Library;
    auto Make = reinterpret_cast<TMake_Instance_Function>(Loader.Symbol(Library, "Make_Instance"));
    if (Make == nullptr) {
        Loader.Release(Library);
        return tChild_Failure::No_Make_Instance;
    }
    // On success Child owns both the component and the library.
    TComponent* Component = Make(0, UI);
    if (Component == nullptr) {
        Loader.Release(Library);
        return tChild_Failure::No_Instance;
    }
    Child.Component = Component;
    Child.Library = Library;
    return tChild_Failure::None;
}

void Release_Child(TLibrary_Loader& Loader, TChild& Child) {
    // Child is copied, then cleared before teardown. Terminate runs before the library is released
    // because the component's code lives in that library.
    const TChild Gone = Child;
    Child = TChild{};
    if (Gone.Component != nullptr) Guarded_Void([&] { Gone.Component->Terminate(); });
    if (Gone.Library != nullptr) Loader.Release(Gone.Library);
}
