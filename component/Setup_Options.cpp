// The older entry points of set-up string reading, kept for the devices that still call them;
// both hand over to the one reader and the one Upper.
#include "component/Setup_Options.h"

#include <utility>

#include "component/Setup_Reader.h"
#include "foundation/Edit.h"

namespace Setup_Options {

bool Split(const std::string& Text, std::vector<std::string>& Pieces) {
    return Split_Setup_Pieces(Text, Pieces);
}

std::string Upper(std::string Text) { return ::Upper(std::move(Text)); }

} // namespace Setup_Options
