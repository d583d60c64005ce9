// The generic screen's set-up string: START, ROWS, COLUMNS and TITLE, read with the screens'
// value rule (hexadecimal, or decimal when it ends with "."). What is read is kept here and
// applied by the component once the whole string is read; what cannot be read is noted in a
// message and leaves the setting as it was (START reads as 0, as the screens' rule has it).
#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "Screen_Setup_Value.h"
#include "component/Setup_Reader.h"

struct TQuenby_Setup {
    std::optional<int64_t> Start;
    std::optional<int32_t> Rows;
    std::optional<int32_t> Columns;
    std::optional<std::string> Title;
    std::vector<std::string> Messages;
};

// The options, as README.md lists them.
std::span<const tSetup_Option<TQuenby_Setup>> Quenby_Setup_Options();

TQuenby_Setup Parse_Quenby_Setup(std::string_view P);
