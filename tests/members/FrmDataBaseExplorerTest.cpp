#include "members/FrmDataBaseExplorer.h"

#include "common/Database.h"
#include "common/Explorer.h"
#include "core/MDIBaseForm.h"
#include "members/DisplayMembers.h"
#include "platform/Platform.h"
#include "tests/support/ExplorerDriver.h"
#include "tests/support/Layout.h"
#include "tests/support/TestEnv.h"

#include <QAction>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QStatusBar>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>

using namespace testing_support;
namespace explorer = testing_support::explorer;
using common::explorer::kKeyRole;
using common::explorer::kTagRole;
using common::explorer::letterCountText;
using platform::Answer;

namespace {

class ExplorerTest : public EnvTest {
protected:
    qint64 addMember(const QString& lastName, const QVariantMap& more = {})
    {
        QVariantMap values = more;
        values.insert(QStringLiteral("LastName"), lastName);
        return env.insert(QStringLiteral("MemberInformation"), values);
    }

    qint64 memberCount(const QString& where = QStringLiteral("1 = 1"))
    {
        return env.scalar(QStringLiteral("select count(*) from MemberInformation where ") + where).toLongLong();
    }

    // The main window and the explorer its load opened.
    FrmDataBaseExplorer* openExplorer()
    {
        MDIBaseForm* main = env.mainWindow();
        const QList<FrmDataBaseExplorer*> all = explorers(main);
        if (all.isEmpty()) {
            ADD_FAILURE() << "the main window opened no explorer";
            return nullptr;
        }
        return all.first();
    }

    static QList<FrmDataBaseExplorer*> explorers(MDIBaseForm* main)
    {
        QList<FrmDataBaseExplorer*> found;
        for (QMdiSubWindow* w : main->mdiArea()->subWindowList())
            if (auto* e = qobject_cast<FrmDataBaseExplorer*>(w->widget())) found << e;
        return found;
    }

    static QList<DisplayMembers*> recordWindows()
    {
        QList<DisplayMembers*> found;
        for (QMdiSubWindow* w : MDIBaseForm::existingInstance()->mdiArea()->subWindowList())
            if (auto* d = qobject_cast<DisplayMembers*>(w->widget())) found << d;
        return found;
    }

    // The shared explorer controls, driven through the window.
    static QTreeWidgetItem* letter(FrmDataBaseExplorer* w, const QString& nodeName)
    {
        return explorer::letter(w->TreClassView, nodeName);
    }
    static QStringList letterTexts(FrmDataBaseExplorer* w) { return explorer::letterTexts(w->TreClassView); }
    static void clickLetter(FrmDataBaseExplorer* w, const QString& nodeName)
    {
        explorer::clickLetter(w->TreClassView, nodeName);
    }
    static void clickHeader(FrmDataBaseExplorer* w, const QString& headerText)
    {
        explorer::clickHeader(w->LstStudenInformation, headerText);
    }
    static void clickRow(FrmDataBaseExplorer* w, int row, Qt::KeyboardModifiers modifiers = {})
    {
        explorer::clickRow(w->LstStudenInformation, row, modifiers);
    }
    static QStringList column(FrmDataBaseExplorer* w, int c) { return explorer::column(w->LstStudenInformation, c); }
    static void clickDeleteButton(FrmDataBaseExplorer* w)
    {
        explorer::clickButton(w->Toolbar1, QStringLiteral("Delete Member"));
    }

