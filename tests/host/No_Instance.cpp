// A library that looks like a component library but lacks Make_Instance.
#include <cstdint>

extern "C" __attribute__((visibility("default"))) int32_t Version() { return 20; }
extern "C" __attribute__((visibility("default"))) int32_t Facility_Code() { return -1; }
