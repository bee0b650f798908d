/*
 * Drives the event window the way a user would, through the main window's menus, the event
 * explorer and the calendar windows, and checks both the widgets and the EventInformation rows
 * through env's SQL helpers. Each test sets env.desktop's clock and queued answers before acting,
 * then reads the messages it recorded. The fixture's helpers find the window an action opened by
 * comparing child lists taken before and after it. Every GUI step is followed by settle() before
 * anything is read back. Tests that loop over cases empty EventInformation or close their window
 * on each pass, so the next pass starts with no rows of its own and no open event window.
 */
#include "core/MDIBaseForm.h"
#include "db/DateTime.h"
#include "events/FrmAddEvent.h"
#include "events/FrmEventCalendar.h"
#include "events/FrmEventExplorer.h"
#include "tests/support/ExplorerDriver.h"
#include "tests/support/TestEnv.h"

#include <QCalendarWidget>
#include <QComboBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QToolBar>
#include <QTreeWidget>
#include <functional>

using namespace testing_support;

namespace {

class EventWindow : public EnvTest {
protected:
    // Every helper below searches main's children, so main is taken once before each test.
    void SetUp() override { main = env.mainWindow(); }

    // Triggers the New Event menu action and returns the first FrmAddEvent under main, or null
    // when there is none. If an event window is already open, that same window is returned, as
    // NewEventTwiceShowsTheSameWindowAndAfterClosingAFreshOne expects.
    FrmAddEvent* newEvent()
    {
        main->findChild<QAction*>(QStringLiteral("mnuNewEvent"))->trigger();
        settle();
        return main->findChild<FrmAddEvent*>();
    }

    // Lists every calendar window under main. Used to tell a newly opened calendar from older
    // ones, and to check that a pick closed them.
    QList<FrmEventCalendar*> calendars() const { return main->findChildren<FrmEventCalendar*>(); }

    // Returns the calendar that the click on dateButton added, found by comparing against the
    // calendar list taken before the click. If the click opened none, it reports a failure and
    // returns null.
    FrmEventCalendar* openCalendar(FrmAddEvent*, QPushButton* dateButton)
    {
        const auto before = calendars();
        QTest::mouseClick(dateButton, Qt::LeftButton);
        settle();
        for (FrmEventCalendar* c : calendars())
            if (!before.contains(c)) return c;
        ADD_FAILURE() << "no calendar opened";
        return nullptr;
    }

    // Clicks a day of the month the calendar shows (days 15 to 21 stand in
    // the grid once, whatever the month).
    void clickDay(FrmEventCalendar* calendar, int day)
    {
        // The day grid is found as the QTableView child of the QCalendarWidget.
        auto* view = calendar->Calendar1->findChild<QTableView*>();
        ASSERT_TRUE(view);
        QAbstractItemModel* model = view->model();
        for (int r = 0; r < model->rowCount(); ++r) {
            for (int c = 0; c < model->columnCount(); ++c) {
                const QModelIndex index = model->index(r, c);
                // Row 0 is never matched. The first cell below it whose text is the day number is
                // clicked at its centre, so a number shown twice (a day of a neighbouring month)
                // would hit the first one.
                if (r > 0 && model->data(index).toString() == QString::number(day)) {
                    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(index).center());
                    settle();
                    return;
                }
            }
        }
        ADD_FAILURE() << "day " << day << " not shown";
    }

    // keyClicks appends to whatever the boxes already hold, so a window whose fields were preset
    // keeps that text in front of the typed text.
    void fill(FrmAddEvent* w, const QString& name, const QString& description)
    {
        QTest::keyClicks(w->txtEventName, name);
        QTest::keyClicks(w->txtEventDescription, description);
    }

    // Clicks Save and settles. Tests then check whether the window closed (a successful save) or
    // stayed open.
    void save(FrmAddEvent* w)
    {
        QTest::mouseClick(w->cmdSave, Qt::LeftButton);
        settle();
    }

    // Has no where clause, so it is used only while EventInformation holds a single row.
    QString eventColumn(const char* column)
    {
        return env.scalar(QStringLiteral("select %1 from EventInformation").arg(QLatin1String(column))).toString();
    }

