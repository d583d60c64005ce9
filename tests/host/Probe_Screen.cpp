// A screen component with a window of its own (type 6), for the main window's Embed tests:
// its window is a label that the host can take into one of its pages and give back.
#include <QLabel>

#include "component/Component_Library.h"
#include "component/Roles.h"

namespace {

class TProbe_Screen;

class TProbe_Window final : public TBase_User_Interface {
public:
    explicit TProbe_Window(QLabel*& Label) : _Label(Label) {}
    uintptr_t Get_Parent_Window() override {
        return reinterpret_cast<uintptr_t>(_Label->parentWidget());
    }
    void Set_Parent_Window(uintptr_t Value) override {
        _Label->setParent(reinterpret_cast<QWidget*>(Value));
        _Label->show();
    }
    const char* Get_Caption() override { return "Probe screen"; }

private:
    QLabel*& _Label;
};

class TProbe_Screen final : public TBase_Component {
public:
    explicit TProbe_Screen(int32_t) : _Window(_Label) {}
    tUEC Initialize(TUI_Interface*) override {
        return Guarded(tUEC{-1, 1}, [&] {
            _Label = new QLabel("probe screen");
            _Label->setObjectName("Probe_Screen_Label");
            return tUEC{-1, 0};
        });
    }
    tUEC Terminate() override {
        delete _Label;
        tUEC Result = TBase_Component::Terminate();
        delete this;
        return Result;
    }
    int32_t Component_Type() override { return Component_Type_Screen; }
    const char* Name() override { return "SCREEN"; }
    TUser_Interface* User_Interface() override { return &_Window; }
    void Set_Parent(TComponent* C) override { _Parent = C; }
    TComponent* Get_Parent() override { return _Parent; }

private:
    QLabel* _Label = nullptr;
    TProbe_Window _Window;
    TComponent* _Parent = nullptr;
};

} // namespace

VUX_COMPONENT_LIBRARY(TProbe_Screen)
