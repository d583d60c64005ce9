// The connection manager, the configuration dialog and the conditions dialog.
#include "host/gui/Component_Dialogs.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include "host/core/Component_Registry.h"
#include "host/gui/Dialog_Buttons.h"
#include "host/memory_view/Memory_Dialogs.h"

namespace {

// Converts a model string to a QString, reading its bytes as UTF-8.
QString Q(const std::string& Text) { return QString::fromStdString(Text); }

const char Connections_Help[] =
    "Components: every loaded component. Inputs are the components this one listens to, "
    "outputs those it talks to (a CPU reads and writes memory through its outputs). Add... "
    "links the chosen components on both sides; Delete (or the Delete key) unlinks the "
    "selected one.";
const char Add_Help[] = "Choose the components to link; several may be selected.";
const char Configure_Help[] =
    "Latencies are in nanoseconds, the CPU clock in kHz (0 runs unpaced). A memory answers "
    "from the low to the high address, written in the memory view's radix. An input signal "
    "box sets the signal to its active level. Only what you change is applied.";
const char Conditions_Help[] =
    "A checked condition stops the emulation when it occurs. Changes take effect at once.";

// A page holding a column of check boxes that scrolls when it is long.
QVBoxLayout* Scrolling_Column(QTabWidget* Pages, const QString& Caption) {
    auto* Scroll = new QScrollArea;
    Scroll->setWidgetResizable(true);
    auto* Column = new QWidget;
    auto* Layout = new QVBoxLayout(Column);
    Layout->setContentsMargins(8, 4, 8, 4);
    Layout->setSpacing(4);
    Scroll->setWidget(Column);
    Pages->addTab(Scroll, Caption);
    return Layout;
}

// The range is set before the value. A QSpinBox starts with the range 0 to 99, so setting a
// latency of 500 first would clamp it to 99.
QSpinBox* Spin(int Value, int Maximum, const char* Name, QWidget* Parent) {
    auto* S = new QSpinBox(Parent);
    S->setObjectName(QString::fromLatin1(Name));
    S->setRange(0, Maximum);
    S->setValue(Value);
    return S;
}

} // namespace

// ---------------------------------------------------------------------------
// Component Connection Manager

TConnection_Manager_Dialog::TConnection_Manager_Dialog(TConnection_Manager_Model& Model,
                                                       TUser_Dialogs& Dialogs, QWidget* Parent)
    : QDialog(Parent), _Model(Model), _Dialogs(Dialogs) {
    setWindowTitle("Component Connection Manager");
    auto* Top = new QVBoxLayout(this);
    auto* Row = new QHBoxLayout;
    Top->addLayout(Row);
    auto* Left = new QVBoxLayout;
    Left->addWidget(new QLabel("Components:"));
    Components_List = new QListWidget;
    Components_List->setObjectName("Components_List");
    Left->addWidget(Components_List);
    Row->addLayout(Left);

    auto* Panel = new QFrame;
    Panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    auto* Grid = new QGridLayout(Panel);
    Row->addWidget(Panel, 1);
    // Builds one side's caption, list, Delete button and Add button, each spanning two grid
    // columns. Delete starts disabled, and Show_Links enables it when a link is selected. Each
    // list gets this dialog as its event filter, for the Delete key.
    auto Side_Column = [&](int Column, const char* Caption, const char* Name, QListWidget*& List,
                           QPushButton*& Delete_Button, QPushButton*& Add_Button) {
        Grid->addWidget(new QLabel(Caption), 0, Column, 1, 2);
        List = new QListWidget;
        List->setObjectName(QString::fromLatin1(Name) + "_List");
        List->installEventFilter(this);
        Grid->addWidget(List, 1, Column, 1, 2);
        Delete_Button = new QPushButton("Delete");
        Delete_Button->setObjectName(QString::fromLatin1(Name) + "_Delete");
        Delete_Button->setEnabled(false);
        Add_Button = new QPushButton("Add...");
        Add_Button->setObjectName(QString::fromLatin1(Name) + "_Add");
        Grid->addWidget(Delete_Button, 2, Column);
        Grid->addWidget(Add_Button, 2, Column + 1);
    };
    Side_Column(0, "Inputs:", "Inputs", Inputs_List, Inputs_Delete, Inputs_Add);
    Side_Column(2, "Outputs:", "Outputs", Outputs_List, Outputs_Delete, Outputs_Add);
    Top->addWidget(OK_Cancel_Help(this, _Dialogs, Connections_Help, false));

    for (const tComponent_Row& R : _Model.Components())
        Components_List->addItem(Q(R.Name));
    // The selection is set before the currentRowChanged connection below is made, so this first
    // row does not call Select.
    Components_List->setCurrentRow(_Model.Selected());
    connect(Components_List, &QListWidget::currentRowChanged, this, [this](int Row) {
        // The _Showing guard ignores row changes that Show_Links causes while it refills the
        // lists.
        if (_Showing) return;
        _Model.Select(Row);
        Show_Links();
    });
    for (tLink_Side Side : {tLink_Side::Inputs, tLink_Side::Outputs}) {
        connect(List_Of(Side), &QListWidget::currentRowChanged, this, [this, Side](int Row) {
            if (_Showing) return;
            _Model.Select_Link(Side, Row);
            // Picking a link lets the model decide whether that side's Delete button is enabled.
            Delete_Of(Side)->setEnabled(_Model.Delete_Enabled(Side));
        });
        connect(Delete_Of(Side), &QPushButton::clicked, this, [this, Side] { Delete(Side); });
    }
    connect(Inputs_Add, &QPushButton::clicked, this, [this] { Add(tLink_Side::Inputs); });
    connect(Outputs_Add, &QPushButton::clicked, this, [this] { Add(tLink_Side::Outputs); });
    // Fills both link lists for the initially selected component.
    Show_Links();
}

