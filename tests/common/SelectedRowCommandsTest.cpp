/*
 * Drives every command that acts on a list's selected row through the same no-selection check. It
 * uses a table of Command entries, each saying how to open the window, how to run the command and
 * what message must appear. Each command runs twice: on an empty list, and on a list with rows but
 * no selection. Before the run, written() snapshots the row counts of the affected tables and the
 * files in temp. Afterwards the test requires the expected Ok message, an identical snapshot, no
 * dialog, no opened file, the same number of workspace windows, and a window and list that are
 * still open and usable.
 */
#include "core/MDIBaseForm.h"
#include "db/Sql.h"
#include "events/FrmEventExplorer.h"
#include "members/FrmDataBaseExplorer.h"
#include "records/DisplayInformation.h"
#include "records/frmDocumentExp.h"
#include "tests/members/ListTabFixture.h"
#include "tests/support/ExplorerDriver.h"

#include <QDir>
#include <QTabBar>
#include <QToolBar>

using namespace testing_support;

namespace {

// Every command that acts on the selected row of a list, run with no row
// selected: over an empty list, and over a list with rows of which none is
// chosen (as after a right-click below the rows). Each says that nothing is
// selected, writes nothing, and leaves its window open and usable.
class SelectedRowCommands : public ListTabTest {
protected:
    // A window of this kind opened from the main window's menu entry.
    template <class T>
    T* openFromMenu(const char* entry)
    {
        // Child windows of this type before the menu entry runs; the new window is the first one
        // not in this list.
        const QList<T*> before = childWindows<T>();
        find<QAction>(MDIBaseForm::instance(), QLatin1String(entry))->trigger();
        settle();
        for (T* w : childWindows<T>())
            if (!before.contains(w)) return w;
        // Records a test failure and returns null when the entry opened no new window of type T.
        ADD_FAILURE() << "no window opened by " << entry;
        return nullptr;
    }

    DisplayInformation* openRecordView()
    {
        // Opens the record with the largest PersonalInformationId.
        const qint64 record = env.scalar(QStringLiteral("select max(PersonalInformationId) from [Personal Information]"))
                                  .toLongLong();
        MDIBaseForm::instance()->openClientRecord(QStringLiteral("Client"), QString(), record);
        settle();
        // The first DisplayInformation child window, or null when none opened.
        DisplayInformation* w = childWindows<DisplayInformation>().value(0);
        if (!w) return nullptr;
        // Clicks the Attachments tab's rectangle so that the attachment commands act on that page.
        for (int i = 0; i < w->TabStrip1->count(); ++i)
            if (w->TabStrip1->tabText(i) == QLatin1String("Attachments"))
                QTest::mouseClick(w->TabStrip1, Qt::LeftButton, {}, w->TabStrip1->tabRect(i).center());
        settle();
        return w;
    }

