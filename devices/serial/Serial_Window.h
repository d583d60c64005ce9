// The cable's status window: where the serial line goes, the printer file, the counts of
// characters, and a "Printer file..." button; and the window role through which a host shows
// it or embeds it in a page of its own.
#pragma once
#include <QPointer>
#include <QWidget>
#include <functional>
#include <string>

#include "component/Roles.h"

class QLabel;
class TSerial_Cable;

class TSerial_Status_Window {
public:
    // Choose_Printer runs when the button is clicked.
    explicit TSerial_Status_Window(std::function<void()> Choose_Printer)
        : _Choose_Printer(std::move(Choose_Printer)) {}
    // The widget goes now, never later: the library may be released at once.
    ~TSerial_Status_Window() { delete _Widget; }
    TSerial_Status_Window(const TSerial_Status_Window&) = delete;
    TSerial_Status_Window& operator=(const TSerial_Status_Window&) = delete;

    // Makes the widget when a widget application runs; false when there is none.
    bool Ensure();
    // Null before Ensure, without a widget application, or after a host deleted the page the
    // widget was embedded in.
    QWidget* Widget() const { return _Widget; }
    // Shows Caption and Text, when the widget exists.
    void Update(const std::string& Caption, const std::string& Text);

private:
    std::function<void()> _Choose_Printer;
    QPointer<QWidget> _Widget;
    QLabel* _Label = nullptr;
};

// The window role: everything is the cable's.
class TSerial_Window_Role final : public TBase_User_Interface {
public:
    explicit TSerial_Window_Role(TSerial_Cable& Owner) : _Owner(Owner) {}
    bool Get_Hidden() override;
    void Set_Hidden(bool Value) override;
    uintptr_t Get_Parent_Window() override;
    void Set_Parent_Window(uintptr_t Value) override;
    const char* Get_Caption() override;
    void Set_Size(int32_t Height, int32_t Width) override;
    int32_t Optimal_Height() override;
    int32_t Optimal_Width() override;

private:
    // The status widget, made first when it can be (null when it cannot).
    QWidget* Window();

    TSerial_Cable& _Owner;
    std::string _Caption;
};
