// The fakes of Fakes.h as plug-ins, one kind per library (FAKE_KIND), for the tests that
// load Orvik.so with dlopen and let it find its children: 1 display, 2 Sol-20 keyboard,
// 3 cable, 4 a library without Make_Instance, 5 one whose Make_Instance gives nothing.
#include "Fakes.h"
#include "component/Component_Library.h"

using namespace orvik_test;

#if FAKE_KIND == 1
VUX_COMPONENT_LIBRARY(TFake_Screen)
#elif FAKE_KIND == 2
VUX_COMPONENT_LIBRARY(TFake_Keyboard)
#elif FAKE_KIND == 3
VUX_COMPONENT_LIBRARY(TFake_Cable)
#elif FAKE_KIND == 4
VUX_EXPORT int32_t Version() { return VUX_Interface_Version; }
#elif FAKE_KIND == 5
VUX_EXPORT TComponent* Make_Instance(int32_t, TUI_Interface*) { return nullptr; }
#endif
