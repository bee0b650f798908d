/*
 * Helpers shared by the member record window's list tabs. Button rows and column widths are given
 * in twips and turned into pixels. A row key is carried in a dynamic "tag" property on a control,
 * and every message goes through the platform message box.
 */
#include "members/ListTabs.h"

#include "core/Controls.h"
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

namespace members::tabs {

namespace {
constexpr const char* kTagProperty = "tag";
}

QWidget* commandRow(QWidget* parent, std::initializer_list<QPushButton*> buttons)
{
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    // Zero margins keep the row flush with its surroundings. The stretch is added before any
    // button, so it pushes the buttons to the right.
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addStretch();
    for (QPushButton* b : buttons) {
        b->setParent(row);
        // Every button gets the same minimum width of 1455 twips, whatever its caption.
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
    // The last column is skipped because it stretches. Each other column is first fitted to its
    // contents and then clamped: with a standard of 96 pixels, a column fitted to 500 becomes 288
    // and one fitted to 40 becomes 96.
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

QString selectedRowKey(const QTreeWidget* list, const QString& what)
{
    const QTreeWidgetItem* row = core::controls::selectedRow(list);
    // With no selection the result is empty and no message is shown. Otherwise the row's tag is
    // checked by db::wholeNumber.
    if (!row) return QString();
    return db::wholeNumber(core::controls::rowTag(row), what);
}

bool confirmDelete(QWidget* parent, const QString& kind)
{
    return platform::message(parent,
                             QStringLiteral("Warning you are about to delete the selected ") + kind
                                 + QStringLiteral("\r\nDo you want to continue"),
                             platform::kProgramTitle, platform::Buttons::YesNo, platform::Icon::None)
           == platform::Answer::Yes;
}

void refuseInput(QWidget* parent, const QString& text)
{
    platform::message(parent, text, platform::kProductName, platform::Buttons::Ok, platform::Icon::Critical);
}

void reportDeleted(QWidget* parent, const QString& text)
{
    platform::message(parent, text, platform::kProgramTitle, platform::Buttons::Ok, platform::Icon::Information);
}

} // namespace members::tabs
