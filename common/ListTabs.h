#pragma once

#include "common/Statements.h"

#include <QLoggingCategory>
#include <QString>
#include <QStringList>
#include <functional>
#include <initializer_list>

class QObject;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;

// Pieces shared by the tabs of the member record window. The list tabs
// (events, contributions, interests) switch between their list and an entry
// area in the same place, keep the key of the row being edited with their
// save button, and ask before they delete a row.
namespace common::tabs {

// A row of command buttons, right-aligned. A hidden button takes no room, so
// the list's and the entry area's buttons can share one row.
QWidget* commandRow(QWidget* parent, std::initializer_list<QPushButton*> buttons);

void setShown(std::initializer_list<QWidget*> widgets, bool shown);

// A list's columns after a load: each at least its standard 1440 twips and,
// up to three times that, as wide as its header and cells; the last column
// takes the room that is left.
void fitColumns(QTreeWidget* list);

// A control's data slot (its tag). The save buttons keep the key of the row
// being edited there; empty means a new row.
QString controlTag(const QObject* control);
void setControlTag(QObject* control, const QString& tag);

// A command that acts on the selected row checks the selection before it
// reads anything from the row. With none selected it says so and does
// nothing: "No interest is selected in the list." (`kind` names what a row
// is). Every list of the program that has such commands uses these two.

// The first selected row of `list`; with none, db::InputError saying so.
QTreeWidgetItem* rowToActOn(const QTreeWidget* list, const QString& kind);

// Whether a row of `list` is selected; when none is, the user is told so
// first.
bool anyRowSelected(QWidget* window, const QTreeWidget* list, const QString& kind);

// A listed row's cells by the column each shows: cell i shows columns[i].
// An unknown column gives the empty text.
std::function<QString(const QString& column)> cellsByColumn(const QTreeWidgetItem* row, const QStringList& columns);

// The query for the stored version that the selected row of an attachment
// list shows (the name as the row's text, the version in its third column),
// among the rows of one owner. No row selected, or a version that is no
// whole number: InputError.
db::JetSql selectedAttachmentQuery(const QTreeWidget* list, statements::AttachmentOwner owner, qint64 ownerKey);

// "Warning you are about to delete the selected <kind>" with Yes and No;
// true when the user answers Yes.
bool confirmDelete(QWidget* parent, const QString& kind);

// Runs a handler's body under platform::guarded, a failure logged under the
// caller's category; true when the body ran through and returned true
// (false: refused, or failed and reported).
bool attempt(QWidget* parent, const QLoggingCategory& log, const QString& whatFailed,
             const std::function<bool()>& body);

// The delete command of a list tab.
struct RowDelete {
    QTreeWidget* list;
    // What a row is, as the question names it: "interest".
    QString kind;
    // The delete statement for a row's key.
    std::function<db::JetSql(qint64 key)> statement;
    // Reloads the list; `reloadFailure` is said when it fails.
    std::function<void()> reload;
    QString reloadFailure;
    // Said once the row is deleted: "Interest deleted".
    QString done;
    // Whether that is said before the list is reloaded, while it still
    // shows the row, rather than after.
    bool tellBeforeReload = false;
};

// Deletes the selected row after asking: without a selected row it says so
// and asks nothing; on No nothing happens; on Yes it runs the statement,
// reloads the list and says it is done. Failures are logged under the
// caller's category.
void deleteSelectedRow(QWidget* window, const QLoggingCategory& log, const RowDelete& command);

// A save refused for its input: OK button, critical icon, the product name.
void refuseInput(QWidget* parent, const QString& text);

// A delete done: OK button, information icon, the program's title.
void reportDeleted(QWidget* parent, const QString& text);

} // namespace common::tabs
