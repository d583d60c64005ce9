// The main window of vux32: menus, the register list, the memory view, the pages, the status
// bar and the idle handler. It shows what the host logic (TVUX32_Host) holds and forwards the
// user's commands to it; it is also the host's shell, so the logic reaches the window only
// through THost_Shell.
#pragma once
#include <QMainWindow>
#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "host/core/VUX32_Host.h"
#include "host/core/Watches.h"

class QAction;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QScrollBar;
class QTabWidget;
class QTimer;
class QWidget;
class TBreakpoint_Commands;
class TInternals_Form;
class TCPU_View_Panel;
class TMemory_View;
class TQt_User_Dialogs;
class TDump_Model;
class TEditor_Window;
class TVUX_TabSheet;
class TLoad_Model;
class TAssembly_Statistics;
class TError_Dialog;
class TAssembly_Window_Pair;
class TAssembly_Commands;

struct tMain_Form_Options {
    std::string Program_Dir;            // empty: the program's folder
    std::string Default_Memory_Library; // empty: "VUXMemory.DLL"
    bool Has_Startup_Script = false;    // the command line began with an at sign
    std::string Startup_Script;         // the script it named
};

class TMain_Form final : public QMainWindow, public THost_Shell {
    Q_OBJECT
public:
    // Dialogs null: Qt message boxes and file dialogs. The start-up script, if any, runs here,
    // before the window is first shown.
    explicit TMain_Form(TUser_Dialogs* Dialogs = nullptr, tMain_Form_Options Options = {},
                        QWidget* Parent = nullptr);
    ~TMain_Form() override;

    TVUX32_Host& Host() { return *_Host; }
    // Runs a script as "Open Emulator..." does: the current folder becomes the script's folder
    // (as a Windows open dialog leaves it, so that relative file names in the script's set-up
    // strings work), then the window hides if the script asked for it.
    void Open_Emulator(const std::string& File);
    // The settings file read at start and written at destruction.
    std::string Settings_File() const { return _Settings_File; }

    // THost_Shell
    void Process_Events() override;
    void Set_Main_Visible(bool Visible) override;
    void Focus_Main() override;
    void Request_Close() override;
    void Set_Caption(const std::string& Text) override;
    void Schedule_Idle() override;
    void Execution_State_Changed(bool Executing) override;
    void Assembly_State_Changed(bool Assembling) override;
    void Refresh_Views(unsigned Views) override;
    void Display_Settings_Changed() override;
    void Reopen_Lists_Changed() override;
    void* Component_Added(TComponent* C, const std::string& Name, TComponent_Info& Info) override;
    void Component_Removed(TComponent* C, TComponent_Info& Info) override;
    void Master_CPU_Changed(TComponent* C) override;
    void Source_Filter_Changed(const std::string& Filter) override;
    void Breakpoint_Lists_Cleared() override;
    void Toggle_Embed(TComponent* C) override;
    bool Show_Source_Line(const std::string& File, int32_t Line, bool Bring_To_Front) override;
    TCOM_Stream* Editor_Stream_For(const std::string& Name) override;
    void Before_Library_Release() override;

    // Source pages (Main_Form_Source.cpp): the File menu's commands on them.
    TEditor_Window* Source_New();
    void Source_Open();
    // A new page reading File; the page stays "Noname" when File cannot be read.
    TEditor_Window* Open_Source_File(const std::string& File);
    void Source_Save();
    void Source_Save_As();
    void Source_Save_All();
    void Source_Close();
    void Source_Close_All();
    void Printer_Setup();
    void Source_Print();
    // The active page's editor, or null.
    TEditor_Window* Active_Editor() const;
    // Every page with an editor, in page order.
    std::vector<TVUX_TabSheet*> Source_Pages() const;
    // The page showing File: the same name, else the same absolute path, else the same name
    // without regard to case; null when none.
    TVUX_TabSheet* Source_Page_For(const std::string& File) const;
    // Saves W as "&Save" does (Save As for a never-saved page); false when it did not save.
    bool Save_Page(TEditor_Window* W);
    bool Save_Page_As(TEditor_Window* W);
    // The "File has changed" question for a modified page: false when the user cancels or the
    // save fails (the command then stops).
    bool Ask_To_Save(TEditor_Window* W);
    // Closes Page; with Ask, a modified page asks "Save changes to ..." first. False when the
    // close was cancelled or its save failed.
    bool Close_Page(TVUX_TabSheet* Page, bool Ask);
    // The status fields and the Edit and Search menus follow the active page.
    void Update_Editor_State();

