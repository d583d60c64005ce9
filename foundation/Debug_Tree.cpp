// Internal inspection nodes and their cross-library wrapper.
#include "foundation/Debug_Tree.h"

#include <sys/utsname.h>

#include <memory>
#include <new>

// Makes a new node titled with the child's text at Index, with no children of its own, and gives
// it to the caller. An index outside 0..Count()-1, or a failed allocation, gives nullptr.
TDebug_Interface* TDebug_Text_Node::Child(int32_t Index) {
    if (Index < 0 || Index >= Count())
        return nullptr;
    return new (std::nothrow) TDebug_Text_Node(_Children[static_cast<size_t>(Index)]);
}

// Every operation may be called from another library: nothing escapes.
int32_t TDynamic_Debug_Wrapper::Count() {
    try {
        // A wrapper with no node acts like an empty node: 0 children, an empty title, false,
        // nullptr or 0, and calls that would change something do nothing.
        return Debug_Interface ? Debug_Interface->Count() : 0;
    } catch (...) {
        return 0;
    }
}

const char* TDynamic_Debug_Wrapper::Get_Title() {
    try {
        return Debug_Interface ? Debug_Interface->Get_Title() : "";
    } catch (...) {
        return "";
    }
}

bool TDynamic_Debug_Wrapper::Has_Children() {
    try {
        return Debug_Interface && Debug_Interface->Has_Children();
    } catch (...) {
        return false;
    }
}

void TDynamic_Debug_Wrapper::Set_Title(const char* Value) {
    try {
        if (Debug_Interface)
            Debug_Interface->Set_Title(Value);
    } catch (...) {
    }
}

void TDynamic_Debug_Wrapper::Activate() {
    try {
        if (Debug_Interface)
            Debug_Interface->Activate();
    } catch (...) {
    }
}

bool TDynamic_Debug_Wrapper::Can_Change() {
    try {
        return Debug_Interface && Debug_Interface->Can_Change();
    } catch (...) {
        return false;
    }
}

TCOM_Debug_Interface* TDynamic_Debug_Wrapper::Child(int32_t Index) {
    try {
        // The wrapped node's child is wrapped in turn, so each level of the tree reaches the
        // caller as its own TCOM_Debug_Interface that the caller releases with Kill.
        TDebug_Interface* Node = Debug_Interface ? Debug_Interface->Child(Index) : nullptr;
        if (!Node)
            return nullptr;
        auto* Wrapper = new (std::nothrow) TDynamic_Debug_Wrapper(Node);
        // If the wrapper cannot be allocated, the fresh child is killed at once so that nothing is
        // left without an owner.
        if (!Wrapper)
            Node->Kill();
        return Wrapper;
    } catch (...) {
        return nullptr;
    }
}

void TDynamic_Debug_Wrapper::Kill() {
    try {
        if (Debug_Interface)
            Debug_Interface->Kill();
    } catch (...) {
    }
    // The wrapped node is killed before the wrapper deletes itself, so one Kill from the caller
    // frees both. The wrapper must not be touched afterwards.
    delete this;
}

const char* TDynamic_Debug_Wrapper::Modify(const char* Value, int32_t Index) {
    try {
        return Debug_Interface ? Debug_Interface->Modify(Value, Index) : nullptr;
    } catch (...) {
        return nullptr;
    }
}

int32_t TDynamic_Debug_Wrapper::Get_Context() {
    try {
        return Debug_Interface ? Debug_Interface->Get_Context() : 0;
    } catch (...) {
        return 0;
    }
}

void TDynamic_Debug_Wrapper::Set_Context(int32_t Value) {
    try {
        if (Debug_Interface)
            Debug_Interface->Set_Context(Value);
    } catch (...) {
    }
}

namespace {

// Takes ownership of Node. On allocation failure it deletes the node and returns nullptr, so the
// callers below return nullptr instead of throwing.
TCOM_Debug_Interface* Wrap(TDebug_Text_Node* Node) {
    if (!Node)
        return nullptr;
    auto* Wrapper = new (std::nothrow) TDynamic_Debug_Wrapper(Node);
    if (!Wrapper)
        delete Node;
    return Wrapper;
}

} // namespace

TCOM_Debug_Interface* Text_Debugger(std::string Title, std::vector<std::string> Lines) {
    // The unique_ptr frees the node if the wrapper's plain new throws std::bad_alloc. Ownership
    // passes only after the wrapper exists.
    auto Node = std::make_unique<TDebug_Text_Node>(std::move(Title), std::move(Lines));
    auto* Wrapper = new TDynamic_Debug_Wrapper(Node.get());
    Node.release(); // the wrapper owns it now
    return Wrapper;
}

TCOM_Debug_Interface* Application_Debugger(const std::string& Name, const std::string& Version) {
    return Wrap(new (std::nothrow) TDebug_Text_Node("Application = " + Name + " " + Version));
}

TCOM_Debug_Interface* Operating_System_Debugger() {
    utsname System{};
    // If uname fails there is no node at all. Otherwise the title carries sysname and release, and
    // the two children carry machine and version.
    if (uname(&System) != 0)
        return nullptr;
    return Wrap(new (std::nothrow) TDebug_Text_Node(
        std::string("Operating System = ") + System.sysname + " " + System.release,
        {std::string("Machine = ") + System.machine, std::string("Version = ") + System.version}));
}

std::string Debug_Node_Text(TCOM_Debug_Interface* Node) {
    const char* Title = Node ? Node->Get_Title() : nullptr;
    // A null node or null title gives an empty string. substr leaves titles of 255 characters or
    // fewer whole.
    return std::string(Title ? Title : "").substr(0, 255);
}
