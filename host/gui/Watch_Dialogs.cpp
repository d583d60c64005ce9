// The watch and register dialogs. Every control change goes to the model; OK's enabled state
// is read back from it after each change.
#include "host/gui/Watch_Dialogs.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

#include "foundation/Number_Base.h"
#include "host/core/User_Dialogs.h"
#include "host/memory_view/Memory_Dialogs.h"

namespace {

// Each byte of Text becomes the character with the same code 0–255, so model bytes show one-to-one
// in the field.
QString Latin1(const std::string& Text) { return QString::fromLatin1(Text.data(), static_cast<qsizetype>(Text.size())); }

// Gives Field_Bytes's byte form of a field's text, the form the models store and compare.
std::string Bytes_Of(const QString& Text) {
    std::string Bytes;
    Field_Bytes(Text, Bytes);
    return Bytes;
}

// The spin accepts any base from Lowest_Base to Highest_Base and starts at 10.
QSpinBox* Radix_Spin_Box(QWidget* Parent) {
    auto* Spin = new QSpinBox(Parent);
    Spin->setObjectName("Radix_Spin");
    Spin->setRange(Lowest_Base, Highest_Base);
    Spin->setValue(10);
    return Spin;
}

} // namespace

// ---------------------------------------------------------------------------

TEntry_Dialog::TEntry_Dialog(const QString& Title, bool With_Help, TUser_Dialogs& Dialogs,
                             QWidget* Parent)
    : QDialog(Parent), _Dialogs(Dialogs) {
    setWindowTitle(Title);
    _Buttons = new QDialogButtonBox(this);
    // As default, OK is pressed by Enter in a field.
    QPushButton* OK = _Buttons->addButton(QDialogButtonBox::Ok);
    OK->setDefault(true);
    _Buttons->addButton(QDialogButtonBox::Cancel);
    // The Help button is shown but stays disabled.
    if (With_Help)
        _Buttons->addButton(QDialogButtonBox::Help)->setEnabled(false);
    // Closes only while OK is enabled, so no route to accepted can close the dialog on a state the
    // model refused.
    connect(_Buttons, &QDialogButtonBox::accepted, this, [this] {
        if (OK_Button()->isEnabled())
            accept();
    });
    connect(_Buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

QPushButton* TEntry_Dialog::OK_Button() const { return _Buttons->button(QDialogButtonBox::Ok); }

void TEntry_Dialog::Beep_On_Refusal(QLineEdit* Edit) {
    // inputRejected fires when the field's validator refuses a keystroke; each refusal beeps.
    connect(Edit, &QLineEdit::inputRejected, this, [this] { _Dialogs.Beep(); });
}

// ---------------------------------------------------------------------------
// "Enter watch"

TNew_Watch_Dialog::TNew_Watch_Dialog(TNew_Watch_Model& Model, TUser_Dialogs& Dialogs,
                                     QWidget* Parent)
    : TEntry_Dialog("Enter watch", true, Dialogs, Parent), _Model(Model) {
    auto* Layout = new QVBoxLayout(this);
    auto* Fields = new QGridLayout;
    Fields->addWidget(new QLabel("Address to watch:"), 0, 0);
    Address_Edit = new QLineEdit(this);
    Address_Edit->setObjectName("Address_Edit");
    // The address field's validator defers to the model's Check_Address for every edit.
    Address_Edit->setValidator(new TField_Validator(
        [this](const std::string& Text) { return _Model.Check_Address(Text); },
        !_Model.Has_Symbols(), Address_Edit));
    Fields->addWidget(Address_Edit, 0, 1);
    Fields->addWidget(new QLabel("Size:"), 1, 0);
    Size_Spin = new QSpinBox(this);
    Size_Spin->setObjectName("Size_Spin");
    // Size runs from 1 to Watch_Max_Size.
    Size_Spin->setRange(1, Watch_Max_Size);
    Fields->addWidget(Size_Spin, 1, 1);
    Layout->addLayout(Fields);

    auto* Display = new QGroupBox("Display as:", this);
    auto* Grid = new QGridLayout(Display);
    auto* Group = new QButtonGroup(this);
    // A button's id is its index here and in Display_Buttons. The code casts ids to TWatch_Display
    // and indexes Display_Buttons by Display, so this order must match that enum.
    const char* Captions[] = {"Binary", "Octal",    "Decimal", "Hexadecimal", "Other:", "ASCII",
                              "EBCDIC", "Radix 50", "Single",  "Double",      "Extended"};
    int Index = 0;
    for (const char* Caption : Captions) {
        auto* Button = new QRadioButton(Caption, Display);
        // Object names drop ':' and turn spaces into '_': "Other:" gives "Other_Radio" and "Radix
        // 50" gives "Radix_50_Radio".
        Button->setObjectName(QString(Caption).remove(':').replace(' ', '_') + "_Radio");
        Group->addButton(Button, Index);
        Display_Buttons.push_back(Button);
        // Numbers in the left column with the radix spin, the rest on the right.
        if (Index < 5)
            Grid->addWidget(Button, Index, 0);
        else
            Grid->addWidget(Button, Index - 5, 2);
        ++Index;
    }
    Radix_Spin = Radix_Spin_Box(Display);
    Grid->addWidget(Radix_Spin, 4, 1);
    Layout->addWidget(Display);
    Layout->addWidget(Buttons());

    // The controls are filled from the model before any signal is connected, so the opening values
    // are not echoed back as edits.
    Show_Model();
    Beep_On_Refusal(Address_Edit);
    connect(Address_Edit, &QLineEdit::textChanged, this, [this](const QString& Text) {
        // The model may rewrite the address text. Show_Model writes it back only when it differs
        // from what the field holds.
        _Model.Set_Address_Text(Bytes_Of(Text));
        Show_Model();
    });
    connect(Size_Spin, &QSpinBox::valueChanged, this, [this](int Value) { _Model.Set_Size(Value); });
    // The radix goes straight into the model; nothing else on screen depends on it.
    connect(Radix_Spin, &QSpinBox::valueChanged, this, [this](int Value) { _Model.Other_Radix = Value; });
    connect(Group, &QButtonGroup::idToggled, this, [this](int Id, bool On) {
        // idToggled also fires for the button being switched off; only the one switched on is a
        // choice.
        if (!On)
            return;
        _Model.Choose(static_cast<TWatch_Display>(Id));
        Show_Model();
    });
}

void TNew_Watch_Dialog::Show_Model() {
    // Values written from the model are blocked from firing their change handlers, which would
    // feed them back as edits.
    const QSignalBlocker Block_Size(Size_Spin);
    const QSignalBlocker Block_Radix(Radix_Spin);
    // setText moves the cursor to the end, so the field is rewritten only when the model's text
    // really differs. Typing then keeps its cursor position.
    if (Bytes_Of(Address_Edit->text()) != _Model.Address_Text) {
        const QSignalBlocker Block_Address(Address_Edit);
        Address_Edit->setText(Latin1(_Model.Address_Text));
    }
    Size_Spin->setValue(_Model.Size);
    Size_Spin->setEnabled(_Model.Size_Enabled());
    Radix_Spin->setValue(_Model.Other_Radix);
    // The model's Display indexes the buttons, in the same order as their group ids.
    QRadioButton* Chosen = Display_Buttons[static_cast<size_t>(_Model.Display)];
    if (!Chosen->isChecked()) {
        const QSignalBlocker Block_Button(Chosen);
        Chosen->setChecked(true);
    }
    // The enabled state of OK is read back from the model after every change it sees.
    OK_Button()->setEnabled(_Model.OK_Enabled());
}

// ---------------------------------------------------------------------------
// "Modify Register"

TModify_Register_Dialog::TModify_Register_Dialog(TModify_Register_Model& Model,
                                                 TUser_Dialogs& Dialogs, QWidget* Parent)
    : TEntry_Dialog(Latin1(Model.Title()), true, Dialogs, Parent), _Model(Model) {
    auto* Layout = new QVBoxLayout(this);
    auto* Row = new QHBoxLayout;
    Row->addWidget(new QLabel("Value:"));
    // The field starts with the model's text; the validator asks the model's Check for each edit.
    Value_Edit = new QLineEdit(Latin1(_Model.Text), this);
    Value_Edit->setObjectName("Value_Edit");
    Value_Edit->setValidator(new TField_Validator(
        [this](const std::string& Text) { return _Model.Check(Text); }, true, Value_Edit));
    Row->addWidget(Value_Edit, 1);
    Layout->addLayout(Row);
    Layout->addWidget(Buttons());
    Beep_On_Refusal(Value_Edit);
    // Each edit is stored in the model as bytes and OK follows OK_Enabled. The text is never
    // rewritten here.
    connect(Value_Edit, &QLineEdit::textChanged, this, [this](const QString& Text) {
        _Model.Text = Bytes_Of(Text);
        OK_Button()->setEnabled(_Model.OK_Enabled());
    });
    // Sets OK for the starting text, since no textChanged has fired yet.
    OK_Button()->setEnabled(_Model.OK_Enabled());
}

// ---------------------------------------------------------------------------
// "Enter numeric value"

TGenNum_Form::TGenNum_Form(TGenNum_Model& Model, TUser_Dialogs& Dialogs, QWidget* Parent)
    : TEntry_Dialog("Enter numeric value", false, Dialogs, Parent), _Model(Model) {
    auto* Layout = new QVBoxLayout(this);
    Layout->addWidget(new QLabel("Enter the value:"));
    auto* Row = new QHBoxLayout;
    Value_Edit = new QLineEdit(this);
    Value_Edit->setObjectName("Value_Edit");
    // The field has no validator; each typed key is judged by the model in eventFilter.
    Value_Edit->installEventFilter(this);
    Row->addWidget(Value_Edit, 1);
    auto* Arrows = new QVBoxLayout;
    Arrows->setSpacing(0);
    Up_Button = new QToolButton(this);
    Up_Button->setObjectName("Up_Button");
    Up_Button->setArrowType(Qt::UpArrow);
    Down_Button = new QToolButton(this);
    Down_Button->setObjectName("Down_Button");
    Down_Button->setArrowType(Qt::DownArrow);
    Arrows->addWidget(Up_Button);
    Arrows->addWidget(Down_Button);
    Row->addLayout(Arrows);
    Layout->addLayout(Row);

    auto* Box = new QGroupBox(this);
    auto* Grid = new QGridLayout(Box);
    auto* Group = new QButtonGroup(this);
    // Ids 0–3 are the fixed bases, 4 is "Other:" with the radix spin, and 5–7 are the text modes.
    // Button_Chosen relies on this order.
    const char* Captions[] = {"Binary", "Octal", "Decimal", "Hexadecimal",
                              "Other:", "ASCII", "EBCDIC",  "Radix 50"};
    int Index = 0;
    for (const char* Caption : Captions) {
        auto* Button = new QRadioButton(Caption, Box);
        Button->setObjectName(QString(Caption).remove(':').replace(' ', '_') + "_Radio");
        Group->addButton(Button, Index);
        Mode_Buttons.push_back(Button);
        if (Index < 5)
            Grid->addWidget(Button, Index, 0);
        else
            Grid->addWidget(Button, Index - 5, 2);
        ++Index;
    }
    Radix_Spin = Radix_Spin_Box(Box);
    Grid->addWidget(Radix_Spin, 4, 1);
    Layout->addWidget(Box);
    Layout->addWidget(Buttons());

    // The button of the model's base is checked on opening.
    const int Base_Buttons[] = {2, 8, 10, 16};
    // Starts on "Other:" (4). Base 16 moves it to "Hexadecimal" (3), while a base such as 5 stays
    // on "Other:" and is put in the spin. This runs before the group is connected, so opening does
    // not call Button_Chosen.
    int Checked = 4;
    for (int I = 0; I < 4; ++I)
        if (Base_Buttons[I] == _Model.Base)
            Checked = I;
    if (Checked == 4)
        Radix_Spin->setValue(_Model.Base);
    Mode_Buttons[static_cast<size_t>(Checked)]->setChecked(true);
    Show_Text();

    connect(Value_Edit, &QLineEdit::textChanged, this, [this](const QString& Text) {
        _Model.Text = Bytes_Of(Text);
        // OK follows the model's Valid after each edit.
        OK_Button()->setEnabled(_Model.Valid());
    });
    connect(Group, &QButtonGroup::idToggled, this, [this](int Id, bool On) {
        if (On)
            Button_Chosen(Id);
    });
    // A new radix matters only while "Other:" is checked. Then, for example, a spin value of 5
    // becomes Choose(Numeric, 5); otherwise the value waits in the spin.
    connect(Radix_Spin, &QSpinBox::valueChanged, this, [this] {
        if (Mode_Buttons[4]->isChecked())
            Button_Chosen(4);
    });
    connect(Up_Button, &QToolButton::clicked, this, [this] {
        // The model steps its own value, and Show_Text puts the result in the field.
        _Model.Step(+1);
        Show_Text();
    });
    connect(Down_Button, &QToolButton::clicked, this, [this] {
        _Model.Step(-1);
        Show_Text();
    });
}

void TGenNum_Form::Button_Chosen(int Index) {
    // Index 0–3 picks 2, 8, 10 or 16. Index 4 takes the spin's base. Index 5–7 become modes 1–3
    // ("EBCDIC", 6, gives mode 2) and keep the current Base.
    static constexpr int Bases[] = {2, 8, 10, 16};
    if (Index < 4)
        _Model.Choose(TGenNum_Mode::Numeric, Bases[Index]);
    else if (Index == 4)
        _Model.Choose(TGenNum_Mode::Numeric, Radix_Spin->value());
    else
        _Model.Choose(static_cast<TGenNum_Mode>(Index - 4), _Model.Base);
    Show_Text();
}

void TGenNum_Form::Show_Text() {
    // Compared first so an unchanged text keeps its cursor. Blocked so that setText does not fire
    // textChanged back into the model.
    if (Bytes_Of(Value_Edit->text()) != _Model.Text) {
        const QSignalBlocker Block(Value_Edit);
        Value_Edit->setText(Latin1(_Model.Text));
    }
    OK_Button()->setEnabled(_Model.Valid());
}

bool TGenNum_Form::eventFilter(QObject* Watched, QEvent* Event) {
    // Every other object and event goes the usual way.
    if (Watched != Value_Edit || Event->type() != QEvent::KeyPress)
        return TEntry_Dialog::eventFilter(Watched, Event);
    auto* Key = static_cast<QKeyEvent*>(Event);
    const QString Text = Key->text();
    // Only typed characters are checked: editing keys (backspace among them) always pass.
    if (Text.size() != 1 || Text[0].unicode() < 0x20 || Text[0].unicode() == 0x7F ||
        (Key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
        return false;
    const char16_t Code = Text[0].unicode();
    // A character beyond 0xFF reaches the model as '\0', and the model judges it as that.
    const char C = Code <= 0xFF ? static_cast<char>(Code) : '\0';
    // A refused key beeps and is swallowed, so the field never sees it.
    if (!_Model.Key_Allowed(C)) {
        _Dialogs.Beep();
        return true;
    }
    // When the model turns the key into another character, that character is inserted at the
    // cursor instead and the original key is swallowed. The insert fires textChanged, which
    // updates the model's text.
    const char Typed = _Model.Key_Typed(C);
    if (Typed != C) {
        Value_Edit->insert(QString(QChar(static_cast<uchar>(Typed))));
        return true;
    }
    // A key the model keeps unchanged goes on to the line edit as usual.
    return false;
}
