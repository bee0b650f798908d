/*
 * A child window that shows the document library as a tree of libraries and categories under a
 * "Main Library" root, with a list of the documents stored under the selected node. m_nodes holds
 * the tree items in the order they were added. A node's 1-based position in it is the parent index
 * that treeNodes hands to librarytree, while kStoredRole keeps the index it was last stored under,
 * 0 until saved. Reading, listing, saving, uploading and linking all pass m_read, the reading of
 * the stored tree. When a call reports that the stored library changed, libraryChangedMeanwhile
 * takes over. With adminFunction the tree can be edited and saved. Without it the window only
 * browses: it shows document counts, and a double-click links a document to PersonalInformationId.
 */
#include "records/frmDocumentExp.h"

#include "common/Artwork.h"
#include "common/BusyCursor.h"
#include "common/Controls.h"
#include "common/Database.h"
#include "common/ListTabs.h"
#include "common/StatusBar.h"
#include "db/Connection.h"
#include "db/DateTime.h"
#include "db/Error.h"
#include "db/Sql.h"
#include "platform/Guard.h"
#include "platform/Platform.h"
#include "records/Log.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QSet>
#include <QSignalBlocker>
#include <QStatusBar>
#include <QStyledItemDelegate>
#include <QTreeWidget>
#include <algorithm>

using namespace common::controls;
namespace librarytree = records::librarytree;

namespace {

// The node's unique key text, such as "4 Library"; the root's key is its text.
constexpr int kKeyRole = Qt::UserRole;
// The node's type, "Library" or "Catagory"; the root has none.
constexpr int kTagRole = Qt::UserRole + 1;
// The index the node was read or last saved under; 0 for a node added since.
constexpr int kStoredRole = Qt::UserRole + 2;

const QString kRootText = QStringLiteral("Main Library");

// Converts a twips measure into pixels for placing the controls.
int px(double twips) { return platform::twipsToPixels(twips); }

// The nodes under `node`, the node itself first, in tree order.
void collect(QTreeWidgetItem* node, QSet<QTreeWidgetItem*>& out)
{
    // Recursing over the children gathers the whole subtree. Callers only test membership, so the
    // set's order does not matter.
    out.insert(node);
    for (int i = 0; i < node->childCount(); ++i) collect(node->child(i), out);
}

} // namespace

// The narrow bar between the tree and the list: dragging it shares the
// width between them.
class LibrarySplitter : public QWidget {
public:
    explicit LibrarySplitter(frmDocumentExp* form) : QWidget(form), m_form(form)
    {
        setObjectName(QStringLiteral("Picture1"));
        setCursor(Qt::SizeHorCursor);
        // Tracking lets moves reach mouseMoveEvent, but only a move with the left button held
        // drags.
        setMouseTracking(true);
    }

protected:
    void mouseMoveEvent(QMouseEvent* event) override
    {
        // The x position is measured from the bar's own left edge, so it is the distance to add to
        // the tree's width. moveSplitter then lays the bar out again, so the next move is measured
        // from its new place.
        if (event->buttons() & Qt::LeftButton)
            platform::silently(lcRecords(), [&] { m_form->moveSplitter(int(event->position().x())); });
    }

private:
    frmDocumentExp* m_form;
};

// Ends a renaming in the tree: the window decides whether the new text is
// taken.
class NodeNameDelegate : public QStyledItemDelegate {
public:
    NodeNameDelegate(frmDocumentExp* form) : QStyledItemDelegate(form), m_form(form) {}

    // The item takes the typed text only when acceptNewName agrees; otherwise it keeps its old
    // text. An editor that is not a line edit writes nothing.
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override
    {
        auto* box = qobject_cast<QLineEdit*>(editor);
        if (!box) return;
        QTreeWidgetItem* node = m_form->TreClassView->itemFromIndex(index);
        if (node && m_form->acceptNewName(node, box->text())) model->setData(index, box->text(), Qt::EditRole);
    }

private:
    frmDocumentExp* m_form;
};

