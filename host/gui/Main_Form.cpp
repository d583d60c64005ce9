// The main window.
#include "host/gui/Main_Form.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QScrollBar>
#include <QShowEvent>
#include <QSplitter>
#include <QStatusBar>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <cstdio>

#include "component/Roles.h"
#include "host/core/Assembly_Commands.h"
#include "host/core/Component_Files.h"
#include "host/core/Memory_Image_Files.h"
#include "host/core/Memory_Image_Models.h"
#include "host/core/Profiling.h"
#include "host/core/Safe_Call.h"
#include "host/gui/Assembly_Windows.h"
#include "host/gui/Breakpoint_Dialogs.h"
#include "host/gui/CPU_View_Panel.h"
#include "host/gui/Component_Dialogs.h"
#include "host/gui/Internals_Form.h"
#include "host/gui/Memory_Image_Dialogs.h"
#include "host/gui/Qt_User_Dialogs.h"
#include "host/gui/Trace_Profile_Dialogs.h"
#include "host/gui/VUX_TabSheet.h"
#include "host/memory_view/Memory_View.h"

namespace {

// Converts a std::string through QString::fromStdString, which reads the bytes as UTF-8.
QString Q(const std::string& Text) { return QString::fromStdString(Text); }

// A menu entry whose part of the program is not there yet: present, and disabled.
QAction* Not_Yet(QMenu* Menu, const char* Caption) {
    QAction* A = Menu->addAction(Caption);
    A->setEnabled(false);
    return A;
}

} // namespace

// If Dialogs is null, the form creates and owns its own TQt_User_Dialogs; otherwise the caller's
// dialogs are used and must outlive the form. The host is built before Breakpoints, which takes it
// by reference.
TMain_Form::TMain_Form(TUser_Dialogs* Dialogs, tMain_Form_Options Options, QWidget* Parent)
    : QMainWindow(Parent) {
    setWindowTitle("VUX32");
    setObjectName("Main_Form");
    if (Dialogs == nullptr) {
        _Own_Dialogs = std::make_unique<TQt_User_Dialogs>(this);
        Dialogs = _Own_Dialogs.get();
    }
    tHost_Options Host_Options;
    Host_Options.Program_Dir = Options.Program_Dir;
    _Host = std::make_unique<TVUX32_Host>(*this, *Dialogs, Host_Options);
    // An empty library name in the options leaves the registry's own default memory library
    // unchanged.
    if (!Options.Default_Memory_Library.empty())
        _Host->Registry.Default_Memory_Library = Options.Default_Memory_Library;
    Breakpoints = std::make_unique<TBreakpoint_Commands>(*_Host, this);

    // Menus and layout must exist before the calls below, which enable the Run and Assemble menus,
    // fill the status fields and refresh the views.
    Build_Menus();
    Build_Layout();
    // The timer is single-shot, so at most one idle pass is pending at a time; Schedule_Idle and
    // CB_Idle rearm it explicitly.
    _Idle_Timer = new QTimer(this);
    _Idle_Timer->setSingleShot(true);
    connect(_Idle_Timer, &QTimer::timeout, this, [this] { CB_Idle(); });

    // Start-up: the reopen lists, the default memory, the memory view, the command-line script.
    _Settings_File = Settings_File_Path(_Host->Options.Program_Dir);
    // Read_Settings returns a non-empty text when it refuses the settings file; the reopen menus
    // are filled either way.
    if (const std::string Refused =
            Read_Settings(_Settings_File, _Host->Source_Reopen, _Host->Emulator_Reopen);
        !Refused.empty())
        _Host->Dialogs.Show_Message(Refused);
    Reopen_Lists_Changed();
    _Host->Start();
    // The Default Memory menu is usable only if starting the host produced a main memory.
    Default_Memory_Menu->setEnabled(_Host->Registry.Main_Memory != nullptr);
    // No master CPU exists yet, so passing null disables running, assembling, the immediate edit
    // and the register list, and clears the memory view's address spaces.
    Master_CPU_Changed(nullptr);
    Execution_State_Changed(false);
    // The startup script is flagged as the command file before it is opened.
    if (Options.Has_Startup_Script) {
        _Host->Execution.Startup_Command_File = true;
        _Host->Script.Open_Emulator(Options.Startup_Script);
    }
    Refresh_Views(View_All);
    Update_Editor_State();
}

TMain_Form::~TMain_Form() {
    // Stopped first, so no idle pass runs while the host and the views are being torn down.
    _Idle_Timer->stop();
    // Everything still loaded goes, the default memory last; then the settings are written.
    _Host->Execution.In_Execution = false;
    _Host->Shutdown();
    // The memory view was built over the host's registry and display, so it is deleted while the
    // host still exists.
    delete Memory_View;
    Memory_View = nullptr;
    // The lists' panel goes before the lists it watches.
    delete CPU_Views;
    CPU_Views = nullptr;
    Release_Source_Pages();
    // The window is gone by now: a settings file that cannot be saved is reported on stderr.
    std::string Settings_Problem;
    // Write_Settings reports its problem through the out parameter when it returns false.
    if (!Write_Settings(_Settings_File, _Host->Source_Reopen, _Host->Emulator_Reopen,
                        &Settings_Problem))
        std::fprintf(stderr, "vux32: %s\n", Settings_Problem.c_str());
    // The host goes last, after everything that was built over it.
    _Host.reset();
}

// ---------------------------------------------------------------------------
// Layout and menus

