// The trace configuration, trace log and profile report dialogs.
#include "host/gui/Trace_Profile_Dialogs.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include "host/core/Component_Registry.h"
#include "host/core/Connection_Manager.h"
#include "host/gui/Dialog_Buttons.h"

namespace {

// Converts the model's std::string captions and lines for Qt widgets.
QString Q(const std::string& Text) { return QString::fromStdString(Text); }

const char Trace_Help[] =
    "The trace log keeps the most recent events of the checked components; the oldest is "
    "overwritten once the log is full. A new maximum empties the log.";

// Builds D from the forwarded arguments and runs it modally. A QPointer becomes null if the dialog
// is destroyed during exec(), for example together with its parent, and deleting null does
// nothing.
template <typename D, typename... A> void Run_Modal(A&&... Arguments) {
    QPointer<D> Dialog = new D(std::forward<A>(Arguments)...);
    Dialog->exec();
    delete Dialog;
}

} // namespace

// ---------------------------------------------------------------------------
// Trace configuration

TTrace_Configuration_Dialog::TTrace_Configuration_Dialog(TTrace_Configuration_Model& Model,
                                                         TUser_Dialogs& Dialogs, QWidget* Parent)
    : QDialog(Parent), _Model(Model) {
    setWindowTitle("Trace configuration");
    auto* Layout = new QVBoxLayout(this);
    auto* Top = new QHBoxLayout;
    Top->addWidget(new QLabel("Maximum events to trace:"));
    Max_Events_Spin = new QSpinBox;
    Max_Events_Spin->setObjectName("Max_Events_Spin");
    // The spin's range bounds the maximum at 0..Max_Trace_Events. setValue runs before the
    // valueChanged connection, so the opening value is not written back to the model.
    Max_Events_Spin->setRange(0, Max_Trace_Events);
    Max_Events_Spin->setValue(_Model.Max_Events);
    Top->addWidget(Max_Events_Spin);
    Clear_All_Button = new QPushButton("Clear all");
    Clear_All_Button->setObjectName("Clear_All_Button");
    Top->addWidget(Clear_All_Button);
    Layout->addLayout(Top);

    auto* Scroll = new QScrollArea;
    Scroll->setWidgetResizable(true);
    auto* Column_Widget = new QWidget;
    auto* Column = new QVBoxLayout(Column_Widget);
    Column->setContentsMargins(8, 3, 8, 3);
    Column->setSpacing(4);
    for (size_t I = 0; I < _Model.Boxes.size(); ++I) {
        auto* Box = new QCheckBox(Q(_Model.Boxes[I].Caption));
        Box->setMinimumWidth(256);
        Box->setChecked(_Model.Boxes[I].Checked);
        // Toggles write straight into the model. Components change only when
        // Run_Trace_Configuration applies the model after OK.
        connect(Box, &QCheckBox::toggled, this,
                [this, I](bool On) { _Model.Boxes[I].Checked = On; });
        Column->addWidget(Box);
        Boxes.push_back(Box);
    }
    Column->addStretch();
    Scroll->setWidget(Column_Widget);
    Layout->addWidget(Scroll);
    Layout->addWidget(OK_Cancel_Help(this, Dialogs, Trace_Help));

    connect(Max_Events_Spin, &QSpinBox::valueChanged, this,
            [this](int Value) { _Model.Max_Events = Value; });
    // Clear_All changes only the model, so the boxes are unchecked by hand to match. Each
    // setChecked(false) fires toggled, which writes false into the entry already cleared.
    connect(Clear_All_Button, &QPushButton::clicked, this, [this] {
        _Model.Clear_All();
        for (QCheckBox* Box : Boxes)
            Box->setChecked(false);
    });
}

// ---------------------------------------------------------------------------
// Trace log

TTrace_Log_Dialog::TTrace_Log_Dialog(std::vector<std::string> Lines, TUser_Dialogs& Dialogs,
                                     QWidget* Parent)
    : QDialog(Parent), _Lines(std::move(Lines)), _Dialogs(Dialogs) {
    setWindowTitle("Trace log...");
    resize(640, 400);
    auto* Layout = new QVBoxLayout(this);
    Log_List = new QListWidget;
    Log_List->setObjectName("Log_List");
    // The dialog owns its copy of the lines, so Save writes exactly what the list shows.
    for (const std::string& Line : _Lines)
        Log_List->addItem(Q(Line));
    Layout->addWidget(Log_List);
    auto* Buttons = new QDialogButtonBox;
    Save_Button = Buttons->addButton("Save...", QDialogButtonBox::ActionRole);
    Close_Button = Buttons->addButton("Close", QDialogButtonBox::RejectRole);
    Layout->addWidget(Buttons);
    connect(Close_Button, &QPushButton::clicked, this, &QDialog::reject);
    // An empty name means the save dialog was cancelled, and nothing is written.
    connect(Save_Button, &QPushButton::clicked, this, [this] {
        const std::string File = _Dialogs.Save_File_Name(
            Trace_Log_Save_Title, Trace_Log_Save_Filter, Trace_Log_Save_Extension);
        if (!File.empty()) Save_Trace_Log(File, _Lines, _Dialogs);
    });
}

