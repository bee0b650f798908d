/*
 * Tests the note window (frmMeeting) and the client picker (frmSelectClient) by driving their
 * buttons by object name and checking what each action leaves behind. The NoteWindow fixture
 * builds on ListTabTest's data and adds event types and a deactivated category. It offers helpers
 * that open a note from the toolbar or from a member's Notes tab, type into it, and read back the
 * MeetingInfo table and the single message the scripted desktop showed. Tests set the scripted
 * clock before an action so the dates and times it stamps can be predicted. PrintedPages renders a
 * captured print job to a PDF and reads it back letter by letter to check line order, spacing and
 * paging.
 */
#include "common/Controls.h"
#include "core/MDIBaseForm.h"
#include "members/frmMeeting.h"
#include "members/frmSelectClient.h"
#include "tests/members/ListTabFixture.h"
#include "tests/support/Layout.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QRegularExpression>
#include <QtPdf/QPdfDocument>
#include <QtPdf/QPdfSelection>

using namespace testing_support;
using common::controls::selectedText;

namespace {

// Every test starts from the rows SetUp adds on top of ListTabTest's data, so the list contents
// and row positions asserted below depend on that setup.
class NoteWindow : public ListTabTest {
protected:
    void SetUp() override
    {
        // The base fixture's setup runs first, and the rows below are added on top of what it
        // prepared.
        ListTabTest::SetUp();
        // Adds three event types with the middle one inactive. The first test expects the active
        // list to be "Annual Meeting", "Phone Call", so inactive types are left out of the list.
        env.insert(QStringLiteral("EventInformation"), {{QStringLiteral("EventName"), QStringLiteral("Annual Meeting")}});
        env.insert(QStringLiteral("EventInformation"),
                   {{QStringLiteral("EventName"), QStringLiteral("Old Retreat")}, {QStringLiteral("Active"), false}});
        env.insert(QStringLiteral("EventInformation"), {{QStringLiteral("EventName"), QStringLiteral("Phone Call")}});
        // Deactivates one category, so the category list in the first test has five entries
        // without it.
        env.exec(QStringLiteral("UPDATE CategoryInfo SET CategoryActive = No WHERE CategoryName = 'Membership'"));
    }

    // The note window that the toolbar's "Phone" opens.
    frmMeeting* openFromToolbar()
    {
        // Presses the main window's Phone toolbar button as a user would. settle() lets the new
        // child window appear before the lookup.
        MDIBaseForm::existingInstance()->Toolbar1_ButtonClick(QStringLiteral("Phone"));
        settle();
        const QList<frmMeeting*> notes = childWindows<frmMeeting>();
        // Returns the last note window listed, or nullptr when none opened, so callers can
        // ASSERT_TRUE instead of dereferencing an empty list.
        return notes.isEmpty() ? nullptr : notes.last();
    }

    // The note window that the member's "Add Notes" opens.
    frmMeeting* openForMember()
    {
        // Opens the fixture member's window on its Notes tab, where the button that adds notes
        // lives.
        DisplayMembers* w = openWindow(memberId, QStringLiteral("Notes"));
        click(w, "butAddPhoneNotes");
        const QList<frmMeeting*> notes = childWindows<frmMeeting>();
        return notes.isEmpty() ? nullptr : notes.last();
    }

    // Collects item texts in row order so a whole list can be compared in one assertion; an empty
    // widget gives an empty list.
    static QStringList entries(const QListWidget* list)
    {
        QStringList out;
        for (int i = 0; i < list->count(); ++i) out << list->item(i)->text();
        return out;
    }

    // The title goes through real key events. The notes are inserted in one call at the cursor, so
    // newlines and quotes reach the box unchanged.
    void type(frmMeeting* note, const QString& title, const QString& text)
    {
        QTest::keyClicks(note->txtEventPurpose, title);
        note->txtEventNotes->insertPlainText(text);
    }

    // The one message shown: its text, title, icon and OK button.
    void expectMessage(const QString& text, const QString& title, platform::Icon icon)
    {
        // Exactly one message must have been shown. On failure the texts of all shown messages are
        // printed, joined by '|', to reveal what appeared instead.
        ASSERT_EQ(env.desktop.messages.size(), 1u) << env.desktop.messageTexts().join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(env.desktop.lastMessage().text, text);
        EXPECT_EQ(env.desktop.lastMessage().title, title);
        EXPECT_EQ(env.desktop.lastMessage().icon, icon);
        // Every message checked here is expected to offer only an OK button.
        EXPECT_EQ(env.desktop.lastMessage().buttons, platform::Buttons::Ok);
    }

    qint64 notes() { return count(QStringLiteral("select count(*) from MeetingInfo")); }
    // Reads a column with no WHERE clause, so the value only makes sense while the table holds one
    // row; callers assert notes() == 1 first.
    QVariant stored(const QString& column)
    {
        return env.scalar(QStringLiteral("select %1 from MeetingInfo").arg(column));
    }

