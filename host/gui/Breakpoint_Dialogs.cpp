// The breakpoint and watchpoint dialogs and the commands that run them.
#include "host/gui/Breakpoint_Dialogs.h"

#include <QAction>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>
#include <limits>

#include "host/core/VUX32_Host.h"
#include "host/gui/Dialog_Buttons.h"
#include "host/memory_view/Memory_Dialogs.h"

namespace {

// Converts a model string to a QString, reading its bytes as UTF-8. The address text in Show_Model
// is the exception and goes through Latin-1.
QString Q(const std::string& Text) { return QString::fromStdString(Text); }

} // namespace

// ---------------------------------------------------------------------------
// Entry dialog

TNew_Watchpoint::TNew_Watchpoint(TNew_Watchpoint_Model& Model, TUser_Dialogs& Dialogs,
                                 QWidget* Parent)
    : QDialog(Parent), _Model(Model), _Dialogs(Dialogs) {
    setObjectName("New_Watchpoint");
    setWindowTitle("Create Memory Watchpoint");
    auto* Fields = new QGridLayout;
    Address_Label = new QLabel("Address:");
    Address_Edit = new QLineEdit;
    Address_Edit->setObjectName("Address_Edit");
    // Each edit of the address field is checked by the model's Check, so the field's rules live in
    // TNew_Watchpoint_Model. Text the validator rejects makes the field emit inputRejected, which
    // is answered with a beep further down.
    _Validator = new TField_Validator(
        [this](const std::string& Text) { return _Model.Check(Text); }, true, Address_Edit);
    Address_Edit->setValidator(_Validator);
    Address_Label->setBuddy(Address_Edit);
    Size_Label = new QLabel("Size:");
    Size_Spin = new QSpinBox;
    Size_Spin->setObjectName("Size_Spin");
    // The lowest size is 1, so a zero-length watch cannot be entered.
    Size_Spin->setRange(1, std::numeric_limits<int32_t>::max());
    Size_Label->setBuddy(Size_Spin);
    Fields->addWidget(Address_Label, 0, 0);
    Fields->addWidget(Address_Edit, 0, 1);
    Fields->addWidget(Size_Label, 1, 0);
    Fields->addWidget(Size_Spin, 1, 1);

    Type_Group = new QGroupBox("Type");
    auto* Type_Layout = new QHBoxLayout(Type_Group);
    Read_Box = new QCheckBox("Read");
    Write_Box = new QCheckBox("Write");
    // This is only the starting state. Show_Model sets both boxes from the model before each run.
    Write_Box->setChecked(true);
    Type_Layout->addWidget(Read_Box);
    Type_Layout->addWidget(Write_Box);

    _Buttons = OK_Cancel_Help(this, _Dialogs,
                              "Type the address, port or register to watch and choose the kinds "
                              "of access that stop the program. Numbers are read in the memory "
                              "view's radix.");
    auto* Layout = new QVBoxLayout(this);
    Layout->addLayout(Fields);
    Layout->addWidget(Type_Group);
    Layout->addWidget(_Buttons);

    // Every field's change signal ends in Fields_Changed, which copies the widgets into the model
    // and asks the model whether OK may be pressed.
    connect(Address_Edit, &QLineEdit::inputRejected, this, [this] { _Dialogs.Beep(); });
    connect(Address_Edit, &QLineEdit::textChanged, this, [this] { Fields_Changed(); });
    connect(Size_Spin, &QSpinBox::valueChanged, this, [this] { Fields_Changed(); });
    connect(Read_Box, &QCheckBox::toggled, this, [this] { Fields_Changed(); });
    connect(Write_Box, &QCheckBox::toggled, this, [this] { Fields_Changed(); });
    // OK stays off until the first Fields_Changed, which Show_Model runs once every field holds
    // the prepared values.
    OK_Button()->setEnabled(false);
}

QPushButton* TNew_Watchpoint::OK_Button() const { return _Buttons->button(QDialogButtonBox::Ok); }

