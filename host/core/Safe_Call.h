// Calls from the host into components: every one is guarded, so that a component that throws
// (it must not) is taken as having answered nothing instead of taking the host down.
#pragma once

// Runs Body and returns its result; any exception gives Fallback instead.
template <class R, class F> R Safe(R Fallback, F&& Body) {
    try {
        return Body();
    } catch (...) {
        return Fallback;
    }
}

// The same for calls that return nothing: an exception is dropped.
template <class F> void Safe_Void(F&& Body) noexcept {
    try {
        Body();
    } catch (...) {
    }
}