    // Returns the new row's id. The middle name is a QVariant so a null can be stored, which the
    // picker later shows as two spaces between last and first name ("Doe  Cy").
    qint64 addClient(const QString& first, const QVariant& middle, const QString& last)
    {
        return env.insert(QStringLiteral("Personal Information"),
                          {{QStringLiteral("First Name"), first},
                           {QStringLiteral("Middle Name"), middle},
                           {QStringLiteral("Last Name"), last}});
    }
};

// A toolbar note has no member. It lists only active items, selects each list's first row, and
// takes its date and start time from the scripted clock.
TEST_F(NoteWindow, PhoneOpensAnAddModeNoteWithActiveListsTodayAndTheCurrentTime)
{
    frmMeeting* note = openFromToolbar();
    ASSERT_TRUE(note);
    EXPECT_TRUE(note->AddView);
    EXPECT_EQ(note->windowTitle(), QStringLiteral("Corvane Note"));
    EXPECT_TRUE(note->MemberId.isEmpty());
    EXPECT_EQ(entries(note->lstEventType), (QStringList{"Annual Meeting", "Phone Call"}));
    EXPECT_EQ(entries(note->lstCategory),
              (QStringList{"General", "Contribution", "Event", "Complaint", "Follow-up"}));
    EXPECT_EQ(selectedText(note->lstEventType), QStringLiteral("Annual Meeting"));
    EXPECT_EQ(selectedText(note->lstCategory), QStringLiteral("General"));
    // The date is expected in month/day/year form with no leading zeros.
    EXPECT_EQ(note->txtEventDate->text(), QStringLiteral("12/14/2026"));
    // The start time is expected as a 12-hour time with seconds and an AM/PM marker.
    EXPECT_EQ(note->txtEventStartTime->text(), QStringLiteral("9:05:00 AM"));
    for (QLineEdit* empty : {note->txtEventPurpose, note->txtEventEndTime}) EXPECT_TRUE(empty->text().isEmpty());
    for (QPushButton* b : {note->cmdSave, note->cmdClear, note->cmdStartTime, note->cmdEndTime, note->cmdPrint})
        EXPECT_TRUE(b->isEnabled());
    // Opening the window must not show any message.
    EXPECT_TRUE(env.desktop.messages.empty());
}

// Save validates the start time before the title and refuses to save while either is blank.
TEST_F(NoteWindow, SaveChecksTheStartTimeFirstThenTheTitle)
{
    struct Case {
        const char* start;
        const char* title;
        const char* message;
    };
    // The first case has both fields empty and still expects the start-time message, which proves
    // the order. A start time of only spaces and a tab counts as empty.
    const Case cases[] = {
        {"", "", "Invalid start time"},
        {"", "Call back", "Invalid start time"},
        {" \t ", "Call back", "Invalid start time"},
        {"9:00", "", "Invalid event title"},
    };
    frmMeeting* note = openForMember();
    ASSERT_TRUE(note);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        // Clearing the message list lets expectMessage see only this case's message.
        env.desktop.messages.clear();
        note->txtEventStartTime->setText(QString::fromUtf8(c.start));
        note->txtEventPurpose->setText(QString::fromUtf8(c.title));
        click(note, "cmdSave");
        // A refused save leaves the note window open.
        ASSERT_EQ(childWindows<frmMeeting>().size(), 1); // still open
        expectMessage(QString::fromUtf8(c.message), QStringLiteral("Marlowen"), platform::Icon::Critical);
        // The end time is filled only when a save succeeds, so a refused save leaves it blank.
        EXPECT_TRUE(note->txtEventEndTime->text().isEmpty());
        EXPECT_EQ(note->txtEventStartTime->text(), QString::fromUtf8(c.start));
    }
    EXPECT_EQ(childWindows<frmMeeting>().size(), 1);
    // No row may have been written by any of the refused saves.
    EXPECT_EQ(notes(), 0);
}

TEST_F(NoteWindow, SaveFilesTheNoteUnderTheMemberWithTheEndTimeFilled)
{
    frmMeeting* note = openForMember();
    ASSERT_TRUE(note);
    EXPECT_EQ(note->windowTitle(), QStringLiteral("Corvane Add Event Manager"));
    EXPECT_EQ(note->MemberId, QString::number(memberId));
    // Row 3 of the category list (General, Contribution, Event, Complaint, Follow-up) is
    // "Complaint", the value expected in the stored row.
    note->lstCategory->setCurrentRow(3);
    // The apostrophe, double quotes, percent sign and newline check that subject and notes are
    // stored exactly as typed.
    type(note, QStringLiteral("O'Brien's \"dues\""), QStringLiteral("Line one\nLine two 100%"));
    // The clock moves after the window opened. The start time keeps its opening value (9:05:00)
    // while the empty end time takes the time of saving (9:41:30).
    env.desktop.clock = QDateTime(QDate(2026, 12, 14), QTime(9, 41, 30));
    click(note, "cmdSave");

    EXPECT_TRUE(env.desktop.messages.empty()) << env.desktop.lastMessage().text.toStdString();
    EXPECT_TRUE(childWindows<frmMeeting>().isEmpty());
    // A note for a known member is filed directly, with no client picker in between.
    EXPECT_TRUE(childWindows<frmSelectClient>().isEmpty());
    ASSERT_EQ(notes(), 1);
    EXPECT_EQ(stored(QStringLiteral("MemberId")), QVariant(memberId));
    // Member notes leave PersonalInformationId null, and picker-filed notes leave MemberId null,
    // so each row points to exactly one owner.
    EXPECT_TRUE(stored(QStringLiteral("PersonalInformationId")).isNull());
    // The date is stored with a midnight time part.
    EXPECT_EQ(stored(QStringLiteral("MeetingDate")), QVariant(QDateTime(QDate(2026, 12, 14), QTime(0, 0))));
    EXPECT_EQ(stored(QStringLiteral("MeetingType")), QVariant(QStringLiteral("Annual Meeting")));
    EXPECT_EQ(stored(QStringLiteral("MeetingCatagory")), QVariant(QStringLiteral("Complaint")));
    EXPECT_EQ(stored(QStringLiteral("MeetingSubject")), QVariant(QStringLiteral("O'Brien's \"dues\"")));
    EXPECT_EQ(stored(QStringLiteral("MeetingNotes")), QVariant(QStringLiteral("Line one\nLine two 100%")));
    // Times are stored on the date 1899-12-30, so they differ only in their time of day.
    EXPECT_EQ(stored(QStringLiteral("MeetingStartTime")), QVariant(QDateTime(QDate(1899, 12, 30), QTime(9, 5, 0))));
    EXPECT_EQ(stored(QStringLiteral("MeetingEndTime")), QVariant(QDateTime(QDate(1899, 12, 30), QTime(9, 41, 30))));
    EXPECT_FALSE(stored(QStringLiteral("MeetingEnteredDate")).isNull());
}

