// The dialogs of a component's menu that change how it is wired and set up: the "Component
// Connection Manager" with its "Add a component" list, "Configure component" and "Conditions".
// Each shows its model (host/core/Connection_Manager.h, host/core/Component_Settings.h) and
// forwards the user's actions to it.
#pragma once
#include <QDialog>
#include <vector>

#include "host/core/Component_Settings.h"
#include "host/core/Connection_Manager.h"

class QCheckBox;
class QDialogButtonBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSpinBox;
class QTabWidget;
class TUser_Dialogs;

class TConnection_Manager_Dialog final : public QDialog {
    Q_OBJECT
public:
    // The model must have been opened.
    TConnection_Manager_Dialog(TConnection_Manager_Model& Model, TUser_Dialogs& Dialogs,
                               QWidget* Parent = nullptr);

    QListWidget* Components_List;
    QListWidget* Inputs_List;
    QListWidget* Outputs_List;
    QPushButton* Inputs_Delete;
    QPushButton* Inputs_Add;
    QPushButton* Outputs_Delete;
    QPushButton* Outputs_Add;

protected:
    // The Delete key in the inputs or outputs list deletes its selected entry.
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    QListWidget* List_Of(tLink_Side Side) const;
    QPushButton* Delete_Of(tLink_Side Side) const;
    void Show_Links();
    void Add(tLink_Side Side);
    void Delete(tLink_Side Side);

    TConnection_Manager_Model& _Model;
    TUser_Dialogs& _Dialogs;
    bool _Showing = false;
};

// "Add a component": the candidates in a multi-selection list.
class TAdd_Component_Dialog final : public QDialog {
    Q_OBJECT
public:
    TAdd_Component_Dialog(const std::vector<tComponent_Row>& Candidates, TUser_Dialogs& Dialogs,
                          QWidget* Parent = nullptr);
    // The components of the selected rows, in list order.
    std::vector<TComponent*> Chosen() const;
    QPushButton* OK_Button() const;

    QListWidget* List;

private:
    std::vector<tComponent_Row> _Candidates;
    QDialogButtonBox* _Buttons;
};

class TConfigure_Dialog final : public QDialog {
    Q_OBJECT
public:
    TConfigure_Dialog(TConfigure_Model& Model, TUser_Dialogs& Dialogs, QWidget* Parent = nullptr);
    QPushButton* OK_Button() const;

    QTabWidget* Pages;
    QSpinBox* Read_Spin;
    QSpinBox* Write_Spin;
    QGroupBox* CPU_Group;
    QSpinBox* Clock_Spin;
    QLabel* Speed_Label;
    QGroupBox* Memory_Group;
    QLineEdit* Low_Edit;
    QLineEdit* High_Edit;
    std::vector<QCheckBox*> Signal_Boxes;

private:
    void Fields_Changed();
    TConfigure_Model& _Model;
    QDialogButtonBox* _Buttons;
};

class TConditions_Dialog final : public QDialog {
    Q_OBJECT
public:
    TConditions_Dialog(TConditions_Model& Model, TUser_Dialogs& Dialogs, QWidget* Parent = nullptr);

    QTabWidget* Pages;
    // Per page (states, signals, exceptions) the boxes in order; then the three error boxes.
    std::vector<QCheckBox*> Boxes[3];
    QCheckBox* Error_Boxes[3];

private:
    TConditions_Model& _Model;
};

// Runs the dialogs modally over Parent. Configure answers true when OK applied the settings.
void Run_Connection_Manager(TComponent_Registry& Registry, TComponent* Own, TUser_Dialogs& Dialogs,
                            QWidget* Parent);
bool Run_Configure_Dialog(TComponent_Registry& Registry, TComponent* C, int32_t Base,
                          TUser_Dialogs& Dialogs, QWidget* Parent);
void Run_Conditions_Dialog(TComponent_Registry& Registry, TComponent* C, TUser_Dialogs& Dialogs,
                           QWidget* Parent);
