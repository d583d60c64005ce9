// The main window's source pages: the File menu's commands on them, the Edit and Search
// menus acting on the active page's editor, the status fields, the source reopen list, the
// questions before closing, and the pages the host finds for source mapping and assembly.
#include <QAction>
#include <QCloseEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPageSetupDialog>
#include <QTabWidget>
#include <QVBoxLayout>
#include <filesystem>

#include "editor/gui/Editor_Window.h"
#include "host/core/Assembly_Commands.h"
#include "host/core/CPU_Views.h"
#include "host/core/Host_Streams.h"
#include "host/gui/Assembly_Windows.h"
#include "host/gui/Main_Form.h"
#include "host/gui/VUX_TabSheet.h"

namespace {

// Converts from UTF-8.
QString Q(const std::string& Text) { return QString::fromStdString(Text); }

// The name a page carries, as both its tab caption and File_Name, until it gets a file. On_Kill
// and Release_Source_Pages skip it when filling the reopen list.
const char* const No_Name = "Noname";

// A blank page that was never named; Save_Page treats it as already saved, so Save All does not
// ask for a name for it.
bool Is_Unnamed_And_Empty(const TEditor_Window& W) {
    return W.File_Name == No_Name && W.Max_Line() == 0;
}

} // namespace

void TMain_Form::Build_Source_Menus() {
    // Each acts on the active page's editor; Update_Editor_State enables them.
    auto On_Editor = [this](QMenu* Menu, const char* Caption, void (TEditor_Window::*Command)(),
                            QKeySequence Key = {}) {
        QAction* A = Menu->addAction(Caption, this, [this, Command] {
            if (TEditor_Window* W = Active_Editor()) (W->*Command)();
        });
        if (!Key.isEmpty()) A->setShortcut(Key);
        return A;
    };
    Edit_Menu = new QMenu("&Edit", this);
    // The menu goes before the bar's second action. value(1) gives null when the bar has fewer
    // entries, and insertMenu then appends.
    menuBar()->insertMenu(menuBar()->actions().value(1), Edit_Menu);
    Undo1 = On_Editor(Edit_Menu, "&Undo", &TEditor_Window::Undo,
                      QKeySequence(Qt::ALT | Qt::Key_Backspace));
    Edit_Menu->addSeparator();
    Cut1 = On_Editor(Edit_Menu, "Cu&t", &TEditor_Window::Cut, QKeySequence(Qt::CTRL | Qt::Key_X));
    Copy1 =
        On_Editor(Edit_Menu, "&Copy", &TEditor_Window::Copy, QKeySequence(Qt::CTRL | Qt::Key_C));
    Paste1 =
        On_Editor(Edit_Menu, "&Paste", &TEditor_Window::Paste, QKeySequence(Qt::CTRL | Qt::Key_V));
    EditDelete1 = On_Editor(Edit_Menu, "&Delete", &TEditor_Window::Delete_Text,
                            QKeySequence(Qt::CTRL | Qt::Key_Delete));
    Edit_Menu->addSeparator();
    IncludeFile1 = On_Editor(Edit_Menu, "&Include File...", &TEditor_Window::Include_File);

    Search_Menu = new QMenu("&Search", this);
    // Index 2 is read after Edit was inserted, so Search lands right after Edit.
    menuBar()->insertMenu(menuBar()->actions().value(2), Search_Menu);
    Find1 = On_Editor(Search_Menu, "&Find...", &TEditor_Window::Find,
                      QKeySequence(Qt::CTRL | Qt::Key_F));
    Replace1 = On_Editor(Search_Menu, "&Replace...", &TEditor_Window::Replace,
                         QKeySequence(Qt::CTRL | Qt::Key_R));
    FindNext1 =
        On_Editor(Search_Menu, "Find &Next", &TEditor_Window::Find_Next, QKeySequence(Qt::Key_F3));
    Search_Menu->addSeparator();
    GotoLineNumber1 = On_Editor(Search_Menu, "&Go to Line Number...", &TEditor_Window::Go_To_Line);
}

// A current page that is not a TVUX_TabSheet, or a sheet without an editor, gives nullptr, so
// every caller checks for it.
TEditor_Window* TMain_Form::Active_Editor() const {
    auto* Page = Page_Control != nullptr
                     ? qobject_cast<TVUX_TabSheet*>(Page_Control->currentWidget())
                     : nullptr;
    return Page != nullptr ? Page->Editor : nullptr;
}