TEST_F(NoteWindow, AnEndTimeOfBlanksIsFilledAsAnEmptyOneIs)
{
    frmMeeting* note = openForMember();
    ASSERT_TRUE(note);
    type(note, QStringLiteral("Call"), QString());
    // An end time of only spaces is treated as empty, so saving fills it from the clock (9:12:00).
    note->txtEventEndTime->setText(QStringLiteral("   "));
    env.desktop.clock = QDateTime(QDate(2026, 12, 14), QTime(9, 12, 0));
    click(note, "cmdSave");
    EXPECT_TRUE(env.desktop.messages.empty()) << env.desktop.lastMessage().text.toStdString();
    ASSERT_EQ(notes(), 1);
    EXPECT_EQ(stored(QStringLiteral("MeetingEndTime")), QVariant(QDateTime(QDate(1899, 12, 30), QTime(9, 12, 0))));
}

TEST_F(NoteWindow, WithoutActiveEventsOrCategoriesTheListsStayEmptyAndSaveEmptyTexts)
{
    // With every event type and category inactive, both lists open empty.
    env.exec(QStringLiteral("UPDATE EventInformation SET Active = No"));
    env.exec(QStringLiteral("UPDATE CategoryInfo SET CategoryActive = No"));
    frmMeeting* note = openForMember();
    ASSERT_TRUE(note);
    EXPECT_EQ(note->lstEventType->count(), 0);
    EXPECT_EQ(note->lstCategory->count(), 0);
    type(note, QStringLiteral("Call"), QString());
    click(note, "cmdSave");

    EXPECT_TRUE(env.desktop.messages.empty());
    ASSERT_EQ(notes(), 1);
    // With nothing selected, type and category are saved as empty strings, not nulls.
    EXPECT_EQ(stored(QStringLiteral("MeetingType")), QVariant(QString()));
    EXPECT_EQ(stored(QStringLiteral("MeetingCatagory")), QVariant(QString()));
}

// Bad date or time text is refused with a warning. The window stays open and keeps exactly what
// was typed.
TEST_F(NoteWindow, TextThatIsNoDateOrTimeIsRefusedAndTheNoteStaysAsTyped)
{
    struct Case {
        const char* box;
        const char* typed;
        const char* message;
    };
    const Case cases[] = {
        {"txtEventDate", "13/45/2026", "The note date \"13/45/2026\" is not a date or a time, so the note was not saved."},
        {"txtEventDate", "", "The note date is empty, so the note was not saved."},
        {"txtEventDate", "   ", "The note date is empty, so the note was not saved."},
        {"txtEventStartTime", "after lunch", "The start time \"after lunch\" is not a date or a time, so the note was not saved."},
        {"txtEventEndTime", "25:61", "The end time \"25:61\" is not a date or a time, so the note was not saved."},
    };
    // Each case runs through both ways of opening the note.
    for (const bool forMember : {true, false}) {
        SCOPED_TRACE(forMember ? "member" : "toolbar");
        // For the toolbar pass a client record exists, so if validation were skipped the picker
        // would open. Asserting that no picker opened shows the refusal comes first.
        if (!forMember) addClient(QStringLiteral("Cy"), QVariant(), QStringLiteral("Doe"));
        for (const Case& c : cases) {
            SCOPED_TRACE(c.box);
            env.desktop.messages.clear();
            frmMeeting* note = forMember ? openForMember() : openFromToolbar();
            ASSERT_TRUE(note);
            type(note, QStringLiteral("Call"), QStringLiteral("kept"));
            // Finds the box to spoil by the object name given in the case.
            auto* box = find<QLineEdit>(note, QLatin1String(c.box));
            box->setText(QString::fromUtf8(c.typed));
            click(note, "cmdSave");

            expectMessage(QString::fromUtf8(c.message), QStringLiteral("Corvane Solo"), platform::Icon::Warning);
            ASSERT_EQ(childWindows<frmMeeting>().size(), 1); // still open
            EXPECT_TRUE(note->isVisible());
            EXPECT_EQ(box->text(), QString::fromUtf8(c.typed));
            EXPECT_EQ(note->txtEventNotes->toPlainText(), QStringLiteral("kept"));
            EXPECT_TRUE(childWindows<frmSelectClient>().isEmpty());
            // Closing and settling after each case leaves exactly one note window for the next
            // case's count.
            note->closeForm();
            settle();
        }
    }
    EXPECT_EQ(notes(), 0);
}