void TMain_Form::Build_Menus() {
    File_Menu = menuBar()->addMenu("&File");
    OpenEmulator1 = File_Menu->addAction("Open &Emulator...", this, [this] { OpenEmulator1Click(); });
    OpenEmulator1->setObjectName("OpenEmulator1");
    QMenu* EReopen = File_Menu->addMenu("Reopen emulator");
    // Each reopen slot gets a hidden action with a placeholder caption; Reopen_Lists_Changed later
    // sets its text and visibility. The handler captures only the index I, so it reads whatever
    // entry is in that slot when triggered.
    for (size_t I = 0; I < EReopen_Menus.size(); ++I) {
        EReopen_Menus[I] = EReopen->addAction(QString("&%1").arg(I + 1));
        EReopen_Menus[I]->setVisible(false);
        connect(EReopen_Menus[I], &QAction::triggered, this, [this, I] {
            const TReopen_List::tEntry& E = _Host->Emulator_Reopen.Entries[I];
            if (E.Visible) {
                // The name is copied out of the list entry before opening, so it stays valid even
                // if opening changes the reopen list.
                const std::string File = E.File;
                Open_Emulator(File);
            }
        });
    }
    File_Menu->addSeparator();
    NewSource1 = File_Menu->addAction("&New", this, [this] { Source_New(); });
    OpenSource1 = File_Menu->addAction("&Open Source...", this, [this] { Source_Open(); });
    QMenu* Reopen = File_Menu->addMenu("Reopen source");
    for (size_t I = 0; I < Reopen_Menus.size(); ++I) {
        Reopen_Menus[I] = Reopen->addAction(QString("&%1").arg(I + 1));
        Reopen_Menus[I]->setVisible(false);
        connect(Reopen_Menus[I], &QAction::triggered, this, [this, I] {
            const TReopen_List::tEntry& E = _Host->Source_Reopen.Entries[I];
            if (E.Visible) {
                const std::string File = E.File;
                Open_Source_File(File);
            }
        });
    }
    SaveSource1 = File_Menu->addAction("&Save", this, [this] { Source_Save(); });
    SaveAs1 = File_Menu->addAction("Save &As...", this, [this] { Source_Save_As(); });
    SaveAll1 = File_Menu->addAction("Save All", this, [this] { Source_Save_All(); });
    Close1 = File_Menu->addAction("&Close", this, [this] { Source_Close(); });
    Close1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F4));
    CloseAll1 = File_Menu->addAction("Close All", this, [this] { Source_Close_All(); });
    File_Menu->addSeparator();
    PrinterSetup1 = File_Menu->addAction("Printer setup...", this, [this] { Printer_Setup(); });
    Print1 = File_Menu->addAction("&Print...", this, [this] { Source_Print(); });
    File_Menu->addSeparator();
    Exit1 = File_Menu->addAction("E&xit", this, [this] { close(); });
    // The source menus are added here, after File and before Components, which fixes their place
    // on the menu bar.
    Build_Source_Menus();

    Components_Menu = menuBar()->addMenu("&Components");
    Load1 = Components_Menu->addAction("&Load...", this, [this] { Load1Click(); });
    UnloadAll1 = Components_Menu->addAction("Unload &All", this, [this] { UnloadAll1Click(); });
    Default_Memory_Menu = Components_Menu->addMenu("Default &Memory");
    // Component_Added appends each component's submenu below this separator.
    _Components_Separator = Components_Menu->addSeparator();

    Assemble_Menu = menuBar()->addMenu("&Assemble");
    Assemble2 = Assemble_Menu->addAction("&Assemble", this, [this] { Assemble2Click(); });
    Assemble2->setObjectName("Assemble2");
    AssembleAll1 = Assemble_Menu->addAction("Assemble Al&l", this, [this] { AssembleAll1Click(); });
    AssembleAll1->setObjectName("AssembleAll1");

    Run_Menu = menuBar()->addMenu("&Run");
    Execute1 = Run_Menu->addAction("E&xecute", this, [this] { Execute1Click(); });
    Execute1->setShortcut(Qt::Key_F9);
    StepOver1 = Run_Menu->addAction("Step &Over", this, [this] { StepOver1Click(); });
    StepOver1->setShortcut(Qt::Key_F8);
    StepInto1 = Run_Menu->addAction("Step &Into", this, [this] { StepInto1Click(); });
    StepInto1->setShortcut(Qt::Key_F7);
    Pause1 = Run_Menu->addAction("Program &pause", this, [this] { Pause1Click(); });
    Runimmediate1 = Run_Menu->addAction("&Run immediate", this, [this] { Runimmediate1Click(); });
    Runimmediate1->setShortcut(Qt::Key_F10);
    // Application-wide context lets F7 to F10 work while another window of the application, such
    // as a component's own window, has focus.
    for (QAction* A : {Execute1, StepOver1, StepInto1, Pause1, Runimmediate1})
        A->setShortcutContext(Qt::ApplicationShortcut);
    Run_Menu->addSeparator();
    AddWatch1 = Run_Menu->addAction("Add &Watch", this, [this] { AddWatch1Click(); });
    AddBreakpoint1 = Run_Menu->addAction("Add Execution &Breakpoint...", this,
                                         [this] { AddBreakpoint1Click(); });
    ExecutionBreakpoints1 = Run_Menu->addAction("Execution Breakpoints...", this,
                                                [this] { ExecutionBreakpoints1Click(); });
    AddPortBreakpoint1 = Run_Menu->addAction("Add Port Breakpoint...", this,
                                             [this] { AddPortBreakpoint1Click(); });
    PortBreakpoints1 = Run_Menu->addAction("Port Breakpoints...", this,
                                           [this] { PortBreakpoints1Click(); });
    Run_Menu->addSeparator();
    Profiling1 = Run_Menu->addAction("Profiling", this, [this] { Profiling1Click(); });
    Profiling1->setCheckable(true);
    ProfileReport1 =
        Run_Menu->addAction("&Profile Report...", this, [this] { ProfileReport1Click(); });
    Trace1 = Run_Menu->addAction("Trace...", this, [this] { Trace1Click(); });
    TraceLog1 = Run_Menu->addAction("&Trace Log...", this, [this] { TraceLog1Click(); });
    // The check mark shows whether the master CPU profiles now (its own menu may have changed it).
    connect(Run_Menu, &QMenu::aboutToShow, this,
            [this] { Profiling1->setChecked(Profiling_Of(_Host->Registry.Master_CPU)); });

    // Internals is a plain action on the menu bar, not a menu.
    Internals1 = menuBar()->addAction("&Internals", this, [this] { Internals1Click(); });

    QMenu* Help = menuBar()->addMenu("&Help");
    Not_Yet(Help, "&Help");
    Help->addAction("&About", this, [this] { About1Click(); });
}