QListWidget* TConnection_Manager_Dialog::List_Of(tLink_Side Side) const {
    return Side == tLink_Side::Inputs ? Inputs_List : Outputs_List;
}

QPushButton* TConnection_Manager_Dialog::Delete_Of(tLink_Side Side) const {
    return Side == tLink_Side::Inputs ? Inputs_Delete : Outputs_Delete;
}

void TConnection_Manager_Dialog::Show_Links() {
    // clear(), addItem and setCurrentRow all emit currentRowChanged, and clear() does so with row
    // -1. The flag keeps those passing rows from reaching Select_Link.
    _Showing = true;
    for (tLink_Side Side : {tLink_Side::Inputs, tLink_Side::Outputs}) {
        QListWidget* List = List_Of(Side);
        List->clear();
        for (const tComponent_Row& R : _Model.Links(Side))
            List->addItem(Q(R.Name));
        List->setCurrentRow(_Model.Selected_Link(Side));
        Delete_Of(Side)->setEnabled(_Model.Delete_Enabled(Side));
    }
    // Links can be added only while a component is selected.
    const bool Have = _Model.Selected_Component() != nullptr;
    Inputs_Add->setEnabled(Have);
    Outputs_Add->setEnabled(Have);
    _Showing = false;
}

void TConnection_Manager_Dialog::Add(tLink_Side Side) {
    QPointer<TAdd_Component_Dialog> Dialog =
        new TAdd_Component_Dialog(_Model.Add_Candidates(Side), _Dialogs, this);
    const bool OK = Dialog->exec() == QDialog::Accepted;
    // The dialog may have been destroyed while exec ran its event loop. In that case nothing is
    // added.
    if (Dialog == nullptr) return;
    // The choice is read before the dialog is deleted.
    const std::vector<TComponent*> Chosen = Dialog->Chosen();
    delete Dialog;
    if (OK && !Chosen.empty()) {
        _Model.Add(Side, Chosen);
        Show_Links();
    }
}

void TConnection_Manager_Dialog::Delete(tLink_Side Side) {
    // The Delete key reaches this method even while the button is disabled, so the model is asked
    // again.
    if (!_Model.Delete_Enabled(Side)) return;
    _Model.Delete(Side);
    Show_Links();
}

bool TConnection_Manager_Dialog::eventFilter(QObject* Watched, QEvent* Event) {
    // Only the Delete key on one of the two link lists is consumed. Every other event goes to the
    // base class.
    if (Event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(Event)->key() == Qt::Key_Delete) {
        if (Watched == Inputs_List) {
            Delete(tLink_Side::Inputs);
            return true;
        }
        if (Watched == Outputs_List) {
            Delete(tLink_Side::Outputs);
            return true;
        }
    }
    return QDialog::eventFilter(Watched, Event);
}

