// Reads arbitrary text as the set-up string of the serial cable, the keyboard, the Sol-20
// board or the VDM-1 display (the first byte picks which) with their parsers alone: the
// cable's set-up would open devices and printer files, so only its reading is fuzzed here.
// A string that reads is applied where that is harmless (the keyboard's switches).
#include <cstdint>
#include <string>
#include <vector>

#include "Orvik_Setup.h"
#include "Serial_Setup.h"
#include "Sol_Keyboard.h"
#include "Teglo_Setup.h"

namespace {

class TNo_Sink final : public TKey_Event_Sink {
public:
    void Key_Event(int32_t, bool) override {}
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
    if (Size == 0)
        return 0;
    const std::string Text(reinterpret_cast<const char*>(Data) + 1, Size - 1);
    std::vector<std::string> Errors;
    switch (Data[0] % 4) {
    case 0: {
        TSerial_Options Options;
        Parse_Serial_Setup(Text, Options, Errors);
        break;
    }
    case 1: {
        TKeyboard_Options Options;
        if (Parse_Keyboard_Setup(Text, Options, Errors)) {
            TNo_Sink Sink;
            TSol_Keyboard Keyboard(Sink);
            Keyboard.Apply(Options);
        }
        break;
    }
    case 2: {
        std::vector<tOrvik_Option> Options;
        Parse_Orvik_Setup(Text, Options, Errors);
        break;
    }
    default:
        Parse_Teglo_Setup(Text);
        break;
    }
    return 0;
}
