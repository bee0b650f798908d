/*
 * Runs each list command on a member tab or a client record's tab against a row that vanishes at a
 * chosen moment, and checks that the command reports the row gone, leaves the data and files
 * alone, and refreshes the list. The ListRowsGone fixture adds a client record on top of
 * ListTabTest's setup and supplies helpers. Some helpers read a table through their own
 * connection, and others read the keys a list holds in Qt::UserRole. For each command and moment,
 * the test empties the table, inserts the rows and opens the window. It then arms the scripted
 * desktop's hooks so that the delete and replacement happen before the command, while it asks, or
 * while the save dialog is open.
 */
#include "core/MDIBaseForm.h"
#include "db/Connection.h"
#include "db/Recordset.h"
#include "members/frmMeeting.h"
#include "records/DisplayInformation.h"
#include "tests/members/ListTabFixture.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QTabBar>
#include <algorithm>

using namespace testing_support;

namespace {

// Every command on a row of a list, run on a row that another window or
// program deleted after the list was read, and replaced by a row of the same
// name (and, for an attachment, the same version, with other bytes). The
// command says the row is gone, changes nothing, copies and opens nothing,
// and the list is read again.
class ListRowsGone : public ListTabTest {
protected:
    // Calls the base setup first so that env and the member exist, then stores a Personal
    // Information row whose key becomes the owner of every client-record row.
    void SetUp() override
    {
        ListTabTest::SetUp();
        record = env.insert(QStringLiteral("Personal Information"),
                            {{QStringLiteral("First Name"), QStringLiteral("Ann")},
                             {QStringLiteral("Last Name"), QStringLiteral("Lee")}});
    }

    // A table's rows in key order, each as the texts of its values.
    QStringList stored(const QString& table)
    {
        // Opens a separate connection on the database file rather than reusing one held by a
        // window, so the snapshot reflects what is stored.
        db::Connection c;
        c.open(env.databasePath());
        QStringList rows;
        // Ordering by rowid makes two snapshots equal only when they hold the same rows in the
        // same order, with each row's values joined by '|'.
        for (db::Recordset rs = c.query(QStringLiteral("select * from \"%1\" order by rowid").arg(table)); !rs.eof();
             rs.moveNext()) {
            QStringList values;
            for (int i = 0; i < rs.fieldCount(); ++i) values << rs.value(i).toString();
            rows << values.join(QLatin1Char('|'));
        }
        return rows;
    }

    // Returns the keys of the table's rows whose owner column equals ownerKey, ordered by key, as
    // texts to compare with listedKeys.
    QStringList keys(const QString& table, const QString& key, const QString& owner, qint64 ownerKey)
    {
        db::Connection c;
        c.open(env.databasePath());
        QStringList out;
        for (db::Recordset rs = c.query(
                 QStringLiteral("select %1 from \"%2\" where %3 = ? order by %1").arg(key, table, owner), {ownerKey});
             !rs.eof(); rs.moveNext())
            out << rs.value(0).toString();
        return out;
    }

    // The key of each top-level item is read from column 0's Qt::UserRole and sorted as numbers,
    // so the list's display order does not matter; "10" sorts after "9" here, though it would sort
    // before it as text.
    static QStringList listedKeys(const QTreeWidget* list)
    {
        QStringList out;
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            out << list->topLevelItem(i)->data(0, Qt::UserRole).toString();
        std::sort(out.begin(), out.end(),
                  [](const QString& a, const QString& b) { return a.toLongLong() < b.toLongLong(); });
        return out;
    }

    // Returns the index of the top-level item carrying key, or -1 when no item does.
    static int rowWithKey(const QTreeWidget* list, qint64 key)
    {
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            if (list->topLevelItem(i)->data(0, Qt::UserRole).toLongLong() == key) return i;
        return -1;
    }

