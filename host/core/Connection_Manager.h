// The rules of the "Component Connection Manager" and its "Add a component" list, apart from
// their widgets: which components are listed, what each one's inputs and outputs are, what
// may be added, and how a link is made or broken. Every row keeps its component, since
// instances may share a name; links are made on both sides, as the script's CONNECT does.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

class TComponent;
class TComponent_Registry;

struct tComponent_Row {
    std::string Name;
    TComponent* Component = nullptr;
};

// The name a list shows for a component: its registry name, else ("Default Memory" aside) the
// component's own name.
std::string Listed_Name(const TComponent_Registry& Registry, TComponent* C);

enum class tLink_Side { Inputs, Outputs };

class TConnection_Manager_Model {
public:
    explicit TConnection_Manager_Model(TComponent_Registry& Registry) : _Registry(Registry) {}

    // Fills "Components:" from the registry (the default memory is not listed) and selects
    // Own, the instance whose menu opened the dialog (the first row when it is not listed).
    void Open(TComponent* Own);
    // Selects row Index of "Components:" and rebuilds its inputs and outputs; each list's
    // first entry is selected (-1 when the list is empty).
    void Select(int Index);
    // Rebuilds the inputs and outputs of the selected component.
    void Refresh();

    const std::vector<tComponent_Row>& Components() const { return _Components; }
    int Selected() const { return _Selected; }
    TComponent* Selected_Component() const;
    const std::vector<tComponent_Row>& Links(tLink_Side Side) const {
        return Side == tLink_Side::Inputs ? _Inputs : _Outputs;
    }
    // The selected entry of the inputs or outputs (-1: none); "Delete" is enabled when >= 0.
    int Selected_Link(tLink_Side Side) const {
        return Side == tLink_Side::Inputs ? _Selected_Input : _Selected_Output;
    }
    void Select_Link(tLink_Side Side, int Index);
    bool Delete_Enabled(tLink_Side Side) const { return Selected_Link(Side) >= 0; }

    // "Add...": the listed components that are neither the selected one nor already in the
    // list added to (compared by identity).
    std::vector<tComponent_Row> Add_Candidates(tLink_Side Side) const;
    // OK of "Add a component": each chosen component is linked both ways (for inputs
    // S.Connect_Input(O) and O.Connect_Output(S), for outputs the mirror) and the lists are
    // rebuilt. Components that are gone meanwhile are skipped.
    void Add(tLink_Side Side, const std::vector<TComponent*>& Chosen);
    // "Delete": the selected entry's link is broken on both sides; nothing without one.
    void Delete(tLink_Side Side);

private:
    bool Alive(TComponent* C) const;
    std::vector<tComponent_Row> Read_Links(tLink_Side Side) const;

    TComponent_Registry& _Registry;
    std::vector<tComponent_Row> _Components;
    std::vector<tComponent_Row> _Inputs, _Outputs;
    int _Selected = -1;
    int _Selected_Input = -1;
    int _Selected_Output = -1;
};
