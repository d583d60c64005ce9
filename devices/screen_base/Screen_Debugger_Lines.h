// The debugger lines both screens show, in their fixed order; only the title of the watchpoint
// list differs between them.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

class TDevice_Component;

std::vector<std::string> Screen_Debugger_Lines(TDevice_Component& Screen, int32_t Access_Mode,
                                               int64_t Low, int64_t High,
                                               const char* Watchpoint_Title,
                                               const void* Watchpoints);
