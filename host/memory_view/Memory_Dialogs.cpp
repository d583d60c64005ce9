// The memory view's dialogs. Every control change goes to the model, and OK's enabled state is
// read back from it after each change.
#include "host/memory_view/Memory_Dialogs.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

// A set Beep hook replaces the system beep.
void TMemory_View_Hooks::Do_Beep() const {
    if (Beep)
        Beep();
    else
        QApplication::beep();
}

// A set Message hook replaces the message box. The box is titled VUX32 and reads the text as
// Latin-1.
void TMemory_View_Hooks::Show_Message(const std::string& Text, QWidget* Parent) const {
    if (Message)
        Message(Text);
    else
        QMessageBox::information(Parent, QStringLiteral("VUX32"), QString::fromLatin1(Text));
}

// Turns the text into Latin-1 bytes: U+00E9 becomes byte 0xE9. A character above U+00FF fails the
// whole text, leaving only the bytes before it.
bool Field_Bytes(const QString& Text, std::string& Bytes) {
    Bytes.clear();
    for (QChar C : Text) {
        if (C.unicode() > 0xFF) return false;
        Bytes += static_cast<char>(C.unicode());
    }
    return true;
}

// Text that is not Latin-1 is refused outright. With normalising on, the input is rewritten in
// place before the check, so the edit shows the normalised form. The field's three states map onto
// Qt's Invalid, Intermediate and Acceptable.
QValidator::State TField_Validator::validate(QString& Input, int&) const {
    std::string Bytes;
    if (!Field_Bytes(Input, Bytes)) return Invalid;
    if (_Normalise) {
        Bytes = TNumber_Field::Normalised(Bytes);
        Input = QString::fromLatin1(Bytes);
    }
    switch (_Check(Bytes)) {
    case TField_State::Refused: return Invalid;
    case TField_State::Incomplete: return Intermediate;
    case TField_State::Reads: break;
    }
    return Acceptable;
}

// The spin box's range comes from the field's Minimum and Maximum, so the arrows keep to the
// values the check accepts.
TRadix_Spin_Box::TRadix_Spin_Box(const TNumber_Field& Field, QWidget* Parent)
    : QSpinBox(Parent), _Field(Field) {
    setRange(static_cast<int>(Field.Options().Minimum), static_cast<int>(Field.Options().Maximum));
}

// Same mapping as TField_Validator, but the typed text is never rewritten.
QValidator::State TRadix_Spin_Box::validate(QString& Input, int&) const {
    std::string Bytes;
    if (!Field_Bytes(Input, Bytes)) return QValidator::Invalid;
    switch (_Field.Check(Bytes)) {
    case TField_State::Refused: return QValidator::Invalid;
    case TField_State::Incomplete: return QValidator::Intermediate;
    case TField_State::Reads: break;
    }
    return QValidator::Acceptable;
}