void TMain_Form::Build_Layout() {
    // The lists that show aligned columns (disassembly, registers, watches, stack) use the
    // system's fixed-width font.
    const QFont Fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);

    // Top: the pages ("Disassembly", then the source pages and embedded windows), and the
    // register list with the master CPU's name above it.
    Page_Control = new QTabWidget;
    auto* Disassembly_Page = new TVUX_TabSheet;
    // Marks this page as the disassembly page, as opposed to source pages or embedded windows.
    Disassembly_Page->Disassembly = true;
    auto* Disassembly_Layout = new QHBoxLayout(Disassembly_Page);
    Disassembly_Layout->setContentsMargins(0, 0, 0, 0);
    Disassembly_List = new QListWidget;
    Disassembly_List->setFont(Fixed);
    Disassembly_Layout->addWidget(Disassembly_List);
    ScrollBar1 = new QScrollBar(Qt::Vertical);
    ScrollBar1->setObjectName("ScrollBar1");
    Disassembly_Layout->addWidget(ScrollBar1);
    Page_Control->addTab(Disassembly_Page, "Disassembly");
    // Update_Editor_State runs on every switch of page, since which page is current changes what
    // the editor commands apply to.
    connect(Page_Control, &QTabWidget::currentChanged, this, [this] { Update_Editor_State(); });

    auto* Register_Panel = new QWidget;
    auto* Register_Layout = new QVBoxLayout(Register_Panel);
    Register_Layout->setContentsMargins(0, 0, 0, 0);
    CPU_Caption = new QLabel;
    CPU_Caption->setFrameShape(QFrame::Panel);
    CPU_Caption->setAlignment(Qt::AlignCenter);
    CPU_Status = new QListWidget;
    CPU_Status->setObjectName("CPU_Status");
    CPU_Status->setFont(Fixed);
    Register_Layout->addWidget(CPU_Caption);
    Register_Layout->addWidget(CPU_Status);

    auto* Top = new QSplitter(Qt::Horizontal);
    Top->addWidget(Page_Control);
    Top->addWidget(Register_Panel);
    // Stretch factor 1 on the pages means extra width goes to them, while the register panel keeps
    // its starting 185 pixels.
    Top->setStretchFactor(0, 1);
    Top->setSizes({600, 185});

    // Bottom: watches over the memory view, the stack list beside it, and the immediate mode.
    Watch_List = new QListWidget;
    Watch_List->setObjectName("Watch_List");
    Watch_List->setMinimumHeight(20);
    Watch_List->setFont(Fixed);
    // The memory view's beeps and messages go through the host's dialogs, not its own.
    Memory_View = new TMemory_View(_Host->Registry, _Host->Display);
    Memory_View->setObjectName("Memory_View");
    Memory_View->Set_Beep_Hook([this] { _Host->Dialogs.Beep(); });
    Memory_View->Set_Message_Hook([this](const std::string& Text) { _Host->Dialogs.Show_Message(Text); });
    connect(Memory_View, &TMemory_View::Status_Text, this,
            [this](const QString& Text) { statusBar()->showMessage(Text, 4000); });
    // A change of settings redraws every view except View_Memory, which is left out of the mask
    // because the memory view itself sent the signal.
    connect(Memory_View, &TMemory_View::Settings_Changed, this, [this] { Refresh_Views(View_All & ~View_Memory); });
    connect(Memory_View, &TMemory_View::Memory_Modified, this,
            [this] { Refresh_Views(View_Disassembly | View_Stack | View_Watches); });
    connect(Memory_View, &TMemory_View::Create_Watchpoint_Chosen, this, [this] { Createnew1Click(); });
    connect(Memory_View, &TMemory_View::View_Watchpoints_Chosen, this, [this] { View1Click(); });
    // The chosen address space becomes the registry's current one, and the memory view redraws to
    // show it.
    connect(Memory_View, &TMemory_View::Address_Space_Chosen, this, [this](int Space) {
        _Host->Registry.Current_Address_Space = Space;
        Memory_View->Refresh();
    });
    // These four choices carry the component and go straight to the same handlers the component
    // menus use.
    connect(Memory_View, &TMemory_View::Save_Contents_Chosen, this, &TMain_Form::Save1Click);
    connect(Memory_View, &TMemory_View::Restore_Contents_Chosen, this, &TMain_Form::Restore1Click);
    connect(Memory_View, &TMemory_View::Save_State_Chosen, this, &TMain_Form::Save2Click);
    connect(Memory_View, &TMemory_View::Restore_State_Chosen, this, &TMain_Form::Restore2Click);
    Stack_List = new QListWidget;
    Stack_List->setFont(Fixed);
    auto* Memory_Row = new QSplitter(Qt::Horizontal);
    Memory_Row->addWidget(Memory_View);
    Memory_Row->addWidget(Stack_List);
    Memory_Row->setStretchFactor(0, 1);
    Memory_Row->setSizes({660, 121});
    auto* Lower = new QSplitter(Qt::Vertical);
    Lower->addWidget(Watch_List);
    Lower->addWidget(Memory_Row);
    // The watch list starts 41 pixels tall; stretch factor 1 gives any extra height to the memory
    // row.
    Lower->setSizes({41, 300});
    Lower->setStretchFactor(1, 1);

    auto* Immediate_Panel = new QWidget;
    auto* Immediate_Layout = new QHBoxLayout(Immediate_Panel);
    Immediate_Layout->setContentsMargins(2, 2, 2, 2);
    Immediate_Layout->addWidget(new QLabel("Immediate Mode:"));
    Immediate_Mode_Edit = new QLineEdit;
    Immediate_Mode_Edit->setObjectName("Immediate_Mode_Edit");
    Immediate_Layout->addWidget(Immediate_Mode_Edit, 1);
    connect(Immediate_Mode_Edit, &QLineEdit::returnPressed, this, [this] {
        // Runimmediate1Click reads the edit's text, so the edit is cleared only after the command
        // has run.
        Runimmediate1Click();
        Immediate_Mode_Edit->clear();
    });

    auto* Bottom = new QWidget;
    auto* Bottom_Layout = new QVBoxLayout(Bottom);
    Bottom_Layout->setContentsMargins(0, 0, 0, 0);
    Bottom_Layout->addWidget(Lower, 1);
    Bottom_Layout->addWidget(Immediate_Panel);

    auto* Main = new QSplitter(Qt::Vertical);
    Main->addWidget(Top);
    Main->addWidget(Bottom);
    Main->setSizes({254, 400});
    setCentralWidget(Main);

    // The CPU view panel is built only after every widget it is handed exists.
    CPU_Views = new TCPU_View_Panel(*_Host, Page_Control, Disassembly_Page, Disassembly_List,
                                    ScrollBar1, Stack_List, this);

    // There are three status fields with minimum widths of 75, 75 and 50 pixels; field 2 shows
    // Executing, Stopped or Assembling.
    const int Widths[3] = {75, 75, 50};
    for (size_t I = 0; I < Status_Fields.size(); ++I) {
        Status_Fields[I] = new QLabel;
        Status_Fields[I]->setMinimumWidth(Widths[I]);
        statusBar()->addPermanentWidget(Status_Fields[I]);
    }
    resize(800, 600);
    Build_Debug_Views();
    Build_Assembly_Windows();
    // Register_Popup must exist by this point, because the register breakpoint entries are added
    // to it.
    Add_Register_Breakpoint_Entries(Register_Popup);
}

