// Standard-error answers to the host's modal interactions.
#include "host/core/User_Dialogs.h"

#include <cstdio>

void TStderr_User_Dialogs::Show_Message(const std::string& Text) {
    ++_Message_Count;
    std::fprintf(stderr, "vux32: %s\n", Text.c_str());
    std::fflush(stderr);
}
