// The connection manager's lists and the links it makes and breaks.
#include "host/core/Connection_Manager.h"

#include <algorithm>

#include "host/core/Component_Registry.h"
#include "host/core/Safe_Call.h"

namespace {

// A component that never answers nil is cut off here.
constexpr int32_t Max_Links = 4096;

// Rows are compared by component pointer, since two rows may carry the same name.
bool Listed(const std::vector<tComponent_Row>& Rows, TComponent* C) {
    return std::any_of(Rows.begin(), Rows.end(),
                       [C](const tComponent_Row& R) { return R.Component == C; });
}

} // namespace

// Registry_Name also names the default memory. Only an unregistered component, such as a child of
// another, falls back to its own name, and a null own name gives an empty string.
std::string Listed_Name(const TComponent_Registry& Registry, TComponent* C) {
    std::string Name = Registry.Registry_Name(C);
    if (Name.empty() && C != nullptr) {
        const char* Own = Safe<const char*>(C, nullptr, [&] { return C->Name(); });
        Name = Own != nullptr ? Own : "";
    }
    return Name;
}

// The rows are a snapshot of the registry in load order, taken when the dialog opens. When Own is
// not in it, row 0 is selected; an empty registry selects nothing (-1).
void TConnection_Manager_Model::Open(TComponent* Own) {
    _Components.clear();
    for (const TRegistered_Component& R : _Registry.Component_List)
        _Components.push_back({R.Name, R.Component});
    int Index = 0;
    for (size_t I = 0; I < _Components.size(); ++I)
        if (_Components[I].Component == Own) Index = static_cast<int>(I);
    Select(_Components.empty() ? -1 : Index);
}

// A stale or -1 selection yields null, which every later step treats as "nothing selected".
TComponent* TConnection_Manager_Model::Selected_Component() const {
    if (_Selected < 0 || static_cast<size_t>(_Selected) >= _Components.size()) return nullptr;
    return _Components[static_cast<size_t>(_Selected)].Component;
}

// The registry is asked each time instead of the snapshot, because a component's own calls may
// unload instances while the dialog is open. The default memory counts as alive although it is not
// listed.
bool TConnection_Manager_Model::Alive(TComponent* C) const {
    return C != nullptr && (C == _Registry.Main_Memory || _Registry.Index_Of(C) >= 0);
}

// Any out-of-range index becomes -1. Refresh then finds no alive component and empties both link
// lists.
void TConnection_Manager_Model::Select(int Index) {
    _Selected = Index >= 0 && static_cast<size_t>(Index) < _Components.size() ? Index : -1;
    Refresh();
}

// The selected component is asked for its links by index until it answers null. At most Max_Links
// rows are kept, and the overrun is reported in the same way as Conditions does.
std::vector<tComponent_Row> TConnection_Manager_Model::Read_Links(tLink_Side Side) const {
    std::vector<tComponent_Row> Rows;
    TComponent* S = Selected_Component();
    if (!Alive(S)) return Rows;
    for (int32_t I = 0;; ++I) {
        TComponent* L = Safe<TComponent*>(S, nullptr, [&] {
            return Side == tLink_Side::Inputs ? S->Input_Component(I) : S->Output_Component(I);
        });
        if (L == nullptr) break;
        if (I == Max_Links) {
            Report_Refused_Answer(S, std::string("lists more than ") + std::to_string(Max_Links) +
                                         (Side == tLink_Side::Inputs ? " inputs" : " outputs") +
                                         "; the first " + std::to_string(Max_Links) + " are shown");
            break;
        }
        Rows.push_back({Listed_Name(_Registry, L), L});
    }
    return Rows;
}

// Rebuilding the lists also moves each link selection back to its first row, since indexes into
// the old lists would no longer be valid.
void TConnection_Manager_Model::Refresh() {
    _Inputs = Read_Links(tLink_Side::Inputs);
    _Outputs = Read_Links(tLink_Side::Outputs);
    _Selected_Input = _Inputs.empty() ? -1 : 0;
    _Selected_Output = _Outputs.empty() ? -1 : 0;
}

// An out-of-range index clears that side's selection, which disables its Delete.
void TConnection_Manager_Model::Select_Link(tLink_Side Side, int Index) {
    const int Count = static_cast<int>(Links(Side).size());
    const int Value = Index >= 0 && Index < Count ? Index : -1;
    (Side == tLink_Side::Inputs ? _Selected_Input : _Selected_Output) = Value;
}

// Candidates come from the live registry, not the snapshot, so an instance loaded since Open can
// be offered. With no selection, every registered instance not already in the list qualifies.
std::vector<tComponent_Row> TConnection_Manager_Model::Add_Candidates(tLink_Side Side) const {
    std::vector<tComponent_Row> Rows;
    TComponent* S = Selected_Component();
    for (const TRegistered_Component& R : _Registry.Component_List)
        if (R.Component != S && !Listed(Links(Side), R.Component))
            Rows.push_back({R.Name, R.Component});
    return Rows;
}

// Each link is two calls. The second is made only when both ends are still registered after the
// first, so a component that unloads itself or the other end during Connect leaves a one-sided
// link and no call into a freed object.
void TConnection_Manager_Model::Add(tLink_Side Side, const std::vector<TComponent*>& Chosen) {
    TComponent* S = Selected_Component();
    for (TComponent* O : Chosen) {
        // A chosen component's calls may unload either side (the list is checked each time).
        if (!Alive(S) || !Alive(O) || O == S) continue;
        if (Side == tLink_Side::Inputs) {
            Safe_Void(S, [&] { S->Connect_Input(O); });
            if (Alive(O) && Alive(S)) Safe_Void(O, [&] { O->Connect_Output(S); });
        } else {
            Safe_Void(S, [&] { S->Connect_Output(O); });
            if (Alive(O) && Alive(S)) Safe_Void(O, [&] { O->Connect_Input(S); });
        }
    }
    Refresh();
}

// With no selected link, or a selected component that is gone, the lists are only rebuilt to show
// the current state.
void TConnection_Manager_Model::Delete(tLink_Side Side) {
    const int Index = Selected_Link(Side);
    TComponent* S = Selected_Component();
    if (Index < 0 || !Alive(S)) {
        Refresh();
        return;
    }
    // O is taken before the calls, because Refresh rebuilds Links and an index taken afterwards
    // could point at another row.
    TComponent* O = Links(Side)[static_cast<size_t>(Index)].Component;
    if (Side == tLink_Side::Inputs) {
        Safe_Void(S, [&] { S->Disconnect_Input(O); });
        // The other side may be a component the host does not list (a child of another):
        // it was linked to S a moment ago, so it is still there to be told.
        if (Alive(S)) Safe_Void(O, [&] { O->Disconnect_Output(S); });
    } else {
        Safe_Void(S, [&] { S->Disconnect_Output(O); });
        if (Alive(S)) Safe_Void(O, [&] { O->Disconnect_Input(S); });
    }
    Refresh();
}
