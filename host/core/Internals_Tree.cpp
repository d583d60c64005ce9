// The internals tree and the host's own node. Every call into a node may reach a component
// library, so each one is guarded.
#include "host/core/Internals_Tree.h"

#include <algorithm>

#include "foundation/COM_Objects.h"
#include "foundation/Debug_Tree.h"
#include "host/core/Component_Registry.h"
#include "host/core/Safe_Call.h"

namespace {

// Root node of the host's debug tree. Child builds or fetches a node on every call and does not
// cache it; the caller owns what it returns.
class THost_Node final : public TText_Debugger {
public:
    explicit THost_Node(const TComponent_Registry& Registry)
        : TText_Debugger("Application = VUX32 1.0"), _Registry(Registry) {}

    // One child per registered component, plus one for the default memory when there is one: three
    // components and a memory give 4.
    int32_t Count() override {
        return static_cast<int32_t>(_Registry.Component_List.size()) +
               (_Registry.Main_Memory != nullptr ? 1 : 0);
    }

    TCOM_Debug_Interface* Child(int32_t Index) override {
        try {
            const auto Registered = static_cast<int32_t>(_Registry.Component_List.size());
            TComponent* C = nullptr;
            std::string Name;
            // Indexes 0 to Registered-1 are components in list order, and index Registered is the
            // memory, titled by its registry name. Any other index, negative ones included, gets
            // no child.
            if (Index >= 0 && Index < Registered) {
                C = _Registry.Component_List[static_cast<size_t>(Index)].Component;
                Name = _Registry.Component_List[static_cast<size_t>(Index)].Name;
            } else if (Index == Registered && _Registry.Main_Memory != nullptr) {
                C = _Registry.Main_Memory;
                Name = _Registry.Registry_Name(C);
            } else {
                return nullptr;
            }
            TCOM_Debug_Interface* Own =
                Safe<TCOM_Debug_Interface*>(C, nullptr, [&] { return C->Debugger(); });
            if (Own == nullptr) return new TText_Debugger(Name.c_str());
            // The old title is read before it is replaced, so the new title reads "<registry name>
            // = <old title>", or "<registry name> = " when the title is null.
            const char* Title = Safe<const char*>(nullptr, [&] { return Own->Get_Title(); });
            const std::string Text = Name + " = " + (Title != nullptr ? Title : "");
            Safe_Void([&] { Own->Set_Title(Text.c_str()); });
            return Own;
        } catch (...) {
            return nullptr;
        }
    }

private:
    const TComponent_Registry& _Registry;
};

int32_t Count_Of(TCOM_Debug_Interface* Interface) {
    if (Interface == nullptr) return 0;
    // A negative or throwing count shows as 0; a count above Max_Internals_Children shows only
    // that many.
    return std::clamp(Safe(0, [&] { return Interface->Count(); }), 0, Max_Internals_Children);
}

void Kill(TCOM_Debug_Interface* Interface) {
    if (Interface != nullptr) Safe_Void([&] { Interface->Kill(); });
}

} // namespace

TCOM_Debug_Interface* Host_Debugger(const TComponent_Registry& Registry) {
    return new THost_Node(Registry);
}

std::unique_ptr<TInternals_Tree::TNode> TInternals_Tree::Make_Node(TCOM_Debug_Interface* Interface,
                                                                   TNode* Parent) {
    auto Node = std::make_unique<TNode>();
    Node->Interface = Interface;
    Node->Parent = Parent;
    Node->Title = Safe(std::string(), [&] { return Debug_Node_Text(Interface); });
    // The placeholder lets the window offer expansion without asking the node for its children
    // yet.
    if (Count_Of(Interface) > 0) Add_Placeholder(*Node);
    return Node;
}

void TInternals_Tree::Add_Placeholder(TNode& Node) {
    auto Placeholder = std::make_unique<TNode>();
    Placeholder->Placeholder = true;
    Placeholder->Parent = &Node;
    Node.Children.push_back(std::move(Placeholder));
}

void TInternals_Tree::Build(const std::vector<TCOM_Debug_Interface*>& Top) {
    // Nodes own their interfaces, so the previous tree's interfaces are killed first.
    Clear();
    for (TCOM_Debug_Interface* Interface : Top)
        if (Interface != nullptr) Roots.push_back(Make_Node(Interface, nullptr));
    if (Roots.empty()) {
        auto Note = std::make_unique<TNode>();
        Note->Title = "There is no debugging information available";
        Roots.push_back(std::move(Note));
    }
}

void TInternals_Tree::Release_Children(TNode& Node) {
    for (std::unique_ptr<TNode>& Child : Node.Children) {
        // Depth first: a child's own subtree is killed before the child's interface is.
        Release_Children(*Child);
        Kill(Child->Interface);
        Child->Interface = nullptr;
    }
    Node.Children.clear();
    Node.Expanded = false;
}

void TInternals_Tree::Clear() {
    for (std::unique_ptr<TNode>& Root : Roots) {
        Release_Children(*Root);
        Kill(Root->Interface);
        Root->Interface = nullptr;
    }
    Roots.clear();
}

bool TInternals_Tree::Expand(TNode& Node) {
    // Refusing an already expanded node keeps a second Expand from adding duplicate children.
    // Placeholders and notes have no interface.
    if (Node.Expanded || Node.Interface == nullptr) return false;
    // Removes the placeholder before the real children are added.
    Release_Children(Node);
    const int32_t Count = Count_Of(Node.Interface);
    for (int32_t I = 0; I < Count; ++I) {
        TCOM_Debug_Interface* Child =
            Safe<TCOM_Debug_Interface*>(nullptr, [&] { return Node.Interface->Child(I); });
        // A null child, or a call that failed, is skipped, so the node can end up with fewer
        // children than its count.
        if (Child != nullptr) Node.Children.push_back(Make_Node(Child, &Node));
    }
    Node.Expanded = true;
    return true;
}

void TInternals_Tree::Collapse(TNode& Node) {
    Release_Children(Node);
    // The placeholder comes back only while the node still reports children.
    if (Count_Of(Node.Interface) > 0) Add_Placeholder(Node);
}

void TInternals_Tree::Activate(TNode& Node) {
    if (Node.Interface != nullptr) Safe_Void([&] { Node.Interface->Activate(); });
}