// ---------------------------------------------------------------------------
// Add a component

TAdd_Component_Dialog::TAdd_Component_Dialog(const std::vector<tComponent_Row>& Candidates,
                                             TUser_Dialogs& Dialogs, QWidget* Parent)
    : QDialog(Parent), _Candidates(Candidates) {
    setWindowTitle("Add a component");
    auto* Layout = new QVBoxLayout(this);
    List = new QListWidget;
    List->setObjectName("Add_List");
    // MultiSelection lets clicks toggle rows on and off without Ctrl.
    List->setSelectionMode(QAbstractItemView::MultiSelection);
    for (const tComponent_Row& R : _Candidates)
        List->addItem(Q(R.Name));
    Layout->addWidget(List);
    _Buttons = OK_Cancel_Help(this, Dialogs, Add_Help);
    Layout->addWidget(_Buttons);
    OK_Button()->setEnabled(false);
    // OK is enabled while at least one row is selected.
    connect(List, &QListWidget::itemSelectionChanged, this,
            [this] { OK_Button()->setEnabled(!List->selectedItems().isEmpty()); });
}

QPushButton* TAdd_Component_Dialog::OK_Button() const {
    return _Buttons->button(QDialogButtonBox::Ok);
}

std::vector<TComponent*> TAdd_Component_Dialog::Chosen() const {
    std::vector<TComponent*> Result;
    // The rows were added in candidate order, so a row's index is its candidate's index. The bound
    // check keeps the lookup inside _Candidates.
    for (int I = 0; I < List->count(); ++I)
        if (List->item(I)->isSelected() && static_cast<size_t>(I) < _Candidates.size())
            Result.push_back(_Candidates[static_cast<size_t>(I)].Component);
    return Result;
}

// ---------------------------------------------------------------------------
// Configure component

