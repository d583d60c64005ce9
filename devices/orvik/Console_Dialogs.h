// The file dialogs of the Sol-20 console, behind an interface so that the console's tests can
// answer them without a screen.
#pragma once
#include <string>

class QWidget;

class TConsole_Dialogs {
public:
    virtual ~TConsole_Dialogs() = default;
    // An open-file dialog. Filter is written "Description|*.ext|Description|*.ext"; Initial is
    // the file name it starts with; Must_Exist asks for an existing file, otherwise only its
    // folder must exist. The chosen name, or empty when the user cancelled.
    virtual std::string Open_File_Name(QWidget* Parent, const std::string& Title,
                                       const std::string& Filter,
                                       const std::string& Default_Extension,
                                       const std::string& Initial, bool Must_Exist) = 0;
};

class TQt_Console_Dialogs final : public TConsole_Dialogs {
public:
    std::string Open_File_Name(QWidget* Parent, const std::string& Title, const std::string& Filter,
                               const std::string& Default_Extension, const std::string& Initial,
                               bool Must_Exist) override;
};

// "Description|*.a;*.b|All files|*.*" in Qt's form "Description (*.a *.b);;All files (*.*)".
std::string Qt_File_Filter(const std::string& Filter);
