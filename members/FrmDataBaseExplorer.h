#pragma once

#include "common/ChildForm.h"
#include "common/Explorer.h"

#include <QString>

class QTreeWidgetItem;

// The member explorer: a tree of last-name letters with the number of active
// members under each (left), and the members of the letter last clicked
// (right), sortable by any column. Members are deleted from here and opened
// in their record window by double-click or Enter.
//
// With a UserLevel of 99 or more the tree lists the program's users under
// their letters instead of member counts.
class FrmDataBaseExplorer : public common::ChildForm, public common::explorer::Panes {
    Q_OBJECT
public:
    explicit FrmDataBaseExplorer(QWidget* parent = nullptr);
    ~FrmDataBaseExplorer() override;

    // The opener's user level, set before the window is shown; read at every
    // build of the tree.
    qint16 UserLevel = 0;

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

    double outerWidthTwips() const;

    QTreeWidgetItem* LastAddedNode = nullptr;
    // The list's SortClause, and the label over the list.
    common::explorer::ListOrder m_listOrder{*this, QStringLiteral("Member Information - ")};
};
