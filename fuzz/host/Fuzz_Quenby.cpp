// Feeds arbitrary bytes to the generic screen plug-in as the host would: the first byte picks
// the set-up string, a state record or a contents record, the rest is the text or the record.
// After each input the screen is saved, read and written on the bus and painted, so that
// whatever was accepted is also used. One screen, made once under the offscreen platform, is
// set back to its defaults before every input.
#include <QApplication>
#include <QWidget>
#include <cstdint>
#include <cstring>
#include <string>

#include "component/Component.h"
#include "component/Roles.h"
#include "component/UI_Interface.h"
#include "foundation/Streams.h"
#include "fuzz/host/Fuzz_Widget_Support.h"

namespace {

TMake_Instance_Function Make = nullptr;

void Set_Up_Once() { Make = Start_Widget_Fuzzer("Quenby.so"); }

// A fresh screen's state: every non-negative address, no profiling.
void Restore_Fresh_Screen_State(TComponent* Screen) {
    std::string Record(25, '\0');
    const int64_t Low = 0, High = INT64_MAX;
    memcpy(Record.data(), &Low, 8);
    memcpy(Record.data() + 8, &High, 8);
    TCOM_String_Stream Stream(Record);
    Screen->Restore_State(&Stream);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
    static bool Ready = (Set_Up_Once(), true);
    (void)Ready;
    if (Size == 0) return 0;
    static TQuiet_Host Host;
    static TComponent* Screen = Make(0, &Host);
    if (Screen == nullptr) abort();
    // Back to a fresh screen's layout, state and (blank) contents.
    Screen->Set_Up("START 0 ROWS 25. COLUMNS 80. TITLE Screen");
    Restore_Fresh_Screen_State(Screen);
    {
        TCOM_String_Stream Blank(std::string(16 + 65536, '\0'));
        const int64_t Last = 0xFFFF;
        memcpy(Blank.Contents.data() + 8, &Last, 8);
        Screen->Restore_Contents(&Blank);
    }
    const std::string Rest(reinterpret_cast<const char*>(Data) + 1, Size - 1);
    switch (Data[0] % 4) {
    case 0: Screen->Set_Up(Rest.c_str()); break;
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
    // The saved state starts with the screen's first address.
    if (Saved.Contents.size() >= 16) {
        int64_t Low = 0, High = 0;
        memcpy(&Low, Saved.Contents.data(), 8);
        memcpy(&High, Saved.Contents.data() + 8, 8);
        Screen->Read(Low, 16, IO_Type_Memory);
        Screen->Write(High, 0x41424344, 32, IO_Type_Memory);
        uint8_t Bytes[4];
        int32_t Bits = 32;
        Screen->Examine(High, Bits, Bytes, true);
        Screen->Deposit(Low, Bits, Bytes, true);
    }
    // Paint what changed, as the window would.
    for (QWidget* Window : QApplication::topLevelWidgets())
        if (Window->objectName() == QLatin1String("Quenby_Screen")) Window->grab();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return 0;
}