// ---------------------------------------------------------------------------
// Commands

void TMain_Form::Open_Emulator(const std::string& File) {
    // An empty name, as from a cancelled file dialog, does nothing.
    if (File.empty())
        return;
    // A non-empty Refusal means no emulator script may be opened now; the reason is shown and
    // nothing else happens.
    if (const std::string Why = _Host->Script.Refusal(); !Why.empty()) {
        _Host->Dialogs.Show_Message(Why);
        return;
    }
    // A script over a machine already loaded would rename its components and rewire the old
    // ones: the user chooses.
    if (!_Host->Registry.Component_List.empty()) {
        // Yes unloads everything first, and stops here if Unload_All fails; No runs the script
        // over the loaded components; Cancel does nothing.
        const tAnswer Answer = _Host->Dialogs.Ask(
            "Open emulator",
            "Components are loaded. Unload them before running " +
                QFileInfo(Q(File)).fileName().toStdString() + "?",
            tQuestion_Buttons::Yes_No_Cancel);
        if (Answer == tAnswer::Cancel)
            return;
        if (Answer == tAnswer::Yes && !_Host->Registry.Unload_All())
            return;
    }
    const QFileInfo Info(Q(File));
    // For an existing file, the working directory becomes the file's folder and the script gets
    // the absolute path; a name that does not exist is passed on as given.
    if (Info.exists())
        QDir::setCurrent(Info.absolutePath());
    _Host->Script.Open_Emulator(Info.exists() ? Info.absoluteFilePath().toStdString() : File);
    // If the script asked for the main window to be hidden, the flag is consumed and the window
    // hides.
    if (_Host->Execution._Hide) {
        _Host->Execution._Hide = false;
        hide();
    }
}

void TMain_Form::OpenEmulator1Click() {
    // Refused before the file is asked for.
    if (const std::string Why = _Host->Script.Refusal(); !Why.empty()) {
        _Host->Dialogs.Show_Message(Why);
        return;
    }
    // The filter is written as description|pattern pairs, and vux is the default extension.
    Open_Emulator(_Host->Dialogs.Open_File_Name("Open emulator", "VUX files|*.vux", "vux"));
}

void TMain_Form::Load1Click() {
    // Loading is ignored while a run or an assembly is in progress.
    if (_Host->Execution.In_Execution || _Host->Execution.In_Assembly)
        return;
    const std::string File = _Host->Dialogs.Open_File_Name(
        "Open Component", "VUX components|*.so *.dll|All files|*", "");
    if (!File.empty())
        _Host->Registry.Load_Component(File, "", "");
}

void TMain_Form::UnloadAll1Click() {
    // Run from the event loop, never from inside the menu whose entries go away.
    Later([this] { _Host->Registry.Unload_All(); });
}

