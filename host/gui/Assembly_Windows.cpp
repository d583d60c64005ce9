// The "Assembly status" and "Errors" windows.
#include "host/gui/Assembly_Windows.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QString Q(const std::string& Text) { return QString::fromStdString(Text); }

// Running compares the button's text with Abort_Caption, so the caption is also the run state:
// Begin sets Abort, Wait_For_Close sets Close.
const char* const Abort_Caption = "Abort";
const char* const Close_Caption = "Close";

} // namespace

// ---------------------------------------------------------------------------
// TAssembly_Statistics

TAssembly_Statistics::TAssembly_Statistics(QWidget* Parent) : QDialog(Parent) {
    setWindowTitle("Assembly status");
    setObjectName("Assembly_Statistics");
    auto* Grid = new QGridLayout;
    // Puts the caption in column 0 and a value label in column 1, and stores that label in the
    // member passed by reference.
    auto Row = [&](int R, const char* Caption, QLabel*& Value, const char* Name,
                   const char* Initial) {
        Grid->addWidget(new QLabel(Caption), R, 0);
        Value = new QLabel(Initial);
        Value->setObjectName(Name);
        Value->setMinimumWidth(200);
        Grid->addWidget(Value, R, 1);
    };
    Row(0, "Data: ", Data_Label, "Data_Label", "0 bytes");
    Row(1, "Code:", Code_Label, "Code_Label", "0 bytes");
    Row(2, "Warnings:", Warnings_Label, "Warnings_Label", "0");
    Row(3, "Errors:", Errors_Label, "Errors_Label", "0");
    Row(4, "File:", Filename, "Filename", "");
    // A long path shows its end, where the file's own name is.
    Filename->setMinimumWidth(360);
    Abort_Button = new QPushButton(Abort_Caption);
    Abort_Button->setObjectName("Abort_Button");
    // As the default button it is pressed by Enter, both as Abort and as Close.
    Abort_Button->setDefault(true);
    connect(Abort_Button, &QPushButton::clicked, this, [this] { Abort_ButtonClick(); });
    auto* Bottom = new QHBoxLayout;
    Bottom->addStretch(1);
    Bottom->addWidget(Abort_Button);
    Bottom->addStretch(1);
    auto* Layout = new QVBoxLayout(this);
    Layout->addLayout(Grid);
    Layout->addLayout(Bottom);
    setModal(true);
}

bool TAssembly_Statistics::Running() const { return Abort_Button->text() == Abort_Caption; }

void TAssembly_Statistics::Begin() {
    Aborted = false;
    Abort_Button->setText(Abort_Caption);
    Data_Label->setText("0 bytes");
    Code_Label->setText("0 bytes");
    Warnings_Label->setText("0");
    Errors_Label->setText("0");
    Filename->clear();
    // Application modality is set before show, so no other window takes input while the source is
    // read.
    setWindowModality(Qt::ApplicationModal);
    show();
    raise();
    activateWindow();
    Abort_Button->setFocus();
}

// The labels get bare numbers, replacing the "0 bytes" text that Begin set.
void TAssembly_Statistics::Show_Totals(int64_t Code, int64_t Data) {
    Code_Label->setText(QString::number(Code));
    Data_Label->setText(QString::number(Data));
}

void TAssembly_Statistics::Wait_For_Close() {
    Abort_Button->setText(Close_Caption);
    // exec runs a local event loop and returns only when the dialog is accepted or rejected; with
    // the caption now Close, the button and Escape both end it.
    exec();
}

void TAssembly_Statistics::Show_Progress(const std::string& Data, const std::string& Code,
                                         const std::string& Warnings, const std::string& Errors,
                                         const std::string& File) {
    Data_Label->setText(Q(Data));
    Code_Label->setText(Q(Code));
    Warnings_Label->setText(Q(Warnings));
    Errors_Label->setText(Q(Errors));
    Filename->setText(Q(File));
}

// During a run the click only sets Aborted, which the assembly reads through Abort_Requested;
// after it, the click closes the dialog.
void TAssembly_Statistics::Abort_ButtonClick() {
    if (Running())
        Aborted = true;
    else
        accept();
}

void TAssembly_Statistics::reject() {
    // Escape and the close box are held back during a run, so the window cannot vanish while the
    // assembly still writes to its labels.
    if (Running())
        Aborted = true;
    else
        QDialog::reject();
}

// ---------------------------------------------------------------------------
// TError_Dialog

TError_Dialog::TError_Dialog(QWidget* Parent) : QDialog(Parent) {
    setWindowTitle("Errors");
    setObjectName("Error_Dialog");
    List_Box = new QListWidget;
    List_Box->setObjectName("List_Box");
    // Enter on an entry does what a double click does.
    connect(List_Box, &QListWidget::itemActivated, this,
            [this](QListWidgetItem* Item) { List_BoxDblClick(Item); });
    // Mouse events reach the viewport, not the list widget itself, so the filter goes on the
    // viewport.
    List_Box->viewport()->installEventFilter(this);
    Close_Button = new QPushButton("Close");
    Close_Button->setObjectName("Close_Button");
    connect(Close_Button, &QPushButton::clicked, this, &QDialog::close);
    auto* Bottom = new QHBoxLayout;
    Bottom->addStretch(1);
    Bottom->addWidget(Close_Button);
    auto* Layout = new QVBoxLayout(this);
    Layout->addWidget(List_Box, 1);
    Layout->addLayout(Bottom);
    resize(560, 240);
}

void TError_Dialog::Fill(const TVUX_Assembler_Status& Status) {
    List_Box->clear();
    Filenames.clear();
    Lines.clear();
    // Filenames and Lines are built in the same order as the items, so a row index looks up both.
    for (const TVUX_Assembler_Status::TEntry& E : Status.Error_List) {
        List_Box->addItem(Q(E.Text));
        Filenames.push_back(E.Information.Filename);
        Lines.push_back(E.Information.Line);
    }
    // The first entry is selected, so Enter acts on it at once.
    if (List_Box->count() > 0) List_Box->setCurrentRow(0);
}

bool TError_Dialog::eventFilter(QObject* Watched, QEvent* Event) {
    if (Event->type() != QEvent::MouseButtonDblClick || Watched != List_Box->viewport())
        return QDialog::eventFilter(Watched, Event);
    auto* Mouse = static_cast<QMouseEvent*>(Event);
    // A double click with another button is passed on to the viewport unhandled.
    if (Mouse->button() != Qt::LeftButton) return false;
    if (QListWidgetItem* Item = List_Box->itemAt(Mouse->position().toPoint())) {
        List_Box->setCurrentItem(Item);
        List_BoxDblClick(Item);
    }
    // Returning true consumes the double click, so the list's own double-click handling does not
    // also run.
    return true;
}

void TError_Dialog::List_BoxDblClick(QListWidgetItem* Item) {
    const int Row = List_Box->row(Item);
    // A row outside the stored entries, or no On_Select set, does nothing.
    if (Row < 0 || static_cast<size_t>(Row) >= Filenames.size() || !On_Select) return;
    On_Select(Filenames[static_cast<size_t>(Row)], Lines[static_cast<size_t>(Row)]);
}

void TAssembly_Window_Pair::Show_Errors(const TVUX_Assembler_Status& Status) {
    _Errors.Fill(Status);
    // Unlike the status window, the error list is shown without exec, so this returns at once and
    // the list stays open beside the editor.
    _Errors.show();
    _Errors.raise();
    _Errors.activateWindow();
}
