#pragma once

#include "common/Statements.h"

#include <QLoggingCategory>
#include <QString>
#include <QStringList>
#include <functional>
#include <initializer_list>

namespace platform {
struct FileDialogRequest;
} // namespace platform

namespace common {
class EditedRow;
} // namespace common

namespace db {
class Connection;
} // namespace db

class QObject;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;

// Pieces shared by the tabs of the member record window and the record
// view's list tabs. The list tabs (events, contributions, interests) switch
// between their list and an entry area in the same place, keep the key of
// the row being edited with their save button, and ask before they delete a
// row. Every command on a listed row acts on that row by its key, and says
// so when the row is gone.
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
// is). Every list of the program that has such commands uses this, or
// actOnSelectedRow() below.

// Whether a row of `list` is selected; when none is, the user is told so
// first.
bool anyRowSelected(QWidget* window, const QTreeWidget* list, const QString& kind);

// A row's key, which its tag holds; a row without one: InputError.
qint64 rowKey(const QTreeWidgetItem* row, const QString& kind);

// "Warning you are about to delete the selected <kind>" with Yes and No;
// true when the user answers Yes.
bool confirmDelete(QWidget* parent, const QString& kind);

// Runs a handler's body under platform::guarded, a failure logged under the
// caller's category; true when the body ran through and returned true
// (false: refused, or failed and reported).
bool attempt(QWidget* parent, const QLoggingCategory& log, const QString& whatFailed,
             const std::function<bool()>& body);

// A list whose commands act on the row the list shows, by the key its tag
// holds: never on another row that took the same name or number since.
struct ListedRows {
    QTreeWidget* list;
    // What a row is, as messages name it: "interest".
    QString kind;
    // Reads the list again; `reloadFailure` is said when that fails.
    std::function<void()> reload;
    QString reloadFailure;
};

// What a command on a listed row came to.
enum class RowCommand {
    Done,
    NotDone, // refused or answered No; the command has said why
    Gone,    // the row is no longer in the database; nothing was changed
};

// What is said of listed rows that another window or program deleted
// meanwhile, once the list was read again (`reread`; false: it could not
// be): "This interest is no longer in the database: ..." of one row, "2 of
// the selected members are no longer ..." of several (`kinds` names them).
QString rowsGoneText(int count, const QString& kind, const QString& kinds, bool reread);

// For a row that another window or program deleted meanwhile: reads the
// list again and says that the row is no longer in the database.
void tellRowGone(QWidget* window, const QLoggingCategory& log, const ListedRows& rows);

// Runs a command on the selected row of the list, under platform::guarded
// (`whatFailed`, logged under the caller's category): `body` gets the row
// and its key. With no row selected it says so and runs nothing; a row the
// body finds gone is told with tellRowGone(). True when the body returned
// Done.
bool actOnSelectedRow(QWidget* window, const QLoggingCategory& log, const QString& whatFailed,
                      const ListedRows& rows, const std::function<RowCommand(QTreeWidgetItem* row, qint64 key)>& body);

// Whether the row of `table` with this key is still stored and, when a
// `condition` is given (in SQLite's dialect, "Active = 1"), still meets it.
bool rowStored(const QString& table, const QString& keyColumn, qint64 key, const QString& condition = QString());
// The same, asked on a connection (within its transaction, if any).
bool rowStored(db::Connection& connection, const QString& table, const QString& keyColumn, qint64 key,
               const QString& condition = QString());

// The delete command of a list tab.
struct RowDelete {
    ListedRows rows;
    // The delete statement for a row's key.
    std::function<db::JetSql(qint64 key)> statement;
    // Said once the row is deleted: "Interest deleted".
    QString done;
    // Whether that is said before the list is reloaded, while it still
    // shows the row, rather than after.
    bool tellBeforeReload = false;
};

// The edit command of a list tab: the selected row is shown in the entry
// boxes as listed, and its key kept with the save button.
struct RowEdit {
    ListedRows rows;
    // Where the row is stored, to see that it still is.
    QString table;
    QString keyColumn;
    // The boxes, and the column each cell of a row shows.
    EditedRow* edited;
    QStringList cells;
    QObject* saveButton;
    // Shows the entry area.
    std::function<void()> showEntry;
};

// Edits the selected row: without a selected row it says so; a row that is
// no longer stored is told with tellRowGone().
void editSelectedRow(QWidget* window, const QLoggingCategory& log, const RowEdit& command);

// An attachment list (the member window's, the record view's): each row is
// one stored version of one owner's files, its key in the row's tag.
struct AttachmentRows {
    ListedRows rows;
    statements::AttachmentOwner owner;
    qint64 ownerKey;
    // A list of the newest version of each name: a row shows the name's
    // highest version and highest key, taken column by column, and those
    // need not be one row's. "View" and "Save As" then copy out the version
    // the row shows (the name in the row's text, the version in its third
    // cell, as every attachment list shows them); the row's key stays what
    // "Delete" deletes.
    bool newestOfEachName = false;
};

// "View": writes the selected row's stored file into "temp" under its
// stored name and asks the desktop to open the copy.
void viewAttachment(QWidget* window, const QLoggingCategory& log, const AttachmentRows& list);

// "Save As": proposes the selected row's stored name in the save dialog
// (whatever else an earlier dialog of the window left on `dialog` stays)
// and writes the stored file where the user chose. A failure is said with
// `whatFailed`; a cancelled dialog says nothing.
void saveAttachmentAs(QWidget* window, const QLoggingCategory& log, const QString& whatFailed,
                      const AttachmentRows& list, platform::FileDialogRequest& dialog);

// Deletes the selected row after asking: without a selected row it says so
// and asks nothing; on No nothing happens; on Yes it runs the statement,
// reloads the list and says it is done. A statement that deleted nothing
// found the row gone: that is said instead (tellRowGone()). Failures are
// logged under the caller's category.
void deleteSelectedRow(QWidget* window, const QLoggingCategory& log, const RowDelete& command);

// A save refused for its input: OK button, critical icon, the product name.
void refuseInput(QWidget* parent, const QString& text);

// A delete done: OK button, information icon, the program's title.
void reportDeleted(QWidget* parent, const QString& text);

} // namespace common::tabs
