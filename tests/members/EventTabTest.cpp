/*
 * Drives the member window's Event tab through its widgets and checks both the tab's list and the
 * EventMemberInfo table. A fixture seeds three events and opens the window on the tab; helpers
 * then follow the order the tab needs: butAssignEvent or the mnuEditEvent menu choice enters entry
 * mode, an entry is picked and boxes are typed, then CmdEventSave or cmdEventCancel leaves it.
 * Several tests change EventInformation with SQL behind the open window, to check that a save
 * whose pick no longer matches an event is refused and the pick-list is read again. Deduplication
 * of names by letter case and trailing blanks is checked here and in the note window.
 */
#include "tests/members/ListTabFixture.h"

#include "core/MDIBaseForm.h"
#include "events/FrmAddEvent.h"
#include "members/frmMeeting.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>

using namespace testing_support;

namespace {

// Fixture for one member (memberId from ListTabTest) and three seeded events; meeting keeps the
// key of the first, so the rename test can find it again.
class EventTab : public ListTabTest {
protected:
    void SetUp() override
    {
        // The base setup runs before any insert here, since addEvent and open use the env and
        // memberId the base fixture holds.
        ListTabTest::SetUp();
        // Insertion order is the order the pick-list tests expect: Annual Meeting, Old Retreat,
        // Spring Picnic; Old Retreat is stored inactive, yet the member pick-list still offers it.
        meeting = addEvent(QStringLiteral("Annual Meeting"), true);
        addEvent(QStringLiteral("Old Retreat"), false);
        addEvent(QStringLiteral("Spring Picnic"), true);
    }

    // Returns the key that env.insert gives back; for Annual Meeting it is later compared with
    // EventIdentification.
    qint64 addEvent(const QString& name, bool active)
    {
        return env.insert(QStringLiteral("EventInformation"),
                          {{QStringLiteral("EventName"), name}, {QStringLiteral("Active"), active}});
    }

    DisplayMembers* open() { return openWindow(memberId, QStringLiteral("Event")); }

    // Picks the event in the pick-list by clicking its entry.
    void pick(DisplayMembers* w, const QString& name)
    {
        // Exactly one entry must match; a failed ASSERT in this void helper returns from the
        // helper only, so the test goes on but is already marked failed.
        const QList<QListWidgetItem*> items = w->lstEventSelect->findItems(name, Qt::MatchExactly);
        ASSERT_EQ(items.size(), 1);
        // Clicks the centre of the entry's rect inside the viewport, so the selection changes the
        // way a user's click would change it.
        QTest::mouseClick(w->lstEventSelect->viewport(), Qt::LeftButton, {},
                          w->lstEventSelect->visualItemRect(items.first()).center());
    }

    // Assigns the event with empty boxes.
    void assign(DisplayMembers* w, const QString& name)
    {
        // The order matters: butAssignEvent must enter entry mode before the pick, and
        // CmdEventSave then ends it.
        click(w, "butAssignEvent");
        pick(w, name);
        click(w, "CmdEventSave");
    }

    QString picked(DisplayMembers* w)
    {
        // Gives the first selected entry's text, or an empty QString when nothing is selected;
        // tests compare with QString() to mean no pick.
        const QList<QListWidgetItem*> items = w->lstEventSelect->selectedItems();
        return items.isEmpty() ? QString() : items.first()->text();
    }

    void type(DisplayMembers* w, const QString& started, const QString& finished, const QString& date,
              const QString& comments)
    {
        // keyClicks appends to what a box already holds, so callers use this on boxes that are
        // empty or have just been cleared.
        QTest::keyClicks(w->txtEventActualTimeStarted, started);
        QTest::keyClicks(w->txtEventActualTimeFinished, finished);
        QTest::keyClicks(w->txtEventActualDate, date);
        QTest::keyClicks(w->txtEventComments, comments);
    }

