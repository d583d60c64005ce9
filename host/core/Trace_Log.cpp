// Trace configuration, the log's lines and saving them.
#include "host/core/Trace_Log.h"

#include <algorithm>

#include "foundation/Byte_File.h"
#include "foundation/Error_Facility.h"
#include "host/core/Component_Registry.h"
#include "host/core/Connection_Manager.h"
#include "host/core/Safe_Call.h"
#include "host/core/User_Dialogs.h"
#include "host/core/VUX32_Interface.h"

// The ring's slot count is shown capped at Max_Trace_Events: 50000 slots show 32767, and an empty
// ring shows 10.
void TTrace_Configuration_Model::Open(TComponent_Registry& Registry, const TVUX32_Interface& UI) {
    Max_Events = UI.Traces.empty()
                     ? 10
                     : static_cast<int32_t>(std::min<size_t>(UI.Traces.size(), Max_Trace_Events));
    Boxes.clear();
    std::vector<TComponent*> All;
    // The default memory is not in Component_List, so it is appended after the registry's
    // components.
    for (const TRegistered_Component& R : Registry.Component_List)
        All.push_back(R.Component);
    if (Registry.Main_Memory != nullptr) All.push_back(Registry.Main_Memory);
    for (TComponent* C : All) {
        tTrace_Box Box;
        Box.Component = C;
        Box.Caption = Listed_Name(Registry, C);
        // A component counts as linked when it has an input or an output at index 0; a call that
        // throws counts as no link.
        const bool Linked = Safe<TComponent*>(C, nullptr, [&] { return C->Input_Component(0); }) ||
                            Safe<TComponent*>(C, nullptr, [&] { return C->Output_Component(0); });
        if (!Linked) Box.Caption += " (no connections)";
        // A Get_Trace that throws leaves the box unchecked.
        Box.Checked = Safe(C, false, [&] { return C->Get_Trace(); });
        Boxes.push_back(Box);
    }
}

void TTrace_Configuration_Model::Clear_All() {
    // Only the boxes change; components hear nothing until Apply.
    for (tTrace_Box& Box : Boxes)
        Box.Checked = false;
}

void TTrace_Configuration_Model::Apply(TComponent_Registry& Registry, TVUX32_Interface& UI) const {
    // Clamping turns a negative size into 0, an empty ring in which Log_Trace records nothing; an
    // unchanged size keeps the lines already recorded.
    const size_t Size = static_cast<size_t>(std::clamp(Max_Events, 0, Max_Trace_Events));
    if (Size != UI.Traces.size()) UI.Set_Trace_Length(Size);
    for (const tTrace_Box& Box : Boxes) {
        TComponent* C = Box.Component;
        // A component unloaded while the dialog was open is not called.
        if (C != Registry.Main_Memory && Registry.Index_Of(C) < 0) continue;
        Safe_Void(C, [&] { C->Set_Trace(Box.Checked); });
    }
}

std::vector<std::string> Trace_Log_Lines(const TVUX32_Interface& UI) {
    std::vector<std::string> Lines;
    const size_t Count = UI.Traces.size();
    // Trace_Position is the slot written next, which holds the oldest line once the ring has
    // wrapped: with Count 4 and position 2 the order is 2, 3, 0, 1. Count 0 skips the loop, so the
    // modulo never divides by zero.
    const size_t Start = std::min(UI.Trace_Position, Count);
    for (size_t I = 0; I < Count; ++I) {
        const std::string& Line = UI.Traces[(Start + I) % Count];
        // Empty slots have not been written since the ring was last sized.
        if (!Line.empty()) Lines.push_back(Line);
    }
    return Lines;
}

bool Save_Trace_Log(const std::string& File, const std::vector<std::string>& Lines,
                    TUser_Dialogs& Dialogs) {
    TByte_File F;
    if (const tUEC Opened = F.Open(File, tFile_Mode::Replace); Opened.Code != 0) {
        Dialogs.Show_Message(std::string(Ert(Opened.Code)) + " while creating log file: " + File);
        return false;
    }
    for (const std::string& Line : Lines) {
        F.Write_Line(Line);
        if (const tUEC Written = F.Last_Result(); Written.Code != 0) {
            // Discard drops the partly written file, so the old one stays.
            F.Discard();
            Dialogs.Show_Message(std::string(Ert(Written.Code)) +
                                 " while writing log file: " + File);
            return false;
        }
    }
    // Close's result is checked on its own, since writing can still fail there.
    F.Close();
    if (const tUEC Closed = F.Last_Result(); Closed.Code != 0) {
        Dialogs.Show_Message(std::string(Ert(Closed.Code)) + " while writing log file: " + File);
        return false;
    }
    return true;
}
