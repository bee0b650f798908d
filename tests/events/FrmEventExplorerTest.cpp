#include "events/FrmEventExplorer.h"

#include "common/Explorer.h"
#include "common/Module1.h"
#include "core/MDIBaseForm.h"
#include "events/FrmAddEvent.h"
#include "platform/Platform.h"
#include "tests/support/ExplorerDriver.h"
#include "tests/support/TestEnv.h"

#include <QAction>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>
#include <QToolBar>
#include <QTreeWidget>

using namespace testing_support;
namespace explorer = testing_support::explorer;
using common::explorer::kKeyRole;
using common::explorer::kTagRole;
using platform::Answer;

namespace {

const QStringList kHeaders = {"Event Id",   "Date Added", "Event Name", "Event Description", "Start Date",
                              "Start Time", "Am/Pm",      "End Date",   "End Time",          "Am/Pm"};
constexpr int kName = 2;

class EventExplorerTest : public EnvTest {
protected:
    void SetUp() override { main = env.mainWindow(); }

    qint64 addEvent(const QString& name, const QVariantMap& more = {})
    {
        QVariantMap values = more;
        values.insert(QStringLiteral("EventName"), name);
        return env.insert(QStringLiteral("EventInformation"), values);
    }

    qint64 eventCount(const QString& where = QStringLiteral("1 = 1"))
    {
        return env.scalar(QStringLiteral("select count(*) from EventInformation where ") + where).toLongLong();
    }

    // File > "Event Explorer".
    FrmEventExplorer* openExplorer()
    {
        const QList<FrmEventExplorer*> before = explorers();
        main->findChild<QAction*>(QStringLiteral("mnuEventExplorer"))->trigger();
        settle();
        for (FrmEventExplorer* e : explorers())
            if (!before.contains(e)) return e;
        ADD_FAILURE() << "no event explorer opened";
        return nullptr;
    }

    template <class T>
    QList<T*> windows() const
    {
        QList<T*> found;
        for (QMdiSubWindow* w : main->mdiArea()->subWindowList())
            if (auto* t = qobject_cast<T*>(w->widget())) found << t;
        return found;
    }
    QList<FrmEventExplorer*> explorers() const { return windows<FrmEventExplorer>(); }
    QList<FrmAddEvent*> eventWindows() const { return windows<FrmAddEvent>(); }

    // The shared explorer controls, driven through the window.
    static QTreeWidgetItem* letter(FrmEventExplorer* w, const QString& nodeName)
    {
        return explorer::letter(w->TreClassView, nodeName);
    }
    static void clickLetter(FrmEventExplorer* w, const QString& nodeName)
    {
        explorer::clickLetter(w->TreClassView, nodeName);
    }
    static void clickHeader(FrmEventExplorer* w, const QString& text)
    {
        explorer::clickHeader(w->LstStudenInformation, text);
    }
    static void clickRow(FrmEventExplorer* w, int row, Qt::KeyboardModifiers modifiers = {})
    {
        explorer::clickRow(w->LstStudenInformation, row, modifiers);
    }
    static QStringList column(FrmEventExplorer* w, int c) { return explorer::column(w->LstStudenInformation, c); }
    static void clickDeleteButton(FrmEventExplorer* w) { explorer::clickButton(w->Toolbar1, QStringLiteral("Delete Event")); }

