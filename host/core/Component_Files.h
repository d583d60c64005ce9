// Saving and restoring a component's contents and state: the file dialog for each of the four
// commands, the file open for the one call, and saves that replace the old file only when the
// component reports success. The component alone decides what goes into the file and reports
// its own failures.
#pragma once
#include <string>

class TComponent;
class TComponent_Registry;
class TUser_Dialogs;

enum class tComponent_File_Operation { Save_Contents, Restore_Contents, Save_State, Restore_State };

// The file dialog of an operation.
struct tComponent_File_Dialog {
    const char* Title;
    const char* Filter;
    const char* Default_Extension;
    bool Save; // a save dialog, and the component writes
};
const tComponent_File_Dialog& Component_File_Dialog(tComponent_File_Operation Operation);

enum class tComponent_File_Result {
    Cancelled,  // no file chosen, or the component went away meanwhile
    Not_Opened, // the file could not be opened (the message was shown)
    Failed,     // the component failed (it reported why), or the saved file could not be kept
    Done,
};

class TComponent_Files {
public:
    TComponent_Files(TComponent_Registry& Registry, TUser_Dialogs& Dialogs)
        : _Registry(Registry), _Dialogs(Dialogs) {}

    // Asks for the file, then runs the operation on it.
    tComponent_File_Result Run(TComponent* Component, tComponent_File_Operation Operation);
    // The operation on a chosen file. A save writes a temporary file beside File that replaces
    // it only when the component succeeds; otherwise the old file stays as it was.
    tComponent_File_Result Run_On_File(TComponent* Component, tComponent_File_Operation Operation,
                                       const std::string& File);

private:
    TComponent_Registry& _Registry;
    TUser_Dialogs& _Dialogs;
};