// ---------------------------------------------------------------------------
// Profile report

TProfile_Report_Dialog::TProfile_Report_Dialog(TProfile_Report_Model& Model, QWidget* Parent)
    : QDialog(Parent), _Model(Model) {
    setObjectName("Profile Report");
    setWindowTitle(Q(_Model.Title()));
    resize(480, 400);
    auto* Layout = new QVBoxLayout(this);
    Pages = new QTabWidget;
    Layout->addWidget(Pages);
    auto* Buttons = new QDialogButtonBox;
    Clear_Button = Buttons->addButton("Clear", QDialogButtonBox::ActionRole);
    Clear_All_Button = Buttons->addButton("Clear All", QDialogButtonBox::ActionRole);
    Close_Button = Buttons->addButton("Close", QDialogButtonBox::RejectRole);
    Layout->addWidget(Buttons);
    connect(Close_Button, &QPushButton::clicked, this, &QDialog::reject);
    // Clears only the page on the current tab, by its index in the model's pages. The rebuild then
    // keeps that tab current.
    connect(Clear_Button, &QPushButton::clicked, this, [this] {
        _Model.Clear(Pages->currentIndex());
        Show_Pages();
    });
    connect(Clear_All_Button, &QPushButton::clicked, this, [this] {
        _Model.Clear_All();
        Show_Pages();
    });
    Show_Pages();
    // Before the first build no tab was current (index -1), so Show_Pages restored nothing; the
    // first page is chosen here.
    Pages->setCurrentIndex(0);
}

void TProfile_Report_Dialog::Show_Pages() {
    // Taken before the tabs are removed, since removing them changes the current index.
    const int Shown = Pages->currentIndex();
    // removeTab does not delete the page widget, so each page is deleted after its tab is taken
    // away. Front removal repeats until the widget is empty.
    while (Pages->count() > 0) {
        QWidget* Page = Pages->widget(0);
        Pages->removeTab(0);
        delete Page;
    }
    for (const tProfile_Page& Page : _Model.Pages()) {
        auto* List = new QListWidget;
        // A fixed-width font keeps the report's columns aligned.
        List->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
        for (const std::string& Line : Page.Lines)
            List->addItem(Q(Line));
        Pages->addTab(List, Q(Page.Name));
    }
    // If the old index no longer exists, Qt's own choice stands: with tab 3 shown and only 2 pages
    // left, nothing is restored.
    if (Shown >= 0 && Shown < Pages->count()) Pages->setCurrentIndex(Shown);
}

// ---------------------------------------------------------------------------
// Running them

void Run_Trace_Configuration(TComponent_Registry& Registry, TVUX32_Interface& UI,
                             TUser_Dialogs& Dialogs, QWidget* Parent) {
    // The model is filled from the registry and UI before the dialog reads it. It outlives the
    // dialog, whose lambdas refer to it.
    TTrace_Configuration_Model Model;
    Model.Open(Registry, UI);
    QPointer<TTrace_Configuration_Dialog> Dialog =
        new TTrace_Configuration_Dialog(Model, Dialogs, Parent);
    // Edits reach the components only on OK; Cancel drops the model with its changes.
    const bool OK = Dialog->exec() == QDialog::Accepted;
    delete Dialog;
    if (OK) Model.Apply(Registry, UI);
}

void Run_Trace_Log(const TVUX32_Interface& UI, TUser_Dialogs& Dialogs, QWidget* Parent) {
    // The log lines are fetched once and handed to the dialog by value, so the dialog shows a
    // snapshot.
    Run_Modal<TTrace_Log_Dialog>(Trace_Log_Lines(UI), Dialogs, Parent);
}

void Run_Profile_Report(TComponent_Registry& Registry, TComponent* C, TUser_Dialogs& Dialogs,
                        QWidget* Parent) {
    TProfile_Report_Model Model(Registry);
    // Open fails for a component without a profiler, and the user is told so by the component's
    // listed name.
    if (!Model.Open(C)) {
        Dialogs.Show_Message(Listed_Name(Registry, C) + " has no profiler");
        return;
    }
    Run_Modal<TProfile_Report_Dialog>(Model, Parent);
}
