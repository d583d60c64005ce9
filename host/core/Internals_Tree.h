// The Internals window's model: a tree of debugger nodes (TCOM_Debug_Interface) browsed
// lazily. A node that has children shows one placeholder until it is expanded; expanding asks
// the node for its children, collapsing releases them again. The host's own node lists every
// loaded component's node, so the window reaches the components' internals.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class TCOM_Debug_Interface;
class TComponent_Registry;

// "Application = VUX32 1.0": one child per loaded component in load order, then the default
// memory, each the component's own Debugger node titled "<registry name> = <its title>" (a
// plain node with the name when the component offers none). Owned by the caller (Kill).
TCOM_Debug_Interface* Host_Debugger(const TComponent_Registry& Registry);

// A faulty node that claims more children than this shows only this many.
inline constexpr int32_t Max_Internals_Children = 65536;

class TInternals_Tree {
public:
    struct TNode {
        TCOM_Debug_Interface* Interface = nullptr; // owned; null for placeholders and notes
        std::string Title;                         // cut to 255 characters
        bool Placeholder = false;
        bool Expanded = false;
        TNode* Parent = nullptr;
        std::vector<std::unique_ptr<TNode>> Children;
    };

    TInternals_Tree() = default;
    ~TInternals_Tree() { Clear(); }
    TInternals_Tree(const TInternals_Tree&) = delete;
    TInternals_Tree& operator=(const TInternals_Tree&) = delete;

    // Takes the top-level nodes (null entries skipped). With none, one note reads "There is
    // no debugging information available".
    void Build(const std::vector<TCOM_Debug_Interface*>& Top);
    // Releases every node.
    void Clear();
    // Replaces the placeholder by the node's children; false when there is nothing to expand.
    bool Expand(TNode& Node);
    // Releases the node's children (and theirs) and puts the placeholder back.
    void Collapse(TNode& Node);
    // The user selected the node.
    void Activate(TNode& Node);

    std::vector<std::unique_ptr<TNode>> Roots;

private:
    std::unique_ptr<TNode> Make_Node(TCOM_Debug_Interface* Interface, TNode* Parent);
    void Release_Children(TNode& Node);
    static void Add_Placeholder(TNode& Node);
};