    bool inEntryMode(DisplayMembers* w)
    {
        // Entry mode is judged by visibility alone: pick-list, comments box and save button shown;
        // the assignments list and assign button hidden.
        return w->lstEventSelect->isVisible() && w->txtEventComments->isVisible() && w->CmdEventSave->isVisible()
               && !w->lstEvent->isVisible() && !w->butAssignEvent->isVisible();
    }

    // The entries of the pick-list, in order.
    QStringList offered(DisplayMembers* w)
    {
        QStringList names;
        for (int i = 0; i < w->lstEventSelect->count(); ++i) names << w->lstEventSelect->item(i)->text();
        return names;
    }

    // The events' names as stored now, in the order the database gives them.
    QStringList eventNames()
    {
        // group_concat joins every name with a bar and split turns the value back into a list, in
        // whatever order the database returns the rows; with no rows the value is null and the
        // list holds one empty string.
        const QVariant all = env.scalar(QStringLiteral("select group_concat(EventName, '|') from "
                                                       "(select EventName from EventInformation)"));
        return all.toString().split(QLatin1Char('|'));
    }

    // Key of Annual Meeting, set in SetUp.
    qint64 meeting = 0;
};

TEST_F(EventTab, ThePickListOffersEveryEventActiveOrNot)
{
    DisplayMembers* w = open();
    QStringList names;
    for (int i = 0; i < w->lstEventSelect->count(); ++i) names << w->lstEventSelect->item(i)->text();
    EXPECT_EQ(names, (QStringList{QStringLiteral("Annual Meeting"), QStringLiteral("Old Retreat"),
                                  QStringLiteral("Spring Picnic")}));
    // A window that has just opened has no pick, so a save made without clicking an entry has no
    // event name.
    EXPECT_TRUE(w->lstEventSelect->selectedItems().isEmpty());

    assign(w, QStringLiteral("Old Retreat"));
    // The assignment stores the event's name as text, not the event's key.
    EXPECT_EQ(env.scalar(QStringLiteral("select EventName from EventMemberInfo")), QVariant(QStringLiteral("Old Retreat")));
}

TEST_F(EventTab, SavingWithoutAnEventIsRefusedAndTheTypingKept)
{
    DisplayMembers* w = open();
    click(w, "butAssignEvent");
    type(w, QStringLiteral("9:00"), QStringLiteral("10:00"), QStringLiteral("1/2/2026"), QStringLiteral("late"));
    click(w, "CmdEventSave");

    // The refusal names the missing event; the window stays in entry mode and keeps the typed
    // comment, and no row is written.
    expectRefusal(QStringLiteral("Invalid event name"));
    EXPECT_TRUE(inEntryMode(w));
    EXPECT_EQ(w->txtEventComments->text(), QStringLiteral("late"));
    EXPECT_EQ(count(QStringLiteral("select count(*) from EventMemberInfo")), 0);
}

TEST_F(EventTab, AnAssignmentWithEmptyBoxesListsWithEmptyCells)
{
    DisplayMembers* w = open();
    assign(w, QStringLiteral("Spring Picnic"));

    EXPECT_FALSE(inEntryMode(w));
    ASSERT_EQ(w->lstEvent->topLevelItemCount(), 1);
    const QString key = env.scalar(QStringLiteral("select EventMemberInfoId from EventMemberInfo")).toString();
    // The row has six columns: the EventMemberInfoId key, the name, then started, finished, date
    // and comments, which are empty strings when the boxes were left empty.
    EXPECT_EQ(rowTexts(w->lstEvent, 0), (QStringList{key, QStringLiteral("Spring Picnic"), QString(), QString(),
                                                      QString(), QString()}));
    // count returns the single selected value as a number, so here it checks that MemberId equals
    // the fixture's member.
    EXPECT_EQ(count(QStringLiteral("select MemberId from EventMemberInfo")), memberId);
}

TEST_F(EventTab, InsertThenEditKeepsTheKeyAndTheValues)
{
    DisplayMembers* w = open();
    click(w, "butAssignEvent");
    pick(w, QStringLiteral("Annual Meeting"));
    // The apostrophes and quotes in the comment check that the text is stored and listed exactly
    // as typed.
    type(w, QStringLiteral("9:10 AM"), QStringLiteral("11:30 AM"), QStringLiteral("12/14/2025"),
         QStringLiteral("Gave the treasurer's 'report'"));
    click(w, "CmdEventSave");
    // count reads the new row's key, which must be the list's first column.
    const qint64 key = count(QStringLiteral("select EventMemberInfoId from EventMemberInfo"));
    const QStringList listed = rowTexts(w->lstEvent, 0);
    EXPECT_EQ(listed, (QStringList{QString::number(key), QStringLiteral("Annual Meeting"), QStringLiteral("9:10 AM"),
                                   QStringLiteral("11:30 AM"), QStringLiteral("12/14/2025"),
                                   QStringLiteral("Gave the treasurer's 'report'")}));

    // Editing row 0 from the events menu must load the pick and every box back from the stored
    // row.
    choose(w->lstEvent, 0, w->mnuEventsOptions, "mnuEditEvent");
    EXPECT_TRUE(inEntryMode(w));
    EXPECT_EQ(picked(w), QStringLiteral("Annual Meeting"));
    EXPECT_EQ(w->txtEventActualTimeStarted->text(), QStringLiteral("9:10 AM"));
    EXPECT_EQ(w->txtEventActualTimeFinished->text(), QStringLiteral("11:30 AM"));
    EXPECT_EQ(w->txtEventActualDate->text(), QStringLiteral("12/14/2025"));
    EXPECT_EQ(w->txtEventComments->text(), QStringLiteral("Gave the treasurer's 'report'"));
    // Saving an unchanged edit keeps a single row and the same listing, and leaves the save
    // button's tag empty afterwards.
    click(w, "CmdEventSave");

    EXPECT_EQ(count(QStringLiteral("select count(*) from EventMemberInfo")), 1);
    EXPECT_EQ(rowTexts(w->lstEvent, 0), listed);
    EXPECT_TRUE(w->CmdEventSave->property("tag").toString().isEmpty());

    // An edit that changes the pick and a box updates the same row.
    choose(w->lstEvent, 0, w->mnuEventsOptions, "mnuEditEvent");
    pick(w, QStringLiteral("Spring Picnic"));
    // setText replaces the date rather than appending it, as keyClicks would.
    w->txtEventActualDate->setText(QStringLiteral("4/18/2026"));
    click(w, "CmdEventSave");
    EXPECT_EQ(count(QStringLiteral("select count(*) from EventMemberInfo")), 1);
    // The key is unchanged while the name is new, so the edit updated its row rather than
    // inserting one.
    EXPECT_EQ(rowTexts(w->lstEvent, 0).mid(0, 2), (QStringList{QString::number(key), QStringLiteral("Spring Picnic")}));
    EXPECT_EQ(env.scalar(QStringLiteral("select EventActualDate from EventMemberInfo")),
              QVariant(QStringLiteral("4/18/2026")));
    // No message at all may appear during the whole sequence.
    EXPECT_TRUE(env.desktop.messages.empty());
}

TEST_F(EventTab, CancelAfterEditEmptiesTheBoxesAndKeepsThePick)
{
    // The row is inserted directly, with a comment but no times or date.
    env.insert(QStringLiteral("EventMemberInfo"), {{QStringLiteral("MemberId"), memberId},
                                                   {QStringLiteral("EventName"), QStringLiteral("Spring Picnic")},
                                                   {QStringLiteral("EventComments"), QStringLiteral("dessert")}});
    DisplayMembers* w = open();
    choose(w->lstEvent, 0, w->mnuEventsOptions, "mnuEditEvent");
    EXPECT_EQ(w->txtEventComments->text(), QStringLiteral("dessert"));
    // Cancel leaves entry mode; the next assignment must start with empty boxes while the last
    // pick is kept.
    click(w, "cmdEventCancel");
    EXPECT_FALSE(inEntryMode(w));

    click(w, "butAssignEvent");
    EXPECT_TRUE(w->txtEventComments->text().isEmpty());
    EXPECT_EQ(picked(w), QStringLiteral("Spring Picnic"));
    click(w, "CmdEventSave");
    // Two Spring Picnic rows show that the later save inserted a new row rather than updating the
    // edited one, and only the original row holds the comment.
    EXPECT_EQ(count(QStringLiteral("select count(*) from EventMemberInfo where EventName = 'Spring Picnic'")), 2);
    EXPECT_EQ(count(QStringLiteral("select count(*) from EventMemberInfo where EventComments = 'dessert'")), 1);
}

TEST_F(EventTab, RenamingAnEventLeavesItsAssignmentsAsTheyWere)
{
    DisplayMembers* w = open();
    assign(w, QStringLiteral("Annual Meeting"));
    // The member window is closed before the event window edits the event, and it is opened again
    // afterwards to read the rows fresh.
    w->closeForm();
    settle();

    // The event is renamed in the event window, opened on it as the explorer opens it.
    auto* edit = new FrmAddEvent;
    edit->setCaption(QStringLiteral("Corvane Edit Event"));
    // The event window is aimed at the Annual Meeting row by its key, given as text.
    edit->EventId = QString::number(meeting);
    // The lookup answers "Annual Meeting" for EventName and an empty string for every other
    // column.
    edit->showStored([](const QString& column) {
        return column == QLatin1String("EventName") ? QStringLiteral("Annual Meeting") : QString();
    });
    edit->showChild();
    edit->txtEventName->setText(QStringLiteral("General Assembly"));
    edit->txtEventDescription->setPlainText(QStringLiteral("renamed"));
    QTest::mouseClick(edit->cmdSave, Qt::LeftButton);
    settle();
    // A fatal assert, since the checks that follow mean nothing unless the rename reached
    // EventInformation.
    ASSERT_EQ(env.scalar(QStringLiteral("select EventName from EventInformation where EventIdentification = %1")
                             .arg(meeting)),
              QVariant(QStringLiteral("General Assembly")));

    w = open();
    ASSERT_EQ(w->lstEvent->topLevelItemCount(), 1);
    // Column 1 still shows the old name: renaming an event does not touch the assignments stored
    // by name.
    EXPECT_EQ(w->lstEvent->topLevelItem(0)->text(1), QStringLiteral("Annual Meeting"));
    EXPECT_EQ(env.scalar(QStringLiteral("select EventName from EventMemberInfo")), QVariant(QStringLiteral("Annual Meeting")));
    // The old name is no longer offered; the edit still shows it and keeps it.
    choose(w->lstEvent, 0, w->mnuEventsOptions, "mnuEditEvent");
    // The old name is picked although no event has it any more, and saving it raises no message
    // and keeps it.
    EXPECT_EQ(picked(w), QStringLiteral("Annual Meeting"));
    click(w, "CmdEventSave");
    EXPECT_TRUE(env.desktop.messages.empty());
    EXPECT_EQ(env.scalar(QStringLiteral("select EventName from EventMemberInfo")), QVariant(QStringLiteral("Annual Meeting")));
}

TEST_F(EventTab, AnAssignedEventNoLongerOfferedIsShownAndKept)
{
    // The accented event is used by the case that stores its name in upper case.
    addEvent(QStringLiteral("\u00C9t\u00E9 Fest"), true);
    const struct {
        const char* stored;
        const char* shown; // the chosen entry's text
        bool offered;      // an event's name
    } cases[] = {
        {"Harvest Dance", "Harvest Dance", false}, // renamed or deleted since
        {"annual meeting", "Annual Meeting", true},
        {"Spring Picnic  ", "Spring Picnic", true},
        {"\u00C9T\u00C9 FEST", "\u00C9t\u00E9 Fest", true},
        {"Old Retreat", "Old Retreat", true},
    };
    // In each case the stored name differs from an event's name only in letter case, trailing
    // blanks or accented case, or matches no event at all; shown is the entry the edit must pick.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        // Each case starts with no assignments, so row 0 and the single-value queries read that
        // case's row alone.
        env.exec(QStringLiteral("delete from EventMemberInfo"));
        env.insert(QStringLiteral("EventMemberInfo"), {{QStringLiteral("MemberId"), memberId},
                                                       {QStringLiteral("EventName"), QString::fromUtf8(c.stored)},
                                                       {QStringLiteral("EventComments"), QStringLiteral("came late")}});
        DisplayMembers* w = open();
        // The count is taken before the edit, so it can be checked afterwards that no extra entry
        // for an unmatched name remains.
        const int events = w->lstEventSelect->count();
        choose(w->lstEvent, 0, w->mnuEventsOptions, "mnuEditEvent");
        EXPECT_EQ(picked(w), QString::fromUtf8(c.shown));
        w->txtEventComments->setText(QStringLiteral("left early"));
        click(w, "CmdEventSave");

        EXPECT_TRUE(env.desktop.messages.empty());
        // Saving without a new pick keeps the stored spelling exactly, for example "Spring Picnic
        // " with its two trailing blanks, though the entry picked reads "Spring Picnic".
        EXPECT_EQ(env.scalar(QStringLiteral("select EventName from EventMemberInfo")), QVariant(QString::fromUtf8(c.stored)));
        EXPECT_EQ(env.scalar(QStringLiteral("select EventComments from EventMemberInfo")), QVariant(QStringLiteral("left early")));
        // A name no event has was offered for that row only; an event's
        // name stays picked for the next assignment.
        EXPECT_EQ(w->lstEventSelect->count(), events);
        click(w, "butAssignEvent");
        // After the save, a new assignment keeps the pick when it was an event's entry; in the
        // Harvest Dance case it starts with no pick.
        EXPECT_EQ(picked(w), c.offered ? QString::fromUtf8(c.shown) : QString());
        click(w, "cmdEventCancel");

        // Another event picked is stored by its own name.
        choose(w->lstEvent, 0, w->mnuEventsOptions, "mnuEditEvent");
        // The other pick is always different from the current name: Spring Picnic when the row
        // shows Old Retreat, Old Retreat otherwise.
        const QString another = QString::fromLatin1(c.shown == std::string("Old Retreat") ? "Spring Picnic" : "Old Retreat");
        pick(w, another);
        click(w, "CmdEventSave");
        EXPECT_EQ(env.scalar(QStringLiteral("select EventName from EventMemberInfo")), QVariant(another));
        // Each case closes its window, so the next open reads that case's new row.
        w->closeForm();
        settle();
    }
}