    static constexpr int kLastName = 4;
};

// ---------------------------------------------------------------- tree and counts

TEST_F(ExplorerTest, CountsActiveMembersPerPrefixWithOverlapsAndATotal)
{
    env.exec(QStringLiteral("insert into NodeInformation (NodeName, NodeActive) values ('Mc', 1)"));
    env.exec(QStringLiteral("update NodeInformation set NodeActive = 0 where NodeName = 'Q'"));
    addMember(QStringLiteral("McDonald"));
    addMember(QStringLiteral("mcintosh")); // prefixes match without regard to case
    addMember(QStringLiteral("Martin"));
    addMember(QStringLiteral("Mills"), {{"Active", false}});
    addMember(QStringLiteral("Smith"));
    addMember(QStringLiteral("Adams"), {{"Active", false}});
    addMember(QStringLiteral("Quinn"));  // only under an inactive letter
    addMember(QStringLiteral("9Lives")); // under no letter

    FrmDataBaseExplorer* w = openExplorer();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Corvane Member Explorer"));
    EXPECT_EQ(w->LblMemberListing->text(), QStringLiteral("Members - 6 (Click to Refresh)"));
    EXPECT_EQ(w->LblMemberInformation->text(), QStringLiteral("Member Information"));

    // The letters in table order, the inactive one left out.
    QStringList expected;
    for (char c = 'A'; c <= 'Z'; ++c) {
        if (c == 'Q') continue;
        expected << QString(QLatin1Char(c));
    }
    expected[expected.indexOf("M")] = QStringLiteral("M     (3)");
    expected[expected.indexOf("S")] = QStringLiteral("S     (1)");
    expected << QStringLiteral("Mc     (2)");
    EXPECT_EQ(letterTexts(w), expected);

    QTreeWidgetItem* m = letter(w, QStringLiteral("M"));
    QTreeWidgetItem* a = letter(w, QStringLiteral("A"));
    ASSERT_TRUE(m && a);
    EXPECT_TRUE(m->font(0).bold());
    EXPECT_EQ(m->data(0, kTagRole).toString(), QStringLiteral("M"));
    EXPECT_EQ(letterCountText(m), QStringLiteral("3"));
    // A letter with only inactive members: bare name, grey, not bold.
    EXPECT_FALSE(a->font(0).bold());
    EXPECT_EQ(a->foreground(0).color(), w->palette().color(QPalette::Disabled, QPalette::Text));
    EXPECT_EQ(letterCountText(a), QString());

    EXPECT_TRUE(w->TreClassView->selectedItems().isEmpty());
    EXPECT_EQ(w->LstStudenInformation->topLevelItemCount(), 0);
    EXPECT_TRUE(env.desktop.messages.empty());
}

TEST_F(ExplorerTest, AccentsAndLeadingBlanksFileAMemberUnderItsPlainLetter)
{
    env.exec(QStringLiteral("insert into NodeInformation (NodeName, NodeActive) values ('Mc', 1)"));
    const qint64 ozdemir = addMember(QStringLiteral("Özdemir"));
    addMember(QStringLiteral(" olsen"));
    addMember(QStringLiteral("Ørsted"));
    addMember(QStringLiteral("Olsen"));
    addMember(QStringLiteral("émile"));
    addMember(QStringLiteral("Łukasz"));
    addMember(QStringLiteral("Mčkay"));
    addMember(QStringLiteral("McKay"));
    addMember(QStringLiteral("Ängström"), {{"Active", false}});
    addMember(QStringLiteral("'t Hooft")); // under no letter

    FrmDataBaseExplorer* w = openExplorer();
    EXPECT_EQ(letter(w, QStringLiteral("O"))->text(0), QStringLiteral("O     (4)"));
    EXPECT_EQ(letter(w, QStringLiteral("E"))->text(0), QStringLiteral("E     (1)"));
    EXPECT_EQ(letter(w, QStringLiteral("L"))->text(0), QStringLiteral("L     (1)"));
    EXPECT_EQ(letter(w, QStringLiteral("M"))->text(0), QStringLiteral("M     (2)"));
    EXPECT_EQ(letter(w, QStringLiteral("Mc"))->text(0), QStringLiteral("Mc     (2)"));
    EXPECT_EQ(letter(w, QStringLiteral("A"))->text(0), QStringLiteral("A"));
    EXPECT_EQ(w->LblMemberListing->text(), QStringLiteral("Members - 10 (Click to Refresh)"));

    clickLetter(w, QStringLiteral("O"));
    clickHeader(w, QStringLiteral("Member Id"));
    EXPECT_EQ(column(w, kLastName), QStringList({"Özdemir", " olsen", "Ørsted", "Olsen"}));
    EXPECT_EQ(w->LblMemberInformation->text().left(22), QStringLiteral("Member Information - 4"));
    clickLetter(w, QStringLiteral("Mc"));
    EXPECT_EQ(column(w, kLastName), QStringList({"Mčkay", "McKay"}));

    // The member can be opened again.
    clickLetter(w, QStringLiteral("O"));
    QTreeWidget* list = w->LstStudenInformation;
    const QPoint row = list->visualItemRect(list->topLevelItem(0)).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, row);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, row);
    settle();
    ASSERT_EQ(recordWindows().size(), 1);
    EXPECT_EQ(recordWindows().first()->MemberId, ozdemir);
    EXPECT_EQ(recordWindows().first()->txtLastName->text(), QStringLiteral("Özdemir"));
    EXPECT_TRUE(env.desktop.messages.empty());
}

