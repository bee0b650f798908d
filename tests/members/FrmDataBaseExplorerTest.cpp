/*
 * Checks behaviour of the member explorer: filing last names under letter nodes, the counts shown
 * on nodes and labels, the administrator tree of users, the layout inside the workspace, and the
 * status bar panels. Tests insert rows directly into the test database before calling
 * openExplorer. That call brings up the main window, whose load opens the explorer that reads
 * those rows. Tree and list controls are driven through the shared explorer helpers, which click
 * and read them as a user would.
 */
#include "members/FrmDataBaseExplorer.h"

#include "common/Explorer.h"
#include "core/MDIBaseForm.h"
#include "members/DisplayMembers.h"
#include "platform/Platform.h"
#include "tests/support/ExplorerDriver.h"
#include "tests/support/Layout.h"
#include "tests/support/TestEnv.h"

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QStatusBar>
#include <QTest>
#include <QToolBar>
#include <QTreeWidget>

// What only the member explorer does; what it does as the event explorer
// does is checked on both in tests/common/ExplorerTwinsTest.cpp.

using namespace testing_support;
namespace explorer = testing_support::explorer;
using common::explorer::kKeyRole;
using common::explorer::kTagRole;

namespace {

class ExplorerTest : public EnvTest {
protected:
    qint64 addMember(const QString& lastName, const QVariantMap& more = {})
    {
        // The given last name overrides any LastName already in `more`.
        QVariantMap values = more;
        values.insert(QStringLiteral("LastName"), lastName);
        return env.insert(QStringLiteral("MemberInformation"), values);
    }

    // The explorer the main window's load opened.
    FrmDataBaseExplorer* openExplorer()
    {
        // mainWindow() is called only for its side effect of creating the main window, whose load
        // opens the explorer.
        env.mainWindow();
        const QList<FrmDataBaseExplorer*> all = childWindows<FrmDataBaseExplorer>();
        if (all.isEmpty()) {
            ADD_FAILURE() << "the main window opened no explorer";
            return nullptr;
        }
        // When more than one explorer is open, the first one is the one opened by the load, as the
        // administrator test confirms.
        return all.first();
    }

    static QList<DisplayMembers*> recordWindows() { return childWindows<DisplayMembers>(); }

    // The explorer's controls, driven as a user would.
    static QTreeWidgetItem* letter(FrmDataBaseExplorer* w, const QString& nodeName)
    {
        return explorer::letter(w->TreClassView, nodeName);
    }
    static void clickLetter(FrmDataBaseExplorer* w, const QString& nodeName)
    {
        explorer::clickLetter(w->TreClassView, nodeName);
    }
    static QStringList column(FrmDataBaseExplorer* w, int c) { return explorer::column(w->LstStudenInformation, c); }

