/*
 * Drives the Interest tab of a member record window through its buttons and pop-up menu, then
 * checks both the widgets and the MemberInterest table. The fixture opens the window on the tab.
 * addInterest and inEntryMode wrap the clicks and visibility checks that the three tests share.
 * Each test starts in list mode, enters entry mode with butAddInterest or the menu's edit entry,
 * and then saves or cancels back to the list.
 */
#include "tests/members/ListTabFixture.h"

#include <QLineEdit>
#include <QPlainTextEdit>

using namespace testing_support;

namespace {

class InterestTab : public ListTabTest {
protected:
    // memberId is the member the fixture inserted in SetUp, so every row this window saves belongs
    // to that member.
    DisplayMembers* open() { return openWindow(memberId, QStringLiteral("Interest")); }

    void addInterest(DisplayMembers* w, const QString& interest, const QString& description)
    {
        click(w, "butAddInterest");
        QTest::keyClicks(w->txtInterest, interest);
        QTest::keyClicks(w->txtInterestDescription, description);
        click(w, "cmdAddInterest");
    }

    // Entry mode shows both text boxes, hides the list and the add button, and labels the save
    // button "Save". Any other combination counts as not in entry mode, so a false result alone
    // does not prove the list is showing.
    bool inEntryMode(DisplayMembers* w)
    {
        return w->txtInterest->isVisible() && w->txtInterestDescription->isVisible() && !w->lstInterest->isVisible()
               && !w->butAddInterest->isVisible() && w->cmdAddInterest->text() == QLatin1String("Save");
    }
};

TEST_F(InterestTab, AnEmptyInterestIsRefusedAndTheTypingKept)
{
    DisplayMembers* w = open();
    click(w, "butAddInterest");
    EXPECT_TRUE(inEntryMode(w));
    QTest::keyClicks(w->txtInterestDescription, QStringLiteral("only a description"));
    click(w, "cmdAddInterest");

    // A description alone is not enough. A blank Interest box is refused with one critical
    // message, no row is written, and the window stays in entry mode with the description still
    // typed.
    expectRefusal(QStringLiteral("Invalid Interest"));
    EXPECT_TRUE(inEntryMode(w));
    EXPECT_EQ(w->txtInterestDescription->toPlainText(), QStringLiteral("only a description"));
    EXPECT_EQ(count(QStringLiteral("select count(*) from MemberInterest")), 0);
}

TEST_F(InterestTab, InsertThenEditKeepsTheKeyAndStoresTextAsTyped)
{
    DisplayMembers* w = open();
    addInterest(w, QStringLiteral("Chess"), QStringLiteral("Thursday's club"));

    // count returns the first column of the first row as an integer, so here it reads the new
    // row's key rather than a count.
    const qint64 key = count(QStringLiteral("select MemberInterestId from MemberInterest"));
    ASSERT_GT(key, 0);
    EXPECT_EQ(count(QStringLiteral("select MemberId from MemberInterest")), memberId);
    EXPECT_FALSE(inEntryMode(w));
    EXPECT_TRUE(w->txtInterest->text().isEmpty());
    ASSERT_EQ(w->lstInterest->topLevelItemCount(), 1);
    EXPECT_EQ(rowTexts(w->lstInterest, 0), (QStringList{QStringLiteral("Chess"), QStringLiteral("Thursday's club")}));

    choose(w->lstInterest, 0, w->mnuInterest, "mnuInterestEdit");
    EXPECT_TRUE(inEntryMode(w));
    EXPECT_EQ(w->txtInterest->text(), QStringLiteral("Chess"));
    EXPECT_EQ(w->txtInterestDescription->toPlainText(), QStringLiteral("Thursday's club"));
    // The save button carries the edited row's key in its tag property. The save below clears the
    // tag, so the next save inserts instead of updating.
    EXPECT_EQ(w->cmdAddInterest->property("tag").toString(), QString::number(key));

    w->txtInterest->clear();
    // Apostrophes, quotes and a percent sign check that the text reaches the column and the list
    // exactly as typed.
    QTest::keyClicks(w->txtInterest, QStringLiteral("O'Neil's 'Chess' 100%"));
    click(w, "cmdAddInterest");

    EXPECT_EQ(count(QStringLiteral("select count(*) from MemberInterest")), 1);
    EXPECT_EQ(env.scalar(QStringLiteral("select Interest from MemberInterest where MemberInterestId = %1").arg(key)),
              QVariant(QStringLiteral("O'Neil's 'Chess' 100%")));
    EXPECT_EQ(w->lstInterest->topLevelItem(0)->text(0), QStringLiteral("O'Neil's 'Chess' 100%"));
    EXPECT_TRUE(w->cmdAddInterest->property("tag").toString().isEmpty());
    EXPECT_TRUE(env.desktop.messages.empty());
}

TEST_F(InterestTab, CancelAfterEditLeavesTheRowAndTheNextSaveInserts)
{
    DisplayMembers* w = open();
    addInterest(w, QStringLiteral("Gardening"), QString());
    choose(w->lstInterest, 0, w->mnuInterest, "mnuInterestEdit");
    w->txtInterest->setText(QStringLiteral("changed"));
    // Cancel must drop the edit's key as well as the typing. The save that follows inserts a
    // second row, and the first row keeps "Gardening".
    click(w, "CMdInterestCancel");

    EXPECT_FALSE(inEntryMode(w));
    EXPECT_EQ(w->cmdAddInterest->text(), QStringLiteral("Add Interest"));
    click(w, "butAddInterest");
    EXPECT_TRUE(w->txtInterest->text().isEmpty());
    QTest::keyClicks(w->txtInterest, QStringLiteral("Chess"));
    click(w, "cmdAddInterest");

    EXPECT_EQ(count(QStringLiteral("select count(*) from MemberInterest")), 2);
    EXPECT_EQ(count(QStringLiteral("select count(*) from MemberInterest where Interest = 'Gardening'")), 1);
    EXPECT_EQ(w->lstInterest->topLevelItemCount(), 2);
}

} // namespace
