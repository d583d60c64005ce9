// Qt message boxes, file dialogs and the print dialog.
#include "host/gui/Qt_User_Dialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QStringList>

#include "editor/gui/Editor_Window.h"

// Splits Filter on '|' and pairs each text with the pattern after it. The loop needs I + 1 in
// range, so a trailing part without a pattern is dropped. Inside a pattern ';' becomes a space,
// because Qt separates patterns with spaces: "Dumps|*.dmp;*.rom" gives "Dumps (*.dmp *.rom)". The
// pairs are joined by ";;". An empty Filter splits into one empty part, so the result is empty.
QString Qt_Filter(const std::string& Filter) {
    const QStringList Parts = QString::fromStdString(Filter).split('|');
    QStringList Entries;
    for (qsizetype I = 0; I + 1 < Parts.size(); I += 2)
        Entries << Parts[I] + " (" + QString(Parts[I + 1]).replace(';', ' ') + ")";
    return Entries.join(";;");
}

void TQt_User_Dialogs::Show_Message(const std::string& Text) {
    // Show_Message takes no title, so the box is titled with the application name.
    QMessageBox::information(_Parent, QApplication::applicationName(), QString::fromStdString(Text));
}

void TQt_User_Dialogs::Beep() { QApplication::beep(); }

namespace {

// Last: the file this dialog chose before (empty when none); it opens there and keeps the new
// choice.
std::string Run_File_Dialog(QWidget* Parent, const std::string& Title, const std::string& Filter,
                            const std::string& Default_Extension, QFileDialog::AcceptMode Mode,
                            QString& Last) {
    // One QFileDialog serves both kinds: Mode decides whether it opens or saves.
    QFileDialog Dialog(Parent, QString::fromStdString(Title));
    Dialog.setAcceptMode(Mode);
    // Opening insists on an existing file; saving accepts any name, including one not yet on disk.
    Dialog.setFileMode(Mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile
                                                       : QFileDialog::AnyFile);
    if (!Filter.empty())
        Dialog.setNameFilter(Qt_Filter(Filter));
    if (!Default_Extension.empty())
        Dialog.setDefaultSuffix(QString::fromStdString(Default_Extension));
    // Starts on the previous choice, so a dialog used again returns to the file the user picked
    // last time.
    if (!Last.isEmpty())
        Dialog.selectFile(Last);
    // Cancel, or accepting with nothing selected, returns an empty string and leaves Last as it
    // was, so the next run still opens on the earlier file.
    if (Dialog.exec() != QDialog::Accepted || Dialog.selectedFiles().isEmpty())
        return {};
    Last = Dialog.selectedFiles().front();
    return Last.toStdString();
}

} // namespace

std::string TQt_User_Dialogs::Open_File_Name(const std::string& Title, const std::string& Filter,
                                             const std::string& Default_Extension) {
    // The "O" and "S" prefixes keep the open and save dialogs of one title apart. operator[]
    // inserts an empty QString on first use, which Run_File_Dialog treats as no earlier file.
    return Run_File_Dialog(_Parent, Title, Filter, Default_Extension, QFileDialog::AcceptOpen,
                           _Last_Files["O" + Title]);
}

std::string TQt_User_Dialogs::Save_File_Name(const std::string& Title, const std::string& Filter,
                                             const std::string& Default_Extension) {
    return Run_File_Dialog(_Parent, Title, Filter, Default_Extension, QFileDialog::AcceptSave,
                           _Last_Files["S" + Title]);
}

tAnswer TQt_User_Dialogs::Ask(const std::string& Title, const std::string& Text,
                              tQuestion_Buttons Buttons) {
    QMessageBox::StandardButtons Offered = QMessageBox::Yes | QMessageBox::No;
    if (Buttons == tQuestion_Buttons::Yes_No_Cancel)
        Offered |= QMessageBox::Cancel;
    const QMessageBox::StandardButton Answer = QMessageBox::question(
        _Parent, QString::fromStdString(Title), QString::fromStdString(Text), Offered);
    if (Answer == QMessageBox::Yes)
        return tAnswer::Yes;
    if (Answer == QMessageBox::No)
        return tAnswer::No;
    // Any other result, such as Cancel or closing the box, maps to Cancel only when three buttons
    // were offered. Otherwise it maps to No, so a Yes/No question never yields Cancel.
    return Buttons == tQuestion_Buttons::Yes_No_Cancel ? tAnswer::Cancel : tAnswer::No;
}

void TQt_User_Dialogs::Show_Information(const std::string& Title, const std::string& Text) {
    QMessageBox::information(_Parent, QString::fromStdString(Title), QString::fromStdString(Text));
}

bool TQt_User_Dialogs::Choose_Print(int32_t Last_Page, tPrint_Choice& Choice) {
    QPrintDialog Dialog(&Source_Printer(), _Parent);
    // Pages are offered from 1 up to Last_Page.
    Dialog.setMinMax(1, Last_Page);
    Dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
    if (Dialog.exec() != QDialog::Accepted) return false;
    // Choice is reset first, so From and To are filled only when the user picked a page range.
    // Otherwise they keep a default tPrint_Choice's values.
    Choice = {};
    if (Source_Printer().printRange() == QPrinter::PageRange) {
        Choice.From = Source_Printer().fromPage();
        Choice.To = Source_Printer().toPage();
    }
    return true;
}