// Assigning an event that another program deleted or renamed while the
// window was open, or picking it in an edit.
TEST_F(EventTab, AnEventGoneMeanwhileIsNotAssignedAndThePickListIsReadAgain)
{
    // In each case Gala is picked, in a new assignment or in an edit, and then deleted or renamed
    // by SQL before the save.
    const struct {
        const char* what;
        const char* edited; // the name the edited row holds; none: a new assignment
        const char* meanwhile;
        const char* renamed; // the event's name afterwards; none: deleted
    } cases[] = {
        {"a new assignment, the event deleted", nullptr, "delete from EventInformation where EventName = 'Gala'", nullptr},
        {"a new assignment, the event renamed", nullptr,
         "update EventInformation set EventName = 'Winter Gala' where EventName = 'Gala'", "Winter Gala"},
        {"an edit, the event deleted", "Spring Picnic", "delete from EventInformation where EventName = 'Gala'", nullptr},
        // The row's own name, which no event has, is still offered.
        {"an edit of a row no event names, the event renamed", "Harvest Dance",
         "update EventInformation set EventName = 'Winter Gala' where EventName = 'Gala'", "Winter Gala"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        env.exec(QStringLiteral("delete from EventMemberInfo"));
        // The pattern matches both Gala and Winter Gala left by an earlier case, so every case
        // starts with exactly one event named Gala.
        env.exec(QStringLiteral("delete from EventInformation where EventName like '%Gala'"));
        addEvent(QStringLiteral("Gala"), true);
        if (c.edited)
            env.insert(QStringLiteral("EventMemberInfo"), {{QStringLiteral("MemberId"), memberId},
                                                           {QStringLiteral("EventName"), QString::fromUtf8(c.edited)},
                                                           {QStringLiteral("EventComments"), QStringLiteral("dessert")}});
        DisplayMembers* w = open();
        if (c.edited) {
            choose(w->lstEvent, 0, w->mnuEventsOptions, "mnuEditEvent");
            // The loaded comment is cleared, so the keyClicks below leave just the new text
            // instead of appending to "dessert".
            w->txtEventComments->clear();
        } else {
            click(w, "butAssignEvent");
        }
        // The tag is read before the refused save, so it can be checked that the refusal leaves it
        // as it was.
        const QString editKey = w->CmdEventSave->property("tag").toString();
        pick(w, QStringLiteral("Gala"));
        QTest::keyClicks(w->txtEventComments, QStringLiteral("came late"));
        w->txtEventActualDate->setText(QStringLiteral("12/14/2025"));
        // The change comes after the pick and the typing, so the window still offers Gala when the
        // save is clicked.
        env.exec(QString::fromUtf8(c.meanwhile));
        // Earlier messages are dropped, so only the one from this save is counted.
        env.desktop.messages.clear();
        click(w, "CmdEventSave");

        EXPECT_EQ(env.desktop.messages.size(), 1u);
        EXPECT_EQ(env.desktop.lastMessage().text,
                  QStringLiteral("The event \"Gala\" was not found in the database, so nothing was saved."));
        EXPECT_EQ(env.desktop.lastMessage().title, QStringLiteral("Corvane"));
        EXPECT_EQ(env.desktop.lastMessage().icon, platform::Icon::Warning);
        // Nothing is written.
        if (c.edited) {
            EXPECT_EQ(count(QStringLiteral("select count(*) from EventMemberInfo")), 1);
            // coalesce turns the null date into an empty string; without it the whole
            // concatenation would be null, whereas an untouched row reads, for example, "Spring
            // Picnic/dessert/".
            EXPECT_EQ(env.scalar(QStringLiteral("select EventName || '/' || EventComments || '/' || "
                                                "coalesce(EventActualDate, '') from EventMemberInfo")),
                      QVariant(QString::fromUtf8(c.edited) + QStringLiteral("/dessert/")));
        } else {
            EXPECT_EQ(count(QStringLiteral("select count(*) from EventMemberInfo")), 0);
        }
        // The window stays as it was, with what was typed.
        EXPECT_TRUE(inEntryMode(w));
        EXPECT_EQ(w->txtEventComments->text(), QStringLiteral("came late"));
        EXPECT_EQ(w->txtEventActualDate->text(), QStringLiteral("12/14/2025"));
        EXPECT_EQ(w->CmdEventSave->property("tag").toString(), editKey);
        // The pick-list offers the events there are now, and the edited
        // row's own name where no event has it; the gone name is not picked.
        QStringList expected = eventNames();
        // Harvest Dance is no event's name, so it is expected at the end of the list; Spring
        // Picnic is already among the events.
        if (c.edited && !expected.contains(QString::fromUtf8(c.edited))) expected << QString::fromUtf8(c.edited);
        EXPECT_EQ(offered(w), expected);
        EXPECT_FALSE(offered(w).contains(QStringLiteral("Gala")));
        if (c.renamed) {
            EXPECT_TRUE(offered(w).contains(QString::fromUtf8(c.renamed)));
        }
        // After the pick-list is read again, no entry is picked, so a second click on save cannot
        // store the gone name.
        EXPECT_EQ(picked(w), QString());

        // Another pick saves what was typed, into the row being edited.
        pick(w, QStringLiteral("Old Retreat"));
        click(w, "CmdEventSave");
        EXPECT_FALSE(inEntryMode(w));
        // A single row in both kinds of case: the edit updates its row, and the new assignment
        // inserts one.
        EXPECT_EQ(count(QStringLiteral("select count(*) from EventMemberInfo")), 1);
        // The date and comment typed before the refusal are the ones saved.
        EXPECT_EQ(env.scalar(QStringLiteral("select EventName || '/' || EventComments || '/' || EventActualDate "
                                            "from EventMemberInfo")),
                  QVariant(QStringLiteral("Old Retreat/came late/12/14/2025")));
        w->closeForm();
        settle();
    }
}

// What must still save: the event renamed meanwhile in letter case only
// (accented letters too), and an edit that keeps the row's name although
// its event is gone.
TEST_F(EventTab, AnEventStillThereInAnotherCaseOrANameKeptIsSaved)
{
    const struct {
        const char* what;
        bool edit;
        const char* meanwhile;
        const char* pickedName; // none: the edit keeps the row's name
        const char* stored;     // the name stored afterwards
    } cases[] = {
        {"a new assignment, the event's letter case changed", false,
         "update EventInformation set EventName = '\u00C9T\u00C9 FEST' where EventName = '\u00C9t\u00E9 Fest'",
         "\u00C9t\u00E9 Fest", "\u00C9t\u00E9 Fest"},
        {"an edit picking it, the event's letter case changed", true,
         "update EventInformation set EventName = '\u00C9T\u00C9 FEST' where EventName = '\u00C9t\u00E9 Fest'",
         "\u00C9t\u00E9 Fest", "\u00C9t\u00E9 Fest"},
        {"an edit keeping the name, the event deleted", true,
         "delete from EventInformation where EventName = 'Spring Picnic'", nullptr, "Spring Picnic"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        env.exec(QStringLiteral("delete from EventMemberInfo"));
        // Both spellings of the accented name are removed, since an earlier case leaves the
        // upper-case one behind.
        env.exec(QStringLiteral("delete from EventInformation where EventName in ('Spring Picnic', "
                                "'\u00C9t\u00E9 Fest', '\u00C9T\u00C9 FEST')"));
        addEvent(QStringLiteral("Spring Picnic"), true);
        addEvent(QStringLiteral("\u00C9t\u00E9 Fest"), true);
        if (c.edit)
            env.insert(QStringLiteral("EventMemberInfo"), {{QStringLiteral("MemberId"), memberId},
                                                           {QStringLiteral("EventName"), QStringLiteral("Spring Picnic")},
                                                           {QStringLiteral("EventComments"), QStringLiteral("dessert")}});
        DisplayMembers* w = open();
        if (c.edit) {
            choose(w->lstEvent, 0, w->mnuEventsOptions, "mnuEditEvent");
        } else {
            click(w, "butAssignEvent");
        }
        // With no name to pick, the edit keeps the pick loaded from the row, Spring Picnic, which
        // the third case then deletes.
        if (c.pickedName) pick(w, QString::fromUtf8(c.pickedName));
        w->txtEventComments->setText(QStringLiteral("came late"));
        env.exec(QString::fromUtf8(c.meanwhile));
        env.desktop.messages.clear();
        click(w, "CmdEventSave");

        EXPECT_TRUE(env.desktop.messages.empty());
        EXPECT_FALSE(inEntryMode(w));
        EXPECT_EQ(count(QStringLiteral("select count(*) from EventMemberInfo")), 1);
        // The stored name is the entry's text as it was picked, not the new upper-case spelling
        // now in EventInformation.
        EXPECT_EQ(env.scalar(QStringLiteral("select EventName || '/' || EventComments from EventMemberInfo")),
                  QVariant(QString::fromUtf8(c.stored) + QStringLiteral("/came late")));
        w->closeForm();
        settle();
    }
}

// Events whose names differ only in letter case or trailing blanks are one
// name: the member window's pick-list and the note window's types offer it
// once, as first stored.
TEST_F(EventTab, EachEventNameIsOfferedOnceInThePickLists)
{
    // The added names repeat existing ones up to letter case or trailing blanks; GALA is stored
    // inactive, and "Spring Picnic  " repeats the event seeded in SetUp.
    addEvent(QStringLiteral("Gala"), true);
    addEvent(QStringLiteral("gala "), true);
    addEvent(QStringLiteral("GALA"), false);
    addEvent(QStringLiteral("Spring Picnic  "), true);
    addEvent(QStringLiteral("\u00C9T\u00C9 FEST"), true);
    addEvent(QStringLiteral("\u00E9t\u00E9 fest"), true);

    DisplayMembers* w = open();
    // Each group shows the spelling stored first: Gala, and the upper-case accented name, because
    // it was inserted before the lower-case one.
    EXPECT_EQ(offered(w), (QStringList{"Annual Meeting", "Old Retreat", "Spring Picnic", "Gala",
                                       "\u00C9T\u00C9 FEST"}));

    // The toolbar's Phone button opens the note window, whose event types are then read.
    MDIBaseForm::existingInstance()->Toolbar1_ButtonClick(QStringLiteral("Phone"));
    settle();
    const QList<frmMeeting*> notes = childWindows<frmMeeting>();
    ASSERT_EQ(notes.size(), 1);
    QStringList types;
    for (int i = 0; i < notes.first()->lstEventType->count(); ++i) types << notes.first()->lstEventType->item(i)->text();
    // Old Retreat, which is stored inactive, is missing here although the member pick-list offers
    // it.
    EXPECT_EQ(types, (QStringList{"Annual Meeting", "Spring Picnic", "Gala", "\u00C9T\u00C9 FEST"}));
}

// The name of a row being edited that no event had is offered as an entry
// of its own; when the pick-list is read again after an event took that
// name, the event's entry alone offers it.
TEST_F(EventTab, ARowsOwnNameIsOfferedOnceWhenAnEventTakesIt)
{
    addEvent(QStringLiteral("Gala"), true);
    env.insert(QStringLiteral("EventMemberInfo"), {{QStringLiteral("MemberId"), memberId},
                                                   {QStringLiteral("EventName"), QStringLiteral("harvest dance")}});
    DisplayMembers* w = open();
    choose(w->lstEvent, 0, w->mnuEventsOptions, "mnuEditEvent");
    // The row's lower-case name matches no event, so the edit picks the entry it added for that
    // name.
    EXPECT_EQ(picked(w), QStringLiteral("harvest dance"));
    pick(w, QStringLiteral("Gala"));
    // Another program renames the event picked to the row's name.
    env.exec(QStringLiteral("update EventInformation set EventName = 'Harvest Dance' where EventName = 'Gala'"));
    click(w, "CmdEventSave");
    ASSERT_EQ(env.desktop.messages.size(), 1u);
    EXPECT_EQ(env.desktop.lastMessage().text,
              QStringLiteral("The event \"Gala\" was not found in the database, so nothing was saved."));
    // After the reload, the event's entry alone offers the name, in the event's spelling; the
    // row's lower-case entry is gone.
    EXPECT_EQ(offered(w), (QStringList{"Annual Meeting", "Old Retreat", "Spring Picnic", "Harvest Dance"}));
    EXPECT_EQ(picked(w), QString());

    pick(w, QStringLiteral("Harvest Dance"));
    click(w, "CmdEventSave");
    EXPECT_FALSE(inEntryMode(w));
    // The saved name takes the event's spelling, replacing the row's lower-case one.
    EXPECT_EQ(env.scalar(QStringLiteral("select EventName from EventMemberInfo")), QVariant(QStringLiteral("Harvest Dance")));
}

} // namespace
