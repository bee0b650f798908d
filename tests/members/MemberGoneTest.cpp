/*
 * Checks that a member record window refuses to add or change rows after its member, or its
 * employer row, has been deleted or made inactive since the window loaded. Each test is a table of
 * cases. Every pass inserts a fresh member, opens a window through the fixture, and makes the
 * outside change with SQL through env. It then performs the add or save that the case describes.
 * Finally it checks the table, the one message shown, and the boxes that still hold the typing.
 * members::statements::memberDelete supplies the delete statement for the member-explorer case.
 */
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
    // The assigned-event case picks row 0 of lstEventSelect, and that row exists only because of
    // this event.
    env.insert(QStringLiteral("EventInformation"), {{QStringLiteral("EventName"), QStringLiteral("Annual Meeting")}});
    // outside is the file added by both attachment cases, once through the dialog and once by drag
    // and drop.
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
             // The path is queued in env.desktop.files before the click, for the dialog that
             // butAddAttachement opens to return.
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
        // Each pass gets a fresh member, so the members deleted in earlier passes do not affect
        // it.
        const qint64 member = env.insert(QStringLiteral("MemberInformation"), {{QStringLiteral("LastName"), "Lee"}});
        DisplayMembers* w = openWindow(member, QString::fromLatin1(c.tab));
        // The member is deleted after the window loaded it and before the add.
        env.exec(QStringLiteral("delete * from MemberInformation where MemberId = %1").arg(member));
        env.desktop.messages.clear();
        c.add(w);
        EXPECT_EQ(count(QStringLiteral("select count(*) from %1").arg(QLatin1String(c.table))), 0);
        // ASSERT ends the pass before lastMessage is read from an empty list.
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
        // box returns the line edit that holds the column, so the case types into it and reads it
        // back after the save.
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
        // The row combines the case's extra columns, the member key and "old" in the checked
        // column.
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

        // The column still reads "old" under the member's key, because the save found the member
        // gone and wrote nothing.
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

// An Update writes into a row the window loaded only while it is there: a
// member made inactive meanwhile, or an employer row deleted meanwhile, is
// said to be gone, nothing is written and the typing stays. An employer row
// is inserted only where the window loaded none, and only once something
// was typed.
TEST_F(MemberGone, AnUpdateWritesOnlyIntoARowTheWindowLoadedAndStillThere)
{
    const QString memberGone = QStringLiteral("This member was not found in the database, so nothing was saved.");
    const QString employerGone = QStringLiteral("The member's employer was not found in the database (another "
                                                "window or program has deleted it), so nothing was saved.");
    const QString saved = QStringLiteral("Changes have been saved");
    const struct {
        const char* what;
        // employerAtLoad decides whether an employer row named "Acme" exists before the window
        // opens.
        bool employerAtLoad;
        const char* meanwhile; // %1: the member's key
        bool onEmployer;       // else the member tab
        const char* typed;     // into the tab's first box; none: nothing typed
        QString said;
        // Afterwards: the member's first name and Active, or the employer's
        // name and the number of employer rows.
        const char* stored;
    } cases[] = {
        {"member made inactive, typed", false, "update MemberInformation set Active = 0 where MemberId = %1", false,
         "Anne", memberGone, "Ann/0"},
        {"member made inactive, nothing typed", false, "update MemberInformation set Active = 0 where MemberId = %1",
         false, nullptr, memberGone, "Ann/0"},
        {"employer deleted, typed", true, "delete from EmployerInformation where MemberId = %1", true, "Globex",
         employerGone, "/0"},
        {"employer deleted, nothing typed", true, "delete from EmployerInformation where MemberId = %1", true, nullptr,
         employerGone, "/0"},
        {"no employer loaded, nothing typed", false, nullptr, true, nullptr, saved, "/0"},
        // What must still save.
        {"no employer loaded, typed", false, nullptr, true, "Globex", saved, "Globex/1"},
        {"employer loaded and there, typed", true, nullptr, true, "Globex", saved, "Globex/1"},
        {"member active, typed", false, nullptr, false, "Anne", saved, "Anne/1"},
    };
    // Outcomes by case. An inactive member or a deleted employer is refused whether or not
    // anything was typed. With no employer loaded and nothing typed, the save is reported but no
    // row is inserted. The last three cases must still save.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const qint64 member = env.insert(QStringLiteral("MemberInformation"),
                                         {{QStringLiteral("FirstName"), QStringLiteral("Ann")},
                                          {QStringLiteral("LastName"), QStringLiteral("Lee")}});
        if (c.employerAtLoad)
            env.insert(QStringLiteral("EmployerInformation"),
                       {{QStringLiteral("MemberId"), member}, {QStringLiteral("Name"), QStringLiteral("Acme")}});
        DisplayMembers* w =
            openWindow(member, c.onEmployer ? QStringLiteral("Employer") : QStringLiteral("Member Information"));
        // The outside change runs after the window loaded the member, with %1 replaced by the
        // member's key.
        if (c.meanwhile) env.exec(QString::fromLatin1(c.meanwhile).arg(member));
        QLineEdit* box = c.onEmployer ? w->txtEmployerName : w->txtFirstName;
        // before holds the loaded text: "Ann", "Acme" or empty. The box must still show it after a
        // save in which nothing was typed.
        const QString before = box->text();
        if (c.typed) {
            // Selecting all first makes the key clicks replace the loaded text instead of
            // appending to it.
            box->selectAll();
            QTest::keyClicks(box, QString::fromLatin1(c.typed));
        }
        env.desktop.messages.clear();
        click(w, c.onEmployer ? "butEditEmployer" : "butEditMember");

        ASSERT_EQ(env.desktop.messages.size(), 1u);
        EXPECT_EQ(env.desktop.lastMessage().text, c.said);
        // Both queries produce one string. For the employer, ifnull(max(Name), '') gives '' when
        // no row is left, so a deleted employer reads "/0" and one saved row reads "Globex/1". For
        // the member, the result is the first name and Active, for example "Ann/0" once the member
        // is made inactive.
        const QString stored =
            c.onEmployer ? QStringLiteral("select ifnull(max(Name), '') || '/' || count(*) from EmployerInformation "
                                          "where MemberId = %1")
                         : QStringLiteral("select FirstName || '/' || Active from MemberInformation where MemberId = %1");
        EXPECT_EQ(env.scalar(stored.arg(member)).toString(), QString::fromLatin1(c.stored));
        // The window keeps what was typed.
        EXPECT_EQ(box->text(), c.typed ? QString::fromLatin1(c.typed) : before);
        w->closeForm();
        settle();
    }
}

} // namespace