    MDIBaseForm* main = nullptr;
};

// ---------------------------------------------------------------- tree and counts

TEST_F(EventExplorerTest, CountsActiveEventsPerLetterWithATotal)
{
    env.exec(QStringLiteral("insert into NodeInformation (NodeName, NodeActive) values ('Sp', 1)"));
    env.exec(QStringLiteral("update NodeInformation set NodeActive = 0 where NodeName = 'Q'"));
    addEvent(QStringLiteral("Spring Fair"));
    addEvent(QStringLiteral("spelling bee")); // letters match without regard to case
    addEvent(QStringLiteral("Summer Camp"));
    addEvent(QStringLiteral("Swim Meet"), {{"Active", false}});
    addEvent(QStringLiteral("Auction"), {{"Active", false}});
    addEvent(QStringLiteral("Quiz Night")); // only under an inactive letter
    addEvent(QStringLiteral("4th of July")); // under no letter
    // Accents and leading blanks aside, as last names are filed.
    addEvent(QStringLiteral("\u00c9t\u00e9 Festival"));
    addEvent(QStringLiteral(" spa day"));
    addEvent(QStringLiteral("\u00c4ngelholm Fair"), {{"Active", false}});

    FrmEventExplorer* w = openExplorer();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Corvane Event Explorer"));
    EXPECT_EQ(w->LblMemberListing->text(), QStringLiteral("Events - 8 (Click to Refresh)"));
    EXPECT_EQ(w->LblMemberInformation->text(), QStringLiteral("Event Information"));

    QStringList expected;
    for (char c = 'A'; c <= 'Z'; ++c)
        if (c != 'Q') expected << QString(QLatin1Char(c));
    expected[expected.indexOf("E")] = QStringLiteral("E     (1)");
    expected[expected.indexOf("S")] = QStringLiteral("S     (4)");
    expected << QStringLiteral("Sp     (3)");
    EXPECT_EQ(explorer::letterTexts(w->TreClassView), expected);

    QTreeWidgetItem* s = letter(w, QStringLiteral("S"));
    QTreeWidgetItem* a = letter(w, QStringLiteral("A"));
    ASSERT_TRUE(s && a);
    EXPECT_TRUE(s->font(0).bold());
    EXPECT_EQ(s->data(0, kTagRole).toString(), QStringLiteral("S"));
    // A letter with inactive events only: its bare name, grey, not bold.
    EXPECT_FALSE(a->font(0).bold());
    EXPECT_EQ(a->foreground(0).color(), w->palette().color(QPalette::Disabled, QPalette::Text));
    EXPECT_EQ(a->data(0, kTagRole).toString(), QStringLiteral("A"));

    // The list waits for a letter, under its ten headers.
    EXPECT_TRUE(w->TreClassView->selectedItems().isEmpty());
    EXPECT_EQ(w->LstStudenInformation->topLevelItemCount(), 0);
    ASSERT_EQ(w->LstStudenInformation->columnCount(), kHeaders.size());
    for (int c = 0; c < kHeaders.size(); ++c)
        EXPECT_EQ(w->LstStudenInformation->headerItem()->text(c), kHeaders[c]);
    EXPECT_EQ(w->LstStudenInformation->selectionMode(), QAbstractItemView::ExtendedSelection);
    EXPECT_TRUE(env.desktop.messages.empty());
}

TEST_F(EventExplorerTest, WithoutActiveEventsOrLettersTheTotalIsZero)
{
    struct Case {
        const char* name;
        bool lettersActive;
        int nodes;
    };
    for (const Case& c : {Case{"no active events", true, 26}, Case{"no active letters", false, 0}}) {
        SCOPED_TRACE(c.name);
        env.exec(QStringLiteral("delete from EventInformation"));
        env.exec(QStringLiteral("update NodeInformation set NodeActive = %1").arg(c.lettersActive ? 1 : 0));
        addEvent(QStringLiteral("Gala"), {{"Active", false}});
        FrmEventExplorer* w = openExplorer();
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->TreClassView->topLevelItemCount(), c.nodes);
        EXPECT_EQ(w->LblMemberListing->text(), QStringLiteral("Events - 0 (Click to Refresh)"));
        w->closeForm();
        settle();
    }
    EXPECT_TRUE(env.desktop.messages.empty());
}

