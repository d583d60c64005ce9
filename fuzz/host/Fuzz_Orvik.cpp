// Feeds arbitrary bytes to the Sol-20 board plug-in (with its real display, keyboard and
// cable beside it) as the host would: the first byte picks the set-up string, a state record
// or a contents record (both go to the board's display), the rest is the text or the record.
// Tape file names are looked up in a scratch folder that holds one small tape. Making a board
// and its children costs about 100 ms, so one board, made once under the offscreen platform,
// is set back before every input.
#include <dlfcn.h>
#include <stdlib.h>
#include <unistd.h>

#include <QApplication>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "component/Component.h"
#include "component/Roles.h"
#include "component/UI_Interface.h"
#include "foundation/Streams.h"
#include "fuzz/host/Fuzz_Widget_Support.h"

namespace {

// Answers of the board's input ports.
class TPeer final : public TBase_Component {
public:
    tUEC Write(int64_t, int32_t Value, int32_t, int32_t) override {
        Last = Value;
        return {-1, 0};
    }
    int32_t Last = 0;
};

TMake_Instance_Function Make = nullptr;

void Set_Up_Once() {
    Make = Start_Widget_Fuzzer("Orvik.so");
    for (const char* Child : {"Teglo.so", "Orvik_KB.so", "Serial.so"})
        dlopen((std::string(VUX_BIN_DIR) + "/" + Child).c_str(), RTLD_NOW | RTLD_LOCAL);
    if (FILE* Tape = fopen("games.tap", "wb")) {
        fputs("\x01\x02\x03 tape", Tape);
        fclose(Tape);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
    static bool Ready = (Set_Up_Once(), true);
    (void)Ready;
    if (Size == 0)
        return 0;
    static TQuiet_Host Host;
    static TPeer Peer;
    static TComponent* Board = [] {
        TComponent* Made = Make(0, &Host);
        if (Made == nullptr)
            abort();
        Made->Connect_Output(&Peer);
        return Made;
    }();
    {
        // Back to the settings of a new board: sense switches, an empty keyboard buffer, the
        // display where it starts.
        Board->Set_Up("SENSE 0 DISPLAY 'START CC00 TOP 0 CURSOR BLINK CONTROL NORMAL CLEAR'");
        for (int Left = 1 << 16; Left > 0; --Left) {
            Board->Read(0xFA, 8, IO_Type_Port); // bit 0: the keyboard buffer is empty
            if ((Peer.Last & 1) != 0)
                break;
            Board->Read(0xFC, 8, IO_Type_Port);
        }
        Restore_Fresh_Display_State(Board);
    }
    const std::string Rest(reinterpret_cast<const char*>(Data) + 1, Size - 1);
    switch (Data[0] % 3) {
    case 0:
        Board->Set_Up(Rest.c_str());
        break;
    case 1: {
        TCOM_String_Stream Stream(Rest);
        Board->Restore_State(&Stream);
        break;
    }
    default: {
        TCOM_String_Stream Stream(Rest);
        Board->Restore_Contents(&Stream);
        break;
    }
    }
    // What was accepted is used: the ports are read (keyboard, sense switches, tape) and the
    // display is saved.
    for (int64_t Port = 0xF8; Port <= 0xFF; ++Port)
        Board->Read(Port, 8, IO_Type_Port);
    TCOM_String_Stream Saved;
    Board->Save_State(&Saved);
    Board->Save_Contents(&Saved);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return 0;
}