// Only sheets with an editor are counted. The result is a copy, so callers can close pages while
// looping over it.
std::vector<TVUX_TabSheet*> TMain_Form::Source_Pages() const {
    std::vector<TVUX_TabSheet*> Pages;
    for (int I = 0; I < Page_Control->count(); ++I)
        if (auto* P = qobject_cast<TVUX_TabSheet*>(Page_Control->widget(I));
            P != nullptr && P->Editor != nullptr)
            Pages.push_back(P);
    return Pages;
}

// Names and Pages share their indexes, so the index Find_Source_Page returns picks the page
// directly; -1 means no page matches.
TVUX_TabSheet* TMain_Form::Source_Page_For(const std::string& File) const {
    const std::vector<TVUX_TabSheet*> Pages = Source_Pages();
    std::vector<std::string> Names;
    for (TVUX_TabSheet* P : Pages)
        Names.push_back(P->Editor->File_Name);
    const int I = Find_Source_Page(Names, File);
    return I >= 0 ? Pages[static_cast<size_t>(I)] : nullptr;
}

void TMain_Form::Update_Editor_State() {
    TEditor_Window* W = Active_Editor();
    // Only the first field is checked before both are written.
    if (Status_Fields[0] != nullptr) {
        Status_Fields[0]->setText(
            W != nullptr ? QString("%1:%2").arg(W->Current_Row()).arg(W->Current_Column())
                         : QString());
        Status_Fields[1]->setText(W != nullptr && W->Modified() ? "Modified" : "");
    }
    // These actions need only an active editor; Paste does not need a selection.
    const bool Have = W != nullptr;
    for (QAction* A : {SaveSource1, SaveAs1, Close1, Print1, IncludeFile1, Paste1, Find1, Replace1,
                       FindNext1, GotoLineNumber1})
        if (A != nullptr) A->setEnabled(Have);
    if (Edit_Menu != nullptr) Edit_Menu->setEnabled(Have);
    if (Search_Menu != nullptr) Search_Menu->setEnabled(Have);
    // Cut, Copy and Delete need both an editor and a selection.
    const bool Selected = Have && W->Something_Selected();
    for (QAction* A : {Cut1, Copy1, EditDelete1})
        if (A != nullptr) A->setEnabled(Selected);
    if (Undo1 != nullptr) Undo1->setEnabled(Have && W->Can_Undo());
    // Save All, Close All and Assemble All look at every source page, so they stay enabled while a
    // page without an editor is active.
    const bool Any = Page_Control != nullptr && !Source_Pages().empty();
    if (SaveAll1 != nullptr) SaveAll1->setEnabled(Any);
    if (CloseAll1 != nullptr) CloseAll1->setEnabled(Any);
    // A page without an editor (the disassembly, an embedded window) has nothing to assemble.
    if (Assemble2 != nullptr) Assemble2->setEnabled(Have);
    if (AssembleAll1 != nullptr) AssembleAll1->setEnabled(Any);
}

TEditor_Window* TMain_Form::Source_New() {
    auto* Page = new TVUX_TabSheet;
    auto* W = new TEditor_Window(_Host->Dialogs, Page);
    auto* Layout = new QVBoxLayout(Page);
    Layout->setContentsMargins(0, 0, 0, 0);
    Layout->addWidget(W);
    Page->Editor = W;
    W->Source_Filter = _Source_Filter;
    // Keeps the tab caption in step with File_Name, for example after Save As. Menus are refreshed
    // only when the change is in the active editor.
    W->On_State_Change = [this, W, Page] {
        // The index is looked up each time because tabs can be closed, which shifts the ones after
        // them.
        const int Index = Page_Control->indexOf(Page);
        if (Index >= 0 && Page_Control->tabText(Index) != Q(W->File_Name))
            Page_Control->setTabText(Index, Q(W->File_Name));
        if (W == Active_Editor()) Update_Editor_State();
    };
    W->On_Kill = [this, W] {
        // The file is kept for reopening; the page holding the window goes with it.
        if (W->File_Name != No_Name) {
            _Host->Source_Reopen.Add_Shifting(W->File_Name);
            Reopen_Lists_Changed();
        }
    };
    // A request for a file that is already open switches to its page instead of opening a second
    // copy.
    W->On_Open_Request = [this](const std::string& Name) {
        if (TVUX_TabSheet* P = Source_Page_For(Name))
            Page_Control->setCurrentWidget(P);
        else
            Open_Source_File(Name);
    };
    // The page is added and made current before the caller loads a file into it.
    Page_Control->addTab(Page, No_Name);
    Page_Control->setCurrentWidget(Page);
    W->setFocus();
    Update_Editor_State();
    return W;
}