TEST_F(ExplorerTest, ClickOnALetterListsItsActiveMembers)
{
    const qint64 ann = addMember(QStringLiteral("Carter"), {{"FirstName", "Ann"}, {"MiddleName", "B"},
                                                           {"AddressOne", "1 Main St"}, {"City", "Tucson"},
                                                           {"State", "Arizona "}, {"Zip", "85701"},
                                                           {"HomePhone", "555-1"}, {"CellPhone", "555-2"},
                                                           {"MemberTypeId", 3}});
    const qint64 bo = addMember(QStringLiteral("Cole"), {{"FirstName", "Bo"}}); // no member type
    addMember(QStringLiteral("Cruz"), {{"Active", false}});

    FrmDataBaseExplorer* w = openExplorer();
    clickLetter(w, QStringLiteral("C"));
    EXPECT_EQ(w->windowTitle(),
              QStringLiteral("Member Explorer : Member's with a last name starting with \"C\" are displayed."));
    EXPECT_EQ(w->LblMemberInformation->text(), QStringLiteral("Member Information - 2"));

    QTreeWidget* list = w->LstStudenInformation;
    ASSERT_EQ(list->topLevelItemCount(), 2);
    const QStringList headers = {"Member Id", "Member Type", "First Name", "Middle Name", "Last Name", "Address",
                                 "City",      "State",       "Zip",        "Home Phone",  "Cell Phone"};
    ASSERT_EQ(list->columnCount(), headers.size());
    for (int c = 0; c < headers.size(); ++c) EXPECT_EQ(list->headerItem()->text(c), headers[c]);
    EXPECT_EQ(list->headerItem()->data(8, Qt::UserRole).toString(), QStringLiteral("ZIP"));

    QStringList first;
    for (int c = 0; c < 11; ++c) first << list->topLevelItem(0)->text(c);
    EXPECT_EQ(first, QStringList({QString::number(ann), "Life", "Ann", "B", "Carter", "1 Main St", "Tucson",
                                  "Arizona ", "85701", "555-1", "555-2"}));
    EXPECT_EQ(list->topLevelItem(0)->data(0, Qt::UserRole).toString(), QString::number(ann));
    EXPECT_EQ(list->topLevelItem(1)->text(0), QString::number(bo));
    EXPECT_EQ(list->topLevelItem(1)->text(1), QString()); // no member type: an empty cell

    // A letter without active members empties the list.
    clickLetter(w, QStringLiteral("Z"));
    EXPECT_EQ(list->topLevelItemCount(), 0);
    EXPECT_EQ(w->LblMemberInformation->text(), QStringLiteral("Member Information - "));
}

TEST_F(ExplorerTest, ALetterChosenWithTheKeyboardActsAsAClickedOne)
{
    addMember(QStringLiteral("Baker"));
    addMember(QStringLiteral("Carter"));
    addMember(QStringLiteral("Cole"));
    FrmDataBaseExplorer* w = openExplorer();
    clickLetter(w, QStringLiteral("B"));
    ASSERT_EQ(column(w, kLastName), QStringList({"Baker"}));

    QTest::keyClick(w->TreClassView, Qt::Key_Down);
    EXPECT_EQ(w->TreClassView->currentItem(), letter(w, QStringLiteral("C")));
    EXPECT_EQ(column(w, kLastName), QStringList({"Carter", "Cole"}));
    EXPECT_EQ(w->windowTitle(),
              QStringLiteral("Member Explorer : Member's with a last name starting with \"C\" are displayed."));
    EXPECT_EQ(w->LblMemberInformation->text(), QStringLiteral("Member Information - 2"));

    QTest::keyClick(w->TreClassView, Qt::Key_Up);
    EXPECT_EQ(column(w, kLastName), QStringList({"Baker"}));
    EXPECT_EQ(w->LblMemberInformation->text(), QStringLiteral("Member Information - 1"));

    // A click on the letter already chosen lists it again.
    addMember(QStringLiteral("Brown"));
    clickLetter(w, QStringLiteral("B"));
    EXPECT_EQ(column(w, kLastName), QStringList({"Baker", "Brown"}));
    EXPECT_TRUE(env.desktop.messages.empty());
}

