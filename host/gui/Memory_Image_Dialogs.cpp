// The dump and load dialogs: every edit goes to the model, and the texts it derives (count,
// end, start, count label) and OK's state are read back after each change.
#include "host/gui/Memory_Image_Dialogs.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

#include "host/core/User_Dialogs.h"

namespace {

// Latin-1 gives one character per byte, so the model's texts appear byte for byte.
QString Q(const std::string& Text) { return QString::fromLatin1(Text); }

// Text of a field as the model takes it; a character without a byte empties it.
std::string Bytes_Of(const QString& Text) {
    // If Field_Bytes fails, the model sees an empty field, never a partly converted one.
    std::string Bytes;
    if (!Field_Bytes(Text, Bytes)) Bytes.clear();
    return Bytes;
}

// Sets a field's text unless it already shows it (so the cursor stays where it was).
void Show_Text(QLineEdit* Edit, const std::string& Text) {
    if (Edit->text() != Q(Text)) Edit->setText(Q(Text));
}

// The validator's lambda holds Field by reference. Here fields are members of the model, which
// outlives the dialog because the Run functions delete the dialog before returning.
QLineEdit* Number_Edit(const std::string& Text, const TNumber_Field& Field, const char* Name,
                       QWidget* Parent) {
    auto* Edit = new QLineEdit(Q(Text), Parent);
    Edit->setObjectName(QString::fromLatin1(Name));
    Edit->setValidator(new TField_Validator(
        [&Field](const std::string& T) { return Field.Check(T); }, true, Edit));
    return Edit;
}

TMemory_View_Hooks Hooks_Of(TUser_Dialogs& Dialogs) {
    TMemory_View_Hooks Hooks;
    // Both hooks capture Dialogs by reference, so they are valid only while that object lives.
    Hooks.Beep = [&Dialogs] { Dialogs.Beep(); };
    Hooks.Message = [&Dialogs](const std::string& Text) { Dialogs.Show_Message(Text); };
    return Hooks;
}

} // namespace

// --- Dump memory contents --------------------------------------------------

TDump_Memory_Dialog::TDump_Memory_Dialog(TDump_Model& Model, TUser_Dialogs& Dialogs,
                                         const TMemory_View_Hooks& Hooks, QWidget* Parent)
    : TMemory_Dialog(QStringLiteral("Dump memory contents"), QStringLiteral("Cancel"),
                     QStringLiteral("Writes the bytes from the starting to the ending address to "
                                    "the file. A file named *.ent gets an entry file (an EN line, "
                                    "then lines of up to 16 hexadecimal bytes); any other name "
                                    "gets the bytes alone. Addresses are in the memory view's "
                                    "radix, the number of bytes in decimal."),
                     Hooks, Parent),
      _Model(Model), _Dialogs(Dialogs) {
    auto* Grid = new QGridLayout(this);
    Grid->addWidget(new QLabel(QStringLiteral("Dump file name:")), 0, 0);
    File_Edit = new QLineEdit(QString::fromStdString(_Model.File_Name), this);
    File_Edit->setObjectName(QStringLiteral("File_Edit"));
    Grid->addWidget(File_Edit, 0, 1);
    Browse_Button = new QPushButton(QStringLiteral("Browse..."), this);
    Browse_Button->setObjectName(QStringLiteral("Browse_Button"));
    Grid->addWidget(Browse_Button, 0, 2);
    Grid->addWidget(new QLabel(QStringLiteral("Starting address:")), 1, 0);
    Start_Edit = Number_Edit(_Model.Start_Text, _Model.Address_Field, "Start_Edit", this);
    Grid->addWidget(Start_Edit, 1, 1);
    Grid->addWidget(new QLabel(QStringLiteral("Ending address:")), 2, 0);
    End_Edit = Number_Edit(_Model.End_Text, _Model.Address_Field, "End_Edit", this);
    Grid->addWidget(End_Edit, 2, 1);
    Grid->addWidget(new QLabel(QStringLiteral("Number of bytes:")), 3, 0);
    Count_Edit = Number_Edit(_Model.Count_Text, _Model.Count_Field, "Count_Edit", this);
    Grid->addWidget(Count_Edit, 3, 1);
    Grid->addWidget(Buttons(), 4, 0, 1, 3);

    // Only the number fields beep on refused input; the file name is free text.
    for (QLineEdit* Edit : {Start_Edit, End_Edit, Count_Edit}) Beep_On_Refusal(Edit);
    // Each edit tells the model what changed; the texts the model derives follow.
    connect(File_Edit, &QLineEdit::textChanged, this, [this](const QString& Text) {
        // No _Showing check is needed here because Show_Model never writes File_Edit.
        _Model.Set_File_Name(Text.toStdString());
        Show_Model();
    });
    connect(Start_Edit, &QLineEdit::textChanged, this,
            [this](const QString& Text) { Field_Changed(&TDump_Model::Set_Start, Text); });
    connect(End_Edit, &QLineEdit::textChanged, this,
            [this](const QString& Text) { Field_Changed(&TDump_Model::Set_End, Text); });
    connect(Count_Edit, &QLineEdit::textChanged, this,
            [this](const QString& Text) { Field_Changed(&TDump_Model::Set_Count, Text); });
    connect(Browse_Button, &QPushButton::clicked, this, [this] {
        // Setting the field's text raises textChanged, which passes the chosen name on to the
        // model.
        const std::string File =
            _Dialogs.Save_File_Name(Dump_Browse_Title, Dump_Browse_Filter, "dmp");
        if (!File.empty()) File_Edit->setText(QString::fromStdString(File));
    });
    Show_Model();
}

