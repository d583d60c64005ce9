// The breakpoint and watchpoint dialogs of the main window: the entry dialog TNew_Watchpoint,
// the list dialog TMemory_Watchpoints_Dialog, and TBreakpoint_Commands, which runs them for the
// menu commands and records the results in the host's lists (host/core/Breakpoint_Lists.h).
// The dialogs show their models and forward the user's actions; the rules live in the models.
#pragma once
#include <QDialog>
#include <functional>
#include <memory>

#include "host/core/Breakpoint_Dialog_Models.h"
#include "host/core/Breakpoint_Lists.h"

class QAction;
class QCheckBox;
class QDialogButtonBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QSpinBox;
class QTableWidget;
class TField_Validator;
class TUser_Dialogs;
class TVUX32_Host;

// One address, port or register name, a size and the access kinds.
class TNew_Watchpoint final : public QDialog {
    Q_OBJECT
public:
    TNew_Watchpoint(TNew_Watchpoint_Model& Model, TUser_Dialogs& Dialogs, QWidget* Parent = nullptr);
    // Shows the model as it was prepared.
    void Show_Model();
    QPushButton* OK_Button() const;

    QLabel* Address_Label = nullptr;
    QLineEdit* Address_Edit = nullptr;
    QLabel* Size_Label = nullptr;
    QSpinBox* Size_Spin = nullptr;
    QGroupBox* Type_Group = nullptr;
    QCheckBox* Read_Box = nullptr;
    QCheckBox* Write_Box = nullptr;

private:
    void Fields_Changed();
    TNew_Watchpoint_Model& _Model;
    TUser_Dialogs& _Dialogs;
    TField_Validator* _Validator = nullptr;
    QDialogButtonBox* _Buttons = nullptr;
    bool _Showing = false;
};

// One of the host's lists in a grid, with a popup to delete, change and add entries.
class TMemory_Watchpoints_Dialog final : public QDialog {
    Q_OBJECT
public:
    TMemory_Watchpoints_Dialog(TWatchpoint_List_Model& Model, TUser_Dialogs& Dialogs,
                               QWidget* Parent = nullptr);
    // Shows the list of Kind.
    void Set_Data(tBreakpoint_Kind Kind);

    // The kind's add command, and the entry dialog for the selected row's access.
    std::function<void()> Add_Command;
    std::function<void(size_t Row)> Properties_Command;

    void Delete1Click();
    void DeleteAll1Click();
    void Properties1Click();
    void Add1Click();

    QTableWidget* Grid = nullptr;
    QMenu* Popup = nullptr;
    QAction* Delete1 = nullptr;
    QAction* DeleteAll1 = nullptr;
    QAction* Properties1 = nullptr;
    QAction* Add1 = nullptr;

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;
    void resizeEvent(QResizeEvent* Event) override;

private:
    void Fill_Grid();
    void Spread_Columns();
    TWatchpoint_List_Model& _Model;
    TUser_Dialogs& _Dialogs;
};

// The commands of the Run menu, the register popup and the memory popup that add and list
// breakpoints and watchpoints. Both dialogs are made once and reused.
class TBreakpoint_Commands {
public:
    TBreakpoint_Commands(TVUX32_Host& Host, QWidget* Parent);
    ~TBreakpoint_Commands();
    TBreakpoint_Commands(const TBreakpoint_Commands&) = delete;
    TBreakpoint_Commands& operator=(const TBreakpoint_Commands&) = delete;

    // An execution (Port false) or port breakpoint, on the master CPU.
    void Add_Breakpoint(bool Port);
    // A memory watchpoint (Memory true; the memory view's cell size is the size offered) or a
    // register breakpoint on the master CPU.
    void Add_Watchpoint(bool Memory);
    // The list dialog for one list.
    void Show_List(tBreakpoint_Kind Kind);

    TBreakpoint_Lists Lists;
    TNew_Watchpoint_Model Entry_Model;
    TWatchpoint_List_Model List_Model;
    TNew_Watchpoint* Entry_Dialog = nullptr;
    TMemory_Watchpoints_Dialog* List_Dialog = nullptr;

private:
    void Run_Entry();
    void Change_Properties(size_t Row);
    TVUX32_Host& _Host;
};
