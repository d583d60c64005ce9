// The main window's watch strip, register editing and Internals window: the popups and list
// events, and the commands that open the dialogs and apply what they return.
#include <QAction>
#include <QKeyEvent>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>

#include "assembler/master/Master_Assembler.h"
#include "host/core/Register_Editing.h"
#include "host/core/Watch_Dialog_Model.h"
#include "host/gui/Internals_Form.h"
#include "host/gui/Main_Form.h"
#include "host/gui/Watch_Dialogs.h"

namespace {

// The row of the selected item, or -1 when nothing is selected.
int Selected_Row(const QListWidget* List) {
    // currentItem alone is not enough, because an item can stay current after its selection is
    // cleared. The item must also be selected, and callers read -1 as "no target".
    const QListWidgetItem* Item = List->currentItem();
    return Item != nullptr && Item->isSelected() ? List->row(Item) : -1;
}

// Rows out of range are ignored. Restoring row 5 after the list shrank to 3 items leaves nothing
// current instead of failing.
void Select_Row(QListWidget* List, int Row) {
    if (Row >= 0 && Row < List->count())
        List->setCurrentRow(Row);
}

// Mouse and key events of a list box: a right-button release selects the item under the
// mouse (nothing on empty space) and opens the popup there; double clicks anywhere and the
// Delete key go to the callbacks.
class TList_Box_Events final : public QObject {
public:
    // The filter is a child of the list, so Qt deletes it with the list. Either callback may be
    // empty; the register list passes nullptr for the Delete key.
    TList_Box_Events(QListWidget* List, QMenu* Popup, std::function<void()> Double_Click,
                     std::function<void()> Delete_Key)
        : QObject(List), _List(List), _Viewport(List->viewport()), _Popup(Popup),
          _Double_Click(std::move(Double_Click)), _Delete_Key(std::move(Delete_Key)) {
        // A list's item area is its viewport, so mouse events arrive there while key presses reach
        // the list itself; both are filtered.
        _Viewport->installEventFilter(this);
        List->installEventFilter(this);
        // Qt's own context-menu event is suppressed so that only the right-button release opens
        // the popup, never both.
        List->setContextMenuPolicy(Qt::PreventContextMenu);
    }

    // Only pointers are compared until the event is one of ours: while the list is being
    // destroyed its viewport still sends events here.
    bool eventFilter(QObject* Watched, QEvent* Event) override {
        const QEvent::Type Type = Event->type();
        if (Type != QEvent::MouseButtonRelease && Type != QEvent::MouseButtonDblClick &&
            Type != QEvent::KeyPress)
            return false;
        if (Watched == _Viewport) {
            if (Event->type() == QEvent::MouseButtonRelease) {
                auto* Mouse = static_cast<QMouseEvent*>(Event);
                if (Mouse->button() == Qt::RightButton) {
                    // itemAt takes viewport coordinates, which is why this runs on the viewport's
                    // events and not the list's.
                    QListWidgetItem* Item = _List->itemAt(Mouse->position().toPoint());
                    if (Item != nullptr) {
                        _List->setCurrentItem(Item);
                    } else {
                        // On empty space both the selection and the current item are cleared.
                        // Selected_Row then gives -1, and Edit or Delete from the popup find no
                        // row to act on.
                        _List->clearSelection();
                        _List->setCurrentItem(nullptr);
                    }
                    _Popup->popup(Mouse->globalPosition().toPoint());
                    // Consuming the release keeps the list from handling the click as well.
                    return true;
                }
            } else if (Event->type() == QEvent::MouseButtonDblClick) {
                // Only a left double click with a callback set is consumed; anything else falls
                // through to the list's default handling.
                if (static_cast<QMouseEvent*>(Event)->button() == Qt::LeftButton && _Double_Click) {
                    // The item under the mouse is the one the click selected.
                    _Double_Click();
                    return true;
                }
            }
        } else if (Watched == _List && Event->type() == QEvent::KeyPress && _Delete_Key) {
            // Other keys return false and reach the list, so arrow-key navigation still works.
            if (static_cast<QKeyEvent*>(Event)->key() == Qt::Key_Delete) {
                _Delete_Key();
                return true;
            }
        }
        return false;
    }

private:
    // None of these pointers is owned here; the list is the filter's parent.
    QListWidget* _List;
    // The viewport is stored on its own so that eventFilter can compare the watched pointer
    // without calling into a list that is being destroyed.
    QWidget* _Viewport;
    QMenu* _Popup;
    std::function<void()> _Double_Click;
    std::function<void()> _Delete_Key;
};

} // namespace

