#include "members/DisplayMembers.h"
#include "tests/support/TestEnv.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

using namespace testing_support;

namespace {

class DisplayMembersTest : public EnvTest {
protected:
    qint64 addMember(const QVariantMap& values)
    {
        return env.insert(QStringLiteral("MemberInformation"), values);
    }

    // Opens a record window the way the explorer does.
    DisplayMembers* open(qint64 id, const QString& caption = QStringLiteral("Corvane Member Information : A B C"))
    {
        env.mainWindow();
        auto* w = new DisplayMembers;
        w->MemberId = id;
        w->setCaption(caption);
        w->setMemberIdentification(QString::number(id));
        w->showChild();
        settle();
        return w;
    }

    QVariant member(qint64 id, const QString& column)
    {
        return env.scalar(QStringLiteral("select [%1] from MemberInformation where MemberId = %2").arg(column).arg(id));
    }
};

TEST_F(DisplayMembersTest, ShowsTheMemberAndSelectsTheStateWithItsTrailingBlank)
{
    const qint64 id = addMember({{"FirstName", "Ann"}, {"MiddleName", "B."}, {"LastName", "O'Hara"},
                                 {"AddressOne", "1 Main St"}, {"City", "Tucson"}, {"State", "Arizona "},
                                 {"Zip", "85701"}, {"HomePhone", "555-1"}, {"EMailAddress", "ann@example.org"}});
    DisplayMembers* w = open(id);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Corvane Member Information : A B C"));
    EXPECT_EQ(w->txtFirstName->text(), QStringLiteral("Ann"));
    EXPECT_EQ(w->txtLastName->text(), QStringLiteral("O'Hara"));
    EXPECT_EQ(w->txtCity->text(), QStringLiteral("Tucson"));
    EXPECT_EQ(w->txtAddressTwo->text(), QString()); // a null leaves the box empty
    EXPECT_EQ(w->LstState->currentText(), QStringLiteral("Arizona "));
    EXPECT_EQ(w->SSTab1->currentIndex(), 0);
    const QStringList tabs = {"Member Information", "Employer", "Event", "Contributions", "Attachements", "Interest", "Notes"};
    ASSERT_EQ(w->SSTab1->count(), tabs.size());
    for (int i = 0; i < tabs.size(); ++i) EXPECT_EQ(w->SSTab1->tabText(i), tabs[i]);
}

TEST_F(DisplayMembersTest, TheStateListsHoldFiftyEntriesFourEndingInABlank)
{
    const QStringList& states = DisplayMembers::States();
    ASSERT_EQ(states.size(), 50);
    QStringList blanks;
    for (const QString& s : states)
        if (s.endsWith(QLatin1Char(' '))) blanks << s;
    EXPECT_EQ(blanks, QStringList({"Arizona ", "California ", "Colorado ", "Virginia "}));
    DisplayMembers* w = open(addMember({{"LastName", "X"}}));
    EXPECT_EQ(w->LstState->count(), 50);
    EXPECT_EQ(w->LstEmployerState->count(), 50);
    EXPECT_EQ(w->LstState->currentIndex(), -1);
}

TEST_F(DisplayMembersTest, AStoredStateMatchingNoEntryLeavesTheListEmptyAndTheRestLoads)
{
    const qint64 id = addMember({{"FirstName", "Bo"}, {"State", "Arizona"}, {"Zip", "1"}});
    DisplayMembers* w = open(id);
    EXPECT_EQ(w->LstState->currentIndex(), -1);
    EXPECT_EQ(w->txtZip->text(), QStringLiteral("1"));
}

TEST_F(DisplayMembersTest, UpdateStoresWhatWasTypedAndTheChosenStateExactly)
{
    const qint64 id = addMember({{"FirstName", "Ann"}, {"LastName", "Lee"}, {"State", "Ohio"}});
    DisplayMembers* w = open(id);
    w->txtLastName->setText(QStringLiteral("O'Brien; -- drop"));
    w->txtCity->setText(QStringLiteral("100% 'town' "));
    w->LstState->setCurrentIndex(DisplayMembers::States().indexOf(QStringLiteral("Virginia ")));
    QTest::mouseClick(w->butEditMember, Qt::LeftButton);

    EXPECT_EQ(member(id, QStringLiteral("LastName")).toString(), QStringLiteral("O'Brien; -- drop"));
    EXPECT_EQ(member(id, QStringLiteral("City")).toString(), QStringLiteral("100% 'town' "));
    EXPECT_EQ(member(id, QStringLiteral("State")).toString(), QStringLiteral("Virginia "));
    EXPECT_EQ(member(id, QStringLiteral("FirstName")).toString(), QStringLiteral("Ann"));
    ASSERT_EQ(env.desktop.messages.size(), 1u);
    EXPECT_EQ(env.desktop.messages[0].text, QStringLiteral("Changes have been saved"));
    EXPECT_EQ(env.desktop.messages[0].title, QStringLiteral("Corvane"));
    EXPECT_EQ(env.desktop.messages[0].icon, platform::Icon::Information);
    EXPECT_EQ(w->txtLastName->text(), QStringLiteral("O'Brien; -- drop")); // nothing reloaded
}

TEST_F(DisplayMembersTest, UpdateWithoutChangesRewritesTheSameValues)
{
    const qint64 id = addMember({{"FirstName", "Ann"}, {"LastName", "Lee"}, {"State", "California "}});
    DisplayMembers* w = open(id);
    QTest::mouseClick(w->butEditMember, Qt::LeftButton);
    EXPECT_EQ(member(id, QStringLiteral("State")).toString(), QStringLiteral("California "));
    EXPECT_EQ(member(id, QStringLiteral("MiddleName")).toString(), QString()); // empty text now, was null
    EXPECT_EQ(env.desktop.lastMessage().text, QStringLiteral("Changes have been saved"));
}

TEST_F(DisplayMembersTest, TwoWindowsForOneMemberKeepTheirOwnBoxes)
{
    const qint64 id = addMember({{"FirstName", "Ann"}, {"LastName", "Lee"}});
    DisplayMembers* first = open(id);
    DisplayMembers* second = open(id);
    first->txtFirstName->setText(QStringLiteral("Anna"));
    QTest::mouseClick(first->butEditMember, Qt::LeftButton);
    EXPECT_EQ(member(id, QStringLiteral("FirstName")).toString(), QStringLiteral("Anna"));
    EXPECT_EQ(second->txtFirstName->text(), QStringLiteral("Ann"));
}

TEST_F(DisplayMembersTest, AMemberAbove32767OpensAndUpdates)
{
    env.exec(QStringLiteral("INSERT INTO MemberInformation (MemberId, FirstName, LastName) values (70000, 'Big', 'Key')"));
    DisplayMembers* w = open(70000);
    EXPECT_EQ(w->MemberIdentification(), 70000);
    EXPECT_EQ(w->txtFirstName->text(), QStringLiteral("Big"));
    w->txtFirstName->setText(QStringLiteral("Bigger"));
    QTest::mouseClick(w->butEditMember, Qt::LeftButton);
    EXPECT_EQ(member(70000, QStringLiteral("FirstName")).toString(), QStringLiteral("Bigger"));
}

TEST_F(DisplayMembersTest, MemberIdentificationStoresTheKeyAndReloadsNothing)
{
    const qint64 id = addMember({{"FirstName", "Ann"}});
    DisplayMembers* w = open(id);
    w->setMemberIdentification(QStringLiteral("12"));
    EXPECT_EQ(w->MemberId, 12);
    EXPECT_EQ(w->MemberIdentification(), 12);
    EXPECT_EQ(w->txtFirstName->text(), QStringLiteral("Ann"));
}

TEST_F(DisplayMembersTest, AMissingOrInactiveMemberLoadsEmptyAndUpdateSavesNothing)
{
    const qint64 inactive = addMember({{"FirstName", "Gone"}, {"Active", false}});
    for (qint64 id : {inactive, qint64(999)}) {
        SCOPED_TRACE(id);
        env.desktop.messages.clear();
        DisplayMembers* w = open(id);
        EXPECT_EQ(w->txtFirstName->text(), QString());
        EXPECT_TRUE(env.desktop.messages.empty()); // loading reports nothing
        w->txtFirstName->setText(QStringLiteral("New"));
        QTest::mouseClick(w->butEditMember, Qt::LeftButton);
        ASSERT_EQ(env.desktop.messages.size(), 1u);
        EXPECT_EQ(env.desktop.messages[0].text,
                  QStringLiteral("This member was not found in the database, so nothing was saved."));
    }
    EXPECT_EQ(member(inactive, QStringLiteral("FirstName")).toString(), QStringLiteral("Gone"));
    EXPECT_FALSE(member(999, QStringLiteral("FirstName")).isValid());
}

TEST_F(DisplayMembersTest, EmployerUpdateForAMemberThatIsGoneStoresNothing)
{
    const qint64 id = addMember({{"FirstName", "Ann"}});
    DisplayMembers* w = open(id);
    env.exec(QStringLiteral("delete * from memberinformation where MemberId = %1").arg(id));
    w->txtEmployerName->setText(QStringLiteral("Globex"));
    QTest::mouseClick(w->butEditEmployer, Qt::LeftButton);
    EXPECT_EQ(env.scalar(QStringLiteral("select count(*) from EmployerInformation")).toInt(), 0);
    ASSERT_EQ(env.desktop.messages.size(), 1u);
    EXPECT_EQ(env.desktop.messages[0].text, QStringLiteral("This member was not found in the database, so nothing was saved."));
    // No lock is left behind: another connection writes at once.
    EXPECT_EQ(env.exec(QStringLiteral("INSERT INTO EmployerInformation (MemberId, Name) values (1, 'x')")), 1);
}

TEST_F(DisplayMembersTest, EmployerShowsAndUpdatesItsRow)
{
    const qint64 id = addMember({{"FirstName", "Ann"}});
    env.insert(QStringLiteral("EmployerInformation"),
               {{"MemberId", id}, {"Name", "Acme"}, {"State", "Colorado "}, {"EmailAddress", "hr@acme.test"},
                {"WebAddress", "acme.test"}});
    DisplayMembers* w = open(id);
    EXPECT_EQ(w->txtEmployerName->text(), QStringLiteral("Acme"));
    EXPECT_EQ(w->txtEmail->text(), QStringLiteral("hr@acme.test"));
    EXPECT_EQ(w->LstEmployerState->currentText(), QStringLiteral("Colorado "));
    w->txtEmployerName->setText(QStringLiteral("Acme's \"Best\""));
    w->txtEmployerExtension->setText(QStringLiteral("42"));
    QTest::mouseClick(w->butEditEmployer, Qt::LeftButton);
    EXPECT_EQ(env.scalar(QStringLiteral("select Name from EmployerInformation where MemberId = %1").arg(id)).toString(),
              QStringLiteral("Acme's \"Best\""));
    EXPECT_EQ(env.scalar(QStringLiteral("select Extension from EmployerInformation where MemberId = %1").arg(id)).toString(),
              QStringLiteral("42"));
    EXPECT_EQ(env.scalar(QStringLiteral("select count(*) from EmployerInformation")).toInt(), 1);
    EXPECT_EQ(env.desktop.lastMessage().text, QStringLiteral("Changes have been saved"));
}

TEST_F(DisplayMembersTest, EmployerUpdateForAMemberWithoutAnEmployerStoresTheRow)
{
    const qint64 id = addMember({{"FirstName", "Ann"}});
    DisplayMembers* w = open(id);
    EXPECT_EQ(w->txtEmployerName->text(), QString());
    w->txtEmployerName->setText(QStringLiteral("Globex"));
    w->LstEmployerState->setCurrentIndex(DisplayMembers::States().indexOf(QStringLiteral("Arizona ")));
    w->txtWebAddress->setText(QStringLiteral("globex.test"));
    QTest::mouseClick(w->butEditEmployer, Qt::LeftButton);
    EXPECT_EQ(env.scalar(QStringLiteral("select Name from EmployerInformation where MemberId = %1").arg(id)).toString(),
              QStringLiteral("Globex"));
    EXPECT_EQ(env.scalar(QStringLiteral("select State from EmployerInformation where MemberId = %1").arg(id)).toString(),
              QStringLiteral("Arizona "));
    EXPECT_EQ(env.desktop.lastMessage().text, QStringLiteral("Changes have been saved"));
    // A second Update changes that row rather than adding another.
    QTest::mouseClick(w->butEditEmployer, Qt::LeftButton);
    EXPECT_EQ(env.scalar(QStringLiteral("select count(*) from EmployerInformation where MemberId = %1").arg(id)).toInt(), 1);
}

TEST_F(DisplayMembersTest, EveryCloseButtonClosesTheWholeWindow)
{
    const qint64 id = addMember({{"FirstName", "Ann"}});
    for (const char* name : {"butCloseMember", "butEmployerClose", "butCloseEvent", "butCloseContributions",
                             "butCLoseAttachment", "butCloseInterest", "butClosePhone"}) {
        SCOPED_TRACE(name);
        QPointer<DisplayMembers> w = open(id);
        auto* close = find<QPushButton>(w, QString::fromLatin1(name));
        ASSERT_NE(close, nullptr);
        for (int i = 0; i < w->SSTab1->count(); ++i)
            if (w->SSTab1->widget(i)->isAncestorOf(close)) w->SSTab1->setCurrentIndex(i);
        ASSERT_TRUE(close->isVisible());
        QTest::mouseClick(close, Qt::LeftButton);
        settle();
        EXPECT_TRUE(w.isNull());
    }
    EXPECT_TRUE(env.desktop.messages.empty());
}

} // namespace
