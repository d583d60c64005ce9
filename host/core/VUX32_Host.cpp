// The window-free half of the host.
#include "host/core/VUX32_Host.h"

#include "host/core/Safe_Call.h"

#include "assembler/master/Master_Assembler.h"

TVUX32_Host::TVUX32_Host(THost_Shell& Shell_, TUser_Dialogs& Dialogs_, tHost_Options Options_)
    : Shell(Shell_), Dialogs(Dialogs_), Options(std::move(Options_)), UI(*this), Registry(*this),
      Execution(*this), Script(*this) {
    Set_Safe_Call_Host(&UI);
    if (Options.Program_Dir.empty())
        Options.Program_Dir = Program_Folder();
    // The master CPU gets a master assembler of its own; include files come through the host
    // services, so a source open in the editor is read from there.
    Registry.Create_Master_Assembler = [this](TComponent* CPU) -> TMaster_Assembler* {
        return new TVUX_Assembler(CPU, &UI);
    };
    Registry.Release_Master_Assembler = [](TMaster_Assembler* Master) {
        delete static_cast<TVUX_Assembler*>(Master);
    };
}

TVUX32_Host::~TVUX32_Host() {
    // A host torn down while the CPU still runs would free what Run uses; the owner must
    // wait for Run to return. Stop it and unload what can be unloaded.
    Execution.In_Execution = false;
    Execution.In_Assembly = false;
    Shutdown();
    if (Safe_Call_Host() == &UI) Set_Safe_Call_Host(nullptr);
}

TVUX_Assembler* TVUX32_Host::New_Master_Assembler() {
    Registry.Bind_Master_Assembler();
    // Made by the hook above, always a TVUX_Assembler.
    return static_cast<TVUX_Assembler*>(Registry.Master_Assembler);
}

void TVUX32_Host::Start() { Registry.Load_Default_Memory(); }

bool TVUX32_Host::Shutdown() {
    if (!Registry.Unload_All())
        return false;
    Registry.Release_Default_Memory();
    Registry.Release_Orphaned_Libraries();
    return true;
}

tLibrary_Search TVUX32_Host::Library_Search() const {
    tLibrary_Search Search;
    Search.Program_Dir = Options.Program_Dir;
    Search.Script_Dir = Script_Dir;
    Search.Component_Path = Component_Path_From_Environment();
    return Search;
}