TEditor_Window* TMain_Form::Open_Source_File(const std::string& File) {
    TEditor_Window* W = Source_New();
    // On success the tab shows the file's name and the file leaves the reopen list while it is
    // open. On failure the page stays, still captioned "Noname".
    if (W->Open_File(File)) {
        Page_Control->setTabText(Page_Control->indexOf(W->parentWidget()), Q(W->File_Name));
        _Host->Source_Reopen.Remove(File);
        Reopen_Lists_Changed();
    }
    Update_Editor_State();
    return W;
}

void TMain_Form::Source_Open() {
    // An empty name means the dialog was cancelled.
    const std::string File = _Host->Dialogs.Open_File_Name("Open", _Source_Filter, "");
    if (!File.empty()) Open_Source_File(File);
}

bool TMain_Form::Save_Page_As(TEditor_Window* W) {
    // The filter is set again before each save so the file dialog uses the form's current filter.
    W->Source_Filter = _Source_Filter;
    return W->Save_File_As();
}

bool TMain_Form::Save_Page(TEditor_Window* W) {
    if (Is_Unnamed_And_Empty(*W)) return true;
    W->Source_Filter = _Source_Filter;
    return W->Save_File(); // a never-saved page asks for its name
}

void TMain_Form::Source_Save() {
    if (TEditor_Window* W = Active_Editor()) Save_Page(W);
    Update_Editor_State();
}

void TMain_Form::Source_Save_As() {
    if (TEditor_Window* W = Active_Editor()) Save_Page_As(W);
    Update_Editor_State();
}

void TMain_Form::Source_Save_All() {
    for (TVUX_TabSheet* P : Source_Pages())
        Save_Page(P->Editor); // a cancelled dialog skips
    Update_Editor_State();
}

// Returns false only for Cancel or a failed save; No discards the changes and lets the caller go
// on.
bool TMain_Form::Ask_To_Save(TEditor_Window* W) {
    switch (_Host->Dialogs.Ask("File has changed", "Save changes to " + W->File_Name + "?",
                               tQuestion_Buttons::Yes_No_Cancel)) {
    case tAnswer::Cancel: return false;
    case tAnswer::Yes: return Save_Page(W);
    case tAnswer::No: break;
    }
    return true;
}

bool TMain_Form::Close_Page(TVUX_TabSheet* Page, bool Ask) {
    TEditor_Window* W = Page->Editor;
    // An unmodified page, or a call with Ask false, closes without a question.
    if (Ask && W->Modified() && !Ask_To_Save(W)) return false;
    // Deleting the sheet also deletes the editor, which Source_New made its child.
    delete Page; // the window's On_Kill enters its file into the reopen list
    Update_Editor_State();
    return true;
}

void TMain_Form::Source_Close() {
    // The page may be the one being read.
    if (_Host->Execution.In_Assembly) return;
    // The editor's parent widget is its sheet, as set in Source_New.
    TEditor_Window* W = Active_Editor();
    if (W != nullptr) Close_Page(qobject_cast<TVUX_TabSheet*>(W->parentWidget()), true);
}

void TMain_Form::Source_Close_All() {
    if (_Host->Execution.In_Assembly) return;
    // Stops at the first Cancel; pages closed before it stay closed.
    for (TVUX_TabSheet* P : Source_Pages())
        if (!Close_Page(P, true)) break;
}

void TMain_Form::Printer_Setup() {
    // The dialog edits the printer that Source_Printer returns, in place.
    QPageSetupDialog Dialog(&Source_Printer(), this);
    Dialog.exec();
}

void TMain_Form::Source_Print() {
    if (TEditor_Window* W = Active_Editor()) W->Print();
}

bool TMain_Form::Ask_Before_Close() {
    // Each modified page is shown before its question so the user sees which file is meant; the
    // first Cancel stops the close.
    for (TVUX_TabSheet* P : Source_Pages()) {
        TEditor_Window* W = P->Editor;
        if (!W->Modified()) continue;
        Page_Control->setCurrentWidget(P);
        if (!Ask_To_Save(W)) return false;
    }
    return true;
}