TEST_F(EventExplorerTest, ALetterChosenByMouseOrKeyboardListsItsActiveEvents)
{
    const qint64 gala = addEvent(QStringLiteral("Gala Dinner"),
                                 {{"EventDate", QDateTime(QDate(2026, 3, 1), QTime(0, 0))},
                                  {"EventDescription", "Black tie"},
                                  {"EventStartDate", "12/5/2026"},
                                  {"EventEndDate", "12/6/2026"},
                                  {"EventStartTime", "6:30"},
                                  {"EventEndTime", "1:0"},
                                  {"EventStartTimeAmPm", "PM"},
                                  {"EventEndTimeAmPm", "AM"}});
    const qint64 games = addEvent(QStringLiteral("Games Night"), {{"EventDate", QDateTime(QDate(2026, 4, 2), QTime(0, 0))}});
    addEvent(QStringLiteral("Garden Tour"), {{"Active", false}});
    addEvent(QStringLiteral("Harvest Ball"));
    addEvent(QStringLiteral("Hike"));

    struct Way {
        const char* name;
        std::function<void(FrmEventExplorer*)> choose;
    };
    const Way ways[] = {
        {"click", [](FrmEventExplorer* w) { clickLetter(w, QStringLiteral("G")); }},
        {"arrow from F",
         [](FrmEventExplorer* w) {
             clickLetter(w, QStringLiteral("F"));
             QTest::keyClick(w->TreClassView, Qt::Key_Down);
         }},
        {"arrow back from H",
         [](FrmEventExplorer* w) {
             clickLetter(w, QStringLiteral("H"));
             QTest::keyClick(w->TreClassView, Qt::Key_Up);
         }},
        {"typed letter",
         [](FrmEventExplorer* w) {
             w->TreClassView->setFocus();
             QTest::keyClick(w->TreClassView, Qt::Key_G);
         }},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        FrmEventExplorer* w = openExplorer();
        ASSERT_NE(w, nullptr);
        way.choose(w);
        EXPECT_EQ(w->windowTitle(), QStringLiteral("Event Explorer : All event starting with \"G\" are displayed."));
        EXPECT_EQ(w->LblMemberInformation->text(), QStringLiteral("Event Information - 2"));

        QTreeWidget* list = w->LstStudenInformation;
        ASSERT_EQ(list->topLevelItemCount(), 2);
        QStringList first;
        for (int c = 0; c < kHeaders.size(); ++c) first << list->topLevelItem(0)->text(c);
        EXPECT_EQ(first, QStringList({QString::number(gala), "3/1/2026", "Gala Dinner", "Black tie", "12/5/2026",
                                      "6:30", "PM", "12/6/2026", "1:0", "AM"}));
        EXPECT_EQ(list->topLevelItem(0)->data(0, Qt::UserRole).toString(), QString::number(gala));
        // Columns without a value stay empty.
        EXPECT_EQ(list->topLevelItem(1)->text(0), QString::number(games));
        EXPECT_EQ(list->topLevelItem(1)->text(3), QString());
        EXPECT_EQ(list->topLevelItem(1)->text(9), QString());
        w->closeForm();
        settle();
    }

    // Holding a key down chooses once, where the key comes up; a letter
    // without active events empties the list.
    FrmEventExplorer* w = openExplorer();
    clickLetter(w, QStringLiteral("G"));
    auto key = [&](QEvent::Type type, bool autoRepeat) {
        QKeyEvent event(type, Qt::Key_Down, Qt::NoModifier, QString(), autoRepeat);
        QCoreApplication::sendEvent(w->TreClassView, &event);
    };
    key(QEvent::KeyPress, false);
    key(QEvent::KeyRelease, true);
    key(QEvent::KeyPress, true);
    EXPECT_EQ(w->LstStudenInformation->topLevelItemCount(), 2);
    key(QEvent::KeyRelease, false);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Event Explorer : All event starting with \"I\" are displayed."));
    EXPECT_EQ(w->LstStudenInformation->topLevelItemCount(), 0);
    EXPECT_EQ(w->LblMemberInformation->text(), QStringLiteral("Event Information - "));
    // Enter on the chosen letter lists it again, with what was added meanwhile.
    QTest::keyClick(w->TreClassView, Qt::Key_Up);
    addEvent(QStringLiteral("Hayride"));
    QTest::keyClick(w->TreClassView, Qt::Key_Return);
    QStringList listed = column(w, kName);
    listed.sort();
    EXPECT_EQ(listed, QStringList({"Harvest Ball", "Hayride", "Hike"}));
    EXPECT_TRUE(env.desktop.messages.empty());
}