TEST_F(ExplorerTest, RefreshShowsAMemberAddedMeanwhileAndKeepsTheList)
{
    addMember(QStringLiteral("Young"));
    FrmDataBaseExplorer* w = openExplorer();
    clickLetter(w, QStringLiteral("Y"));
    clickHeader(w, QStringLiteral("Last Name"));
    const QString information = w->LblMemberInformation->text();
    ASSERT_EQ(w->LstStudenInformation->topLevelItemCount(), 1);

    addMember(QStringLiteral("Yates"));
    addMember(QStringLiteral("Baker"));
    QTest::mouseClick(w->LblMemberListing, Qt::LeftButton);

    EXPECT_EQ(letter(w, QStringLiteral("Y"))->text(0), QStringLiteral("Y     (2)"));
    EXPECT_EQ(letter(w, QStringLiteral("B"))->text(0), QStringLiteral("B     (1)"));
    EXPECT_EQ(w->LblMemberListing->text(), QStringLiteral("Members - 3 (Click to Refresh)"));
    EXPECT_TRUE(w->TreClassView->selectedItems().isEmpty());
    // The list, its order and the labels stay until a letter is clicked.
    EXPECT_EQ(w->LstStudenInformation->topLevelItemCount(), 1);
    EXPECT_EQ(w->LblMemberInformation->text(), information);

    clickLetter(w, QStringLiteral("Y"));
    EXPECT_EQ(column(w, kLastName), QStringList({"Yates", "Young"}));
}

TEST_F(ExplorerTest, APrefixWithAQuoteBreaksNothing)
{
    env.exec(QStringLiteral("insert into NodeInformation (NodeName, NodeActive) values ('O''', 1)"));
    addMember(QStringLiteral("O'Neil"));
    addMember(QStringLiteral("O'Brien"));
    addMember(QStringLiteral("Olsen"));

    FrmDataBaseExplorer* w = openExplorer();
    EXPECT_EQ(letter(w, QStringLiteral("O'"))->text(0), QStringLiteral("O'     (2)"));
    EXPECT_EQ(letter(w, QStringLiteral("O"))->text(0), QStringLiteral("O     (3)"));
    clickLetter(w, QStringLiteral("O'"));
    clickHeader(w, QStringLiteral("Last Name"));
    EXPECT_EQ(column(w, kLastName), QStringList({"O'Brien", "O'Neil"}));
    EXPECT_EQ(w->LblMemberInformation->text(),
              QStringLiteral("Member Information - 2 : Currently the list is sorted by the field Last Name in "
                             "ascending order"));
    EXPECT_TRUE(env.desktop.messages.empty());
}

TEST_F(ExplorerTest, ALetterRowThatRepeatsShowsOnceAndCountsOnce)
{
    env.exec(QStringLiteral("insert into NodeInformation (NodeName, NodeActive) values ('B', 1)"));
    addMember(QStringLiteral("Baker"));
    FrmDataBaseExplorer* w = openExplorer();
    EXPECT_EQ(w->TreClassView->topLevelItemCount(), 26);
    EXPECT_EQ(w->LblMemberListing->text(), QStringLiteral("Members - 1 (Click to Refresh)"));
    EXPECT_TRUE(env.desktop.messages.empty());
}

TEST_F(ExplorerTest, AMissingDatabaseIsReportedAndTheWindowRecovers)
{
    ASSERT_TRUE(QFile::rename(env.databasePath(), env.path(QStringLiteral("away.mdb"))));
    FrmDataBaseExplorer* w = openExplorer();
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(env.desktop.messages.size(), 1u);
    EXPECT_TRUE(env.desktop.messages[0].text.startsWith(QStringLiteral("The member tree could not be loaded.")));
    EXPECT_EQ(w->TreClassView->topLevelItemCount(), 0);

    ASSERT_TRUE(QFile::rename(env.path(QStringLiteral("away.mdb")), env.databasePath()));
    QTest::mouseClick(w->LblMemberListing, Qt::LeftButton);
    EXPECT_EQ(w->TreClassView->topLevelItemCount(), 26);
    EXPECT_EQ(env.desktop.messages.size(), 1u);
}

