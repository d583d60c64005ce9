// The memory view's settings as the host keeps them: the record of the memory view
// (host/memory_view), which the emulator script's display keywords set and the view reads.
#pragma once
#include "host/memory_view/Memory_View_Settings.h"

using TDisplay_Settings = TMemory_View_Settings;
