/*
 * Checks how the Interest and Event tabs save an edited row when the same row has changed or been
 * deleted since the window loaded it. Tab describes both tabs in one shape: the table, the key, a
 * column this window changes, a column changed elsewhere, and lambdas that type into, read and
 * open those boxes. Each test therefore loops over tabs() and repeats the same steps. Each pass
 * reseeds the table, opens windows through the fixture, and makes the outside change with a second
 * window or with SQL through env. It then clicks save and reads the stored columns back.
 */
#include "tests/members/ListTabFixture.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>

using namespace testing_support;

namespace {

// An interest or an assigned event edited in the member window while
// another window or program changes or deletes the same row.
class ListTabEdits : public ListTabTest {
protected:
    struct Tab {
        const char* caption;
        const char* table;
        const char* key;
        // A column this window changes and one changed elsewhere, with the
        // boxes that show them.
        const char* here;
        const char* elsewhere;
        // typeHere and typeElsewhere set a box's text directly instead of by key clicks, replacing
        // whatever the edit loaded.
        std::function<void(DisplayMembers*, const QString&)> typeHere;
        std::function<void(DisplayMembers*, const QString&)> typeElsewhere;
        // shownHere reads back the box for the here column, so a test can check that the typing
        // survived a save that wrote nothing.
        std::function<QString(DisplayMembers*)> shownHere;
        // edit takes the fixture as well as the window because choose is a protected member of the
        // fixture.
        std::function<void(ListTabEdits*, DisplayMembers*)> edit;
        // save is the object name of the button that writes the entry, as passed to click and
        // find.
        const char* save;
    };

    std::vector<Tab> tabs()
    {
        return {
            {"Interest", "MemberInterest", "MemberInterestId", "Interest", "InterestDescription",
             [](DisplayMembers* w, const QString& text) { w->txtInterest->setText(text); },
             [](DisplayMembers* w, const QString& text) { w->txtInterestDescription->setPlainText(text); },
             [](DisplayMembers* w) { return w->txtInterest->text(); },
             [](ListTabEdits* t, DisplayMembers* w) { t->choose(w->lstInterest, 0, w->mnuInterest, "mnuInterestEdit"); },
             "cmdAddInterest"},
            {"Event", "EventMemberInfo", "EventMemberInfoId", "EventActualDate", "EventComments",
             [](DisplayMembers* w, const QString& text) { w->txtEventActualDate->setText(text); },
             [](DisplayMembers* w, const QString& text) { w->txtEventComments->setText(text); },
             [](DisplayMembers* w) { return w->txtEventActualDate->text(); },
             [](ListTabEdits* t, DisplayMembers* w) { t->choose(w->lstEvent, 0, w->mnuEventsOptions, "mnuEditEvent"); },
             "CmdEventSave"},
        };
    }

    // A row of the tab's table under the member, "old" in both columns.
    qint64 addRow(const Tab& tab)
    {
        QVariantMap values = {{QStringLiteral("MemberId"), memberId},
                              {QLatin1String(tab.here), QStringLiteral("old")},
                              {QLatin1String(tab.elsewhere), QStringLiteral("old")}};
        // An EventMemberInfo row also needs the event name that SetUp inserts into
        // EventInformation. The Interest row needs nothing beyond the member and the two columns.
        if (QLatin1String(tab.table) == QLatin1String("EventMemberInfo"))
            values.insert(QStringLiteral("EventName"), QStringLiteral("Annual Meeting"));
        return env.insert(QLatin1String(tab.table), values);
    }

    // stored reads the column with no where clause, so it depends on each pass leaving exactly one
    // row in the table.
    QString stored(const Tab& tab, const char* column)
    {
        return env.scalar(QStringLiteral("select %1 from %2").arg(QLatin1String(column), QLatin1String(tab.table)))
            .toString();
    }

    // changeElsewhere stands in for another program: it writes straight to every row of the table
    // without going through any window.
    void changeElsewhere(const Tab& tab, const QString& text)
    {
        env.exec(QStringLiteral("update %1 set %2 = '%3'").arg(QLatin1String(tab.table), QLatin1String(tab.elsewhere), text));
    }