TConfigure_Dialog::TConfigure_Dialog(TConfigure_Model& Model, TUser_Dialogs& Dialogs,
                                     QWidget* Parent)
    : QDialog(Parent), _Model(Model) {
    setWindowTitle("Configure component");
    auto* Layout = new QVBoxLayout(this);
    Pages = new QTabWidget;
    Layout->addWidget(Pages);

    auto* Attributes = new QWidget;
    auto* Column = new QVBoxLayout(Attributes);
    auto* Latency = new QGroupBox("Latency");
    auto* Latency_Grid = new QGridLayout(Latency);
    // Both spins start from the model and allow 0 up to Max_Latency_ns.
    Read_Spin = Spin(_Model.Read_Latency, Max_Latency_ns, "Read_Spin", Latency);
    Write_Spin = Spin(_Model.Write_Latency, Max_Latency_ns, "Write_Spin", Latency);
    Latency_Grid->addWidget(new QLabel("Read:"), 0, 0);
    Latency_Grid->addWidget(Read_Spin, 0, 1);
    Latency_Grid->addWidget(new QLabel("ns"), 0, 2);
    Latency_Grid->addWidget(new QLabel("Write:"), 1, 0);
    Latency_Grid->addWidget(Write_Spin, 1, 1);
    Latency_Grid->addWidget(new QLabel("ns"), 1, 2);
    Column->addWidget(Latency);

    CPU_Group = new QGroupBox("CPU");
    auto* CPU_Grid = new QGridLayout(CPU_Group);
    Clock_Spin = Spin(_Model.Clock, Max_Clock_kHz, "Clock_Spin", CPU_Group);
    Speed_Label = new QLabel(CPU_Group);
    Speed_Label->setObjectName("Speed_Label");
    // Room for the longest label, so that the dialog never has to grow while the user types.
    Speed_Label->setMinimumWidth(Speed_Label->fontMetrics().horizontalAdvance("(2147.48 GHz)"));
    CPU_Grid->addWidget(new QLabel("Clock:"), 0, 0);
    CPU_Grid->addWidget(Clock_Spin, 0, 1);
    CPU_Grid->addWidget(new QLabel("kHz"), 0, 2);
    CPU_Grid->addWidget(Speed_Label, 0, 3);
    // The CPU group is shown only for a CPU, and the memory group only for a memory.
    CPU_Group->setVisible(_Model.Is_CPU);
    Column->addWidget(CPU_Group);

    Memory_Group = new QGroupBox("Memory");
    auto* Memory_Grid = new QGridLayout(Memory_Group);
    auto Address_Edit = [&](const std::string& Text, const char* Name) {
        auto* Edit = new QLineEdit(Q(Text), Memory_Group);
        Edit->setObjectName(QString::fromLatin1(Name));
        // The validator keeps a reference to the model's Address_Field, so the model must outlive
        // the edits. Run_Configure_Dialog deletes the dialog before its model goes out of scope.
        const TNumber_Field& Field = _Model.Address_Field;
        Edit->setValidator(new TField_Validator(
            [&Field](const std::string& T) { return Field.Check(T); }, true, Edit));
        connect(Edit, &QLineEdit::inputRejected, this, [&Dialogs] { Dialogs.Beep(); });
        return Edit;
    };
    Low_Edit = Address_Edit(_Model.Low_Text, "Low_Edit");
    High_Edit = Address_Edit(_Model.High_Text, "High_Edit");
    Memory_Grid->addWidget(new QLabel("Low address:"), 0, 0);
    Memory_Grid->addWidget(Low_Edit, 0, 1);
    Memory_Grid->addWidget(new QLabel("High address:"), 1, 0);
    Memory_Grid->addWidget(High_Edit, 1, 1);
    Memory_Group->setVisible(_Model.Is_Memory);
    Column->addWidget(Memory_Group);
    Column->addStretch();
    Pages->addTab(Attributes, "Attributes");

    QVBoxLayout* Signals = Scrolling_Column(Pages, "Signals");
    for (size_t I = 0; I < _Model.Signals.size(); ++I) {
        const tSignal_Box& S = _Model.Signals[I];
        auto* Box = new QCheckBox(Q(S.Name));
        Box->setChecked(S.Checked);
        Box->setEnabled(S.Enabled);
        // Each box writes straight into its own entry of the model's Signals, found by the
        // captured index I.
        connect(Box, &QCheckBox::toggled, this,
                [this, I](bool On) { _Model.Signals[I].Checked = On; });
        Signals->addWidget(Box);
        Signal_Boxes.push_back(Box);
    }
    Signals->addStretch();
    // The Signals page is tab 1. It is hidden when the component has no signals.
    Pages->setTabVisible(1, !_Model.Signals.empty());
    Pages->setCurrentIndex(0);

    _Buttons = OK_Cancel_Help(this, Dialogs, Configure_Help);
    Layout->addWidget(_Buttons);
    // These connections are made only after Speed_Label and _Buttons exist, because Fields_Changed
    // uses both.
    for (QSpinBox* S : {Read_Spin, Write_Spin, Clock_Spin})
        connect(S, &QSpinBox::valueChanged, this, [this] { Fields_Changed(); });
    for (QLineEdit* E : {Low_Edit, High_Edit})
        connect(E, &QLineEdit::textChanged, this, [this] { Fields_Changed(); });
    // This first call sets the speed label and the OK button from the starting values.
    Fields_Changed();
}

QPushButton* TConfigure_Dialog::OK_Button() const { return _Buttons->button(QDialogButtonBox::Ok); }

void TConfigure_Dialog::Fields_Changed() {
    _Model.Read_Latency = Read_Spin->value();
    _Model.Write_Latency = Write_Spin->value();
    _Model.Clock = Clock_Spin->value();
    std::string Low, High;
    // An address whose text Field_Bytes cannot turn into bytes reaches the model as an empty
    // string.
    _Model.Low_Text = Field_Bytes(Low_Edit->text(), Low) ? Low : std::string();
    _Model.High_Text = Field_Bytes(High_Edit->text(), High) ? High : std::string();
    Speed_Label->setText(Q(_Model.Clock_Label()));
    // The model decides from every field whether OK is enabled.
    OK_Button()->setEnabled(_Model.OK_Enabled());
}

// ---------------------------------------------------------------------------
// Conditions

