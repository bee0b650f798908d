#pragma once

#include "common/ChildForm.h"

#include <QHash>
#include <QIcon>
#include <QString>
#include <functional>

class QAction;
class QFrame;
class QLabel;
class QStatusBar;
class QTimer;
class QToolBar;
class QTreeWidget;
class QTreeWidgetItem;

// The member explorer: a tree of last-name letters with the number of active
// members under each (left), and the members of the letter last clicked
// (right), sortable by any column. Members are deleted from here and opened
// in their record window by double-click or Enter.
//
// With a UserLevel of 99 or more the tree lists the program's users under
// their letters instead of member counts.
class FrmDataBaseExplorer : public common::ChildForm {
    Q_OBJECT
public:
    explicit FrmDataBaseExplorer(QWidget* parent = nullptr);
    ~FrmDataBaseExplorer() override;

    // The opener's user level, set before the window is shown; read at every
    // build of the tree.
    qint16 UserLevel = 0;

    QToolBar* Toolbar1 = nullptr;
    QLabel* LblMemberListing = nullptr;
    QLabel* LblMemberInformation = nullptr;
    QTreeWidget* TreClassView = nullptr;
    QFrame* Picture1 = nullptr;
    QTreeWidget* LstStudenInformation = nullptr;
    QStatusBar* StatusBar1 = nullptr;

    // The digits of a letter node's count, as its text shows them: the text
    // without the node's tag, blanks and brackets. Empty for a letter
    // without members.
    static QString letterCountText(const QTreeWidgetItem* node);

    // Where a tree node keeps its key and its tag.
    static constexpr int kTagRole = Qt::UserRole;
    static constexpr int kKeyRole = Qt::UserRole + 1;

protected:
    void load() override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // Tree
    void LoadMemberTree();
    void loadLetterCounts();
    void loadUsersByLetter();
    // Runs `body` for each active letter row, in table order.
    void forEachLetter(const std::function<void(const QString& nodeName)>& body);
    // The closed folder; with openWhenSelected, the open folder while selected.
    QIcon folderIcon(bool openWhenSelected) const;
    QTreeWidgetItem* addLetterNode(const QString& nodeName);
    void rebuildTree();
    void setListingCaption(const QString& text);
    void fitListingCaption();
    void LblMemberListing_Click();
    void TreClassView_Click();
    void Picture1_MouseMove(Qt::MouseButtons buttons, double xTwips);
    QTreeWidgetItem* selectedNode() const;

    // List
    void LoadMemberColumns();
    void LoadMemberList();
    void LstStudenInformation_ColumnClick(int column);
    void LstStudenInformation_KeyUp(int key);
    void LstStudenInformation_DblClick(QTreeWidgetItem* row);
    void Toolbar1_ButtonClick(const QString& description);
    void DeleteSelectedMembers();
    // The confirmation and the deletes shared by the toolbar and the Delete key.
    void confirmAndDelete();
    void openMember(const QTreeWidgetItem* row);

    double outerWidthTwips() const;

    QTreeWidgetItem* LastAddedNode = nullptr;
    QString SortClause;
    // Whether the tree's current choice has been listed since the last press
    // of the mouse on it.
    bool m_choiceActedOn = false;
    // What the label over the list says of its order after the count, when
    // a column header was clicked since the letter.
    QString m_listOrderText;
    // The node pictures by key: "OpenFolder" and "ClosedFolder".
    QHash<QString, QIcon> ImageList1;
};
