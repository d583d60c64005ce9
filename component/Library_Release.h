// Releasing a component library. Every place that unloads a plug-in goes through here so that
// VUX_NO_DLCLOSE (set by sanitizer runs) keeps libraries loaded: leak reports then name the
// library instead of an unknown module.
#pragma once
#include <dlfcn.h>

#include <cstdlib>

inline bool Keep_Libraries_Loaded() {
    const char* Keep = std::getenv("VUX_NO_DLCLOSE");
    return Keep != nullptr && *Keep != '\0';
}

// Unloads Handle unless libraries are kept loaded; null does nothing.
inline void Release_Component_Library(void* Handle) {
    if (Handle != nullptr && !Keep_Libraries_Loaded())
        dlclose(Handle);
}
