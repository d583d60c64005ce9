// The disassembly and stack lists of the main window.
#include "host/gui/CPU_View_Panel.h"

#include <QAbstractSlider>
#include <QAction>
#include <QKeyEvent>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTabWidget>

#include "host/core/VUX32_Host.h"

namespace {

// Refills List with Lines; the selected index stays when the list is still that long.
void Fill(QListWidget* List, const std::vector<std::string>& Lines) {
    // The selected row is read before clear() drops it.
    const int Selected = List->currentRow();
    QStringList Items;
    Items.reserve(static_cast<qsizetype>(Lines.size()));
    for (const std::string& Line : Lines)
        Items.append(QString::fromLatin1(Line.c_str(), static_cast<qsizetype>(Line.size())));
    // One insertion for the whole list: the stack holds a thousand lines.
    List->clear();
    List->addItems(Items);
    // The old row is restored only if the new list still has that many lines.
    if (Selected >= 0 && Selected < List->count())
        List->setCurrentRow(Selected);
}

// Adds a popup entry and gives it an object name, so it can be found by name.
QAction* Entry(QMenu* Menu, const char* Caption, const char* Name) {
    QAction* A = Menu->addAction(QString::fromLatin1(Caption));
    A->setObjectName(QString::fromLatin1(Name));
    return A;
}

} // namespace

TCPU_View_Panel::TCPU_View_Panel(TVUX32_Host& Host, QTabWidget* Pages, QWidget* Sheet,
                                 QListWidget* Disassembly_List, QScrollBar* Scroll_Bar,
                                 QListWidget* Stack_List, QObject* Parent)
    : QObject(Parent), Views(Host), _Host(Host), _Pages(Pages), _Sheet(Sheet),
      _Disassembly_List(Disassembly_List), _Disassembly_View(Disassembly_List->viewport()),
      _Scroll_Bar(Scroll_Bar), _Stack_List(Stack_List), _Stack_View(Stack_List->viewport()) {
    // These hooks send the goto dialogs' beeps and messages to the host's dialogs.
    _Hooks.Beep = [this] { _Host.Dialogs.Beep(); };
    _Hooks.Message = [this](const std::string& Text) { _Host.Dialogs.Show_Message(Text); };

    // Thumb positions are not line numbers. Views maps between the listing's start and this range
    // through Thumb_Of.
    _Scroll_Bar->setRange(0, Disassembly_Scroll_Range);
    // Without focus, the bar never takes the keyboard away from the list.
    _Scroll_Bar->setFocusPolicy(Qt::NoFocus);
    connect(_Scroll_Bar, &QAbstractSlider::actionTriggered, this, [this](int Action) {
        using S = tDisassembly_Scroll;
        switch (Action) {
        case QAbstractSlider::SliderSingleStepSub: ScrollBar1Scroll(S::Line_Up, 0); break;
        case QAbstractSlider::SliderSingleStepAdd: ScrollBar1Scroll(S::Line_Down, 0); break;
        case QAbstractSlider::SliderPageStepSub: ScrollBar1Scroll(S::Page_Up, 0); break;
        case QAbstractSlider::SliderPageStepAdd: ScrollBar1Scroll(S::Page_Down, 0); break;
        case QAbstractSlider::SliderToMinimum: ScrollBar1Scroll(S::Top, 0); break;
        case QAbstractSlider::SliderToMaximum: ScrollBar1Scroll(S::Bottom, 0); break;
        default: break; // dragging: the listing moves when the thumb is let go
        }
    });
    // On release, the thumb's final position goes to Views as an absolute position.
    connect(_Scroll_Bar, &QAbstractSlider::sliderReleased, this, [this] {
        ScrollBar1Scroll(tDisassembly_Scroll::Thumb_Position, _Scroll_Bar->sliderPosition());
    });

    // Key presses are taken on the list itself. Resizes and right-button releases are taken on the
    // viewports, which receive the mouse and size events.
    _Disassembly_List->installEventFilter(this);
    _Disassembly_View->installEventFilter(this);
    _Stack_View->installEventFilter(this);
    // The stack list's background takes the button colour.
    QPalette Colours = _Stack_List->palette();
    Colours.setColor(QPalette::Base, Colours.color(QPalette::Button));
    _Stack_List->setPalette(Colours);

    Disassembly_Popup = new QMenu(_Disassembly_List);
    Showsource1 = Entry(Disassembly_Popup, "&Show source", "Showsource1");
    Gotoaddress2 = Entry(Disassembly_Popup, "&Goto address...", "Gotoaddress2");
    GotoCurrent1 = Entry(Disassembly_Popup, "Goto &Current", "GotoCurrent1");
    connect(Showsource1, &QAction::triggered, this, [this] { Showsource1Click(); });
    connect(Gotoaddress2, &QAction::triggered, this, [this] { Gotoaddress2Click(); });
    connect(GotoCurrent1, &QAction::triggered, this, [this] { GotoCurrent1Click(); });

    Stack_Popup = new QMenu(_Stack_List);
    TopofStack1 = Entry(Stack_Popup, "&Top of Stack", "TopofStack1");
    Gotoaddress3 = Entry(Stack_Popup, "&Goto address...", "Gotoaddress3");
    connect(TopofStack1, &QAction::triggered, this, [this] { TopofStack1Click(); });
    connect(Gotoaddress3, &QAction::triggered, this, [this] { Gotoaddress3Click(); });
}