frmDocumentExp::frmDocumentExp(QWidget* parent) : common::ChildForm(parent)
{
    setObjectName(QStringLiteral("frmDocumentExp"));
    setWindowTitle(QStringLiteral("Corvane Document Library Manager"));
    setSizeTwips(10500, 6600, Measure::Inside);
    setMinimumSize(px(4500), px(3000));

    menuBar = new QMenuBar(this);
    menuBar->setObjectName(QStringLiteral("menuBar"));
    // The menu and its menu action get the same object name.
    auto menu = [this](const char* name, const QString& caption) {
        QMenu* m = menuBar->addMenu(caption);
        m->setObjectName(QLatin1String(name));
        m->menuAction()->setObjectName(QLatin1String(name));
        return m;
    };
    MnuFile = menu("MnuFile", QStringLiteral("File"));
    mnuSave = menuEntry(MnuFile, QStringLiteral("mnuSave"), QStringLiteral("Save Structure"));
    mnuUpLoadDocument = menuEntry(MnuFile, QStringLiteral("mnuUpLoadDocument"), QStringLiteral("Upload Document"));
    menuSeparator(MnuFile, QStringLiteral("mnuSep1"));
    mnuClose = menuEntry(MnuFile, QStringLiteral("mnuClose"), QStringLiteral("Close"));
    MnuLibrary = menu("MnuLibrary", QStringLiteral("Library"));
    mnuAddlib = menuEntry(MnuLibrary, QStringLiteral("mnuAddlib"), QStringLiteral("Add Library"));
    mnuRemoveLib = menuEntry(MnuLibrary, QStringLiteral("mnuRemoveLib"), QStringLiteral("Remove Library"));
    mnuRenameLib = menuEntry(MnuLibrary, QStringLiteral("mnuRenameLib"), QStringLiteral("Rename Library"));
    mnuCat = menu("mnuCat", QStringLiteral("Catagory"));
    mnuAddCat = menuEntry(mnuCat, QStringLiteral("mnuAddCat"), QStringLiteral("Add Catagory"));
    mnuRemoveCat = menuEntry(mnuCat, QStringLiteral("mnuRemoveCat"), QStringLiteral("Remove Catagory"));
    mnuRenameCat = menuEntry(mnuCat, QStringLiteral("mnuRenameCat"), QStringLiteral("Rename Catagory"));

    // The tree's right-click menu, opened by showPopup for admins only.
    MnuLibraryOption = popupMenu(this, QStringLiteral("MnuLibraryOption"), QStringLiteral("Library Options"));
    mnuAddCatagory = menuEntry(MnuLibraryOption, QStringLiteral("mnuAddCatagory"), QStringLiteral("Add Catagory"));
    MnuAddLibrary = menuEntry(MnuLibraryOption, QStringLiteral("MnuAddLibrary"), QStringLiteral("Add Library"));
    menuSeparator(MnuLibraryOption, QStringLiteral("mnuSep2"));
    mnuEditNode = menuEntry(MnuLibraryOption, QStringLiteral("mnuEditNode"), QStringLiteral("Edit"));
    // The Edit entry stays disabled; nothing enables it.
    mnuEditNode->setEnabled(false);
    MnuDeleteNode = menuEntry(MnuLibraryOption, QStringLiteral("MnuDeleteNode"), QStringLiteral("Delete"));
    MnuRenameNode = menuEntry(MnuLibraryOption, QStringLiteral("MnuRenameNode"), QStringLiteral("Rename"));

    // Wraps a member handler so that whatever it throws is reported by platform::guarded under
    // `what`.
    auto failing = [this](const QString& what, auto handler) {
        return [this, what, handler] { platform::guarded(this, lcRecords(), what, [&] { (this->*handler)(); }); };
    };
    const QString addFailed = QStringLiteral("The node could not be added.");
    connect(mnuSave, &QAction::triggered, this, &frmDocumentExp::mnuSave_Click);
    connect(mnuUpLoadDocument, &QAction::triggered, this, &frmDocumentExp::mnuUpLoadDocument_Click);
    connect(mnuClose, &QAction::triggered, this, &frmDocumentExp::closeForm);
    // The menu bar and the right-click menu each have an add-library and an add-category entry
    // that do the same thing.
    for (QAction* a : {mnuAddlib, MnuAddLibrary})
        connect(a, &QAction::triggered, this, [this, addFailed] {
            platform::guarded(this, lcRecords(), addFailed, [this] { AddNode(QStringLiteral("Library")); });
        });
    for (QAction* a : {mnuAddCat, mnuAddCatagory})
        connect(a, &QAction::triggered, this, [this, addFailed] {
            platform::guarded(this, lcRecords(), addFailed, [this] { AddNode(QStringLiteral("Catagory")); });
        });
    // All three remove entries call DeleteNode, whatever the selected node's type.
    for (QAction* a : {mnuRemoveLib, mnuRemoveCat, MnuDeleteNode})
        connect(a, &QAction::triggered, this,
                failing(QStringLiteral("The node could not be removed."), &frmDocumentExp::DeleteNode));
    connect(MnuRenameNode, &QAction::triggered, this,
            failing(QStringLiteral("The node could not be renamed."), &frmDocumentExp::startRenaming));
    // Opening either menu sets which of its entries apply to the selected node.
    connect(MnuLibrary, &QMenu::aboutToShow, this, &frmDocumentExp::SetNodeMenus);
    connect(mnuCat, &QMenu::aboutToShow, this, &frmDocumentExp::SetNodeMenus);

    LblClassAndSection = label(this, QStringLiteral("LblClassAndSection"), QStringLiteral("Library Structure"));
    LblClassAndSection->setToolTip(QStringLiteral("Click to Refresh"));
    LblStudentInformation = label(this, QStringLiteral("LblStudentInformation"), QStringLiteral("Documents"));
    for (QLabel* heading : {LblClassAndSection, LblStudentInformation}) {
        heading->setFrameShape(QFrame::StyledPanel);
        heading->setFrameShadow(QFrame::Sunken);
        heading->setIndent(4);
        heading->setTextFormat(Qt::PlainText);
    }

    TreClassView = new QTreeWidget(this);
    TreClassView->setObjectName(QStringLiteral("TreClassView"));
    TreClassView->setHeaderHidden(true);
    TreClassView->setColumnCount(1);
    // The right-button press is handled in eventFilter, so Qt's own context menu is suppressed.
    TreClassView->setContextMenuPolicy(Qt::PreventContextMenu);
    TreClassView->setItemDelegate(new NodeNameDelegate(this));
    // Renaming by click is turned on in load(), and only for admins.
    TreClassView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The tree itself gets key releases (F2, Esc); its viewport gets mouse presses.
    TreClassView->installEventFilter(this);
    TreClassView->viewport()->installEventFilter(this);
    connect(TreClassView, &QTreeWidget::itemSelectionChanged, this, [this] {
        // Only the selected node shows the open folder; every other node is redrawn closed.
        QTreeWidgetItem* now = selectedNode();
        for (QTreeWidgetItem* n : m_nodes)
            n->setIcon(0, n == now ? common::artwork::openFolderIcon() : common::artwork::closedFolderIcon());
        if (now) nodeClicked();
    });
    // A click on the node already selected reads its documents again.
    connect(TreClassView, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* node) {
        // A click on the node already selected does not change the selection. m_pressedCurrent,
        // noted at the press, tells such a click apart.
        if (node == m_pressedCurrent) nodeClicked();
    });

    Picture1 = new LibrarySplitter(this);

    LstStudenInformation = reportList(this, QStringLiteral("LstStudenInformation"));
    setColumns(LstStudenInformation, {QStringLiteral("Document ID"), QStringLiteral("Document Date"),
                                      QStringLiteral("Document Name"), QStringLiteral("Document Version")},
               {1440, 1440, 1440, 1440});
    connect(LstStudenInformation, &QTreeWidget::itemDoubleClicked, this,
            &frmDocumentExp::LstStudenInformation_DblClick);

    StatusBar1 = common::keysAndClockBar(this);

    layOut();
}