    // Column 4 of the member list holds the last name.
    static constexpr int kLastName = 4;
};

// ---------------------------------------------------------------- tree and counts

TEST_F(ExplorerTest, AccentsAndLeadingBlanksFileAMemberUnderItsPlainLetter)
{
    // The extra node "Mc" makes one member fall under both "M" and "Mc".
    env.exec(QStringLiteral("insert into NodeInformation (NodeName, NodeActive) values ('Mc', 1)"));
    const qint64 ozdemir = addMember(QStringLiteral("Özdemir"));
    addMember(QStringLiteral(" olsen"));
    addMember(QStringLiteral("Ørsted"));
    addMember(QStringLiteral("Olsen"));
    addMember(QStringLiteral("émile"));
    addMember(QStringLiteral("Łukasz"));
    addMember(QStringLiteral("Mčkay"));
    addMember(QStringLiteral("McKay"));
    // This inactive member is left out of A's count, so the A node shows no number.
    addMember(QStringLiteral("Ängström"), {{"Active", false}});
    addMember(QStringLiteral("'t Hooft")); // under no letter

    FrmDataBaseExplorer* w = openExplorer();
    // A node shows its count after five blanks. The four O names include the one with a leading
    // blank and the two that start with an accented O.
    EXPECT_EQ(letter(w, QStringLiteral("O"))->text(0), QStringLiteral("O     (4)"));
    EXPECT_EQ(letter(w, QStringLiteral("E"))->text(0), QStringLiteral("E     (1)"));
    EXPECT_EQ(letter(w, QStringLiteral("L"))->text(0), QStringLiteral("L     (1)"));
    EXPECT_EQ(letter(w, QStringLiteral("M"))->text(0), QStringLiteral("M     (2)"));
    EXPECT_EQ(letter(w, QStringLiteral("Mc"))->text(0), QStringLiteral("Mc     (2)"));
    EXPECT_EQ(letter(w, QStringLiteral("A"))->text(0), QStringLiteral("A"));
    // The total of 10 counts every member row, including the inactive member and the one filed
    // under no letter.
    EXPECT_EQ(w->LblMemberListing->text(), QStringLiteral("Members - 10 (Click to Refresh)"));

    clickLetter(w, QStringLiteral("O"));
    // Sorting by Member Id puts the rows in insertion order, which makes the column comparison
    // fixed.
    explorer::clickHeader(w->LstStudenInformation, QStringLiteral("Member Id"));
    EXPECT_EQ(column(w, kLastName), QStringList({"Özdemir", " olsen", "Ørsted", "Olsen"}));
    // Only the first 22 characters are compared, which ends right after the count.
    EXPECT_EQ(w->LblMemberInformation->text().left(22), QStringLiteral("Member Information - 4"));
    clickLetter(w, QStringLiteral("Mc"));
    EXPECT_EQ(column(w, kLastName), QStringList({"Mčkay", "McKay"}));

    // The member can be opened again.
    clickLetter(w, QStringLiteral("O"));
    // Double-clicking the first row opens a record window for that member, carrying its id and
    // last name.
    explorer::doubleClickRow(w->LstStudenInformation, 0);
    ASSERT_EQ(recordWindows().size(), 1);
    EXPECT_EQ(recordWindows().first()->MemberId, ozdemir);
    EXPECT_EQ(recordWindows().first()->txtLastName->text(), QStringLiteral("Özdemir"));
    EXPECT_TRUE(env.desktop.messages.empty());
}

TEST_F(ExplorerTest, ALetterRowThatRepeatsShowsOnceAndCountsOnce)
{
    env.exec(QStringLiteral("insert into NodeInformation (NodeName, NodeActive) values ('B', 1)"));
    addMember(QStringLiteral("Baker"));
    FrmDataBaseExplorer* w = openExplorer();
    // The duplicated B row yields 26 top-level nodes, not 27, and its member is counted once.
    EXPECT_EQ(w->TreClassView->topLevelItemCount(), 26);
    EXPECT_EQ(w->LblMemberListing->text(), QStringLiteral("Members - 1 (Click to Refresh)"));
    EXPECT_TRUE(env.desktop.messages.empty());
}

TEST_F(ExplorerTest, AMissingDatabaseIsReportedAndTheWindowRecovers)
{
    // Renaming the database file away makes the tree's load fail when the explorer opens.
    ASSERT_TRUE(QFile::rename(env.databasePath(), env.path(QStringLiteral("away.mdb"))));
    FrmDataBaseExplorer* w = openExplorer();
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(env.desktop.messages.size(), 1u);
    EXPECT_TRUE(env.desktop.messages[0].text.startsWith(QStringLiteral("The member tree could not be loaded.")));
    EXPECT_EQ(w->TreClassView->topLevelItemCount(), 0);

    ASSERT_TRUE(QFile::rename(env.path(QStringLiteral("away.mdb")), env.databasePath()));
    // Clicking the listing label reloads the tree. After the file is restored it fills all 26
    // letters without a second message.
    QTest::mouseClick(w->LblMemberListing, Qt::LeftButton);
    EXPECT_EQ(w->TreClassView->topLevelItemCount(), 26);
    EXPECT_EQ(env.desktop.messages.size(), 1u);
}

// ---------------------------------------------------------------- administrator tree

TEST_F(ExplorerTest, AdministratorTreeListsUsersUnderTheirLetters)
{
    auto user = [&](const char* last, const char* first, const QVariant& middle) {
        // Each user's UserName is the lowercased last name.
        return env.insert(QStringLiteral("Security"), {{"UserName", QString::fromUtf8(last).toLower()},
                                                       {"UserLastName", QString::fromUtf8(last)},
                                                       {"UserFirstName", first},
                                                       {"UserMiddleName", middle}});
    };
    const qint64 sanders = user("Sanders", "Ann", QVariant());
    const qint64 smith = user("Smith", "John", "Q");
    user("Zeller", "Zoe", "R");
    // Users are filed as last names are: accents and leading blanks aside.
    const qint64 ozil = user("\u00d6zil", "Mesut", QVariant());
    const qint64 olsen = user(" olsen", "Ole", "K");
    addMember(QStringLiteral("Smith"));

    MDIBaseForm* main = env.mainWindow();
    // With UserLevel set to 99, the Explorer menu action opens a second explorer in administrator
    // mode.
    main->UserLevel = 99;
    main->findChild<QAction*>(QStringLiteral("MnuExplorer"))->trigger();
    const QList<FrmDataBaseExplorer*> all = childWindows<FrmDataBaseExplorer>();
    ASSERT_EQ(all.size(), 2);
    EXPECT_EQ(all[0]->UserLevel, 0); // the one the main window's load opened
    // The first explorer keeps counting members, while the administrator one shows "Members - 0".
    EXPECT_EQ(letter(all[0], QStringLiteral("S"))->text(0), QStringLiteral("S     (1)"));
    FrmDataBaseExplorer* w = all[1];
    EXPECT_EQ(w->UserLevel, 99);

    EXPECT_EQ(w->LblMemberInformation->text(), QStringLiteral("Description"));
    EXPECT_EQ(w->LblMemberListing->text(), QStringLiteral("Members - 0 (Click to Refresh)"));
    QTreeWidgetItem* s = letter(w, QStringLiteral("S"));
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->text(0), QStringLiteral("S"));
    EXPECT_FALSE(s->font(0).bold());
    // In this tree letter nodes are plain, with no bold font and no tag. Only the user entries
    // carry tags.
    EXPECT_FALSE(s->data(0, kTagRole).isValid());
    ASSERT_EQ(s->childCount(), 2);
    // A user with no middle name shows a trailing blank after the first name.
    EXPECT_EQ(s->child(0)->text(0), QStringLiteral("Sanders, Ann "));
    // The key is the last name followed by a number, 0 and 1 here, and the tag is the user's row
    // id.
    EXPECT_EQ(s->child(0)->data(0, kKeyRole).toString(), QStringLiteral("Sanders0"));
    EXPECT_EQ(s->child(0)->data(0, kTagRole).toString(), QString::number(sanders));
    EXPECT_EQ(s->child(1)->text(0), QStringLiteral("Smith, John Q"));
    EXPECT_EQ(s->child(1)->data(0, kKeyRole).toString(), QStringLiteral("Smith1"));
    EXPECT_EQ(s->child(1)->data(0, kTagRole).toString(), QString::number(smith));
    QTreeWidgetItem* o = letter(w, QStringLiteral("O"));
    ASSERT_NE(o, nullptr);
    QMap<QString, QString> usersUnderO; // by tag, in whatever order they come
    for (int i = 0; i < o->childCount(); ++i)
        usersUnderO.insert(o->child(i)->data(0, kTagRole).toString(), o->child(i)->text(0));
    EXPECT_EQ(usersUnderO, (QMap<QString, QString>{{QString::number(ozil), QStringLiteral("\u00d6zil, Mesut ")},
                                                   {QString::number(olsen), QStringLiteral(" olsen, Ole K")}}));
    // Only the last letter is open after the load.
    EXPECT_FALSE(s->isExpanded());
    EXPECT_TRUE(letter(w, QStringLiteral("Z"))->isExpanded());