TEST_F(EventExplorerTest, RefreshShowsNewCountsAndKeepsTheList)
{
    addEvent(QStringLiteral("Bake Sale"));
    FrmEventExplorer* w = openExplorer();
    clickLetter(w, QStringLiteral("B"));
    clickHeader(w, QStringLiteral("Event Name"));
    const QString information = w->LblMemberInformation->text();
    ASSERT_EQ(w->LstStudenInformation->topLevelItemCount(), 1);

    addEvent(QStringLiteral("Barbecue"));
    addEvent(QStringLiteral("Concert"));
    QTest::mouseClick(w->LblMemberListing, Qt::LeftButton);

    EXPECT_EQ(letter(w, QStringLiteral("B"))->text(0), QStringLiteral("B     (2)"));
    EXPECT_EQ(letter(w, QStringLiteral("C"))->text(0), QStringLiteral("C     (1)"));
    EXPECT_EQ(w->LblMemberListing->text(), QStringLiteral("Events - 3 (Click to Refresh)"));
    EXPECT_TRUE(w->TreClassView->selectedItems().isEmpty());
    // The list and its label stay until a letter is chosen.
    EXPECT_EQ(column(w, kName), QStringList({"Bake Sale"}));
    EXPECT_EQ(w->LblMemberInformation->text(), information);

    clickLetter(w, QStringLiteral("B"));
    EXPECT_EQ(column(w, kName), QStringList({"Bake Sale", "Barbecue"}));
}

TEST_F(EventExplorerTest, ALetterWithAQuoteBreaksNothing)
{
    env.exec(QStringLiteral("insert into NodeInformation (NodeName, NodeActive) values ('O''', 1)"));
    addEvent(QStringLiteral("O'Connell Lecture"));
    addEvent(QStringLiteral("Open House"));
    FrmEventExplorer* w = openExplorer();
    EXPECT_EQ(letter(w, QStringLiteral("O'"))->text(0), QStringLiteral("O'     (1)"));
    EXPECT_EQ(letter(w, QStringLiteral("O"))->text(0), QStringLiteral("O     (2)"));
    clickLetter(w, QStringLiteral("O'"));
    EXPECT_EQ(column(w, kName), QStringList({"O'Connell Lecture"}));
    EXPECT_TRUE(env.desktop.messages.empty());
}

// ---------------------------------------------------------------- deleting

class EventDeleteTest : public EventExplorerTest, public ::testing::WithParamInterface<Answer> {};

