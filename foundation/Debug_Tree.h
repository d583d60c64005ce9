// Inspection-tree nodes beyond TText_Debugger: the foundation's internal node
// type, the wrapper that shows such a node across a library boundary, and the
// top-level nodes the Internals window starts from.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/COM_Objects.h"

// An inspection node inside one deliverable: the same eleven operations as
// TCOM_Debug_Interface, but free to be an ordinary polymorphic class.
class TDebug_Interface {
public:
    virtual ~TDebug_Interface() = default;
    virtual int32_t Count() = 0;
    virtual const char* Get_Title() = 0;
    virtual bool Has_Children() { return Count() != 0; }
    virtual void Set_Title(const char* Value) = 0;
    virtual void Activate() {}
    virtual bool Can_Change() { return false; }
    virtual TDebug_Interface* Child(int32_t Index) = 0;
    virtual void Kill() { delete this; }
    virtual const char* Modify(const char*, int32_t) { return nullptr; }
    virtual int32_t Get_Context() { return 0; }
    virtual void Set_Context(int32_t) {}
};

// An internal node holding a title and fixed child titles.
class TDebug_Text_Node : public TDebug_Interface {
public:
    explicit TDebug_Text_Node(std::string Title, std::vector<std::string> Children = {})
        : _Title(std::move(Title)), _Children(std::move(Children)) {}
    int32_t Count() override { return static_cast<int32_t>(_Children.size()); }
    const char* Get_Title() override { return _Title.c_str(); }
    void Set_Title(const char* Value) override { _Title = Value ? Value : ""; }
    TDebug_Interface* Child(int32_t Index) override;

private:
    std::string _Title;
    std::vector<std::string> _Children;
};

// Shows an internal node as a TCOM_Debug_Interface by forwarding every
// operation; Child wraps the wrapped node's child, Kill kills both.
class TDynamic_Debug_Wrapper : public TCOM_Debug_Interface {
public:
    explicit TDynamic_Debug_Wrapper(TDebug_Interface* Node) : Debug_Interface(Node) {}

    int32_t Count() override;
    const char* Get_Title() override;
    bool Has_Children() override;
    void Set_Title(const char* Value) override;
    void Activate() override;
    bool Can_Change() override;
    TCOM_Debug_Interface* Child(int32_t Index) override;
    void Kill() override;
    const char* Modify(const char* Value, int32_t Index) override;
    int32_t Get_Context() override;
    void Set_Context(int32_t Value) override;

    virtual ~TDynamic_Debug_Wrapper() = default;

    TDebug_Interface* Debug_Interface;
};

// A component's top-level node: Title with one fixed child per line, owned by the caller
// (Kill). Throws std::bad_alloc when it cannot be made, leaving nothing behind.
TCOM_Debug_Interface* Text_Debugger(std::string Title, std::vector<std::string> Lines);

// The Internals window's top-level nodes, owned by the caller (Kill):
// "Application = <name> <version>" and "Operating System = <name> <version>".
TCOM_Debug_Interface* Application_Debugger(const std::string& Name, const std::string& Version);
TCOM_Debug_Interface* Operating_System_Debugger();

// The Internals tree's text for a node: its title cut to 255 characters.
std::string Debug_Node_Text(TCOM_Debug_Interface* Node);