TEST_F(ExplorerTest, EachMenuChoiceOpensAnotherExplorerWithItsOwnListAndCounts)
{
    addMember(QStringLiteral("Archer"));
    addMember(QStringLiteral("Abbott"));
    MDIBaseForm* main = env.mainWindow();
    QAction* menu = main->findChild<QAction*>(QStringLiteral("MnuExplorer"));
    menu->trigger();
    menu->trigger();
    const QList<FrmDataBaseExplorer*> all = explorers(main);
    ASSERT_EQ(all.size(), 3);
    FrmDataBaseExplorer* first = all[0];
    FrmDataBaseExplorer* second = all[1];

    // Each explorer keeps its own order: a first click on a column sorts it
    // ascending in either.
    for (FrmDataBaseExplorer* w : {first, second}) {
        clickLetter(w, QStringLiteral("A"));
        clickHeader(w, QStringLiteral("Last Name"));
        EXPECT_EQ(column(w, kLastName), QStringList({"Abbott", "Archer"}));
        EXPECT_TRUE(w->LblMemberInformation->text().endsWith(QStringLiteral("in ascending order")));
    }

    clickRow(first, 0);
    env.desktop.answers.push_back(Answer::Yes);
    clickDeleteButton(first);
    EXPECT_EQ(letter(first, QStringLiteral("A"))->text(0), QStringLiteral("A     (1)"));
    // The other explorer shows what it read until it is refreshed.
    EXPECT_EQ(letter(second, QStringLiteral("A"))->text(0), QStringLiteral("A     (2)"));
    EXPECT_EQ(second->LstStudenInformation->topLevelItemCount(), 2);
}

// ---------------------------------------------------------------- administrator tree

