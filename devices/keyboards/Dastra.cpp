// Dastra.so: the LA120 keyboard.
#include "Keyboard_Component.h"
#include "component/Component_Library.h"

namespace {
// The library's result-code texts, made when the library is loaded.
TKeyboard_Error_Interface Dastra_Error_Interface(Dastra_Family);
} // namespace

class TDastra final : public TKeyboard_Component {
public:
    explicit TDastra(int32_t Serial_Number) : TKeyboard_Component(Serial_Number, Dastra_Family) {}
};

VUX_COMPONENT_LIBRARY(TDastra)
