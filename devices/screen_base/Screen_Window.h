// The window of a screen with a window of its own, and the window role its display object
// plays for the host: shown and hidden, embedded into a host panel and released again with
// its place, size and title kept, sized to a panel, and repainted at most every 20 ms however
// often it is asked. A right-button press offers "Embed" or "Unembed"; the host is asked once
// the mouse event is over, since it moves the window in answer. No window is made without a
// QApplication (a batch run or a test without one still gets a working component). What the
// window shows is the owner's: it paints through the function it was given.
#pragma once
#include <QPointer>
#include <QRect>
#include <QWidget>
#include <functional>
#include <string>

#include "component/Device_Component.h"

class QTimer;
class TScreen_Window_Role;

// A plain widget that hands painting, the right button and showing to its role.
class TScreen_Window final : public QWidget {
public:
    explicit TScreen_Window(TScreen_Window_Role& Role);

    // Moves the window into Host (a plain child, drawn by the host's own window) or, with
    // Host null, out again as a top-level window with Flags.
    void Embed_In(QWidget* Host, Qt::WindowFlags Flags);

protected:
    void paintEvent(QPaintEvent* Event) override;
    void mousePressEvent(QMouseEvent* Event) override;
    void showEvent(QShowEvent* Event) override;

private:
    TScreen_Window_Role& _Role;
};

class TScreen_Window_Role {
public:
    using tPaint = std::function<void(QPainter& Painter, QSize Size)>;

    // A window: titled, with no border icons.
    static constexpr Qt::WindowFlags Plain_Flags =
        Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint;

    // Owner: the component (its host, its guard). Released_Flags: the window's flags when it
    // stands alone again after being embedded. Object_Name: the widget's name.
    TScreen_Window_Role(TDevice_Component& Owner, tPaint Paint, Qt::WindowFlags Released_Flags,
                        const char* Object_Name);
    ~TScreen_Window_Role();
    TScreen_Window_Role(const TScreen_Window_Role&) = delete;
    TScreen_Window_Role& operator=(const TScreen_Window_Role&) = delete;

    // Makes the window with Caption and the size Size gives and shows it; nothing (Size is
    // not called) without a QApplication.
    void Make_Window(const std::string& Caption, const std::function<QSize()>& Size);
    QWidget* Window() const { return _Window.data(); }

    // The window role's slots, guarded through the owner.
    bool Get_Hidden();
    void Set_Hidden(bool Value);
    uintptr_t Get_Parent_Window() const { return _Parent_Window; }
    // Caption: the title the window takes when it stands alone again.
    void Set_Parent_Window(uintptr_t Value, const std::string& Caption);
    void Set_Size(int32_t Height, int32_t Width);
    // The visible title, when the window stands alone.
    void Show_Caption(const std::string& Caption);
    // Gives a window that stands alone the size Size gives (the host sizes an embedded one).
    void Fit(const std::function<QSize()>& Size);

    // Asks the window for one repaint; further requests before it paints cost one test.
    void Request_Repaint() {
        if (!_Repaint_Pending) Ask_For_Repaint();
    }

    // For the window.
    void Paint(QPainter& Painter, QSize Size);
    void Popup(QPoint Where);
    void Shown() { _Repaint_Pending = false; }

private:
    void Ask_For_Repaint();

    TDevice_Component& _Owner;
    tPaint _Paint;
    Qt::WindowFlags _Released_Flags;
    const char* _Object_Name;
    QPointer<TScreen_Window> _Window;
    QTimer* _Paint_Timer = nullptr; // gathers repaint requests
    QTimer* _Embed_Timer = nullptr; // asks the host to embed once a mouse event is over
    uintptr_t _Parent_Window = 0;
    QRect _Kept_Geometry;
    bool _Repaint_Pending = false;
};
