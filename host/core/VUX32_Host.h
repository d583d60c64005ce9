// The host without its windows: the services object, the registry, execution control, the
// script interpreter, the memory view's settings and the reopen lists, tied to a shell (the
// main window, the batch driver, or a test fake) and to the user dialogs it shows messages
// through.
#pragma once
#include <string>

#include "host/core/Component_Registry.h"
#include "host/core/Display_Settings.h"
#include "host/core/Emulator_Script.h"
#include "host/core/Execution_Control.h"
#include "host/core/Host_Shell.h"
#include "host/core/Library_Locator.h"
#include "host/core/Reopen_List.h"
#include "host/core/User_Dialogs.h"
#include "host/core/VUX32_Interface.h"

class TVUX_Assembler;

struct tHost_Options {
    // Folder searched first for libraries and holding "VUX.cfg"; empty: the program's folder.
    std::string Program_Dir;
    // Components' status lines go to standard error instead of standard output (batch runs
    // keep standard output for the text they were asked to print).
    bool Status_To_Stderr = false;
};

class TVUX32_Host {
public:
    TVUX32_Host(THost_Shell& Shell, TUser_Dialogs& Dialogs, tHost_Options Options = {});
    ~TVUX32_Host();
    TVUX32_Host(const TVUX32_Host&) = delete;
    TVUX32_Host& operator=(const TVUX32_Host&) = delete;

    // Start-up: the default memory is loaded (silently absent when its library is missing).
    void Start();
    // Unloads every component (last loaded first) and releases the default memory and the
    // libraries; refused (false) while the CPU runs. Safe to call twice.
    bool Shutdown();

    // A fresh master assembler for the master CPU in place of the old one; null without a
    // master CPU.
    TVUX_Assembler* New_Master_Assembler();

    // Where bare library names are searched now (the running script's folder included).
    tLibrary_Search Library_Search() const;

    THost_Shell& Shell;
    TUser_Dialogs& Dialogs;
    tHost_Options Options;
    TDisplay_Settings Display;
    TReopen_List Source_Reopen;
    TReopen_List Emulator_Reopen;
    std::string Script_Dir; // folder of the script being run (empty when none)

    TVUX32_Interface UI;
    TComponent_Registry Registry;
    TExecution_Control Execution;
    TEmulator_Script Script;
};