// Must run after Watch_List and CPU_Status exist, since both are used directly to hang the popups
// and filters on.
void TMain_Form::Build_Debug_Views() {
    Watch_Popup = new QMenu(this);
    Watch_Popup->setObjectName("Watch_Popup");
    // Each action is kept in a member so Update_Watches and Update_Register_Actions can enable and
    // disable it later.
    Add1 = Watch_Popup->addAction("&Add...", this, [this] { AddWatch1Click(); });
    Edit1 = Watch_Popup->addAction("&Edit...", this, [this] { Edit1Click(); });
    Delete1 = Watch_Popup->addAction("&Delete", this, [this] { Delete1Click(); });
    DeleteAll1 = Watch_Popup->addAction("Delete A&ll", this, [this] { DeleteAll1Click(); });
    // The Delete key does the same as the popup's Delete. The filter belongs to Watch_List, so the
    // result of new is not stored.
    new TList_Box_Events(Watch_List, Watch_Popup, [this] { Watch_List_BoxDblClick(); },
                         [this] { Delete1Click(); });

    Register_Popup = new QMenu(this);
    Register_Popup->setObjectName("Register_Popup");
    Increment1 = Register_Popup->addAction("&Increment", this, [this] { Increment1Click(); });
    Decrement1 = Register_Popup->addAction("&Decrement", this, [this] { Decrement1Click(); });
    Change1 = Register_Popup->addAction("&Change...", this, [this] { Change1Click(); });
    Zero1 = Register_Popup->addAction("&Zero", this, [this] { Zero1Click(); });
    // The register list has no Delete-key command.
    new TList_Box_Events(CPU_Status, Register_Popup, [this] { CPU_StatusDblClick(); }, nullptr);
    // Both signals are watched because the current row and the selection can change separately,
    // and Selected_Row depends on both.
    connect(CPU_Status, &QListWidget::itemSelectionChanged, this, [this] { Update_Register_Actions(); });
    connect(CPU_Status, &QListWidget::currentRowChanged, this, [this] { Update_Register_Actions(); });
    // These first calls set the enabled state of every action before any list event arrives.
    Update_Watches();
    Update_Register_Actions();
}

// ---------------------------------------------------------------------------
// Watches

void TMain_Form::Update_Watches() {
    // Nothing to show once the host is going (its last unload asks for a refresh).
    if (Watch_List == nullptr || !_Host)
        return;
    // The selected row is read before clear() and restored afterwards, so refreshing the values
    // keeps the user's place.
    const int Row = Selected_Row(Watch_List);
    Watch_List->clear();
    // Lines are formatted in the display's current number base, so a base change needs a new call
    // here.
    for (const std::string& Line : Watches.Lines(_Host->Registry, _Host->Display.Number_Base()))
        Watch_List->addItem(QString::fromLatin1(Line.data(), static_cast<qsizetype>(Line.size())));
    Select_Row(Watch_List, Row);
    // Add always stays enabled; Edit, Delete and Delete All need at least one watch.
    const bool Any = !Watches.Empty();
    Edit1->setEnabled(Any);
    Delete1->setEnabled(Any);
    DeleteAll1->setEnabled(Any);
}

void TMain_Form::Clear_Watches() {
    Watches.Clear();
    Update_Watches();
}

namespace {

// Opens "Enter watch" on the model; true on OK.
bool Ask_For_Watch(TNew_Watch_Model& Model, TUser_Dialogs& Dialogs, QWidget* Parent) {
    // The dialog must be accepted and the model must still allow OK. If either fails the caller
    // changes nothing.
    TNew_Watch_Dialog Dialog(Model, Dialogs, Parent);
    return Dialog.exec() == QDialog::Accepted && Model.OK_Enabled();
}

// The display base and bounds for the address, and the symbols of the master CPU's last
// assembly when there are any.
void Open_Watch_Model(TNew_Watch_Model& Model, TVUX32_Host& Host) {
    // Context stays null when there is no master CPU or it has no info entry, and Open then gets
    // no symbols.
    TAssembler_Context* Context = nullptr;
    if (TComponent* Master = Host.Registry.Master_CPU)
        if (TComponent_Info* Info = Host.Registry.Info_Of(Master))
            Context = Info->Assembler_Context.get();
    const TDisplay_Settings& D = Host.Display;
    Model.Open(D.Number_Base(), D.Low_Physical_Address, D.High_Physical_Address, Context);
}

} // namespace

void TMain_Form::AddWatch1Click() {
    // A fresh model for each command, so nothing from an earlier dialog carries over.
    TNew_Watch_Model Model;
    Open_Watch_Model(Model, *_Host);
    if (!Ask_For_Watch(Model, _Host->Dialogs, this))
        return;
    Watches.Add(Model.Watch());
    Update_Watches();
}

void TMain_Form::Edit1Click() {
    const int Row = Selected_Row(Watch_List);
    // The row indexes Watches.Watches directly, so it is bounded by Count() as well as checked
    // against -1.
    if (Row < 0 || Row >= Watches.Count())
        return;
    TNew_Watch_Model Model;
    Open_Watch_Model(Model, *_Host);
    // Fill runs after Open, so the edited watch's values are laid over the base, bounds and
    // symbols that Open set.
    Model.Fill(Watches.Watches[static_cast<size_t>(Row)]);
    if (!Ask_For_Watch(Model, _Host->Dialogs, this))
        return;
    // Replace keeps the watch at its place in the list; on Cancel the old watch is left as it was.
    Watches.Replace(Row, Model.Watch());
    Update_Watches();
}

void TMain_Form::Delete1Click() {
    // Delete receives -1 when nothing is selected, and the list is rebuilt only when Delete
    // reports a removal.
    if (Watches.Delete(Selected_Row(Watch_List)))
        Update_Watches();
}