int32_t TCPU_View_Panel::Visible_Lines() const {
    // The line height comes from the first item's size hint. When the list is empty or the hint is
    // not positive, the font height is used instead.
    int Row = _Disassembly_List->count() > 0 ? _Disassembly_List->sizeHintForRow(0) : 0;
    if (Row <= 0)
        Row = _Disassembly_List->fontMetrics().height();
    // The result is at least 1. For example, a 200-pixel viewport with 16-pixel lines gives 12.
    return std::max(1, _Disassembly_List->viewport()->height() / std::max(Row, 1));
}

void TCPU_View_Panel::Update_Disassembly() {
    if (_Disassembly_List->count() == 0) {
        // One line to measure the line height with.
        _Disassembly_List->addItem(QStringLiteral("0"));
    }
    const int32_t Count = Visible_Lines();
    // Views returns exactly as many lines as fit, and Fill replaces the measuring item.
    Fill(_Disassembly_List, Views.Disassembly_Lines(Count));
    Show_Thumb();
}

void TCPU_View_Panel::Show_Thumb() {
    // The blocker keeps the bar from emitting signals while its thumb is moved from code.
    const QSignalBlocker Quiet(_Scroll_Bar);
    _Scroll_Bar->setSliderPosition(Views.Thumb_Of(Views.Disassembly_Start()));
}

void TCPU_View_Panel::Update_Stack() { Fill(_Stack_List, Views.Stack_Lines()); }

void TCPU_View_Panel::Map_Source(bool Force) {
    // Views is told whether the disassembly page is showing. When it returns true, that page is
    // brought to the front.
    if (Views.Map_Source(Force, _Pages->currentWidget() == _Sheet))
        _Pages->setCurrentWidget(_Sheet);
}

void TCPU_View_Panel::ScrollBar1Scroll(tDisassembly_Scroll Action, int32_t Position) {
    if (Views.Scroll(Action, Position, Visible_Lines()))
        Update_Disassembly();
    else
        Show_Thumb(); // the bar does not move on its own
}

// Follows the CPU again, then selects the first line of the refilled listing.
void TCPU_View_Panel::GotoCurrent1Click() {
    Views.Follow_CPU_Disassembly();
    Update_Disassembly();
    if (_Disassembly_List->count() > 0)
        _Disassembly_List->setCurrentRow(0);
}

void TCPU_View_Panel::TopofStack1Click() {
    Views.Follow_CPU_Stack();
    Update_Stack();
    if (_Stack_List->count() > 0)
        _Stack_List->setCurrentRow(0);
}

void TCPU_View_Panel::Gotoaddress2Click() {
    if (!Views.Open_Disassembly_Goto())
        return;
    // The QPointer becomes null if the dialog is destroyed during exec's event loop, and deleting
    // a null pointer does nothing.
    QPointer<TGoto_Address_Dialog> Dialog =
        new TGoto_Address_Dialog(Views.Disassembly_Goto, _Hooks, _Sheet->window());
    const bool OK = Dialog->exec() == QDialog::Accepted;
    delete Dialog;
    // The listing is refilled only when the dialog was accepted and Views accepts the goto.
    if (OK && Views.Disassembly_Goto_OK())
        Update_Disassembly();
}

