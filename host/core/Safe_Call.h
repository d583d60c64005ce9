// Calls from the host into components: every one goes through the boundary guard, so that a
// component that throws (it must not) is taken as having answered nothing instead of taking
// the host down, and what it threw is shown through the host's Log_Error naming it.
//
//   Safe_Void(C, [&] { C->Set_Up(Text); });             // C named in the message
//   const int32_t Type = Safe(C, 0, [&] { return C->Component_Type(); });
#pragma once
#include <string>
#include <utility>

#include "component/Boundary_Guard.h"

class TUI_Interface;
class TComponent;

// The host services that guarded calls report through; set while a host exists (the one
// process-wide host object sets and clears it).
void Set_Safe_Call_Host(TUI_Interface* UI);
TUI_Interface* Safe_Call_Host();

// Tells the user, naming Component, that an answer of it was not taken as given (Text says
// which and what the host does instead); a warning, not an error.
void Report_Refused_Answer(TComponent* Component, const std::string& Text) noexcept;

// Runs Body and returns its result; an exception is reported with Component and gives Fallback.
template <class R, class F>
R Safe(TComponent* Component, R Fallback, F&& Body,
       const tGuard_Site& Where = tGuard_Site::current()) noexcept {
    return Guarded(Safe_Call_Host(), Component, std::move(Fallback), std::forward<F>(Body), Where);
}

// The same for calls that return nothing.
template <class F>
void Safe_Void(TComponent* Component, F&& Body,
               const tGuard_Site& Where = tGuard_Site::current()) noexcept {
    Guarded_Void(Safe_Call_Host(), Component, std::forward<F>(Body), Where);
}

// Calls where no single component is concerned: reported as the emulator's.
template <class R, class F>
R Safe(R Fallback, F&& Body, const tGuard_Site& Where = tGuard_Site::current()) noexcept {
    return Guarded(Safe_Call_Host(), nullptr, std::move(Fallback), std::forward<F>(Body), Where);
}
template <class F>
void Safe_Void(F&& Body, const tGuard_Site& Where = tGuard_Site::current()) noexcept {
    Guarded_Void(Safe_Call_Host(), nullptr, std::forward<F>(Body), Where);
}