TEST_P(EventDeleteTest, DeletesTheSelectedEventsOnlyAfterYes)
{
    const Answer answer = GetParam();
    addEvent(QStringLiteral("Raffle"));
    const qint64 gone1 = addEvent(QStringLiteral("Recital"));
    addEvent(QStringLiteral("Regatta"));
    const qint64 gone2 = addEvent(QStringLiteral("Reunion"));
    addEvent(QStringLiteral("Bingo"));
    // Assignments and notes keep the name of an event that goes.
    env.insert(QStringLiteral("EventMemberInfo"), {{"MemberId", 1}, {"EventName", "Recital"}});
    env.insert(QStringLiteral("MeetingInfo"), {{"MemberId", 1}, {"MeetingType", "Reunion"}});

    FrmEventExplorer* w = openExplorer();
    clickLetter(w, QStringLiteral("R"));
    clickHeader(w, QStringLiteral("Event Name"));
    ASSERT_EQ(column(w, kName), QStringList({"Raffle", "Recital", "Regatta", "Reunion"}));
    clickRow(w, 1);
    clickRow(w, 3, Qt::ControlModifier);
    ASSERT_EQ(w->LstStudenInformation->selectedItems().size(), 2);
    const QString sorted = QStringLiteral(" : Currently the list is sorted by the field Event Name in ascending order");
    ASSERT_EQ(w->LblMemberInformation->text(), QStringLiteral("Event Information - 4") + sorted);

    // The Delete key deletes nothing and asks nothing.
    QTest::keyClick(w->LstStudenInformation, Qt::Key_Delete);
    EXPECT_TRUE(env.desktop.messages.empty());

    env.desktop.answers.push_back(answer);
    clickDeleteButton(w);
    ASSERT_EQ(env.desktop.messages.size(), 1u);
    const auto& asked = env.desktop.messages[0];
    EXPECT_EQ(asked.text, QStringLiteral("You are about to delete the selected event\r\nDo you want to proceed?"));
    EXPECT_EQ(asked.title, QStringLiteral("Corvane"));
    EXPECT_EQ(asked.buttons, platform::Buttons::YesNo);
    EXPECT_EQ(asked.icon, platform::Icon::None);

    if (answer == Answer::Yes) {
        EXPECT_EQ(eventCount(QStringLiteral("EventIdentification in (%1, %2)").arg(gone1).arg(gone2)), 0);
        EXPECT_EQ(eventCount(), 3);
        EXPECT_EQ(env.scalar(QStringLiteral("select count(*) from EventMemberInfo")).toInt(), 1);
        EXPECT_EQ(env.scalar(QStringLiteral("select count(*) from MeetingInfo")).toInt(), 1);
        EXPECT_EQ(column(w, kName), QStringList({"Raffle", "Regatta"}));
        EXPECT_EQ(letter(w, QStringLiteral("R"))->text(0), QStringLiteral("R     (2)"));
        EXPECT_EQ(w->LblMemberListing->text(), QStringLiteral("Events - 3 (Click to Refresh)"));
        EXPECT_TRUE(w->TreClassView->selectedItems().isEmpty());
        // The label over the list tells what the list now shows.
        EXPECT_EQ(w->LblMemberInformation->text(), QStringLiteral("Event Information - 2") + sorted);
    } else {
        EXPECT_EQ(eventCount(), 5);
        EXPECT_EQ(column(w, kName), QStringList({"Raffle", "Recital", "Regatta", "Reunion"}));
        EXPECT_EQ(w->LblMemberInformation->text(), QStringLiteral("Event Information - 4") + sorted);
    }
    EXPECT_EQ(env.desktop.unanswered, 0);
}

INSTANTIATE_TEST_SUITE_P(Answers, EventDeleteTest, ::testing::Values(Answer::Yes, Answer::No),
                         [](const auto& info) { return info.param == Answer::Yes ? "Yes" : "No"; });

TEST_F(EventExplorerTest, DeletingEveryEventOfALetterEmptiesListAndCount)
{
    addEvent(QStringLiteral("Kite Day"));
    FrmEventExplorer* w = openExplorer();
    QTest::keyClick(w->LstStudenInformation, Qt::Key_Delete);
    clickDeleteButton(w); // an empty list asks nothing, and says why nothing happens
    EXPECT_EQ(env.desktop.messageTexts(), QStringList({"No event is selected in the list."}));
    env.desktop.messages.clear();

    clickLetter(w, QStringLiteral("K"));
    clickRow(w, 0);
    env.desktop.answers.push_back(Answer::Yes);
    clickDeleteButton(w);
    EXPECT_EQ(eventCount(), 0);
    EXPECT_EQ(w->LstStudenInformation->topLevelItemCount(), 0);
    EXPECT_EQ(w->LblMemberInformation->text(), QStringLiteral("Event Information - "));
    EXPECT_EQ(letter(w, QStringLiteral("K"))->text(0), QStringLiteral("K"));
}

