// Qt's file dialog for the console.
#include "Console_Dialogs.h"

#include <QFileDialog>
#include <QStringList>

// Turns the pipe-separated pairs into Qt's form, e.g. "Tape file|*.tap|All files|*.*" becomes
// "Tape file (*.tap);;All files (*.*)", with each ';' inside a pattern list turned into a space.
std::string Qt_File_Filter(const std::string& Filter) {
    const QStringList Parts = QString::fromStdString(Filter).split('|');
    QStringList Entries;
    // Steps two parts at a time, and I + 1 must still be an index, so a trailing description that
    // has no pattern after it is dropped.
    for (qsizetype I = 0; I + 1 < Parts.size(); I += 2)
        Entries << Parts[I] + " (" + QString(Parts[I + 1]).replace(';', ' ') + ")";
    return Entries.join(";;").toStdString();
}

std::string TQt_Console_Dialogs::Open_File_Name(QWidget* Parent, const std::string& Title,
                                                const std::string& Filter,
                                                const std::string& Default_Extension,
                                                const std::string& Initial, bool Must_Exist) {
    QFileDialog Dialog(Parent, QString::fromStdString(Title));
    Dialog.setAcceptMode(QFileDialog::AcceptOpen);
    Dialog.setFileMode(Must_Exist ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    if (!Filter.empty()) Dialog.setNameFilter(QString::fromStdString(Qt_File_Filter(Filter)));
    if (!Default_Extension.empty())
        Dialog.setDefaultSuffix(QString::fromStdString(Default_Extension));
    if (!Initial.empty()) Dialog.selectFile(QString::fromStdString(Initial));
    // A cancelled dialog and an empty selection both give the empty string the interface promises.
    if (Dialog.exec() != QDialog::Accepted || Dialog.selectedFiles().isEmpty()) return {};
    return Dialog.selectedFiles().front().toStdString();
}