    // What the commands could change: the number of rows of every table
    // they delete from, the files in "temp".
    QStringList written()
    {
        QStringList out;
        for (const char* table : {"Attachments", "MemberInterest", "Contributions", "EventMemberInfo", "MeetingInfo",
                                  "MemberInformation", "EventInformation", "ObjectTbl", "Resources"})
            out << QStringLiteral("%1 %2").arg(QLatin1String(table)).arg(
                env.scalar(QStringLiteral("select count(*) from %1").arg(QLatin1String(table))).toLongLong());
        // File names in temp are compared too, so a command that wrote out an attachment would
        // change the snapshot.
        out << QDir(env.path(QStringLiteral("temp"))).entryList(QDir::Files);
        return out;
    }
};

// One command under test: where its rows are stored, how to reach it and what it must say.
struct Command {
    const char* name;
    // The table that holds the rows the list shows, and one such row.
    const char* table;
    // Inserted into table for the case with rows.
    QVariantMap row;
    // Opens the window and shows the rows that are stored; returns the
    // window and its list.
    std::function<std::pair<QWidget*, QTreeWidget*>()> open;
    // Runs the command as the user does.
    std::function<void(QWidget*, QTreeWidget*)> run;
    // Expected text of the last message shown.
    QString said;
};

TEST_F(SelectedRowCommands, SayNothingIsSelectedAndDoNothing)
{
    // A record for the record view's attachments to belong to.
    const qint64 record = env.insert(QStringLiteral("Personal Information"),
                                     {{QStringLiteral("First Name"), QStringLiteral("Ann")},
                                      {QStringLiteral("Last Name"), QStringLiteral("Lee")}});
    const QVariantMap memberRow{{QStringLiteral("MemberId"), memberId}};
    const QVariantMap attachment{{QStringLiteral("MemberId"), memberId},
                                 {QStringLiteral("AttachmentsName"), QStringLiteral("a.doc")},
                                 {QStringLiteral("AttachmentVersion"), 1},
                                 {QStringLiteral("Attachments"), QByteArray("bytes")}};
    // The same attachment, tied to that record instead of the member.
    QVariantMap recordAttachment = attachment;
    recordAttachment.remove(QStringLiteral("MemberId"));
    recordAttachment.insert(QStringLiteral("PersonalInformationId"), record);
    QVariantMap note = memberRow;
    note.insert(QStringLiteral("MeetingDate"), QStringLiteral("2026-03-01 00:00:00"));

    // Each factory captures its arguments by value, so the callbacks it returns stay valid in the
    // commands table after the factory returns.
    auto memberTab = [this](const char* tab, const char* list) {
        return [this, tab, list]() -> std::pair<QWidget*, QTreeWidget*> {
            DisplayMembers* w = openWindow(memberId, QLatin1String(tab));
            return {w, find<QTreeWidget>(w, QLatin1String(list))};
        };
    };
    auto entry = [](const char* name) {
        return [name](QWidget* w, QTreeWidget*) { find<QAction>(w, QLatin1String(name))->trigger(); };
    };
    // Sends the key straight to the list widget.
    auto key = [](Qt::Key k) { return [k](QWidget*, QTreeWidget* list) { QTest::keyClick(list, k); }; };
    auto toolbar = [](const char* caption) {
        return [caption](QWidget* w, QTreeWidget*) {
            // Clicks the button with this caption on the toolbar that findChild returns for the
            // window.
            explorer::clickButton(w->findChild<QToolBar*>(), QLatin1String(caption));
        };
    };
    // The explorers list the rows of a letter once it is clicked; before
    // that the list is empty.
    auto memberExplorer = [this]() -> std::pair<QWidget*, QTreeWidget*> {
        // The explorer opened from the main menu; the rows stored with last name Lane are listed
        // under L.
        auto* w = openFromMenu<FrmDataBaseExplorer>("MnuExplorer");
        explorer::clickLetter(w->TreClassView, QStringLiteral("L"));
        return {w, w->LstStudenInformation};
    };
    auto eventExplorer = [this]() -> std::pair<QWidget*, QTreeWidget*> {
        auto* w = openFromMenu<FrmEventExplorer>("mnuEventExplorer");
        explorer::clickLetter(w->TreClassView, QStringLiteral("G"));
        return {w, w->LstStudenInformation};
    };
    auto recordView = [this]() -> std::pair<QWidget*, QTreeWidget*> {
        DisplayInformation* w = openRecordView();
        return {w, w ? w->ListView1 : nullptr};
    };
    auto library = [this]() -> std::pair<QWidget*, QTreeWidget*> {
        auto* w = openFromMenu<frmDocumentExp>("mnuDoc");
        return {w, w->TreClassView};
    };
    // Shared text; %1 is the kind of row, such as attachment.
    const QString nothing = QStringLiteral("No %1 is selected in the list.");

    const Command commands[] = {
        {"member: View attachment", "Attachments", attachment, memberTab("Attachements", "lstAttachement"),
         entry("MnuView"), nothing.arg("attachment")},
        {"member: Save attachment as", "Attachments", attachment, memberTab("Attachements", "lstAttachement"),
         entry("MnuSaveAs"), nothing.arg("attachment")},
        {"member: Delete attachment", "Attachments", attachment, memberTab("Attachements", "lstAttachement"),
         entry("MnuDeleteAttachment"), QStringLiteral("Nothing selected")},
        {"member: Edit interest", "MemberInterest", memberRow, memberTab("Interest", "lstInterest"),
         entry("mnuInterestEdit"), nothing.arg("interest")},
        {"member: Delete interest", "MemberInterest", memberRow, memberTab("Interest", "lstInterest"),
         entry("MnuDeleteInterest"), nothing.arg("interest")},
        {"member: Delete contribution", "Contributions", memberRow, memberTab("Contributions", "lstContributions"),
         entry("mnuDeleteContribution"), nothing.arg("contribution")},
        {"member: Edit event", "EventMemberInfo", memberRow, memberTab("Event", "lstEvent"), entry("mnuEditEvent"),
         nothing.arg("event")},
        {"member: Delete event", "EventMemberInfo", memberRow, memberTab("Event", "lstEvent"), entry("mnuDeleteEvent"),
         nothing.arg("event")},
        {"member: Edit note", "MeetingInfo", note, memberTab("Notes", "lstPhoneNotes"), entry("mnuEditNotes"),
         nothing.arg("note")},
        {"member: Delete note", "MeetingInfo", note, memberTab("Notes", "lstPhoneNotes"), entry("mnuDeleteNote"),
         nothing.arg("note")},
        {"record: View attachment", "Attachments", recordAttachment,
         recordView,
         entry("MnuView"), nothing.arg("attachment")},
        {"record: Save attachment as", "Attachments", recordAttachment,
         recordView,
         entry("MnuSaveAs"), nothing.arg("attachment")},
        {"member explorer: Delete Member", "MemberInformation",
         {{QStringLiteral("LastName"), QStringLiteral("Lane")}}, memberExplorer, toolbar("Delete Member"),
         nothing.arg("member")},
        {"member explorer: Delete key", "MemberInformation", {{QStringLiteral("LastName"), QStringLiteral("Lane")}},
         memberExplorer, key(Qt::Key_Delete), nothing.arg("member")},
        {"member explorer: Enter key", "MemberInformation", {{QStringLiteral("LastName"), QStringLiteral("Lane")}},
         memberExplorer, key(Qt::Key_Return), nothing.arg("member")},
        {"event explorer: Delete Event", "EventInformation", {{QStringLiteral("EventName"), QStringLiteral("Gala")}},
         eventExplorer, toolbar("Delete Event"), nothing.arg("event")},
        {"event explorer: Enter key", "EventInformation", {{QStringLiteral("EventName"), QStringLiteral("Gala")}},
         eventExplorer, key(Qt::Key_Return), nothing.arg("event")},
        {"library: Rename", "ObjectTbl",
         {{QStringLiteral("ObjectIndex"), 2}, {QStringLiteral("ObjectParentIndex"), 1},
          {QStringLiteral("ObjectType"), QStringLiteral("Library")}, {QStringLiteral("ObjectText"), QStringLiteral("Forms")}},
         library, entry("MnuRenameNode"), QStringLiteral("Select the library or category to rename first.")},
        {"library: Delete", "ObjectTbl",
         {{QStringLiteral("ObjectIndex"), 2}, {QStringLiteral("ObjectParentIndex"), 1},
          {QStringLiteral("ObjectType"), QStringLiteral("Library")}, {QStringLiteral("ObjectText"), QStringLiteral("Forms")}},
         library, entry("MnuDeleteNode"), QStringLiteral("Select the library or category to remove first.")},
    };

    for (const Command& command : commands) {
        for (const bool rows : {false, true}) {
            SCOPED_TRACE(std::string(command.name) + (rows ? ", rows but none selected" : ", empty list"));
            // The member of the member window stays; the explorer's empty
            // case simply clicks a letter without members.
            const QString table = QLatin1String(command.table);
            // Every other table is emptied whole; the name is quoted before it is put into the
            // SQL.
            if (table != QLatin1String("MemberInformation"))
                env.exec(QStringLiteral("delete from %1").arg(db::quoteIdentifier(table)));
            else
                env.exec(QStringLiteral("delete from MemberInformation where MemberId <> %1").arg(memberId));
            if (rows) {
                env.insert(table, command.row);
                // ObjectTbl gets one row only, because the row fixes ObjectIndex at 2 and a second
                // copy would repeat it; every other table gets two rows.
                if (table != QLatin1String("ObjectTbl")) env.insert(table, command.row);
            }
            auto [window, list] = command.open();
            ASSERT_TRUE(window && list);
            if (table == QLatin1String("MemberInformation") && !rows) {
                // Member "Lee" is under L: an empty letter instead.
                explorer::clickLetter(static_cast<FrmDataBaseExplorer*>(window)->TreClassView, QStringLiteral("Z"));
            }
            // The library tree shows one top-level item whether or not a row is stored, as checked
            // below, so its count cannot tell the two cases apart.
            if (table != QLatin1String("ObjectTbl")) {
                ASSERT_EQ(list->topLevelItemCount() > 0, rows);
            }
            // Any selection made when the window opened is cleared, leaving rows present but none
            // chosen.
            list->clearSelection();
            ASSERT_TRUE(list->selectedItems().isEmpty());

            const QStringList before = written();
            const qsizetype windowsBefore = workspaceWindows().size();
            env.desktop.messages.clear();
            env.desktop.dialogs.clear();
            env.desktop.opened.clear();
            // Two Yes answers are queued so that any question would be accepted and any delete
            // would go through, which written() would then show.
            env.desktop.answers = {platform::Answer::Yes, platform::Answer::Yes};
            command.run(window, list);
            settle();

            // At least one message must appear; only the last one is compared.
            ASSERT_FALSE(env.desktop.messages.empty());
            EXPECT_EQ(env.desktop.lastMessage().text, command.said);
            // Ok alone marks a notice, not a question.
            EXPECT_EQ(env.desktop.lastMessage().buttons, platform::Buttons::Ok);
            EXPECT_EQ(written(), before);
            EXPECT_TRUE(env.desktop.dialogs.empty());
            EXPECT_TRUE(env.desktop.opened.isEmpty());
            EXPECT_EQ(workspaceWindows().size(), windowsBefore) << "a window opened or closed";
            EXPECT_TRUE(isOpenChild(window));
            EXPECT_TRUE(list->isVisible() && list->isEnabled()) << "the list is no longer usable";
            // For the library, the tree keeps its single top-level item, and its node list holds
            // one node more than the stored rows: 2 with the row, 1 without.
            if (table == QLatin1String("ObjectTbl")) {
                EXPECT_EQ(list->topLevelItemCount(), 1);
                EXPECT_EQ(static_cast<frmDocumentExp*>(window)->nodes().size(), rows ? 2 : 1);
            }
            // Unused answers are dropped before the next case.
            env.desktop.answers.clear();
            static_cast<common::ChildForm*>(window)->closeForm();
            settle();
        }
    }
}

} // namespace