void TMain_Form::Execute1Click() { _Host->Execution.Execute(); }
void TMain_Form::StepOver1Click() { _Host->Execution.Step_Over(); }
void TMain_Form::StepInto1Click() { _Host->Execution.Step_Into(); }
void TMain_Form::Pause1Click() { _Host->Execution.Pause(); }

void TMain_Form::Runimmediate1Click() {
    _Host->Execution.Run_Immediate(Immediate_Mode_Edit->text().toStdString());
}

void TMain_Form::About1Click() {
    QMessageBox::about(this, "About VUX32",
                       "VUX32 V1.0\nA workbench for emulating small computers built from "
                       "component plug-ins.");
}

// The flag picks the kind: Add_Breakpoint(true) adds a port breakpoint, false an execution one;
// Add_Watchpoint(true) adds a memory watchpoint, false a register one.
void TMain_Form::AddBreakpoint1Click() { Breakpoints->Add_Breakpoint(false); }
void TMain_Form::ExecutionBreakpoints1Click() { Breakpoints->Show_List(tBreakpoint_Kind::Execution); }
void TMain_Form::AddPortBreakpoint1Click() { Breakpoints->Add_Breakpoint(true); }
void TMain_Form::PortBreakpoints1Click() { Breakpoints->Show_List(tBreakpoint_Kind::Port); }
void TMain_Form::AddRegisterBreakpoint1Click() { Breakpoints->Add_Watchpoint(false); }
void TMain_Form::RegisterBreakpoints1Click() { Breakpoints->Show_List(tBreakpoint_Kind::Register); }
void TMain_Form::Createnew1Click() { Breakpoints->Add_Watchpoint(true); }
void TMain_Form::View1Click() { Breakpoints->Show_List(tBreakpoint_Kind::Memory); }

void TMain_Form::Add_Register_Breakpoint_Entries(QMenu* Menu) {
    AddRegisterBreakpoint1 = Menu->addAction("Add Register &Breakpoint...", this,
                                             [this] { AddRegisterBreakpoint1Click(); });
    RegisterBreakpoints1 = Menu->addAction("&Register Breakpoints...", this,
                                           [this] { RegisterBreakpoints1Click(); });
}

void TMain_Form::Save1Click(TComponent* C) {
    TComponent_Files(_Host->Registry, _Host->Dialogs).Run(C, tComponent_File_Operation::Save_Contents);
}

void TMain_Form::Restore1Click(TComponent* C) {
    // Views are redrawn unless the user cancelled, so a failed restore still redraws them.
    if (TComponent_Files(_Host->Registry, _Host->Dialogs)
            .Run(C, tComponent_File_Operation::Restore_Contents) != tComponent_File_Result::Cancelled)
        Refresh_Views(View_All);
}

void TMain_Form::Save2Click(TComponent* C) {
    TComponent_Files(_Host->Registry, _Host->Dialogs).Run(C, tComponent_File_Operation::Save_State);
}

void TMain_Form::Restore2Click(TComponent* C) {
    if (TComponent_Files(_Host->Registry, _Host->Dialogs)
            .Run(C, tComponent_File_Operation::Restore_State) != tComponent_File_Result::Cancelled)
        Refresh_Views(View_All);
}

void TMain_Form::Dump1Click(TComponent* C) {
    // The model is created on first use and kept in the form, so it persists from one dump to the
    // next.
    if (!_Dump_Model)
        _Dump_Model = std::make_unique<TDump_Model>();
    const int32_t Base = Memory_Image_Base(_Host->Display.Checked_Base());
    tDump_Request Request;
    // Nothing happens if the dialog is cancelled or the model cannot fill in a request.
    if (!Run_Dump_Dialog(*_Dump_Model, Base, _Host->Dialogs, this) || !_Dump_Model->Request(Request))
        return;
    // The dialog let events run: the component may have gone meanwhile.
    if (_Host->Registry.Info_Of(C) == nullptr)
        return;
    TMemory_Image_Files(_Host->Dialogs, Base).Dump(C, Request);
}

void TMain_Form::LoadMem1Click(TComponent* C) {
    if (!_Load_Model)
        _Load_Model = std::make_unique<TLoad_Model>();
    const int32_t Base = Memory_Image_Base(_Host->Display.Checked_Base());
    tLoad_Request Request;
    if (!Run_Load_Dialog(*_Load_Model, Base, _Host->Dialogs, this) || !_Load_Model->Request(Request))
        return;
    if (_Host->Registry.Info_Of(C) == nullptr)
        return;
    // The master CPU is passed along with the request, and may be null.
    TMemory_Image_Files(_Host->Dialogs, Base).Load(C, Request, _Host->Registry.Master_CPU);
    // The disassembly and stack follow the CPU again; every view shows the new bytes.
    _Host->Execution.Disassembly_Top = -1;
    _Host->Execution.Stack_Top = -1;
    Refresh_Views(View_All);
}

void TMain_Form::ConnectionsClick(TComponent* C) {
    if (_Host->Registry.Info_Of(C) == nullptr) return;
    Run_Connection_Manager(_Host->Registry, C, _Host->Dialogs, this);
    // A CPU may read other memory now.
    Refresh_Views(View_All);
}

void TMain_Form::ConfigureClick(TComponent* C) {
    if (_Host->Registry.Info_Of(C) == nullptr) return;
    if (Run_Configure_Dialog(_Host->Registry, C, Memory_Image_Base(_Host->Display.Checked_Base()),
                             _Host->Dialogs, this))
        Refresh_Views(View_All);
}

void TMain_Form::ConditionsClick(TComponent* C) {
    if (_Host->Registry.Info_Of(C) != nullptr)
        Run_Conditions_Dialog(_Host->Registry, C, _Host->Dialogs, this);
}