    // Opens the fixture's client record and takes the first DisplayInformation child, or returns
    // nullptr if none opened. It then clicks the tab whose text matches; when no tab matches, no
    // click happens and the current tab stays.
    DisplayInformation* openRecordView(const QString& tab)
    {
        MDIBaseForm::instance()->openClientRecord(QStringLiteral("Client"), QString(), record);
        settle();
        DisplayInformation* w = childWindows<DisplayInformation>().value(0);
        if (!w) return nullptr;
        for (int i = 0; i < w->TabStrip1->count(); ++i)
            if (w->TabStrip1->tabText(i) == tab)
                QTest::mouseClick(w->TabStrip1, Qt::LeftButton, {}, w->TabStrip1->tabRect(i).center());
        settle();
        return w;
    }

    // Set by SetUp and used as the owner key for rows with Command::record set.
    qint64 record = 0;
};

// The moment at which the listed row is deleted elsewhere, relative to the command.
enum class When { Before, WhileAsking, WhileChoosingFile };

// One command under test, paired with the data its list needs and the moments at which it is
// tried.
struct Command {
    const char* name;
    const char* table;
    const char* key;
    bool record; // the rows are a client record's, not the member's
    // The rows listed; the last is the one deleted elsewhere, and the
    // replacement takes its name (and version) after it is gone.
    QList<QVariantMap> rows;
    QVariantMap replacement;
    // Opens the window on the list.
    std::function<std::pair<QWidget*, QTreeWidget*>()> open;
    // Runs the command on the list's row as the user does.
    std::function<void(QWidget*, QTreeWidget*, int row)> run;
    // What the message calls the row.
    const char* kind;
    // When the row goes: before the command, while it asks to delete, or
    // while its save dialog is open.
    std::vector<When> when;
    // The list shows the newest version of each name only.
    bool newestOnly = false;
};

TEST_F(ListRowsGone, ACommandOnARowThatIsGoneSaysSoChangesNothingAndReadsTheListAgain)
{
    // Every attachment shares the name x.txt and differs by version and bytes. versions gives
    // versions 1 and 2, and version 2 is inserted last, so it is the doomed row. newVersion then
    // reuses name and version 2 with bytes "new".
    auto attachment = [](const char* bytes, int version) {
        return QVariantMap{{QStringLiteral("AttachmentsName"), QStringLiteral("x.txt")},
                           {QStringLiteral("AttachmentVersion"), version},
                           {QStringLiteral("Attachments"), QByteArray(bytes)}};
    };
    const QList<QVariantMap> versions = {attachment("one", 1), attachment("two", 2)};
    const QVariantMap newVersion = attachment("new", 2);
    // With the newest version of each name listed, a row stands for its
    // name and version: one stored again under both is that row. The
    // version shown is gone when the name has only other versions.
    const QVariantMap otherVersion = attachment("new", 3);
    // The other tables list the same values twice, and the replacement is identical too, so only
    // the key tells the doomed row from the one stored after it.
    const QVariantMap interest{{QStringLiteral("Interest"), QStringLiteral("Chess")}};
    const QVariantMap event{{QStringLiteral("EventName"), QStringLiteral("Gala")},
                            {QStringLiteral("EventComments"), QStringLiteral("late")}};
    const QVariantMap contribution{{QStringLiteral("ContributionAmount"), 25},
                                   {QStringLiteral("ContributionNotes"), QStringLiteral("gift")}};
    const QVariantMap meeting{{QStringLiteral("MeetingDate"), QStringLiteral("2026-03-01 00:00:00")},
                              {QStringLiteral("MeetingType"), QStringLiteral("Phone")},
                              {QStringLiteral("MeetingSubject"), QStringLiteral("Dues")}};

    // Builds an opener for a member tab. When everyVersion is set, it clicks Check1 so the
    // attachment list shows every version. The tree is found by object name.
    auto memberTab = [this](const char* tab, const char* list, bool everyVersion = false) {
        return [=, this]() -> std::pair<QWidget*, QTreeWidget*> {
            DisplayMembers* w = openWindow(memberId, QLatin1String(tab));
            if (everyVersion) {
                QTest::mouseClick(w->Check1, Qt::LeftButton);
                settle();
            }
            return {w, find<QTreeWidget>(w, QLatin1String(list))};
        };
    };
    // Yields a null list when the record window did not open, which the ASSERT after open()
    // catches.
    auto recordTab = [this](const char* tab) {
        return [=, this]() -> std::pair<QWidget*, QTreeWidget*> {
            DisplayInformation* w = openRecordView(QLatin1String(tab));
            return {w, w ? w->ListView1 : nullptr};
        };
    };
    auto memberMenu = [this](const char* menu, const char* entry) {
        return [=, this](QWidget* w, QTreeWidget* list, int row) {
            choose(list, row, find<QMenu>(w, QLatin1String(menu)), entry);
        };
    };
    // A left click selects the row before the right press raises MnuOptionsView. The entry is then
    // clicked at its own geometry inside that menu.
    auto recordMenu = [](const char* entry) {
        return [=](QWidget* window, QTreeWidget* list, int row) {
            auto* w = static_cast<DisplayInformation*>(window);
            const QPoint at = list->visualItemRect(list->topLevelItem(row)).center();
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
            QTest::mousePress(list->viewport(), Qt::RightButton, {}, at);
            settle();
            ASSERT_TRUE(w->MnuOptionsView->isVisible());
            QAction* action = find<QAction>(w->MnuOptionsView, QLatin1String(entry));
            QTest::mouseClick(w->MnuOptionsView, Qt::LeftButton, {},
                              w->MnuOptionsView->actionGeometry(action).center());
            settle();
        };
    };
    // The single click selects the row first, so the double click acts on it.
    auto doubleClick = [](QWidget*, QTreeWidget* list, int row) {
        const QPoint at = list->visualItemRect(list->topLevelItem(row)).center();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
        settle();
    };
    // Each command runs once per moment in its list. Deletes are also tried with the row vanishing
    // while their confirmation question is shown, and saves while their file dialog is open.
    const std::vector<When> before = {When::Before};
    const std::vector<When> deleting = {When::Before, When::WhileAsking};
    const std::vector<When> saving = {When::Before, When::WhileChoosingFile};

    // Fields in order are name, table, key, record, rows, replacement, open, run, kind and when,
    // with newestOnly set only on the current-version-only attachment commands.
    const Command commands[] = {
        {"member: View attachment", "Attachments", "AttachmentsId", false, versions, newVersion,
         memberTab("Attachements", "lstAttachement", true), memberMenu("MnuViewOptions", "MnuView"), "attachment",
         before},
        {"member: View attachment, current version only", "Attachments", "AttachmentsId", false, versions, otherVersion,
         memberTab("Attachements", "lstAttachement"), memberMenu("MnuViewOptions", "MnuView"), "attachment", before,
         true},
        {"member: Save attachment as", "Attachments", "AttachmentsId", false, versions, newVersion,
         memberTab("Attachements", "lstAttachement", true), memberMenu("MnuViewOptions", "MnuSaveAs"), "attachment",
         saving},
        {"member: Save attachment as, current version only", "Attachments", "AttachmentsId", false, versions,
         otherVersion, memberTab("Attachements", "lstAttachement"), memberMenu("MnuViewOptions", "MnuSaveAs"),
         "attachment", saving, true},
        {"member: Delete attachment", "Attachments", "AttachmentsId", false, versions, newVersion,
         memberTab("Attachements", "lstAttachement", true), memberMenu("MnuViewOptions", "MnuDeleteAttachment"),
         "attachment", deleting},
        {"member: Edit interest", "MemberInterest", "MemberInterestId", false, {interest, interest}, interest,
         memberTab("Interest", "lstInterest"), memberMenu("mnuInterest", "mnuInterestEdit"), "interest", before},
        {"member: Delete interest", "MemberInterest", "MemberInterestId", false, {interest, interest}, interest,
         memberTab("Interest", "lstInterest"), memberMenu("mnuInterest", "MnuDeleteInterest"), "interest", deleting},
        {"member: Edit event", "EventMemberInfo", "EventMemberInfoId", false, {event, event}, event,
         memberTab("Event", "lstEvent"), memberMenu("mnuEventsOptions", "mnuEditEvent"), "event", before},
        {"member: Delete event", "EventMemberInfo", "EventMemberInfoId", false, {event, event}, event,
         memberTab("Event", "lstEvent"), memberMenu("mnuEventsOptions", "mnuDeleteEvent"), "event", deleting},
        {"member: Delete contribution", "Contributions", "ContributionId", false, {contribution, contribution},
         contribution, memberTab("Contributions", "lstContributions"),
         memberMenu("mnuContributions", "mnuDeleteContribution"), "contribution", deleting},
        {"member: View note", "MeetingInfo", "MeetingId", false, {meeting, meeting}, meeting,
         memberTab("Notes", "lstPhoneNotes"), doubleClick, "note", before},
        {"member: Delete note", "MeetingInfo", "MeetingId", false, {meeting, meeting}, meeting,
         memberTab("Notes", "lstPhoneNotes"), memberMenu("MnuMeetingNotesOptions", "mnuDeleteNote"), "note", deleting},
        {"record: View attachment", "Attachments", "AttachmentsId", true, versions, newVersion,
         recordTab("Attachments"), recordMenu("MnuView"), "attachment", before},
        {"record: Save attachment as", "Attachments", "AttachmentsId", true, versions, newVersion,
         recordTab("Attachments"), recordMenu("MnuSaveAs"), "attachment", saving},
        {"record: View meeting", "MeetingInfo", "MeetingId", true, {meeting, meeting}, meeting,
         recordTab("Conferences/Meetings"), doubleClick, "meeting", before},
    };

    // The scripted save dialog answers with this path, so any file found there afterwards was
    // written by the command.
    const QString target = env.path(QStringLiteral("saved.txt"));
    for (const Command& command : commands) {
        for (const When when : command.when) {
            SCOPED_TRACE(std::string(command.name) + ", gone " +
                         (when == When::Before          ? "before the command"
                          : when == When::WhileAsking   ? "while it asks"
                                                        : "while the save dialog is open"));
            const QString table = QLatin1String(command.table);
            const QString owner = command.record ? QStringLiteral("PersonalInformationId") : QStringLiteral("MemberId");
            const qint64 ownerKey = command.record ? record : memberId;
            // Clearing the table, the target and the temp directory keeps one case's rows and
            // files from being counted in the next.
            env.exec(QStringLiteral("delete from %1").arg(table));
            QFile::remove(target);
            QDir(env.path(QStringLiteral("temp"))).removeRecursively();
            // Ends as the key of the last row inserted, which is the one deleted elsewhere.
            qint64 doomed = 0;
            for (QVariantMap row : command.rows) {
                row.insert(owner, ownerKey);
                doomed = env.insert(table, row);
            }

            auto [window, list] = command.open();
            ASSERT_TRUE(window && list);
            // When the row cannot be found, the failure is recorded, the window is closed and the
            // next case runs, so the remaining commands are still checked.
            const int row = rowWithKey(list, doomed);
            if (row < 0) {
                ADD_FAILURE() << "the row is not listed with its key";
                static_cast<common::ChildForm*>(window)->closeForm();
                settle();
                continue;
            }
            // Counted now so that a meeting window opened by the command shows up as an increase.
            const int framesBefore = int(childWindows<frmMeeting>().size());

            // Another program deletes the row and stores one of the same name
            // (and, but for the newest-version list, the same version).
            QStringList storedThen;
            // Deletes by key, stores the replacement under the same owner, and snapshots the
            // table. An empty snapshot later means this never ran, because the replacement leaves
            // at least one row.
            auto elsewhere = [&] {
                env.exec(QStringLiteral("delete from %1 where %2 = %3")
                             .arg(table, QLatin1String(command.key))
                             .arg(doomed));
                QVariantMap replacement = command.replacement;
                replacement.insert(owner, ownerKey);
                env.insert(table, replacement);
                storedThen = stored(table);
            };
            // Earlier records are cleared so the counts below cover this command alone. The first
            // question is answered Yes, and the file dialog returns target.
            env.desktop.messages.clear();
            env.desktop.dialogs.clear();
            env.desktop.opened.clear();
            env.desktop.answers = {platform::Answer::Yes};
            env.desktop.files = {target};
            if (when == When::Before) elsewhere();
            // Only a Yes/No message triggers the deletion, so it happens while the delete's
            // question is up and not on the warning that follows.
            if (when == When::WhileAsking)
                env.desktop.onMessage = [&](const platform::ScriptedDesktop::Shown& shown) {
                    if (shown.buttons == platform::Buttons::YesNo) elsewhere();
                };
            if (when == When::WhileChoosingFile)
                env.desktop.onDialog = [&](const platform::ScriptedDesktop::Dialog&) { elsewhere(); };
            command.run(window, list, row);
            // The hooks are dropped so that closing the window, or the next case, cannot run
            // elsewhere again.
            env.desktop.onMessage = nullptr;
            env.desktop.onDialog = nullptr;

            // It says so, once, after a delete's question.
            ASSERT_FALSE(storedThen.isEmpty()) << "the row was not deleted elsewhere";
            // A delete command asks even when the row went before it ran. For "member: Delete
            // interest" at When::Before, for example, the question is answered Yes and the warning
            // follows, giving 2 messages; a view gives 1.
            const bool asks = command.when == deleting;
            EXPECT_EQ(env.desktop.messages.size(), asks ? 2u : 1u)
                << env.desktop.messageTexts().join(QStringLiteral(" / ")).toStdString();
            // The warning names the row by the command's kind, such as "This interest is no longer
            // in the database...".
            EXPECT_EQ(env.desktop.lastMessage().text,
                      QStringLiteral("This %1 is no longer in the database: another window or program has deleted "
                                     "it. The list has been read again.")
                          .arg(QLatin1String(command.kind)));
            EXPECT_EQ(env.desktop.lastMessage().icon, platform::Icon::Warning);
            EXPECT_EQ(env.desktop.lastMessage().buttons, platform::Buttons::Ok);
            // Nothing changed, copied or opened: not the row that took its
            // name and version either.
            EXPECT_EQ(stored(table), storedThen);
            EXPECT_FALSE(QFileInfo::exists(target));
            EXPECT_TRUE(QDir(env.path(QStringLiteral("temp"))).entryList(QDir::Files).isEmpty());
            EXPECT_TRUE(env.desktop.opened.isEmpty());
            // A file dialog counts only when the row vanished while it was open. When the row was
            // gone before the command, no dialog was shown.
            EXPECT_EQ(env.desktop.dialogs.size(), when == When::WhileChoosingFile ? 1u : 0u);
            EXPECT_EQ(int(childWindows<frmMeeting>().size()), framesBefore) << "a note window opened";
            // The list shows what is stored now, in list mode.
            const QStringList keysNow = keys(table, QLatin1String(command.key), owner, ownerKey);
            // For the current-version-only list, the stored keys are version 1's row and the
            // replacement's higher key, and the list is expected to show only that last key.
            EXPECT_EQ(listedKeys(list), command.newestOnly ? keysNow.mid(keysNow.size() - 1) : keysNow);
            EXPECT_TRUE(list->isVisible());
            EXPECT_TRUE(isOpenChild(window));

            // The window is closed through ChildForm and the event loop settled, so the next case
            // opens a fresh window.
            static_cast<common::ChildForm*>(window)->closeForm();
            settle();
        }
    }
}

} // namespace