frmDocumentExp::~frmDocumentExp() = default;

// ---------------------------------------------------------------- nodes

int frmDocumentExp::nodeIndex(const QTreeWidgetItem* node) const
{
    // QList::indexOf gives -1 for an item that is not in the list, so such an item maps to 0. The
    // root maps to 1, and the third node added maps to 3. Removing nodes shifts the positions of
    // every node after them.
    return int(m_nodes.indexOf(const_cast<QTreeWidgetItem*>(node))) + 1;
}

QString frmDocumentExp::nodeKey(const QTreeWidgetItem* node) { return node->data(0, kKeyRole).toString(); }
QString frmDocumentExp::nodeTag(const QTreeWidgetItem* node) { return node->data(0, kTagRole).toString(); }
// A node without this data reads as 0, the same as a node that was never stored.
int frmDocumentExp::storedIndex(const QTreeWidgetItem* node) { return node->data(0, kStoredRole).toInt(); }

QTreeWidgetItem* frmDocumentExp::selectedNode() const
{
    const QList<QTreeWidgetItem*> selected = TreClassView->selectedItems();
    // The first selected item, or null when nothing is selected.
    return selected.isEmpty() ? nullptr : selected.first();
}

QTreeWidgetItem* frmDocumentExp::addTreeNode(QTreeWidgetItem* parent, const QString& type, const QString& text,
                                             int stored)
{
    // Keys are unique in the tree: after a removal the count may name a key
    // still in use, so the next free number is taken instead.
    QSet<QString> keys;
    for (const QTreeWidgetItem* n : m_nodes) keys.insert(nodeKey(n));
    // Starts from the node count. For example, with 4 nodes the key is "4 Library", and if that
    // key is taken it becomes "5 Library", and so on.
    int number = int(m_nodes.size());
    QString key = QStringLiteral("%1 %2").arg(number).arg(type);
    while (keys.contains(key)) key = QStringLiteral("%1 %2").arg(++number).arg(type);

    auto* node = new QTreeWidgetItem(parent, {text});
    node->setData(0, kKeyRole, key);
    node->setData(0, kTagRole, type);
    node->setData(0, kStoredRole, stored);
    node->setIcon(0, common::artwork::closedFolderIcon());
    node->setFlags(node->flags() | Qt::ItemIsEditable);
    m_nodes.append(node);
    // The parent is expanded so that the new node can be seen at once.
    parent->setExpanded(true);
    node->setExpanded(true);
    return node;
}