TEST_F(NoteWindow, ANoteForAMemberDeletedMeanwhileIsNotSavedAndStaysOpen)
{
    frmMeeting* note = openForMember();
    ASSERT_TRUE(note);
    type(note, QStringLiteral("Call"), QStringLiteral("Asked about dues"));
    // The member is deleted after the window opened, so the missing member is only discovered when
    // Save is pressed.
    env.exec(QStringLiteral("DELETE * FROM MemberInformation WHERE MemberId = %1").arg(memberId));
    click(note, "cmdSave");

    expectMessage(QStringLiteral("This member was not found in the database, so the note was not saved."),
                  QStringLiteral("Corvane"), platform::Icon::Warning);
    EXPECT_EQ(notes(), 0);
    ASSERT_EQ(childWindows<frmMeeting>().size(), 1);
    // The typed notes survive the refusal.
    EXPECT_EQ(note->txtEventNotes->toPlainText(), QStringLiteral("Asked about dues"));
}

TEST_F(NoteWindow, ClearAndTheTimeButtonsTakeTheClockAndTheListsKeepTheirChoice)
{
    frmMeeting* note = openForMember();
    ASSERT_TRUE(note);
    // Row 1 of the event list is "Phone Call". Clear must keep that choice.
    note->lstEventType->setCurrentRow(1);
    type(note, QStringLiteral("Call"), QStringLiteral("text"));
    note->txtEventDate->setText(QStringLiteral("1/2/2025"));
    note->txtEventEndTime->setText(QStringLiteral("10:00"));

    // Clear stamps both the date and the start time from the clock: 14:07:09 is shown as "2:07:09
    // PM".
    env.desktop.clock = QDateTime(QDate(2027, 1, 3), QTime(14, 7, 9));
    click(note, "cmdClear");
    EXPECT_TRUE(note->txtEventPurpose->text().isEmpty());
    EXPECT_EQ(note->txtEventDate->text(), QStringLiteral("1/3/2027"));
    // Clear empties the end time rather than stamping it.
    EXPECT_TRUE(note->txtEventEndTime->text().isEmpty());
    EXPECT_TRUE(note->txtEventNotes->toPlainText().isEmpty());
    EXPECT_EQ(note->txtEventStartTime->text(), QStringLiteral("2:07:09 PM"));
    EXPECT_EQ(selectedText(note->lstEventType), QStringLiteral("Phone Call"));
    EXPECT_EQ(selectedText(note->lstCategory), QStringLiteral("General"));

    env.desktop.clock = QDateTime(QDate(2027, 1, 3), QTime(15, 0, 1));
    // Each time button copies the current clock time into its own box: 15:00:01 becomes "3:00:01
    // PM".
    click(note, "cmdEndTime");
    EXPECT_EQ(note->txtEventEndTime->text(), QStringLiteral("3:00:01 PM"));
    env.desktop.clock = QDateTime(QDate(2027, 1, 3), QTime(8, 30, 0));
    click(note, "cmdStartTime");
    EXPECT_EQ(note->txtEventStartTime->text(), QStringLiteral("8:30:00 AM"));

    // Cancel closes the window without saving and without asking.
    click(note, "cmdCancel");
    EXPECT_TRUE(childWindows<frmMeeting>().isEmpty());
    EXPECT_EQ(notes(), 0);
    EXPECT_TRUE(env.desktop.messages.empty());
}

// ---------------------------------------------------------------- client picker

TEST_F(NoteWindow, WithoutAMemberTheNoteIsFiledOnlyByThePickersOkUnderTheFirstRecord)
{
    // The first active client, which the picker is expected to preselect.
    const qint64 first = addClient(QStringLiteral("Ann"), QStringLiteral("B"), QStringLiteral("Young"));
    // This client is deactivated below and must be left out of the picker list.
    const qint64 gone = addClient(QStringLiteral("Old"), QStringLiteral("X"), QStringLiteral("Record"));
    addClient(QStringLiteral("Cy"), QVariant(), QStringLiteral("Doe"));
    env.exec(QStringLiteral("UPDATE [Personal Information] SET Active = 0 WHERE PersonalInformationId = %1").arg(gone));

    frmMeeting* note = openFromToolbar();
    ASSERT_TRUE(note);
    note->lstCategory->setCurrentRow(1);
    type(note, QStringLiteral("Walk-in"), QStringLiteral("Wants a form"));
    env.desktop.clock = QDateTime(QDate(2026, 12, 14), QTime(9, 20, 0));
    // Without a member, Save closes the note and opens the picker. Nothing is written until the
    // picker's OK is pressed.
    click(note, "cmdSave");

    EXPECT_TRUE(childWindows<frmMeeting>().isEmpty());
    const QList<frmSelectClient*> pickers = childWindows<frmSelectClient>();
    ASSERT_EQ(pickers.size(), 1);
    frmSelectClient* picker = pickers.first();
    EXPECT_EQ(picker->windowTitle(), QStringLiteral("Corvane Select Client"));
    // The expected size includes the window frame and is given in twips.
    EXPECT_EQ(picker->subWindow()->size(), twipsSize(4800, 5715)) << "the outer size, frame included";
    // Entries read last, middle and first name. The null middle name leaves two spaces, and the
    // inactive record is absent.
    EXPECT_EQ(entries(picker->lstClient), (QStringList{"Young B Ann", "Doe  Cy"}));
    EXPECT_EQ(selectedText(picker->lstClient), QStringLiteral("Young B Ann"));
    // The picker carries the end time taken at the moment of saving (9:20:00).
    EXPECT_EQ(picker->EventEndTime, QStringLiteral("9:20:00 AM"));
    EXPECT_EQ(notes(), 0);

    // OK files the note under the preselected first record.
    click(picker, "cmdOK");
    EXPECT_TRUE(childWindows<frmSelectClient>().isEmpty());
    EXPECT_TRUE(env.desktop.messages.empty());
    ASSERT_EQ(notes(), 1);
    EXPECT_EQ(stored(QStringLiteral("PersonalInformationId")), QVariant(first));
    EXPECT_TRUE(stored(QStringLiteral("MemberId")).isNull());
    EXPECT_EQ(stored(QStringLiteral("MeetingType")), QVariant(QStringLiteral("Annual Meeting")));
    EXPECT_EQ(stored(QStringLiteral("MeetingCatagory")), QVariant(QStringLiteral("Contribution")));
    EXPECT_EQ(stored(QStringLiteral("MeetingSubject")), QVariant(QStringLiteral("Walk-in")));
    EXPECT_EQ(stored(QStringLiteral("MeetingNotes")), QVariant(QStringLiteral("Wants a form")));
    EXPECT_EQ(stored(QStringLiteral("MeetingDate")), QVariant(QDateTime(QDate(2026, 12, 14), QTime(0, 0))));
    EXPECT_EQ(stored(QStringLiteral("MeetingEndTime")), QVariant(QDateTime(QDate(1899, 12, 30), QTime(9, 20, 0))));
}

