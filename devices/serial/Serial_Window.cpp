// The status window and the window role.
#include "Serial_Window.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "Serial_Cable.h"

bool TSerial_Status_Window::Ensure() {
    if (_Widget != nullptr) return true;
    if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr) return false;
    _Widget = new QWidget;
    _Widget->setObjectName("Serial_Status_Window");
    auto* Layout = new QVBoxLayout(_Widget);
    _Label = new QLabel(_Widget);
    _Label->setObjectName("Status_Label");
    _Label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    Layout->addWidget(_Label);
    auto* Choose = new QPushButton("Printer file...", _Widget);
    Choose->setObjectName("Printer_Button");
    QObject::connect(Choose, &QPushButton::clicked, Choose, [this] { _Choose_Printer(); });
    Layout->addWidget(Choose);
    return true;
}

void TSerial_Status_Window::Update(const std::string& Caption, const std::string& Text) {
    if (_Widget == nullptr) return;
    _Widget->setWindowTitle(QString::fromStdString(Caption));
    _Label->setText(QString::fromStdString(Text));
}

// --- window role ------------------------------------------------------------------

QWidget* TSerial_Window_Role::Window() {
    _Owner.Ensure_Window();
    return _Owner._Status.Widget();
}

bool TSerial_Window_Role::Get_Hidden() {
    return _Owner.Guard(true, [&] {
        QWidget* W = _Owner._Status.Widget();
        return W == nullptr || !W->isVisible();
    });
}
void TSerial_Window_Role::Set_Hidden(bool Value) {
    _Owner.Guard_Void([&] {
        if (!Value) {
            _Owner.Show_Status();
        } else if (QWidget* W = _Owner._Status.Widget()) {
            W->hide();
        }
    });
}
uintptr_t TSerial_Window_Role::Get_Parent_Window() {
    return _Owner.Guard(uintptr_t(0), [&] {
        QWidget* W = _Owner._Status.Widget();
        return W != nullptr ? reinterpret_cast<uintptr_t>(W->parentWidget()) : uintptr_t(0);
    });
}
void TSerial_Window_Role::Set_Parent_Window(uintptr_t Value) {
    _Owner.Guard_Void([&] {
        QWidget* W = Window();
        if (W == nullptr) return;
        W->setParent(reinterpret_cast<QWidget*>(Value));
        if (Value != 0) W->move(0, 0);
        W->show();
    });
}
const char* TSerial_Window_Role::Get_Caption() {
    return _Owner.Guard<const char*>(nullptr, [&] {
        _Caption = _Owner.Caption();
        return _Caption.c_str();
    });
}
void TSerial_Window_Role::Set_Size(int32_t Height, int32_t Width) {
    _Owner.Guard_Void([&] {
        QWidget* W = Window();
        if (W != nullptr && Height > 0 && Width > 0) W->resize(Width, Height);
    });
}
int32_t TSerial_Window_Role::Optimal_Height() {
    return _Owner.Guard(0, [&] {
        QWidget* W = Window();
        return W != nullptr ? W->sizeHint().height() : 0;
    });
}
int32_t TSerial_Window_Role::Optimal_Width() {
    return _Owner.Guard(0, [&] {
        QWidget* W = Window();
        return W != nullptr ? W->sizeHint().width() : 0;
    });
}