    // The Assemble menu (Main_Form_Source.cpp): the active page, and every page in order.
    void Assemble2Click();
    void AssembleAll1Click();
    // An entry of the "Errors" window: line Line of the page showing File is selected, the
    // page comes to the front and takes the focus. Nothing when no page shows File or the
    // line is not in it.
    void Error_DialogSelect(const std::string& File, int32_t Line);
    TAssembly_Statistics* Assembly_Statistics = nullptr;
    TError_Dialog* Error_Dialog = nullptr;
    QAction* Assemble2 = nullptr;
    QAction* AssembleAll1 = nullptr;

    // Menu handlers.
    void OpenEmulator1Click();
    void Load1Click();
    void UnloadAll1Click();
    void Execute1Click();
    void StepOver1Click();
    void StepInto1Click();
    void Pause1Click();
    void Runimmediate1Click();
    void About1Click();
    // Breakpoints and watchpoints.
    void AddBreakpoint1Click();
    void ExecutionBreakpoints1Click();
    void AddPortBreakpoint1Click();
    void PortBreakpoints1Click();
    void AddRegisterBreakpoint1Click();
    void RegisterBreakpoints1Click();
    void Createnew1Click();
    void View1Click();
    // The register popup's two breakpoint entries.
    void Add_Register_Breakpoint_Entries(QMenu* Menu);
    // A component's contents and state files, and a memory's dump and load.
    void Save1Click(TComponent* C);
    void Restore1Click(TComponent* C);
    void Save2Click(TComponent* C);
    void Restore2Click(TComponent* C);
    void Dump1Click(TComponent* C);
    void LoadMem1Click(TComponent* C);
    // A component's connections, configuration, break conditions and profiling.
    void ConnectionsClick(TComponent* C);
    void ConfigureClick(TComponent* C);
    void ConditionsClick(TComponent* C);
    void ProfileClick(TComponent* C, QAction* Entry);
    void ProfileReportClick(TComponent* C);
    // The Run menu's trace and profiling of the master CPU.
    void Trace1Click();
    void TraceLog1Click();
    void Profiling1Click();
    void ProfileReport1Click();
    // The register list (caption and lines) from the master CPU.
    void Update_CPU_State();
    // The disassembly and stack lists, and the source page following the current address.
    void Update_Disassembly();
    void Update_Stack();
    void Map_Source(bool Force);

    // Watches, register editing and the Internals window (Main_Form_Debug.cpp).
    void Update_Watches();
    void Clear_Watches();
    void AddWatch1Click();
    void Edit1Click();
    void Delete1Click();
    void DeleteAll1Click();
    void Watch_List_BoxDblClick();
    void Increment1Click();
    void Decrement1Click();
    void Change1Click();
    void Zero1Click();
    void CPU_StatusDblClick();
    void Internals1Click();
    TWatch_List Watches;
    // The popups of the watch strip and the register list; entries may be appended.
    QMenu* Watch_Popup = nullptr;
    QMenu* Register_Popup = nullptr;
    QAction* AddWatch1 = nullptr; // Run menu
    QAction* Add1 = nullptr;      // watch popup
    QAction* Edit1 = nullptr;
    QAction* Delete1 = nullptr;
    QAction* DeleteAll1 = nullptr;
    QAction* Increment1 = nullptr;
    QAction* Decrement1 = nullptr;
    QAction* Change1 = nullptr;
    QAction* Zero1 = nullptr;
    QAction* Internals1 = nullptr;
    TInternals_Form* Internals_Window = nullptr; // made on first use

