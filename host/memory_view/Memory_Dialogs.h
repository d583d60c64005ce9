// The memory view's dialogs: "Choose radix", "Goto Address", "Find data" and "Modify Memory".
// Each builds its controls and forwards every edit to its model (Memory_Dialog_Models.h),
// which decides what a field accepts and when OK is enabled; a refused keystroke beeps.
#pragma once
#include <QDialog>
#include <QSpinBox>
#include <QValidator>
#include <functional>
#include <string>

#include "host/memory_view/Memory_Dialog_Models.h"

class QCheckBox;
class QComboBox;
class QDialogButtonBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

// How the view and its dialogs reach the user: the beep for a refused keystroke and a modal
// message. Unset hooks fall back to QApplication::beep and a message box.
struct TMemory_View_Hooks {
    std::function<void()> Beep;
    std::function<void(const std::string& Text)> Message;

    void Do_Beep() const;
    void Show_Message(const std::string& Text, QWidget* Parent) const;
};

// Text typed into a field, as a byte string (Latin-1); false when a character has no byte.
bool Field_Bytes(const QString& Text, std::string& Bytes);

// A validator over a field check: Refused edits are undone (QLineEdit then reports
// inputRejected, which the dialogs turn into a beep), Incomplete ones stay but keep OK
// disabled. With Normalise set, letters are turned to upper case as they are typed.
class TField_Validator final : public QValidator {
    Q_OBJECT
public:
    using TCheck = std::function<TField_State(const std::string& Text)>;
    TField_Validator(TCheck Check, bool Normalise, QObject* Parent)
        : QValidator(Parent), _Check(std::move(Check)), _Normalise(Normalise) {}
    void Set_Normalise(bool Normalise) { _Normalise = Normalise; }
    State validate(QString& Input, int& Pos) const override;

private:
    TCheck _Check;
    bool _Normalise;
};

// A spin box whose typing follows a number field: only decimal digits, OK once in range.
class TRadix_Spin_Box final : public QSpinBox {
    Q_OBJECT
public:
    TRadix_Spin_Box(const TNumber_Field& Field, QWidget* Parent);
    QLineEdit* Edit() const { return lineEdit(); }
    QValidator::State validate(QString& Input, int& Pos) const override;

private:
    const TNumber_Field& _Field;
};

// Base of the four dialogs: the button row (OK, a cancel button, Help) and the help text.
class TMemory_Dialog : public QDialog {
    Q_OBJECT
public:
    QPushButton* OK_Button() const;

protected:
    TMemory_Dialog(const QString& Title, const QString& Cancel_Caption, const QString& Help_Text,
                   const TMemory_View_Hooks& Hooks, QWidget* Parent);
    // Connects a line edit's refused keystrokes to the beep.
    void Beep_On_Refusal(QLineEdit* Edit);
    // The dialog opens with the keyboard in Edit (Field, when given, is the widget that owns
    // it), its text selected, and Enter pressing OK.
    void Focus_Field(QLineEdit* Edit, QWidget* Field = nullptr);
    QDialogButtonBox* Buttons() const { return _Buttons; }
    const TMemory_View_Hooks& _Hooks;

private:
    QDialogButtonBox* _Buttons;
};

// "Choose radix": a spin edit from 2 to 49.
class TChoose_Radix_Dialog final : public TMemory_Dialog {
    Q_OBJECT
public:
    // Shows the model's text; the model must have been opened.
    TChoose_Radix_Dialog(TChoose_Radix_Model& Model, const TMemory_View_Hooks& Hooks,
                         QWidget* Parent = nullptr);

private:
    void Text_Changed(const QString& Text);
    TChoose_Radix_Model& _Model;
    TRadix_Spin_Box* _Spin;
};

// "Goto Address": an editable combo box with the addresses gone to before.
class TGoto_Address_Dialog final : public TMemory_Dialog {
    Q_OBJECT
public:
    TGoto_Address_Dialog(TGoto_Model& Model, const TMemory_View_Hooks& Hooks,
                         QWidget* Parent = nullptr);

private:
    void Text_Changed(const QString& Text);
    TGoto_Model& _Model;
    QComboBox* _Box;
};

// "Find data": bytes or literal text with the search options.
class TFind_Data_Dialog final : public TMemory_Dialog {
    Q_OBJECT
public:
    TFind_Data_Dialog(TFind_Model& Model, const TMemory_View_Hooks& Hooks,
                      QWidget* Parent = nullptr);

private:
    void Text_Changed(const QString& Text);
    void Mode_Changed();
    void Show_Model();
    TFind_Model& _Model;
    QLineEdit* _Edit;
    TField_Validator* _Validator;
    QRadioButton* _Bytes;
    QRadioButton* _Literal;
    QCheckBox* _Case_Sensitive;
    QCheckBox* _Little_Endian;
};

// "Modify Memory": address, data and the literal-text switch.
class TModify_Memory_Dialog final : public TMemory_Dialog {
    Q_OBJECT
public:
    TModify_Memory_Dialog(TModify_Model& Model, const TMemory_View_Hooks& Hooks,
                          QWidget* Parent = nullptr);

private:
    void Fields_Changed();
    TModify_Model& _Model;
    QLineEdit* _Address;
    QLineEdit* _Data;
    TField_Validator* _Data_Validator;
    QCheckBox* _Literal;
};
