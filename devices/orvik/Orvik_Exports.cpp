// The library's three exports.
#include "Orvik.h"
#include "component/Component_Library.h"

VUX_COMPONENT_LIBRARY(TOrvik)