void frmDocumentExp::AddNode(const QString& type)
{
    QTreeWidgetItem* parent = selectedNode();
    if (!parent) throw db::InputError(QStringLiteral("Select the library or category to add to first."));
    // The text comes from the node count, such as "5 Catagory", and may repeat another node's
    // text; only keys are kept unique. The stored index 0 marks the node as not stored until a
    // save.
    const QString text = QStringLiteral("%1 %2").arg(m_nodes.size()).arg(type);
    addTreeNode(parent, type, text, 0);
}

void frmDocumentExp::LoadNode(const QString& type, int parentIndex, const QString& text, int stored)
{
    // parentIndex counts from 1, as nodeIndex does, and must name a node already added, so parents
    // must be loaded before their children.
    addTreeNode(m_nodes[parentIndex - 1], type, text, stored);
}

void frmDocumentExp::DeleteNode()
{
    QTreeWidgetItem* node = selectedNode();
    if (!node) throw db::InputError(QStringLiteral("Select the library or category to remove first."));
    // The root is never removed.
    if (isRoot(node)) return;
    const QString tag = nodeTag(node);
    // Documents are never deleted from the library, so a node that holds
    // some stays: removed, it would leave them under no node.
    QSet<QTreeWidgetItem*> under;
    collect(node, under);
    QList<int> stored;
    for (const QTreeWidgetItem* n : under)
        if (storedIndex(n) > 0) stored << storedIndex(n);
    db::Connection connection = common::openConnection();
    const qint64 documents = librarytree::documentsUnder(connection, stored);
    connection.close();
    if (documents > 0) {
        platform::message(this,
                          QStringLiteral("The %1 \"%2\" cannot be removed: documents are stored under it, and documents "
                                         "stay in the library.")
                              .arg(tag, node->text(0)),
                          platform::kProgramTitle, platform::Buttons::Ok, platform::Icon::Information);
        return;
    }
    auto ask = [this](const QString& text) {
        return platform::message(this, text, platform::kProgramTitle, platform::Buttons::YesNoCancel,
                                 platform::Icon::None)
               == platform::Answer::Yes;
    };
    // Only Yes continues; No and Cancel both keep the node. The second question is asked only for
    // a node with children.
    if (!ask(QStringLiteral("You are about to delete the ") + tag + QStringLiteral(" ") + node->text(0)
             + QStringLiteral("\r\nDo you wish to continue")))
        return;
    if (node->childCount() > 0
        && !ask(QStringLiteral("Warning deleting this ") + tag
                + QStringLiteral(" will delete all object listed under it\r\nDo you wish to continue")))
        return;

    QSet<QTreeWidgetItem*> gone;
    collect(node, gone);
    // The whole subtree leaves m_nodes, and any pointers to it are cleared, before the item is
    // deleted. Deleting a QTreeWidgetItem also deletes its children. The stored rows change only
    // at the next save.
    m_nodes.removeIf([&](QTreeWidgetItem* n) { return gone.contains(n); });
    if (gone.contains(m_oldNameNode)) m_oldNameNode = nullptr;
    if (gone.contains(m_pressedCurrent)) m_pressedCurrent = nullptr;
    delete node;
}

