#pragma once

#include "common/Letters.h"
#include "common/StatusBar.h"

#include <QString>
#include <QStringList>
#include <Qt>
#include <functional>
#include <span>

class QAction;
class QFrame;
class QIcon;
class QLabel;
class QToolBar;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;

namespace db {
class JetSql;
class Recordset;
}

// What the explorer windows share. An explorer shows a tree of name
// prefixes (the letters of NodeInformation) on the left, each with the
// number of rows filed under it, and the rows of the letter the user chose
// in a list on the right, sorted by the column header last clicked. A bar
// between the two moves their border, a toolbar deletes the selected rows,
// and a status bar shows the lock keys, the time and the date.
namespace common::explorer {

// Where a tree node keeps its tag (the prefix it stands for) and its key.
constexpr int kTagRole = Qt::UserRole;
constexpr int kKeyRole = Qt::UserRole + 1;

// An explorer's controls, by the names its window gives them. An explorer
// window is its panes: it takes them as a base, so that its controls are
// its public members by these names.
struct Panes {
    QToolBar* Toolbar1 = nullptr;
    QAction* deleteButton = nullptr;
    QLabel* LblMemberListing = nullptr;
    QLabel* LblMemberInformation = nullptr;
    QTreeWidget* TreClassView = nullptr;
    QFrame* Picture1 = nullptr;
    QTreeWidget* LstStudenInformation = nullptr;
    common::KeyStatusBar* StatusBar1 = nullptr;
};

// What sets one explorer apart at design.
struct Design {
    // The client area, in twips.
    double width;
    double height;
    // The width of the list and of the label over it, in twips.
    double listWidth;
    // The toolbar's one button: its caption (also its description) and tip.
    QString deleteButton;
    QString deleteTip;
    // The design captions of the labels over the tree and over the list.
    QString listingCaption;
    QString informationCaption;
};

// Builds the controls in their design places, the list allowing several
// selected rows. The toolbar and the status bar are docked: dockBars() keeps
// them along the window's top and bottom.
void buildPanes(Panes& panes, QWidget* window, const Design& design);
void dockBars(const Panes& panes, QWidget* window);
// Cuts the tree, the list, the bar between them and the label over the list
// back to the window where it is smaller than the size they were given.
void keepPanesInside(const Panes& panes, QWidget* window);

// What an explorer does when the user acts on its controls.
struct Handlers {
    // A click on the label over the tree.
    std::function<void()> refresh;
    // A letter chosen: clicked, or reached with the keyboard (arrows,
    // paging, typing its first letters) or confirmed there with Enter.
    // Holding a key down chooses once, where it stops.
    std::function<void()> letterChosen;
    // The mouse moved over the splitter bar, `xTwips` from its left edge.
    std::function<void(Qt::MouseButtons buttons, double xTwips)> splitterMoved;
    std::function<void(int column)> headerClicked;
    // A key released in the list (not one of a held key's repeats).
    std::function<void(int key)> listKeyUp;
    std::function<void(QTreeWidgetItem* row)> rowDoubleClicked;
    // A toolbar button clicked, by its description.
    std::function<void(const QString& description)> buttonClicked;
};
void connectPanes(const Panes& panes, Handlers handlers);

// ---------------------------------------------------------------- the letter tree

// The active NodeInformation rows' letters that the tree does not show yet,
// in table order. A letter row that repeats comes once: node keys are unique.
QStringList newLetters(const QTreeWidget* tree);

// Adds one letter node per letter, in order, with the number of rows filed
// under it: those that `countQuery` selects (its LIKE on the letter's
// likePattern, answered from the index on `names`), plus the few whose
// names that LIKE cannot judge (letters::Unusual). Bold with the count in
// brackets when there are any, the bare letter in grey when there are none.
// Each node goes into the tree as soon as it is counted, so a failure
// (thrown on) leaves the nodes counted so far. Returns the sum of the counts.
qint64 addLetterCounts(QTreeWidget* tree, const QStringList& nodeNames, const letters::NameColumn& names,
                       const std::function<db::JetSql(const QString& nodeName)>& countQuery);

// Adds a letter node at the end of the tree: key "ClientManager" and the
// letter, text the letter, no tag.
QTreeWidgetItem* addLetterNode(QTreeWidget* tree, const QString& nodeName);

// The closed folder; with openWhenSelected, the open folder while selected.
QIcon folderIcon(bool openWhenSelected);

// The digits of a letter node's count, as its text shows them: the text
// without the node's tag, blanks and brackets. Empty for a letter without rows.
QString letterCountText(const QTreeWidgetItem* node);

// The tree's selected node; nullptr when none is.
QTreeWidgetItem* selectedNode(const QTreeWidget* tree);

// Gives the caption over the tree its text, in full as its tip. The caption
// is wider than the tree in most desktop fonts: it takes a smaller size,
// down to 7 points, rather than losing its end (controls::fitCaption).
void setListingCaption(QLabel* caption, const QString& text);

// ---------------------------------------------------------------- the list

// A column of the list: its header text, the field a click on its header
// sorts by, and the result column it shows.
struct Column {
    const char* header;
    const char* sortField;
    const char* field;
};

// Replaces the list's rows and columns by these columns, each header
// keeping its sort field.
void setColumns(QTreeWidget* list, std::span<const Column> columns);
// The field a click on this column's header sorts by.
QString sortField(const QTreeWidget* list, int column);

// Replaces the list's rows by the recordset's, one row per record with the
// columns' values as a list shows them (a null leaves its cell empty), the
// first value also in the row's data slot. The list changes only once every
// row is read, and lays itself out once.
void fillList(QTreeWidget* list, db::Recordset& rows, std::span<const Column> columns);

// A click on the header sorting by `field`: the first click on a column
// sorts ascending, the next on the same column turns the order round, a
// click on another column sorts it ascending. `sortClause` is the kept
// " ORDER BY field ASC" (or DESC), empty before any click. Returns whether
// the new order is ascending.
bool toggleSortClause(QString& sortClause, const QString& field);

// " : Currently the list is sorted by the field <header> in ascending order"
// (or descending).
QString sortSentence(const QString& headerText, bool ascending);

// The number of rows a list shows, as the label over it tells it: empty
// for an empty list, like the count of a letter without rows.
QString rowCountText(const QTreeWidget* list);

// The order of an explorer's list, chosen by clicking column headers, and
// the label over the list, which tells the chosen letter's count (`prefix`
// and the count: "Member Information - 3") and, from a header click until
// the next letter is chosen, the order.
class ListOrder {
public:
    ListOrder(const Panes& panes, QString prefix);

