// Trelby.so: the Apple II keyboard.
#include "Keyboard_Component.h"
#include "component/Component_Library.h"

namespace {
// The library's result-code texts, made when the library is loaded.
TKeyboard_Error_Interface Trelby_Error_Interface(Trelby_Family);
} // namespace

class TTrelby final : public TKeyboard_Component {
public:
    explicit TTrelby(int32_t Serial_Number) : TKeyboard_Component(Serial_Number, Trelby_Family) {}
};

VUX_COMPONENT_LIBRARY(TTrelby)