    // A letter has no tag: the list stays as it was.
    clickLetter(w, QStringLiteral("S"));
    EXPECT_EQ(w->LstStudenInformation->topLevelItemCount(), 0);
    EXPECT_EQ(w->LblMemberInformation->text(), QStringLiteral("Member Information - S"));
    EXPECT_TRUE(env.desktop.messages.empty());
}

// ---------------------------------------------------------------- layout and status bar

TEST_F(ExplorerTest, TheControlsKeepTheirDesignPlacesInAWindowFittedIntoTheWorkspace)
{
    FrmDataBaseExplorer* w = openExplorer();
    ASSERT_NE(w, nullptr);
    // The design size, as far as the main window's workspace holds it.
    const QSize room = MDIBaseForm::instance()->mdiArea()->viewport()->size();
    // The subwindow must fit entirely inside the workspace viewport.
    EXPECT_TRUE(QRect(QPoint(0, 0), room).contains(w->subWindow()->geometry()));
    const QSize frame = w->subWindow()->size() - w->size();
    // The expected size is the design size plus the window frame, cut down to the room available.
    EXPECT_EQ(w->subWindow()->size(), (twipsSize(13830, 8535) + frame).boundedTo(room));
    const std::vector<Place> design = {
        {"LblMemberListing", 60, 480, 2475, 375},
        {"LblMemberInformation", 2595, 480, 11175, 375},
        {"TreClassView", 60, 900, 2475, 7215},
        {"Picture1", 2580, 480, 30, 7635},
        {"LstStudenInformation", 2595, 900, 11175, 7215},
    };
    auto expectDocked = [&] {
        // The bars stay docked along the top and the bottom.
        EXPECT_EQ(w->Toolbar1->geometry(), QRect(0, 0, w->width(), platform::twipsToPixels(420)));
        EXPECT_EQ(w->StatusBar1->geometry(),
                  QRect(0, w->height() - platform::twipsToPixels(375), w->width(), platform::twipsToPixels(375)));
    };
    // In a window smaller than the design, every control keeps its place and
    // ends inside the window, above the status bar, so that its last rows
    // and columns stay within reach.
    ASSERT_LT(w->height(), platform::twipsToPixels(8535)) << "the workspace holds the whole design";
    std::vector<Place> places = design;
    // Zeroing the sizes makes expectPlaces check only the positions.
    for (Place& p : places) p.width = p.height = 0;
    expectPlaces(w, places);
    for (const char* name : {"LblMemberInformation", "TreClassView", "Picture1", "LstStudenInformation"}) {
        SCOPED_TRACE(name);
        const QRect pane = w->findChild<QWidget*>(QLatin1String(name))->geometry();
        // Every pane must end at or above the top of the status bar and within the window's width.
        EXPECT_LE(pane.bottom(), w->StatusBar1->y());
        EXPECT_LE(pane.right(), w->width());
    }
    expectDocked();
    expectCaptionsWhole(w);

    // At its design size the window shows every control at its design size.
    w->subWindow()->resize(twipsSize(13830, 8535) + frame);
    settle();
    expectPlaces(w, design);
    expectDocked();
}