// Named files go into the reopen list here. The callbacks are then cleared so that destroying the
// editors later neither adds a name a second time through On_Kill nor calls back into the form.
void TMain_Form::Release_Source_Pages() {
    for (TVUX_TabSheet* P : Source_Pages()) {
        TEditor_Window* W = P->Editor;
        if (W->File_Name != No_Name) _Host->Source_Reopen.Add_Shifting(W->File_Name);
        W->On_Kill = nullptr;
        W->On_State_Change = nullptr;
        W->On_Open_Request = nullptr;
    }
}

bool TMain_Form::Show_Source_Line(const std::string& File, int32_t Line, bool Bring_To_Front) {
    TVUX_TabSheet* Page = Source_Page_For(File);
    // The current page is remembered so that opening a file in the background does not change the
    // visible tab unless Bring_To_Front is set.
    QWidget* Was = Page_Control->currentWidget();
    if (Page == nullptr) {
        // Stepping through code whose source is gone must not bring up a message each step.
        std::error_code Error;
        // The error_code overload does not throw; a missing file and a failed check both return
        // false.
        if (!std::filesystem::is_regular_file(File, Error)) return false;
        TEditor_Window* W = Open_Source_File(File);
        Page = qobject_cast<TVUX_TabSheet*>(W->parentWidget());
        if (W->New_File) { // not readable: no page for it
            // On_Kill is cleared first so the file that failed to open does not enter the reopen
            // list.
            W->On_Kill = nullptr;
            delete Page;
            return false;
        }
        if (!Bring_To_Front && Was != nullptr) Page_Control->setCurrentWidget(Was);
    }
    Page->Editor->Select_Line(Line);
    if (Bring_To_Front) Page_Control->setCurrentWidget(Page);
    Update_Editor_State();
    return true;
}

TCOM_Stream* TMain_Form::Editor_Stream_For(const std::string& Name) {
    TVUX_TabSheet* Page = Source_Page_For(Name);
    // The stream is built over the page's editor; null when no open page matches Name.
    return Page != nullptr ? new TEditor_Streamer(*Page->Editor) : nullptr;
}

// ---------------------------------------------------------------------------
// Assembling the pages

namespace {

// A page is assembled under its file name; a page never saved under its caption.
TAssembly_Source Source_Of(const QTabWidget& Pages, TVUX_TabSheet* Page) {
    TEditor_Window* W = Page->Editor;
    std::string Name = W->File_Name;
    if (W->New_File) {
        // A page that is not in the tab widget keeps its File_Name.
        const int Index = Pages.indexOf(Page);
        if (Index >= 0) Name = Pages.tabText(Index).toStdString();
    }
    return TAssembly_Source{Name, W};
}

} // namespace

// The order matters: both windows exist before the pair that refers to them, and the pair exists
// before the commands that take it by reference.
void TMain_Form::Build_Assembly_Windows() {
    Assembly_Statistics = new TAssembly_Statistics(this);
    Error_Dialog = new TError_Dialog(this);
    // Choosing an error jumps to its line through Error_DialogSelect.
    Error_Dialog->On_Select = [this](const std::string& File, int32_t Line) {
        Error_DialogSelect(File, Line);
    };
    _Assembly_Windows =
        std::make_unique<TAssembly_Window_Pair>(*Assembly_Statistics, *Error_Dialog);
    _Assembly = std::make_unique<TAssembly_Commands>(*_Host, *_Assembly_Windows);
}

void TMain_Form::Assemble2Click() {
    TEditor_Window* W = Active_Editor();
    // Nothing is gathered when no editor is active or an assembly cannot start.
    if (W == nullptr || !_Assembly->Can_Start()) return;
    _Assembly->Assemble(Source_Of(*Page_Control, qobject_cast<TVUX_TabSheet*>(W->parentWidget())));
}

void TMain_Form::AssembleAll1Click() {
    if (!_Assembly->Can_Start()) return;
    std::vector<TAssembly_Source> Sources;
    // Pages are passed in tab order.
    for (TVUX_TabSheet* P : Source_Pages())
        Sources.push_back(Source_Of(*Page_Control, P));
    _Assembly->Assemble_All(Sources);
}

void TMain_Form::Error_DialogSelect(const std::string& File, int32_t Line) {
    TVUX_TabSheet* Page = Source_Page_For(File);
    // Files that are not open are not opened, and a line outside 1..Max_Line does nothing.
    if (Page == nullptr || Line < 1 || Line > Page->Editor->Max_Line()) return;
    Page_Control->setCurrentWidget(Page);
    Page->Editor->Select_Line(Line);
    // The main window is brought forward first so that the editor's focus request lands.
    Focus_Main();
    Page->Editor->setFocus();
    Update_Editor_State();
}
