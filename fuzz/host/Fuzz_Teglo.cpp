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

namespace {

class TQuiet_Host final : public TBase_UI_Interface {
public:
    void Log_Error(TComponent*, const char*, int32_t) override {}
};

TMake_Instance_Function Make = nullptr;
std::string Folder;

void Set_Up_Once() {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static int Argc = 1;
    static char Name[] = "Fuzz_Teglo";
    static char* Argv[] = {Name, nullptr};
    new QApplication(Argc, Argv);
    void* Handle = dlopen(VUX_BIN_DIR "/Teglo.so", RTLD_NOW | RTLD_LOCAL);
    if (Handle == nullptr)
        abort();
    Make = reinterpret_cast<TMake_Instance_Function>(dlsym(Handle, "Make_Instance"));
    if (Make == nullptr)
        abort();
    // FONT names are looked up in the current folder: an empty scratch folder.
    char Template[] = "/tmp/fuzz_host_teglo_XXXXXX";
    const char* Made = mkdtemp(Template);
    if (Made == nullptr || chdir(Made) != 0)
        abort();
    Folder = Made;
    atexit([] {
        std::error_code Error;
        std::filesystem::remove_all(Folder, Error);
    });
}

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
        std::string Record(25, '\0');
        const int64_t Low = 0xCC00, High = 0xCFFF;
        memcpy(Record.data(), &Low, 8);
        memcpy(Record.data() + 8, &High, 8);
        TCOM_String_Stream Stream(Record);
        Screen->Restore_State(&Stream);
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
