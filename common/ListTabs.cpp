#include "common/ListTabs.h"

#include "common/Controls.h"
#include "common/Database.h"
#include "db/Error.h"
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
constexpr const char* kTagProperty = "tag";

QString noRowSelected(const QString& kind) { return QStringLiteral("No %1 is selected in the list.").arg(kind); }
} // namespace

QWidget* commandRow(QWidget* parent, std::initializer_list<QPushButton*> buttons)
{
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addStretch();
    for (QPushButton* b : buttons) {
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
    for (int c = 0; c + 1 < list->columnCount(); ++c) {
        list->resizeColumnToContents(c);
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

std::function<QString(const QString& column)> cellsByColumn(const QTreeWidgetItem* row, const QStringList& columns)
{
    return [row, columns](const QString& column) {
        const qsizetype cell = columns.indexOf(column);
        return cell < 0 ? QString() : row->text(int(cell));
    };
}

QTreeWidgetItem* rowToActOn(const QTreeWidget* list, const QString& kind)
{
    QTreeWidgetItem* row = common::controls::selectedRow(list);
    if (!row) throw db::InputError(noRowSelected(kind));
    return row;
}

bool anyRowSelected(QWidget* window, const QTreeWidget* list, const QString& kind)
{
    if (common::controls::selectedRow(list)) return true;
    // Said as every refused input is.
    platform::warn(window, noRowSelected(kind));
    return false;
}

db::JetSql selectedAttachmentQuery(const QTreeWidget* list, statements::AttachmentOwner owner, qint64 ownerKey)
{
    const QTreeWidgetItem* row = rowToActOn(list, QStringLiteral("attachment"));
    const qint64 version = db::wholeNumber(row->text(2), QStringLiteral("The version number")).toLongLong();
    return statements::attachmentVersion(owner, ownerKey, version, row->text(0));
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
    platform::guarded(parent, log, whatFailed, [&] { done = body(); });
    return done;
}

void deleteSelectedRow(QWidget* window, const QLoggingCategory& log, const RowDelete& command)
{
    const bool deleted = attempt(window, log, QStringLiteral("The %1 could not be deleted.").arg(command.kind), [&] {
        const QTreeWidgetItem* row = rowToActOn(command.list, command.kind);
        const qint64 key =
            db::wholeNumber(common::controls::rowTag(row), QStringLiteral("The %1 key").arg(command.kind)).toLongLong();
        if (!confirmDelete(window, command.kind)) return false;
        common::runStatement(command.statement(key));
        return true;
    });
    if (!deleted) return;
    if (command.tellBeforeReload) reportDeleted(window, command.done);
    platform::guarded(window, log, command.reloadFailure, command.reload);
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
