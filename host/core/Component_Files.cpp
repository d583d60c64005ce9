// The four contents and state file commands.
#include "host/core/Component_Files.h"

#include "component/Component.h"
#include "host/core/Component_Registry.h"
#include "host/core/Host_Streams.h"
#include "host/core/Safe_Call.h"
#include "host/core/User_Dialogs.h"

namespace {

constexpr char Contents_Filter[] = "VUX Memory Contents|*.vmc|All files|*.*";
constexpr char State_Filter[] = "VUX Memory State|*.vms|All Files|*.*";

// Indexed by the numeric value of tComponent_File_Operation, so the rows must stay in the enum's
// order: contents save, contents restore, state save, state restore. Contents use the .vmc filter
// and state the .vms filter.
constexpr tComponent_File_Dialog Dialogs[] = {
    {"Save Memory Contents", Contents_Filter, "vmc", true},
    {"Restore Memory", Contents_Filter, "vmc", false},
    {"Save Memory State", State_Filter, "vms", true},
    {"Restore Memory State", State_Filter, "vms", false},
};

} // namespace

const tComponent_File_Dialog& Component_File_Dialog(tComponent_File_Operation Operation) {
    return Dialogs[static_cast<int>(Operation)];
}

tComponent_File_Result TComponent_Files::Run(TComponent* Component,
                                             tComponent_File_Operation Operation) {
    if (Component == nullptr)
        return tComponent_File_Result::Cancelled;
    const tComponent_File_Dialog& D = Component_File_Dialog(Operation);
    // The Save flag of the row chooses between a save dialog and an open dialog.
    const std::string File = D.Save
                                 ? _Dialogs.Save_File_Name(D.Title, D.Filter, D.Default_Extension)
                                 : _Dialogs.Open_File_Name(D.Title, D.Filter, D.Default_Extension);
    // An empty name is how a cancelled dialog comes back.
    if (File.empty())
        return tComponent_File_Result::Cancelled;
    return Run_On_File(Component, Operation, File);
}

tComponent_File_Result TComponent_Files::Run_On_File(TComponent* Component,
                                                     tComponent_File_Operation Operation,
                                                     const std::string& File) {
    // The dialog let events run: the component may have been unloaded meanwhile.
    if (Component == nullptr || _Registry.Info_Of(Component) == nullptr)
        return tComponent_File_Result::Cancelled;
    const bool Save = Component_File_Dialog(Operation).Save;
    // A save opens with Replace and a restore opens read-only. The dialogs go to the streamer, and
    // Not_Opened relies on the streamer having shown the message through them.
    auto* Stream =
        new TFile_Streamer(File, Save ? tFile_Mode::Replace : tFile_Mode::Read_Only, &_Dialogs);
    if (!Stream->Opened()) {
        // The stream is released through Terminate even when it never opened, since nothing else
        // frees it.
        Stream->Terminate();
        return tComponent_File_Result::Not_Opened;
    }
    // A component that raises (it must not) is taken as having failed.
    const tUEC Failed_Call{-1, 1};
    // If the component throws, Safe returns Failed_Call, whose code of -1 counts as a failure just
    // like a reported one.
    const tUEC Result = Safe(Failed_Call, [&] {
        switch (Operation) {
        case tComponent_File_Operation::Save_Contents: return Component->Save_Contents(Stream);
        case tComponent_File_Operation::Restore_Contents:
            return Component->Restore_Contents(Stream);
        case tComponent_File_Operation::Save_State: return Component->Save_State(Stream);
        case tComponent_File_Operation::Restore_State: return Component->Restore_State(Stream);
        }
        return Failed_Call;
    });
    // Only code 0 is success. A successful save still fails if Commit cannot keep the file, a
    // failed save discards its file, and a restore has nothing to commit.
    bool Kept = Result.Code == 0;
    if (Save && Kept)
        Kept = Stream->Commit();
    else if (Save)
        Stream->Abandon();
    // Without a commit, a save's temporary file goes and the old file stays.
    Stream->Terminate();
    return Kept ? tComponent_File_Result::Done : tComponent_File_Result::Failed;
}