void TNew_Watchpoint::Show_Model() {
    _Showing = true;
    setWindowTitle(Q(_Model.Title));
    Address_Label->setText(Q(_Model.Label));
    // Normalising is turned off only for the Register kind. Memory and port entries keep it on.
    _Validator->Set_Normalise(_Model.Kind != tBreakpoint_Kind::Register);
    // The model keeps the field as raw bytes, filled by Field_Bytes in Fields_Changed, so they are
    // shown through Latin-1 rather than through Q.
    Address_Edit->setText(QString::fromLatin1(_Model.Text));
    Address_Edit->setEnabled(_Model.Address_Editable);
    Size_Spin->setValue(_Model.Size);
    Size_Spin->setEnabled(_Model.Size_Editable);
    Size_Label->setVisible(_Model.Size_Shown);
    Size_Spin->setVisible(_Model.Size_Shown);
    Type_Group->setVisible(_Model.Type_Shown);
    Read_Box->setText(Q(_Model.Read_Caption));
    Write_Box->setText(Q(_Model.Write_Caption));
    Read_Box->setChecked(_Model.Read);
    Write_Box->setChecked(_Model.Write);
    _Showing = false;
    // With every widget now holding the model's values, this single call syncs the model and sets
    // the OK button once.
    Fields_Changed();
    Address_Edit->setFocus();
    adjustSize();
}

void TNew_Watchpoint::Fields_Changed() {
    if (_Showing)
        return;
    // The bool that Field_Bytes returns is not used here. The model's OK_Enabled decides whether
    // the text is acceptable.
    Field_Bytes(Address_Edit->text(), _Model.Text);
    _Model.Size = Size_Spin->value();
    _Model.Read = Read_Box->isChecked();
    _Model.Write = Write_Box->isChecked();
    OK_Button()->setEnabled(_Model.OK_Enabled());
}

// ---------------------------------------------------------------------------
// List dialog

TMemory_Watchpoints_Dialog::TMemory_Watchpoints_Dialog(TWatchpoint_List_Model& Model,
                                                       TUser_Dialogs& Dialogs, QWidget* Parent)
    : QDialog(Parent), _Model(Model), _Dialogs(Dialogs) {
    setObjectName("Memory_Watchpoints_Dialog");
    setWindowTitle("Memory watchpoints");
    // The grid starts with one row of three columns. Fill_Grid never shrinks it below one row.
    Grid = new QTableWidget(1, 3);
    Grid->setObjectName("Grid");
    Grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    Grid->setSelectionMode(QAbstractItemView::SingleSelection);
    Grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Grid->setShowGrid(false);
    Grid->verticalHeader()->hide();
    Grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    Grid->setContextMenuPolicy(Qt::CustomContextMenu);
    // The filter turns Return, Enter and Insert on the grid into the Add command.
    Grid->installEventFilter(this);

    Popup = new QMenu(this);
    Delete1 = Popup->addAction("&Delete", this, [this] { Delete1Click(); });
    Delete1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_D));
    DeleteAll1 = Popup->addAction("De&lete All", this, [this] { DeleteAll1Click(); });
    Properties1 = Popup->addAction("&Properties...", this, [this] { Properties1Click(); });
    Properties1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_E));
    Add1 = Popup->addAction("&Add...", this, [this] { Add1Click(); });
    // Delete and Properties are also added to the grid with a widget shortcut context. This lets
    // Ctrl+D and Ctrl+E work while the grid has focus and the popup is closed.
    for (QAction* A : {Delete1, Properties1}) {
        A->setShortcutContext(Qt::WidgetShortcut);
        Grid->addAction(A);
    }
    // The position this signal gives is in viewport coordinates, so it is mapped to global
    // coordinates through the viewport rather than the grid.
    connect(Grid, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& At) { Popup->popup(Grid->viewport()->mapToGlobal(At)); });

    auto* Layout = new QVBoxLayout(this);
    Layout->addWidget(Grid);
    Layout->addWidget(OK_Cancel_Help(this, _Dialogs,
                                     "The list shows what is set. Use the popup menu (right "
                                     "button) to add entries, change their access and delete "
                                     "them; changes take effect at once."));
    resize(360, 240);
}