// ---------------------------------------------------------------- opening events

TEST_F(EventExplorerTest, AnEventOpensFilledFromItsRowAndItsSaveShowsAfterAReload)
{
    const qint64 picnic = addEvent(QStringLiteral("Picnic"), {{"EventDate", QDateTime(QDate(2026, 3, 1), QTime(0, 0))},
                                                             {"EventDescription", "Line one\nit's 100%"},
                                                             {"EventStartDate", "6/1/2026"},
                                                             {"EventEndDate", "6/2/2026"},
                                                             {"EventStartTime", "11:0"},
                                                             {"EventEndTime", "3:30"},
                                                             {"EventStartTimeAmPm", "AM"},
                                                             {"EventEndTimeAmPm", "pm"}}); // matches no entry
    FrmEventExplorer* w = openExplorer();
    clickLetter(w, QStringLiteral("P"));
    QTreeWidget* list = w->LstStudenInformation;
    ASSERT_EQ(list->topLevelItemCount(), 1);
    const QPoint row = list->visualItemRect(list->topLevelItem(0)).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, row);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, row);
    settle();

    QList<FrmAddEvent*> opened = eventWindows();
    ASSERT_EQ(opened.size(), 1);
    FrmAddEvent* e = opened[0];
    EXPECT_EQ(e->windowTitle(), QStringLiteral("Corvane Event Information : Picnic 6/1/2026 - 6/2/2026"));
    EXPECT_EQ(e->tag, QStringLiteral("3/1/2026"));
    EXPECT_EQ(e->EventId, QString::number(picnic));
    EXPECT_EQ(e->txtEventName->text(), QStringLiteral("Picnic"));
    EXPECT_EQ(e->txtEventDescription->toPlainText(), QStringLiteral("Line one\nit's 100%"));
    EXPECT_EQ(e->txtEventStartDate->text(), QStringLiteral("6/1/2026"));
    EXPECT_EQ(e->txtEventEndDate->text(), QStringLiteral("6/2/2026"));
    EXPECT_EQ(e->txtEventStartTime->text(), QStringLiteral("11:0"));
    EXPECT_EQ(e->txtEventEndTime->text(), QStringLiteral("3:30"));
    EXPECT_EQ(e->lstStartTime->currentText(), QStringLiteral("AM"));
    EXPECT_EQ(e->lstEndTime->currentText(), QStringLiteral("pm")); // shown as it is stored
    EXPECT_EQ(main->mdiArea()->activeSubWindow(), e->subWindow());

    // Changed and saved: the explorer is in front again and shows the new
    // values once the letter is chosen again.
    e->txtEventName->clear();
    QTest::keyClicks(e->txtEventName, QStringLiteral("Picnic at the Lake"));
    e->txtEventStartTime->setText(QStringLiteral("10:15"));
    e->lstEndTime->setCurrentIndex(1);
    QTest::mouseClick(e->cmdSave, Qt::LeftButton);
    settle();
    EXPECT_TRUE(eventWindows().isEmpty());
    EXPECT_EQ(main->mdiArea()->activeSubWindow(), w->subWindow());
    EXPECT_EQ(column(w, kName), QStringList({"Picnic"}));
    clickLetter(w, QStringLiteral("P"));
    ASSERT_EQ(list->topLevelItemCount(), 1);
    EXPECT_EQ(list->topLevelItem(0)->text(kName), QStringLiteral("Picnic at the Lake"));
    EXPECT_EQ(list->topLevelItem(0)->text(5), QStringLiteral("10:15"));
    EXPECT_EQ(list->topLevelItem(0)->text(9), QStringLiteral("PM"));
    EXPECT_EQ(list->topLevelItem(0)->text(3), QStringLiteral("Line one\nit's 100%"));
    EXPECT_EQ(eventCount(), 1);
    EXPECT_TRUE(env.desktop.messages.empty());
}