TConditions_Dialog::TConditions_Dialog(TConditions_Model& Model, TUser_Dialogs& Dialogs,
                                       QWidget* Parent)
    : QDialog(Parent), _Model(Model) {
    setWindowTitle("Conditions");
    resize(380, 280); // every page's tab in sight
    auto* Layout = new QVBoxLayout(this);
    Pages = new QTabWidget;
    Layout->addWidget(Pages);
    // Kinds, Captions and Boxes are parallel arrays of three. Page P's boxes and its model list
    // share the index I.
    const tCondition_Page Kinds[3] = {tCondition_Page::States, tCondition_Page::Signals,
                                      tCondition_Page::Exceptions};
    const char* Captions[3] = {"States", "Signals", "Exceptions"};
    for (size_t P = 0; P < 3; ++P) {
        QVBoxLayout* Column = Scrolling_Column(Pages, Captions[P]);
        const tCondition_Page Page = Kinds[P];
        const std::vector<tCondition_Box>& List = _Model.Boxes(Page);
        for (size_t I = 0; I < List.size(); ++I) {
            auto* Box = new QCheckBox(Q(List[I].Caption));
            Box->setChecked(List[I].Checked);
            connect(Box, &QCheckBox::toggled, this,
                    [this, Page, I](bool On) { _Model.Set_Condition(Page, I, On); });
            Column->addWidget(Box);
            Boxes[P].push_back(Box);
        }
        Column->addStretch();
    }
    auto* Errors = new QWidget;
    auto* Column = new QVBoxLayout(Errors);
    Column->setContentsMargins(8, 4, 8, 4);
    // Severities run from 0 to 2. Each one indexes both Error_Break_Captions and Error_Boxes.
    for (int32_t Severity = 0; Severity < 3; ++Severity) {
        auto* Box = new QCheckBox(Error_Break_Captions[static_cast<size_t>(Severity)]);
        Box->setChecked(_Model.Error_Break(Severity));
        connect(Box, &QCheckBox::toggled, this,
                [this, Severity](bool On) { _Model.Set_Error_Break(Severity, On); });
        Column->addWidget(Box);
        Error_Boxes[Severity] = Box;
    }
    Column->addStretch();
    Pages->addTab(Errors, "Errors");
    Layout->addWidget(OK_Cancel_Help(this, Dialogs, Conditions_Help));
}

// ---------------------------------------------------------------------------
// Running them

void Run_Connection_Manager(TComponent_Registry& Registry, TComponent* Own, TUser_Dialogs& Dialogs,
                            QWidget* Parent) {
    // The model is built and opened on Own before the dialog, which reads it in its constructor.
    TConnection_Manager_Model Model(Registry);
    Model.Open(Own);
    QPointer<TConnection_Manager_Dialog> Dialog =
        new TConnection_Manager_Dialog(Model, Dialogs, Parent);
    Dialog->exec();
    // The dialog holds a reference to Model, so it is deleted before the model goes out of scope.
    delete Dialog;
}

bool Run_Configure_Dialog(TComponent_Registry& Registry, TComponent* C, int32_t Base,
                          TUser_Dialogs& Dialogs, QWidget* Parent) {
    TConfigure_Model Model;
    // Registry.Info_Of(C) is looked up again after the dialog closes rather than reused from here.
    Model.Open(C, Registry.Info_Of(C), Base);
    QPointer<TConfigure_Dialog> Dialog = new TConfigure_Dialog(Model, Dialogs, Parent);
    const bool OK = Dialog->exec() == QDialog::Accepted;
    delete Dialog;
    // The dialog let events run: the component may have gone meanwhile.
    if (!OK || Registry.Info_Of(C) == nullptr || !Model.OK_Enabled()) return false;
    // Returns true only when the changes were applied.
    Model.Apply(C, Registry.Info_Of(C));
    return true;
}

void Run_Conditions_Dialog(TComponent_Registry& Registry, TComponent* C, TUser_Dialogs& Dialogs,
                           QWidget* Parent) {
    TConditions_Model Model(Registry);
    Model.Open(C);
    // The conditions dialog writes to its model as each box is toggled. Nothing is applied after
    // exec returns.
    QPointer<TConditions_Dialog> Dialog = new TConditions_Dialog(Model, Dialogs, Parent);
    Dialog->exec();
    delete Dialog;
}
