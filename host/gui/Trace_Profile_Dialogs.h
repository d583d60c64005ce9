// The Run menu's trace and profiling dialogs: "Trace configuration", the trace log (with
// Save... and Close) and the "Profile Report" pages. Each shows its model (host/core/
// Trace_Log.h, host/core/Profiling.h) and forwards the user's actions to it.
#pragma once
#include <QDialog>
#include <string>
#include <vector>

#include "host/core/Profiling.h"
#include "host/core/Trace_Log.h"

class QCheckBox;
class QListWidget;
class QPushButton;
class QSpinBox;
class QTabWidget;

class TTrace_Configuration_Dialog final : public QDialog {
    Q_OBJECT
public:
    TTrace_Configuration_Dialog(TTrace_Configuration_Model& Model, TUser_Dialogs& Dialogs,
                                QWidget* Parent = nullptr);

    QSpinBox* Max_Events_Spin;
    QPushButton* Clear_All_Button;
    std::vector<QCheckBox*> Boxes;

private:
    TTrace_Configuration_Model& _Model;
};

class TTrace_Log_Dialog final : public QDialog {
    Q_OBJECT
public:
    TTrace_Log_Dialog(std::vector<std::string> Lines, TUser_Dialogs& Dialogs,
                      QWidget* Parent = nullptr);

    QListWidget* Log_List;
    QPushButton* Save_Button;
    QPushButton* Close_Button;

private:
    std::vector<std::string> _Lines;
    TUser_Dialogs& _Dialogs;
};

class TProfile_Report_Dialog final : public QDialog {
    Q_OBJECT
public:
    // The model must have been opened.
    TProfile_Report_Dialog(TProfile_Report_Model& Model, QWidget* Parent = nullptr);

    QTabWidget* Pages;
    QPushButton* Clear_Button;
    QPushButton* Clear_All_Button;
    QPushButton* Close_Button;

private:
    // Rebuilds the pages from the model, keeping the page shown.
    void Show_Pages();
    TProfile_Report_Model& _Model;
};

// Runs the dialogs modally over Parent.
void Run_Trace_Configuration(TComponent_Registry& Registry, TVUX32_Interface& UI,
                             TUser_Dialogs& Dialogs, QWidget* Parent);
void Run_Trace_Log(const TVUX32_Interface& UI, TUser_Dialogs& Dialogs, QWidget* Parent);
// A component without a profiler gets a message instead of the report.
void Run_Profile_Report(TComponent_Registry& Registry, TComponent* C, TUser_Dialogs& Dialogs,
                        QWidget* Parent);