void TMain_Form::ProfileClick(TComponent* C, QAction* Entry) {
    // Triggering a checkable entry has already toggled its mark: the question decides.
    bool Checked = !Entry->isChecked();
    if (_Host->Registry.Info_Of(C) != nullptr)
        Toggle_Component_Profiling(_Host->Dialogs, C, Checked);
    Entry->setChecked(Profiling_Of(C));
}

void TMain_Form::ProfileReportClick(TComponent* C) {
    if (_Host->Registry.Info_Of(C) != nullptr)
        Run_Profile_Report(_Host->Registry, C, _Host->Dialogs, this);
}

void TMain_Form::Trace1Click() {
    Run_Trace_Configuration(_Host->Registry, _Host->UI, _Host->Dialogs, this);
}

void TMain_Form::TraceLog1Click() { Run_Trace_Log(_Host->UI, _Host->Dialogs, this); }

void TMain_Form::Profiling1Click() {
    TComponent* CPU = _Host->Registry.Master_CPU;
    if (CPU == nullptr) {
        Profiling1->setChecked(false);
        return;
    }
    // The CPU is given the new mark, and the mark is then read back from the CPU, so a setting the
    // CPU did not take shows as unchecked.
    Safe_Void(CPU, [&] { CPU->Set_Profiling(Profiling1->isChecked(), false); });
    Profiling1->setChecked(Profiling_Of(CPU));
}

void TMain_Form::ProfileReport1Click() {
    if (TComponent* CPU = _Host->Registry.Master_CPU)
        Run_Profile_Report(_Host->Registry, CPU, _Host->Dialogs, this);
}

void TMain_Form::Later(std::function<void()> Work) {
    // A queued invocation runs Work on a later pass of the event loop, after the current handler
    // and any menu it came from have returned.
    QMetaObject::invokeMethod(this, std::move(Work), Qt::QueuedConnection);
}

void TMain_Form::Update_CPU_State() {
    // The register list is cleared and rebuilt whole from the execution's register lines.
    CPU_Status->clear();
    CPU_Caption->setText(Q(_Host->Execution.CPU_Caption()));
    for (const std::string& Line : _Host->Execution.Register_Lines())
        CPU_Status->addItem(Q(Line));
}

// ---------------------------------------------------------------------------
// Window events and the idle handler

void TMain_Form::showEvent(QShowEvent* Event) {
    QMainWindow::showEvent(Event);
    // Only on the first show are the views refreshed and idle processing started; until then
    // Schedule_Idle does nothing.
    if (!_Shown_Once) {
        _Shown_Once = true;
        Refresh_Views(View_All);
        Schedule_Idle();
    }
}

void TMain_Form::closeEvent(QCloseEvent* Event) {
    TExecution_Control& X = _Host->Execution;
    // While a run or an assembly is in progress, closing is deferred: Close_After_Run is set, the
    // CPU is paused and the event is ignored.
    if (X.In_Execution || X.In_Assembly) {
        // The window closes once Run has returned: the CPU must not be freed under its feet.
        X.Close_After_Run = true;
        X.Pause();
        Event->ignore();
        return;
    }
    // While a script runs, the close becomes a request that CB_Idle carries out once the script
    // has stopped.
    if (_Host->Script.Running()) {
        Request_Close();
        Event->ignore();
        return;
    }
    if (!Ask_Before_Close()) {
        Event->ignore();
        return;
    }
    // _Closed is set after unloading, so any idle pass that fires afterwards returns at once.
    _Host->Registry.Unload_All();
    _Idle_Timer->stop();
    _Closed = true;
    Event->accept();
    emit Closed();
}

void TMain_Form::Schedule_Idle() {
    // A zero-delay start runs the idle pass as soon as the event loop is free; nothing is started
    // before the first show or while a pass is already pending.
    if (_Shown_Once && !_Idle_Timer->isActive())
        _Idle_Timer->start(0);
}

void TMain_Form::CB_Idle() {
    // Returns true only when it has actually called close(); while a run or a script is still
    // going, it rearms the timer and returns false.
    auto Close_If_Asked = [this] {
        if (!_Close_Requested)
            return false;
        if (_Host->Execution.In_Execution || _Host->Script.Running()) {
            // The CPU is stopped first; the window closes once Run has returned. Asked again
            // shortly: a run the host did not start ends without telling it.
            if (_Host->Execution.In_Execution) {
                _Host->Execution.Close_After_Run = true;
                _Host->Execution.Pause();
            }
            _Idle_Timer->start(20);
            return false;
        }
        _Close_Requested = false;
        close();
        return true;
    };
    // A close asked for (a fatal error, the end of the emulation) wins over deferred work.
    if (_Closed || Close_If_Asked() || !_Shown_Once)
        return;
    // Idle_Pass returns whether more idle work remains.
    const bool More = _Host->Execution.Idle_Pass(Tick_Count());
    if (Close_If_Asked())
        return;
    // The termination delay is polled gently; nothing else is left to do.
    if (More && !_Idle_Timer->isActive())
        _Idle_Timer->start(_Host->Execution.Terminate_Wait ? 20 : 0);
}

// ---------------------------------------------------------------------------
// THost_Shell

void TMain_Form::Process_Events() { QCoreApplication::processEvents(QEventLoop::AllEvents); }

void TMain_Form::Set_Main_Visible(bool Visible) { setVisible(Visible); }

void TMain_Form::Focus_Main() {
    if (isMinimized())
        showNormal();
    raise();
    activateWindow();
}

