// The VDM-1's window.
#include "Teglo_Window.h"

#include <QMouseEvent>
#include <QPainter>

#include "Teglo_Screen.h"

TTeglo_Screen_Window::TTeglo_Screen_Window(TTeglo_Screen_UI& Owner) : _Owner(Owner) {
    setObjectName(QStringLiteral("Teglo_Screen"));
    // The picture covers every pixel: nothing needs erasing first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAutoFillBackground(false);
}

void TTeglo_Screen_Window::Embed_In(QWidget* Host, Qt::WindowFlags Flags) {
    // A top-level window has a window of the platform's own; inside the host it is drawn as
    // part of the host's window instead, so that one goes first.
    if (Host != nullptr && isWindow()) destroy();
    setParent(Host, Host != nullptr ? Qt::Widget : Flags);
}

void TTeglo_Screen_Window::paintEvent(QPaintEvent*) {
    QPainter Painter(this);
    _Owner.Paint(Painter, size());
}

void TTeglo_Screen_Window::mousePressEvent(QMouseEvent* Event) {
    if (Event->button() == Qt::RightButton) {
        _Owner.Popup(Event->globalPosition().toPoint());
        return;
    }
    QWidget::mousePressEvent(Event);
}

void TTeglo_Screen_Window::showEvent(QShowEvent* Event) {
    _Owner.Shown();
    QWidget::showEvent(Event);
}