void TCPU_View_Panel::Gotoaddress3Click() {
    if (!Views.Open_Stack_Goto())
        return;
    QPointer<TGoto_Address_Dialog> Dialog =
        new TGoto_Address_Dialog(Views.Stack_Goto, _Hooks, _Sheet->window());
    const bool OK = Dialog->exec() == QDialog::Accepted;
    delete Dialog;
    if (OK && Views.Stack_Goto_OK())
        Update_Stack();
}

// Returning true consumes the key. Returning false lets the list handle it too.
bool TCPU_View_Panel::Disassembly_Key(int Key, Qt::KeyboardModifiers Modifiers) {
    const bool Ctrl = Modifiers & Qt::ControlModifier;
    const int Visible = Visible_Lines();
    auto Scroll = [&](tDisassembly_Scroll Action) {
        const bool Moved = Views.Scroll(Action, 0, Visible);
        if (Moved)
            Update_Disassembly();
        return Moved;
    };
    switch (Key) {
    case Qt::Key_PageUp:
        // Ctrl with Page Up or Page Down jumps to the top or bottom. The key is consumed only when
        // the listing actually moved.
        return Scroll(Ctrl ? tDisassembly_Scroll::Top : tDisassembly_Scroll::Page_Up);
    case Qt::Key_PageDown:
        return Scroll(Ctrl ? tDisassembly_Scroll::Bottom : tDisassembly_Scroll::Page_Down);
    // Home and End act only with Ctrl. Otherwise the list keeps its own handling of them.
    case Qt::Key_Home: return Ctrl && Scroll(tDisassembly_Scroll::Top);
    case Qt::Key_End: return Ctrl && Scroll(tDisassembly_Scroll::Bottom);
    case Qt::Key_Up:
        // On the first line the listing moves up a byte; the list still handles the key.
        if (_Disassembly_List->currentRow() == 0)
            Scroll(tDisassembly_Scroll::Line_Up);
        return false;
    case Qt::Key_Down: {
        // A Down press scrolls the listing one line only when the current row is the last fully
        // visible one. That means its bottom is inside the viewport and the next row is missing or
        // reaches past the bottom edge. The key is still passed on, so the list moves its
        // selection.
        const int Row = _Disassembly_List->currentRow();
        if (Row < 0)
            return false;
        const int Height = _Disassembly_List->viewport()->height();
        QListWidgetItem* Next = _Disassembly_List->item(Row + 1);
        const bool Last_Visible =
            _Disassembly_List->visualItemRect(_Disassembly_List->item(Row)).bottom() < Height &&
            (Next == nullptr || _Disassembly_List->visualItemRect(Next).bottom() >= Height);
        if (Last_Visible)
            Scroll(tDisassembly_Scroll::Line_Down);
        return false;
    }
    default: return false;
    }
}

// The viewports are compared by the pointers kept at construction: while a list is being
// destroyed its viewport may still see events, and the list must not be asked for anything.
bool TCPU_View_Panel::eventFilter(QObject* Watched, QEvent* Event) {
    if (Watched == _Disassembly_List) {
        if (Event->type() == QEvent::KeyPress) {
            auto* Key = static_cast<QKeyEvent*>(Event);
            // Whether the list also handles the key depends on Disassembly_Key's answer.
            return Disassembly_Key(Key->key(), Key->modifiers());
        }
        return false;
    }
    // As many lines as fit: the listing follows the list's height.
    if (Watched == _Disassembly_View && Event->type() == QEvent::Resize) {
        Update_Disassembly();
        return false;
    }
    // Popups open on a right-button release over a viewport. The event is consumed, and other
    // buttons pass through.
    if (Event->type() == QEvent::MouseButtonRelease) {
        auto* Mouse = static_cast<QMouseEvent*>(Event);
        if (Mouse->button() != Qt::RightButton)
            return false;
        if (Watched == _Disassembly_View) {
            Disassembly_Popup->popup(Mouse->globalPosition().toPoint());
            return true;
        }
        if (Watched == _Stack_View) {
            Stack_Popup->popup(Mouse->globalPosition().toPoint());
            return true;
        }
    }
    return false;
}
