// The host's modal interactions on screen: Qt message boxes, the beep and the Qt file
// dialogs, plus the helper that turns a filter written "Text|*.ext|Text|*.ext" into Qt's form.
#pragma once
#include <QString>
#include <map>
#include <string>

#include "host/core/User_Dialogs.h"

class QWidget;

// "VUX files|*.vux|All files|*.*" becomes "VUX files (*.vux);;All files (*.*)".
QString Qt_Filter(const std::string& Filter);

class TQt_User_Dialogs final : public TUser_Dialogs {
public:
    explicit TQt_User_Dialogs(QWidget* Parent = nullptr) : _Parent(Parent) {}
    void Set_Parent(QWidget* Parent) { _Parent = Parent; }

    void Show_Message(const std::string& Text) override;
    void Beep() override;
    std::string Open_File_Name(const std::string& Title, const std::string& Filter,
                               const std::string& Default_Extension) override;
    std::string Save_File_Name(const std::string& Title, const std::string& Filter,
                               const std::string& Default_Extension) override;
    tAnswer Ask(const std::string& Title, const std::string& Text,
                tQuestion_Buttons Buttons) override;
    void Show_Information(const std::string& Title, const std::string& Text) override;
    // The print dialog on the source pages' printer.
    bool Choose_Print(int32_t Last_Page, tPrint_Choice& Choice) override;

private:
    QWidget* _Parent;
    // Each file dialog (by kind and title) opens on the file it chose last.
    std::map<std::string, QString> _Last_Files;
};
