#pragma once

#include "common/ChildForm.h"
#include "common/Explorer.h"

#include <QString>

class QFrame;
class QLabel;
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
    common::KeyStatusBar* StatusBar1 = nullptr;

protected:
    void load() override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // Tree
    void LoadMemberTree();
    void loadLetterCounts();
    void loadUsersByLetter();
    void rebuildTree();
    void LblMemberListing_Click();
    void TreClassView_Click();
    void Picture1_MouseMove(Qt::MouseButtons buttons, double xTwips);

    // List
    void LoadMemberColumns();
    void LoadMemberList();
    void LstStudenInformation_ColumnClick(int column);
    void LstStudenInformation_KeyUp(int key);
    void LstStudenInformation_DblClick(QTreeWidgetItem* row);
    void Toolbar1_ButtonClick(const QString& description);
    void DeleteSelectedMembers();
    void openMember(const QTreeWidgetItem* row);
    // "Member Information - ", the count, and what the last header click
    // said of the order, if anything.
    void showInformation(const QString& count);

    double outerWidthTwips() const;

    common::explorer::Panes m_panes;
    QTreeWidgetItem* LastAddedNode = nullptr;
    QString SortClause;
    // The sentence on the sort order that the label over the list carries
    // since the last header click; a letter chosen since drops it.
    QString m_sortSentence;
};
