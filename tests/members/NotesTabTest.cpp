/*
 * Checks the member window's Notes tab: how its list of a member's meeting notes is laid out and
 * filled, how a note saved in the note window reaches the list, and how notes are opened and
 * deleted. Each test stores notes straight into MeetingInfo through the fixture's environment,
 * then opens the member window on the Notes tab and drives the list with mouse clicks and menu
 * choices. Answers to confirmation boxes are scripted ahead, and every message shown is recorded,
 * so a test can check both the wording and what the table holds afterwards.
 */
#include "common/Controls.h"
#include "core/MDIBaseForm.h"
#include "db/DateTime.h"
#include "members/frmMeeting.h"
#include "platform/Platform.h"
#include "tests/members/ListTabFixture.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>

using namespace testing_support;

namespace {

// Adds note rows and a note count to the list-tab fixture; memberId, env and the window helpers
// come from that base.
class NotesTab : public ListTabTest {
protected:
    DisplayMembers* open() { return openWindow(memberId, QStringLiteral("Notes")); }

    // A stored note; times are texts as the note window writes them.
    qint64 addNote(qint64 member, const QString& subject, const QVariant& date, const QVariant& start,
                   const QVariant& end)
    {
        // Every note gets the same type and category, and its notes text is the subject plus "
        // notes", so all of a row's columns can be predicted from the subject alone. A null
        // QVariant leaves the date or a time unset, which later tests use for notes without a
        // start time or without a date.
        return env.insert(QStringLiteral("MeetingInfo"), {{QStringLiteral("MemberId"), member},
                                                          {QStringLiteral("MeetingDate"), date},
                                                          {QStringLiteral("MeetingType"), QStringLiteral("Phone Call")},
                                                          {QStringLiteral("MeetingCatagory"), QStringLiteral("General")},
                                                          {QStringLiteral("MeetingSubject"), subject},
                                                          {QStringLiteral("MeetingNotes"), subject + QStringLiteral(" notes")},
                                                          {QStringLiteral("MeetingStartTime"), start},
                                                          {QStringLiteral("MeetingEndTime"), end}});
    }