TEST_F(NoteWindow, ClosingThePickerWritesNothingAndARecordDeletedMeanwhileIsRefused)
{
    addClient(QStringLiteral("Ann"), QStringLiteral("B"), QStringLiteral("Young"));
    const qint64 second = addClient(QStringLiteral("Cy"), QVariant(), QStringLiteral("Doe"));
    // Opens a toolbar note with the given title, saves it, and returns the picker that opens, or
    // nullptr if none does.
    auto pickerFor = [this](const QString& title) -> frmSelectClient* {
        frmMeeting* note = openFromToolbar();
        if (!note) return nullptr;
        type(note, title, QString());
        click(note, "cmdSave");
        const QList<frmSelectClient*> pickers = childWindows<frmSelectClient>();
        return pickers.isEmpty() ? nullptr : pickers.last();
    };

    frmSelectClient* closed = pickerFor(QStringLiteral("dropped"));
    ASSERT_TRUE(closed);
    // Closing the picker's window counts as cancelling: the note is discarded and no row is
    // written.
    closed->subWindow()->close();
    settle();
    EXPECT_TRUE(childWindows<frmSelectClient>().isEmpty());
    EXPECT_EQ(notes(), 0);

    frmSelectClient* picker = pickerFor(QStringLiteral("kept"));
    ASSERT_TRUE(picker);
    // Deactivates the preselected record after the picker has already listed it.
    env.exec(QStringLiteral("UPDATE [Personal Information] SET Active = 0 WHERE [Last Name] = 'Young'"));
    click(picker, "cmdOK");
    expectMessage(QStringLiteral("This client record was not found in the database, so the note was not saved. "
                                 "The list has been read again: choose another record."),
                  QStringLiteral("Corvane"), platform::Icon::Warning);
    EXPECT_EQ(notes(), 0);
    // The picker stays open after the refusal and reads its list again.
    ASSERT_EQ(childWindows<frmSelectClient>().size(), 1);
    // The list no longer offers the record that is gone.
    ASSERT_EQ(picker->lstClient->count(), 1);
    EXPECT_EQ(picker->lstClient->item(0)->text(), QStringLiteral("Doe  Cy"));

    // Picking the remaining record by hand lets OK file the note under it.
    picker->lstClient->setCurrentRow(0);
    click(picker, "cmdOK");
    EXPECT_TRUE(childWindows<frmSelectClient>().isEmpty());
    ASSERT_EQ(notes(), 1);
    EXPECT_EQ(stored(QStringLiteral("PersonalInformationId")), QVariant(second));
    EXPECT_EQ(stored(QStringLiteral("MeetingSubject")), QVariant(QStringLiteral("kept")));
}