TEST_F(EventExplorerTest, EnterOpensOneEventWindowPerSelectedRowInListOrder)
{
    const QStringList names = {"Fair", "Feast", "Festival", "Fun Run"};
    for (int i = 0; i < names.size(); ++i)
        addEvent(names[i], {{"EventStartDate", QStringLiteral("%1/1/2026").arg(i + 1)},
                            {"EventEndDate", QStringLiteral("%1/2/2026").arg(i + 1)}});
    FrmEventExplorer* w = openExplorer();
    clickLetter(w, QStringLiteral("F"));
    clickHeader(w, QStringLiteral("Event Name"));
    clickRow(w, 3);
    clickRow(w, 0, Qt::ControlModifier);
    clickRow(w, 2, Qt::ControlModifier);
    QTest::keyClick(w->LstStudenInformation, Qt::Key_Return);
    settle();

    QStringList captions;
    for (FrmAddEvent* e : eventWindows()) captions << e->windowTitle();
    EXPECT_EQ(captions, QStringList({"Corvane Event Information : Fair 1/1/2026 - 1/2/2026",
                                     "Corvane Event Information : Festival 3/1/2026 - 3/2/2026",
                                     "Corvane Event Information : Fun Run 4/1/2026 - 4/2/2026"}));

    // An event already open opens once more; other keys open nothing.
    clickRow(w, 0);
    QTest::keyClick(w->LstStudenInformation, Qt::Key_Enter, Qt::KeypadModifier);
    QTest::keyClick(w->LstStudenInformation, Qt::Key_Space);
    settle();
    EXPECT_EQ(eventWindows().size(), 4);
    EXPECT_TRUE(env.desktop.messages.empty());
}

// ---------------------------------------------------------------- layout and splitter

TEST_F(EventExplorerTest, ResizingLaysOutTreeListAndLabelsAndSetsTheSharedFlag)
{
    FrmEventExplorer* w = openExplorer();
    ASSERT_NE(w, nullptr);
    QMdiSubWindow* frame = w->subWindow();
    ASSERT_NE(frame, nullptr);
    const QSize decoration = frame->size() - w->size();
    auto px = [](double twips) { return platform::twipsToPixels(twips); };

    struct Case {
        double width, height;   // client area, twips
        double tree, list;      // tree and list height; list and label width
    };
    // The window measures itself with the frame it had at design:
    // 140 twips wide and 355 high around the client area.
    const Case cases[] = {
        {9000, 6000, 4635, 6345},
        {13470, 8580, 7215, 10815}, // the design size: the design places
        {6000, 1200, 165, 3345},    // below 1720 twips: 1720 minus the height
        {11250, 7500, 6135, 8595},
    };
    Module1::FirstResizeDone = false;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        frame->resize(QSize(px(c.width), px(c.height)) + decoration);
        settle();
        ASSERT_EQ(w->size(), QSize(px(c.width), px(c.height)));
        EXPECT_EQ(w->outerSizeTwips(), QSizeF(c.width + 140, c.height + 355));
        EXPECT_EQ(w->TreClassView->height(), px(c.tree));
        EXPECT_EQ(w->LstStudenInformation->height(), px(c.tree));
        EXPECT_EQ(w->Picture1->height(), px(c.tree + 425));
        EXPECT_EQ(w->LstStudenInformation->width(), px(c.list));
        EXPECT_EQ(w->LblMemberInformation->width(), px(c.list));
        EXPECT_EQ(w->LblMemberInformation->x(), w->LstStudenInformation->x());
        EXPECT_EQ(w->LblMemberListing->width(), w->TreClassView->width());
        // Tops, lefts and the tree's width stay at their design values.
        EXPECT_EQ(w->TreClassView->geometry().topLeft(), QPoint(px(60), px(900)));
        EXPECT_EQ(w->TreClassView->width(), px(2475));
        EXPECT_EQ(w->LstStudenInformation->geometry().topLeft(), QPoint(px(2595), px(900)));
        // The docked bars follow, and each of the five panels takes a fifth.
        EXPECT_EQ(w->Toolbar1->width(), w->width());
        EXPECT_EQ(w->StatusBar1->geometry().bottom(), w->height() - 1);
        EXPECT_EQ(find<QLabel>(w->StatusBar1, QStringLiteral("StatusBar1Panel5"))->width(),
                  px((c.width + 140) / 5));
        EXPECT_TRUE(Module1::FirstResizeDone);
    }
}

