/*
 * Checks that the pop-up menus of the Interest, Contributions and Event tabs open only on a
 * right-click over a list that has a row. It also checks that their commands change nothing when
 * no row is selected. kTabs gives each tab's caption, table, list widget, menu and menu entries.
 * The tests look these up by object name inside a window opened through the fixture.
 */
#include "tests/members/ListTabFixture.h"

using namespace testing_support;

namespace {

// The three list tabs open their pop-up menu the same way, and their menu
// commands do nothing without a chosen row.
struct Tab {
    const char* caption;
    const char* table;
    const char* list;
    const char* menu;
    // entries are the menu actions that the second test triggers one after another.
    std::vector<const char*> entries;
};

const Tab kTabs[] = {
    {"Interest", "MemberInterest", "lstInterest", "mnuInterest", {"mnuInterestEdit", "MnuDeleteInterest"}},
    {"Contributions", "Contributions", "lstContributions", "mnuContributions", {"mnuDeleteContribution"}},
    {"Event", "EventMemberInfo", "lstEvent", "mnuEventsOptions", {"mnuEditEvent", "mnuDeleteEvent"}},
};

class ListTabs : public ListTabTest {};

TEST_F(ListTabs, RightClickOpensTheMenuOnlyOverAListWithRows)
{
    for (const Tab& tab : kTabs) {
        SCOPED_TRACE(tab.caption);
        DisplayMembers* empty = openWindow(memberId, QLatin1String(tab.caption));
        auto* list = find<QTreeWidget>(empty, QLatin1String(tab.list));
        auto* menu = find<QMenu>(empty, QLatin1String(tab.menu));
        ASSERT_TRUE(list && menu);
        // The window has loaded no rows, so the right-click at a fixed point lands on an empty
        // list.
        QTest::mouseClick(list->viewport(), Qt::RightButton, {}, QPoint(20, 20));
        settle();
        EXPECT_FALSE(menu->isVisible());
        empty->closeForm();

        // A row holding only MemberId is enough for the next window's list to show one row.
        env.insert(QLatin1String(tab.table), {{QStringLiteral("MemberId"), memberId}});
        DisplayMembers* w = openWindow(memberId, QLatin1String(tab.caption));
        list = find<QTreeWidget>(w, QLatin1String(tab.list));
        menu = find<QMenu>(w, QLatin1String(tab.menu));
        ASSERT_EQ(list->topLevelItemCount(), 1);
        rightClick(list, 0, menu);
        EXPECT_TRUE(menu->isVisible());
        // The left button opens nothing.
        menu->close();
        // A left-click on the same row checks that only the right button opens the menu.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->topLevelItem(0)).center());
        settle();
        EXPECT_FALSE(menu->isVisible());
        w->closeForm();
        settle();
    }
}

TEST_F(ListTabs, MenuCommandsWithoutAChosenRowDoNothing)
{
    for (const Tab& tab : kTabs) {
        SCOPED_TRACE(tab.caption);
        env.insert(QLatin1String(tab.table), {{QStringLiteral("MemberId"), memberId}});
        DisplayMembers* w = openWindow(memberId, QLatin1String(tab.caption));
        auto* list = find<QTreeWidget>(w, QLatin1String(tab.list));
        ASSERT_TRUE(list);
        list->clearSelection();
        // The queued Yes would accept any confirmation, so an empty message list afterwards shows
        // that no command got as far as asking.
        env.desktop.answers = {platform::Answer::Yes};
        // trigger fires each action directly without the menu being opened over a row, so no row
        // has been chosen.
        for (const char* entry : tab.entries) find<QAction>(w, QLatin1String(entry))->trigger();
        settle();

        EXPECT_TRUE(env.desktop.messages.empty());
        EXPECT_EQ(env.scalar(QStringLiteral("select count(*) from %1").arg(QLatin1String(tab.table))).toInt(), 1);
        EXPECT_TRUE(list->isVisible()) << "the tab left its list";
        env.desktop.answers.clear();
        w->closeForm();
        settle();
    }
}

} // namespace
