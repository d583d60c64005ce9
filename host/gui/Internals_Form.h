// The "Internals" window: a tree view over the debugger nodes of the application (and,
// through it, of every loaded component) and of the operating system. Nodes are asked for
// their children when expanded and released when collapsed (host/core/Internals_Tree.h).
#pragma once
#include <QWidget>
#include <map>

#include "host/core/Internals_Tree.h"

class QTreeWidget;
class QTreeWidgetItem;
class TComponent_Registry;

class TInternals_Form final : public QWidget {
    Q_OBJECT
public:
    explicit TInternals_Form(const TComponent_Registry& Registry, QWidget* Parent = nullptr);
    ~TInternals_Form() override;

    // Releases every node and starts again from the top-level nodes, all collapsed. Called
    // before a component goes, so that no node of an unloaded library is left.
    void Reset();

    QTreeWidget* Tree_View = nullptr;
    TInternals_Tree Tree;

private:
    void Show_Children(QTreeWidgetItem* Item, TInternals_Tree::TNode& Node);
    QTreeWidgetItem* Make_Item(TInternals_Tree::TNode& Node);
    TInternals_Tree::TNode* Node_Of(QTreeWidgetItem* Item) const;

    const TComponent_Registry& _Registry;
    std::map<QTreeWidgetItem*, TInternals_Tree::TNode*> _Nodes;
};
