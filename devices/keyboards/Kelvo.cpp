// Kelvo.so: the PC 108-key keyboard.
#include "Keyboard_Component.h"
#include "component/Component_Library.h"

namespace {
// The library's result-code texts, made when the library is loaded.
TKeyboard_Error_Interface Kelvo_Error_Interface(Kelvo_Family);
} // namespace

class TKelvo final : public TKeyboard_Component {
public:
    explicit TKelvo(int32_t Serial_Number) : TKeyboard_Component(Serial_Number, Kelvo_Family) {}
};

VUX_COMPONENT_LIBRARY(TKelvo)
