#pragma once

#include <QPoint>
#include <QString>
#include <QStringList>
#include <Qt>

class MDIBaseForm;
class QToolBar;
class QTreeWidget;
class QTreeWidgetItem;

namespace common {
class ExplorerForm;
}

// Drives the controls that the explorer windows share, as a user would:
// the letter tree, the list with its column headers, and the toolbar.
namespace testing_support::explorer {

// Opens a fresh explorer through this entry of the main window's File menu;
// fails the test when none opens.
common::ExplorerForm* openThroughMenu(MDIBaseForm* main, const char* menuEntry);

// The letter node standing for `nodeName`; fails the test when there is none.
QTreeWidgetItem* letter(const QTreeWidget* tree, const QString& nodeName);
// The texts of the letter nodes, in tree order.
QStringList letterTexts(const QTreeWidget* tree);
void clickLetter(QTreeWidget* tree, const QString& nodeName);

// Clicks the column header with this text.
void clickHeader(QTreeWidget* list, const QString& headerText);
void clickRow(QTreeWidget* list, int row, Qt::KeyboardModifiers modifiers = {});
// A double-click on a row as the desktop delivers it: a click, then the
// double-click; what it opens has settled.
void doubleClickRow(QTreeWidget* list, int row);
// The cells of one column, from the first row to the last.
QStringList column(const QTreeWidget* list, int column);

// Clicks the toolbar's first button, which must bear this caption.
void clickButton(QToolBar* toolbar, const QString& caption);

} // namespace testing_support::explorer