TEST_F(ExplorerTest, AdministratorTreeListsUsersUnderTheirLetters)
{
    auto user = [&](const char* last, const char* first, const QVariant& middle) {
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
    main->UserLevel = 99;
    main->findChild<QAction*>(QStringLiteral("MnuExplorer"))->trigger();
    const QList<FrmDataBaseExplorer*> all = explorers(main);
    ASSERT_EQ(all.size(), 2);
    EXPECT_EQ(all[0]->UserLevel, 0); // the one the main window's load opened
    EXPECT_EQ(letter(all[0], QStringLiteral("S"))->text(0), QStringLiteral("S     (1)"));
    FrmDataBaseExplorer* w = all[1];
    EXPECT_EQ(w->UserLevel, 99);

    EXPECT_EQ(w->LblMemberInformation->text(), QStringLiteral("Description"));
    EXPECT_EQ(w->LblMemberListing->text(), QStringLiteral("Members - 0 (Click to Refresh)"));
    QTreeWidgetItem* s = letter(w, QStringLiteral("S"));
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->text(0), QStringLiteral("S"));
    EXPECT_FALSE(s->font(0).bold());
    EXPECT_FALSE(s->data(0, kTagRole).isValid());
    ASSERT_EQ(s->childCount(), 2);
    EXPECT_EQ(s->child(0)->text(0), QStringLiteral("Sanders, Ann "));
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

// ---------------------------------------------------------------- sorting

TEST_F(ExplorerTest, AHeaderClickWithoutALetterOnlyChoosesTheOrder)
{
    addMember(QStringLiteral("Moss"));
    addMember(QStringLiteral("Mann"));
    FrmDataBaseExplorer* w = openExplorer();
    clickHeader(w, QStringLiteral("Last Name"));
    clickHeader(w, QStringLiteral("Last Name"));
    EXPECT_EQ(w->LblMemberInformation->text(), QStringLiteral("Member Information"));
    EXPECT_EQ(w->LstStudenInformation->topLevelItemCount(), 0);
    clickLetter(w, QStringLiteral("M"));
    EXPECT_EQ(column(w, kLastName), QStringList({"Moss", "Mann"}));
}

// ---------------------------------------------------------------- deleting

struct DeleteCase {
    const char* name;
    bool byKey;
    Answer answer;
};

class ExplorerDeleteTest : public ExplorerTest, public ::testing::WithParamInterface<DeleteCase> {};

TEST_P(ExplorerDeleteTest, DeletesTheSelectedMembersOnlyAfterYes)
{
    const DeleteCase& c = GetParam();
    const qint64 keep1 = addMember(QStringLiteral("Adler"));
    const qint64 gone1 = addMember(QStringLiteral("Abbott"));
    const qint64 keep2 = addMember(QStringLiteral("Archer"));
    const qint64 gone2 = addMember(QStringLiteral("Ames"));
    addMember(QStringLiteral("Brown"));
    env.insert(QStringLiteral("EmployerInformation"), {{"MemberId", gone1}, {"Name", "Acme"}});

    FrmDataBaseExplorer* w = openExplorer();
    clickLetter(w, QStringLiteral("A"));
    clickHeader(w, QStringLiteral("Last Name"));
    ASSERT_EQ(column(w, kLastName), QStringList({"Abbott", "Adler", "Ames", "Archer"}));
    clickRow(w, 0);
    clickRow(w, 2, Qt::ControlModifier);
    ASSERT_EQ(w->LstStudenInformation->selectedItems().size(), 2);

    env.desktop.answers.push_back(c.answer);
    if (c.byKey)
        QTest::keyClick(w->LstStudenInformation, Qt::Key_Delete);
    else
        clickDeleteButton(w);

    ASSERT_EQ(env.desktop.messages.size(), 1u);
    const auto& asked = env.desktop.messages[0];
    EXPECT_EQ(asked.text, QStringLiteral("You are about to delete the selected members\r\nDo you want to proceed?"));
    EXPECT_EQ(asked.title, QStringLiteral("Corvane"));
    EXPECT_EQ(asked.buttons, platform::Buttons::YesNo);
    EXPECT_EQ(asked.icon, platform::Icon::None);

    if (c.answer == Answer::Yes) {
        EXPECT_EQ(memberCount(QStringLiteral("MemberId in (%1, %2)").arg(gone1).arg(gone2)), 0);
        EXPECT_EQ(memberCount(QStringLiteral("MemberId in (%1, %2)").arg(keep1).arg(keep2)), 2);
        EXPECT_EQ(memberCount(), 3);
        // Only the member rows go.
        EXPECT_EQ(env.scalar(QStringLiteral("select count(*) from EmployerInformation")).toInt(), 1);
        EXPECT_EQ(column(w, kLastName), QStringList({"Adler", "Archer"}));
        // The label over the list counts what the list now shows.
        EXPECT_EQ(w->LblMemberInformation->text(),
                  QStringLiteral("Member Information - 2 : Currently the list is sorted by the field Last Name in "
                                 "ascending order"));
        EXPECT_EQ(letter(w, QStringLiteral("A"))->text(0), QStringLiteral("A     (2)"));
        EXPECT_EQ(w->LblMemberListing->text(), QStringLiteral("Members - 3 (Click to Refresh)"));
        EXPECT_TRUE(w->TreClassView->selectedItems().isEmpty());
    } else {
        EXPECT_EQ(memberCount(), 5);
        EXPECT_EQ(column(w, kLastName), QStringList({"Abbott", "Adler", "Ames", "Archer"}));
        EXPECT_TRUE(w->LblMemberInformation->text().startsWith(QStringLiteral("Member Information - 4 :")));
        EXPECT_EQ(w->LblMemberListing->text(), QStringLiteral("Members - 5 (Click to Refresh)"));
    }
    EXPECT_EQ(env.desktop.unanswered, 0);
}

INSTANTIATE_TEST_SUITE_P(Triggers, ExplorerDeleteTest,
                         ::testing::Values(DeleteCase{"ButtonYes", false, Answer::Yes},
                                           DeleteCase{"ButtonNo", false, Answer::No},
                                           DeleteCase{"KeyYes", true, Answer::Yes},
                                           DeleteCase{"KeyNo", true, Answer::No}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ExplorerTest, DeleteOnAnEmptyListAsksNothingAndSaysNoMemberIsSelected)
{
    addMember(QStringLiteral("Brown"));
    FrmDataBaseExplorer* w = openExplorer();
    QTest::keyClick(w->LstStudenInformation, Qt::Key_Delete);
    clickDeleteButton(w);
    clickLetter(w, QStringLiteral("Z"));
    QTest::keyClick(w->LstStudenInformation, Qt::Key_Delete);
    EXPECT_EQ(env.desktop.messageTexts(), QStringList(3, QStringLiteral("No member is selected in the list.")));
    EXPECT_EQ(env.desktop.unanswered, 0);
    EXPECT_EQ(memberCount(), 1);
}

TEST_F(ExplorerTest, YesWithNoRowSelectedDeletesNothingAndReloads)
{
    addMember(QStringLiteral("Brown"));
    FrmDataBaseExplorer* w = openExplorer();
    clickLetter(w, QStringLiteral("B"));
    w->LstStudenInformation->clearSelection();
    addMember(QStringLiteral("Black")); // shows once the list and the tree reload
    env.desktop.answers.push_back(Answer::Yes);
    clickDeleteButton(w);
    EXPECT_EQ(env.desktop.lastMessage().text, QStringLiteral("No member is selected in the list."));
    EXPECT_EQ(memberCount(), 2);
    EXPECT_EQ(w->LstStudenInformation->topLevelItemCount(), 2);
    EXPECT_EQ(w->LblMemberInformation->text(), QStringLiteral("Member Information - 2"));
    EXPECT_EQ(letter(w, QStringLiteral("B"))->text(0), QStringLiteral("B     (2)"));
}

// ---------------------------------------------------------------- opening members

TEST_F(ExplorerTest, DoubleClickOpensTheMemberBeyondSixteenBitKeys)
{
    env.insert(QStringLiteral("MemberInformation"), {{"MemberId", 70000}, {"FirstName", "Ann"}, {"MiddleName", "B"},
                                                     {"LastName", "Carter"}, {"City", "Tucson"},
                                                     {"MemberTypeId", 3}});
    FrmDataBaseExplorer* w = openExplorer();
    clickLetter(w, QStringLiteral("C"));
    QTreeWidget* list = w->LstStudenInformation;
    ASSERT_EQ(list->topLevelItemCount(), 1);
    // A double-click as the desktop delivers it: press and release, then the double-click.
    const QPoint row = list->visualItemRect(list->topLevelItem(0)).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, row);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, row);
    settle();

    const QList<DisplayMembers*> opened = recordWindows();
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened[0]->MemberId, 70000);
    EXPECT_EQ(opened[0]->windowTitle(), QStringLiteral("Corvane Member Information : Ann B Carter"));
    EXPECT_EQ(opened[0]->tag, QStringLiteral("Life"));
    EXPECT_EQ(opened[0]->txtCity->text(), QStringLiteral("Tucson"));
    EXPECT_TRUE(env.desktop.messages.empty());
}