    // Reads one column, as text, of the row whose EventIdentification is event.
    QString storedOf(qint64 event, const char* column)
    {
        return env.scalar(QStringLiteral("select %1 from EventInformation where EventIdentification = %2")
                              .arg(QLatin1String(column))
                              .arg(event))
            .toString();
    }

    // Opens the event in a fresh window as a user does: an event explorer,
    // the event's letter, a double-click on its row. The explorer closes.
    FrmAddEvent* openFromExplorer(qint64 event)
    {
        // Opens an explorer from the menu; value(0) yields null when there is no explorer child
        // window.
        main->findChild<QAction*>(QStringLiteral("mnuEventExplorer"))->trigger();
        settle();
        FrmEventExplorer* explorer = childWindows<FrmEventExplorer>().value(0);
        if (!explorer) {
            ADD_FAILURE() << "no event explorer opened";
            return nullptr;
        }
        // Event windows already open are recorded so the one the double-click opens can be told
        // apart. This lets a test open two windows on one event.
        const QList<FrmAddEvent*> before = childWindows<FrmAddEvent>();
        // The letter clicked is the first character of the stored name, for example G for Gala,
        // which fills the list with that letter's events.
        testing_support::explorer::clickLetter(explorer->TreClassView, storedOf(event, "EventName").left(1));
        QTreeWidget* list = explorer->LstStudenInformation;
        for (int i = 0; i < list->topLevelItemCount(); ++i) {
            // Column 0 holds the event's id. Only that row is clicked, to select it, and then
            // double-clicked.
            if (list->topLevelItem(i)->text(0) != QString::number(event)) continue;
            const QPoint row = list->visualItemRect(list->topLevelItem(i)).center();
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, row);
            QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, row);
            settle();
        }
        // The explorer is closed here so that the next call's value(0) does not pick this one up
        // again.
        explorer->closeForm();
        settle();
        for (FrmAddEvent* w : childWindows<FrmAddEvent>())
            if (!before.contains(w)) return w;
        ADD_FAILURE() << "no event window opened";
        return nullptr;
    }

    // The application's main window; null until SetUp sets it.
    MDIBaseForm* main = nullptr;
};

TEST_F(EventWindow, LoadsTheTimeNowAndAnHourLaterWithTodaysDate)
{
    struct Case {
        QTime now;
        const char* start;
        const char* end;
    };
    const QDate today(2026, 3, 9);
    // Times show as hour:minute without leading zeros, and the end is one hour later. 9:05 gives
    // 9:5 and 10:5; 23:30 wraps to 0:30 on the same date; 14:30:59 drops its seconds; midnight
    // gives 0:0 and 1:0.
    for (const Case& c : {Case{QTime(9, 5), "9:5", "10:5"}, Case{QTime(23, 30), "23:30", "0:30"},
                          Case{QTime(14, 30, 59), "14:30", "15:30"}, Case{QTime(0, 0), "0:0", "1:0"}}) {
        SCOPED_TRACE(c.start);
        // The clock is set before the window opens because the window reads its times and dates
        // when it loads. The date shows as month/day/year without padding.
        env.desktop.clock = QDateTime(today, c.now);
        FrmAddEvent* w = newEvent();
        ASSERT_TRUE(w);
        EXPECT_EQ(w->windowTitle(), QStringLiteral("Corvane Add Event"));
        EXPECT_EQ(w->txtEventStartTime->text(), QLatin1String(c.start));
        EXPECT_EQ(w->txtEventEndTime->text(), QLatin1String(c.end));
        EXPECT_EQ(w->txtEventStartDate->text(), QStringLiteral("3/9/2026"));
        EXPECT_EQ(w->txtEventEndDate->text(), QStringLiteral("3/9/2026"));
        EXPECT_TRUE(w->txtEventName->text().isEmpty());
        EXPECT_TRUE(w->txtEventDescription->toPlainText().isEmpty());
        // On a new event neither AM/PM list has a choice selected, though both hold AM and PM.
        EXPECT_EQ(w->lstStartTime->currentIndex(), -1);
        EXPECT_EQ(w->lstEndTime->currentIndex(), -1);
        EXPECT_EQ(w->lstStartTime->count(), 2);
        EXPECT_EQ(w->lstStartTime->itemText(0), QStringLiteral("AM"));
        EXPECT_EQ(w->lstStartTime->itemText(1), QStringLiteral("PM"));
        // Closing is needed: a second New Event while this window is open would return it
        // unchanged instead of loading the next clock.
        QTest::mouseClick(w->CmdClose, Qt::LeftButton);
        settle();
        EXPECT_TRUE(main->findChildren<FrmAddEvent*>().isEmpty());
    }
}

