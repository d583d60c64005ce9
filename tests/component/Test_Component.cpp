// A small component library used by the tests to check the base class through a real library
// boundary. Its component implements only what the tests need to observe the base: a name, a
// type, the serial number, a parent, and a Deposit that reports each call to the host through
// Log_Trace. Child 0 is a bare component that leaves every operation except Terminate to the
// base.
#include <cstdio>
#include <string>

#include "component/Component_Library.h"
#include "component/UI_Interface.h"

namespace {

// Leaves everything to the base; Terminate also frees it.
class TBare_Component final : public TBase_Component {
public:
    tUEC Terminate() override {
        tUEC Result = TBase_Component::Terminate();
        delete this;
        return Result;
    }
};

class TTest_Component final : public TBase_Component {
public:
    explicit TTest_Component(int32_t Serial_Number) : _Serial_Number(Serial_Number) {}

    tUEC Initialize(TUI_Interface *UI) override {
        return Guarded(tUEC{Facility_Code(), 1}, [&] {
            _UI = UI;
            _Child = new TBare_Component;
            _Child->Initialize(UI);
            return tUEC{Facility_Code(), 0};
        });
    }

    tUEC Terminate() override {
        if (_Child != nullptr) _Child->Terminate();
        _Child = nullptr;
        tUEC Result = TBase_Component::Terminate();
        delete this;
        return Result;
    }

    int32_t Serial_Number() override { return _Serial_Number; }
    int32_t Component_Type() override { return Component_Type_Screen; }
    const char *Name() override { return "TESTCOMP"; }
    TComponent *Child_Component(int32_t Index) override { return Index == 0 ? _Child : nullptr; }
    void Set_Parent(TComponent *Component) override { _Parent = Component; }
    TComponent *Get_Parent() override { return _Parent; }

    // Reports "Deposit <address hex> <size> <M|P> <bytes hex...>" to the host.
    tUEC Deposit(int64_t Address, int32_t Size, void *Buffer, bool Memory) override {
        Guarded_Void([&] {
            char Part[32];
            std::snprintf(Part, sizeof Part, "Deposit %llX %d %c",
                          static_cast<unsigned long long>(Address), Size, Memory ? 'M' : 'P');
            std::string Text = Part;
            const auto *Bytes = static_cast<const unsigned char *>(Buffer);
            for (int32_t I = 0; I < (Size + 7) / 8; ++I) {
                std::snprintf(Part, sizeof Part, " %02X", Bytes[I]);
                Text += Part;
            }
            if (_UI != nullptr) _UI->Log_Trace(this, Text.c_str());
        });
        return {Facility_Code(), 0};
    }

private:
    int32_t _Serial_Number;
    TUI_Interface *_UI = nullptr;
    TComponent *_Parent = nullptr;
    TComponent *_Child = nullptr;
};

} // namespace

VUX_COMPONENT_LIBRARY(TTest_Component)
