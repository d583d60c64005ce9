// The "Search", "Replace" and "Go to Line Number" forms. Each shows its model's fields,
// keeps OK enabled only while the model accepts them, and writes them back on OK.
#pragma once
#include <QDialog>

#include "editor/Source_Search.h"

class QCheckBox;
class QDialogButtonBox;
class QLineEdit;
class QRadioButton;

class TSearch_Form : public QDialog {
    Q_OBJECT
public:
    explicit TSearch_Form(TSearch_Model& Model, QWidget* Parent = nullptr);
    void accept() override;

    QLineEdit* Text_Edit = nullptr;
    QCheckBox* Case_Sensitive = nullptr;
    QRadioButton* From_Cursor = nullptr;
    QRadioButton* Entire_File = nullptr;
    QDialogButtonBox* Buttons = nullptr;

protected:
    // The replace form: the same fields under its own caption; it adds its own below.
    TSearch_Form(TSearch_Model& Model, const QString& Caption, QWidget* Parent);
    void Update_OK();

private:
    void Build(const QString& Caption);
    TSearch_Model& _Model;
};

class TReplace_Form final : public TSearch_Form {
    Q_OBJECT
public:
    explicit TReplace_Form(TReplace_Model& Model, QWidget* Parent = nullptr);
    void accept() override;

    QLineEdit* Substitute_Edit = nullptr;
    QCheckBox* Prompt = nullptr;

private:
    TReplace_Model& _Model;
};

class TLine_Number_Form final : public QDialog {
    Q_OBJECT
public:
    explicit TLine_Number_Form(TLine_Number_Model& Model, QWidget* Parent = nullptr);
    void accept() override;

    QLineEdit* Number_Edit = nullptr;
    QDialogButtonBox* Buttons = nullptr;

private:
    TLine_Number_Model& _Model;
};