void TMemory_Watchpoints_Dialog::Set_Data(tBreakpoint_Kind Kind) {
    // Open must run first, because the title, headers and rows below all come from the model.
    _Model.Open(Kind);
    setWindowTitle(Q(_Model.Title));
    Grid->setHorizontalHeaderLabels({Q(_Model.Headers[0]), Q(_Model.Headers[1]), Q(_Model.Headers[2])});
    Fill_Grid();
    // Row 0 always exists here, because Fill_Grid keeps at least one row.
    Grid->setCurrentCell(0, 0);
}

// Rebuilds every item from _Model.Rows, so the grid shows whatever the model holds after each
// command.
void TMemory_Watchpoints_Dialog::Fill_Grid() {
    const int Rows = static_cast<int>(_Model.Rows.size());
    // With no entries one empty row remains.
    Grid->setRowCount(Rows == 0 ? 1 : Rows);
    for (int R = 0; R < Grid->rowCount(); ++R)
        for (int C = 0; C < 3; ++C) {
            // Rows past the model's entries get empty text. Only the single placeholder row of an
            // empty list reaches this case.
            const QString Text = R < Rows ? Q(_Model.Rows[static_cast<size_t>(R)][static_cast<size_t>(C)]) : QString();
            Grid->setItem(R, C, new QTableWidgetItem(Text));
        }
    Spread_Columns();
}

void TMemory_Watchpoints_Dialog::Spread_Columns() {
    // Splits the viewport evenly into three columns, with a floor of 10 pixels each. For example,
    // a 300-pixel viewport gives 98 per column, while a 30-pixel one gives 8, which is raised to
    // 10.
    const int Width = Grid->viewport()->width() / 3 - 2;
    for (int C = 0; C < 3; ++C)
        Grid->setColumnWidth(C, Width > 10 ? Width : 10);
}

void TMemory_Watchpoints_Dialog::resizeEvent(QResizeEvent* Event) {
    QDialog::resizeEvent(Event);
    // Called after the base handler so that the viewport already has its new width.
    Spread_Columns();
}

bool TMemory_Watchpoints_Dialog::eventFilter(QObject* Watched, QEvent* Event) {
    if (Watched == Grid && Event->type() == QEvent::KeyPress) {
        const int Key = static_cast<QKeyEvent*>(Event)->key();
        if (Key == Qt::Key_Return || Key == Qt::Key_Enter || Key == Qt::Key_Insert) {
            Add1Click();
            // Returning true consumes the key, so the grid does not handle it as well.
            return true;
        }
    }
    return QDialog::eventFilter(Watched, Event);
}

void TMemory_Watchpoints_Dialog::Delete1Click() {
    const int Row = Grid->currentRow();
    // A negative row means nothing is selected.
    if (Row < 0)
        return;
    _Model.Delete(static_cast<size_t>(Row));
    Fill_Grid();
    // The selection stays on the row that took the deleted one's place, or moves to the new last
    // row. For example, deleting row 2 of 3 leaves 2 rows and selects row 1.
    Grid->setCurrentCell(std::min(Row, Grid->rowCount() - 1), 0);
}

void TMemory_Watchpoints_Dialog::DeleteAll1Click() {
    // Nothing is deleted unless the user answers Yes.
    if (_Dialogs.Ask("Delete all", _Model.Delete_All_Question(), tQuestion_Buttons::Yes_No) !=
        tAnswer::Yes)
        return;
    _Model.Delete_All();
    Fill_Grid();
}

void TMemory_Watchpoints_Dialog::Properties1Click() {
    const int Row = Grid->currentRow();
    // Checking Entry_Count excludes the empty placeholder row of an empty list.
    if (Row < 0 || static_cast<size_t>(Row) >= _Model.Entry_Count())
        return;
    if (Properties_Command)
        Properties_Command(static_cast<size_t>(Row));
    // The model rewrites the row's text after the entry dialog, which may have changed the entry's
    // access.
    _Model.Rewrite(static_cast<size_t>(Row));
    Fill_Grid();
    Grid->setCurrentCell(Row, 0);
}

void TMemory_Watchpoints_Dialog::Add1Click() {
    // The count taken before the command lets After_Add tell whether an entry was added.
    const size_t Before = _Model.Entry_Count();
    if (Add_Command)
        Add_Command();
    _Model.After_Add(Before);
    Fill_Grid();
    // The last row is selected after the refill.
    Grid->setCurrentCell(Grid->rowCount() - 1, 0);
}

