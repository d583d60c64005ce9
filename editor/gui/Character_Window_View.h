// The widget that shows a character window: it paints the window's cells in the system's
// fixed-pitch font and blinks the caret. It only reads cells; whoever writes them (the
// editing engine) asks it to paint rows through TWindow_Surface.
#pragma once
#include <QFont>
#include <QTimer>
#include <QWidget>

#include "editor/Character_Window.h"

class TQt_Text_Metrics final : public TText_Metrics {
public:
    explicit TQt_Text_Metrics(const QFont& Font);
    // Every character takes one cell of the size of "W".
    tText_Extent Extent(const char* Text, int32_t Count) const override;
    int32_t Cell_Width = 8, Cell_Height = 16;
};

class TCharacter_Window_View : public QWidget, public TWindow_Surface {
    Q_OBJECT
public:
    explicit TCharacter_Window_View(QWidget* Parent = nullptr);
    ~TCharacter_Window_View() override;

    // The window whose cells are shown (nil shows nothing).
    void Attach(const Window* W);
    const Window* Attached() const { return _Window; }

    const TText_Metrics& Metrics() const override { return _Metrics; }
    int32_t Client_Width() const override { return width(); }
    int32_t Client_Height() const override { return height(); }
    void Paint_Rows(const Window& W, int32_t First_Row, int32_t Last_Row) override;
    void Show_Caret(int32_t X, int32_t Y, int32_t Width, int32_t Height) override;
    void Hide_Caret() override;
    void Beep() override;

    int32_t Cell_Width() const { return _Metrics.Cell_Width; }
    int32_t Cell_Height() const { return _Metrics.Cell_Height; }
    bool Caret_Shown() const { return _Caret_Visible; }
    QRect Caret_Rect() const { return _Caret; }

protected:
    void paintEvent(QPaintEvent* Event) override;

private:
    void Blink();

    QFont _Font;
    TQt_Text_Metrics _Metrics;
    const Window* _Window = nullptr;
    QRect _Caret;
    bool _Caret_Visible = false;
    bool _Caret_Phase = true;
    QTimer _Blink_Timer;
};
