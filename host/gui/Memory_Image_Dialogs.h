// The "Dump memory contents" and "Load memory image" dialogs. Each builds its controls and
// forwards every edit to its model (host/core/Memory_Image_Models.h), which decides what the
// fields hold and when OK is enabled; refused keystrokes beep.
#pragma once
#include "host/core/Memory_Image_Models.h"
#include "host/memory_view/Memory_Dialogs.h"

class QLabel;
class QLineEdit;
class QPushButton;
class TUser_Dialogs;

// The file filters and titles of the dialogs' "Browse..." buttons.
inline constexpr char Dump_Browse_Title[] = "Dump file name";
inline constexpr char Dump_Browse_Filter[] =
    "Dump files|*.dmp|ROM image files|*.rom|S100 Entry files|*.ent|All files|*.*";
inline constexpr char Load_Browse_Title[] = "Open dump file";
inline constexpr char Load_Browse_Filter[] =
    "Dump files|*.dmp|ROM image|*.rom|S100 Entry file|*.ent|All files|*.*";

class TDump_Memory_Dialog final : public TMemory_Dialog {
    Q_OBJECT
public:
    // The model must have been opened in the dialog's base.
    TDump_Memory_Dialog(TDump_Model& Model, TUser_Dialogs& Dialogs,
                        const TMemory_View_Hooks& Hooks, QWidget* Parent = nullptr);

    QLineEdit* File_Edit;
    QPushButton* Browse_Button;
    QLineEdit* Start_Edit;
    QLineEdit* End_Edit;
    QLineEdit* Count_Edit;

private:
    // An address or count field was edited (not by Show_Model): Set tells the model.
    void Field_Changed(void (TDump_Model::*Set)(const std::string&), const QString& Text);
    void Show_Model();
    TDump_Model& _Model;
    TUser_Dialogs& _Dialogs;
    bool _Showing = false; // texts the model wrote are not edits
};

class TLoad_Memory_Dialog final : public TMemory_Dialog {
    Q_OBJECT
public:
    TLoad_Memory_Dialog(TLoad_Model& Model, TUser_Dialogs& Dialogs,
                        const TMemory_View_Hooks& Hooks, QWidget* Parent = nullptr);

    QLineEdit* File_Edit;
    QPushButton* Browse_Button;
    QLineEdit* Start_Edit;
    QLabel* Count_Label;

private:
    void Show_Model();
    TLoad_Model& _Model;
    TUser_Dialogs& _Dialogs;
    bool _Showing = false;
};

// Shows the dialog modally over Parent, its model opened in Base; true when OK was chosen
// (the model then holds the request).
bool Run_Dump_Dialog(TDump_Model& Model, int32_t Base, TUser_Dialogs& Dialogs, QWidget* Parent);
bool Run_Load_Dialog(TLoad_Model& Model, int32_t Base, TUser_Dialogs& Dialogs, QWidget* Parent);
