// A screen's window and its window role.
#include "Screen_Window.h"

#include <QApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <algorithm>

#include "component/UI_Interface.h"

// --- the window ------------------------------------------------------------------------------

TScreen_Window::TScreen_Window(TScreen_Window_Role& Role) : _Role(Role) {
    // The picture covers every pixel: nothing needs erasing first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAutoFillBackground(false);
}

void TScreen_Window::Embed_In(QWidget* Host, Qt::WindowFlags Flags) {
    // A top-level window has a window of the platform's own; inside the host it is drawn as
    // part of the host's window instead, so that one goes first.
    if (Host != nullptr && isWindow()) destroy();
    setParent(Host, Host != nullptr ? Qt::Widget : Flags);
}

void TScreen_Window::paintEvent(QPaintEvent*) {
    QPainter Painter(this);
    _Role.Paint(Painter, size());
}

void TScreen_Window::mousePressEvent(QMouseEvent* Event) {
    if (Event->button() == Qt::RightButton) {
        _Role.Popup(Event->globalPosition().toPoint());
        return;
    }
    QWidget::mousePressEvent(Event);
}

void TScreen_Window::showEvent(QShowEvent* Event) {
    _Role.Shown();
    QWidget::showEvent(Event);
}

// --- the window role -------------------------------------------------------------------------

TScreen_Window_Role::TScreen_Window_Role(TDevice_Component& Owner, tPaint Paint,
                                         Qt::WindowFlags Released_Flags, const char* Object_Name)
    : _Owner(Owner), _Paint(std::move(Paint)), _Released_Flags(Released_Flags),
      _Object_Name(Object_Name) {}

TScreen_Window_Role::~TScreen_Window_Role() {
    delete _Paint_Timer;
    delete _Embed_Timer;
    delete _Window.data(); // already gone when a host window that held it was destroyed
}

void TScreen_Window_Role::Make_Window(const std::string& Caption,
                                      const std::function<QSize()>& Size) {
    if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr) return;
    _Window = new TScreen_Window(*this);
    _Window->setObjectName(QString::fromLatin1(_Object_Name));
    _Window->setWindowFlags(Plain_Flags);
    _Window->setWindowTitle(QString::fromStdString(Caption));
    _Window->resize(Size());
    _Paint_Timer = new QTimer;
    _Paint_Timer->setSingleShot(true);
    _Paint_Timer->setInterval(20);
    QObject::connect(_Paint_Timer, &QTimer::timeout, _Paint_Timer, [this] {
        if (_Window != nullptr) _Window->update();
    });
    _Embed_Timer = new QTimer;
    _Embed_Timer->setSingleShot(true);
    _Embed_Timer->setInterval(0);
    QObject::connect(_Embed_Timer, &QTimer::timeout, _Embed_Timer, [this] {
        _Owner.Guard_Void([&] {
            if (_Owner.UI() != nullptr) _Owner.UI()->Toggle_Embed(&_Owner);
        });
    });
    _Window->show();
}

void TScreen_Window_Role::Ask_For_Repaint() {
    // The repaint waits for the paint timer, so a program that rewrites the screen all the
    // time is painted at most 50 times a second. A hidden window paints everything that
    // changed when it is shown again (Shown clears the flag); until then requests cost
    // nothing either.
    _Repaint_Pending = true;
    if (_Window != nullptr && _Window->isVisible() && !_Paint_Timer->isActive())
        _Paint_Timer->start();
}

void TScreen_Window_Role::Paint(QPainter& Painter, QSize Size) {
    _Repaint_Pending = false;
    _Owner.Guard_Void([&] { _Paint(Painter, Size); });
}

void TScreen_Window_Role::Popup(QPoint Where) {
    _Owner.Guard_Void([&] {
        QMenu Menu;
        QAction* Item = Menu.addAction(_Parent_Window != 0 ? QStringLiteral("Unembed")
                                                           : QStringLiteral("Embed"));
        // The host moves the window in answer, which must not happen inside the window's own
        // mouse event: the request goes out once the event is over.
        if (Menu.exec(Where) == Item && _Embed_Timer != nullptr) _Embed_Timer->start();
    });
}

bool TScreen_Window_Role::Get_Hidden() { return _Window == nullptr || !_Window->isVisible(); }

void TScreen_Window_Role::Set_Hidden(bool Value) {
    _Owner.Guard_Void([&] {
        if (_Window != nullptr) _Window->setVisible(!Value);
    });
}

void TScreen_Window_Role::Set_Parent_Window(uintptr_t Value, const std::string& Caption) {
    _Owner.Guard_Void([&] {
        if (Value == _Parent_Window) return;
        if (_Window != nullptr) {
            if (Value != 0) {
                if (_Parent_Window == 0) _Kept_Geometry = _Window->geometry();
                _Window->Embed_In(reinterpret_cast<QWidget*>(Value), {});
                _Window->setWindowTitle(QString());
                _Window->move(0, 0);
            } else {
                _Window->Embed_In(nullptr, _Released_Flags);
                _Window->setWindowTitle(QString::fromStdString(Caption));
                if (_Kept_Geometry.isValid()) _Window->setGeometry(_Kept_Geometry);
            }
            _Window->show();
        }
        _Parent_Window = Value;
    });
}

void TScreen_Window_Role::Set_Size(int32_t Height, int32_t Width) {
    _Owner.Guard_Void([&] {
        if (_Window == nullptr) return;
        _Window->resize(std::max(Width, 0), std::max(Height, 0));
        if (_Parent_Window != 0) _Window->move(0, 0);
    });
}

void TScreen_Window_Role::Show_Caption(const std::string& Caption) {
    if (_Window != nullptr && _Parent_Window == 0)
        _Window->setWindowTitle(QString::fromStdString(Caption));
}

void TScreen_Window_Role::Fit(const std::function<QSize()>& Size) {
    if (_Window != nullptr && _Parent_Window == 0) _Window->resize(Size());
}
