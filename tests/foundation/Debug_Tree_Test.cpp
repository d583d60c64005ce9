// Inspection nodes: the text node, its counting, and the wrapper that shows
// internal nodes across a library boundary.
#include <gtest/gtest.h>

#include "foundation/Debug_Tree.h"

namespace {

// A text node with two children that reports its destruction.
class TProbe_Node : public TText_Debugger {
public:
    // The flag is held by reference because the node deletes itself inside Kill or Detach, so the
    // caller's variable is the only place left to see that the destructor ran; it must outlive the
    // node, which is why each test declares it first.
    TProbe_Node(bool& Destroyed) : TText_Debugger("Probe"), _Destroyed(Destroyed) {}
    ~TProbe_Node() override { _Destroyed = true; }
    // Returning 2 without supplying any child is enough to show that Has_Children is answered from
    // Count alone.
    int32_t Count() override { return 2; }

private:
    bool& _Destroyed;
};

class TProbe_Internal : public TDebug_Text_Node {
public:
    // An internal node with two child lines; the flag shows that killing the wrapper around it
    // also destroys the node it wraps.
    TProbe_Internal(bool& Destroyed) : TDebug_Text_Node("Root", {"A = 1", "B = 2"}), _D(Destroyed) {}
    ~TProbe_Internal() override { _D = true; }

private:
    bool& _D;
};

} // namespace

// Nodes are made with new and ended through Kill, never with delete; the next test shows that Kill
// destroys the node.
TEST(Text_Debugger, Defaults) {
    auto* Node = new TText_Debugger("X");
    EXPECT_STREQ(Node->Get_Title(), "X");
    EXPECT_FALSE(Node->Has_Children());
    EXPECT_EQ(Node->Count(), 0);
    EXPECT_EQ(Node->Child(0), nullptr);
    EXPECT_FALSE(Node->Can_Change());
    EXPECT_EQ(Node->Modify("1", 0), nullptr);
    Node->Set_Title("Y = 2");
    Node->Set_Context(42);
    EXPECT_STREQ(Node->Get_Title(), "Y = 2");
    EXPECT_EQ(Node->Get_Context(), 42);
    Node->Kill();
}

TEST(Text_Debugger, Has_Children_Follows_Count) {
    bool Destroyed = false;
    auto* Node = new TProbe_Node(Destroyed);
    EXPECT_TRUE(Node->Has_Children());
    Node->Kill();
    EXPECT_TRUE(Destroyed);
}

// Two Attach calls and one Detach leave the count at one and the node alive; the second Detach
// reaches zero and destroys it.
TEST(Text_Debugger, Detach_Destroys_At_Zero) {
    bool Destroyed = false;
    auto* Node = new TProbe_Node(Destroyed);
    Node->Attach();
    Node->Attach();
    Node->Detach();
    EXPECT_FALSE(Destroyed);
    Node->Detach();
    EXPECT_TRUE(Destroyed);
    Destroyed = false;
    Node = new TProbe_Node(Destroyed);
    Node->Detach(); // a node nobody attached goes at once
    EXPECT_TRUE(Destroyed);
}

// Child(1) comes back as a separate wrapped node that must be killed on its own; with Count 2,
// index 2 and index -1 are both out of range and give null.
TEST(Dynamic_Debug_Wrapper, Forwards_And_Wraps_Children) {
    bool Destroyed = false;
    TCOM_Debug_Interface* Root = new TDynamic_Debug_Wrapper(new TProbe_Internal(Destroyed));
    EXPECT_STREQ(Root->Get_Title(), "Root");
    EXPECT_EQ(Root->Count(), 2);
    EXPECT_TRUE(Root->Has_Children());
    TCOM_Debug_Interface* Child = Root->Child(1);
    ASSERT_NE(Child, nullptr);
    EXPECT_STREQ(Child->Get_Title(), "B = 2");
    EXPECT_FALSE(Child->Has_Children());
    Child->Kill();
    EXPECT_EQ(Root->Child(2), nullptr);
    EXPECT_EQ(Root->Child(-1), nullptr);
    Root->Set_Title("Renamed");
    EXPECT_STREQ(Root->Get_Title(), "Renamed");
    Root->Kill();
    EXPECT_TRUE(Destroyed);
}

// With no inner node, every query falls back to an empty answer and Kill still works.
TEST(Dynamic_Debug_Wrapper, Null_Node_Is_Harmless) {
    TCOM_Debug_Interface* Empty = new TDynamic_Debug_Wrapper(nullptr);
    EXPECT_EQ(Empty->Count(), 0);
    EXPECT_STREQ(Empty->Get_Title(), "");
    EXPECT_EQ(Empty->Child(0), nullptr);
    Empty->Kill();
}

TEST(Top_Level_Nodes, Application_And_Operating_System) {
    TCOM_Debug_Interface* App = Application_Debugger("VUX32", "2.0");
    ASSERT_NE(App, nullptr);
    EXPECT_STREQ(App->Get_Title(), "Application = VUX32 2.0");
    App->Kill();
    TCOM_Debug_Interface* OS = Operating_System_Debugger();
    ASSERT_NE(OS, nullptr);
    // rfind with position 0 succeeds only at the start, so this checks that the title begins with
    // the prefix, whatever follows it.
    EXPECT_EQ(std::string(OS->Get_Title()).rfind("Operating System = Linux ", 0), 0u);
    EXPECT_EQ(OS->Count(), 2);
    OS->Kill();
}

TEST(Top_Level_Nodes, Tree_Text_Is_Cut_To_255) {
    TText_Debugger* Node = new TText_Debugger(std::string(300, 'x').c_str());
    // A 300-character title is cut to its first 255 characters; a null node gives an empty text.
    EXPECT_EQ(Debug_Node_Text(Node), std::string(255, 'x'));
    EXPECT_EQ(Debug_Node_Text(nullptr), "");
    Node->Kill();
}