TEST_F(EventWindow, TheDateBoxesRefuseTyping)
{
    FrmAddEvent* w = newEvent();
    const QString today = w->txtEventStartDate->text();
    // Typing and Backspace both leave each date box holding the loaded date, so only the calendars
    // change them.
    for (QLineEdit* date : {w->txtEventStartDate, w->txtEventEndDate}) {
        date->setFocus();
        QTest::keyClicks(date, QStringLiteral("1/1/1999"));
        QTest::keyClick(date, Qt::Key_Backspace);
        EXPECT_EQ(date->text(), today);
    }
}

TEST_F(EventWindow, SaveInsertsWhatWasTypedAndCloses)
{
    FrmAddEvent* w = newEvent();
    // Quotes, apostrophes, a line break and a percent sign must all reach the row unchanged.
    fill(w, QStringLiteral("O'Brien's \"Gala\""), QStringLiteral("Line one"));
    QTest::keyClick(w->txtEventDescription, Qt::Key_Return);
    QTest::keyClicks(w->txtEventDescription, QStringLiteral("it's 100%"));
    // Only the start time and its AM/PM are set. The end time, both dates and the end AM/PM keep
    // what the window loaded from the environment's default clock: start 9:5, hence end 10:5, on
    // the date the expectations give as 12/14/2026.
    w->txtEventStartTime->setText(QStringLiteral("7:30"));
    w->lstStartTime->setCurrentIndex(1);
    save(w);

    EXPECT_TRUE(main->findChildren<FrmAddEvent*>().isEmpty());
    // A successful save of a new event shows no message at all.
    EXPECT_TRUE(env.desktop.messages.empty());
    EXPECT_EQ(env.scalar(QStringLiteral("select count(*) from EventInformation")).toInt(), 1);
    EXPECT_EQ(eventColumn("EventName"), QStringLiteral("O'Brien's \"Gala\""));
    EXPECT_EQ(eventColumn("EventDescription"), QStringLiteral("Line one\nit's 100%"));
    EXPECT_EQ(eventColumn("EventStartTime"), QStringLiteral("7:30"));
    EXPECT_EQ(eventColumn("EventEndTime"), QStringLiteral("10:5"));
    EXPECT_EQ(eventColumn("EventStartDate"), QStringLiteral("12/14/2026"));
    EXPECT_EQ(eventColumn("EventEndDate"), QStringLiteral("12/14/2026"));
    EXPECT_EQ(eventColumn("EventStartTimeAmPm"), QStringLiteral("PM"));
    // An end AM/PM left unselected is stored as an empty value, not as a list entry.
    EXPECT_EQ(env.scalar(QStringLiteral("select EventEndTimeAmPm from EventInformation")), QVariant(QString()));
    // The database fills in the date added and the active flag.
    EXPECT_FALSE(env.scalar(QStringLiteral("select EventDate from EventInformation")).isNull());
    EXPECT_EQ(env.scalar(QStringLiteral("select count(*) from EventInformation where Active = Yes")).toInt(), 1);
}

TEST_F(EventWindow, SaveNeedsANameAndADescription)
{
    struct Case {
        const char* name;
        const char* description;
        bool saved;
    };
    // Either box empty blocks the save silently and leaves the window open. A single blank in each
    // box counts as filled and is saved.
    for (const Case& c : {Case{"", "about it", false}, Case{"Picnic", "", false}, Case{"", "", false},
                          Case{" ", " ", true}}) {
        SCOPED_TRACE(std::string("[") + c.name + "][" + c.description + "]");
        // The table is emptied each pass so the row count below reflects this pass only.
        env.exec(QStringLiteral("delete from EventInformation"));
        FrmAddEvent* w = newEvent();
        fill(w, QLatin1String(c.name), QLatin1String(c.description));
        save(w);
        EXPECT_TRUE(env.desktop.messages.empty());
        EXPECT_EQ(env.scalar(QStringLiteral("select count(*) from EventInformation")).toInt(), c.saved ? 1 : 0);
        EXPECT_EQ(main->findChildren<FrmAddEvent*>().isEmpty(), c.saved);
        if (!c.saved) {
            // An unsaved window is closed so the next pass's New Event opens a fresh, empty window
            // rather than returning this one.
            QTest::mouseClick(w->CmdClose, Qt::LeftButton);
            settle();
        }
    }
}