TEST_F(EventExplorerTest, TheSplitterMovesWithTheLeftButtonWithinItsLimits)
{
    FrmEventExplorer* w = openExplorer();
    ASSERT_NE(w, nullptr);
    const int treeWidth = w->TreClassView->width();
    auto drag = [&](Qt::MouseButtons buttons, int dx) {
        QMouseEvent move(QEvent::MouseMove, QPointF(dx, 10), w->Picture1->mapToGlobal(QPointF(dx, 10)), Qt::NoButton,
                         buttons, Qt::NoModifier);
        QCoreApplication::sendEvent(w->Picture1, &move);
    };
    // The tree must stay wider than 55 twips and no wider than the outer
    // width minus 360.
    const int widest = platform::twipsToPixels(w->outerSizeTwips().width() - 360);
    struct Case {
        const char* name;
        Qt::MouseButtons buttons;
        int dx;
        bool moves;
    };
    const Case cases[] = {
        {"right button", Qt::RightButton, 40, false},
        {"both buttons", Qt::LeftButton | Qt::RightButton, 40, false},
        {"too narrow", Qt::LeftButton, -treeWidth + 3, false},
        {"too wide", Qt::LeftButton, widest - treeWidth + 1, false},
        {"left button", Qt::LeftButton, 40, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QRect tree = w->TreClassView->geometry();
        drag(c.buttons, c.dx);
        EXPECT_EQ(w->TreClassView->geometry() != tree, c.moves);
    }
    EXPECT_EQ(w->TreClassView->width(), treeWidth + 40);
    EXPECT_EQ(w->LblMemberListing->width(), w->TreClassView->width());
    EXPECT_EQ(w->Picture1->x(), w->TreClassView->width() + 3);
    EXPECT_EQ(w->LstStudenInformation->x(), w->Picture1->geometry().right() + 3);
    EXPECT_EQ(w->LblMemberInformation->geometry().left(), w->LstStudenInformation->x());
    EXPECT_EQ(w->LblMemberInformation->width(), w->LstStudenInformation->width());
    // The list keeps its right margin; a resize keeps the moved border.
    const int margin = w->width() - w->LstStudenInformation->geometry().right();
    w->subWindow()->resize(w->subWindow()->size() + QSize(60, 30));
    settle();
    EXPECT_EQ(w->TreClassView->width(), treeWidth + 40);
    EXPECT_EQ(w->width() - w->LstStudenInformation->geometry().right(), margin);
}

TEST_F(EventExplorerTest, EachMenuChoiceOpensAnExplorerOfItsOwnThatFitsTheWorkspace)
{
    addEvent(QStringLiteral("Yard Sale"));
    FrmEventExplorer* first = openExplorer();
    FrmEventExplorer* second = openExplorer();
    ASSERT_TRUE(first && second);
    EXPECT_NE(first, second);
    for (FrmEventExplorer* w : {first, second}) {
        const QRect area = main->mdiArea()->contentsRect();
        EXPECT_LE(w->subWindow()->width(), area.width());
        EXPECT_LE(w->subWindow()->height(), area.height());
    }
    clickLetter(first, QStringLiteral("Y"));
    EXPECT_EQ(first->LstStudenInformation->topLevelItemCount(), 1);
    EXPECT_EQ(second->LstStudenInformation->topLevelItemCount(), 0);
    EXPECT_EQ(second->windowTitle(), QStringLiteral("Corvane Event Explorer"));
}

} // namespace