// ---------------------------------------------------------------- load

void frmDocumentExp::load()
{
    // The admin-only entries are shown or hidden after the tree is read.
    readTree();
    mnuSave->setVisible(adminFunction);
    mnuUpLoadDocument->setVisible(adminFunction);
    MnuLibrary->menuAction()->setVisible(adminFunction);
    mnuCat->menuAction()->setVisible(adminFunction);
    MnuLibraryOption->setEnabled(adminFunction);
    // For admins, a click on the node already selected starts renaming it.
    TreClassView->setEditTriggers(adminFunction ? QAbstractItemView::SelectedClicked
                                                : QAbstractItemView::NoEditTriggers);
}

void frmDocumentExp::readTree()
{
    auto* top = new QTreeWidgetItem(TreClassView, {kRootText});
    top->setData(0, kKeyRole, kRootText);
    top->setData(0, kStoredRole, librarytree::kRootIndex);
    top->setIcon(0, common::artwork::closedFolderIcon());
    top->setFlags(top->flags() | Qt::ItemIsEditable);
    top->setExpanded(true);
    // The tree starts again from the root alone. m_read is emptied, so a read that fails leaves no
    // reading of the stored tree.
    m_nodes = {top};
    m_read = {};

    platform::guarded(this, lcRecords(), QStringLiteral("The library structure could not be read."), [this] {
        db::Connection connection = common::openConnection();
        m_read = librarytree::read(connection);
        // A tree not built to its end is not the tree read.
        m_read.complete = false;
        const librarytree::Built built = librarytree::build(m_read);
        for (const librarytree::Node& node : built.nodes) {
            QString text = node.text;
            // Only browsers show counts, so a node with 3 documents reads "<text>     (3)".
            // Admins, the only ones who see Save, get the bare text.
            if (!adminFunction) {
                const qint64 count = librarytree::documentCount(connection, node.stored);
                if (count > 0) text += QStringLiteral("     (%1)").arg(count);
            }
            LoadNode(node.type, node.parent, text, node.stored);
        }
        // This is reached only when every node has loaded. If the loop throws, guarded reports it
        // and m_read stays incomplete.
        m_read.complete = true;
        connection.close();

        if (built.misplaced > 0)
            platform::warn(this,
                           QStringLiteral("%1 stored entries of the library name a parent that is not in the "
                                          "library. They are shown under \"Main Library\".")
                               .arg(built.misplaced));
    });
    TreClassView->expandAll();
}

void frmDocumentExp::libraryChangedMeanwhile(const QString& consequence)
{
    const QString changed =
        QStringLiteral("The library was changed in another window or program since this window read it, so %1.")
            .arg(consequence);
    // Clearing the list and m_listedIndex means a later double-click cannot link a document from a
    // list that may be out of date.
    LstStudenInformation->clear();
    m_listedIndex = 0;
    if (adminFunction) {
        // The tree here may hold changes not saved yet: it stays as it is.
        platform::warn(this,
                       changed
                           + QStringLiteral(" Close the window and open the library again to work on the library "
                                            "as it is stored now."));
        return;
    }
    // A browser holds nothing of its own: it reads the library again, once
    // the handler that found the change has returned, and then says so.
    QMetaObject::invokeMethod(
        this,
        [this, changed] {
            {
                // Blocking signals keeps clear() from firing itemSelectionChanged, and so
                // nodeClicked, on a tree being torn down. The remembered nodes are cleared before
                // their items are deleted.
                const QSignalBlocker quiet(TreClassView);
                m_nodes.clear();
                m_oldNameNode = nullptr;
                m_pressedCurrent = nullptr;
                TreClassView->clear();
                LstStudenInformation->clear();
                m_listedIndex = 0;
            }
            readTree();
            platform::warn(this,
                           changed
                               + QStringLiteral(" It is shown again as it is stored now: choose the library or "
                                                "category again."));
        },
        Qt::QueuedConnection);
}

// ---------------------------------------------------------------- menus

