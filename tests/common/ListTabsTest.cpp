/*
 * Runs one set of checks over the three member-window list tabs described in kTabs: the
 * right-click menu, the message for a missing selection, and a delete that asks first. Each test
 * loops over the tabs. For each one it opens a DisplayMembers window on the fixture's member at
 * the tab named by caption, seeds that tab's table through env, and drives the list and menu with
 * Qt test events. env.desktop records every message shown and supplies queued answers to
 * questions. The tests read those messages to see what the user was told, and count table rows to
 * see what was written. Each window is closed and events settled before the next tab.
 */
#include "tests/members/ListTabFixture.h"

using namespace testing_support;

namespace {

// The three list tabs open their pop-up menu, ask before a delete and,
// without a chosen row, say so and do nothing, in the same way.
struct Tab {
    // Tab text passed to openWindow to show this tab; it also labels failures through
    // SCOPED_TRACE.
    const char* caption;
    // Table the tab lists; rows are seeded into it with only MemberId set, and counted to show
    // whether a command wrote anything.
    const char* table;
    // Key column of table, read after a delete to tell which of two rows survived.
    const char* key;
    const char* list;
    const char* menu;
    // Object names of the menu actions that act on the chosen row; with no row chosen, each must
    // report that once.
    std::vector<const char*> entries;
    const char* deleteEntry;
    // Word put into both the no-selection text and the delete question.
    const char* kind;
    // Exact text of the information message shown after a confirmed delete.
    const char* done;
    // Whether the deleted row is still listed while "done" shows.
    bool tellsBeforeReload;
};

// The Event tab alone shows its done message while the deleted row is still listed, so it sees 2
// rows at that moment instead of 1.
const Tab kTabs[] = {
    {"Interest", "MemberInterest", "MemberInterestId", "lstInterest", "mnuInterest",
     {"mnuInterestEdit", "MnuDeleteInterest"}, "MnuDeleteInterest", "interest", "Interest deleted", false},
    {"Contributions", "Contributions", "ContributionId", "lstContributions", "mnuContributions",
     {"mnuDeleteContribution"}, "mnuDeleteContribution", "contribution", "Contribution deleted", false},
    {"Event", "EventMemberInfo", "EventMemberInfoId", "lstEvent", "mnuEventsOptions", {"mnuEditEvent", "mnuDeleteEvent"},
     "mnuDeleteEvent", "event", "Event deleted", true},
};

class ListTabs : public ListTabTest {};

TEST_F(ListTabs, RightClickOpensTheMenuOnlyOverAListWithRows)
{
    for (const Tab& tab : kTabs) {
        SCOPED_TRACE(tab.caption);
        // First pass with nothing stored: a right-click on the empty list's viewport must leave
        // the menu hidden.
        DisplayMembers* empty = openWindow(memberId, QLatin1String(tab.caption));
        auto* list = find<QTreeWidget>(empty, QLatin1String(tab.list));
        auto* menu = find<QMenu>(empty, QLatin1String(tab.menu));
        ASSERT_TRUE(list && menu);
        QTest::mouseClick(list->viewport(), Qt::RightButton, {}, QPoint(20, 20));
        settle();
        EXPECT_FALSE(menu->isVisible());
        empty->closeForm();

        // Then one row for the member, so the reopened tab lists exactly one item to click on.
        env.insert(QLatin1String(tab.table), {{QStringLiteral("MemberId"), memberId}});
        DisplayMembers* w = openWindow(memberId, QLatin1String(tab.caption));
        list = find<QTreeWidget>(w, QLatin1String(tab.list));
        menu = find<QMenu>(w, QLatin1String(tab.menu));
        ASSERT_EQ(list->topLevelItemCount(), 1);
        rightClick(list, 0, menu);
        EXPECT_TRUE(menu->isVisible());
        // The left button opens nothing.
        menu->close();
        // Left-click at the centre of that row, where a right-click does open the menu.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->topLevelItem(0)).center());
        settle();
        EXPECT_FALSE(menu->isVisible());
        w->closeForm();
        settle();
    }
}

TEST_F(ListTabs, MenuCommandsWithoutAChosenRowSaySoAndDoNothing)
{
    for (const Tab& tab : kTabs) {
        SCOPED_TRACE(tab.caption);
        env.insert(QLatin1String(tab.table), {{QStringLiteral("MemberId"), memberId}});
        DisplayMembers* w = openWindow(memberId, QLatin1String(tab.caption));
        auto* list = find<QTreeWidget>(w, QLatin1String(tab.list));
        ASSERT_TRUE(list);
        // Rows exist but none is chosen, which is the case every entry must refuse.
        list->clearSelection();
        env.desktop.messages.clear();
        // A queued Yes would let any confirmation through and delete the row, which the count of 1
        // below would then catch.
        env.desktop.answers = {platform::Answer::Yes};
        // Every entry of the tab is triggered, so the expected list holds one message per entry:
        // two for Interest, one for Contributions.
        for (const char* entry : tab.entries) find<QAction>(w, QLatin1String(entry))->trigger();
        settle();

        // Asked nothing; each entry said so.
        EXPECT_EQ(env.desktop.messageTexts(),
                  QStringList(qsizetype(tab.entries.size()),
                              QStringLiteral("No %1 is selected in the list.").arg(QLatin1String(tab.kind))));
        EXPECT_EQ(env.scalar(QStringLiteral("select count(*) from %1").arg(QLatin1String(tab.table))).toInt(), 1);
        EXPECT_TRUE(list->isVisible()) << "the tab left its list";
        // Unused answers are dropped so they cannot reach the next tab.
        env.desktop.answers.clear();
        w->closeForm();
        settle();
    }
}

TEST_F(ListTabs, DeleteAsksFirstThenDeletesTheChosenRow)
{
    for (const Tab& tab : kTabs) {
        // Each tab runs with the question refused and then accepted.
        for (platform::Answer answer : {platform::Answer::No, platform::Answer::Yes}) {
            const bool yes = answer == platform::Answer::Yes;
            SCOPED_TRACE(std::string(tab.caption) + (yes ? " Yes" : " No"));
            const QString table = QLatin1String(tab.table);
            // Emptying the table makes the counts below start from exactly the two rows inserted
            // here, whatever the previous pass left.
            env.exec(QStringLiteral("delete from %1").arg(table));
            env.desktop.messages.clear();
            env.insert(table, {{QStringLiteral("MemberId"), memberId}});
            // The test expects list row 0 to be the first row inserted, so after Yes only this
            // second row's key remains.
            const qint64 kept = env.insert(table, {{QStringLiteral("MemberId"), memberId}});
            DisplayMembers* w = openWindow(memberId, QLatin1String(tab.caption));
            auto* list = find<QTreeWidget>(w, QLatin1String(tab.list));
            ASSERT_EQ(list->topLevelItemCount(), 2);
            // Stays -1 unless the done message is shown.
            int rowsWhenTold = -1;
            // Captures how many rows the list shows at the moment the done text appears, which
            // tells whether the list reloaded before or after the message.
            env.desktop.onMessage = [&](const platform::ScriptedDesktop::Shown& shown) {
                if (shown.text == QLatin1String(tab.done)) rowsWhenTold = list->topLevelItemCount();
            };
            env.desktop.answers = {answer};
            choose(list, 0, find<QMenu>(w, QLatin1String(tab.menu)), tab.deleteEntry);
            // Cleared here because the callback refers to this pass's list and tab.
            env.desktop.onMessage = nullptr;

            // No gives only the question; Yes adds the done message.
            ASSERT_EQ(env.desktop.messages.size(), yes ? 2u : 1u);
            const auto& question = env.desktop.messages.front();
            EXPECT_EQ(question.text, QStringLiteral("Warning you are about to delete the selected %1\r\nDo you want to continue")
                                         .arg(QLatin1String(tab.kind)));
            EXPECT_EQ(question.title, QStringLiteral("Corvane Solo"));
            EXPECT_EQ(question.buttons, platform::Buttons::YesNo);
            EXPECT_EQ(question.icon, platform::Icon::None);
            EXPECT_EQ(env.scalar(QStringLiteral("select count(*) from %1").arg(table)).toInt(), yes ? 1 : 2);
            EXPECT_EQ(list->topLevelItemCount(), yes ? 1 : 2);
            if (yes) {
                EXPECT_EQ(env.scalar(QStringLiteral("select %1 from %2").arg(QLatin1String(tab.key), table)).toLongLong(),
                          kept);
                const auto& told = env.desktop.lastMessage();
                EXPECT_EQ(told.text, QLatin1String(tab.done));
                EXPECT_EQ(told.title, QStringLiteral("Corvane Solo"));
                EXPECT_EQ(told.icon, platform::Icon::Information);
                // Event still lists both rows when it tells; the others have already reloaded to
                // 1.
                EXPECT_EQ(rowsWhenTold, tab.tellsBeforeReload ? 2 : 1);
            }
            w->closeForm();
            settle();
        }
    }
}

} // namespace