TEST_F(ExplorerTest, EnterOpensOneRecordWindowPerSelectedRowInListOrder)
{
    const qint64 abbott = addMember(QStringLiteral("Abbott"), {{"FirstName", "Al"}});
    addMember(QStringLiteral("Adler"));
    const qint64 ames = addMember(QStringLiteral("Ames"), {{"FirstName", "Amy"}, {"MemberTypeId", 2}});
    const qint64 archer = addMember(QStringLiteral("Archer"), {{"FirstName", "Ari"}});

    FrmDataBaseExplorer* w = openExplorer();
    clickLetter(w, QStringLiteral("A"));
    clickHeader(w, QStringLiteral("Last Name"));
    clickRow(w, 3);
    clickRow(w, 0, Qt::ControlModifier);
    clickRow(w, 2, Qt::ControlModifier);
    QTest::keyClick(w->LstStudenInformation, Qt::Key_Return);
    settle();

    const QList<DisplayMembers*> opened = recordWindows();
    ASSERT_EQ(opened.size(), 3);
    EXPECT_EQ(opened[0]->MemberId, abbott);
    EXPECT_EQ(opened[1]->MemberId, ames);
    EXPECT_EQ(opened[2]->MemberId, archer);
    EXPECT_EQ(opened[0]->windowTitle(), QStringLiteral("Corvane Member Information : Al  Abbott"));
    EXPECT_EQ(opened[1]->tag, QStringLiteral("Associate"));
    EXPECT_EQ(opened[2]->txtFirstName->text(), QStringLiteral("Ari"));

    // Other keys open nothing.
    QTest::keyClick(w->LstStudenInformation, Qt::Key_Space);
    settle();
    EXPECT_EQ(recordWindows().size(), 3);
}