void frmDocumentExp::nodeClicked()
{
    if (QTreeWidgetItem* node = selectedNode()) {
        // The category menu applies to categories and the root, the library menu to libraries and
        // the root.
        const bool category = nodeTag(node) == QLatin1String("Catagory");
        mnuCat->menuAction()->setEnabled(category || isRoot(node));
        MnuLibrary->menuAction()->setEnabled(!category || isRoot(node));
    }
    platform::guarded(this, lcRecords(), QStringLiteral("The documents of this node could not be read."),
                      [this] { LoadDocumentList(); });
}

void frmDocumentExp::SetNodeMenus()
{
    QTreeWidgetItem* node = selectedNode();
    const QList<QAction*> removeAndRename = {mnuRemoveLib, mnuRenameLib, mnuRemoveCat, mnuRenameCat};
    // With no node selected, no add, remove or rename entry applies.
    if (!node) {
        for (QAction* a : removeAndRename) a->setEnabled(false);
        mnuAddCat->setEnabled(false);
        mnuAddlib->setEnabled(false);
        return;
    }
    mnuAddCat->setEnabled(true);
    mnuAddlib->setEnabled(true);
    if (isRoot(node)) {
        mnuCat->menuAction()->setEnabled(true);
        MnuLibrary->menuAction()->setEnabled(true);
    }
    // Both menus can add to any node, but the root can never be removed or renamed.
    for (QAction* a : removeAndRename) a->setEnabled(!isRoot(node));
}

void frmDocumentExp::showPopup(const QPoint& globalPos)
{
    QTreeWidgetItem* node = selectedNode();
    // No menu is shown for a node with empty text, and browsers get none at all.
    if (!node || node->text(0).isEmpty()) return;
    SetNodeMenus();
    MnuDeleteNode->setEnabled(!isRoot(node));
    MnuRenameNode->setEnabled(!isRoot(node));
    if (adminFunction) MnuLibraryOption->popup(globalPos);
}

bool frmDocumentExp::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == TreClassView->viewport() && event->type() == QEvent::MouseButtonPress) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        // Notes the selection as it was before this press changes it; the itemClicked handler
        // compares against it.
        m_pressedCurrent = selectedNode();
        if (QTreeWidgetItem* node = selectedNode(); node && !node->text(0).isEmpty()) SetNodeMenus();
        if (mouse->button() == Qt::RightButton) {
            // The press selects the node under the pointer first; the menu
            // then works on it.
            const QPoint at = mouse->globalPosition().toPoint();
            QMetaObject::invokeMethod(
                this, [this, at] { platform::silently(lcRecords(), [&] { showPopup(at); }); }, Qt::QueuedConnection);
        }
    } else if (watched == TreClassView && event->type() == QEvent::KeyRelease) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (!key->isAutoRepeat() && key->key() == Qt::Key_F2) {
            platform::guarded(this, lcRecords(), QStringLiteral("The node could not be renamed."),
                              [this] { startRenaming(); });
            // Returning true keeps F2 and Esc from reaching the tree.
            return true;
        }
        if (!key->isAutoRepeat() && key->key() == Qt::Key_Escape) {
            restoreOldName();
            return true;
        }
    }
    return common::ChildForm::eventFilter(watched, event);
}

// ---------------------------------------------------------------- renaming

void frmDocumentExp::startRenaming()
{
    QTreeWidgetItem* node = selectedNode();
    if (!node) throw db::InputError(QStringLiteral("Select the library or category to rename first."));
    // Noted so that acceptNewName refuses the new text even if the check on the node itself gives
    // another answer.
    EditingRoot = isRoot(node);
    // Only a non-empty text is kept, so Esc always has a real name to go back to.
    if (!node->text(0).isEmpty()) {
        OldNodeText = node->text(0);
        m_oldNameNode = node;
    }
    TreClassView->editItem(node, 0);
}

bool frmDocumentExp::acceptNewName(QTreeWidgetItem* node, const QString& text)
{
    // An empty name is refused with a message. Renaming starts again only if the node still exists
    // and is still selected.
    if (text.isEmpty()) {
        platform::message(this, QStringLiteral("Invalid Name"), platform::kProgramTitle);
        // Renaming starts again once the box that was refused has closed.
        QMetaObject::invokeMethod(
            this,
            [this, node] {
                if (m_nodes.contains(node) && selectedNode() == node) startRenaming();
            },
            Qt::QueuedConnection);
        return false;
    }
    // A renaming that began on the root never changes it.
    if (EditingRoot || isRoot(node)) return false;
    return true;
}

