// What a component library needs to publish itself: the three exports (Make_Instance, Version,
// Facility_Code) with default visibility and a safe instance maker. Include it in the one
// plug-in source that defines the exports:
//
//   #include "component/Component_Library.h"
//   VUX_COMPONENT_LIBRARY(TMy_Device) // TMy_Device(int32_t Serial_Number), see Device_Component.h
#pragma once
#include <concepts>
#include <cstdint>
#include <new>
#include <utility>

#include "component/Boundary_Guard.h"
#include "component/Component.h"

// Marks a function as one of the library's exports (the version script keeps it global).
#define VUX_EXPORT extern "C" __attribute__((visibility("default")))

// The exports every component library defines.
VUX_EXPORT TComponent *Make_Instance(int32_t Serial_Number, TUI_Interface *UI);
VUX_EXPORT int32_t Version();
VUX_EXPORT int32_t Facility_Code();

// Older form of the boundary guard, without a host to report to: what it catches goes to
// standard error. Use Guarded with the host services (Boundary_Guard.h) or a device's Guard.
template <class R, class F>
R Guarded(R Fallback, F&& Body, const tGuard_Site& Where = tGuard_Site::current()) noexcept {
    return Guarded(nullptr, nullptr, std::move(Fallback), std::forward<F>(Body), Where);
}
template <class F>
void Guarded_Void(F&& Body, const tGuard_Site& Where = tGuard_Site::current()) noexcept {
    Guarded_Void(nullptr, nullptr, std::forward<F>(Body), Where);
}

// A component class Make_Component can build: made from its serial number.
template <class T>
concept Component_Class = std::derived_from<T, TComponent> && std::constructible_from<T, int32_t>;

// Creates a T from the serial number, initialises it with UI and returns it; null when the
// object cannot be made or Initialize fails (the object is then ended with Terminate). What
// either throws is reported through UI.
template <Component_Class T>
TComponent *Make_Component(int32_t Serial_Number, TUI_Interface *UI) noexcept {
    T* Component = Guarded<T*>(UI, nullptr, nullptr, [&] { return new T(Serial_Number); });
    if (Component == nullptr) return nullptr;
    const bool Ready =
        Guarded(UI, Component, false, [&] { return Component->Initialize(UI).Code == 0; });
    if (!Ready) {
        Guarded_Void(UI, Component, [&] { Component->Terminate(); });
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