    void SetUp() override
    {
        ListTabTest::SetUp();
        // The event named in addRow refers to this EventInformation row, which is inserted once
        // for the whole test.
        env.insert(QStringLiteral("EventInformation"), {{QStringLiteral("EventName"), QStringLiteral("Annual Meeting")}});
    }
};

TEST_F(ListTabEdits, AnEditKeepsWhatAnotherWindowOrProgramChanged)
{
    for (const Tab& tab : tabs()) {
        // When false, a second window edits and saves the other column. When true, SQL writes it
        // directly.
        for (bool anotherProgram : {false, true}) {
            SCOPED_TRACE(std::string(tab.caption) + (anotherProgram ? ", another program" : ", another window"));
            // Emptying the table first keeps stored() and the count at one row across all four
            // passes, two tabs times two sources.
            env.exec(QStringLiteral("delete from %1").arg(QLatin1String(tab.table)));
            addRow(tab);
            DisplayMembers* w = openWindow(memberId, QLatin1String(tab.caption));
            // The second window opens before the first one edits, so both windows have loaded the
            // row with "old" in both columns.
            DisplayMembers* other = openWindow(memberId, QLatin1String(tab.caption));
            tab.edit(this, w);
            tab.typeHere(w, QStringLiteral("here"));
            if (anotherProgram) {
                changeElsewhere(tab, QStringLiteral("elsewhere"));
            } else {
                tab.edit(this, other);
                tab.typeElsewhere(other, QStringLiteral("elsewhere"));
                click(other, tab.save);
            }
            // The first window saves last, after the other change. It may write only the column it
            // changed, so "here" and "elsewhere" both survive and no message appears.
            click(w, tab.save);

            EXPECT_EQ(stored(tab, tab.here), QStringLiteral("here"));
            EXPECT_EQ(stored(tab, tab.elsewhere), QStringLiteral("elsewhere"));
            EXPECT_EQ(count(QStringLiteral("select count(*) from %1").arg(QLatin1String(tab.table))), 1);
            EXPECT_TRUE(env.desktop.messages.empty());
            w->closeForm();
            other->closeForm();
            settle();
        }
    }
}

TEST_F(ListTabEdits, AFieldBothChangedIsStoredOverOnlyAfterAsking)
{
    // Each answer to the conflict question, with the values expected afterwards. Yes stores both
    // typed values. No keeps the outside "theirs" in the clashing column but still stores "mine
    // too" in the other. Cancel stores nothing, so the other column stays "old".
    const struct {
        platform::Answer answer;
        const char* here; // stored afterwards
        const char* elsewhere;
        bool saved;
    } answers[] = {
        {platform::Answer::Yes, "mine", "mine too", true},
        {platform::Answer::No, "theirs", "mine too", true},
        {platform::Answer::Cancel, "theirs", "old", false},
    };
    for (const Tab& tab : tabs()) {
        for (const auto& a : answers) {
            SCOPED_TRACE(std::string(tab.caption) + ", answer " + std::to_string(int(a.answer)));
            env.exec(QStringLiteral("delete from %1").arg(QLatin1String(tab.table)));
            addRow(tab);
            DisplayMembers* w = openWindow(memberId, QLatin1String(tab.caption));
            tab.edit(this, w);
            // The outside write hits the same column this window is about to type into, after the
            // edit loaded "old", and this is what creates the conflict. The other column changes
            // only in this window.
            env.exec(QStringLiteral("update %1 set %2 = 'theirs'").arg(QLatin1String(tab.table), QLatin1String(tab.here)));
            tab.typeHere(w, QStringLiteral("mine"));
            tab.typeElsewhere(w, QStringLiteral("mine too"));
            // Clearing the messages and queuing exactly one answer means the single message
            // counted below is the question itself.
            env.desktop.messages.clear();
            env.desktop.answers.push_back(a.answer);
            click(w, tab.save);

            EXPECT_EQ(env.desktop.messages.size(), 1u);
            // expectAskedAbout receives the outside value "theirs", the typed value in quotes, and
            // the other typed value.
            expectAskedAbout(env.desktop, {"theirs", "\"mine\""}, {"mine too"});
            EXPECT_EQ(stored(tab, tab.here), QString::fromUtf8(a.here));
            EXPECT_EQ(stored(tab, tab.elsewhere), QString::fromUtf8(a.elsewhere));
            // Saved: back to the list. Not saved: the typing is still there.
            EXPECT_EQ(find<QPushButton>(w, QLatin1String(tab.save))->isVisible(), !a.saved);
            if (!a.saved) {
                // Only when nothing was saved is the window still in entry mode, so the typed
                // value can be read back from the box.
                EXPECT_EQ(tab.shownHere(w), QStringLiteral("mine"));
            }
            w->closeForm();
            settle();
        }
    }
}

TEST_F(ListTabEdits, AnEditOfARowDeletedMeanwhileWritesNothingAndSaysSo)
{
    for (const Tab& tab : tabs()) {
        SCOPED_TRACE(tab.caption);
        addRow(tab);
        DisplayMembers* w = openWindow(memberId, QLatin1String(tab.caption));
        tab.edit(this, w);
        // The row is deleted after the edit loaded it and before the typing and the save.
        env.exec(QStringLiteral("delete from %1").arg(QLatin1String(tab.table)));
        tab.typeHere(w, QStringLiteral("here"));
        env.desktop.messages.clear();
        click(w, tab.save);

        EXPECT_EQ(count(QStringLiteral("select count(*) from %1").arg(QLatin1String(tab.table))), 0);
        ASSERT_EQ(env.desktop.messages.size(), 1u);
        // Only this phrase of the warning is checked, and on failure the full text is printed.
        EXPECT_TRUE(env.desktop.lastMessage().text.contains(QLatin1String("not found in the database, so nothing was saved")))
            << env.desktop.lastMessage().text.toStdString();
        EXPECT_EQ(env.desktop.lastMessage().icon, platform::Icon::Warning);
        // The window stays in the entry area with what was typed.
        EXPECT_TRUE(find<QPushButton>(w, QLatin1String(tab.save))->isVisible());
        EXPECT_EQ(tab.shownHere(w), QStringLiteral("here"));
        w->closeForm();
        settle();
    }
}

} // namespace