// The buttons are OK, a Cancel under the caller's caption, and Help. Help shows Help_Text through
// the hooks; the lambda keeps its own copy of the text.
TMemory_Dialog::TMemory_Dialog(const QString& Title, const QString& Cancel_Caption,
                               const QString& Help_Text, const TMemory_View_Hooks& Hooks,
                               QWidget* Parent)
    : QDialog(Parent), _Hooks(Hooks) {
    setWindowTitle(Title);
    _Buttons = new QDialogButtonBox(this);
    _Buttons->addButton(QDialogButtonBox::Ok);
    _Buttons->addButton(Cancel_Caption, QDialogButtonBox::RejectRole);
    _Buttons->addButton(QDialogButtonBox::Help);
    connect(_Buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(_Buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(_Buttons, &QDialogButtonBox::helpRequested, this,
            [this, Help_Text] { _Hooks.Show_Message(Help_Text.toStdString(), this); });
}

QPushButton* TMemory_Dialog::OK_Button() const { return _Buttons->button(QDialogButtonBox::Ok); }

// inputRejected fires when the validator refuses a keystroke, so each refused key gives one beep.
void TMemory_Dialog::Beep_On_Refusal(QLineEdit* Edit) {
    connect(Edit, &QLineEdit::inputRejected, this, [this] { _Hooks.Do_Beep(); });
}

void TMemory_Dialog::Focus_Field(QLineEdit* Edit, QWidget* Field) {
    // The buttons were made first: without this the first of them would take the focus, and
    // a blank typed into the field would press it.
    for (QPushButton* Button : _Buttons->findChildren<QPushButton*>())
        Button->setAutoDefault(false);
    // OK is the only default button, so Enter in the field presses OK.
    OK_Button()->setDefault(true);
    // A combo box or spin box owns its line edit, so the focus and tab order go to the owner when
    // one is given.
    QWidget* Owner = Field != nullptr ? Field : Edit;
    setTabOrder(Owner, _Buttons);
    Owner->setFocus(Qt::OtherFocusReason);
    // The preset text is selected, so the first keystroke replaces it.
    Edit->selectAll();
}

// --- Choose radix ----------------------------------------------------------

TChoose_Radix_Dialog::TChoose_Radix_Dialog(TChoose_Radix_Model& Model,
                                           const TMemory_View_Hooks& Hooks, QWidget* Parent)
    : TMemory_Dialog(QStringLiteral("Choose radix"), QStringLiteral("Cancel"),
                     QStringLiteral("Type or pick the number base of the memory view's cells, "
                                    "from 2 to 49. Radix-50 is on the Radix menu."),
                     Hooks, Parent),
      _Model(Model) {
    auto* Layout = new QVBoxLayout(this);
    Layout->addWidget(new QLabel(QStringLiteral("Choose the radix for numeric display (2-49):")));
    _Spin = new TRadix_Spin_Box(_Model.Field, this);
    _Spin->setObjectName(QStringLiteral("Radix_Spin"));
    // When the model's text does not read, the spin box starts at 10.
    _Spin->setValue(_Model.Radix() != 0 ? _Model.Radix() : 10);
    Layout->addWidget(_Spin);
    Layout->addWidget(Buttons());
    Beep_On_Refusal(_Spin->Edit());
    // The editor's own signal: the spin box reports only texts that make a value.
    connect(_Spin->Edit(), &QLineEdit::textChanged, this, &TChoose_Radix_Dialog::Text_Changed);
    // Run once by hand, so the model text and OK's state match the preset before any typing.
    Text_Changed(_Spin->text());
    Focus_Field(_Spin->Edit(), _Spin);
}

// Every text the editor shows, even one that makes no value yet, reaches the model, and OK follows
// its check.
void TChoose_Radix_Dialog::Text_Changed(const QString& Text) {
    Field_Bytes(Text, _Model.Text);
    OK_Button()->setEnabled(_Model.OK_Enabled());
}

// --- Goto Address ----------------------------------------------------------

TGoto_Address_Dialog::TGoto_Address_Dialog(TGoto_Model& Model, const TMemory_View_Hooks& Hooks,
                                           QWidget* Parent)
    : TMemory_Dialog(QStringLiteral("Goto Address"), QStringLiteral("Abort"),
                     QStringLiteral("Type the address to show at the top of the memory view, in "
                                    "the view's radix. An empty address goes to 0."),
                     Hooks, Parent),
      _Model(Model) {
    auto* Layout = new QVBoxLayout(this);
    Layout->addWidget(new QLabel(QStringLiteral("Enter new address:")));
    _Box = new QComboBox(this);
    _Box->setObjectName(QStringLiteral("Address_Box"));
    _Box->setEditable(true);
    // NoInsert leaves the history to the model's Accept; the combo box adds no entries itself.
    _Box->setInsertPolicy(QComboBox::NoInsert);
    for (const std::string& Entry : _Model.History())
        _Box->addItem(QString::fromLatin1(Entry));
    // Set after the items are added, so the first history entry does not replace the model's text.
    _Box->setEditText(QString::fromLatin1(_Model.Text));
    _Box->setValidator(new TField_Validator(
        [this](const std::string& Text) { return _Model.Field.Check(Text); }, true, _Box));
    Layout->addWidget(_Box);
    Layout->addWidget(Buttons());
    Beep_On_Refusal(_Box->lineEdit());
    connect(_Box, &QComboBox::editTextChanged, this, &TGoto_Address_Dialog::Text_Changed);
    // Brings OK's state in line with the preset text before any typing.
    Text_Changed(_Box->currentText());
    Focus_Field(_Box->lineEdit(), _Box);
}

// The model decides OK; an empty address reads as 0, so OK stays enabled on an empty field.
void TGoto_Address_Dialog::Text_Changed(const QString& Text) {
    Field_Bytes(Text, _Model.Text);
    OK_Button()->setEnabled(_Model.OK_Enabled());
}

// --- Find data -------------------------------------------------------------

TFind_Data_Dialog::TFind_Data_Dialog(TFind_Model& Model, const TMemory_View_Hooks& Hooks,
                                     QWidget* Parent)
    : TMemory_Dialog(QStringLiteral("Find data"), QStringLiteral("Cancel"),
                     QStringLiteral("Bytes: values in the view's radix separated by blanks; a "
                                    "value wider than a byte stands for its bytes in the order "
                                    "Little endian says. Literal text: the characters "
                                    "themselves. The search starts at the top of the view."),
                     Hooks, Parent),
      _Model(Model) {
    auto* Layout = new QVBoxLayout(this);
    Layout->addWidget(new QLabel(QStringLiteral("Search for:")));
    _Edit = new QLineEdit(this);
    _Edit->setObjectName(QStringLiteral("Search_Edit"));
    // The validator asks the model's Check, which follows the current mode, so one validator
    // serves both modes; only its normalising is switched in Show_Model.
    _Validator = new TField_Validator(
        [this](const std::string& Text) { return _Model.Check(Text); }, true, _Edit);
    _Edit->setValidator(_Validator);
    Layout->addWidget(_Edit);

    auto* Options = new QGroupBox(QStringLiteral("Search options"), this);
    auto* Grid = new QGridLayout(Options);
    _Bytes = new QRadioButton(QStringLiteral("Bytes"), Options);
    _Bytes->setObjectName(QStringLiteral("Bytes_Radio"));
    _Literal = new QRadioButton(QStringLiteral("Literal text"), Options);
    _Literal->setObjectName(QStringLiteral("Literal_Radio"));
    _Case_Sensitive = new QCheckBox(QStringLiteral("Case sensitive"), Options);
    _Case_Sensitive->setObjectName(QStringLiteral("Case_Sensitive_Check"));
    _Little_Endian = new QCheckBox(QStringLiteral("Little endian"), Options);
    _Little_Endian->setObjectName(QStringLiteral("Little_Endian_Check"));
    Grid->addWidget(_Bytes, 0, 0);
    Grid->addWidget(_Literal, 1, 0);
    Grid->addWidget(_Little_Endian, 0, 1);
    Grid->addWidget(_Case_Sensitive, 1, 1);
    Layout->addWidget(Options);
    Layout->addWidget(Buttons());

    // Called before the signals are connected, so setting the buttons here triggers no mode change
    // or model writes.
    Show_Model();
    Beep_On_Refusal(_Edit);
    connect(_Edit, &QLineEdit::textChanged, this, &TFind_Data_Dialog::Text_Changed);
    connect(_Bytes, &QRadioButton::toggled, this, &TFind_Data_Dialog::Mode_Changed);
    connect(_Case_Sensitive, &QCheckBox::toggled, this,
            [this](bool On) { _Model.Case_Sensitive = On; });
    connect(_Little_Endian, &QCheckBox::toggled, this,
            [this](bool On) { _Model.Little_Endian = On; });
    Focus_Field(_Edit);
}

// Normalising applies only to byte values; literal text is kept exactly as typed.
void TFind_Data_Dialog::Show_Model() {
    const bool Bytes = _Model.Mode == TFind_Mode::Bytes;
    _Validator->Set_Normalise(Bytes);
    _Bytes->setChecked(Bytes);
    _Literal->setChecked(!Bytes);
    _Case_Sensitive->setChecked(_Model.Case_Sensitive);
    _Case_Sensitive->setEnabled(_Model.Case_Sensitive_Enabled());
    _Little_Endian->setChecked(_Model.Little_Endian);
    _Little_Endian->setEnabled(_Model.Little_Endian_Enabled());
    // Comparing first avoids a needless setText and textChanged when the model left the text
    // unchanged.
    if (_Edit->text() != QString::fromLatin1(_Model.Text))
        _Edit->setText(QString::fromLatin1(_Model.Text)); // not validated: the model made it
    OK_Button()->setEnabled(_Model.OK_Enabled());
}

// Connected to the Bytes button's toggled signal, which fires both when it is checked and when
// Literal takes over. Example: switching to Bytes with "AB" in base 16 shows "41 42 ".
void TFind_Data_Dialog::Mode_Changed() {
    if (_Bytes->isChecked())
        _Model.Select_Bytes();
    else
        _Model.Select_Literal();
    Show_Model();
}

void TFind_Data_Dialog::Text_Changed(const QString& Text) {
    // A text with a character outside Latin-1 reaches the model as empty, so OK follows the empty
    // text's check.
    if (!Field_Bytes(Text, _Model.Text)) _Model.Text.clear();
    OK_Button()->setEnabled(_Model.OK_Enabled());
}

// --- Modify Memory ---------------------------------------------------------

TModify_Memory_Dialog::TModify_Memory_Dialog(TModify_Model& Model, const TMemory_View_Hooks& Hooks,
                                             QWidget* Parent)
    : TMemory_Dialog(QStringLiteral("Modify Memory"), QStringLiteral("Cancel"),
                     QStringLiteral("Address and data are read in the view's radix; a suffix "
                                    "H, D, B, O, Q or . picks another one. Data values are "
                                    "separated by blanks and stored low byte first, each taking "
                                    "as many bytes as it needs. With Literal text the "
                                    "characters are stored one byte each."),
                     Hooks, Parent),
      _Model(Model) {
    auto* Grid = new QGridLayout(this);
    Grid->addWidget(new QLabel(QStringLiteral("Address:")), 0, 0);
    _Address = new QLineEdit(QString::fromLatin1(_Model.Address_Text), this);
    _Address->setObjectName(QStringLiteral("Address_Edit"));
    _Address->setValidator(new TField_Validator(
        [this](const std::string& Text) { return _Model.Check_Address(Text); }, true, _Address));
    Grid->addWidget(_Address, 0, 1);
    Grid->addWidget(new QLabel(QStringLiteral("Data:")), 1, 0);
    _Data = new QLineEdit(QString::fromLatin1(_Model.Data_Text), this);
    _Data->setObjectName(QStringLiteral("Data_Edit"));
    // Normalising is set from the Literal flag at opening; Fields_Changed updates it whenever the
    // flag changes.
    _Data_Validator =
        new TField_Validator([this](const std::string& Text) { return _Model.Check_Data(Text); },
                             !_Model.Literal, _Data);
    _Data->setValidator(_Data_Validator);
    Grid->addWidget(_Data, 1, 1);
    _Literal = new QCheckBox(QStringLiteral("Literal text"), this);
    _Literal->setObjectName(QStringLiteral("Literal_Check"));
    _Literal->setChecked(_Model.Literal);
    Grid->addWidget(_Literal, 2, 1);
    Grid->addWidget(Buttons(), 3, 0, 1, 2);

    Beep_On_Refusal(_Address);
    Beep_On_Refusal(_Data);
    connect(_Address, &QLineEdit::textChanged, this, &TModify_Memory_Dialog::Fields_Changed);
    connect(_Data, &QLineEdit::textChanged, this, &TModify_Memory_Dialog::Fields_Changed);
    // All three controls go to one handler that reads everything again, so the model never holds a
    // mix of old and new values.
    connect(_Literal, &QCheckBox::toggled, this, &TModify_Memory_Dialog::Fields_Changed);
    // Syncs the model and OK's state with the preset texts before any typing.
    Fields_Changed();
    Focus_Field(_Address);
}

void TModify_Memory_Dialog::Fields_Changed() {
    if (!Field_Bytes(_Address->text(), _Model.Address_Text)) _Model.Address_Text.clear();
    if (!Field_Bytes(_Data->text(), _Model.Data_Text)) _Model.Data_Text.clear();
    _Model.Literal = _Literal->isChecked();
    // Data values are normalised as they are typed; literal text is left exactly as typed.
    _Data_Validator->Set_Normalise(!_Model.Literal);
    OK_Button()->setEnabled(_Model.OK_Enabled());
}