void TDump_Memory_Dialog::Field_Changed(void (TDump_Model::*Set)(const std::string&),
                                        const QString& Text) {
    // Show_Model's setText raises textChanged. Without this guard the model's own text would be
    // sent back into it, recursing.
    if (_Showing) return;
    (_Model.*Set)(Bytes_Of(Text));
    Show_Model();
}

// All three number fields are written, since one change can alter the others' derived texts.
void TDump_Memory_Dialog::Show_Model() {
    _Showing = true;
    Show_Text(Start_Edit, _Model.Start_Text);
    Show_Text(End_Edit, _Model.End_Text);
    Show_Text(Count_Edit, _Model.Count_Text);
    _Showing = false;
    // OK follows the model after every change, so it cannot be pressed while the model rejects the
    // entry.
    OK_Button()->setEnabled(_Model.OK_Enabled());
}

// --- Load memory image -----------------------------------------------------

TLoad_Memory_Dialog::TLoad_Memory_Dialog(TLoad_Model& Model, TUser_Dialogs& Dialogs,
                                         const TMemory_View_Hooks& Hooks, QWidget* Parent)
    : TMemory_Dialog(QStringLiteral("Load memory image"), QStringLiteral("Cancel"),
                     QStringLiteral("Loads the file into memory from the starting address (in "
                                    "the memory view's radix). A file named *.ent is an entry "
                                    "file: its bytes are stored one after another and its EN "
                                    "address becomes the CPU's program counter. Any other file "
                                    "is loaded byte for byte and must fit the memory."),
                     Hooks, Parent),
      _Model(Model), _Dialogs(Dialogs) {
    auto* Grid = new QGridLayout(this);
    Grid->addWidget(new QLabel(QStringLiteral("Dump file name:")), 0, 0);
    File_Edit = new QLineEdit(QString::fromStdString(_Model.File_Name), this);
    File_Edit->setObjectName(QStringLiteral("File_Edit"));
    Grid->addWidget(File_Edit, 0, 1);
    Browse_Button = new QPushButton(QStringLiteral("Browse..."), this);
    Browse_Button->setObjectName(QStringLiteral("Browse_Button"));
    Grid->addWidget(Browse_Button, 0, 2);
    Grid->addWidget(new QLabel(QStringLiteral("Starting address:")), 1, 0);
    Start_Edit = Number_Edit(_Model.Start_Text, _Model.Address_Field, "Start_Edit", this);
    Grid->addWidget(Start_Edit, 1, 1);
    Grid->addWidget(new QLabel(QStringLiteral("Number of bytes:")), 2, 0);
    // The byte count is read-only here, shown from the model's Count_Label.
    Count_Label = new QLabel(Q(_Model.Count_Label), this);
    Count_Label->setObjectName(QStringLiteral("Count_Label"));
    Grid->addWidget(Count_Label, 2, 1);
    Grid->addWidget(Buttons(), 3, 0, 1, 3);

    Beep_On_Refusal(Start_Edit);
    connect(File_Edit, &QLineEdit::textChanged, this, [this](const QString& Text) {
        // Unlike the dump dialog, this lambda checks _Showing even though Show_Model never writes
        // File_Edit.
        if (_Showing) return;
        _Model.Set_File_Name(Text.toStdString());
        Show_Model();
    });
    connect(Start_Edit, &QLineEdit::textChanged, this, [this](const QString& Text) {
        if (_Showing) return;
        // As in the dump dialog, a character that has no byte empties the start field for the
        // model.
        _Model.Set_Start(Bytes_Of(Text));
        Show_Model();
    });
    connect(Browse_Button, &QPushButton::clicked, this, [this] {
        const std::string File =
            _Dialogs.Open_File_Name(Load_Browse_Title, Load_Browse_Filter, "dmp");
        if (!File.empty()) File_Edit->setText(QString::fromStdString(File));
    });
    Show_Model();
}

void TLoad_Memory_Dialog::Show_Model() {
    _Showing = true;
    Show_Text(Start_Edit, _Model.Start_Text);
    // The label is set without comparing first, since a label has no cursor to keep.
    Count_Label->setText(Q(_Model.Count_Label));
    _Showing = false;
    OK_Button()->setEnabled(_Model.OK_Enabled());
}

// --- running them ----------------------------------------------------------

bool Run_Dump_Dialog(TDump_Model& Model, int32_t Base, TUser_Dialogs& Dialogs, QWidget* Parent) {
    // Open runs before the dialog is built, because the constructor reads the model's texts and
    // fields.
    Model.Open(Base);
    const TMemory_View_Hooks Hooks = Hooks_Of(Dialogs);
    // QPointer becomes null if the dialog is destroyed during exec, for example with its parent;
    // deleting null then does nothing.
    QPointer<TDump_Memory_Dialog> Dialog = new TDump_Memory_Dialog(Model, Dialogs, Hooks, Parent);
    const bool OK = Dialog->exec() == QDialog::Accepted;
    delete Dialog;
    // Accepting the dialog is not enough: the model must still allow OK.
    return OK && Model.OK_Enabled();
}

bool Run_Load_Dialog(TLoad_Model& Model, int32_t Base, TUser_Dialogs& Dialogs, QWidget* Parent) {
    // The same steps as Run_Dump_Dialog: Open first, then the dialog, then acceptance and
    // OK_Enabled both required.
    Model.Open(Base);
    const TMemory_View_Hooks Hooks = Hooks_Of(Dialogs);
    QPointer<TLoad_Memory_Dialog> Dialog = new TLoad_Memory_Dialog(Model, Dialogs, Hooks, Parent);
    const bool OK = Dialog->exec() == QDialog::Accepted;
    delete Dialog;
    return OK && Model.OK_Enabled();
}
