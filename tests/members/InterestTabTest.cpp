#include "tests/members/ListTabFixture.h"

#include <QLineEdit>
#include <QPlainTextEdit>

using namespace testing_support;

namespace {

class InterestTab : public ListTabTest {
protected:
    DisplayMembers* open() { return openWindow(memberId, QStringLiteral("Interest")); }

    void addInterest(DisplayMembers* w, const QString& interest, const QString& description)
    {
        click(w, "butAddInterest");
        QTest::keyClicks(w->txtInterest, interest);
        QTest::keyClicks(w->txtInterestDescription, description);
        click(w, "cmdAddInterest");
    }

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

    ASSERT_EQ(env.desktop.messages.size(), 1u);
    EXPECT_EQ(env.desktop.lastMessage().text, QStringLiteral("Invalid Interest"));
    EXPECT_EQ(env.desktop.lastMessage().title, QStringLiteral("Corvane"));
    EXPECT_EQ(env.desktop.lastMessage().icon, platform::Icon::Critical);
    EXPECT_TRUE(inEntryMode(w));
    EXPECT_EQ(w->txtInterestDescription->toPlainText(), QStringLiteral("only a description"));
    EXPECT_EQ(count(QStringLiteral("select count(*) from MemberInterest")), 0);
}

TEST_F(InterestTab, InsertThenEditKeepsTheKeyAndStoresTextAsTyped)
{
    DisplayMembers* w = open();
    addInterest(w, QStringLiteral("Chess"), QStringLiteral("Thursday's club"));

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
    EXPECT_EQ(w->cmdAddInterest->property("tag").toString(), QString::number(key));

    w->txtInterest->clear();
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

TEST_F(InterestTab, DeleteAsksFirstAndReloadsBeforeItsMessage)
{
    struct Case {
        platform::Answer answer;
        qint64 rowsLeft;
    };
    for (const Case& c : {Case{platform::Answer::No, 1}, Case{platform::Answer::Yes, 0}}) {
        SCOPED_TRACE(c.answer == platform::Answer::Yes ? "Yes" : "No");
        env.exec(QStringLiteral("delete from MemberInterest"));
        env.desktop.messages.clear();
        env.insert(QStringLiteral("MemberInterest"),
                   {{QStringLiteral("MemberId"), memberId}, {QStringLiteral("Interest"), QStringLiteral("Chess")}});
        DisplayMembers* w = open();
        int rowsWhenTold = -1;
        env.desktop.onMessage = [&](const platform::ScriptedDesktop::Shown& shown) {
            if (shown.text == QLatin1String("Interest deleted")) rowsWhenTold = w->lstInterest->topLevelItemCount();
        };
        env.desktop.answers = {c.answer};
        choose(w->lstInterest, 0, w->mnuInterest, "MnuDeleteInterest");
        env.desktop.onMessage = nullptr;

        ASSERT_GE(env.desktop.messages.size(), 1u);
        const auto& question = env.desktop.messages.front();
        EXPECT_EQ(question.text,
                  QStringLiteral("Warning you are about to delete the selected interest\r\nDo you want to continue"));
        EXPECT_EQ(question.title, QStringLiteral("Corvane Solo"));
        EXPECT_EQ(question.buttons, platform::Buttons::YesNo);
        EXPECT_EQ(question.icon, platform::Icon::None);
        EXPECT_EQ(count(QStringLiteral("select count(*) from MemberInterest")), c.rowsLeft);
        EXPECT_EQ(w->lstInterest->topLevelItemCount(), c.rowsLeft);
        if (c.answer == platform::Answer::Yes) {
            ASSERT_EQ(env.desktop.messages.size(), 2u);
            EXPECT_EQ(env.desktop.lastMessage().title, QStringLiteral("Corvane Solo"));
            EXPECT_EQ(env.desktop.lastMessage().icon, platform::Icon::Information);
            EXPECT_EQ(rowsWhenTold, 0);
        } else {
            EXPECT_EQ(env.desktop.messages.size(), 1u);
        }
        w->closeForm();
        settle();
    }
}

} // namespace
