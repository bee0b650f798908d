#pragma once

#include "common/ChildForm.h"
#include "common/Explorer.h"

#include <QSizeF>
#include <QString>

class QTreeWidgetItem;

// The event explorer: a tree of letters with the number of active events
// whose name starts with each (left), and the events of the letter chosen
// (right), sortable by any column. Events are opened for editing by
// double-click or Enter, each in a window of its own, and deleted with the
// toolbar's "Delete Event". The window lays its parts out anew whenever it
// is resized.
class FrmEventExplorer : public common::ChildForm, public common::explorer::Panes {
    Q_OBJECT
public:
    explicit FrmEventExplorer(QWidget* parent = nullptr);
    ~FrmEventExplorer() override;

    // The window's size as its layout measures it, in twips: the client area
    // with the frame that the window had at design, whatever frame the
    // desktop draws, so that the controls keep their design margins.
    QSizeF outerSizeTwips() const;

protected:
    void load() override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // Tree
    void LoadEventTree();
    void rebuildTree();
    void LblMemberListing_Click();
    void TreClassView_Click();
    void Picture1_MouseMove(Qt::MouseButtons buttons, double xTwips);
    void Form_Resize();

    // List
    void LoadEventColumns();
    void LoadEventList();
    void LstStudenInformation_ColumnClick(int column);
    void LstStudenInformation_KeyUp(int key);
    void LstStudenInformation_DblClick(QTreeWidgetItem* row);
    void Toolbar1_ButtonClick(const QString& description);
    void DeleteSelectedEvents();
    // A fresh event window filled from the row, shown.
    void openEvent(const QTreeWidgetItem* row);

    // The list's SortClause, and the label over the list.
    common::explorer::ListOrder m_listOrder{*this, QStringLiteral("Event Information - ")};
};
