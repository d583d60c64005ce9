// A component plug-in opened with dlopen from the build's bin folder, as the host opens it,
// with Make_Instance, Version and Facility_Code bound by name. Test programs derive one
// singleton per plug-in from it; the library stays open for the whole program.
#pragma once
#include <dlfcn.h>

#include <string>

#include "component/Component.h"

class TPlugin_Library {
public:
    void* Handle = nullptr;
    TMake_Instance_Function Make_Instance = nullptr;
    TVersion_Function Version = nullptr;
    TFacility_Code_Function Facility_Code = nullptr;
    std::string Error; // what dlopen said when it failed

protected:
    // File is the plug-in's file name in the bin folder, such as "VUXMemory.so".
    explicit TPlugin_Library(const std::string& File) {
        Handle = dlopen((std::string(VUX_BIN_DIR) + "/" + File).c_str(), RTLD_NOW | RTLD_LOCAL);
        if (Handle == nullptr) {
            Error = dlerror();
            return;
        }
        Make_Instance = reinterpret_cast<TMake_Instance_Function>(dlsym(Handle, "Make_Instance"));
        Version = reinterpret_cast<TVersion_Function>(dlsym(Handle, "Version"));
        Facility_Code = reinterpret_cast<TFacility_Code_Function>(dlsym(Handle, "Facility_Code"));
    }
};