    // Widgets and actions the handlers and the tests reach.
    QTabWidget* Page_Control = nullptr;
    QLabel* CPU_Caption = nullptr;
    QListWidget* CPU_Status = nullptr;
    QListWidget* Disassembly_List = nullptr;
    QListWidget* Watch_List = nullptr;
    QListWidget* Stack_List = nullptr;
    QScrollBar* ScrollBar1 = nullptr; // the disassembly's scroll bar
    TCPU_View_Panel* CPU_Views = nullptr;
    TMemory_View* Memory_View = nullptr;
    QLineEdit* Immediate_Mode_Edit = nullptr;
    std::array<QLabel*, 3> Status_Fields{};
    QMenu* File_Menu = nullptr;
    QMenu* Components_Menu = nullptr;
    QMenu* Default_Memory_Menu = nullptr;
    QMenu* Assemble_Menu = nullptr;
    QMenu* Run_Menu = nullptr;
    QAction* OpenEmulator1 = nullptr;
    QAction* Load1 = nullptr;
    QAction* UnloadAll1 = nullptr;
    QAction* Execute1 = nullptr;
    QAction* StepOver1 = nullptr;
    QAction* StepInto1 = nullptr;
    QAction* Pause1 = nullptr;
    QAction* Runimmediate1 = nullptr;
    QAction* Exit1 = nullptr;
    std::array<QAction*, 9> Reopen_Menus{};
    std::array<QAction*, 9> EReopen_Menus{};
    QAction* AddBreakpoint1 = nullptr;
    QAction* ExecutionBreakpoints1 = nullptr;
    QAction* AddPortBreakpoint1 = nullptr;
    QAction* PortBreakpoints1 = nullptr;
    QAction* AddRegisterBreakpoint1 = nullptr;
    QAction* RegisterBreakpoints1 = nullptr;
    QAction* Profiling1 = nullptr;
    QAction* ProfileReport1 = nullptr;
    QAction* Trace1 = nullptr;
    QAction* TraceLog1 = nullptr;
    // The File menu's source commands, and the Edit and Search menus.
    QAction* NewSource1 = nullptr;
    QAction* OpenSource1 = nullptr;
    QAction* SaveSource1 = nullptr;
    QAction* SaveAs1 = nullptr;
    QAction* SaveAll1 = nullptr;
    QAction* Close1 = nullptr;
    QAction* CloseAll1 = nullptr;
    QAction* PrinterSetup1 = nullptr;
    QAction* Print1 = nullptr;
    QMenu* Edit_Menu = nullptr;
    QMenu* Search_Menu = nullptr;
    QAction* Undo1 = nullptr;
    QAction* Cut1 = nullptr;
    QAction* Copy1 = nullptr;
    QAction* Paste1 = nullptr;
    QAction* EditDelete1 = nullptr;
    QAction* IncludeFile1 = nullptr;
    QAction* Find1 = nullptr;
    QAction* Replace1 = nullptr;
    QAction* FindNext1 = nullptr;
    QAction* GotoLineNumber1 = nullptr;
    // The breakpoint lists and their dialogs.
    std::unique_ptr<TBreakpoint_Commands> Breakpoints;

signals:
    // The window closed for good (the program ends).
    void Closed();

protected:
    void closeEvent(QCloseEvent* Event) override;
    void showEvent(QShowEvent* Event) override;

private:
    void Build_Menus();
    void Build_Layout();
    void CB_Idle();
    void Later(std::function<void()> Work);
    void Build_Debug_Views();
    void Build_Source_Menus();
    void Build_Assembly_Windows();
    // Asks for each modified page before the window closes; false when cancelled.
    bool Ask_Before_Close();
    // Every page's file enters the source reopen list; the pages no longer report to us.
    void Release_Source_Pages();
    void Update_Register_Actions();
    // The selected register's row, or -1; runs Edit on it and shows the result.
    void Edit_Selected_Register(const std::function<bool(int32_t Index)>& Edit);

    std::unique_ptr<TQt_User_Dialogs> _Own_Dialogs;
    std::unique_ptr<TVUX32_Host> _Host;
    std::string _Settings_File;
    std::string _Source_Filter = "VUX files|*.vux";
    QTimer* _Idle_Timer = nullptr;
    QAction* _Components_Separator = nullptr;
    std::map<TComponent*, QWidget*> _Embedded_Pages;
    std::unique_ptr<TDump_Model> _Dump_Model;
    std::unique_ptr<TLoad_Model> _Load_Model;
    std::unique_ptr<TAssembly_Window_Pair> _Assembly_Windows;
    std::unique_ptr<TAssembly_Commands> _Assembly;
    bool _Shown_Once = false;
    bool _Close_Requested = false;
    bool _Closed = false;
};