// Before the first show, the idle timer cannot be armed, so CB_Idle is queued directly; it still
// honours the request, because it checks for a close before it checks for the first show.
void TMain_Form::Request_Close() {
    _Close_Requested = true;
    if (_Shown_Once)
        Schedule_Idle();
    else
        Later([this] { CB_Idle(); });
}

void TMain_Form::Set_Caption(const std::string& Text) { setWindowTitle(Q(Text)); }

void TMain_Form::Execution_State_Changed(bool Executing) {
    Status_Fields[2]->setText(Executing ? "Executing" : "Stopped");
}

void TMain_Form::Assembly_State_Changed(bool Assembling) {
    // When assembly ends, field 2 falls back to the current execution state.
    if (Assembling)
        Status_Fields[2]->setText("Assembling");
    else
        Execution_State_Changed(_Host->Execution.In_Execution);
}

// Views is a bit mask with one bit per view; for example, View_All & ~View_Memory redraws
// everything except the memory view.
void TMain_Form::Refresh_Views(unsigned Views) {
    if (Views & View_Registers)
        Update_CPU_State();
    if ((Views & View_Memory) && Memory_View != nullptr)
        Memory_View->Refresh();
    if (Views & View_Watches)
        Update_Watches();
    if (Views & View_Disassembly)
        Update_Disassembly();
    if (Views & View_Stack)
        Update_Stack();
    if (Views & View_Source)
        Map_Source(false);
}

void TMain_Form::Update_Disassembly() {
    if (CPU_Views != nullptr)
        CPU_Views->Update_Disassembly();
}

void TMain_Form::Update_Stack() {
    if (CPU_Views != nullptr)
        CPU_Views->Update_Stack();
}

void TMain_Form::Map_Source(bool Force) {
    if (CPU_Views != nullptr)
        CPU_Views->Map_Source(Force);
}

void TMain_Form::Display_Settings_Changed() {
    if (Memory_View != nullptr)
        Memory_View->Refresh();
    Update_Watches(); // addresses follow the display base
    // The display base and the high address number the disassembly and the stack too.
    Update_Disassembly();
    Update_Stack();
}

void TMain_Form::Reopen_Lists_Changed() {
    for (size_t I = 0; I < EReopen_Menus.size(); ++I) {
        // Captions are numbered from 1 while the slots are indexed from 0: slot I = 0 shows
        // Caption(1).
        const int Position = static_cast<int>(I) + 1;
        EReopen_Menus[I]->setText(Q(_Host->Emulator_Reopen.Caption(Position)));
        EReopen_Menus[I]->setVisible(_Host->Emulator_Reopen.Entries[I].Visible);
        Reopen_Menus[I]->setText(Q(_Host->Source_Reopen.Caption(Position)));
        Reopen_Menus[I]->setVisible(_Host->Source_Reopen.Entries[I].Visible);
    }
}

// The menu is returned as an untyped pointer; Component_Removed and Toggle_Embed cast the info's
// Menu back to a QMenu.
void* TMain_Form::Component_Added(TComponent* C, const std::string& Name, TComponent_Info&) {
    // The main memory reuses the fixed Default Memory menu; every other component gets a new
    // submenu under Components, named after it.
    const bool Is_Default = C == _Host->Registry.Main_Memory;
    QMenu* M = Is_Default ? Default_Memory_Menu : new QMenu(Q(Name), Components_Menu);
    if (!Is_Default)
        Components_Menu->addMenu(M);
    // Clearing matters for the Default Memory menu, which may still hold the entries of a main
    // memory that was removed earlier.
    M->clear();
    int32_t Type = 0;
    // Type starts at 0; only the CPU, screen and memory types add entries of their own.
    Safe_Void(C, [&] { Type = C->Component_Type(); });
    M->addAction("&Reset", this, [this, C] { _Host->Execution.Reset(C); });
    if (Type == Component_Type_CPU)
        M->addAction("Res&tart", this, [this, C] { _Host->Execution.Restart(C); });
    if (Type == Component_Type_Screen) {
        QAction* Embed = M->addAction("Embed", this, [this, C] { Toggle_Embed(C); });
        Embed->setCheckable(true);
        Embed->setObjectName("Embed");
    }
    M->addSeparator();
    M->addAction("Save Contents...", this, [this, C] { Save1Click(C); });
    M->addAction("Restore Contents...", this, [this, C] { Restore1Click(C); });
    if (Type == Component_Type_Memory) {
        M->addAction("Dump...", this, [this, C] { Dump1Click(C); });
        M->addAction("Load...", this, [this, C] { LoadMem1Click(C); });
    }
    M->addSeparator();
    M->addAction("Save state...", this, [this, C] { Save2Click(C); });
    M->addAction("Restore state...", this, [this, C] { Restore2Click(C); });
    M->addSeparator();
    QAction* Profile = M->addAction("&Profile");
    Profile->setObjectName("Profile");
    Profile->setCheckable(true);
    // ProfileClick receives the entry itself, so it can read and then correct the entry's mark.
    connect(Profile, &QAction::triggered, this, [this, C, Profile] { ProfileClick(C, Profile); });
    // The entry is the connection's context: a menu rebuilt (the default memory's) drops it.
    connect(M, &QMenu::aboutToShow, Profile,
            [C, Profile] { Profile->setChecked(Profiling_Of(C)); });
    M->addAction("Profile report...", this, [this, C] { ProfileReportClick(C); });
    M->addSeparator();
    M->addAction("&Connections...", this, [this, C] { ConnectionsClick(C); });
    M->addAction("Condition &handling...", this, [this, C] { ConditionsClick(C); });
    M->addAction("Con&figure...", this, [this, C] { ConfigureClick(C); });
    // The Default Memory menu gets no Unload entry.
    if (!Is_Default)
        M->addAction("&Unload", this, [this, C] {
            // Run from the event loop, never from inside the menu that goes away.
            Later([this, C] { _Host->Registry.Unload(C); });
        });
    return M;
}

