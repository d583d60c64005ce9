// What the OK buttons of the memory view's dialogs do.
#include "host/memory_view/Memory_View_Model.h"

#include <limits>

// A radix of 0 fails at once; any other value goes to Set_Radix's range check, so 1 fails and 36
// succeeds.
bool TMemory_View_Model::Choose_Radix_OK() {
    const int32_t Radix = Radix_Dialog.Radix();
    return Radix != 0 && _Settings.Set_Radix(Radix);
}

bool TMemory_View_Model::Goto_OK() {
    int64_t Address = 0;
    if (!Goto_Dialog.Accept(Address)) return false;
    // The view's first byte moves only after Accept reads an address.
    _Settings.Home_Index = Address;
    return true;
}

TFind_Outcome TMemory_View_Model::Find_OK(const TFind_Progress& Keep_Going,
                                          int64_t Check_Interval) {
    std::vector<uint8_t> Pattern;
    // An unreadable or empty pattern ends the search before any memory is read.
    if (!Find_Dialog.Pattern(Pattern)) return TFind_Outcome::Empty_Pattern;
    int64_t From = _Settings.Home_Index;
    // With the previous match at 256 and the view still there, the search starts at 257. If the
    // view has moved, it starts at Home_Index itself. At the int64 maximum there is no next byte,
    // so nothing can be found.
    if (_Last_Match && *_Last_Match == From) {
        if (From == std::numeric_limits<int64_t>::max()) return TFind_Outcome::Nothing_Found;
        ++From;
    }
    int64_t Match = 0;
    const TFind_Outcome Outcome =
        Find_In_Memory(_Space, Pattern, Find_Dialog.Compare(_Settings.Checked_Text_Column()), From,
                       _Settings.High_Physical_Address, Match, Keep_Going, Check_Interval);
    // Only a match moves the view and becomes the remembered match.
    if (Outcome == TFind_Outcome::Found) {
        _Settings.Home_Index = Match;
        _Last_Match = Match;
    }
    return Outcome;
}
