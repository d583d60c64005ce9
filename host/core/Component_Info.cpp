// Per-instance record of the host.
#include "host/core/Component_Info.h"

#include <algorithm>

#include "assembler/master/Master_Assembler.h"

// The deleter is defined here because Master_Assembler.h makes TAssembler_Context complete, which
// delete needs.
void TAssembler_Context_Deleter::operator()(TAssembler_Context* Context) const { delete Context; }

void TComponent_Info::Set_Signal(int32_t Index, bool, bool State) {
    // An out-of-range index such as 70000 or -1 is dropped before the list can grow.
    if (Index < 0 || Index > Max_Recorded_Signal_Index)
        return;
    const size_t I = static_cast<size_t>(Index);
    if (Signals_Set.size() <= I)
        Signals_Set.resize(I + 1, 0);
    // Bit 0 marks the signal as seen and bit 1 holds the level. For example, Index 5 on a 2-entry
    // list grows it to 6 entries, with entries 2 to 4 left at 0.
    Signals_Set[I] = State ? 3 : 1;
}

bool TComponent_Info::Signal_Set(int32_t Index) const {
    if (Index < 0 || static_cast<size_t>(Index) >= Signals_Set.size())
        return false;
    return (Signals_Set[static_cast<size_t>(Index)] & 2) != 0;
}

bool Contains(const std::vector<int32_t>& List, int32_t Value) {
    return std::find(List.begin(), List.end(), Value) != List.end();
}

std::string Component_Title(const char* Text) {
    if (Text == nullptr) return {};
    size_t Length = 0;
    // The scan stops after Max_Component_Title + 1 characters, so a long text is never read past
    // the cut point.
    while (Length <= Max_Component_Title && Text[Length] != '\0')
        ++Length;
    if (Length <= Max_Component_Title) return std::string(Text, Length);
    Length = Max_Component_Title;
    // Back to the start of a UTF-8 sequence, so that no character is split.
    while (Length > 0 && (static_cast<unsigned char>(Text[Length]) & 0xC0) == 0x80)
        --Length;
    return std::string(Text, Length);
}