// ---------------------------------------------------------------------------
// Commands

TBreakpoint_Commands::TBreakpoint_Commands(TVUX32_Host& Host, QWidget* Parent)
    : Lists(Host), Entry_Model(Lists), List_Model(Lists), _Host(Host) {
    // Both dialogs are made once and reused, and the destructor deletes them. The models they are
    // given are built on Lists, which is declared before them and so is constructed first.
    Entry_Dialog = new TNew_Watchpoint(Entry_Model, Host.Dialogs, Parent);
    List_Dialog = new TMemory_Watchpoints_Dialog(List_Model, Host.Dialogs, Parent);
    // Maps the list being shown to its add command: Memory and Register lists add watchpoints,
    // Execution and Port lists add breakpoints.
    List_Dialog->Add_Command = [this] {
        switch (List_Model.Kind) {
        case tBreakpoint_Kind::Memory: Add_Watchpoint(true); break;
        case tBreakpoint_Kind::Execution: Add_Breakpoint(false); break;
        case tBreakpoint_Kind::Register: Add_Watchpoint(false); break;
        case tBreakpoint_Kind::Port: Add_Breakpoint(true); break;
        }
    };
    List_Dialog->Properties_Command = [this](size_t Row) { Change_Properties(Row); };
}

TBreakpoint_Commands::~TBreakpoint_Commands() {
    delete List_Dialog;
    delete Entry_Dialog;
}

void TBreakpoint_Commands::Add_Breakpoint(bool Port) {
    // Without a master CPU the command does nothing and shows no message.
    if (_Host.Registry.Master_CPU == nullptr)
        return;
    Entry_Model.Prepare_Add(Port ? tBreakpoint_Kind::Port : tBreakpoint_Kind::Execution,
                            _Host.Display.Number_Base());
    Run_Entry();
}

void TBreakpoint_Commands::Add_Watchpoint(bool Memory) {
    // A memory watchpoint needs a memory component, and a register watchpoint needs the master
    // CPU.
    if (Memory ? !Lists.Have_Memory_Component() : _Host.Registry.Master_CPU == nullptr)
        return;
    Entry_Model.Prepare_Add(Memory ? tBreakpoint_Kind::Memory : tBreakpoint_Kind::Register,
                            _Host.Display.Number_Base(), _Host.Display.Checked_Number_Size());
    Run_Entry();
}

void TBreakpoint_Commands::Run_Entry() {
    // Show_Model loads the prepared model into the fields before the modal loop starts.
    Entry_Dialog->Show_Model();
    if (Entry_Dialog->exec() != QDialog::Accepted)
        return;
    int64_t Address = 0;
    // The entry is added only when the model accepts it, and Accept also yields the address to
    // add. Cancelling the dialog leaves the lists unchanged.
    if (Entry_Model.Accept(Address))
        Lists.Add(Entry_Model.Kind, Address, Entry_Model.Size, Entry_Model.Access());
}

void TBreakpoint_Commands::Change_Properties(size_t Row) {
    // The kind comes from the list model, because this runs from the list dialog's Properties
    // command.
    const tBreakpoint_Kind Kind = List_Model.Kind;
    const std::vector<TBreakpoint_Entry>& L = Lists.List(Kind);
    // An execution breakpoint has nothing to change.
    if (Row >= L.size() || Kind == tBreakpoint_Kind::Execution)
        return;
    Entry_Model.Prepare_Properties(Kind, L[Row], Lists.First_Column(Kind, L[Row]));
    Entry_Dialog->Show_Model();
    const bool OK = Entry_Dialog->exec() == QDialog::Accepted;
    // Only the access kinds are written back, so the address that Accept yields is not used.
    int64_t Unused = 0;
    if (OK && Entry_Model.Accept(Unused))
        Lists.Change_Access(Kind, Row, Entry_Model.Access());
}

void TBreakpoint_Commands::Show_List(tBreakpoint_Kind Kind) {
    // The memory list opens without a master CPU, while every other list needs one.
    if (Kind != tBreakpoint_Kind::Memory && _Host.Registry.Master_CPU == nullptr)
        return;
    List_Dialog->Set_Data(Kind);
    List_Dialog->exec();
}