    // Counts every MeetingInfo row, of any member, so it measures exactly what a save or a delete
    // wrote.
    qint64 notes() { return count(QStringLiteral("select count(*) from MeetingInfo")); }
};

TEST_F(NotesTab, AMemberWithoutNotesShowsTheEightHeadersAndNoMenu)
{
    DisplayMembers* w = open();
    QTreeWidget* list = w->lstPhoneNotes;
    ASSERT_EQ(list->columnCount(), 8);
    const QStringList headers = {"Date",    "Type",     "Start Time", "End Time", "Duration (HH:MM:SS)",
                                 "Purpose", "Category", "Notes"};
    // Widths are given in twips; the list holds them in pixels, so 1500 twips must come out as
    // twipsToPixels(1500), 100 pixels at fifteen twips a pixel.
    const int widths[] = {1500, 2500, 1500, 1500, 2200, 1500, 1500, 1500};
    for (int c = 0; c < 8; ++c) {
        EXPECT_EQ(list->headerItem()->text(c), headers[c]);
        EXPECT_EQ(list->columnWidth(c), platform::twipsToPixels(widths[c])) << c;
    }
    EXPECT_EQ(list->topLevelItemCount(), 0);
    EXPECT_TRUE(list->isVisible());
    EXPECT_EQ(w->Command1->text(), QStringLiteral("Refresh"));
    EXPECT_EQ(w->butAddPhoneNotes->text(), QStringLiteral("Add Notes"));

    // A right click on an empty list must not pop up the notes menu.
    QTest::mouseClick(list->viewport(), Qt::RightButton, {}, QPoint(20, 10));
    settle();
    EXPECT_FALSE(w->MnuMeetingNotesOptions->isVisible());
    // Even unshown, the menu's visible actions are checked: Delete Note must be the only one.
    QStringList shown;
    for (QAction* a : w->MnuMeetingNotesOptions->actions())
        if (a->isVisible()) shown << a->text();
    EXPECT_EQ(shown, QStringList{"Delete Note"});
}

TEST_F(NotesTab, RowsShowTheMembersNotesWithTheirDurations)
{
    struct Case {
        QTime start;
        QTime end;
        const char* duration;
    };
    // Each case gives a start, an end and the duration text the list must show for them. When the
    // end comes before the start, as in the last two cases, the parts come out negative: 23:00:00
    // to 1:00:00 gives -22:00:00.
    const Case cases[] = {
        {QTime(10, 0, 50), QTime(10, 1, 10), "00:01:20"},
        {QTime(10, 0, 0), QTime(10, 1, 10), "00:01:10"},
        {QTime(9, 15, 0), QTime(11, 47, 30), "02:32:30"},
        {QTime(9, 0, 0), QTime(9, 0, 0), "00:00:00"},
        {QTime(8, 0, 0), QTime(10, 5, 5), "02:05:05"},
        {QTime(23, 0, 0), QTime(1, 0, 0), "-22:00:00"},
        {QTime(23, 30, 20), QTime(1, 0, 10), "-22:-30:-10"},
    };
    const QDate day(2026, 12, 1);
    // A case's duration text is also stored as its subject, so the Purpose and Notes columns can
    // be checked against it.
    for (const Case& c : cases)
        addNote(memberId, QString::fromLatin1(c.duration), day, QDateTime(db::timeOnlyDate(), c.start),
                QDateTime(db::timeOnlyDate(), c.end));
    // A note of another member, one filed under a client record, a note
    // without start time and one without date.
    const qint64 other = env.insert(QStringLiteral("MemberInformation"), {{QStringLiteral("LastName"), QStringLiteral("Other")}});
    // A note of another member, which must not be listed.
    addNote(other, QStringLiteral("not mine"), day, QStringLiteral("9:00"), QStringLiteral("9:30"));
    // A row filed under a client record, with no MemberId, which must not be listed either.
    env.insert(QStringLiteral("MeetingInfo"),
               {{QStringLiteral("PersonalInformationId"), 1}, {QStringLiteral("MeetingSubject"), QStringLiteral("client")}});
    // Its id is kept to check the row's tag.
    const qint64 noStart = addNote(memberId, QStringLiteral("no start"), day, QVariant(), QStringLiteral("9:30"));
    addNote(memberId, QStringLiteral("no date"), QVariant(), QStringLiteral("9:00"), QStringLiteral("9:30"));

    DisplayMembers* w = open();
    QTreeWidget* list = w->lstPhoneNotes;
    // The seven cases plus the no-start and no-date notes; the other member's note and the
    // client's note stay out. The rows are read below in the order the notes were stored.
    ASSERT_EQ(list->topLevelItemCount(), int(std::size(cases)) + 2);
    for (int i = 0; i < int(std::size(cases)); ++i) {
        SCOPED_TRACE(cases[i].duration);
        const QStringList cells = rowTexts(list, i);
        // The date is shown month/day/year without leading zeros.
        EXPECT_EQ(cells[0], QStringLiteral("12/1/2026"));
        EXPECT_EQ(cells[1], QStringLiteral("Phone Call"));
        // Times are shown through db::longTimeText, the long form with seconds and AM/PM seen in
        // the later rows.
        EXPECT_EQ(cells[2], db::longTimeText(cases[i].start));
        EXPECT_EQ(cells[3], db::longTimeText(cases[i].end));
        EXPECT_EQ(cells[4], QString::fromLatin1(cases[i].duration));
        EXPECT_EQ(cells[5], QString::fromLatin1(cases[i].duration));
        EXPECT_EQ(cells[6], QStringLiteral("General"));
        EXPECT_EQ(cells[7], QString::fromLatin1(cases[i].duration) + QStringLiteral(" notes"));
    }
    const int last = int(std::size(cases));
    // Without a start time the start and duration cells are blank, while the end still shows.
    EXPECT_EQ(rowTexts(list, last),
              (QStringList{"12/1/2026", "Phone Call", "", "9:30:00 AM", "", "no start", "General", "no start notes"}));
    // The row's tag carries the note's id as text.
    EXPECT_EQ(common::controls::rowTag(list->topLevelItem(last)), QString::number(noStart));
    EXPECT_EQ(rowTexts(list, last + 1),
              (QStringList{"", "Phone Call", "9:00:00 AM", "9:30:00 AM", "00:30:00", "no date", "General", "no date notes"}));
    // A note without a date gets no tag; the last test shows such a row cannot be deleted from the
    // list.
    EXPECT_TRUE(common::controls::rowTag(list->topLevelItem(last + 1)).isEmpty());
    // Loading shows no message, even for the incomplete rows.
    EXPECT_TRUE(env.desktop.messages.empty());
}

TEST_F(NotesTab, ASavedNoteShowsAfterRefreshAndOpensInViewMode)
{
    DisplayMembers* w = open();
    // Add Notes opens exactly one note window as an MDI child.
    click(w, "butAddPhoneNotes");
    QList<frmMeeting*> windows = childWindows<frmMeeting>();
    ASSERT_EQ(windows.size(), 1);
    frmMeeting* note = windows.first();
    QTest::keyClicks(note->txtEventPurpose, QStringLiteral("Renewal"));
    note->txtEventNotes->setPlainText(QStringLiteral("Pays Friday"));
    // The scripted clock sets the time the save stamps: the date 12/14/2026 and the end time
    // 9:47:30 AM in the row below.
    env.desktop.clock = QDateTime(QDate(2026, 12, 14), QTime(9, 47, 30));
    click(note, "cmdSave");
    ASSERT_EQ(notes(), 1);
    // The member's window is the active one again, not the explorer behind it.
    ASSERT_TRUE(MDIBaseForm::existingInstance()->mdiArea()->activeSubWindow());
    EXPECT_EQ(MDIBaseForm::existingInstance()->mdiArea()->activeSubWindow()->widget(), w);

    // The list does not reload by itself after a save; only Refresh (Command1) brings the new note
    // in.
    EXPECT_EQ(w->lstPhoneNotes->topLevelItemCount(), 0);
    click(w, "Command1");
    ASSERT_EQ(w->lstPhoneNotes->topLevelItemCount(), 1);
    // The duration 00:42:30 is the span from 9:05:00 to 9:47:30.
    EXPECT_EQ(rowTexts(w->lstPhoneNotes, 0), (QStringList{"12/14/2026", "", "9:05:00 AM", "9:47:30 AM", "00:42:30",
                                                          "Renewal", "General", "Pays Friday"}));

    QTreeWidgetItem* row = w->lstPhoneNotes->topLevelItem(0);
    const QPoint at = w->lstPhoneNotes->visualItemRect(row).center();
    // A single click first makes the row current, so the double click that follows opens that
    // note.
    QTest::mouseClick(w->lstPhoneNotes->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(w->lstPhoneNotes->viewport(), Qt::LeftButton, {}, at);
    settle();
    windows = childWindows<frmMeeting>();
    ASSERT_EQ(windows.size(), 1);
    frmMeeting* view = windows.first();
    EXPECT_EQ(view->windowTitle(), QStringLiteral("Corvane View Event"));
    // AddView false marks the window as showing a stored note rather than adding one.
    EXPECT_FALSE(view->AddView);
    EXPECT_EQ(view->MemberId, QString::number(memberId));
    EXPECT_EQ(view->txtEventDate->text(), QStringLiteral("12/14/2026"));
    EXPECT_EQ(view->txtEventStartTime->text(), QStringLiteral("9:05:00 AM"));
    EXPECT_EQ(view->txtEventEndTime->text(), QStringLiteral("9:47:30 AM"));
    EXPECT_EQ(view->txtEventPurpose->text(), QStringLiteral("Renewal"));
    EXPECT_EQ(view->txtEventNotes->toPlainText(), QStringLiteral("Pays Friday"));
    // In view mode the save button is disabled and the fields are read-only.
    EXPECT_FALSE(view->cmdSave->isEnabled());
    EXPECT_TRUE(view->txtEventPurpose->isReadOnly());
}

TEST_F(NotesTab, DeleteAsksAndRemovesTheNoteOnlyOnYes)
{
    const QDate day(2026, 12, 1);
    addNote(memberId, QStringLiteral("first"), day, QStringLiteral("9:00"), QStringLiteral("9:10"));
    const qint64 second = addNote(memberId, QStringLiteral("second"), day, QStringLiteral("9:00"), QStringLiteral("9:10"));
    DisplayMembers* w = open();
    ASSERT_EQ(w->lstPhoneNotes->topLevelItemCount(), 2);

    // The first attempt is answered No: the confirmation shows and nothing is deleted.
    env.desktop.answers = {platform::Answer::No};
    // Row 1 is the note "second", the one picked for deletion.
    choose(w->lstPhoneNotes, 1, w->MnuMeetingNotesOptions, "mnuDeleteNote");
    ASSERT_EQ(env.desktop.messages.size(), 1u);
    EXPECT_EQ(env.desktop.messages[0].text,
              QStringLiteral("Warning you are about to delete the selected note\r\nDo you want to continue"));
    EXPECT_EQ(env.desktop.messages[0].title, QStringLiteral("Corvane Solo"));
    EXPECT_EQ(env.desktop.messages[0].buttons, platform::Buttons::YesNo);
    // The confirmation carries Yes/No buttons and no icon.
    EXPECT_EQ(env.desktop.messages[0].icon, platform::Icon::None);
    EXPECT_EQ(notes(), 2);
    EXPECT_EQ(w->lstPhoneNotes->topLevelItemCount(), 2);

    env.desktop.messages.clear();
    env.desktop.answers = {platform::Answer::Yes};
    // The list is reloaded before "Note deleted" shows.
    int rowsWhenTold = -1;
    // onMessage runs as each message is shown, so it can read the list's row count at that moment.
    env.desktop.onMessage = [&](const platform::ScriptedDesktop::Shown& shown) {
        if (shown.text == QLatin1String("Note deleted")) rowsWhenTold = w->lstPhoneNotes->topLevelItemCount();
    };
    choose(w->lstPhoneNotes, 1, w->MnuMeetingNotesOptions, "mnuDeleteNote");
    ASSERT_EQ(env.desktop.messages.size(), 2u);
    EXPECT_EQ(env.desktop.messages[1].text, QStringLiteral("Note deleted"));
    EXPECT_EQ(env.desktop.messages[1].icon, platform::Icon::Information);
    EXPECT_EQ(env.desktop.messages[1].title, QStringLiteral("Corvane Solo"));
    // One row at the time "Note deleted" appeared shows the list was reloaded before the message.
    EXPECT_EQ(rowsWhenTold, 1);
    EXPECT_EQ(notes(), 1);
    // The row removed is the one chosen, so "first" is what the list keeps.
    EXPECT_EQ(count(QStringLiteral("select count(*) from MeetingInfo where MeetingId = %1").arg(second)), 0);
    EXPECT_EQ(rowTexts(w->lstPhoneNotes, 0)[5], QStringLiteral("first"));
}

TEST_F(NotesTab, ANoteWithoutADateIsListedButCannotBeDeletedFromTheList)
{
    // A single note, stored without a date.
    addNote(memberId, QStringLiteral("no date"), QVariant(), QStringLiteral("9:00"), QStringLiteral("9:30"));
    DisplayMembers* w = open();
    env.desktop.answers = {platform::Answer::Yes};
    // Yes is scripted ahead; the single message recorded is the refusal, so no confirmation was
    // asked.
    choose(w->lstPhoneNotes, 0, w->MnuMeetingNotesOptions, "mnuDeleteNote");
    ASSERT_EQ(env.desktop.messages.size(), 1u);
    EXPECT_EQ(env.desktop.lastMessage().text,
              QStringLiteral("This note was saved without a date and cannot be deleted from this list."));
    // Both the table and the list keep the note.
    EXPECT_EQ(notes(), 1);
    EXPECT_EQ(w->lstPhoneNotes->topLevelItemCount(), 1);
}

} // namespace
