#pragma once

#include "common/ChildForm.h"
#include "common/Letters.h"
#include "common/StatusBar.h"

#include <QList>
#include <QLoggingCategory>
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
}

// The explorer windows. An explorer shows a tree of name prefixes (the
// letters of NodeInformation) on the left, each with the number of rows
// filed under it, and the rows of the letter the user chose in a list on the
// right, sorted by the column header last clicked. A bar between the two
// moves their border, a toolbar deletes the selected rows, Enter and a
// double-click open them, and a status bar shows the lock keys, the time and
// the date. Every explorer is one ExplorerForm, described by its Table.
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

// A column of the list: its header text, the field a click on its header
// sorts by, and the result column it shows.
struct Column {
    const char* header;
    const char* sortField;
    const char* field;
};

// What an explorer sends to the database.
struct Statements {
    // Where the names filed under the letters are kept.
    letters::NameColumn names;
    // The rows whose names a LIKE files under the letter: its count.
    db::JetSql (*countUnder)(const QString& letter);
    // The list of a letter: the rows a LIKE finds and those (`missed`)
    // whose names it cannot judge, in the order of `sortClause`
    // (toggleSortClause; empty: as the database gives them).
    db::JetSql (*list)(const QString& letter, const QList<qint64>& missed, const QString& sortClause);
    // The delete of one row, by its key.
    db::JetSql (*deleteRow)(qint64 key);
    // The list's columns; the first shows the row's key.
    std::span<const Column> columns;
};

// What sets one explorer apart.
struct Table {
    // What a row of the list is, said of one and of several ("Member",
    // "Members"). The window's captions, its toolbar's button and its
    // messages name the rows so: "Corvane Member Explorer", "Members (Click
    // to Refresh)", "Member Information", "Delete Member".
    const char* noun;
    const char* nouns;
    // The client area at design, and the width of the list and of the
    // label over it, in twips.
    struct Size {
        double width;
        double height;
        double listWidth;
    } size;
    // Whether the Delete key in the list deletes the selected rows, as the
    // toolbar's button does.
    bool deleteKey = false;
    // Whether a tree or a list that cannot be read is kept from the user
    // (and logged) rather than said.
    bool quietLoads = false;
    // The window's caption once a letter is chosen; %1 stands for the letter.
    const char* letterCaption;
    // The question asked before the selected rows are deleted.
    const char* deleteQuestion;
    Statements statements;
    // Opens a row in a window of its own.
    void (*open)(const QTreeWidgetItem* row);
    // Where the failures kept from the user are logged.
    const QLoggingCategory& (*log)();
};

// ---------------------------------------------------------------- the letter tree

// The active NodeInformation rows' letters that the tree does not show yet,
// in table order. A letter row that repeats comes once: node keys are unique.
QStringList newLetters(const QTreeWidget* tree);

// Adds a letter node at the end of the tree: key "ClientManager" and the
// letter, text the letter, no tag.
QTreeWidgetItem* addLetterNode(QTreeWidget* tree, const QString& nodeName);

// The closed folder; with openWhenSelected, the open folder while selected.
QIcon folderIcon(bool openWhenSelected);

// The digits of a letter node's count, as its text shows them: the text
// without the node's tag, blanks and brackets. Empty for a letter without rows.
QString letterCountText(const QTreeWidgetItem* node);

// ---------------------------------------------------------------- the list

// A click on the header sorting by `field`: the first click on a column
// sorts ascending, the next on the same column turns the order round, a
// click on another column sorts it ascending. `sortClause` is the kept
// " ORDER BY field ASC" (or DESC), empty before any click. Returns whether
// the new order is ascending.
bool toggleSortClause(QString& sortClause, const QString& field);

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

// ---------------------------------------------------------------- places

// Changes a control's left and width (twips), keeping its top and height.
void setLeftWidth(QWidget* control, double leftTwips, double widthTwips);
// Changes a control's height (twips), keeping the rest.
void setHeight(QWidget* control, double heightTwips);

} // namespace common::explorer

namespace common {

// An explorer window: the panes in their design places and what the user
// does with them, as its table says. A window that shows more (users under
// the letters) or lays its panes out anew when it is resized says so by
// overriding the hooks below.
class ExplorerForm : public ChildForm, public explorer::Panes {
    Q_OBJECT
public:
    ~ExplorerForm() override;

protected:
    ExplorerForm(const explorer::Table& table, QWidget* parent);

    // Columns up, the tree built, its last letter expanded, the clock
    // started. No letter is chosen: the list stays empty until one is.
    void load() override;
    void resizeEvent(QResizeEvent* event) override;

    // Adds the letters the tree does not show yet, each with the number of
    // rows under it, and shows their total over the tree. A failure (thrown
    // on) leaves the letters counted so far.
    virtual void addLetters();
    // Places the panes once the window has its new size and the bars are
    // docked. Unless a window lays them out itself, they keep the place and
    // the size they were given, as far as the window holds them.
    virtual void layOutPanes();
    // The window's outer width, in twips, within which the splitter keeps
    // the list.
    virtual double outerWidthTwips() const;

    // The caption over the tree: the rows under all letters.
    void showTotal(qint64 total);

private:
    // What a row is in messages: "member", "members".
    QString noun() const;
    QString nouns() const;
    // Runs a tree or list load: a failure is thrown on, or only logged
    // where the table keeps such failures from the user.
    void loading(const std::function<void()>& body);

    // The tree: built, rebuilt from the label over it, a letter chosen.
    void loadTree();
    void rebuildTree();
    void refresh();
    void chooseLetter();
    // The chosen letter's list, its order, and what is done with its rows.
    void loadList();
    void sortBy(int column);
    void buttonClicked(const QString& description);
    void deleteSelected();
    // Reads the list and the tree again after rows went; `gone` of them had
    // gone before the command (deleted by another window or program), which
    // is said.
    void readAgain(int gone);
    void keyUp(int key);
    void openRow(const QTreeWidgetItem* row);
    // Opens each of these rows that is still stored; rows gone meanwhile are
    // said once the list is read again.
    void openRows(const QList<const QTreeWidgetItem*>& rows);
    void moveSplitter(Qt::MouseButtons buttons, double xTwips);

    explorer::Table m_table;
    // The list's SortClause, and the label over the list.
    explorer::ListOrder m_listOrder;
};

} // namespace common
