// The memory view widget: paints the formatter's page, keeps the scroll bar on the model's
// scroll map, and turns popup entries and dialog results into model calls.
#include "host/memory_view/Memory_View.h"

#include <QActionGroup>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QPointer>
#include <QProgressDialog>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QWheelEvent>
#include <cmath>
#include <set>

#include "foundation/Error_Facility.h"
#include "foundation/Number_Base.h"

namespace {

// Each wheel notch scrolls three lines, so one notch of 120 angle units moves the view three
// lines.
constexpr int Wheel_Lines = 3; // lines per wheel notch

} // namespace

// The panel the dump is painted on; it carries the popup menu and takes wheel and keys.
class TPaint_Panel final : public QWidget {
public:
    // The panel is a child of the view, so Qt deletes it along with the view, and the _View
    // reference never outlives its target.
    explicit TPaint_Panel(TMemory_View& View) : QWidget(&View), _View(View) {
        setObjectName(QStringLiteral("Paint_Panel"));
        // StrongFocus lets the panel take keyboard focus by click or Tab, so the arrow and page
        // keys reach keyPressEvent.
        setFocusPolicy(Qt::StrongFocus);
        // Paint_Panel fills the whole exposed area with the background itself, so Qt can skip
        // erasing before each paint.
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

protected:
    void paintEvent(QPaintEvent* Event) override {
        QPainter Painter(this);
        _View.Paint_Panel(Painter, Event->rect());
    }
    // The popup opens without blocking at the cursor's screen position; its entries act through
    // their own connections.
    void contextMenuEvent(QContextMenuEvent* Event) override {
        _View._Popup->popup(Event->globalPos());
    }
    // High-resolution wheels send deltas smaller than a notch, and _Wheel keeps the remainder
    // between events. Three deltas of 40 add up to 120, giving one notch and a remainder of 0, and
    // the view scrolls 3 lines back. Integer division truncates toward zero, so a total of -130
    // gives -1 notch with -10 carried.
    void wheelEvent(QWheelEvent* Event) override {
        _Wheel += Event->angleDelta().y();
        const int Notches = _Wheel / 120;
        _Wheel -= Notches * 120;
        // The notch count is widened to int64_t before the multiply. A positive delta (wheel
        // pushed away) scrolls toward lower addresses.
        if (Notches != 0) _View.Scroll_Lines(-int64_t{Notches} * Wheel_Lines);
        Event->accept();
    }
    void keyPressEvent(QKeyEvent* Event) override {
        // Page Up and Page Down move by the same page step the scroll bar uses.
        const int64_t Page = _View._Model.Display.Scroll_Page_Step();
        const bool Control = Event->modifiers() & Qt::ControlModifier;
        switch (Event->key()) {
        case Qt::Key_Up: _View.Scroll_Lines(-1); break;
        case Qt::Key_Down: _View.Scroll_Lines(1); break;
        case Qt::Key_PageUp: _View.Scroll_Lines(-Page); break;
        case Qt::Key_PageDown: _View.Scroll_Lines(Page); break;
        // Home and End only act with Control; without it, the key goes to QWidget's default
        // handling, as any unlisted key does.
        case Qt::Key_Home:
            if (!Control) return QWidget::keyPressEvent(Event);
            // Half of the int64 extreme asks for a move far larger than any address range while
            // leaving int64 headroom for a position to be added to it.
            _View.Scroll_Lines(INT64_MIN / 2);
            break;
        case Qt::Key_End:
            if (!Control) return QWidget::keyPressEvent(Event);
            _View.Scroll_Lines(INT64_MAX / 2);
            break;
        default: return QWidget::keyPressEvent(Event);
        }
    }

private:
    // The owning view. The panel reads its model and popup through the friend declaration.
    TMemory_View& _View;
    // Angle delta left over from earlier wheel events that has not yet made a full notch of 120.
    int _Wheel = 0;
};

// Lays the paint panel and the vertical scroll bar side by side with no margins. Stretch 1 gives
// the panel all the width the scroll bar does not need. The model keeps references to Space and
// Settings, so both must outlive the view.
TMemory_View::TMemory_View(const TMemory_Space& Space, TMemory_View_Settings& Settings,
                           QWidget* Parent)
    : QWidget(Parent), _Settings(Settings), _Model(Space, Settings) {
    setObjectName(QStringLiteral("Memory_View"));
    // The painter gives every character the width of '0', which only fits a fixed-pitch font.
    _Font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    _Panel = new TPaint_Panel(*this);
    _Panel->setFont(_Font);
    _Scroll_Bar = new QScrollBar(Qt::Vertical, this);
    _Scroll_Bar->setObjectName(QStringLiteral("Memory_ScrollBar"));
    auto* Layout = new QHBoxLayout(this);
    Layout->setContentsMargins(0, 0, 0, 0);
    Layout->setSpacing(0);
    Layout->addWidget(_Panel, 1);
    Layout->addWidget(_Scroll_Bar);
    // Dragging the bar moves the model's scroll position and schedules a repaint. Paint_Panel
    // resets the bar under a signal blocker, so this lambda does not fire again from that.
    connect(_Scroll_Bar, &QScrollBar::valueChanged, this, [this](int Position) {
        _Model.Display.Scroll_To(Position);
        _Panel->update();
    });
    // Build_Popup creates the actions that Show_Settings_In_Menu dereferences, so it must run
    // first.
    Build_Popup();
    Show_Settings_In_Menu();
}

TMemory_View::~TMemory_View() = default;

// The file entries are enabled again here because a script or execution may have moved Home_Index
// to or away from a memory component.
void TMemory_View::Refresh() {
    Show_Settings_In_Menu();
    for (QAction* A : _File_Entries) A->setEnabled(File_Target() != nullptr);
    _Panel->update();
}

// Returns the lines as last laid out by Paint_Panel. The list is empty before the first paint, or
// when the last formatting threw.
QStringList TMemory_View::Page_Text() const {
    QStringList Text;
    for (const TDisplay_Line& Line : _Lines)
        Text << QString::fromLatin1(Line.Text());
    return Text;
}

// The address is cast to unsigned before conversion, and Number_Base gives base 10 in the Radix-50
// view.
QString TMemory_View::Address_String(int64_t Address) const {
    return QString::fromLatin1(
        Digits_In_Base(static_cast<uint64_t>(Address), _Settings.Number_Base()));
}

// --- painting --------------------------------------------------------------

void TMemory_View::Paint_Panel(QPainter& Painter, const QRect& Area) {
    // Colours come from the widget's palette, so the dump follows the platform theme.
    const QPalette& Palette = palette();
    const QColor Foreground = Palette.color(QPalette::Text);
    const QColor Background = Palette.color(QPalette::Base);
    // Reverse video: foreground fill; white text on black, black on white, else the background.
    const QColor Reverse_Text = Foreground == Qt::black   ? QColor(Qt::white)
                                : Foreground == Qt::white ? QColor(Qt::black)
                                                          : Background;
    // The whole exposed area is filled first; the opaque-paint attribute leaves it unerased
    // otherwise.
    Painter.fillRect(Area, Background);
    Painter.setFont(_Font);
    const QFontMetricsF Metrics(_Font, _Panel);
    // Character width is the advance of '0', kept at least 1 so the column division cannot divide
    // by zero. For example, an 805-pixel panel with 8.0-pixel characters gives 100 columns, since
    // the fraction is dropped.
    const qreal Char_Width = std::max<qreal>(Metrics.horizontalAdvance(QLatin1Char('0')), 1);
    // Row height is the font height rounded up, at least 1. A 15.2-pixel font gives 16-pixel rows,
    // so a 480-pixel panel holds 30 rows.
    const int Char_Height = std::max(static_cast<int>(std::ceil(Metrics.height())), 1);
    const qreal Ascent = Metrics.ascent();
    const int Columns = static_cast<int>(_Panel->width() / Char_Width);
    const int Rows = _Panel->height() / Char_Height;
    try {
        // The page is laid out again on every paint, for the whole panel whatever the clip area,
        // so the dump and the scroll range always match the current memory and panel size.
        _Model.Display.Display(Columns, Rows, _Lines);
    } catch (...) {
        // A formatting failure leaves whatever was drawn; the next paint tries again.
        _Lines.clear();
    }
    // Rows grow downward, so the loop stops at the first row below the exposed area and skips rows
    // wholly above it.
    for (size_t Line = 0; Line < _Lines.size(); ++Line) {
        const qreal Y = static_cast<qreal>(Line) * Char_Height;
        if (Y > Area.bottom()) break;
        if (Y + Char_Height < Area.top()) continue;
        qreal X = 0;
        for (const TDisplay_Run& Run : _Lines[Line].Runs) {
            // A run's width is its character count times the fixed character width. X accumulates,
            // so runs on a line sit end to end.
            const qreal Width = Char_Width * static_cast<qreal>(Run.Text.size());
            // Reverse runs get a foreground-coloured box first, then text in the contrasting
            // colour chosen above.
            if (Run.Reverse) Painter.fillRect(QRectF(X, Y, Width, Char_Height), Foreground);
            Painter.setPen(Run.Reverse ? Reverse_Text : Foreground);
            Painter.drawText(QPointF(X, Y + Ascent), QString::fromLatin1(Run.Text));
            X += Width;
        }
    }
    // The scroll bar follows the page just laid out, without moving the view itself.
    const QSignalBlocker Blocker(_Scroll_Bar);
    // Range, page step and value all come from the model's scroll map as it stands after Display.
    _Scroll_Bar->setRange(0, _Model.Display.Scroll_Maximum());
    _Scroll_Bar->setPageStep(_Model.Display.Scroll_Page_Step());
    _Scroll_Bar->setSingleStep(1);
    _Scroll_Bar->setValue(_Model.Display.Scroll_Position());
}

// Only the model's position moves here; the scroll bar catches up in the next Paint_Panel.
void TMemory_View::Scroll_Lines(int64_t Lines) {
    _Model.Display.Scroll_Lines(Lines);
    _Panel->update();
}

// --- popup menu ------------------------------------------------------------

void TMemory_View::Build_Popup() {
    // The popup is parented to the view, which deletes it.
    _Popup = new QMenu(this);
    _Popup->setObjectName(QStringLiteral("Memory_Popup"));
    // Every entry gets an object name, so the host and tests can find actions with findChild.
    auto Entry = [this](QMenu* Menu, const QString& Caption, const char* Name) {
        QAction* A = Menu->addAction(Caption);
        A->setObjectName(QString::fromLatin1(Name));
        return A;
    };

    QMenu* Radix = _Popup->addMenu(QStringLiteral("&Radix"));
    // Action groups are exclusive by default, so checking one radix entry unchecks the others.
    _Radix_Group = new QActionGroup(this);
    _Binary = Entry(Radix, QStringLiteral("&Binary"), "Binary1");
    _Octal = Entry(Radix, QStringLiteral("&Octal"), "Octal1");
    _Decimal = Entry(Radix, QStringLiteral("&Decimal"), "Decimal1");
    _Hexadecimal = Entry(Radix, QStringLiteral("Hexadecimal"), "Hexadecimal1");
    _Radix50 = Entry(Radix, QStringLiteral("Radix-50"), "Radix50");
    _Other = Entry(Radix, QStringLiteral("Other..."), "Other1");
    // Base 50 is the Radix-50 view value checked by Set_Radix.
    const std::pair<QAction*, int32_t> Bases[] = {
        {_Binary, 2}, {_Octal, 8}, {_Decimal, 10}, {_Hexadecimal, 16}, {_Radix50, 50}};
    for (const auto& [Action, Base] : Bases) {
        // Every fixed radix goes through Setting_Chosen: apply, re-mark the menu, repaint, notify.
        connect(Action, &QAction::triggered, this,
                [this, Base] { Setting_Chosen([this, Base] { _Settings.Set_Radix(Base); }); });
    }
    // Other is in the group, so a click moves the radio mark to it at once. Other_Radix puts the
    // mark back if the dialog is cancelled or the radix is refused.
    for (QAction* A : {_Binary, _Octal, _Decimal, _Hexadecimal, _Radix50, _Other}) {
        A->setCheckable(true);
        _Radix_Group->addAction(A);
    }
    connect(_Other, &QAction::triggered, this, &TMemory_View::Other_Radix);

    // triggered(bool) passes the new checked state, which becomes the sign setting.
    _Signed = Entry(_Popup, QStringLiteral("Si&gned"), "Signed1");
    _Signed->setCheckable(true);
    connect(_Signed, &QAction::triggered, this,
            [this](bool On) { Setting_Chosen([this, On] { _Settings.Set_Signed(On); }); });

    QMenu* Size = _Popup->addMenu(QStringLiteral("&Size"));
    _Size_Group = new QActionGroup(this);
    _Byte = Entry(Size, QStringLiteral("&Byte"), "Byte1");
    _Word = Entry(Size, QStringLiteral("&Word"), "Word1");
    _Long = Entry(Size, QStringLiteral("&Long"), "Long1");
    _Quad = Entry(Size, QStringLiteral("&Quad"), "Double1");
    _Quad->setVisible(false); // eight-byte cells come from the script's DOUBLE
    // The byte counts match what Set_Cell_Size accepts.
    const std::pair<QAction*, int32_t> Sizes[] = {{_Byte, 1}, {_Word, 2}, {_Long, 4}, {_Quad, 8}};
    for (const auto& [Action, Bytes] : Sizes) {
        Action->setCheckable(true);
        _Size_Group->addAction(Action);
        connect(Action, &QAction::triggered, this, [this, Bytes] {
            Setting_Chosen([this, Bytes] { _Settings.Set_Cell_Size(Bytes); });
        });
    }

    // This entry is not checkable; Show_Settings_In_Menu sets its caption to the column a click
    // switches to.
    _Character_Set = Entry(_Popup, QStringLiteral("&EBCDIC"), "EBCDIC1");
    connect(_Character_Set, &QAction::triggered, this, &TMemory_View::Toggle_Character_Set);

    // Physical is a fixed mark: always checked, disabled, with no handler.
    QAction* Physical = Entry(_Popup, QStringLiteral("&Physical"), "Physical1");
    Physical->setCheckable(true);
    Physical->setChecked(true);
    Physical->setEnabled(false);

    // Hidden until Set_Address_Spaces gets two or more descriptions.
    _Address_Space_Menu = _Popup->addMenu(QStringLiteral("Address space"));
    _Address_Space_Menu->menuAction()->setObjectName(QStringLiteral("Address_Space1"));
    _Address_Space_Menu->menuAction()->setVisible(false);
    _Space_Group = new QActionGroup(this);

    _Popup->addSeparator();
    connect(Entry(_Popup, QStringLiteral("&Goto address..."), "Gotoaddress1"), &QAction::triggered,
            this, &TMemory_View::Goto_Address);
    connect(Entry(_Popup, QStringLiteral("&Find..."), "Find1"), &QAction::triggered, this,
            &TMemory_View::Find_Data);
    connect(Entry(_Popup, QStringLiteral("&Modify..."), "Modify1"), &QAction::triggered, this,
            &TMemory_View::Modify_Memory);

    // The watchpoint and file dialogs are the host's.
    _Popup->addSeparator();
    QMenu* Watchpoints = _Popup->addMenu(QStringLiteral("Watchpoints"));
    connect(Entry(Watchpoints, QStringLiteral("Create new..."), "Create_Watchpoint1"),
            &QAction::triggered, this, &TMemory_View::Create_Watchpoint_Chosen);
    connect(Entry(Watchpoints, QStringLiteral("View..."), "View_Watchpoints1"), &QAction::triggered,
            this, &TMemory_View::View_Watchpoints_Chosen);
    // These are pointers to the signal member functions, so one loop can emit the matching signal
    // through this->*Chosen.
    const std::pair<const char*, void (TMemory_View::*)(TComponent*)> Files[] = {
        {"Save_Contents1", &TMemory_View::Save_Contents_Chosen},
        {"Restore_Contents1", &TMemory_View::Restore_Contents_Chosen},
        {"Save_State1", &TMemory_View::Save_State_Chosen},
        {"Restore_State1", &TMemory_View::Restore_State_Chosen}};
    const QString Captions[] = {QStringLiteral("Save Contents..."),
                                QStringLiteral("Restore Contents..."),
                                QStringLiteral("Save State..."), QStringLiteral("Restore State...")};
    for (size_t I = 0; I < std::size(Files); ++I) {
        QAction* A = Entry(_Popup, Captions[I], Files[I].first);
        const auto Chosen = Files[I].second;
        connect(A, &QAction::triggered, this, [this, Chosen] {
            // The target is looked up again when the entry fires; if it is null, nothing is
            // emitted.
            if (TComponent* Memory = File_Target()) emit (this->*Chosen)(Memory);
        });
        _File_Entries.push_back(A);
    }
    // Which memory they act on depends on where the view stands when the popup opens.
    connect(_Popup, &QMenu::aboutToShow, this, [this] {
        const bool Have = File_Target() != nullptr;
        for (QAction* A : _File_Entries) A->setEnabled(Have);
    });
    // Sets the starting state before the popup is first shown.
    for (QAction* A : _File_Entries) A->setEnabled(File_Target() != nullptr);
}

// Uses Home_Index, the byte at the top left of the view.
TComponent* TMemory_View::File_Target() const {
    return _Model.Space().Memory_Component_At(_Settings.Home_Index);
}

// The marks follow the checked readers, so a stray base marks Decimal and a stray size marks Byte.
// A valid base other than 2, 8, 10, 16 or 50, such as 3, marks Other.
void TMemory_View::Show_Settings_In_Menu() {
    switch (_Settings.Checked_Base()) {
    case 2: _Binary->setChecked(true); break;
    case 8: _Octal->setChecked(true); break;
    case 10: _Decimal->setChecked(true); break;
    case 16: _Hexadecimal->setChecked(true); break;
    case Radix50_View_Base: _Radix50->setChecked(true); break;
    default: _Other->setChecked(true); break;
    }
    // The menu shows Signed, while the setting stores Unsigned, so the mark is inverted.
    _Signed->setChecked(!_Settings.Unsigned);
    switch (_Settings.Checked_Number_Size()) {
    case 2: _Word->setChecked(true); break;
    case 4: _Long->setChecked(true); break;
    case 8: _Quad->setChecked(true); break;
    default: _Byte->setChecked(true); break;
    }
    // The caption names the column a click selects.
    _Character_Set->setText(_Settings.Checked_Text_Column() == Text_Column_EBCDIC
                                ? QStringLiteral("&ASCII")
                                : QStringLiteral("&EBCDIC"));
}

// Change runs first and may be refused by a setter. The menu is re-marked from the settings
// afterwards, so the marks show what really holds. The repaint and Settings_Changed follow
// whatever the setter returned.
void TMemory_View::Setting_Chosen(const std::function<void()>& Change) {
    Change();
    Show_Settings_In_Menu();
    _Panel->update();
    emit Settings_Changed();
}

// EBCDIC switches to ASCII; ASCII and the no-column setting both switch to EBCDIC.
void TMemory_View::Toggle_Character_Set() {
    Setting_Chosen([this] {
        _Settings.Set_Text_Column(_Settings.Checked_Text_Column() == Text_Column_EBCDIC
                                      ? Text_Column_ASCII
                                      : Text_Column_EBCDIC);
    });
}

// The old actions are taken out of the group and deleted before the menu is cleared, so the group
// holds no dangling pointers.
void TMemory_View::Set_Address_Spaces(const std::vector<std::string>& Descriptions) {
    for (QAction* A : _Space_Group->actions()) {
        _Space_Group->removeAction(A);
        delete A;
    }
    _Address_Space_Menu->clear();
    for (size_t I = 0; I < Descriptions.size(); ++I) {
        QAction* A = _Address_Space_Menu->addAction(QString::fromLatin1(Descriptions[I]));
        A->setCheckable(true);
        A->setChecked(I == 0);
        _Space_Group->addAction(A);
        // The index in Descriptions is the number reported by Address_Space_Chosen; only the host
        // acts on it.
        const int Space = static_cast<int>(I);
        connect(A, &QAction::triggered, this, [this, Space] {
            _Panel->update();
            emit Address_Space_Chosen(Space);
        });
    }
    _Address_Space_Menu->menuAction()->setVisible(Descriptions.size() > 1);
}

// --- dialogs ---------------------------------------------------------------

void TMemory_View::Other_Radix() {
    // The dialog model is seeded with the checked base before the dialog is built over it.
    // QPointer holds the dialog while exec runs its event loop; it is deleted before the result is
    // used.
    _Model.Open_Choose_Radix();
    QPointer<TChoose_Radix_Dialog> Dialog =
        new TChoose_Radix_Dialog(_Model.Radix_Dialog, _Hooks, this);
    const bool OK = Dialog->exec() == QDialog::Accepted;
    delete Dialog;
    // The empty change still re-marks the menu, repaints and emits Settings_Changed once the model
    // has stored the new base.
    if (OK && _Model.Choose_Radix_OK())
        Setting_Chosen([] {});
    else
        Show_Settings_In_Menu(); // the radio mark goes back where the base is
}

// Goto_OK moves Home_Index only when the dialog yields an address, and only then is the panel
// repainted.
void TMemory_View::Goto_Address() {
    _Model.Open_Goto();
    QPointer<TGoto_Address_Dialog> Dialog =
        new TGoto_Address_Dialog(_Model.Goto_Dialog, _Hooks, this);
    const bool OK = Dialog->exec() == QDialog::Accepted;
    delete Dialog;
    if (OK && _Model.Goto_OK()) _Panel->update();
}

void TMemory_View::Find_Data() {
    _Model.Open_Find();
    // The Find dialog is seeded with the view's number base by Open_Find.
    QPointer<TFind_Data_Dialog> Dialog = new TFind_Data_Dialog(_Model.Find_Dialog, _Hooks, this);
    const bool OK = Dialog->exec() == QDialog::Accepted;
    delete Dialog;
    if (!OK) return;
    // The bar runs 0..1000, so a fraction of 0.25 becomes 250. With a 500 ms minimum duration,
    // short searches show no dialog.
    QProgressDialog Progress(QStringLiteral("Searching..."), QStringLiteral("Stop"), 0, 1000, this);
    Progress.setWindowTitle(QStringLiteral("Find data"));
    Progress.setWindowModality(Qt::ApplicationModal);
    Progress.setMinimumDuration(500);
    // The callback returns false once Stop is pressed, which Find_OK reports as Stopped.
    const TFind_Outcome Outcome = _Model.Find_OK([&Progress](double Fraction) {
        Progress.setValue(static_cast<int>(Fraction * 1000));
        return !Progress.wasCanceled();
    });
    // The progress dialog is reset so it closes before any message is shown.
    Progress.reset();
    switch (Outcome) {
    case TFind_Outcome::Found:
        _Panel->update();
        // After a match, Home_Index holds the match address.
        emit Status_Text(QStringLiteral("Found at ") + Address_String(_Settings.Home_Index));
        break;
    case TFind_Outcome::Nothing_Found: _Hooks.Show_Message("Nothing found", this); break;
    case TFind_Outcome::Stopped: emit Status_Text(QStringLiteral("Search stopped")); break;
    // Empty_Pattern beeps.
    case TFind_Outcome::Empty_Pattern: _Hooks.Do_Beep(); break;
    }
}

// Nothing is deposited if the dialog was cancelled or its OK is disabled.
void TMemory_View::Modify_Memory() {
    _Model.Open_Modify();
    QPointer<TModify_Memory_Dialog> Dialog =
        new TModify_Memory_Dialog(_Model.Modify_Dialog, _Hooks, this);
    const bool OK = Dialog->exec() == QDialog::Accepted;
    delete Dialog;
    if (!OK || !_Model.Modify_Dialog.OK_Enabled()) return;
    const std::vector<TDeposit_Failure> Failures = _Model.Modify_OK();
    // The repaint and Memory_Modified happen even when some bytes were refused, since others may
    // have been written.
    _Panel->update();
    emit Memory_Modified();
    // One message per distinct error, not one per refused byte.
    std::set<std::string> Shown;
    // Failures are grouped by error text, so three bytes refused with the same code show one
    // message.
    for (const TDeposit_Failure& F : Failures) {
        const std::string Text = Get_Error_Text(F.Code, Level_Ask_Provider);
        if (Shown.insert(Text).second) _Hooks.Show_Message(Text, this);
    }
    // The status line reports the address only when every byte was deposited and the dialog gives
    // an address.
    int64_t Address = 0;
    if (Failures.empty() && _Model.Modify_Dialog.Address(Address))
        emit Status_Text(QStringLiteral("Memory modified at ") + Address_String(Address));
}
