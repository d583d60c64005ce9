// The button row shared by the host's dialogs: OK, Cancel and Help, the help text shown as a
// message through the user dialogs.
#pragma once
#include <QDialog>
#include <QDialogButtonBox>

#include "host/core/User_Dialogs.h"

// OK accepts, Cancel rejects, Help shows Help (a string that outlives the dialog).
inline QDialogButtonBox* OK_Cancel_Help(QDialog* Dialog, TUser_Dialogs& Dialogs, const char* Help,
                                        bool With_Cancel = true) {
    QDialogButtonBox::StandardButtons Which = QDialogButtonBox::Ok | QDialogButtonBox::Help;
    if (With_Cancel) Which |= QDialogButtonBox::Cancel;
    auto* Buttons = new QDialogButtonBox(Which);
    QObject::connect(Buttons, &QDialogButtonBox::accepted, Dialog, &QDialog::accept);
    QObject::connect(Buttons, &QDialogButtonBox::rejected, Dialog, &QDialog::reject);
    QObject::connect(Buttons, &QDialogButtonBox::helpRequested, Dialog,
                     [&Dialogs, Help] { Dialogs.Show_Message(Help); });
    return Buttons;
}