// After the chosen record is gone, the picker reads its list again before
// it says so, and chooses no entry: "OK" then asks for one rather than
// filing the note under a record nobody chose.
TEST_F(NoteWindow, AfterAChosenRecordIsGoneThePickerChoosesNoneAndOkAsksForOne)
{
    addClient(QStringLiteral("Ann"), QStringLiteral("B"), QStringLiteral("Young"));
    const qint64 second = addClient(QStringLiteral("Cy"), QVariant(), QStringLiteral("Doe"));
    frmMeeting* note = openFromToolbar();
    ASSERT_TRUE(note);
    type(note, QStringLiteral("kept"), QString());
    click(note, "cmdSave");
    const QList<frmSelectClient*> pickers = childWindows<frmSelectClient>();
    ASSERT_EQ(pickers.size(), 1);
    frmSelectClient* picker = pickers.first();
    ASSERT_EQ(selectedText(picker->lstClient), QStringLiteral("Young B Ann"));

    env.exec(QStringLiteral("UPDATE [Personal Information] SET Active = 0 WHERE [Last Name] = 'Young'"));
    QStringList listedWhileSaying;
    // The hook runs while the message is up. It records the list at that moment, which proves the
    // list is read again before the message appears, not after.
    env.desktop.onMessage = [&](const platform::ScriptedDesktop::Shown&) {
        listedWhileSaying = entries(picker->lstClient);
    };
    env.desktop.messages.clear();
    click(picker, "cmdOK");
    // Removing the hook keeps later messages from touching the picker.
    env.desktop.onMessage = nullptr;
    ASSERT_EQ(env.desktop.messages.size(), 1u);
    EXPECT_EQ(listedWhileSaying, QStringList({"Doe  Cy"}));
    // After reading the list again, no entry is selected, so the next OK cannot file the note
    // under a record nobody chose.
    EXPECT_TRUE(picker->lstClient->selectedItems().isEmpty());

    env.desktop.messages.clear();
    // OK with no selection asks for a choice with an Information message and writes nothing.
    click(picker, "cmdOK");
    expectMessage(QStringLiteral("Choose the client record to file the note under."), QStringLiteral("Corvane Solo"),
                  platform::Icon::Information);
    EXPECT_EQ(notes(), 0);
    ASSERT_EQ(childWindows<frmSelectClient>().size(), 1);

    picker->lstClient->setCurrentRow(0);
    click(picker, "cmdOK");
    ASSERT_EQ(notes(), 1);
    EXPECT_EQ(stored(QStringLiteral("PersonalInformationId")), QVariant(second));
}

TEST_F(NoteWindow, ThePickerFilesNoNoteWithoutADateOrAStartTime)
{
    addClient(QStringLiteral("Ann"), QStringLiteral("B"), QStringLiteral("Young"));
    const struct {
        const char* date;
        const char* start;
        const char* why;
    } cases[] = {
        {"", "9:00:00 AM", "The note has no date, so it was not saved."},
        {"  ", "9:00:00 AM", "The note has no date, so it was not saved."},
        {"12/14/2026", " ", "The note has no start time, so it was not saved."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("[") + c.date + "] [" + c.start + "]");
        env.desktop.messages.clear();
        // Builds a picker directly with preset fields, without a note window, to test the picker's
        // own checks on date and start time.
        auto* picker = new frmSelectClient;
        picker->EventDate = QString::fromUtf8(c.date);
        picker->EventStartTime = QString::fromUtf8(c.start);
        // The end time and title are valid, so only the date or start time in each case can cause
        // the refusal.
        picker->EventEndTime = QStringLiteral("9:30:00 AM");
        picker->EventPurpose = QStringLiteral("Walk-in");
        picker->showChild();
        settle();
        click(picker, "cmdOK");
        expectMessage(QString::fromUtf8(c.why), QStringLiteral("Corvane Solo"), platform::Icon::Warning);
        EXPECT_EQ(notes(), 0);
        ASSERT_EQ(childWindows<frmSelectClient>().size(), 1);
        // Closing and settling leaves exactly one picker for the next case's count.
        picker->closeForm();
        settle();
    }
}

TEST_F(NoteWindow, WithoutAnActiveClientRecordTheNoteStaysOpenWithWhatWasTyped)
{
    const qint64 gone = addClient(QStringLiteral("Old"), QStringLiteral("X"), QStringLiteral("Record"));
    // With no active client record, the toolbar note has nothing to file under.
    env.exec(QStringLiteral("UPDATE [Personal Information] SET Active = 0 WHERE PersonalInformationId = %1").arg(gone));
    frmMeeting* note = openFromToolbar();
    ASSERT_TRUE(note);
    type(note, QStringLiteral("Walk-in"), QStringLiteral("Wants a form"));
    click(note, "cmdSave");

    // The note is refused before any picker opens, and the window keeps what was typed.
    expectMessage(QStringLiteral("There is no client record to file this note under, so the note was not saved."),
                  QStringLiteral("Corvane Solo"), platform::Icon::Warning);
    EXPECT_TRUE(childWindows<frmSelectClient>().isEmpty());
    ASSERT_EQ(childWindows<frmMeeting>().size(), 1);
    EXPECT_EQ(note->txtEventPurpose->text(), QStringLiteral("Walk-in"));
    EXPECT_EQ(note->txtEventNotes->toPlainText(), QStringLiteral("Wants a form"));
    EXPECT_EQ(notes(), 0);
}

// ---------------------------------------------------------------- view mode and printing

