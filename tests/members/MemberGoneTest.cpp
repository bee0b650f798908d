#include "members/Statements.h"
#include "tests/members/ListTabFixture.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>

using namespace testing_support;

namespace {

// A record window still open on a member that another window or program
// has deleted adds nothing under it.
class MemberGone : public ListTabTest {};

TEST_F(MemberGone, NoRowIsAddedUnderAMemberThatIsGone)
{
    env.insert(QStringLiteral("EventInformation"), {{QStringLiteral("EventName"), QStringLiteral("Annual Meeting")}});
    const QString outside = writeFile(env.path(QStringLiteral("minutes.txt")), "minutes");
    const struct {
        const char* what;
        const char* tab;
        const char* table;
        std::function<void(DisplayMembers*)> add;
        std::function<bool(DisplayMembers*)> typingKept;
    } cases[] = {
        {"an attachment chosen in the dialog", "Attachements", "Attachments",
         [&](DisplayMembers* w) {
             env.desktop.files.push_back(outside);
             click(w, "butAddAttachement");
         },
         [](DisplayMembers*) { return true; }},
        {"a dropped attachment", "Attachements", "Attachments",
         [&](DisplayMembers* w) { dropFiles(w, {outside}); }, [](DisplayMembers*) { return true; }},
        {"a contribution", "Contributions", "Contributions",
         [&](DisplayMembers* w) {
             click(w, "butAddContributions");
             QTest::keyClicks(w->txtContribution, QStringLiteral("25"));
             click(w, "cmdSaveContribution");
         },
         [](DisplayMembers* w) { return w->txtContribution->isVisible() && w->txtContribution->text() == "25"; }},
        {"an interest", "Interest", "MemberInterest",
         [&](DisplayMembers* w) {
             click(w, "butAddInterest");
             QTest::keyClicks(w->txtInterest, QStringLiteral("Chess"));
             click(w, "cmdAddInterest");
         },
         [](DisplayMembers* w) { return w->txtInterest->isVisible() && w->txtInterest->text() == "Chess"; }},
        {"an assigned event", "Event", "EventMemberInfo",
         [&](DisplayMembers* w) {
             click(w, "butAssignEvent");
             w->lstEventSelect->setCurrentRow(0);
             QTest::keyClicks(w->txtEventComments, QStringLiteral("came late"));
             click(w, "CmdEventSave");
         },
         [](DisplayMembers* w) { return w->txtEventComments->isVisible() && w->txtEventComments->text() == "came late"; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const qint64 member = env.insert(QStringLiteral("MemberInformation"), {{QStringLiteral("LastName"), "Lee"}});
        DisplayMembers* w = openWindow(member, QString::fromLatin1(c.tab));
        env.exec(QStringLiteral("delete * from MemberInformation where MemberId = %1").arg(member));
        env.desktop.messages.clear();
        c.add(w);
        EXPECT_EQ(count(QStringLiteral("select count(*) from %1").arg(QLatin1String(c.table))), 0);
        ASSERT_FALSE(env.desktop.messages.empty());
        EXPECT_TRUE(env.desktop.lastMessage().text.contains(
            QLatin1String("This member was not found in the database, so nothing was saved.")))
            << env.desktop.lastMessage().text.toStdString();
        EXPECT_TRUE(c.typingKept(w));
        w->closeForm();
        settle();
    }
}

TEST_F(MemberGone, NoRowUnderAMemberThatIsGoneIsChanged)
{
    env.insert(QStringLiteral("EventInformation"), {{QStringLiteral("EventName"), QStringLiteral("Annual Meeting")}});
    const struct {
        const char* what;
        const char* tab;
        const char* table;
        const char* column; // "old" before, typed "new" in the window
        QVariantMap row;    // the rest of the row under the member
        std::function<void(DisplayMembers*)> edit;
        const char* save;
        std::function<QLineEdit*(DisplayMembers*)> box;
    } cases[] = {
        {"the employer", "Employer", "EmployerInformation", "Name", {}, [](DisplayMembers*) {},
         "butEditEmployer", [](DisplayMembers* w) { return w->txtEmployerName; }},
        {"an interest", "Interest", "MemberInterest", "Interest", {},
         [this](DisplayMembers* w) { choose(w->lstInterest, 0, w->mnuInterest, "mnuInterestEdit"); },
         "cmdAddInterest", [](DisplayMembers* w) { return w->txtInterest; }},
        {"an assigned event", "Event", "EventMemberInfo", "EventComments",
         {{QStringLiteral("EventName"), QStringLiteral("Annual Meeting")}},
         [this](DisplayMembers* w) { choose(w->lstEvent, 0, w->mnuEventsOptions, "mnuEditEvent"); },
         "CmdEventSave", [](DisplayMembers* w) { return w->txtEventComments; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const qint64 member = env.insert(QStringLiteral("MemberInformation"), {{QStringLiteral("LastName"), "Lee"}});
        QVariantMap row = c.row;
        row.insert(QStringLiteral("MemberId"), member);
        row.insert(QLatin1String(c.column), QStringLiteral("old"));
        env.insert(QLatin1String(c.table), row);
        DisplayMembers* w = openWindow(member, QString::fromLatin1(c.tab));
        c.edit(w);
        // Deleted in the member explorer meanwhile.
        env.exec(members::statements::memberDelete(member).text());
        c.box(w)->setText(QStringLiteral("new"));
        env.desktop.messages.clear();
        click(w, c.save);

        EXPECT_EQ(env.scalar(QStringLiteral("select %1 from %2 where MemberId = %3")
                                 .arg(QLatin1String(c.column), QLatin1String(c.table))
                                 .arg(member))
                      .toString(),
                  QStringLiteral("old"));
        EXPECT_EQ(env.desktop.messages.size(), 1u);
        EXPECT_EQ(env.desktop.lastMessage().text,
                  QStringLiteral("This member was not found in the database, so nothing was saved."));
        EXPECT_EQ(env.desktop.lastMessage().icon, platform::Icon::Warning);
        // The window keeps what was typed.
        EXPECT_TRUE(find<QPushButton>(w, QLatin1String(c.save))->isVisible());
        EXPECT_EQ(c.box(w)->text(), QStringLiteral("new"));
        w->closeForm();
        settle();
    }
}

} // namespace
