// Qt events to editor panel commands.
#include "editor/gui/Editor_Panel.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>

// The panel is both the view and the command layer. It creates a wrapper window without wrapping,
// makes it the editor's screen window and attaches it for painting. The auto-scroll timer is
// single-shot and restarted only while Auto_Scroll_Step returns true, so scrolling ends by itself;
// the precise timer keeps its steps evenly spaced.
TEditor_Panel::TEditor_Panel(TEditor_Owner* Owner, QWidget* Parent)
    : TCharacter_Window_View(Parent), TEditor_Commands(Owner) {
    setCursor(Qt::IBeamCursor);
    setFocusPolicy(Qt::StrongFocus);
    // Moves without the button are seen too: they end an auto-scroll.
    setMouseTracking(true);
    // Off, so each key press arrives as its own event and repeats are not merged.
    setAttribute(Qt::WA_KeyCompression, false);
    Window* W = Create_Window_Wrapper(this);
    Set_Window(W, 0, 0, 0, Window_Flag_No_Wrap);
    Editor.Screen_Window = W;
    Attach(W);
    Set_Up_As_Panel();
    _Auto_Scroll.setSingleShot(true);
    _Auto_Scroll.setTimerType(Qt::PreciseTimer);
    _Auto_Scroll.setInterval(Auto_Scroll_Interval);
    connect(&_Auto_Scroll, &QTimer::timeout, this, [this] {
        if (Auto_Scroll_Step()) _Auto_Scroll.start();
        Report_State();
    });
}

// The timer stops first so no scroll step runs during teardown. The view is detached before
// Editor.Done, so paintEvent draws nothing from the window after that.
TEditor_Panel::~TEditor_Panel() {
    _Auto_Scroll.stop();
    Set_Owner(nullptr);
    Attach(nullptr);
    Editor.Done();
}

// Named keys are mapped to the engine's codes. Letters and digits keep Qt's code, which equals
// their ASCII upper-case or digit code; every other key is Key_Other. Backtab becomes Tab and
// keeps Shift from the modifiers, while Meta counts as Control.
tKey_Stroke TEditor_Panel::Stroke_Of(const QKeyEvent& Event) {
    tKey_Stroke K;
    const int Q = Event.key();
    switch (Q) {
    case Qt::Key_End: K.Key = Key_End; break;
    case Qt::Key_Home: K.Key = Key_Home; break;
    case Qt::Key_Up: K.Key = Key_Arrow_Up; break;
    case Qt::Key_Down: K.Key = Key_Arrow_Down; break;
    case Qt::Key_Left: K.Key = Key_Arrow_Left; break;
    case Qt::Key_Right: K.Key = Key_Arrow_Right; break;
    case Qt::Key_PageDown: K.Key = Key_Page_Down; break;
    case Qt::Key_PageUp: K.Key = Key_Page_Up; break;
    case Qt::Key_Delete: K.Key = Key_Delete; break;
    case Qt::Key_Return:
    case Qt::Key_Enter: K.Key = Key_Enter; break;
    case Qt::Key_Tab:
    case Qt::Key_Backtab: K.Key = Key_Tab; break;
    case Qt::Key_Backspace: K.Key = Key_Backspace; break;
    case Qt::Key_Escape: K.Key = Key_Escape; break;
    case Qt::Key_Insert: K.Key = Key_Insert; break;
    case Qt::Key_Shift: K.Key = Key_Shift; break;
    case Qt::Key_Control:
    case Qt::Key_Meta: K.Key = Key_Control; break;
    case Qt::Key_Alt:
    case Qt::Key_AltGr: K.Key = Key_Alt; break;
    default:
        K.Key = ((Q >= Qt::Key_A && Q <= Qt::Key_Z) || (Q >= Qt::Key_0 && Q <= Qt::Key_9))
                    ? Q
                    : Key_Other;
        break;
    }
    const Qt::KeyboardModifiers M = Event.modifiers();
    K.Shift = M & Qt::ShiftModifier;
    K.Ctrl = M & Qt::ControlModifier;
    K.Alt = M & Qt::AltModifier;
    std::string Text;
    const QString T = Event.text();
    // Only a single character below 256 is passed on as text, to match the one-byte Latin-1 cells.
    // Anything else leaves Text empty for Character_Of.
    if (T.size() == 1 && T[0].unicode() < 256)
        Text = std::string(1, static_cast<char>(T[0].unicode()));
    K.Character = Character_Of(K.Key, K.Ctrl, K.Alt, Text);
    return K;
}

