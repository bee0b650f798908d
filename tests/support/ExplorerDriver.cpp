/*
 * Drives the shared explorer controls with simulated mouse input and reads back their texts, for
 * use inside Google Test bodies. Lookups that can miss report with ADD_FAILURE and return null or
 * nothing, so the test goes on and the caller must check before using the result. openThroughMenu
 * and doubleClickRow call settle() after the input, so whatever the action opens is in place
 * before they return.
 */
#include "tests/support/ExplorerDriver.h"

#include "common/Explorer.h"
#include "core/MDIBaseForm.h"
#include "tests/support/TestEnv.h"

#include <QAction>
#include <QHeaderView>
#include <QTest>
#include <QToolBar>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace testing_support::explorer {

common::ExplorerForm* openThroughMenu(MDIBaseForm* main, const char* menuEntry)
{
    // Takes a snapshot of the explorers already open, so the new one is found by difference: the
    // first child window missing from this list.
    const QList<common::ExplorerForm*> before = childWindows<common::ExplorerForm>();
    main->findChild<QAction*>(QString::fromLatin1(menuEntry))->trigger();
    settle();
    for (common::ExplorerForm* w : childWindows<common::ExplorerForm>())
        if (!before.contains(w)) return w;
    ADD_FAILURE() << "no explorer opened through " << menuEntry;
    return nullptr;
}

QTreeWidgetItem* letter(const QTreeWidget* tree, const QString& nodeName)
{
    for (int i = 0; i < tree->topLevelItemCount(); ++i) {
        QTreeWidgetItem* node = tree->topLevelItem(i);
        // Letter nodes are matched by key, not by caption: nodeName "A" matches the key
        // "ClientManagerA".
        if (node->data(0, common::explorer::kKeyRole).toString() == QStringLiteral("ClientManager") + nodeName)
            return node;
    }
    ADD_FAILURE() << "no letter node " << nodeName.toStdString();
    return nullptr;
}

QStringList letterTexts(const QTreeWidget* tree)
{
    QStringList texts;
    for (int i = 0; i < tree->topLevelItemCount(); ++i) texts << tree->topLevelItem(i)->text(0);
    return texts;
}

void clickLetter(QTreeWidget* tree, const QString& nodeName)
{
    QTreeWidgetItem* node = letter(tree, nodeName);
    if (!node) return;
    // Scrolls first so that visualItemRect gives a rectangle inside the viewport; for an item
    // scrolled out of view, the click would land outside it.
    tree->scrollToItem(node);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(node).center());
}

void clickHeader(QTreeWidget* list, const QString& headerText)
{
    QHeaderView* header = list->header();
    for (int c = 0; c < header->count(); ++c) {
        if (list->headerItem()->text(c) != headerText) continue;
        // The middle of the section, taken in viewport coordinates, so a header scrolled sideways
        // is still hit.
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->sectionViewportPosition(c) + header->sectionSize(c) / 2,
                                 header->height() / 2));
        return;
    }
    ADD_FAILURE() << "no column " << headerText.toStdString();
}

void clickRow(QTreeWidget* list, int row, Qt::KeyboardModifiers modifiers)
{
    QTest::mouseClick(list->viewport(), Qt::LeftButton, modifiers,
                      list->visualItemRect(list->topLevelItem(row)).center());
}

void doubleClickRow(QTreeWidget* list, int row)
{
    const QPoint at = list->visualItemRect(list->topLevelItem(row)).center();
    // The plain click comes first because a real double-click delivers a press and release before
    // the double-click event, and the list reacts to both.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
    settle();
}

QStringList column(const QTreeWidget* list, int column)
{
    QStringList cells;
    for (int i = 0; i < list->topLevelItemCount(); ++i) cells << list->topLevelItem(i)->text(column);
    return cells;
}

void clickButton(QToolBar* toolbar, const QString& caption)
{
    // value(0) yields null on a toolbar without actions instead of asserting, so the empty case
    // can be reported.
    QAction* button = toolbar->actions().value(0);
    if (!button) {
        ADD_FAILURE() << "the toolbar has no button";
        return;
    }
    EXPECT_EQ(button->text(), caption);
    QTest::mouseClick(toolbar->widgetForAction(button), Qt::LeftButton);
}

} // namespace testing_support::explorer
