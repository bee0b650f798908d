/*
 * Holds the steps that list tabs share: finding the selected row, reading its key from the row's
 * tag, checking that the row is still stored, and reporting what came of it. actOnSelectedRow runs
 * a command body under platform::guarded with the selected row and its key. The body answers Done,
 * NotDone or Gone, and Gone leads to tellRowGone, which reloads the list and says the row was
 * deleted elsewhere. editSelectedRow, viewAttachment, saveAttachmentAs and deleteSelectedRow each
 * pass such a body. The edit keeps the row's key on the save button through the "tag" property.
 */
#include "common/ListTabs.h"

#include "common/BusyCursor.h"
#include "common/Controls.h"
#include "common/Database.h"
#include "common/EditedRow.h"
#include "common/StoredFiles.h"
#include "db/Connection.h"
#include "db/Error.h"
#include "db/Recordset.h"
#include "db/Sql.h"
#include "platform/Desktop.h"
#include "platform/Guard.h"
#include "platform/Platform.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTreeWidget>
#include <QVariant>
#include <algorithm>

namespace common::tabs {

namespace {
// Name of the dynamic property that controlTag and setControlTag read and write.
constexpr const char* kTagProperty = "tag";

// One text serves both the thrown error and the warning, so they read alike: kind "interest" gives
// "No interest is selected in the list."
QString noRowSelected(const QString& kind) { return QStringLiteral("No %1 is selected in the list.").arg(kind); }

// The first selected row of `list`; with none, db::InputError saying so.
QTreeWidgetItem* rowToActOn(const QTreeWidget* list, const QString& kind)
{
    QTreeWidgetItem* row = common::controls::selectedRow(list);
    // Thrown inside a guarded body, this ends the command before any key is read.
    if (!row) throw db::InputError(noRowSelected(kind));
    return row;
}

// A listed row's cells by the column each shows: cell i shows columns[i].
// An unknown column gives the empty text.
std::function<QString(const QString& column)> cellsByColumn(const QTreeWidgetItem* row, const QStringList& columns)
{
    // The lambda captures the row pointer and a copy of the column names, so it is usable only
    // while the row lives; with columns {"Name", "Date"}, "Date" gives cell 1.
    return [row, columns](const QString& column) {
        const qsizetype cell = columns.indexOf(column);
        return cell < 0 ? QString() : row->text(int(cell));
    };
}
} // namespace

QWidget* commandRow(QWidget* parent, std::initializer_list<QPushButton*> buttons)
{
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    // The stretch ahead of the buttons pushes them to the right edge.
    layout->addStretch();
    for (QPushButton* b : buttons) {
        // Reparented so that the row owns the buttons, whatever parent they had before.
        b->setParent(row);
        b->setMinimumWidth(platform::twipsToPixels(1455));
        layout->addWidget(b);
    }
    return row;
}

void setShown(std::initializer_list<QWidget*> widgets, bool shown)
{
    for (QWidget* w : widgets) w->setVisible(shown);
}

void fitColumns(QTreeWidget* list)
{
    const int standard = platform::twipsToPixels(1440);
    list->header()->setStretchLastSection(true);
    // The last column is left out, since it stretches over the room that is left.
    for (int c = 0; c + 1 < list->columnCount(); ++c) {
        list->resizeColumnToContents(c);
        // With a standard of 96 pixels, a content width of 40 becomes 96 and one of 400 becomes
        // 288.
        list->setColumnWidth(c, std::clamp(list->columnWidth(c), standard, 3 * standard));
    }
}

QString controlTag(const QObject* control)
{
    return control->property(kTagProperty).toString();
}

void setControlTag(QObject* control, const QString& tag)
{
    control->setProperty(kTagProperty, tag);
}

bool anyRowSelected(QWidget* window, const QTreeWidget* list, const QString& kind)
{
    if (common::controls::selectedRow(list)) return true;
    // Said as every refused input is.
    platform::warn(window, noRowSelected(kind));
    return false;
}

qint64 rowKey(const QTreeWidgetItem* row, const QString& kind)
{
    // The label names the kind in the error that a tag holding no key gives.
    return db::wholeNumber(common::controls::rowTag(row), QStringLiteral("The %1 key").arg(kind)).toLongLong();
}

bool confirmDelete(QWidget* parent, const QString& kind)
{
    return platform::message(parent,
                             QStringLiteral("Warning you are about to delete the selected ") + kind
                                 + QStringLiteral("\r\nDo you want to continue"),
                             platform::kProgramTitle, platform::Buttons::YesNo, platform::Icon::None)
           == platform::Answer::Yes;
}

bool attempt(QWidget* parent, const QLoggingCategory& log, const QString& whatFailed,
             const std::function<bool()>& body)
{
    bool done = false;
    // A body that throws never assigns done, so a failure returns false.
    platform::guarded(parent, log, whatFailed, [&] { done = body(); });
    return done;
}

QString rowsGoneText(int count, const QString& kind, const QString& kinds, bool reread)
{
    // Count 2, kinds "members" and reread true give "2 of the selected members are no longer in
    // the database: ... deleted them. The list has been read again."
    const QString gone = count == 1 ? QStringLiteral("This %1 is no longer in the database: another window or program "
                                                     "has deleted it.")
                                          .arg(kind)
                                    : QStringLiteral("%1 of the selected %2 are no longer in the database: another "
                                                     "window or program has deleted them.")
                                          .arg(count)
                                          .arg(kinds);
    return gone + (reread ? QStringLiteral(" The list has been read again.") : QString());
}

void tellRowGone(QWidget* window, const QLoggingCategory& log, const ListedRows& rows)
{
    // The reload runs first, and whether it succeeded decides if the warning says the list was
    // read again.
    const bool reread = platform::guarded(window, log, rows.reloadFailure, rows.reload);
    platform::warn(window, rowsGoneText(1, rows.kind, QString(), reread));
}

bool actOnSelectedRow(QWidget* window, const QLoggingCategory& log, const QString& whatFailed,
                      const ListedRows& rows, const std::function<RowCommand(QTreeWidgetItem* row, qint64 key)>& body)
{
    // Starts as NotDone, so a body that throws counts as not done, including one that throws for
    // no selection or an unreadable key.
    RowCommand outcome = RowCommand::NotDone;
    platform::guarded(window, log, whatFailed, [&] {
        QTreeWidgetItem* row = rowToActOn(rows.list, rows.kind);
        outcome = body(row, rowKey(row, rows.kind));
    });
    // Runs outside the guarded body, so a reload failure is reported with the list's reloadFailure
    // text rather than whatFailed.
    if (outcome == RowCommand::Gone) tellRowGone(window, log, rows);
    return outcome == RowCommand::Done;
}

bool rowStored(const QString& table, const QString& keyColumn, qint64 key, const QString& condition)
{
    db::Connection connection = openConnection();
    const bool stored = rowStored(connection, table, keyColumn, key, condition);
    connection.close();
    return stored;
}

bool rowStored(db::Connection& connection, const QString& table, const QString& keyColumn, qint64 key,
               const QString& condition)
{
    // The condition is parenthesized so that an OR within it cannot reach past the key test. The
    // key is bound as a value, and the table and column are quoted as identifiers.
    return !connection
                .query(QStringLiteral("SELECT 1 FROM %1 WHERE %2%3 = ?")
                           .arg(db::quoteIdentifier(table),
                                condition.isEmpty() ? QString() : QStringLiteral("(%1) AND ").arg(condition),
                                db::quoteIdentifier(keyColumn)),
                       {key})
                .eof();
}

void editSelectedRow(QWidget* window, const QLoggingCategory& log, const RowEdit& command)
{
    actOnSelectedRow(window, log, QStringLiteral("The %1 could not be edited.").arg(command.rows.kind), command.rows,
                     [&](QTreeWidgetItem* row, qint64 key) {
                         // Checked before the boxes are filled, so a deleted row is never opened
                         // for editing.
                         if (!rowStored(command.table, command.keyColumn, key)) return RowCommand::Gone;
                         // The save writes only what is changed in the boxes.
                         command.edited->show(cellsByColumn(row, command.cells));
                         // The key kept on the save button tells the later save which row to
                         // write.
                         setControlTag(command.saveButton, QString::number(key));
                         command.showEntry();
                         return RowCommand::Done;
                     });
}

namespace {

constexpr const char* kAttachmentColumn = "Attachments";
const QString kAttachmentName = QStringLiteral("AttachmentsName");
// The cell of an attachment list's row that shows the version.
constexpr int kVersionCell = 2;

// The stored version that a row of the list shows: by the row's key, or in
// a list of the newest version of each name by the name and version shown.
db::JetSql listedAttachmentQuery(const AttachmentRows& list, const QTreeWidgetItem* row, qint64 key)
{
    // Here the row's key may belong to another version, so the stored version is found by the name
    // in cell 0 and the version in cell 2.
    if (list.newestOfEachName) {
        return statements::ownedAttachmentVersion(list.owner, list.ownerKey, row->text(0),
                                                  row->text(kVersionCell));
    }
    return statements::ownedAttachment(list.owner, list.ownerKey, key);
}

// That stored version, read: a recordset on no row when it is gone.
db::Recordset listedAttachment(db::Connection& connection, const AttachmentRows& list, const QTreeWidgetItem* row,
                               qint64 key)
{
    return connection.openRecordset(listedAttachmentQuery(list, row, key));
}

} // namespace

void viewAttachment(QWidget* window, const QLoggingCategory& log, const AttachmentRows& list)
{
    actOnSelectedRow(window, log, QStringLiteral("The attachment could not be opened."), list.rows,
                     [&](QTreeWidgetItem* row, qint64 key) {
                         return storedfiles::viewQueried(window, listedAttachmentQuery(list, row, key),
                                                         QLatin1String(kAttachmentColumn), kAttachmentName)
                                    ? RowCommand::Done
                                    : RowCommand::Gone;
                     });
}

void saveAttachmentAs(QWidget* window, const QLoggingCategory& log, const QString& whatFailed,
                      const AttachmentRows& list, platform::FileDialogRequest& dialog)
{
    actOnSelectedRow(window, log, whatFailed, list.rows, [&](QTreeWidgetItem* row, qint64 key) {
        db::Connection connection = openConnection();
        db::Recordset stored = listedAttachment(connection, list, row, key);
        // Checked before the dialog opens, so no name is proposed for a row that is gone.
        if (stored.eof()) return RowCommand::Gone;
        // The stored name is proposed as a plain name, never as a path.
        dialog.fileName = storedfiles::plainFileName(stored.text(kAttachmentName));
        const QString path = platform::desktop().saveFile(window, dialog);
        // A cancelled dialog ends the command without a message.
        if (path.isEmpty()) return RowCommand::NotDone;
        // The chosen path stays on the request after the command.
        dialog.fileName = path;
        // Read again: the row may have gone while the dialog was open.
        stored = listedAttachment(connection, list, row, key);
        if (stored.eof()) return RowCommand::Gone;
        {
            // The busy cursor is scoped to the download alone.
            BusyCursor busy;
            storedfiles::download(stored, QLatin1String(kAttachmentColumn), path);
        }
        connection.close();
        return RowCommand::Done;
    });
}

void deleteSelectedRow(QWidget* window, const QLoggingCategory& log, const RowDelete& command)
{
    const ListedRows& rows = command.rows;
    const bool deleted = actOnSelectedRow(
        window, log, QStringLiteral("The %1 could not be deleted.").arg(rows.kind), rows,
        [&](QTreeWidgetItem*, qint64 key) {
            // A No answer ends the command before any statement runs.
            if (!confirmDelete(window, rows.kind)) return RowCommand::NotDone;
            // The key is the row's: a statement that deleted nothing found it gone.
            return runStatement(command.statement(key)) > 0 ? RowCommand::Done : RowCommand::Gone;
        });
    // A refused or failed delete changes nothing, and a gone row has already been reloaded and
    // told by actOnSelectedRow.
    if (!deleted) return;
    if (command.tellBeforeReload) reportDeleted(window, command.done);
    // A failed reload is reported with reloadFailure, but the delete is still reported.
    platform::guarded(window, log, rows.reloadFailure, rows.reload);
    if (!command.tellBeforeReload) reportDeleted(window, command.done);
}

void refuseInput(QWidget* parent, const QString& text)
{
    platform::message(parent, text, platform::kProductName, platform::Buttons::Ok, platform::Icon::Critical);
}

void reportDeleted(QWidget* parent, const QString& text)
{
    platform::message(parent, text, platform::kProgramTitle, platform::Buttons::Ok, platform::Icon::Information);
}

} // namespace common::tabs