// Accepting ShortcutOverride makes Qt deliver the key as a normal key press instead of firing the
// window's shortcut.
bool TEditor_Panel::event(QEvent* Event) {
    // A window shortcut must not take the key that completes a prefix, nor the prefix.
    if (Event->type() == QEvent::ShortcutOverride &&
        Wants_Key(Stroke_Of(*static_cast<QKeyEvent*>(Event)))) {
        Event->accept();
        return true;
    }
    return TCharacter_Window_View::event(Event);
}

void TEditor_Panel::keyPressEvent(QKeyEvent* Event) {
    const tKey_Stroke K = Stroke_Of(*Event);
    // A key that means nothing here (F5, say) goes on to the window.
    if (K.Key == Key_Other && K.Character < 0 && !Prefix_Pending()) {
        Event->ignore();
        return;
    }
    Key_Press(K);
    Event->accept();
}

// Only the left button counts. A running auto-scroll stops before the new press is handled.
void TEditor_Panel::mousePressEvent(QMouseEvent* Event) {
    if (Event->button() != Qt::LeftButton) return;
    _Auto_Scroll.stop();
    const QPoint P = Event->position().toPoint();
    Mouse_Down(P.x(), P.y(), Event->modifiers() & Qt::ShiftModifier);
}

// While Mouse_Move returns true the timer keeps running. A timer that is already active is not
// restarted, so the steps keep their interval.
void TEditor_Panel::mouseMoveEvent(QMouseEvent* Event) {
    const QPoint P = Event->position().toPoint();
    const bool Held = Event->buttons() & Qt::LeftButton;
    if (Mouse_Move(P.x(), P.y(), Held)) {
        if (!_Auto_Scroll.isActive()) _Auto_Scroll.start();
    } else {
        _Auto_Scroll.stop();
    }
}

// Focus is taken on release, after the click has been handled.
void TEditor_Panel::mouseReleaseEvent(QMouseEvent* Event) {
    if (Event->button() != Qt::LeftButton) return;
    setFocus(Qt::MouseFocusReason);
    _Auto_Scroll.stop();
    Mouse_Up();
}

void TEditor_Panel::mouseDoubleClickEvent(QMouseEvent* Event) {
    if (Event->button() != Qt::LeftButton) return;
    const QPoint P = Event->position().toPoint();
    Double_Click(P.x(), P.y());
}

// Selects this panel's window for the engine and shows the caret, then tells the owner.
void TEditor_Panel::focusInEvent(QFocusEvent* Event) {
    TCharacter_Window_View::focusInEvent(Event);
    Select_Window(Editor.Screen_Window);
    Editor.Position_Caret();
    if (Owner() != nullptr) Owner()->Focus_Gained();
}

// The window is deselected only while it is still current, so another window selected in the
// meantime is kept.
void TEditor_Panel::focusOutEvent(QFocusEvent* Event) {
    TCharacter_Window_View::focusOutEvent(Event);
    if (Current_Window() == Editor.Screen_Window) Select_Window(nullptr);
    Hide_Caret();
}

// Rows follow the widget height. The caret is placed only with focus, because losing focus hid it.
void TEditor_Panel::Fit_To_Size() {
    Editor.Calculate_Rows(height());
    Editor.Redraw();
    if (hasFocus()) Editor.Position_Caret();
}

// Rows are computed from the final height when the panel first shows.
void TEditor_Panel::showEvent(QShowEvent* Event) {
    TCharacter_Window_View::showEvent(Event);
    Fit_To_Size();
}

// Every resize recomputes the rows and repaints.
void TEditor_Panel::resizeEvent(QResizeEvent* Event) {
    TCharacter_Window_View::resizeEvent(Event);
    Fit_To_Size();
}
