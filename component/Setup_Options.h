// Reading a component's set-up string: options separated by blanks, commas or semicolons, with
// values that hold blanks in single or double quotes. Components read the pieces as KEY=VALUE
// against their own table of keys.
#pragma once
#include <string>
#include <vector>

namespace Setup_Options {

// Splits Text at separators outside quotes; the quotes stay in the pieces. False when a quote
// is left open (the pieces read so far are still given).
bool Split(const std::string& Text, std::vector<std::string>& Pieces);

// Text in upper case (ASCII letters only), for keys and words written in any case.
std::string Upper(std::string Text);

} // namespace Setup_Options
