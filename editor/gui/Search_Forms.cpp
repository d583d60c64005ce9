// The search, replace and go-to-line forms.
#include "editor/gui/Search_Forms.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace {
// Q and S are inverse Latin-1 conversions, so a model's bytes go into an edit field and come back
// byte for byte.
QString Q(const std::string& S) {
    return QString::fromLatin1(S.data(), static_cast<qsizetype>(S.size()));
}
std::string S(const QString& Text) { return Text.toLatin1().toStdString(); }
} // namespace

// Both constructors build the same form. The protected one lets the replace form give its own
// caption.
TSearch_Form::TSearch_Form(TSearch_Model& Model, QWidget* Parent) : QDialog(Parent), _Model(Model) {
    Build("Search");
}

TSearch_Form::TSearch_Form(TSearch_Model& Model, const QString& Caption, QWidget* Parent)
    : QDialog(Parent), _Model(Model) {
    Build(Caption);
}

// TReplace_Form depends on this order. The field layout must be item 0, and Case_Sensitive item 1,
// so that Prompt can be inserted at 2. Reordering these breaks that form.
void TSearch_Form::Build(const QString& Caption) {
    setWindowTitle(Caption);
    auto* Layout = new QVBoxLayout(this);
    auto* Fields = new QFormLayout;
    Text_Edit = new QLineEdit(Q(_Model.Text));
    Text_Edit->setObjectName("Text_Edit");
    Fields->addRow("Text to search for:", Text_Edit);
    Layout->addLayout(Fields);
    Case_Sensitive = new QCheckBox("Case sensitive");
    Case_Sensitive->setChecked(_Model.Case_Sensitive);
    Layout->addWidget(Case_Sensitive);
    auto* Scope = new QGroupBox("Scope");
    auto* Scope_Layout = new QVBoxLayout(Scope);
    From_Cursor = new QRadioButton("Search from current position");
    Entire_File = new QRadioButton("Search entire file");
    (_Model.Entire_File ? Entire_File : From_Cursor)->setChecked(true);
    Scope_Layout->addWidget(From_Cursor);
    Scope_Layout->addWidget(Entire_File);
    Layout->addWidget(Scope);
    Buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    Layout->addWidget(Buttons);
    connect(Buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(Buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // OK is rechecked on every edit. The final Update_OK sets it for the starting text.
    connect(Text_Edit, &QLineEdit::textChanged, this, [this] { Update_OK(); });
    Text_Edit->selectAll();
    Text_Edit->setFocus();
    Update_OK();
}

// The text is judged in a fresh model, so the stored model is not touched until OK.
void TSearch_Form::Update_OK() {
    TSearch_Model Probe;
    Probe.Text = S(Text_Edit->text());
    Buttons->button(QDialogButtonBox::Ok)->setEnabled(Probe.OK_Enabled());
}

// The check is repeated here. A rejected text keeps the form open and leaves the model unchanged.
void TSearch_Form::accept() {
    TSearch_Model Probe;
    Probe.Text = S(Text_Edit->text());
    if (!Probe.OK_Enabled()) return;
    _Model.Text = Probe.Text;
    _Model.Case_Sensitive = Case_Sensitive->isChecked();
    _Model.Entire_File = Entire_File->isChecked();
    QDialog::accept();
}

// These casts depend on the layout that Build made: a QVBoxLayout whose first item is the
// QFormLayout.
TReplace_Form::TReplace_Form(TReplace_Model& Model, QWidget* Parent)
    : TSearch_Form(Model, "Replace", Parent), _Model(Model) {
    auto* Layout = static_cast<QVBoxLayout*>(layout());
    auto* Fields = static_cast<QFormLayout*>(Layout->itemAt(0)->layout());
    Substitute_Edit = new QLineEdit(Q(Model.Substitute));
    Substitute_Edit->setObjectName("Substitute_Edit");
    Fields->addRow("Text to substitute:", Substitute_Edit);
    Prompt = new QCheckBox("Prompt on replace");
    Prompt->setChecked(Model.Prompt);
    Layout->insertWidget(2, Prompt);
}

// The substitute and prompt are stored before the base check. They are written even when that
// check keeps the form open.
void TReplace_Form::accept() {
    _Model.Substitute = S(Substitute_Edit->text());
    _Model.Prompt = Prompt->isChecked();
    TSearch_Form::accept();
}

// The validator lets only digits and spaces into the field. Whether the text names a line is left
// to TLine_Number_Model::Accepts.
TLine_Number_Form::TLine_Number_Form(TLine_Number_Model& Model, QWidget* Parent)
    : QDialog(Parent), _Model(Model) {
    setWindowTitle("Go to Line Number");
    auto* Layout = new QVBoxLayout(this);
    auto* Label = new QLabel("&Enter new line number");
    Number_Edit = new QLineEdit(Q(Model.Text));
    Number_Edit->setObjectName("Number_Edit");
    Number_Edit->setMaxLength(TLine_Number_Model::Max_Digits + 8);
    Number_Edit->setValidator(
        new QRegularExpressionValidator(QRegularExpression("[ 0-9]*"), Number_Edit));
    Label->setBuddy(Number_Edit);
    Layout->addWidget(Label);
    Layout->addWidget(Number_Edit);
    Buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    Layout->addWidget(Buttons);
    connect(Buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(Buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(Number_Edit, &QLineEdit::textChanged, this, [this](const QString& Text) {
        Buttons->button(QDialogButtonBox::Ok)->setEnabled(TLine_Number_Model::Accepts(S(Text)));
    });
    Number_Edit->selectAll();
    Number_Edit->setFocus();
}

// accept checks again, because OK is updated only once the text has been edited. The model keeps
// the raw text as typed.
void TLine_Number_Form::accept() {
    const std::string Text = S(Number_Edit->text());
    if (!TLine_Number_Model::Accepts(Text)) return;
    _Model.Text = Text;
    QDialog::accept();
}