TEST_F(EventWindow, AnEditUpdatesItsOwnRowOnly)
{
    // Two rows exist so the test can show that the update touches only the row named by EventId.
    const qint64 first = env.insert(QStringLiteral("EventInformation"), {{QStringLiteral("EventName"), QStringLiteral("Picnic")}});
    const qint64 second = env.insert(QStringLiteral("EventInformation"), {{QStringLiteral("EventName"), QStringLiteral("Gala")}});

    // Opened as an explorer opens it: handed the stored row.
    auto* w = new FrmAddEvent;
    w->setCaption(QStringLiteral("Corvane Edit Event"));
    // EventId holds the row's id as text; it selects the row the save updates.
    w->EventId = QString::number(second);
    // showStored is handed a lookup from a column name to the second row's stored text.
    w->showStored([&](const QString& column) {
        return env.scalar(QStringLiteral("select %1 from EventInformation where EventIdentification = %2")
                              .arg(column)
                              .arg(second))
            .toString();
    });
    w->showChild();
    w->txtEventName->setText(QStringLiteral("Winter's Gala"));
    w->txtEventDescription->setPlainText(QStringLiteral("moved indoors"));
    // Index 0 is AM, which appears below as the stored end AM/PM text.
    w->lstEndTime->setCurrentIndex(0);
    save(w);

    EXPECT_TRUE(env.desktop.messages.empty());
    EXPECT_EQ(env.scalar(QStringLiteral("select EventName from EventInformation where EventIdentification = %1").arg(second)),
              QVariant(QStringLiteral("Winter's Gala")));
    EXPECT_EQ(env.scalar(QStringLiteral("select EventEndTimeAmPm from EventInformation where EventIdentification = %1").arg(second)),
              QVariant(QStringLiteral("AM")));
    EXPECT_EQ(env.scalar(QStringLiteral("select EventName from EventInformation where EventIdentification = %1").arg(first)),
              QVariant(QStringLiteral("Picnic")));
    // Still two rows, so the edit updated the existing row rather than inserting a new one.
    EXPECT_EQ(env.scalar(QStringLiteral("select count(*) from EventInformation")).toInt(), 2);
}

