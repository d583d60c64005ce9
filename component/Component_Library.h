// What a component library needs to publish itself: the three exports (Make_Instance, Version,
// Facility_Code) with default visibility, a safe instance maker, and Guarded, which keeps an
// exception from ever leaving an interface operation. Include it only in plug-in sources.
#pragma once
#include <concepts>
#include <cstdint>
#include <new>
#include <utility>

#include "component/Component.h"

// Marks a function as one of the library's exports (the version script keeps it global).
#define VUX_EXPORT extern "C" __attribute__((visibility("default")))

// The exports every component library defines.
VUX_EXPORT TComponent *Make_Instance(int32_t Serial_Number, TUI_Interface *UI);
VUX_EXPORT int32_t Version();
VUX_EXPORT int32_t Facility_Code();

// Runs Body and returns its result; any exception becomes Fallback instead of crossing the
// library boundary.
template <class R, class F> R Guarded(R Fallback, F &&Body) noexcept {
    try {
        return std::forward<F>(Body)();
    } catch (...) {
        return Fallback;
    }
}

// The same for operations that return nothing.
template <class F> void Guarded_Void(F &&Body) noexcept {
    try {
        std::forward<F>(Body)();
    } catch (...) {
    }
}

// A component class Make_Component can build: made from its serial number.
template <class T>
concept Component_Class = std::derived_from<T, TComponent> && std::constructible_from<T, int32_t>;

// Creates a T from the serial number, initialises it with UI and returns it; null when the
// object cannot be made or Initialize fails (the object is then ended with Terminate).
template <Component_Class T>
TComponent *Make_Component(int32_t Serial_Number, TUI_Interface *UI) noexcept {
    T *Component = nullptr;
    try {
        Component = new T(Serial_Number);
    } catch (...) {
        return nullptr;
    }
    const bool Ready = Guarded(false, [&] { return Component->Initialize(UI).Code == 0; });
    if (!Ready) {
        Guarded_Void([&] { Component->Terminate(); });
        return nullptr;
    }
    return Component;
}

// Defines the three exports for a library whose single component class is T.
#define VUX_COMPONENT_LIBRARY(T)                                                                   \
    VUX_EXPORT TComponent *Make_Instance(int32_t Serial_Number, TUI_Interface *UI) {               \
        return Make_Component<T>(Serial_Number, UI);                                               \
    }                                                                                              \
    VUX_EXPORT int32_t Version() { return VUX_Interface_Version; }                                 \
    VUX_EXPORT int32_t Facility_Code() { return VUX_Library_Facility; }
