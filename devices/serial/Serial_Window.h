// The cable's status window (where the serial line goes, the printer file, the counts of
// characters, a "Printer file..." button) and the window role through which a host shows it or
// embeds it in a page of its own.
#pragma once
#include <QPointer>
#include <QWidget>
#include <string>

#include "component/Roles.h"

class QLabel;
class TSerial_Cable;

class TSerial_Window final : public TBase_User_Interface {
public:
    explicit TSerial_Window(TSerial_Cable& Owner) : _Owner(Owner) {}
    // The widget goes now, never later: the library may be released at once.
    ~TSerial_Window() { delete _Widget; }

    bool Get_Hidden() override;
    void Set_Hidden(bool Value) override;
    uintptr_t Get_Parent_Window() override;
    void Set_Parent_Window(uintptr_t Value) override;
    const char* Get_Caption() override;
    void Set_Size(int32_t Height, int32_t Width) override;
    int32_t Optimal_Height() override;
    int32_t Optimal_Width() override;

    // Makes the widget when a widget application runs; false when there is none.
    bool Make();
    // Null before Make, without a widget application, or after a host deleted the page the
    // widget was embedded in.
    QWidget* Widget() const { return _Widget; }
    // Shows Caption and Text, when the widget exists.
    void Show_Text(const std::string& Caption, const std::string& Text);

private:
    // The widget, made (and filled in by the cable) first when it can be; null when it cannot.
    QWidget* Made();

    TSerial_Cable& _Owner;
    std::string _Caption;
    QPointer<QWidget> _Widget;
    QLabel* _Label = nullptr;
};