    // The kept " ORDER BY field ASC" (or DESC) that every list query ends
    // with; empty before the first header click. It outlives letter choices,
    // refreshes and deletes.
    const QString& sortClause() const { return m_sortClause; }

    // A letter chosen: the label shows its count, and no longer tells the
    // order (which still holds).
    void letterChosen(const QTreeWidgetItem* node);
    // A click on a column header: the order toggles and the header shows
    // it. With a letter chosen the label tells its count and the new order,
    // and the result is true: the caller lists the letter again. Without one
    // only the kept order changes.
    bool headerClicked(int column);
    // After a delete: the label counts the rows the list shows now.
    void rowsDeleted();

private:
    void showInformation(const QString& count);

    const Panes& m_panes;
    QString m_prefix;
    QString m_sortClause;
    // What the last header click said of the order.
    QString m_sentence;
};

// Asks `question` (Yes and No, titled "Corvane"); on Yes runs the
// statement for the key of each selected row, in list order, on one
// connection. Every key is checked to be a whole number before the first
// statement runs; a key that is not is said, and nothing is deleted.
// An empty list asks nothing; it, and a Yes with no row selected, say that
// no `kind` is selected, and nothing is deleted. Each deleted row leaves the
// list as its statement runs, so the list never shows a row that is gone,
// also where the caller's reload cannot tell which letter the list shows
// (after a refresh, no letter is chosen). Returns whether the question was
// answered Yes (the caller then reloads).
bool deleteSelectedRows(QWidget* window, QTreeWidget* list, const QString& kind, const QString& question,
                        const std::function<db::JetSql(qint64 key)>& statement, const QString& keyName);

// Runs `open` for each selected row, from the first row to the last; with
// none selected, says that no `kind` is.
void forEachSelectedRow(QWidget* window, const QTreeWidget* list, const QString& kind,
                        const std::function<void(const QTreeWidgetItem* row)>& open);

// ---------------------------------------------------------------- the splitter

// A move of the mouse over the bar between tree and list, at `xTwips` from
// the bar's left edge. Only with the left button alone held, and only while
// the tree stays wider than 55 twips and the list keeps its room in a window
// `outerWidthTwips` wide, the tree takes the new width and the bar, the list
// and the label over it move along.
void dragSplitter(const Panes& panes, Qt::MouseButtons buttons, double xTwips, double outerWidthTwips);

// Changes a control's left and width (twips), keeping its top and height.
void setLeftWidth(QWidget* control, double leftTwips, double widthTwips);
// Changes a control's height (twips), keeping the rest.
void setHeight(QWidget* control, double heightTwips);

} // namespace common::explorer
