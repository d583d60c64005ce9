// The watchpoint manager's text form from arbitrary text: whatever Deserialize takes must
// serialize, read back into a fresh manager and serialize to the same text again, and every
// listed watchpoint must be found by its address.
#include <string>

#include "Fuzz_Support.h"
#include "util/VUX_Util.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
    // The interface passes C strings: the text ends at the first zero byte.
    const std::string Text(reinterpret_cast<const char*>(Data), Size);
    TVUX_Watchpoint_Manager* Manager = Get_Watchpoint_Manager();
    if (Manager == nullptr) return 0;
    Manager->Deserialize(Text.c_str());
    const std::string First = Manager->Serialize();

    TVUX_Watchpoint_Manager* Again = Get_Watchpoint_Manager();
    if (Again != nullptr) {
        Again->Deserialize(First.c_str());
        fuzz::Expect(Again->Count() == Manager->Count(), "the round trip lost watchpoints");
        fuzz::Expect(First == Again->Serialize(), "the round trip is not stable");
        Again->Terminate();
    }
    // Each watchpoint's text names an address where a watchpoint is found.
    const std::string Opening = "<watchpoint>|";
    for (size_t At = First.find(Opening); At != std::string::npos;
         At = First.find(Opening, At + 1)) {
        const int64_t Address = std::stoll(First.substr(At + Opening.size()));
        fuzz::Expect(Manager->Watchpoint_At(Address) != nullptr, "a listed address is not found");
    }
    // Emptying the first watchpoint of each address removes exactly one.
    while (Manager->Count() > 0) {
        const int32_t Count = Manager->Count();
        const std::string Now = Manager->Serialize();
        const int64_t Address = std::stoll(Now.substr(Opening.size()));
        Manager->Clear_Watchpoint(Address, -1);
        fuzz::Expect(Manager->Count() == Count - 1, "clearing an address removed not one");
    }
    Manager->Terminate();
    return 0;
}