void TMain_Form::DeleteAll1Click() {
    if (Watches.Empty())
        return;
    // The question is only asked when there is something to delete.
    if (_Host->Dialogs.Ask("VUX", "Delete all watches?", tQuestion_Buttons::Yes_No) == tAnswer::Yes)
        Clear_Watches();
}

void TMain_Form::Watch_List_BoxDblClick() {
    // A double click with a selected row edits that watch; otherwise it adds a new one.
    if (Selected_Row(Watch_List) >= 0)
        Edit1Click();
    else
        AddWatch1Click();
}

// ---------------------------------------------------------------------------
// Registers

void TMain_Form::Update_Register_Actions() {
    if (!_Host)
        return;
    // One Editable answer sets all four actions together; with nothing selected the row passed is
    // -1.
    const TRegister_Editor Editor(_Host->Registry.Master_CPU);
    const bool On = Editor.Editable(Selected_Row(CPU_Status));
    for (QAction* A : {Increment1, Decrement1, Change1, Zero1})
        A->setEnabled(On);
}

// The selected row is used directly as the register index. Edit runs only when a master CPU exists
// and that row is editable, and nothing is refreshed unless Edit returns true.
void TMain_Form::Edit_Selected_Register(const std::function<bool(int32_t Index)>& Edit) {
    const int Row = Selected_Row(CPU_Status);
    if (_Host->Registry.Master_CPU == nullptr || Row < 0 ||
        !TRegister_Editor(_Host->Registry.Master_CPU).Editable(Row))
        return;
    if (!Edit(Row))
        return;
    // After a change the CPU state and the disassembly, stack and source views are refreshed.
    Update_CPU_State();
    Refresh_Views(View_Disassembly | View_Stack | View_Source);
    // The row is selected again so the edited register stays selected after the refresh.
    Select_Row(CPU_Status, Row);
}

void TMain_Form::Increment1Click() {
    Edit_Selected_Register([this](int32_t Index) {
        // Each call builds its own editor from the current Master_CPU, read when the lambda runs,
        // not when it was made.
        return TRegister_Editor(_Host->Registry.Master_CPU).Increment(Index);
    });
}

void TMain_Form::Decrement1Click() {
    Edit_Selected_Register([this](int32_t Index) {
        return TRegister_Editor(_Host->Registry.Master_CPU).Decrement(Index);
    });
}

void TMain_Form::Zero1Click() {
    Edit_Selected_Register(
        [this](int32_t Index) { return TRegister_Editor(_Host->Registry.Master_CPU).Zero(Index); });
}

void TMain_Form::Change1Click() {
    Edit_Selected_Register([this](int32_t Index) {
        const TRegister_Editor Editor(_Host->Registry.Master_CPU);
        TGenNum_Model Model;
        // The dialog starts from the register's text as its line shows it.
        const std::string Line = CPU_Status->item(Index)->text().toStdString();
        // Size is in bits and is rounded up to whole bytes: a 12-bit register gives (12 + 7) / 8 =
        // 2.
        Model.Open(Editor.Default_Base(), (Editor.Size(Index) + 7) / 8, Register_Text_Of_Line(Line));
        TGenNum_Form Dialog(Model, _Host->Dialogs, this);
        int64_t Value = 0;
        // Cancelling, an invalid entry or an unreadable value each return false, which skips the
        // refresh.
        if (Dialog.exec() != QDialog::Accepted || !Model.Valid() || !Model.Value(Value))
            return false;
        // The signed value is reinterpreted as unsigned, so -1 is written as all bits set.
        return Editor.Write(Index, static_cast<uint64_t>(Value));
    });
}

void TMain_Form::CPU_StatusDblClick() {
    Edit_Selected_Register([this](int32_t Index) {
        const TRegister_Editor Editor(_Host->Registry.Master_CPU);
        uint64_t Current = 0;
        // If the current value cannot be read, no dialog opens.
        if (!Editor.Read(Index, Current))
            return false;
        TModify_Register_Model Model;
        const std::string Line = CPU_Status->item(Index)->text().toStdString();
        // Unlike Change1Click, the size is passed as it is, not converted to bytes.
        Model.Open(Register_Name_Of_Line(Line), Editor.Size(Index), Editor.Default_Base(), Current);
        TModify_Register_Dialog Dialog(Model, _Host->Dialogs, this);
        uint64_t Value = 0;
        if (Dialog.exec() != QDialog::Accepted || !Model.Value(Value))
            return false;
        // Editor.Write's result decides whether Edit_Selected_Register refreshes the views.
        return Editor.Write(Index, Value);
    });
}

// ---------------------------------------------------------------------------
// Internals

void TMain_Form::Internals1Click() {
    // The window is created once and reused; Reset runs on every open, not only the first.
    if (Internals_Window == nullptr)
        Internals_Window = new TInternals_Form(_Host->Registry, this);
    Internals_Window->Reset();
    Internals_Window->show();
    // raise and activateWindow bring a window that is already open to the front.
    Internals_Window->raise();
    Internals_Window->activateWindow();
}
