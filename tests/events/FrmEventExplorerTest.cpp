/*
 * Tests the event explorer's letter tree and event count when nothing is active. It also tests the
 * round trip of opening an event from the list, saving it and picking its letter again, and how a
 * resize sizes the tree, list, labels and bars in twips. Rows go into EventInformation through
 * addEvent and are read back through the explorer's widgets and env's SQL helpers, with settle()
 * after each GUI step.
 */
#include "events/FrmEventExplorer.h"

#include "common/Module1.h"
#include "core/MDIBaseForm.h"
#include "events/FrmAddEvent.h"
#include "platform/Platform.h"
#include "tests/support/ExplorerDriver.h"
#include "tests/support/TestEnv.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QToolBar>
#include <QTreeWidget>

// What only the event explorer does; what it does as the member explorer
// does is checked on both in tests/common/ExplorerTwinsTest.cpp.

using namespace testing_support;
namespace explorer = testing_support::explorer;

namespace {

class EventExplorerTest : public EnvTest {
protected:
    void SetUp() override { main = env.mainWindow(); }

    // Copies the extra columns, then sets EventName, so any name in more is replaced by name.
    // Returns the inserted row's id.
    qint64 addEvent(const QString& name, const QVariantMap& more = {})
    {
        QVariantMap values = more;
        values.insert(QStringLiteral("EventName"), name);
        return env.insert(QStringLiteral("EventInformation"), values);
    }

    // File > "Event Explorer".
    FrmEventExplorer* openExplorer()
    {
        // Opens the explorer by its menu action name; the cast yields null if what opened is not
        // an event explorer.
        return qobject_cast<FrmEventExplorer*>(explorer::openThroughMenu(main, "mnuEventExplorer"));
    }

    MDIBaseForm* main = nullptr;
};

// ---------------------------------------------------------------- tree and counts

TEST_F(EventExplorerTest, WithoutActiveEventsOrLettersTheTotalIsZero)
{
    struct Case {
        const char* name;
        bool lettersActive;
        int nodes;
    };
    // With letters active, the tree shows 26 letter nodes even when no event is active; with none
    // active, it shows none. In both cases the inactive Gala is not counted.
    for (const Case& c : {Case{"no active events", true, 26}, Case{"no active letters", false, 0}}) {
        SCOPED_TRACE(c.name);
        env.exec(QStringLiteral("delete from EventInformation"));
        // Sets NodeActive on every letter at once.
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

// ---------------------------------------------------------------- editing events

TEST_F(EventExplorerTest, AnEventSavedFromItsWindowShowsOnceItsLetterIsChosenAgain)
{
    // The description holds a line break, and the end AM/PM matches no list entry. Both must come
    // through an edit of other fields.
    addEvent(QStringLiteral("Picnic"), {{"EventDate", QDateTime(QDate(2026, 3, 1), QTime(0, 0))},
                                        {"EventDescription", "Line one\nit's 100%"},
                                        {"EventStartTime", "11:0"},
                                        {"EventEndTimeAmPm", "pm"}}); // matches no entry
    FrmEventExplorer* w = openExplorer();
    ASSERT_NE(w, nullptr);
    QTreeWidget* list = w->LstStudenInformation;
    explorer::clickLetter(w->TreClassView, QStringLiteral("P"));
    explorer::clickRow(list, 0);
    // Return on the selected row opens the event's window.
    QTest::keyClick(list, Qt::Key_Return);
    settle();
    const QList<FrmAddEvent*> opened = childWindows<FrmAddEvent>();
    ASSERT_EQ(opened.size(), 1);
    FrmAddEvent* e = opened[0];

    // Changed and saved: the explorer is in front again and shows the new
    // values once the letter is chosen again.
    e->txtEventName->clear();
    QTest::keyClicks(e->txtEventName, QStringLiteral("Picnic at the Lake"));
    e->txtEventStartTime->setText(QStringLiteral("10:15"));
    e->lstEndTime->setCurrentIndex(1);
    QTest::mouseClick(e->cmdSave, Qt::LeftButton);
    settle();
    EXPECT_TRUE(childWindows<FrmAddEvent>().isEmpty());
    EXPECT_EQ(main->mdiArea()->activeSubWindow(), w->subWindow());
    // Right after the save, the list still shows the old name. Clicking the letter again refreshes
    // it.
    EXPECT_EQ(explorer::column(list, 2), QStringList({"Picnic"}));
    explorer::clickLetter(w->TreClassView, QStringLiteral("P"));
    ASSERT_EQ(list->topLevelItemCount(), 1);
    EXPECT_EQ(list->topLevelItem(0)->text(2), QStringLiteral("Picnic at the Lake"));
    // Columns 5 and 9 show the new start time and the chosen end entry, index 1 being PM. Column 3
    // keeps the untouched description with its line break.
    EXPECT_EQ(list->topLevelItem(0)->text(5), QStringLiteral("10:15"));
    EXPECT_EQ(list->topLevelItem(0)->text(9), QStringLiteral("PM"));
    EXPECT_EQ(list->topLevelItem(0)->text(3), QStringLiteral("Line one\nit's 100%"));
    // Still one row, so saving an opened event updated it.
    EXPECT_EQ(env.scalar(QStringLiteral("select count(*) from EventInformation")).toInt(), 1);
    EXPECT_TRUE(env.desktop.messages.empty());
}

// ---------------------------------------------------------------- layout

TEST_F(EventExplorerTest, ResizingLaysOutTreeListAndLabelsAndSetsTheSharedFlag)
{
    FrmEventExplorer* w = openExplorer();
    ASSERT_NE(w, nullptr);
    QMdiSubWindow* frame = w->subWindow();
    ASSERT_NE(frame, nullptr);
    // The frame's border and title size, added back when resizing so the client area gets exactly
    // each case's size.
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
    // The shared flag is cleared first, so the checks below show that the resizes set it.
    Module1::FirstResizeDone = false;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        frame->resize(QSize(px(c.width), px(c.height)) + decoration);
        settle();
        ASSERT_EQ(w->size(), QSize(px(c.width), px(c.height)));
        EXPECT_EQ(w->outerSizeTwips(), QSizeF(c.width + 140, c.height + 355));
        // Tree and list height is the outer height less 1720: 6000 + 355 = 6355, less 1720, is
        // 4635. For a client height of 1200, the outer 1555 is below 1720 and the height is 1720 −
        // 1555 = 165.
        EXPECT_EQ(w->TreClassView->height(), px(c.tree));
        EXPECT_EQ(w->LstStudenInformation->height(), px(c.tree));
        EXPECT_EQ(w->Picture1->height(), px(c.tree + 425));
        // List and label width is the outer width less 2795: 9000 + 140 = 9140, less 2795, is
        // 6345.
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
        // Each status panel is a fifth of the outer width: (9000 + 140) / 5 = 1828 twips.
        EXPECT_EQ(find<QLabel>(w->StatusBar1, QStringLiteral("StatusBar1Panel5"))->width(),
                  px((c.width + 140) / 5));
        EXPECT_TRUE(Module1::FirstResizeDone);
    }
}

} // namespace
