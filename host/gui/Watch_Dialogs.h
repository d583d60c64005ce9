// The dialogs of the watch strip and the register list: "Enter watch", "Modify Register
// <name>" and "Enter numeric value". Each shows its model (host/core) and forwards every edit
// to it; OK follows the model, refused keystrokes beep through the host's dialogs.
#pragma once
#include <QDialog>

#include "host/core/Register_Editing.h"
#include "host/core/Watch_Dialog_Model.h"

class QButtonGroup;
class QDialogButtonBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QToolButton;
class TUser_Dialogs;

// OK, Cancel and a Help button that stays disabled (there is no help file).
class TEntry_Dialog : public QDialog {
    Q_OBJECT
public:
    QPushButton* OK_Button() const;

protected:
    TEntry_Dialog(const QString& Title, bool With_Help, TUser_Dialogs& Dialogs, QWidget* Parent);
    QDialogButtonBox* Buttons() const { return _Buttons; }
    // A line edit's refused keystrokes beep.
    void Beep_On_Refusal(QLineEdit* Edit);
    TUser_Dialogs& _Dialogs;

private:
    QDialogButtonBox* _Buttons;
};

// "Enter watch": address, size and how to show the bytes.
class TNew_Watch_Dialog final : public TEntry_Dialog {
    Q_OBJECT
public:
    // The model must have been opened (and filled, to edit a watch).
    TNew_Watch_Dialog(TNew_Watch_Model& Model, TUser_Dialogs& Dialogs, QWidget* Parent = nullptr);

    QLineEdit* Address_Edit = nullptr;
    QSpinBox* Size_Spin = nullptr;
    QSpinBox* Radix_Spin = nullptr;
    // In the order of TWatch_Display.
    std::vector<QRadioButton*> Display_Buttons;

private:
    void Show_Model();
    TNew_Watch_Model& _Model;
};

// "Modify Register <name>": one value in the CPU's base.
class TModify_Register_Dialog final : public TEntry_Dialog {
    Q_OBJECT
public:
    TModify_Register_Dialog(TModify_Register_Model& Model, TUser_Dialogs& Dialogs,
                            QWidget* Parent = nullptr);

    QLineEdit* Value_Edit = nullptr;

private:
    TModify_Register_Model& _Model;
};

// "Enter numeric value": a value as a number in a base, as characters or as Radix-50 text.
class TGenNum_Form final : public TEntry_Dialog {
    Q_OBJECT
public:
    TGenNum_Form(TGenNum_Model& Model, TUser_Dialogs& Dialogs, QWidget* Parent = nullptr);

    QLineEdit* Value_Edit = nullptr;
    QToolButton* Up_Button = nullptr;
    QToolButton* Down_Button = nullptr;
    QSpinBox* Radix_Spin = nullptr;
    // Binary, Octal, Decimal, Hexadecimal, Other, ASCII, EBCDIC, Radix 50.
    std::vector<QRadioButton*> Mode_Buttons;

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    void Button_Chosen(int Index);
    void Show_Text();
    TGenNum_Model& _Model;
};