TEST_F(NoteWindow, ViewModeShowsTheStoredNoteReadOnly)
{
    // Builds a view-mode note directly. AddView and the stored values are set before showChild so
    // the window opens showing them.
    auto* note = new frmMeeting;
    note->AddView = false;
    note->EventDate = QStringLiteral("12/1/2026");
    note->EventType = QStringLiteral("Phone Call");
    note->EventStartTime = QStringLiteral("9:00:00 AM");
    note->EventEndTime = QStringLiteral("9:30:00 AM");
    note->EventPurpose = QStringLiteral("Dues");
    note->EventCategory = QStringLiteral("General");
    note->EventNotes = QStringLiteral("Paid in full");
    note->MemberId = QString::number(memberId);
    note->setCaption(QStringLiteral("Corvane View Event"));
    note->showChild();
    settle();

    // Each list holds only the stored value, with no row selected.
    EXPECT_EQ(entries(note->lstEventType), QStringList{"Phone Call"});
    EXPECT_EQ(entries(note->lstCategory), QStringList{"General"});
    EXPECT_TRUE(note->lstEventType->selectedItems().isEmpty());
    EXPECT_TRUE(note->lstCategory->selectedItems().isEmpty());
    EXPECT_EQ(note->txtEventDate->text(), QStringLiteral("12/1/2026"));
    EXPECT_EQ(note->txtEventPurpose->text(), QStringLiteral("Dues"));
    EXPECT_EQ(note->txtEventStartTime->text(), QStringLiteral("9:00:00 AM"));
    EXPECT_EQ(note->txtEventEndTime->text(), QStringLiteral("9:30:00 AM"));
    EXPECT_EQ(note->txtEventNotes->toPlainText(), QStringLiteral("Paid in full"));
    // Editing buttons are disabled in view mode, while Print and Cancel stay enabled.
    for (QPushButton* b : {note->cmdSave, note->cmdClear, note->cmdStartTime, note->cmdEndTime})
        EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
    EXPECT_TRUE(note->cmdPrint->isEnabled());
    EXPECT_TRUE(note->cmdCancel->isEnabled());

    // Typed keys change nothing, so the boxes are read-only.
    QTest::keyClicks(note->txtEventPurpose, QStringLiteral("x"));
    QTest::keyClicks(note->txtEventNotes, QStringLiteral("x"));
    EXPECT_EQ(note->txtEventPurpose->text(), QStringLiteral("Dues"));
    EXPECT_EQ(note->txtEventNotes->toPlainText(), QStringLiteral("Paid in full"));

    click(note, "cmdPrint");
    ASSERT_EQ(env.desktop.printed.size(), 1u);
    // The print job takes its document name from the caption set by setCaption.
    EXPECT_EQ(env.desktop.printed[0].documentName, QStringLiteral("Corvane View Event"));
    // Printed layout: title, date, start and end times separated by two tabs, the "Notes:" label,
    // then the notes. Each part ends in CRLF, and a blank line follows each of the first four
    // parts.
    EXPECT_EQ(env.desktop.printed[0].text,
              QStringLiteral("Dues\r\n\r\nDate : 12/1/2026\r\n\r\nStart Time : 9:00:00 AM\t\tEnd Time : 9:30:00 AM"
                             "\r\n\r\nNotes:\r\n\r\nPaid in full\r\n"));
    EXPECT_EQ(childWindows<frmMeeting>().size(), 1);
    EXPECT_EQ(notes(), 0);
}

TEST_F(NoteWindow, PrintingReadsTheBoxesAsTheyStandAndAFailureKeepsTheNote)
{
    frmMeeting* note = openFromToolbar();
    ASSERT_TRUE(note);
    // Printing uses the boxes as they stand, without saving. The empty end time leaves nothing
    // after "End Time : ".
    type(note, QStringLiteral("Unsaved"), QString());
    click(note, "cmdPrint");
    ASSERT_EQ(env.desktop.printed.size(), 1u);
    EXPECT_EQ(env.desktop.printed[0].text,
              QStringLiteral("Unsaved\r\n\r\nDate : 12/14/2026\r\n\r\nStart Time : 9:05:00 AM\t\tEnd Time : "
                             "\r\n\r\nNotes:\r\n\r\n\r\n"));

    // Makes the scripted desktop's printing fail so the failure path can be tested.
    env.desktop.failPrinting = true;
    QTest::keyClicks(note->txtEventNotes, QStringLiteral("still here"));
    click(note, "cmdPrint");
    // A failed print shows a critical message with the reason, and the window keeps its contents.
    expectMessage(QStringLiteral("The note could not be printed.\n\nNo printer is installed on this computer."),
                  QStringLiteral("Corvane Solo"), platform::Icon::Critical);
    EXPECT_EQ(childWindows<frmMeeting>().size(), 1);
    EXPECT_EQ(note->txtEventPurpose->text(), QStringLiteral("Unsaved"));
    EXPECT_EQ(note->txtEventNotes->toPlainText(), QStringLiteral("still here"));
    EXPECT_TRUE(note->txtEventEndTime->text().isEmpty());
}

// The printer's pages as a PDF file: what the printer path paints, read back.
class PrintedPages : public NoteWindow {
protected:
    // A printed line: its text (blanks made single) and where it stands.
    struct Line {
        // The text of one printed line, with blanks reduced to single spaces.
        QString text;
        // The smallest top seen among the line's letters.
        qreal top;
        // The largest bottom seen among the line's letters; a letter whose center lies below it
        // starts a new line.
        qreal bottom;
    };

    // Renders the job through the platform printing path into a high-resolution PDF, loads it, and
    // checks that the PDF title is the job's document name.
    void print(const platform::PrintJob& job)
    {
        const QString path = env.path(QStringLiteral("note.pdf"));
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(path);
        platform::printDocument(printer, job);
        ASSERT_EQ(pdf.load(path), QPdfDocument::Error::None);
        EXPECT_EQ(pdf.metaData(QPdfDocument::MetaDataField::Title).toString(), job.documentName);
    }

    QString pageText(int page) { return pdf.getAllText(page).text(); }