void frmDocumentExp::restoreOldName()
{
    // Esc undoes the last renaming, on the node it was made on.
    QTreeWidgetItem* node = selectedNode();
    // Esc only undoes a renaming on the node that was renamed, and never on the root.
    if (!node || node != m_oldNameNode || isRoot(node) || OldNodeText.isEmpty()) return;
    node->setText(0, OldNodeText);
}

// ---------------------------------------------------------------- storing the tree

void frmDocumentExp::mnuSave_Click()
{
    platform::guarded(this, lcRecords(), QStringLiteral("The library structure could not be saved."), [this] {
        common::BusyCursor busy;
        db::Connection connection = common::openConnection();
        // save compares the stored tree against m_read. If it throws, guarded reports it and
        // nothing is adopted.
        librarytree::StoredTree saved = librarytree::save(connection, treeNodes(), m_read);
        connection.close();
        adoptSavedTree(std::move(saved));
    });
}

std::vector<librarytree::Node> frmDocumentExp::treeNodes() const
{
    std::vector<librarytree::Node> out;
    for (const QTreeWidgetItem* node : m_nodes)
        out.push_back({isRoot(node) ? 0 : nodeIndex(node->parent()), nodeTag(node), node->text(0), storedIndex(node)});
    return out;
}

void frmDocumentExp::adoptSavedTree(librarytree::StoredTree saved)
{
    // Each node's stored index becomes its 1-based position, the same numbering treeNodes used for
    // parent indices. m_read becomes the reading of what was saved, and the next save or listing
    // compares against it.
    for (int i = 1; i <= m_nodes.size(); ++i) m_nodes[i - 1]->setData(0, kStoredRole, i);
    m_read = std::move(saved);
}

// ---------------------------------------------------------------- documents

void frmDocumentExp::LoadDocumentList()
{
    QTreeWidgetItem* node = selectedNode();
    if (!node) return;
    // The list is cleared before any early return, so it never shows another node's documents.
    LstStudenInformation->clear();
    m_listedIndex = 0;
    // A node not saved yet holds no documents.
    const int stored = storedIndex(node);
    if (stored == 0) return;
    db::Connection connection = common::openConnection();
    std::optional<db::Recordset> rs = librarytree::documents(connection, stored, m_read);
    // No recordset is taken as the stored library no longer matching m_read.
    if (!rs) {
        connection.close();
        libraryChangedMeanwhile(QStringLiteral("the documents of the library or category chosen are not listed"));
        return;
    }
    // Set only once the documents are read, so a double-click links a document of the node that is
    // shown.
    m_listedIndex = stored;
    for (; !rs->eof(); rs->moveNext()) {
        QTreeWidgetItem* row = addRow(LstStudenInformation, {});
        const char* columns[] = {"DocumentId", "DocumentDate", "DocumentName", "DocuemntVersion"};
        for (int c = 0; c < 4; ++c) {
            const QString column = QLatin1String(columns[c]);
            // A null column leaves its cell empty.
            if (!rs->isNull(column)) row->setText(c, db::displayText(rs->value(column)));
        }
    }
    common::tabs::fitColumns(LstStudenInformation);
    connection.close();
}

void frmDocumentExp::mnuUpLoadDocument_Click()
{
    platform::guarded(this, lcRecords(), QStringLiteral("The document could not be stored."), [this] {
        QTreeWidgetItem* node = selectedNode();
        if (!node) throw db::InputError(QStringLiteral("Select the library or category to upload the document into."));
        CommonDialog1.title = QStringLiteral("OPEN FILE");
        CommonDialog1.filter = QStringLiteral(
            "All files (*.*)|*.*|EXE files (*.exe)|*.exe|COM files (*.com)|*.com|BIN files (*.bin)|*.bin |SYS files "
            "(*.sys)|*.sys|DLL files (*.dll)|*.dll");
        const QString path = platform::desktop().openFile(this, CommonDialog1);
        // After the dialog, the node is checked again in case it was removed meanwhile. A
        // cancelled dialog gives an empty path.
        if (path.isEmpty() || !m_nodes.contains(node)) return;
        CommonDialog1.fileName = path;
        db::Connection connection = common::openConnection();
        std::optional<librarytree::StoredTree> saved =
            librarytree::upload(connection, treeNodes(), nodeIndex(node), path, m_read);
        connection.close();
        // A returned tree is adopted just as after a save; otherwise the stored indices stay as
        // they are.
        if (saved) adoptSavedTree(std::move(*saved));
    });
}