TEST_F(EventWindow, AnEditOfAnEventDeletedMeanwhileSavesNothingAndKeepsTheTyping)
{
    struct Case {
        const char* deletedBy;
        std::function<void(qint64 event)> remove;
    };
    // Both ways of deleting the row after the window opened must lead to the same outcome.
    const Case cases[] = {
        {"another program",
         [&](qint64 event) {
             // Deletes the row straight in the database, as a program other than this one would.
             env.exec(QStringLiteral("delete * from EventInformation where EventIdentification = %1").arg(event));
         }},
        {"an event explorer",
         [&](qint64) {
             main->findChild<QAction*>(QStringLiteral("mnuEventExplorer"))->trigger();
             settle();
             FrmEventExplorer* explorer = childWindows<FrmEventExplorer>().value(0);
             ASSERT_TRUE(explorer);
             // Gala is the only event under G, so row 0 is the one to delete. The queued Yes
             // answers the explorer's confirmation.
             testing_support::explorer::clickLetter(explorer->TreClassView, QStringLiteral("G"));
             testing_support::explorer::clickRow(explorer->LstStudenInformation, 0);
             env.desktop.answers.push_back(platform::Answer::Yes);
             testing_support::explorer::clickButton(explorer->Toolbar1, QStringLiteral("Delete Event"));
             explorer->closeForm();
             settle();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.deletedBy);
        env.exec(QStringLiteral("delete from EventInformation"));
        const qint64 other = env.insert(QStringLiteral("EventInformation"), {{QStringLiteral("EventName"), QStringLiteral("Picnic")}});
        const qint64 gala = env.insert(QStringLiteral("EventInformation"), {{QStringLiteral("EventName"), QStringLiteral("Gala")}});

        auto* w = new FrmAddEvent;
        w->setCaption(QStringLiteral("Corvane Event Information : Gala"));
        w->EventId = QString::number(gala);
        // The name box is preset by code; the text typed below is appended to it, giving Gala
        // Night.
        w->txtEventName->setText(QStringLiteral("Gala"));
        w->showChild();
        c.remove(gala);
        // Messages from the deletion itself are dropped so only the save's message is counted.
        env.desktop.messages.clear();

        QTest::keyClicks(w->txtEventName, QStringLiteral(" Night"));
        QTest::keyClicks(w->txtEventDescription, QStringLiteral("moved indoors"));
        save(w);

        ASSERT_EQ(env.desktop.messages.size(), 1u);
        EXPECT_EQ(env.desktop.lastMessage().text,
                  QStringLiteral("This event was not found in the database, so nothing was saved."));
        EXPECT_EQ(env.desktop.lastMessage().icon, platform::Icon::Warning);
        // Nothing is written, not even a new row in its place.
        EXPECT_EQ(env.scalar(QStringLiteral("select count(*) from EventInformation")).toInt(), 1);
        EXPECT_EQ(env.scalar(QStringLiteral("select EventName from EventInformation where EventIdentification = %1").arg(other)),
                  QVariant(QStringLiteral("Picnic")));
        // The window stays open with what was typed.
        EXPECT_TRUE(isOpenChild(w));
        EXPECT_EQ(w->txtEventName->text(), QStringLiteral("Gala Night"));
        EXPECT_EQ(w->txtEventDescription->toPlainText(), QStringLiteral("moved indoors"));
        // The failed save left the window open, so it is closed here and the next pass starts with
        // no event window.
        w->closeForm();
        settle();
    }
}

TEST_F(EventWindow, AnAmPmStoredAsNoEntryIsShownAndKept)
{
    const struct {
        const char* stored;
        const char* shown;
    } cases[] = {
        {"am", "am"},     // written by another program
        {"PM ", "PM"},    // the entry's text, trailing blanks aside
        {"Noon", "Noon"},
        {"AM", "AM"},
        {"", ""},
    };
    // Each pass stores the same text as both the start and end AM/PM, opens the row through the
    // explorer, and checks that the lists show that text even where it matches no list entry.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        const qint64 event = env.insert(QStringLiteral("EventInformation"),
                                        {{QStringLiteral("EventName"), QStringLiteral("Gala")},
                                         {QStringLiteral("EventDescription"), QStringLiteral("indoors")},
                                         {QStringLiteral("EventStartTimeAmPm"), QString::fromUtf8(c.stored)},
                                         {QStringLiteral("EventEndTimeAmPm"), QString::fromUtf8(c.stored)}});
        FrmAddEvent* w = openFromExplorer(event);
        ASSERT_TRUE(w);
        EXPECT_EQ(w->lstStartTime->currentText(), QString::fromUtf8(c.shown));
        EXPECT_EQ(w->lstEndTime->currentText(), QString::fromUtf8(c.shown));

        // Saved with another change: both stay exactly as stored.
        w->txtEventDescription->setPlainText(QStringLiteral("indoors, upstairs"));
        save(w);
        EXPECT_FALSE(isOpenChild(w));
        EXPECT_EQ(storedOf(event, "EventDescription"), QStringLiteral("indoors, upstairs"));
        // Even PM with its trailing blank is written back byte for byte, since neither list was
        // touched.
        EXPECT_EQ(storedOf(event, "EventStartTimeAmPm"), QString::fromUtf8(c.stored));
        EXPECT_EQ(storedOf(event, "EventEndTimeAmPm"), QString::fromUtf8(c.stored));

        // Another entry picked is stored as the entry's text.
        w = openFromExplorer(event);
        ASSERT_TRUE(w);
        // The other entry is AM when PM is shown and PM otherwise, so it differs from what is
        // shown. For example, stored am gives PM, and stored PM gives AM.
        const QString another = QString::fromLatin1(c.shown == std::string("PM") ? "AM" : "PM");
        w->lstStartTime->setCurrentIndex(w->lstStartTime->findText(another));
        save(w);
        EXPECT_EQ(storedOf(event, "EventStartTimeAmPm"), another);
        // The end list was not touched, so its stored text survives while the start list's
        // changes.
        EXPECT_EQ(storedOf(event, "EventEndTimeAmPm"), QString::fromUtf8(c.stored));
        EXPECT_TRUE(env.desktop.messages.empty());
        // Emptied so the next pass's row is the only one.
        env.exec(QStringLiteral("delete from EventInformation"));
    }
}