void TMain_Form::Component_Removed(TComponent* C, TComponent_Info& Info) {
    // No list keeps an entry that would call the component once it is gone.
    Breakpoints->Lists.Forget_Component(C);
    // No inspection node may outlive its component's library.
    if (Internals_Window != nullptr)
        Internals_Window->Reset();
    // An embedded window is first given no parent, then its page is deleted.
    auto Page = _Embedded_Pages.find(C);
    if (Page != _Embedded_Pages.end()) {
        Safe_Void(C, [&] {
            if (TUser_Interface* Window = C->User_Interface())
                Window->Set_Parent_Window(0);
        });
        delete Page->second;
        _Embedded_Pages.erase(Page);
    }
    // A component without a menu needs no further cleanup.
    auto* M = static_cast<QMenu*>(Info.Menu);
    if (M == nullptr)
        return;
    // The Default Memory menu is kept, emptied and disabled; the next main memory refills it in
    // Component_Added.
    if (M == Default_Memory_Menu) {
        M->clear();
        M->setEnabled(false);
        return;
    }
    // Its entries hold the component: out of sight now, deleted once the event loop runs.
    M->menuAction()->setVisible(false);
    M->setEnabled(false);
    M->deleteLater();
}

void TMain_Form::Master_CPU_Changed(TComponent* C) {
    const bool Have = C != nullptr;
    Run_Menu->setEnabled(Have);
    Assemble_Menu->setEnabled(Have);
    Immediate_Mode_Edit->setEnabled(Have);
    CPU_Status->setEnabled(Have);
    std::vector<std::string> Spaces;
    // Address-space descriptions are asked for from index 0 upwards until one comes back null,
    // with at most 64 read.
    if (Have)
        Safe_Void(C, [&] {
            if (TCPU* CPU = C->CPU())
                for (int32_t I = 0; I < 64; ++I) {
                    const char* D = CPU->Memory_Space_Description(I, _Host->Registry.Physical_Address);
                    if (D == nullptr)
                        break;
                    Spaces.emplace_back(D);
                }
        });
    if (Memory_View != nullptr)
        Memory_View->Set_Address_Spaces(Spaces);
    // The register list, the disassembly and the stack are redrawn for the new CPU, or cleared
    // when there is none.
    Update_CPU_State();
    Update_Disassembly();
    Update_Stack();
}

void TMain_Form::Source_Filter_Changed(const std::string& Filter) { _Source_Filter = Filter; }

void TMain_Form::Breakpoint_Lists_Cleared() { Breakpoints->Lists.Master_CPU_Gone(); }

void TMain_Form::Toggle_Embed(TComponent* C) {
    if (C == nullptr)
        return;
    TUser_Interface* Window = nullptr;
    Safe_Void(C, [&] { Window = C->User_Interface(); });
    if (Window == nullptr)
        return;
    if (_Host->Registry.Info_Of(C) == nullptr) {
        // A component's child (the Sol-20's screen) is embedded by its parent, not by a page of
        // ours: "Unembed" gives it a window of its own.
        Safe_Void(C, [&] {
            // Only a child that is currently parented is released and shown in a window of its
            // own; otherwise nothing changes.
            if (Window->Get_Parent_Window() != 0) {
                Window->Set_Parent_Window(0);
                Window->Set_Hidden(false);
            }
        });
        return;
    }
    auto* M = static_cast<QMenu*>(_Host->Registry.Info_Of(C)->Menu);
    // The Embed entry is found by the object name set in Component_Added, which only screen
    // components have, so for others it is null and no mark is set.
    QAction* Embed = M != nullptr ? M->findChild<QAction*>("Embed") : nullptr;
    auto Page = _Embedded_Pages.find(C);
    if (Page == _Embedded_Pages.end()) {
        auto* New_Page = new TVUX_TabSheet;
        New_Page->UI = C;
        auto* Layout = new QVBoxLayout(New_Page);
        Layout->setContentsMargins(0, 0, 0, 0);
        const char* Caption = nullptr;
        Safe_Void(C, [&] { Caption = Window->Get_Caption(); });
        // The page's tab takes the window's caption, or the component's registry name when that
        // caption gives an empty title.
        const std::string Title = Component_Title(Caption);
        Page_Control->addTab(New_Page, Q(Title.empty() ? _Host->Registry.Registry_Name(C) : Title));
        _Embedded_Pages[C] = New_Page;
        // The page's address is handed to the component as its parent window handle.
        Safe_Void(C, [&] { Window->Set_Parent_Window(reinterpret_cast<uintptr_t>(New_Page)); });
        // The component's window fills the page.
        for (QWidget* Child : New_Page->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            Layout->addWidget(Child);
        Page_Control->setCurrentWidget(New_Page);
        if (Embed != nullptr)
            Embed->setChecked(true);
    } else {
        // Unembedding: the window is given no parent before its page is deleted, and the Embed
        // mark is cleared.
        Safe_Void(C, [&] { Window->Set_Parent_Window(0); });
        delete Page->second;
        _Embedded_Pages.erase(Page);
        if (Embed != nullptr)
            Embed->setChecked(false);
    }
}

void TMain_Form::Before_Library_Release() {
    // Menus scheduled with deleteLater in Component_Removed hold handlers that capture the
    // component, so pending deferred deletions are carried out now.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