void frmDocumentExp::LstStudenInformation_DblClick()
{
    // Linking happens only in browse mode and only with a client record key.
    if (adminFunction || PersonalInformationId.isEmpty()) return;
    const QTreeWidgetItem* row = selectedRow(LstStudenInformation);
    if (!row || row->text(0).isEmpty() || m_listedIndex == 0) return;
    const int listed = m_listedIndex;
    // Starts as Made, so a failure inside silently ends without any message.
    librarytree::Link outcome = librarytree::Link::Made;
    // A link that fails otherwise ends without a word.
    platform::silently(lcRecords(), [&] {
        // Both keys are checked as whole numbers before being converted.
        const QString record = db::wholeNumber(PersonalInformationId, QStringLiteral("The client record's key"));
        const QString document = db::wholeNumber(row->text(0), QStringLiteral("The document's key"));
        db::Connection connection = common::openConnection();
        outcome = librarytree::link(connection, document.toLongLong(), listed, record.toLongLong(), m_read);
        connection.close();
    });
    if (outcome == librarytree::Link::LibraryChanged)
        libraryChangedMeanwhile(QStringLiteral("the document was not linked"));
    if (outcome == librarytree::Link::RecordNotFound)
        platform::warn(this,
                       QStringLiteral("The client record was not found in the database, so the document was not "
                                      "linked to it."));
}

// ---------------------------------------------------------------- layout

void frmDocumentExp::resizeEvent(QResizeEvent* event)
{
    common::ChildForm::resizeEvent(event);
    layOut();
}

void frmDocumentExp::layOut()
{
    const int w = width();
    const int h = height();
    const int barHeight = menuBar->sizeHint().height();
    menuBar->setGeometry(0, 0, w, barHeight);
    const int statusHeight = StatusBar1->sizeHint().height();
    StatusBar1->setGeometry(0, h - statusHeight, w, statusHeight);
    // Each of the five panels takes a fifth of the width.
    for (int i = 1; i <= 5; ++i)
        if (auto* panel = StatusBar1->findChild<QLabel*>(QStringLiteral("StatusBar1Panel%1").arg(i)))
            panel->setFixedWidth(std::max(0, w / 5 - 6));

    const int headingTop = barHeight + px(60);
    const int headingHeight = LblClassAndSection->sizeHint().height() + 4;
    const int top = headingTop + headingHeight + px(30);
    const int bottom = h - statusHeight - px(60);
    const int treeLeft = px(120);
    int treeWidth = TreClassView->width();
    // The tree's starting width of 3600 twips is used only on the first layout; after that the
    // width set by the splitter is kept.
    if (!m_treeWidthSet) {
        treeWidth = px(3600);
        m_treeWidthSet = true;
    }
    // Keeps the tree between px(80) wide and the width that still leaves px(335) for the splitter
    // and list. The upper bound is never below px(80), so std::clamp always gets a valid range.
    treeWidth = std::clamp(treeWidth, px(80), std::max(px(80), w - px(335) - treeLeft));
    TreClassView->setGeometry(treeLeft, top, treeWidth, std::max(0, bottom - top));
    LblClassAndSection->setGeometry(treeLeft, headingTop, treeWidth, headingHeight);
    const int splitterLeft = treeLeft + treeWidth + px(45);
    Picture1->setGeometry(splitterLeft, headingTop, px(75), std::max(0, bottom - headingTop));
    const int listLeft = splitterLeft + Picture1->width() + px(25);
    // The list fills the width up to px(200) from the right edge, and never goes below zero.
    const int listWidth = std::max(0, w - (listLeft + px(200)));
    LstStudenInformation->setGeometry(listLeft, top, listWidth, std::max(0, bottom - top));
    LblStudentInformation->setGeometry(listLeft, headingTop, listWidth, headingHeight);
}

void frmDocumentExp::moveSplitter(int x)
{
    // Adds the drag offset, so a 240-pixel tree dragged 10 pixels grows to 250. A width outside
    // the bounds is ignored and the layout stays as it was.
    const int treeWidth = TreClassView->width() + x;
    if (treeWidth + px(25) > px(80) && treeWidth + px(25) <= width() - px(335)) {
        TreClassView->resize(treeWidth, TreClassView->height());
        layOut();
    }
}
