// The status window and the window role.
#include "Serial_Window.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "Serial_Cable.h"

bool TSerial_Window::Make() {
    if (_Widget != nullptr) return true;
    // Widgets need a QApplication. With no application, or only a QCoreApplication, nothing is
    // made and false is returned. A second call after success returns true without building again.
    if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr) return false;
    // The widget is made without a parent, so it is a top-level window until Set_Parent_Window
    // gives it one.
    _Widget = new QWidget;
    _Widget->setObjectName("Serial_Status_Window");
    auto* Layout = new QVBoxLayout(_Widget);
    _Label = new QLabel(_Widget);
    _Label->setObjectName("Status_Label");
    _Label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    Layout->addWidget(_Label);
    auto* Choose = new QPushButton("Printer file...", _Widget);
    Choose->setObjectName("Printer_Button");
    // The button is the connection's context object, so the slot goes away with the button. A
    // click asks the owner for the printer file through Guard_Void.
    QObject::connect(Choose, &QPushButton::clicked, Choose,
                     [this] { _Owner.Guard_Void([&] { _Owner.Ask_Printer(); }); });
    Layout->addWidget(Choose);
    return true;
}

void TSerial_Window::Show_Text(const std::string& Caption, const std::string& Text) {
    if (_Widget == nullptr) return;
    _Widget->setWindowTitle(QString::fromStdString(Caption));
    _Label->setText(QString::fromStdString(Text));
}

QWidget* TSerial_Window::Made() {
    // The owner is asked through Ensure_Window first; the result is _Widget as it stands
    // afterwards, which may still be null.
    _Owner.Ensure_Window();
    return _Widget;
}

bool TSerial_Window::Get_Hidden() {
    // A widget never made, or one deleted with its host's page (the QPointer then reads null),
    // counts as hidden.
    return _Owner.Guard(true, [&] { return _Widget == nullptr || !_Widget->isVisible(); });
}
void TSerial_Window::Set_Hidden(bool Value) {
    _Owner.Guard_Void([&] {
        // Showing goes through the owner's Show_Status. Hiding needs an existing widget and never
        // creates one.
        if (!Value)
            _Owner.Show_Status();
        else if (_Widget != nullptr)
            _Widget->hide();
    });
}
uintptr_t TSerial_Window::Get_Parent_Window() {
    return _Owner.Guard(uintptr_t(0), [&] {
        // The parent is handed out as an integer handle, 0 when there is no widget or no parent.
        return _Widget != nullptr ? reinterpret_cast<uintptr_t>(_Widget->parentWidget())
                                  : uintptr_t(0);
    });
}
void TSerial_Window::Set_Parent_Window(uintptr_t Value) {
    _Owner.Guard_Void([&] {
        QWidget* W = Made();
        if (W == nullptr) return;
        // Value is taken as a QWidget pointer; 0 turns the widget back into a top-level window. Qt
        // hides a widget whose parent changes, which is why show() follows.
        W->setParent(reinterpret_cast<QWidget*>(Value));
        // An embedded widget is placed at its parent's top-left corner.
        if (Value != 0) W->move(0, 0);
        W->show();
    });
}
const char* TSerial_Window::Get_Caption() {
    return _Owner.Guard<const char*>(nullptr, [&] {
        // The caption is copied into _Caption so the returned pointer stays valid until the next
        // call.
        _Caption = _Owner.Caption();
        return _Caption.c_str();
    });
}
void TSerial_Window::Set_Size(int32_t Height, int32_t Width) {
    _Owner.Guard_Void([&] {
        QWidget* W = Made();
        // Sizes of zero or below are ignored. The arguments come height first, but resize takes
        // width first.
        if (W != nullptr && Height > 0 && Width > 0) W->resize(Width, Height);
    });
}
int32_t TSerial_Window::Optimal_Height() {
    return _Owner.Guard(0, [&] {
        QWidget* W = Made();
        // Asking for the optimal size goes through Made, so it can create the widget.
        return W != nullptr ? W->sizeHint().height() : 0;
    });
}
int32_t TSerial_Window::Optimal_Width() {
    return _Owner.Guard(0, [&] {
        QWidget* W = Made();
        return W != nullptr ? W->sizeHint().width() : 0;
    });
}
