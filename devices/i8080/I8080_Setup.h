// The CPU's set-up string, such as "RST=7 CLOCK=2000 DIRECT=1" (README.md lists the options).
// Each option that is understood takes effect; each one that is not is reported and ignored.
#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "component/Setup_Reader.h"

// What a set-up string says; an option not given stays empty (the later of two wins).
struct TI8080_Setup {
    std::optional<int64_t> Rst;       // 0..7: the RST an interrupt acknowledge supplies
    std::optional<int64_t> Clock_kHz; // 0..INT32_MAX; 0 runs flat out
    std::optional<int64_t> Direct;    // 0 or 1: the direct memory path off or on
};

// The options, one row each (README.md's table is printed from them).
std::span<const tSetup_Option<TI8080_Setup>> I8080_Setup_Options();

// Reads Text into Setup: the good options are stored, and Warnings gets one line per option
// that is ignored. True when nothing was ignored.
bool Read_I8080_Setup(std::string_view Text, TI8080_Setup& Setup,
                      std::vector<std::string>& Warnings);
