// The VDM-1's window: a plain widget that shows the screen's picture stretched over itself
// and offers "Embed" / "Unembed" on a right-button press. It holds no state of its own; the
// display object it belongs to paints and decides.
#pragma once
#include <QWidget>

class TTeglo_Screen_UI;

class TTeglo_Screen_Window final : public QWidget {
public:
    explicit TTeglo_Screen_Window(TTeglo_Screen_UI& Owner);

    // Moves the window into Host (a plain child, drawn by the host's own window) or, with
    // Host null, out again as a top-level window with Flags.
    void Embed_In(QWidget* Host, Qt::WindowFlags Flags);

protected:
    void paintEvent(QPaintEvent* Event) override;
    void mousePressEvent(QMouseEvent* Event) override;
    void showEvent(QShowEvent* Event) override;

private:
    TTeglo_Screen_UI& _Owner;
};
