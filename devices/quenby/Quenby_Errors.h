// The generic screen's error texts (facility -1, the common component table) under the name
// "VUX Screen". Every code has severity 0. The plug-in registers one while it is loaded.
#pragma once
#include "component/Component.h"
#include "foundation/Error_Facility.h"

class tMemory_EI final : public TComponent_Error_Interface {
public:
    tMemory_EI()
        : TComponent_Error_Interface(VUX_Library_Facility, "VUX Screen",
                                     Common_Component_Error_Texts) {}
    int32_t Severity(int32_t) override { return 0; }
};
