// The Internals window: each tree item stands for one node of the model.
#include "host/gui/Internals_Form.h"

#include <QSignalBlocker>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "foundation/Debug_Tree.h"

// The form is a top-level window (Qt::Window) even when it has a parent, and its tree view stays
// empty until Reset builds the model's roots.
TInternals_Form::TInternals_Form(const TComponent_Registry& Registry, QWidget* Parent)
    : QWidget(Parent, Qt::Window), _Registry(Registry) {
    setWindowTitle("Internals");
    setObjectName("Internals_Form");
    auto* Layout = new QVBoxLayout(this);
    Layout->setContentsMargins(0, 0, 0, 0);
    Tree_View = new QTreeWidget(this);
    Tree_View->setObjectName("Tree_View");
    Tree_View->setHeaderHidden(true);
    Layout->addWidget(Tree_View);
    resize(400, 500);

    // Expanding asks the model for the node's children, and the item's child items are rebuilt
    // only when Expand reports a change; placeholder and unknown items do nothing, because Node_Of
    // gives null for them.
    connect(Tree_View, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem* Item) {
        if (TInternals_Tree::TNode* Node = Node_Of(Item); Node != nullptr && Tree.Expand(*Node))
            Show_Children(Item, *Node);
    });
    // Collapsing lets the model release the node's children first, and Show_Children then rebuilds
    // the child items from whatever Node.Children now holds.
    connect(Tree_View, &QTreeWidget::itemCollapsed, this, [this](QTreeWidgetItem* Item) {
        if (TInternals_Tree::TNode* Node = Node_Of(Item)) {
            Tree.Collapse(*Node);
            Show_Children(Item, *Node);
        }
    });
    connect(Tree_View, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* Item) {
        if (TInternals_Tree::TNode* Node = Node_Of(Item)) Tree.Activate(*Node);
    });
}

// The map is emptied before the model releases its nodes, so no entry is left pointing at a freed
// node.
TInternals_Form::~TInternals_Form() {
    _Nodes.clear();
    Tree.Clear();
}

void TInternals_Form::Reset() {
    // Blocking the view's signals keeps clear() and the newly added items from reaching the expand
    // and collapse handlers while _Nodes is being rebuilt.
    const QSignalBlocker Block(Tree_View);
    Tree_View->clear();
    _Nodes.clear();
    Tree.Build({Host_Debugger(_Registry), Operating_System_Debugger()});
    for (auto& Root : Tree.Roots)
        Tree_View->addTopLevelItem(Make_Item(*Root));
}

// Recursively creates one item for the node and for every descendant the model already holds, and
// records each in _Nodes so that Node_Of can map a clicked or expanded item back to its node.
QTreeWidgetItem* TInternals_Form::Make_Item(TInternals_Tree::TNode& Node) {
    auto* Item = new QTreeWidgetItem;
    Item->setText(0, QString::fromLatin1(Node.Title.data(), static_cast<qsizetype>(Node.Title.size())));
    _Nodes[Item] = &Node;
    for (auto& Child : Node.Children)
        Item->addChild(Make_Item(*Child));
    return Item;
}

void TInternals_Form::Show_Children(QTreeWidgetItem* Item, TInternals_Tree::TNode& Node) {
    const QSignalBlocker Block(Tree_View);
    // The old items' nodes are gone already: forget them with their items.
    std::vector<QTreeWidgetItem*> Stack;
    // Walks every descendant item depth-first with an explicit stack and erases each one from
    // _Nodes, so no entry keeps the key of an item that is deleted below.
    for (int I = 0; I < Item->childCount(); ++I)
        Stack.push_back(Item->child(I));
    while (!Stack.empty()) {
        QTreeWidgetItem* Old = Stack.back();
        Stack.pop_back();
        _Nodes.erase(Old);
        for (int I = 0; I < Old->childCount(); ++I)
            Stack.push_back(Old->child(I));
    }
    // takeChildren detaches the direct children, and qDeleteAll frees them together with their own
    // descendants.
    qDeleteAll(Item->takeChildren());
    for (auto& Child : Node.Children)
        Item->addChild(Make_Item(*Child));
}

TInternals_Tree::TNode* TInternals_Form::Node_Of(QTreeWidgetItem* Item) const {
    auto It = _Nodes.find(Item);
    // An unknown item and a placeholder node both give null, so the handlers above skip them.
    return It == _Nodes.end() || It->second->Placeholder ? nullptr : It->second;
}