// ---------------------------------------------------------------- splitter and status bar

TEST_F(ExplorerTest, TheControlsKeepTheirDesignPlacesInAWindowFittedIntoTheWorkspace)
{
    FrmDataBaseExplorer* w = openExplorer();
    ASSERT_NE(w, nullptr);
    // The design size, as far as the main window's workspace holds it.
    const QSize room = MDIBaseForm::instance()->mdiArea()->viewport()->size();
    EXPECT_TRUE(QRect(QPoint(0, 0), room).contains(w->subWindow()->geometry()));
    const QSize frame = w->subWindow()->size() - w->size();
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
    for (Place& p : places) p.width = p.height = 0;
    expectPlaces(w, places);
    for (const char* name : {"LblMemberInformation", "TreClassView", "Picture1", "LstStudenInformation"}) {
        SCOPED_TRACE(name);
        const QRect pane = w->findChild<QWidget*>(QLatin1String(name))->geometry();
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

TEST_F(ExplorerTest, TheSplitterMovesWithTheLeftButtonWithinItsLimits)
{
    FrmDataBaseExplorer* w = openExplorer();
    const int treeWidth = w->TreClassView->width();
    auto drag = [&](Qt::MouseButtons buttons, int dx) {
        QMouseEvent move(QEvent::MouseMove, QPointF(dx, 10), w->Picture1->mapToGlobal(QPointF(dx, 10)), Qt::NoButton,
                         buttons, Qt::NoModifier);
        QCoreApplication::sendEvent(w->Picture1, &move);
    };
    struct Case {
        const char* name;
        Qt::MouseButtons buttons;
        int dx;
        bool moves;
    };
    const Case cases[] = {
        {"right button", Qt::RightButton, 40, false},
        {"both buttons", Qt::LeftButton | Qt::RightButton, 40, false},
        {"too narrow", Qt::LeftButton, -treeWidth + 2, false},
        {"too wide", Qt::LeftButton, 2000, false},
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
    EXPECT_GT(w->Picture1->x(), w->TreClassView->geometry().right() - 2);
    EXPECT_GT(w->LstStudenInformation->x(), w->Picture1->geometry().right());
    EXPECT_EQ(w->LblMemberInformation->geometry().left(), w->LstStudenInformation->x());
    EXPECT_EQ(w->LblMemberInformation->width(), w->LstStudenInformation->width());
    EXPECT_EQ(w->TreClassView->x(), platform::twipsToPixels(60));
}

TEST_F(ExplorerTest, StatusBarShowsTheKeysTheTimeAndTheDate)
{
    FrmDataBaseExplorer* w = openExplorer();
    QStringList texts;
    for (int i = 1; i <= 5; ++i)
        texts << find<QLabel>(w->StatusBar1, QStringLiteral("StatusBar1Panel%1").arg(i))->text();
    EXPECT_EQ(texts.mid(0, 3), QStringList({"CAPS", "NUM", "INS"}));
    EXPECT_TRUE(texts[3].startsWith(QStringLiteral("9:05"))) << texts[3].toStdString();
    EXPECT_EQ(texts[4], QStringLiteral("12/14/2026"));

    // The clock moves on and the panels follow within a few seconds.
    env.desktop.clock = QDateTime(QDate(2026, 12, 15), QTime(14, 30));
    QLabel* date = find<QLabel>(w->StatusBar1, QStringLiteral("StatusBar1Panel5"));
    for (int waited = 0; waited < 3000 && date->text() != QStringLiteral("12/15/2026"); waited += 50) QTest::qWait(50);
    EXPECT_EQ(date->text(), QStringLiteral("12/15/2026"));
    EXPECT_TRUE(find<QLabel>(w->StatusBar1, QStringLiteral("StatusBar1Panel4"))->text().startsWith("2:30"));
}

} // namespace
