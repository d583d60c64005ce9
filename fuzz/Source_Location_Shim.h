// Forced into every source of the fuzz build when the compiler cannot give the standard
// library's std::source_location (clang before 15 with the libstdc++ of GCC 12 lacks the
// builtin it needs): the same class from the older builtins, so the guard's messages still
// name the function they come from.
#pragma once
#include <source_location>

#if !defined(__cpp_lib_source_location)
namespace std {
struct source_location {
    static constexpr source_location current(const char* File = __builtin_FILE(),
                                             const char* Function = __builtin_FUNCTION(),
                                             unsigned Line = __builtin_LINE(),
                                             unsigned Column = __builtin_COLUMN()) noexcept {
        source_location Where;
        Where._File = File;
        Where._Function = Function;
        Where._Line = Line;
        Where._Column = Column;
        return Where;
    }
    constexpr source_location() noexcept = default;
    constexpr unsigned line() const noexcept { return _Line; }
    constexpr unsigned column() const noexcept { return _Column; }
    constexpr const char* file_name() const noexcept { return _File; }
    constexpr const char* function_name() const noexcept { return _Function; }

private:
    const char* _File = "";
    const char* _Function = "";
    unsigned _Line = 0;
    unsigned _Column = 0;
};
} // namespace std
#endif