TEST_F(ExplorerTest, StatusBarShowsTheKeysTheTimeAndTheDate)
{
    FrmDataBaseExplorer* w = openExplorer();
    QStringList texts;
    // Panels 1 to 5 hold the key states, the time and the date, in that order.
    for (int i = 1; i <= 5; ++i)
        texts << find<QLabel>(w->StatusBar1, QStringLiteral("StatusBar1Panel%1").arg(i))->text();
    EXPECT_EQ(texts.mid(0, 3), QStringList({"CAPS", "NUM", "INS"}));
    EXPECT_TRUE(texts[3].startsWith(QStringLiteral("9:05"))) << texts[3].toStdString();
    EXPECT_EQ(texts[4], QStringLiteral("12/14/2026"));

    // The clock moves on and the panels follow within a few seconds.
    env.desktop.clock = QDateTime(QDate(2026, 12, 15), QTime(14, 30));
    QLabel* date = find<QLabel>(w->StatusBar1, QStringLiteral("StatusBar1Panel5"));
    // The date panel is polled every 50 ms for up to 3000 ms, so a slow timer does not fail the
    // test.
    for (int waited = 0; waited < 3000 && date->text() != QStringLiteral("12/15/2026"); waited += 50) QTest::qWait(50);
    EXPECT_EQ(date->text(), QStringLiteral("12/15/2026"));
    EXPECT_TRUE(find<QLabel>(w->StatusBar1, QStringLiteral("StatusBar1Panel4"))->text().startsWith("2:30"));
}

} // namespace