    // The page's lines, top to bottom, told apart by where their letters
    // stand rather than by the reader's guesses at line ends.
    std::vector<Line> lines(int page)
    {
        std::vector<Line> out;
        const int length = int(pageText(page).size());
        for (int i = 0; i < length; ++i) {
            // Each character index is read as its own one-letter selection so its bounding box can
            // be placed.
            const QPdfSelection letter = pdf.getSelectionAtIndex(page, i, 1);
            const QRectF box = letter.boundingRectangle();
            // A blank, or a character with no box, adds a space to the current line; blanks before
            // the first letter are dropped.
            if (letter.text().trimmed().isEmpty() || box.isEmpty()) {
                if (!out.empty()) out.back().text += QLatin1Char(' ');
                continue;
            }
            // A letter whose middle is below the line's lowest point so far
            // starts the next line.
            if (out.empty() || box.center().y() > out.back().bottom) out.push_back({QString(), box.top(), box.bottom()});
            Line& line = out.back();
            // The line's bounds grow to cover every letter in it, so tall and short letters on the
            // same line stay together.
            line.top = std::min(line.top, box.top());
            line.bottom = std::max(line.bottom, box.bottom());
            line.text += letter.text();
        }
        // simplified() collapses runs of spaces, so the two tabs between start and end time read
        // as one space.
        for (Line& line : out) line.text = line.text.simplified();
        return out;
    }

    // Loaded by print() and read by pageText() and lines().
    QPdfDocument pdf;
};

TEST_F(PrintedPages, TheNoteIsPrintedInItsLinesAndOrder)
{
    frmMeeting* note = openFromToolbar();
    ASSERT_TRUE(note);
    // An end time is set so the third printed line carries both times.
    note->txtEventEndTime->setText(QStringLiteral("9:45:00 AM"));
    type(note, QStringLiteral("Membership renewal"), QStringLiteral("Called about the renewal.\nWill pay by Friday."));
    click(note, "cmdPrint");
    ASSERT_EQ(env.desktop.printed.size(), 1u);

    print(env.desktop.printed[0]);
    ASSERT_EQ(pdf.pageCount(), 1);
    const std::vector<Line> printed = lines(0);
    QStringList texts;
    for (const Line& line : printed) texts << line.text;
    // Blank lines hold no letters, so lines() returns only the six lines that carry text.
    EXPECT_EQ(texts, (QStringList{"Membership renewal", "Date : 12/14/2026", "Start Time : 9:05:00 AM End Time : 9:45:00 AM",
                                  "Notes:", "Called about the renewal.", "Will pay by Friday."}));
    // An empty line after each of the first four lines: twice the step of
    // two lines that follow each other.
    ASSERT_EQ(printed.size(), 6u);
    const qreal step = printed[5].top - printed[4].top;
    ASSERT_GT(step, 0);
    // Each of the first four gaps must be about two steps, within a quarter step: a step of 14
    // expects gaps of 28 ± 3.5.
    for (size_t i = 1; i < 5; ++i) EXPECT_NEAR(printed[i].top - printed[i - 1].top, 2 * step, step / 4) << i;
}

TEST_F(PrintedPages, ALongNoteRunsOntoFurtherPagesWithNothingCut)
{
    // One paragraph far wider than a page, then a hundred short lines, then
    // a word longer than a line.
    QStringList words;
    // The 400 words form one paragraph far wider than a page, so it must wrap.
    for (int i = 1; i <= 400; ++i) words << QStringLiteral("word%1").arg(i);
    QStringList shortLines;
    for (int i = 1; i <= 100; ++i) shortLines << QStringLiteral("line %1").arg(i);
    // A 303-character word cannot fit on one line, so it must be broken rather than cut off.
    const QString longWord = QString(300, QLatin1Char('x')) + QStringLiteral("END");
    const QString text = words.join(QLatin1Char(' ')) + QLatin1Char('\n') + shortLines.join(QLatin1Char('\n'))
                         + QLatin1Char('\n') + longWord;

    frmMeeting* note = openFromToolbar();
    ASSERT_TRUE(note);
    type(note, QStringLiteral("Long"), text);
    click(note, "cmdPrint");
    ASSERT_EQ(env.desktop.printed.size(), 1u);
    print(env.desktop.printed[0]);

    // The hundred short lines after the long paragraph force the text onto at least two pages.
    ASSERT_GE(pdf.pageCount(), 2);
    // Removes all whitespace so wrapping, line breaks and page breaks do not affect the
    // comparison.
    auto withoutBlanks = [](QString t) { return t.remove(QRegularExpression(QStringLiteral("\\s"))); };
    QString printed;
    for (int i = 0; i < pdf.pageCount(); ++i) {
        SCOPED_TRACE(i);
        const QString all = withoutBlanks(pageText(i));
        EXPECT_FALSE(all.isEmpty());
        // What the page holds lies on the page: nothing runs off an edge.
        const QRectF page(QPointF(0, 0), pdf.pagePointSize(i));
        // The bounding box of every letter on the page must lie inside the page rectangle,
        // measured in points.
        const QRectF letters = pdf.getSelectionAtIndex(i, 0, int(pageText(i).size())).boundingRectangle();
        EXPECT_TRUE(page.contains(letters)) << "letters at " << letters.bottom() << " on a page " << page.height()
                                            << " high, " << letters.right() << " of " << page.width() << " wide";
        printed += all;
    }
    EXPECT_TRUE(printed.startsWith(QStringLiteral("Long")));
    // The last page must end with the tail of the long word, which shows the broken word was
    // printed in full.
    EXPECT_TRUE(withoutBlanks(pageText(pdf.pageCount() - 1)).endsWith(QStringLiteral("END")));
    // Every word and line is there once, in order, whatever the wrapping.
    EXPECT_EQ(printed, withoutBlanks(env.desktop.printed[0].text));
}

} // namespace
