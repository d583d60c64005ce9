// Feeds arbitrary bytes to the VDM-1 display plug-in as the host would: the first byte picks
// the set-up string, a state record or a contents record, the rest is the text or the record.
// After each input the display is saved and read from the bus, so that whatever was accepted
// is also used. Making a display costs tens of milliseconds (its window and character set),
// so one display, made once under the offscreen platform, is set back to its defaults before
// every input.
#include <dlfcn.h>
#include <stdlib.h>
#include <unistd.h>

#include <QApplication>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>

#include "component/Component.h"
#include "component/Roles.h"
#include "component/UI_Interface.h"
#include "foundation/Streams.h"
#include "fuzz/host/Fuzz_Widget_Support.h"

namespace {

TMake_Instance_Function Make = nullptr;

void Set_Up_Once() { Make = Start_Widget_Fuzzer("Teglo.so"); }

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
    static bool Ready = (Set_Up_Once(), true);
    (void)Ready;
    if (Size == 0)
        return 0;
    static TQuiet_Host Host;
    static TComponent* Screen = Make(0, &Host);
    if (Screen == nullptr)
        abort();
    {
        // Back to a fresh display's settings, state and (blank) contents.
        Screen->Set_Up("START CC00 TOP 0 PORT C8 CURSOR BLINK CONTROL NORMAL CLEAR TITLE Screen");
        Restore_Fresh_Display_State(Screen);
    }
    const std::string Rest(reinterpret_cast<const char*>(Data) + 1, Size - 1);
    switch (Data[0] % 4) {
    case 0:
        Screen->Set_Up(Rest.c_str());
        break;
    case 1: {
        TCOM_String_Stream Stream(Rest);
        Screen->Restore_State(&Stream);
        break;
    }
    case 2: {
        TCOM_String_Stream Stream(Rest);
        Screen->Restore_Contents(&Stream);
        break;
    }
    default: {
        // A set-up string up to the first zero byte, then a state and a contents record.
        const size_t End = Rest.find('\0');
        Screen->Set_Up(Rest.substr(0, End).c_str());
        if (End != std::string::npos) {
            TCOM_String_Stream Stream(Rest.substr(End + 1));
            Screen->Restore_State(&Stream);
            Screen->Restore_Contents(&Stream);
        }
        break;
    }
    }
    TCOM_String_Stream Saved;
    Screen->Save_State(&Saved);
    Screen->Save_Contents(&Saved);
    // The saved state starts with the display's first address.
    if (Saved.Contents.size() >= 8) {
        int64_t Low = 0;
        memcpy(&Low, Saved.Contents.data(), 8);
        Screen->Read(Low, 1, IO_Type_Memory);
        Screen->Write(Low + 1023, 0x41, 1, IO_Type_Memory);
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return 0;
}
