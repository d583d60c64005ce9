// The component libraries the Sol-20 board loads for itself (the display, its keyboard, the
// serial and parallel cables): finding them beside this plug-in or on VUX_COMPONENT_PATH,
// binding Make_Instance, and giving a child and its library back in the right order.
#pragma once
#include <string>
#include <vector>

#include "component/Component.h"

// Opening and releasing libraries. The board goes through this interface so that its tests
// can count what is opened and released without touching the file system.
class TLibrary_Loader {
public:
    virtual ~TLibrary_Loader() = default;
    // A library the board names the way scripts do ("Teglo.DLL"): looked for in the folder
    // of this plug-in, then in each folder of VUX_COMPONENT_PATH. Null when none opens.
    virtual void* Open_Named(const std::string& Name) = 0;
    // A library file the user chose; null when it does not open.
    virtual void* Open_File(const std::string& Path) = 0;
    virtual void* Symbol(void* Handle, const char* Name) = 0;
    // Called once the library's component has ended; a loader with a window system lets
    // what the component left for deferred deletion go first, so that no code of an unloaded
    // library runs later.
    virtual void Release(void* Handle) = 0;
};

// dlopen/dlsym/dlclose. A file is opened only when it can be a plug-in (Plugin_File_Problem,
// the check the host makes too). Release honours VUX_NO_DLCLOSE like the host does.
class TDl_Library_Loader : public TLibrary_Loader {
public:
    void* Open_Named(const std::string& Name) override;
    void* Open_File(const std::string& Path) override;
    void* Symbol(void* Handle, const char* Name) override;
    void Release(void* Handle) override;
};

// Where Open_Named looks, in order: the folder of the file this code was loaded from, then
// VUX_COMPONENT_PATH.
std::vector<std::string> Child_Library_Folders();

// The file in one of Folders that Name stands for: "\" counts as "/", a ".dll" name is also
// tried as ".so", names match without regard to case. Empty when there is none.
std::string Locate_Child_Library(const std::string& Name, const std::vector<std::string>& Folders);

// One child component and the library it came from; either may be missing.
struct TChild {
    TComponent* Component = nullptr;
    void* Library = nullptr;
    bool Loaded() const { return Component != nullptr; }
};

// Why a child could not be made.
enum class tChild_Failure { None, No_Library, No_Make_Instance, No_Instance };

// Binds Make_Instance in Library (opened by the caller; null counts as a library that did
// not load) and calls it with serial number 0 and UI. On success Child holds both; on failure
// the library is released again and Child stays empty.
tChild_Failure Make_Child(TLibrary_Loader& Loader, void* Library, TUI_Interface* UI, TChild& Child);

// Ends a child: Terminate on the component, then the library is released. The child is
// emptied first, so a terminating child that tells its parent finds nothing to forget.
void Release_Child(TLibrary_Loader& Loader, TChild& Child);
