// Everything the memory view decides, without a screen: the page formatter and scroll map,
// the four dialog models, and what each dialog's OK does to the view and to memory. The
// widget only paints what this produces and forwards the user's actions to it.
#pragma once
#include <cstdint>
#include <optional>
#include <vector>

#include "host/memory_view/Array_Display.h"
#include "host/memory_view/Memory_Dialog_Models.h"
#include "host/memory_view/Memory_Find.h"
#include "host/memory_view/Memory_Modify.h"
#include "host/memory_view/Memory_Space.h"
#include "host/memory_view/Memory_View_Settings.h"

class TMemory_View_Model {
public:
    // Neither the space nor the settings are owned; both must outlive the model.
    TMemory_View_Model(const TMemory_Space& Space, TMemory_View_Settings& Settings)
        : Display(Space, Settings), _Space(Space), _Settings(Settings) {}

    TMemory_View_Settings& Settings() { return _Settings; }
    const TMemory_Space& Space() const { return _Space; }

    TArray_Display Display;
    TChoose_Radix_Model Radix_Dialog;
    TGoto_Model Goto_Dialog;
    TFind_Model Find_Dialog;
    TModify_Model Modify_Dialog;

    // Each dialog is prepared in the view's number base before it shows.
    void Open_Choose_Radix() { Radix_Dialog.Open(_Settings.Checked_Base()); }
    void Open_Goto() { Goto_Dialog.Open(_Settings.Number_Base()); }
    void Open_Find() { Find_Dialog.Open(_Settings.Number_Base()); }
    void Open_Modify() { Modify_Dialog.Open(_Settings.Number_Base(), _Space); }

    // OK of "Choose radix": the base becomes the chosen radix.
    bool Choose_Radix_OK();
    // OK of "Goto Address": the view's first byte becomes the address.
    bool Goto_OK();
    // OK of "Find data": searches from the view's first byte to the high bound. A match
    // becomes the view's first byte; a search that starts where the previous one left the
    // view begins one byte later, so repeating Find moves on to the next match.
    TFind_Outcome Find_OK(const TFind_Progress& Keep_Going = {}, int64_t Check_Interval = 65536);
    // OK of "Modify Memory": deposits and returns the failures.
    std::vector<TDeposit_Failure> Modify_OK() { return Modify_Dialog.Apply(_Space); }

private:
    const TMemory_Space& _Space;
    TMemory_View_Settings& _Settings;
    std::optional<int64_t> _Last_Match;
};
