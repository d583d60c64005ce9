// The editor panel: the control inside an editor window. It shows the engine's character
// window, owns the engine and the undo log (through TEditor_Commands), and turns Qt's key,
// mouse and focus events into the panel's commands. The window around it is reached only
// through TEditor_Owner.
#pragma once
#include <QTimer>

#include "editor/Editor_Commands.h"
#include "editor/gui/Character_Window_View.h"

class QKeyEvent;

class TEditor_Panel : public TCharacter_Window_View, public TEditor_Commands {
    Q_OBJECT
public:
    explicit TEditor_Panel(TEditor_Owner* Owner, QWidget* Parent = nullptr);
    ~TEditor_Panel() override;

    // A Qt key press as the commands see it.
    static tKey_Stroke Stroke_Of(const QKeyEvent& Event);

    // Repeats the drag step while the pointer is outside the panel with the button held.
    const QTimer& Auto_Scroll_Timer() const { return _Auto_Scroll; }
    static constexpr int Auto_Scroll_Interval = 200;

protected:
    bool event(QEvent* Event) override;
    // Tab is a key of the text, not a move to the next control.
    bool focusNextPrevChild(bool) override { return false; }
    void keyPressEvent(QKeyEvent* Event) override;
    void mousePressEvent(QMouseEvent* Event) override;
    void mouseMoveEvent(QMouseEvent* Event) override;
    void mouseReleaseEvent(QMouseEvent* Event) override;
    void mouseDoubleClickEvent(QMouseEvent* Event) override;
    void focusInEvent(QFocusEvent* Event) override;
    void focusOutEvent(QFocusEvent* Event) override;
    void showEvent(QShowEvent* Event) override;
    void resizeEvent(QResizeEvent* Event) override;

private:
    void Fit_To_Size();

    QTimer _Auto_Scroll;
};