// Two windows on one event, or one window and another program: the change
// made elsewhere comes first or last.
TEST_F(EventWindow, EachSaveKeepsWhatTheOtherChanged)
{
    const struct {
        const char* name;
        bool anotherProgram;
        bool thisWindowFirst;
    } cases[] = {
        {"the other window first", false, false},
        {"this window first", false, true},
        {"another program first", true, false},
        {"another program last", true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const qint64 event = env.insert(QStringLiteral("EventInformation"),
                                        {{QStringLiteral("EventName"), QStringLiteral("Gala")},
                                         {QStringLiteral("EventDescription"), QStringLiteral("indoors")},
                                         {QStringLiteral("EventStartTime"), QStringLiteral("7:0")}});
        // Both windows open before either changes anything, so each starts from the same stored
        // row.
        FrmAddEvent* other = openFromExplorer(event);
        FrmAddEvent* w = openFromExplorer(event);
        ASSERT_TRUE(other && w);
        other->txtEventDescription->setPlainText(QStringLiteral("in the garden"));
        // The other change is either a save from the other window or a direct update. In both
        // cases it changes only the description.
        auto otherSaves = [&] {
            if (c.anotherProgram)
                env.exec(QStringLiteral("update EventInformation set EventDescription = 'in the garden'"));
            else
                save(other);
        };
        w->txtEventName->setText(QStringLiteral("Summer Gala"));
        w->txtEventStartTime->setText(QStringLiteral("8:0"));
        // With thisWindowFirst false, the other change lands before this window saves; otherwise
        // it lands after.
        if (!c.thisWindowFirst) otherSaves();
        save(w);
        if (c.thisWindowFirst) otherSaves();

        // Whatever the order, the row ends with this window's name and start time and the other's
        // description. No question is asked, since no field changed on both sides.
        EXPECT_EQ(storedOf(event, "EventName"), QStringLiteral("Summer Gala"));
        EXPECT_EQ(storedOf(event, "EventStartTime"), QStringLiteral("8:0"));
        EXPECT_EQ(storedOf(event, "EventDescription"), QStringLiteral("in the garden"));
        EXPECT_TRUE(env.desktop.messages.empty());
        EXPECT_FALSE(isOpenChild(w));
        // When the other window saved, it closed itself; only in the other-program cases is it
        // still open and closed here.
        if (c.anotherProgram) other->closeForm();
        settle();
        env.exec(QStringLiteral("delete from EventInformation"));
    }
}

TEST_F(EventWindow, AFieldBothChangedIsStoredOverOnlyAfterAsking)
{
    const struct {
        platform::Answer answer;
        const char* description; // stored afterwards
        const char* startTime;
        bool closed;
    } answers[] = {
        {platform::Answer::Yes, "upstairs", "8:0", true},
        {platform::Answer::No, "in the garden", "8:0", true},
        {platform::Answer::Cancel, "in the garden", "7:0", false},
    };
    for (const auto& a : answers) {
        SCOPED_TRACE(int(a.answer));
        const qint64 event = env.insert(QStringLiteral("EventInformation"),
                                        {{QStringLiteral("EventName"), QStringLiteral("Gala")},
                                         {QStringLiteral("EventDescription"), QStringLiteral("indoors")},
                                         {QStringLiteral("EventStartTime"), QStringLiteral("7:0")}});
        FrmAddEvent* w = openFromExplorer(event);
        ASSERT_TRUE(w);
        // The description changes in the database after the window loaded it and then in the
        // window too, so it differs on both sides. The start time changes only in the window.
        env.exec(QStringLiteral("update EventInformation set EventDescription = 'in the garden'"));
        env.desktop.messages.clear();
        w->txtEventDescription->setPlainText(QStringLiteral("upstairs"));
        w->txtEventStartTime->setText(QStringLiteral("8:0"));
        // The queued answer replies to the single question the save asks.
        env.desktop.answers.push_back(a.answer);
        save(w);

        EXPECT_EQ(env.desktop.messages.size(), 1u);
        // The question is checked for the clashing field's label with the stored value and then
        // the typed value; Start Time goes in the second list.
        expectAskedAbout(env.desktop, {"Description", "in the garden", "upstairs"}, {"Start Time"});
        EXPECT_EQ(storedOf(event, "EventDescription"), QString::fromUtf8(a.description));
        EXPECT_EQ(storedOf(event, "EventStartTime"), QString::fromUtf8(a.startTime));
        EXPECT_EQ(isOpenChild(w), !a.closed);
        if (!a.closed) {
            // Nothing saved: the window keeps what was typed.
            EXPECT_EQ(w->txtEventDescription->toPlainText(), QStringLiteral("upstairs"));
            w->closeForm();
        }
        settle();
        env.exec(QStringLiteral("delete from EventInformation"));
    }
}

TEST_F(EventWindow, AnEventKeyThatIsNotANumberChangesNothing)
{
    env.insert(QStringLiteral("EventInformation"), {{QStringLiteral("EventName"), QStringLiteral("Picnic")}});
    auto* w = new FrmAddEvent;
    w->setCaption(QStringLiteral("Corvane Edit Event"));
    // The id is text that is not a whole number. The save must refuse it with a message and write
    // nothing.
    w->EventId = QStringLiteral("1) or (1=1");
    w->txtEventName->setText(QStringLiteral("Everything"));
    w->txtEventDescription->setPlainText(QStringLiteral("x"));
    w->showChild();
    save(w);

    ASSERT_EQ(env.desktop.messages.size(), 1u);
    EXPECT_TRUE(env.desktop.lastMessage().text.contains(QStringLiteral("is not a whole number")));
    // The only row keeps its name, so no update ran.
    EXPECT_EQ(env.scalar(QStringLiteral("select EventName from EventInformation")), QVariant(QStringLiteral("Picnic")));
    // The window stays open with what was typed.
    EXPECT_EQ(main->findChildren<FrmAddEvent*>().size(), 1);
    EXPECT_EQ(w->txtEventName->text(), QStringLiteral("Everything"));
}

TEST_F(EventWindow, NewEventTwiceShowsTheSameWindowAndAfterClosingAFreshOne)
{
    FrmAddEvent* first = newEvent();
    QTest::keyClicks(first->txtEventName, QStringLiteral("Half typed"));
    // The clock moves before the second New Event. The open window is returned as it was, still
    // showing the 9:5 it loaded.
    env.desktop.clock = QDateTime(QDate(2026, 12, 14), QTime(16, 45));
    FrmAddEvent* again = newEvent();
    EXPECT_EQ(again, first);
    EXPECT_EQ(main->findChildren<FrmAddEvent*>().size(), 1);
    EXPECT_EQ(main->mdiArea()->activeSubWindow(), first->subWindow());
    EXPECT_EQ(first->txtEventName->text(), QStringLiteral("Half typed"));
    EXPECT_EQ(first->txtEventStartTime->text(), QStringLiteral("9:5"));

    QTest::mouseClick(first->CmdClose, Qt::LeftButton);
    settle();
    // Once the window is closed, New Event builds a new one that reads the moved clock, 16:45.
    FrmAddEvent* fresh = newEvent();
    ASSERT_TRUE(fresh);
    EXPECT_TRUE(fresh->txtEventName->text().isEmpty());
    EXPECT_EQ(fresh->txtEventStartTime->text(), QStringLiteral("16:45"));
    EXPECT_EQ(main->findChildren<FrmAddEvent*>().size(), 1);
}

TEST_F(EventWindow, TheCalendarOpensOnTodayAndFillsOnlyItsOwnBox)
{
    env.desktop.clock = QDateTime(QDate(2026, 3, 9), QTime(10, 0));
    FrmAddEvent* w = newEvent();
    FrmEventCalendar* calendar = openCalendar(w, w->cmdEndDate);
    ASSERT_TRUE(calendar);
    EXPECT_EQ(calendar->windowTitle(), QStringLiteral("Event Calendar : End Date"));
    // ControlName names the box the calendar writes to: the End Date button opens a calendar for
    // txtEventEndDate.
    EXPECT_EQ(calendar->ControlName, QStringLiteral("txtEventEndDate"));
    EXPECT_EQ(calendar->Calendar1->selectedDate(), QDate(2026, 3, 9));
    EXPECT_EQ(calendar->Calendar1->monthShown(), 3);
    EXPECT_EQ(calendar->Calendar1->yearShown(), 2026);

    // A pick writes month/day/year into that box only and closes the calendar: day 18 of March
    // 2026 gives 3/18/2026.
    clickDay(calendar, 18);
    EXPECT_EQ(w->txtEventEndDate->text(), QStringLiteral("3/18/2026"));
    EXPECT_EQ(w->txtEventStartDate->text(), QStringLiteral("3/9/2026"));
    EXPECT_TRUE(calendars().isEmpty());
}

TEST_F(EventWindow, TwoCalendarsEachWriteTheirOwnBox)
{
    env.desktop.clock = QDateTime(QDate(2026, 3, 9), QTime(10, 0));
    FrmAddEvent* w = newEvent();
    // Two calendars are open at once, one for each button.
    FrmEventCalendar* start = openCalendar(w, w->cmdStartDate);
    FrmEventCalendar* end = openCalendar(w, w->cmdEndDate);
    ASSERT_TRUE(start && end);
    EXPECT_EQ(start->windowTitle(), QStringLiteral("Event Calendar : Start Date"));
    EXPECT_EQ(start->ControlName, QStringLiteral("txtEventStartDate"));

    // The end first, then the start; an end before the start is accepted.
    clickDay(end, 15);
    clickDay(start, 20);
    // Each pick lands in its own box even though the end was picked first.
    EXPECT_EQ(w->txtEventStartDate->text(), QStringLiteral("3/20/2026"));
    EXPECT_EQ(w->txtEventEndDate->text(), QStringLiteral("3/15/2026"));
    EXPECT_TRUE(calendars().isEmpty());
    EXPECT_TRUE(env.desktop.messages.empty());
}

TEST_F(EventWindow, AfterAPickTheEventWindowIsTheActiveOne)
{
    // The main window's member explorer and a second one are open behind
    // the event window.
    main->MnuExplorer_Click();
    // At least two windows must stand behind the event window for the stacking check to mean
    // anything.
    ASSERT_GE(main->mdiArea()->subWindowList().size(), 2);
    FrmAddEvent* w = newEvent();
    // The windows from back to front, calendars aside.
    auto stacking = [&] {
        QList<QMdiSubWindow*> windows = main->mdiArea()->subWindowList(QMdiArea::StackingOrder);
        // Calendars are removed because they open and close during the test; only the other
        // windows' order is compared.
        windows.removeIf([](QMdiSubWindow* s) { return qobject_cast<FrmEventCalendar*>(s->widget()); });
        return windows;
    };
    const QList<QMdiSubWindow*> before = stacking();
    FrmEventCalendar* start = openCalendar(w, w->cmdStartDate);
    FrmEventCalendar* end = openCalendar(w, w->cmdEndDate);
    ASSERT_TRUE(start && end);

    clickDay(end, 15);
    // After a pick, the event window is active and the other windows keep the order they had
    // before the calendars opened.
    EXPECT_EQ(main->mdiArea()->activeSubWindow(), w->subWindow());
    EXPECT_EQ(stacking(), before) << "no other window came forward";
    // The other calendar, still open, brings the event window forward too.
    main->mdiArea()->setActiveSubWindow(start->subWindow());
    clickDay(start, 16);
    EXPECT_EQ(main->mdiArea()->activeSubWindow(), w->subWindow());
    EXPECT_TRUE(calendars().isEmpty());
}

TEST_F(EventWindow, ADayClickedAfterTheEventWindowClosedIsDropped)
{
    FrmAddEvent* w = newEvent();
    FrmEventCalendar* calendar = openCalendar(w, w->cmdStartDate);
    ASSERT_TRUE(calendar);
    QTest::mouseClick(w->CmdClose, Qt::LeftButton);
    settle();
    ASSERT_TRUE(main->findChildren<FrmAddEvent*>().isEmpty());
    // The calendar keeps a guarded link to its event window, which reads null once that window has
    // closed.
    EXPECT_TRUE(calendar->frmEvent.isNull());

    // A pick then closes the calendar without writing anywhere or showing a message.
    clickDay(calendar, 16);
    EXPECT_TRUE(calendars().isEmpty());
    EXPECT_TRUE(env.desktop.messages.empty());
}

} // namespace
