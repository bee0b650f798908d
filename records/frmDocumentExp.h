#pragma once

#include "common/ChildForm.h"
#include "platform/Desktop.h"
#include "records/LibraryTree.h"

#include <QList>
#include <QString>
#include <vector>

class QAction;
class QLabel;
class QMenu;
class QMenuBar;
class QStatusBar;
class QTreeWidget;
class QTreeWidgetItem;

// The document library: a tree of libraries and categories under one root,
// "Main Library", and beside it the documents stored under the selected
// node.
//
// In edit mode (adminFunction true) the user builds the tree, stores it with
// "Save Structure" and uploads documents into the selected node. In view mode
// (the default) each node shows how many documents it holds, and a
// double-click on a document links it to the client record named by
// PersonalInformationId.
//
// Each node keeps the index its documents are stored under
// (records/LibraryTree.h tells how the tree is stored), so that they stay
// with it whatever is added or removed before it. A node added since has no
// such index until the tree is saved, and a document uploaded into it saves
// the tree first, so that every document has its node. Saving, uploading,
// listing and linking by those indices are refused once the stored tree is
// no longer the one this window read.
class frmDocumentExp : public common::ChildForm {
    Q_OBJECT
public:
    explicit frmDocumentExp(QWidget* parent = nullptr);
    ~frmDocumentExp() override;

    // Kept for openers; nothing reads them.
    QString NodeName;
    QString NodeDescription;
    // True: edit mode. False (the default): view mode.
    bool adminFunction = false;
    // The client record that a double-clicked document is linked to.
    QString PersonalInformationId;

    QMenuBar* menuBar = nullptr;
    QMenu* MnuFile = nullptr;
    QAction* mnuSave = nullptr;
    QAction* mnuUpLoadDocument = nullptr;
    QAction* mnuClose = nullptr;
    QMenu* MnuLibrary = nullptr;
    QAction* mnuAddlib = nullptr;
    QAction* mnuRemoveLib = nullptr;
    QAction* mnuRenameLib = nullptr;
    QMenu* mnuCat = nullptr;
    QAction* mnuAddCat = nullptr;
    QAction* mnuRemoveCat = nullptr;
    QAction* mnuRenameCat = nullptr;
    QMenu* MnuLibraryOption = nullptr;
    QAction* mnuAddCatagory = nullptr;
    QAction* MnuAddLibrary = nullptr;
    QAction* mnuEditNode = nullptr;
    QAction* MnuDeleteNode = nullptr;
    QAction* MnuRenameNode = nullptr;

    QLabel* LblClassAndSection = nullptr;
    QTreeWidget* TreClassView = nullptr;
    QWidget* Picture1 = nullptr;
    QLabel* LblStudentInformation = nullptr;
    QTreeWidget* LstStudenInformation = nullptr;
    QStatusBar* StatusBar1 = nullptr;

    // The nodes in order of addition: the node with index i is nodes()[i - 1].
    const QList<QTreeWidgetItem*>& nodes() const { return m_nodes; }
    // A node's index, its key, its tag ("Library", "Catagory", empty for
    // the root), and the index its documents are stored under (0 for a node
    // not saved yet).
    int nodeIndex(const QTreeWidgetItem* node) const;
    static QString nodeKey(const QTreeWidgetItem* node);
    static QString nodeTag(const QTreeWidgetItem* node);
    static int storedIndex(const QTreeWidgetItem* node);

    // Adds a child of the selected node ("Library" or "Catagory").
    void AddNode(const QString& type);
    // Removes the selected node, with its descendants, after asking.
    void DeleteNode();
    // Starts renaming the selected node.
    void startRenaming();

    // Handlers, public so that the menus and tests reach them alike.
    void mnuSave_Click();
    void mnuUpLoadDocument_Click();
    void LstStudenInformation_DblClick();

protected:
    void load() override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend class LibrarySplitter;
    friend class NodeNameDelegate;

    QTreeWidgetItem* root() const { return m_nodes.isEmpty() ? nullptr : m_nodes.first(); }
    bool isRoot(const QTreeWidgetItem* node) const { return node && node == root(); }
    QTreeWidgetItem* selectedNode() const;
    // Adds a node under `parent`; its key is the node count and the type,
    // or the next free number when that key is taken.
    QTreeWidgetItem* addTreeNode(QTreeWidgetItem* parent, const QString& type, const QString& text, int stored);
    void LoadNode(const QString& type, int parentIndex, const QString& text, int stored);
    void SetNodeMenus();
    void LoadDocumentList();
    void nodeClicked();
    // Builds the tree from the stored rows, under a new root.
    void readTree();
    // The stored tree is not the one this window read: the window says so,
    // with `consequence`, and a browser shows the library again as stored.
    void libraryChangedMeanwhile(const QString& consequence);

    // The tree as this window holds it, for the stored tree's rules.
    std::vector<records::librarytree::Node> treeNodes() const;
    // The tree as saved: each node takes its index as its stored index.
    void adoptSavedTree(records::librarytree::StoredTree saved);
    void layOut();
    void moveSplitter(int x);
    void showPopup(const QPoint& globalPos);

    // The renaming that ends: false refuses the text.
    bool acceptNewName(QTreeWidgetItem* node, const QString& text);
    void restoreOldName();

    QList<QTreeWidgetItem*> m_nodes;
    // The stored tree as this window last read or saved it.
    records::librarytree::StoredTree m_read;
    // The stored index of the node whose documents the list shows; 0 when
    // it shows none.
    int m_listedIndex = 0;
    QString OldNodeText;
    QTreeWidgetItem* m_oldNameNode = nullptr;
    bool EditingRoot = false;
    QTreeWidgetItem* m_pressedCurrent = nullptr;
    bool m_treeWidthSet = false;
    platform::FileDialogRequest CommonDialog1;
};
