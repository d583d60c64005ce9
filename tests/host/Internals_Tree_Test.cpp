// The Internals window's tree without a window: placeholders, expanding and collapsing with
// every node released, long titles, activation, and the host's node reaching the components
// of a real machine.
#include <gtest/gtest.h>

#include <algorithm>

#include "foundation/COM_Objects.h"
#include "host/core/Internals_Tree.h"
#include "tests/host/Host_Test_Support.h"

namespace {

// A node with a given number of children, each with Depth - 1 levels below; every node alive
// is counted, every activation noted.
struct tCounters {
    int Live = 0;
    std::vector<std::string> Activated;
};

class TCounted_Node final : public TText_Debugger {
public:
    TCounted_Node(tCounters& Counters, std::string Title, int32_t Children, int Depth)
        : TText_Debugger(Title.c_str()), _Counters(Counters), _Children(Children), _Depth(Depth) {
        ++_Counters.Live;
    }
    ~TCounted_Node() override { --_Counters.Live; }
    int32_t Count() override { return _Depth > 0 ? _Children : 0; }
    TCOM_Debug_Interface* Child(int32_t Index) override {
        if (Index == 1 && _Null_Second) return nullptr;
        return new TCounted_Node(_Counters, _Title + "." + std::to_string(Index), _Children,
                                 _Depth - 1);
    }
    void Activate() override { _Counters.Activated.push_back(_Title); }
    bool _Null_Second = false;

private:
    tCounters& _Counters;
    int32_t _Children;
    int _Depth;
};

std::vector<std::string> Titles(const std::vector<std::unique_ptr<TInternals_Tree::TNode>>& Nodes) {
    std::vector<std::string> Out;
    for (const auto& N : Nodes)
        Out.push_back(N->Placeholder ? "<placeholder>" : N->Title);
    return Out;
}

TEST(Internals_Tree, Expands_And_Collapses_Releasing_Every_Node) {
    tCounters Counters;
    {
        TInternals_Tree Tree;
        Tree.Build({new TCounted_Node(Counters, "Root", 3, 2), nullptr,
                    new TCounted_Node(Counters, "Leaf", 3, 0)});
        ASSERT_EQ(Tree.Roots.size(), 2u);
        EXPECT_EQ(Titles(Tree.Roots[0]->Children), std::vector<std::string>{"<placeholder>"});
        EXPECT_TRUE(Tree.Roots[1]->Children.empty()); // no children, no placeholder
        EXPECT_EQ(Counters.Live, 2);

        TInternals_Tree::TNode& Root = *Tree.Roots[0];
        ASSERT_TRUE(Tree.Expand(Root));
        EXPECT_FALSE(Tree.Expand(Root)); // once
        EXPECT_EQ(Titles(Root.Children), (std::vector<std::string>{"Root.0", "Root.1", "Root.2"}));
        EXPECT_EQ(Titles(Root.Children[1]->Children), std::vector<std::string>{"<placeholder>"});
        ASSERT_TRUE(Tree.Expand(*Root.Children[1]));
        EXPECT_EQ(Titles(Root.Children[1]->Children),
                  (std::vector<std::string>{"Root.1.0", "Root.1.1", "Root.1.2"}));
        EXPECT_EQ(Counters.Live, 2 + 3 + 3);

        Tree.Activate(*Root.Children[1]->Children[2]);
        EXPECT_EQ(Counters.Activated, std::vector<std::string>{"Root.1.2"});

        // Collapsing the root releases its children and theirs.
        Tree.Collapse(Root);
        EXPECT_EQ(Counters.Live, 2);
        EXPECT_EQ(Titles(Root.Children), std::vector<std::string>{"<placeholder>"});
        ASSERT_TRUE(Tree.Expand(Root)); // and can be expanded again
        EXPECT_EQ(Counters.Live, 5);
    }
    EXPECT_EQ(Counters.Live, 0); // the tree released everything it held
}

TEST(Internals_Tree, Long_Titles_Missing_Children_And_No_Sources) {
    tCounters Counters;
    TInternals_Tree Tree;
    auto* Root = new TCounted_Node(Counters, std::string(300, 'x'), 3, 1);
    Root->_Null_Second = true;
    Tree.Build({Root});
    EXPECT_EQ(Tree.Roots[0]->Title, std::string(255, 'x'));
    Tree.Expand(*Tree.Roots[0]);
    EXPECT_EQ(Tree.Roots[0]->Children.size(), 2u); // the null child is left out

    Tree.Build({});
    EXPECT_EQ(Counters.Live, 0);
    EXPECT_EQ(Titles(Tree.Roots),
              std::vector<std::string>{"There is no debugging information available"});
    EXPECT_FALSE(Tree.Expand(*Tree.Roots[0]));
}

class Host_Node_Test : public THost_Test {};

TEST_F(Host_Node_Test, Reaches_Every_Loaded_Component) {
    if (!Have_Plugin("I8080.so")) GTEST_SKIP() << "I8080.so is not built";
    Host.Start();
    ASSERT_TRUE(Run_Script("LOAD I8080 /NAME=CPU\nLOAD Probe_Device /NAME=DEV\n"));
    TInternals_Tree Tree;
    Tree.Build({Host_Debugger(Host.Registry)});
    TInternals_Tree::TNode& Application = *Tree.Roots[0];
    EXPECT_EQ(Application.Title, "Application = VUX32 1.0");
    ASSERT_TRUE(Tree.Expand(Application));
    // The components in load order, then the default memory (the probe offers no node).
    std::vector<std::string> Shown = Titles(Application.Children);
    ASSERT_EQ(Shown.size(), 3u);
    EXPECT_EQ(Shown[0], "CPU = I8080");
    EXPECT_EQ(Shown[1].rfind("DEV", 0), 0u);
    EXPECT_EQ(Shown[2].rfind("Default Memory", 0), 0u);
    TInternals_Tree::TNode& CPU = *Application.Children[0];
    ASSERT_TRUE(Tree.Expand(CPU));
    const std::vector<std::string> Fields = Titles(CPU.Children);
    EXPECT_NE(std::find(Fields.begin(), Fields.end(), "A = 00"), Fields.end());
    EXPECT_NE(std::find(Fields.begin(), Fields.end(), "Halted = false"), Fields.end());
    // Everything is released before the components go (the sanitizers see any leak).
    Tree.Collapse(Application);
    Tree.Clear();
}

} // namespace
