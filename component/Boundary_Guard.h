// The one guard at every library boundary: a call into or out of a component runs inside
// Guarded, and whatever it throws is caught and reported through the host's Log_Error
// (severity 2, naming the component) instead of crossing the boundary or vanishing.
//
//   tUEC TMy_Device::Deposit(int64_t A, int32_t Size, void* Buffer, bool Memory) {
//       return Guarded(UI(), this, Code(My_Out_Of_Range), [&] { ...; return Code(0); });
//   }
//   Guarded_Void(&Host_UI, Component, [&] { Component->Set_Up(Text); }); // host side
//
// Devices built on TDevice_Component use its Guard / Guard_Void, which fill in the first two.
#pragma once
#include <string>
#include <utility>
#include <version>
#if defined(__cpp_lib_source_location)
#include <source_location>
#endif

// Where a guarded call was made. Where the standard library lacks tGuard_Site (clang 14
// with GCC 12's library, which builds the fuzz targets) the compiler still names the function,
// without its class.
#if defined(__cpp_lib_source_location)
using tGuard_Site = std::source_location;
#else
struct tGuard_Site {
    const char* Function = "";
    static constexpr tGuard_Site current(const char* F = __builtin_FUNCTION()) noexcept {
        return tGuard_Site{F};
    }
    constexpr const char* function_name() const noexcept { return Function; }
};
#endif

class TComponent;
class TUI_Interface;

// Reports the exception being handled (call it only inside a catch block): UI->Log_Error with
// Component, severity 2 and "exception in <function>: <what>". Without UI the text goes to
// standard error. A throw while reporting (a Name that throws, say) is not reported again.
void Report_Caught_Exception(TUI_Interface* UI, TComponent* Component,
                             const tGuard_Site& Where) noexcept;

// True while this library is making such a report: a host that names the component in its
// message then avoids calling into the component again where it can.
bool Reporting_Caught_Exception() noexcept;

// "Class::Function" out of a compiler's function signature ("virtual tUEC T::Read(int)").
std::string Guard_Function_Name(const char* Signature);

// Runs Body and returns its result; an exception is reported and gives Fallback.
template <class R, class F>
R Guarded(TUI_Interface* UI, TComponent* Component, R Fallback, F&& Body,
          const tGuard_Site& Where = tGuard_Site::current()) noexcept {
    try {
        return std::forward<F>(Body)();
    } catch (...) {
        Report_Caught_Exception(UI, Component, Where);
        return Fallback;
    }
}

// The same for calls that return nothing.
template <class F>
void Guarded_Void(TUI_Interface* UI, TComponent* Component, F&& Body,
                  const tGuard_Site& Where = tGuard_Site::current()) noexcept {
    try {
        std::forward<F>(Body)();
    } catch (...) {
        Report_Caught_Exception(UI, Component, Where);
    }
}
