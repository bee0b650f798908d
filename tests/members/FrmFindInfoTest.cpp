/*
 * Drives the member search window through its real controls and checks what it shows, what it asks
 * and what it writes to disk. Each test seeds the database through the fixture's member and attach
 * helpers, then opens the window the way the toolbar action does. It clicks or sets options, then
 * reads back the results tree, the messages recorded by env.desktop, and files under the
 * environment's temp folder. Answers to questions are queued in env.desktop.answers before the
 * click that asks them. Several tests break the disk, the table or the file system for one search
 * and restore it before asserting.
 */
#include "core/MDIBaseForm.h"
#include "members/frmFindInfo.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/Layout.h"
#include "tests/support/LogCapture.h"
#include "tests/support/Mounts.h"
#include "tests/support/TestEnv.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include <memory>

using namespace testing_support;
using platform::Answer;

namespace {

// Fixture for every test here; its env, inherited from EnvTest, supplies the database, the main
// window, the desktop recorder and the paths under the environment.
class FindWindow : public EnvTest {
protected:
    // Inserts one MemberInformation row and returns the id env.insert reports. Only a null middle
    // name, QString(), leaves the MiddleName column out of the insert; an empty but non-null
    // string would still be stored.
    qint64 member(const QString& first, const QString& middle, const QString& last)
    {
        QVariantMap values{{QStringLiteral("FirstName"), first}, {QStringLiteral("LastName"), last}};
        if (!middle.isNull()) values.insert(QStringLiteral("MiddleName"), middle);
        return env.insert(QStringLiteral("MemberInformation"), values);
    }

    // Inserts one Attachments row owned by owner, with bytes as the stored file, and returns its
    // id. Version defaults to 1. An invalid QVariant for extension or description leaves that
    // column out, which gives rows with no file type or no summary.
    qint64 attach(qint64 owner, const QString& name, const QByteArray& bytes, int version = 1,
                  const QVariant& extension = QVariant(), const QVariant& description = QVariant())
    {
        QVariantMap values{{QStringLiteral("AttachmentsName"), name},
                           {QStringLiteral("AttachmentVersion"), version},
                           {QStringLiteral("MemberId"), owner},
                           {QStringLiteral("Attachments"), bytes}};
        if (extension.isValid()) values.insert(QStringLiteral("AttachmentExtension"), extension);
        if (description.isValid()) values.insert(QStringLiteral("AttachmentDescription"), description);
        return env.insert(QStringLiteral("Attachments"), values);
    }

    // Opens the window as the toolbar's "Find" does.
    frmFindInfo* open()
    {
        // The main window is fetched first so its Find action can be looked up. A missing action
        // gives nullptr, which the callers' ASSERT_TRUE(w) reports instead of crashing.
        MDIBaseForm* main = env.mainWindow();
        auto* find = testing_support::find<QAction>(main, QStringLiteral("Find"));
        if (!find) return nullptr;
        find->trigger();
        settle();
        // After settle() lets queued events run, the window is taken from the MDI area's active
        // subwindow, on the expectation that the triggered window is the active one.
        return qobject_cast<frmFindInfo*>(main->mdiArea()->activeSubWindow()->widget());
    }

    // Clicks as a user would rather than calling setChecked, so the window's own handlers run. A
    // failed ASSERT_TRUE here only leaves this helper, not the calling test.
    void click(QAbstractButton* b)
    {
        ASSERT_TRUE(b->isVisible() && b->isEnabled()) << b->objectName().toStdString();
        QTest::mouseClick(b, Qt::LeftButton);
        settle();
    }

    // Runs one content search and queues a single Yes beforehand, because the warning question is
    // answered during the click, not after it.
    void contentFind(frmFindInfo* w, const QString& phrase)
    {
        // In these tests optSearchSummary index 1 is content mode and index 0 is summary mode, as
        // the mode column of the query table shows.
        if (!w->optSearchSummary[1]->isChecked()) click(w->optSearchSummary[1]);
        w->txtSearchString->setText(phrase);
        env.desktop.answers.push_back(Answer::Yes);
        click(w->cmdSearch);
    }

    // Reads every column's header text; a tree that has no columns yet gives an empty list.
    QStringList headers(const QTreeWidget* list) const
    {
        QStringList h;
        for (int c = 0; c < list->columnCount(); ++c) h << list->headerItem()->text(c);
        return h;
    }

    // Flattens top-level items into their column texts in list order, so expectations compare ids,
    // names and versions as the displayed strings. Child items are not read.
    QList<QStringList> rows(const QTreeWidget* list) const
    {
        QList<QStringList> all;
        for (int r = 0; r < list->topLevelItemCount(); ++r) {
            QStringList cells;
            for (int c = 0; c < list->columnCount(); ++c) cells << list->topLevelItem(r)->text(c);
            all << cells;
        }
        return all;
    }
};

// Checks the starting state of the window and the two drop-downs it fills from the database.
TEST_F(FindWindow, OpensFromTheToolbarWithEveryMemberAndFileType)
{
    member(QStringLiteral("Ann"), QStringLiteral("B"), QStringLiteral("Lee"));
    const qint64 gone = member(QStringLiteral("Cy"), QString(), QStringLiteral("Dunn"));
    // Active = 0 makes Cy an inactive member, yet Cy must still be listed.
    env.exec(QStringLiteral("UPDATE MemberInformation SET Active = 0 WHERE MemberId = %1").arg(gone));
    attach(1, QStringLiteral("a.pdf"), "x", 1, QStringLiteral("pdf"));
    attach(1, QStringLiteral("b.pdf"), "x", 1, QStringLiteral("pdf"));
    attach(1, QStringLiteral("c.doc"), "x", 1, QStringLiteral("doc"));
    // An attachment with no extension must add no entry of its own to the file types.
    attach(1, QStringLiteral("d"), "x");

    frmFindInfo* w = open();
    ASSERT_TRUE(w);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Corvane Search"));
    // Opened from the toolbar, no member is current, so the current-member option, optSearchClient
    // index 1, starts disabled.
    EXPECT_TRUE(w->MemberId.isEmpty());
    EXPECT_TRUE(w->optSearchClient[0]->isChecked());
    EXPECT_FALSE(w->optSearchClient[1]->isEnabled());
    EXPECT_FALSE(w->lstSearchClient->isEnabled());
    EXPECT_TRUE(w->optSearchSummary[0]->isChecked());
    // Index 1 of optSearchExactPhrase is contains and index 0 is exact, matching the summary modes
    // in the query table.
    EXPECT_TRUE(w->optSearchExactPhrase[1]->isChecked());
    EXPECT_TRUE(w->optSearchVersion[0]->isChecked());
    // The typed version box is used only with version index 1; index 0 means any version.
    EXPECT_FALSE(w->txtSpecifyVersion->isEnabled());
    EXPECT_EQ(w->minimumSize(), w->maximumSize()) << "the window keeps its size";

    // Every member, active or not; a missing middle name leaves its place empty.
    ASSERT_EQ(w->lstSearchClient->count(), 2);
    // The parts are joined with two spaces on each side of the middle name. Cy has none, so "Cy" +
    // two spaces + nothing + two spaces + "Dunn" leaves four spaces.
    EXPECT_EQ(w->lstSearchClient->itemText(0), QStringLiteral("Ann  B  Lee"));
    EXPECT_EQ(w->lstSearchClient->itemText(1), QStringLiteral("Cy    Dunn"));
    // No member is preselected, which is the state that a chosen-member search must refuse.
    EXPECT_EQ(w->lstSearchClient->currentIndex(), -1);

    QStringList types;
    for (int i = 0; i < w->lstSearchFileType->count(); ++i) types << w->lstSearchFileType->itemText(i);
    // QStringList::sort is case-sensitive, so "All" with its capital A comes before "doc" and
    // "pdf".
    types.sort(); // distinct values come back in the database's order
    // "pdf" appears once although two attachments carry it.
    EXPECT_EQ(types, (QStringList{"All", "doc", "pdf"}));
    EXPECT_EQ(w->lstSearchFileType->currentText(), QStringLiteral("All"));
    EXPECT_EQ(w->lstSearchCategory->count(), 0);
}

TEST_F(FindWindow, EveryControlStandsAtItsPlaceWithItsCaptionWhole)
{
    frmFindInfo* w = open();
    ASSERT_TRUE(w);
    // twipsSize turns twips into the window's size; at 1440 twips per inch, 5775 by 9360 twips is
    // about 4 by 6.5 inches.
    EXPECT_EQ(w->subWindow()->size(), twipsSize(5775, 9360)) << "the outer size, frame included";
    // Sizes are in twips like the outer size. Controls inside a frame carry small coordinates such
    // as 240, 360 because they are placed within that frame.
    expectPlaces(w, {
                        {"Frame1", 120, 0, 5415, 5295},
                        {"frmSearchString", 240, 240, 4935, 735},
                        {"lblSearchString", 120, 300, 1095, 255},
                        {"txtSearchString", 1440, 240, 2895, 375},
                        {"frmSearchContent", 240, 1080, 2415, 1095},
                        {"optSearchSummary_0", 240, 360, 1455, 255},
                        {"optSearchSummary_1", 240, 720, 1455, 255},
                        {"frmSearchMatch", 2760, 1080, 2415, 1095},
                        {"optSearchExactPhrase_0", 240, 360, 1455, 255},
                        {"optSearchExactPhrase_1", 240, 720, 1335, 255},
                        {"frmSearchClient", 240, 2280, 2415, 1935},
                        {"optSearchClient_0", 240, 360, 1935, 255},
                        {"optSearchClient_1", 240, 720, 2115, 255},
                        {"optSearchClient_2", 240, 1080, 2055, 255},
                        {"lstSearchClient", 240, 1440, 2055, 315},
                        {"frmSearchVersion", 2760, 2280, 2415, 1935},
                        {"optSearchVersion_0", 240, 360, 1815, 255},
                        {"optSearchVersion_1", 240, 600, 1455, 495},
                        {"txtSpecifyVersion", 240, 1080, 1935, 285},
                        {"frmSearchFileTYpe", 240, 4320, 2415, 855},
                        {"lstSearchFileType", 240, 360, 2055, 315},
                        {"frmSearchCategory", 2760, 4320, 2415, 855},
                        {"lstSearchCategory", 240, 360, 2055, 255},
                        {"lstViewResults", 120, 5400, 5415, 2895},
                        {"cmdSearch", 120, 8400, 2655, 375},
                        {"cmdCancel", 2880, 8400, 2655, 375},
                    });
    // No caption may be cut short by the width of its control.
    expectCaptionsWhole(w);
    // The category list is a list box, not a drop-down.
    EXPECT_TRUE(qobject_cast<QListWidget*>(w->findChild<QWidget*>(QStringLiteral("lstSearchCategory"))));
}

TEST_F(FindWindow, WithoutFileTypesOnlyAllIsOffered)
{
    attach(1, QStringLiteral("d"), "x");
    frmFindInfo* w = open();
    // One entry only: the row without an extension adds no blank type.
    ASSERT_EQ(w->lstSearchFileType->count(), 1);
    EXPECT_EQ(w->lstSearchFileType->currentText(), QStringLiteral("All"));
}

// Checks how option groups enable one another: content mode disables exact and forces contains,
// and summary mode re-enables exact but keeps contains selected.
TEST_F(FindWindow, OptionRules)
{
    frmFindInfo* w = open();
    click(w->optSearchSummary[1]);
    EXPECT_FALSE(w->optSearchExactPhrase[0]->isEnabled());
    EXPECT_TRUE(w->optSearchExactPhrase[1]->isChecked());
    click(w->optSearchSummary[0]);
    EXPECT_TRUE(w->optSearchExactPhrase[0]->isEnabled());
    EXPECT_TRUE(w->optSearchExactPhrase[1]->isChecked());
    // Even after exact is chosen in summary mode, a switch to content moves the choice back to
    // contains.
    click(w->optSearchExactPhrase[0]);
    click(w->optSearchSummary[1]);
    EXPECT_TRUE(w->optSearchExactPhrase[1]->isChecked()) << "Content selects Contains";

    // Index 2, a chosen member, is the only client option that enables the member list.
    click(w->optSearchClient[2]);
    EXPECT_TRUE(w->lstSearchClient->isEnabled());
    click(w->optSearchClient[0]);
    EXPECT_FALSE(w->lstSearchClient->isEnabled());

    click(w->optSearchVersion[1]);
    EXPECT_TRUE(w->txtSpecifyVersion->isEnabled());
    click(w->optSearchVersion[0]);
    EXPECT_FALSE(w->txtSpecifyVersion->isEnabled());
}

TEST_F(FindWindow, FiltersJoinInTheirOrder)
{
    member(QStringLiteral("Ann"), QString(), QStringLiteral("Lee"));
    const qint64 chosen = member(QStringLiteral("Bo"), QString(), QStringLiteral("Ray"));
    attach(1, QStringLiteral("a.pdf"), "x", 1, QStringLiteral("pdf"));
    // Built directly instead of through open(), so MemberId can be set before showChild. With a
    // member id, the current-member option is enabled and preselected.
    auto* w = new frmFindInfo;
    w->MemberId = QStringLiteral("7"); // as an opener for a member would
    // The main window is made to exist before showChild is called.
    env.mainWindow();
    w->showChild();
    EXPECT_TRUE(w->optSearchClient[1]->isEnabled());
    EXPECT_TRUE(w->optSearchClient[1]->isChecked());

    // Who values double as optSearchClient indexes: 0 all members, 1 the current member, 2 a
    // chosen member.
    enum Who { All, Current, Chosen };
    const QString id = QString::number(chosen);
    // Each row sets the options and expects the exact SQL text from searchQuery. Filters join with
    // AND in a fixed order: phrase, MemberId, AttachmentExtension, AttachmentVersion. Content mode
    // puts no phrase into the query. In the phrase O'Neil 50% the apostrophe is doubled, and
    // contains wraps it in % on both sides while keeping the user's own %, which gives '%O''Neil
    // 50%%'.
    const struct {
        int mode; // 0 content, 1 summary exact, 2 summary contains
        Who who;
        bool pdf;
        bool version;
        QString query;
    } cases[] = {
        {0, All, false, false, "SELECT * FROM Attachments"},
        {0, All, false, true, "SELECT * FROM Attachments WHERE AttachmentVersion = 3"},
        {0, All, true, false, "SELECT * FROM Attachments WHERE AttachmentExtension = 'pdf'"},
        {0, All, true, true, "SELECT * FROM Attachments WHERE AttachmentExtension = 'pdf' AND AttachmentVersion = 3"},
        {0, Current, false, false, "SELECT * FROM Attachments WHERE MemberId = 7"},
        {0, Current, false, true, "SELECT * FROM Attachments WHERE MemberId = 7 AND AttachmentVersion = 3"},
        {0, Current, true, false, "SELECT * FROM Attachments WHERE MemberId = 7 AND AttachmentExtension = 'pdf'"},
        {0, Current, true, true,
         "SELECT * FROM Attachments WHERE MemberId = 7 AND AttachmentExtension = 'pdf' AND AttachmentVersion = 3"},
        {0, Chosen, false, false, "SELECT * FROM Attachments WHERE MemberId = " + id},
        {0, Chosen, false, true, "SELECT * FROM Attachments WHERE MemberId = " + id + " AND AttachmentVersion = 3"},
        {0, Chosen, true, false, "SELECT * FROM Attachments WHERE MemberId = " + id + " AND AttachmentExtension = 'pdf'"},
        {0, Chosen, true, true,
         "SELECT * FROM Attachments WHERE MemberId = " + id + " AND AttachmentExtension = 'pdf' AND AttachmentVersion = 3"},
        {1, All, false, false, "SELECT * FROM Attachments WHERE folded(AttachmentDescription) = folded('O''Neil 50%')"},
        {2, All, false, false, "SELECT * FROM Attachments WHERE folded(AttachmentDescription) like folded('%O''Neil 50%%')"},
        {1, Current, true, true,
         "SELECT * FROM Attachments WHERE folded(AttachmentDescription) = folded('O''Neil 50%') AND MemberId = 7 AND "
         "AttachmentExtension = 'pdf' AND AttachmentVersion = 3"},
        {2, Chosen, false, true,
         "SELECT * FROM Attachments WHERE folded(AttachmentDescription) like folded('%O''Neil 50%%') AND MemberId = " + id
             + " AND AttachmentVersion = 3"},
    };
    w->txtSearchString->setText(QStringLiteral("O'Neil 50%"));
    w->txtSpecifyVersion->setText(QStringLiteral("3"));
    for (const auto& c : cases) {
        // Content is index 1, so mode 0 checks index 1 and both summary modes check index 0.
        w->optSearchSummary[c.mode == 0 ? 1 : 0]->setChecked(true);
        // Only the summary modes set the match: mode 1 checks exact (index 0), mode 2 contains
        // (index 1). In content mode the earlier choice stays as it was.
        if (c.mode) w->optSearchExactPhrase[c.mode == 1 ? 0 : 1]->setChecked(true);
        w->optSearchClient[c.who]->setChecked(true);
        // Index 1 is Bo, the chosen member; every other case clears the pick with -1.
        w->lstSearchClient->setCurrentIndex(c.who == Chosen ? 1 : -1);
        w->lstSearchFileType->setCurrentText(c.pdf ? QStringLiteral("pdf") : QStringLiteral("All"));
        w->optSearchVersion[c.version ? 1 : 0]->setChecked(true);
        // searchQuery gives no value when it refuses, and the empty string compared then makes any
        // refusal fail its case.
        const std::optional<db::JetSql> query = w->searchQuery();
        EXPECT_EQ(query ? query->text() : QString(), c.query);
    }
}

// For each mode, a clean content search first fills the list; then a chosen-member search with no
// member picked must refuse with one error and empty the list.
TEST_F(FindWindow, SpecifyMemberWithoutAMemberRunsNothingInEitherMode)
{
    const qint64 ann = member(QStringLiteral("Ann"), QString(), QStringLiteral("Lee"));
    attach(ann, QStringLiteral("a.txt"), "phrase");
    frmFindInfo* w = open();

    // 1 is content and 0 is summary, following optSearchSummary's indexes.
    for (int mode : {1, 0}) {
        click(w->optSearchClient[0]);
        contentFind(w, QStringLiteral("phrase"));
        ASSERT_EQ(w->lstViewResults->topLevelItemCount(), 1);
        env.desktop.messages.clear();
        click(w->optSearchSummary[mode]);
        click(w->optSearchClient[2]);
        // A plain click with no Yes queued, so the checks below also show that no question came
        // before the refusal.
        click(w->cmdSearch);
        // Nothing is asked before the choice is checked.
        ASSERT_EQ(env.desktop.messages.size(), 1u);
        EXPECT_EQ(env.desktop.unanswered, 0);
        const auto& shown = env.desktop.lastMessage();
        EXPECT_EQ(shown.text, QStringLiteral("Please select a client"));
        EXPECT_EQ(shown.title, QStringLiteral("Error"));
        EXPECT_EQ(shown.buttons, platform::Buttons::Ok);
        EXPECT_EQ(shown.icon, platform::Icon::Critical);
        // No earlier answer stays listed as if it were this search's.
        EXPECT_EQ(headers(w->lstViewResults).size(), 3);
        EXPECT_EQ(w->lstViewResults->topLevelItemCount(), 0);
    }
}

TEST_F(FindWindow, ContentSearchAsksThenListsTheFilesHoldingThePhrase)
{
    const qint64 ann = member(QStringLiteral("Ann"), QString(), QStringLiteral("Lee"));
    const qint64 bo = member(QStringLiteral("Bo"), QString(), QStringLiteral("Ray"));
    const qint64 a1 = attach(ann, QStringLiteral("minutes.txt"), "the Annual Meeting", 1);
    attach(ann, QStringLiteral("budget.txt"), "numbers", 1);
    // Bo's file holds the phrase in capitals and must still match, so content matching ignores
    // case.
    const qint64 a2 = attach(bo, QStringLiteral("minutes.txt"), "ANNUAL MEETING again", 2);
    frmFindInfo* w = open();

    // No: nothing is read.
    click(w->optSearchSummary[1]);
    w->txtSearchString->setText(QStringLiteral("annual meeting"));
    // No declines the warning; the list then has no columns at all, because nothing was searched.
    env.desktop.answers.push_back(Answer::No);
    click(w->cmdSearch);
    ASSERT_EQ(env.desktop.messages.size(), 1u);
    EXPECT_EQ(env.desktop.lastMessage().text,
              QStringLiteral("Warning this operation could take some time to complete.\r\nDo you want to continue"));
    EXPECT_EQ(env.desktop.lastMessage().title, QStringLiteral("Tessary Content Search Warning"));
    EXPECT_EQ(env.desktop.lastMessage().buttons, platform::Buttons::YesNo);
    EXPECT_EQ(env.desktop.lastMessage().icon, platform::Icon::None);
    EXPECT_EQ(w->lstViewResults->columnCount(), 0);

    contentFind(w, QStringLiteral("annual meeting"));
    EXPECT_EQ(headers(w->lstViewResults), (QStringList{"File Id", "File Name", "File Version"}));
    // Ann's budget.txt lacks the phrase; both minutes files are listed, one of them in capitals.
    EXPECT_EQ(rows(w->lstViewResults), (QList<QStringList>{{QString::number(a1), "minutes.txt", "1"},
                                                           {QString::number(a2), "minutes.txt", "2"}}));
    // The search's working folder temp/Search must be empty once the search is done.
    EXPECT_TRUE(QDir(env.path(QStringLiteral("temp/Search"))).isEmpty());

    // A second search replaces the first; one member only.
    click(w->optSearchClient[2]);
    // Index 1 is Bo, and only a2 holds "again".
    w->lstSearchClient->setCurrentIndex(1);
    contentFind(w, QStringLiteral("again"));
    EXPECT_EQ(headers(w->lstViewResults), (QStringList{"File Id", "File Name", "File Version"}));
    EXPECT_EQ(rows(w->lstViewResults), (QList<QStringList>{{QString::number(a2), "minutes.txt", "2"}}));

    // No hits: headers and no rows.
    contentFind(w, QStringLiteral("nowhere"));
    EXPECT_EQ(headers(w->lstViewResults).size(), 3);
    EXPECT_EQ(w->lstViewResults->topLevelItemCount(), 0);
}


// Each case breaks the search folder, runs a content search, restores the folder, then checks the
// message, the cleared list and what is left on disk.
TEST_F(FindWindow, AFailedSearchSaysWhyAndLeavesTheListEmpty)
{
    const QString search = env.path(QStringLiteral("temp/Search"));
    const QString folder = QDir::toNativeSeparators(search);
    const struct {
        const char* what;
        // Breaks what the search needs; returns what undoes it.
        std::function<std::function<void()>()> breakIt;
        // What the message says.
        QStringList says;
    } cases[] = {
        {"the search folder cannot be made",
         [&] {
             // A plain file put where the folder belongs keeps the folder from being created.
             QDir(search).removeRecursively();
             writeFile(search, "in the way");
             return std::function<void()>([&] {
                 QFile::remove(search);
                 QDir().mkpath(search);
             });
         },
         {QStringLiteral("The folder \"%1\" could not be created.").arg(folder)}},
    };
    // 1,000,000 bytes of 'x' with the phrase only at the very end, so a match needs the whole file
    // read.
    attach(1, QStringLiteral("big.txt"), QByteArray(1000000, 'x') + "needle");
    frmFindInfo* w = open();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        contentFind(w, QStringLiteral("needle"));
        // A first clean run leaves one hit in the list, which the failed run must then clear.
        ASSERT_EQ(w->lstViewResults->topLevelItemCount(), 1);
        env.desktop.messages.clear();

        std::function<void()> undo = c.breakIt();
        contentFind(w, QStringLiteral("needle"));
        // Undone before asserting, so a failed ASSERT cannot leave the folder broken for the
        // window's next search.
        undo();

        ASSERT_EQ(env.desktop.messages.size(), 2u); // the warning, then the failure
        const QString said = env.desktop.lastMessage().text;
        EXPECT_TRUE(said.startsWith(QStringLiteral("The search could not be completed."))) << said.toStdString();
        for (const QString& part : c.says) EXPECT_TRUE(said.contains(part)) << said.toStdString();
        // The cause must be said in plain words, not as a generic "Unknown error".
        EXPECT_FALSE(said.contains(QStringLiteral("Unknown error"))) << said.toStdString();
        EXPECT_EQ(headers(w->lstViewResults).size(), 3);
        EXPECT_EQ(w->lstViewResults->topLevelItemCount(), 0) << "earlier results still listed";
        // No file, hidden or system ones included, may remain in the search folder.
        EXPECT_TRUE(QDir(search).entryList(QDir::Files | QDir::Hidden | QDir::System).isEmpty());
    }
    // The window goes on searching.
    contentFind(w, QStringLiteral("needle"));
    // With the folder restored, the same search finds the file again.
    EXPECT_EQ(w->lstViewResults->topLevelItemCount(), 1);
}

// A way to make copying into the search folder fail: broken until what it
// returns is let go; when this computer cannot break it so, it says why in
// `whyNot`. `says` is why the message gives, for the folder `search`.
struct CopyFailure {
    const char* name;
    // The handle's type is erased to shared_ptr<void>, and the breakage lasts until its last owner
    // lets it go.
    std::function<std::shared_ptr<void>(const QString& search, QString& whyNot)> breakIt;
    std::function<QString(const QString& search)> says;
};

// Lets gtest print a parameter by its name in failure output.
std::ostream& operator<<(std::ostream& os, const CopyFailure& c) { return os << c.name; }

// Cases depend on the platform: DiskFull only on Linux and DiskFillsPartWay on any Unix, so
// elsewhere this suite has no instances.
const CopyFailure kCopyFailures[] = {
#if defined(Q_OS_LINUX)
    // Writing there fails as on a full disk: a disk of 64 KB over it.
    {"DiskFull",
     [](const QString& search, QString& whyNot) {
         // The 64k disk is mounted over the search folder. When it cannot be mounted here, why()
         // fills whyNot and the test is skipped.
         auto disk = std::make_shared<ScopedMount>(ScopedMount::smallDisk(search, "64k"));
         if (!disk->mounted()) whyNot = disk->why();
         // Converting to shared_ptr<void> keeps ScopedMount's own destructor, so releasing the
         // handle still unmounts.
         return std::shared_ptr<void>(disk);
     },
     [](const QString& search) {
         return QStringLiteral("The disk that holds the folder \"%1\" is full: the copy of \"big.txt\" could not "
                               "be written there.")
             .arg(QDir::toNativeSeparators(search));
     }},
#endif
#if defined(Q_OS_UNIX)
    {"DiskFillsPartWay",
     [](const QString&, QString&) { return std::shared_ptr<void>(std::make_shared<FileSizeLimit>(100000)); },
     [](const QString& search) {
         // The limit of 100000 bytes lies below big.txt's 1,000,000, so writing its copy stops
         // part way. The message names the copy's path inside the search folder.
         return QStringLiteral("The file \"%1\" could not be written")
             .arg(QDir::toNativeSeparators(QDir(search).filePath(QStringLiteral("big.txt"))));
     }},
#endif
};

// Runs the FindWindow fixture once for each CopyFailure.
class AFileThatCannotBeCopied : public FindWindow, public ::testing::WithParamInterface<CopyFailure> {};

// A file that cannot be copied does not stop the search: every other file
// found is listed, and the files it could not read are named, with why, in
// one message once it is done.
TEST_P(AFileThatCannotBeCopied, IsNamedAfterTheSearchAndTheOthersAreListed)
{
    const QString search = env.path(QStringLiteral("temp/Search"));
    const qint64 a = attach(1, QStringLiteral("a.txt"), "a needle");
    // Only big.txt is large enough to hit either limit; a.txt and c.txt must still be copied and
    // matched. Its version 3 shows up in the message.
    attach(1, QStringLiteral("big.txt"), QByteArray(1000000, 'x') + "needle", 3);
    const qint64 c = attach(1, QStringLiteral("c.txt"), "needle at the end");
    frmFindInfo* w = open();
    // Messages from opening are cleared so the count below sees only the warning and the report.
    env.desktop.messages.clear();
    QString whyNot;
    std::shared_ptr<void> broken = GetParam().breakIt(search, whyNot);
    // Skipped rather than failed when this machine cannot set up the breakage.
    if (!whyNot.isEmpty()) GTEST_SKIP() << "not possible on this computer: " << whyNot.toStdString();
    contentFind(w, QStringLiteral("needle"));
    // Released right after the search so the next search has room. If an assertion stops the test
    // first, the shared_ptr still releases at scope exit.
    broken.reset();

    EXPECT_EQ(rows(w->lstViewResults), (QList<QStringList>{{QString::number(a), "a.txt", "1"},
                                                           {QString::number(c), "c.txt", "1"}}));
    ASSERT_EQ(env.desktop.messages.size(), 2u); // the warning, then the files not read
    const auto shown = env.desktop.lastMessage();
    EXPECT_EQ(shown.icon, platform::Icon::Warning);
    // The report names the file with its version, then a blank line, then the cause.
    EXPECT_TRUE(shown.text.startsWith(QStringLiteral(
        "The search could not read this file, so it cannot say whether it holds the phrase:\r\n"
        "\"big.txt\" (version 3)\r\n\r\n")))
        << shown.text.toStdString();
    EXPECT_TRUE(shown.text.contains(GetParam().says(search))) << shown.text.toStdString();
    EXPECT_TRUE(QDir(search).entryList(QDir::Files | QDir::Hidden | QDir::System).isEmpty());

    // With room again, the file is found too.
    contentFind(w, QStringLiteral("needle"));
    // With the breakage gone, all three files match.
    EXPECT_EQ(w->lstViewResults->topLevelItemCount(), 3);
}

// Each instance takes its case's name, giving
// FindWindow/AFileThatCannotBeCopied.IsNamedAfterTheSearchAndTheOthersAreListed/DiskFull, for
// example.
INSTANTIATE_TEST_SUITE_P(FindWindow, AFileThatCannotBeCopied, ::testing::ValuesIn(kCopyFailures),
                         [](const ::testing::TestParamInfo<CopyFailure>& info) { return std::string(info.param.name); });

// The database's own words for a failure ("no such table") are for the
// log: the user is told in plain words, in every handler of the window.
TEST_F(FindWindow, NoMessageShowsTheDatabasesOwnWords)
{
    // Three handlers run while the table is renamed away: a content search, a summary search and a
    // double-click on a row found earlier.
    const struct {
        const char* what;
        std::function<void(frmFindInfo*)> act;
        const char* failed;
    } cases[] = {
        {"a content search", [&](frmFindInfo* w) { contentFind(w, QStringLiteral("phrase")); },
         "The search could not be completed."},
        {"a summary search",
         [&](frmFindInfo* w) {
             click(w->optSearchSummary[0]);
             click(w->cmdSearch);
         },
         "The search could not be completed."},
        {"a double-click",
         [&](frmFindInfo* w) {
             // The signal is emitted directly on the row found before the table was renamed.
             emit w->lstViewResults->itemDoubleClicked(w->lstViewResults->topLevelItem(0), 0);
             settle();
         },
         "The file could not be opened."},
    };
    attach(1, QStringLiteral("a.txt"), "phrase");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh window for each case; the previous one is closed at the end of the loop.
        frmFindInfo* w = open();
        contentFind(w, QStringLiteral("phrase"));
        ASSERT_EQ(w->lstViewResults->topLevelItemCount(), 1);
        // Another program takes the table away.
        env.exec(QStringLiteral("ALTER TABLE Attachments RENAME TO Kept"));
        env.desktop.messages.clear();
        // Collects log output for this case only, so the database's raw words can be checked to
        // reach the log and not the user.
        LogCapture log;
        c.act(w);
        // Restored before any assertion, so a failing check cannot leave later cases without the
        // table.
        env.exec(QStringLiteral("ALTER TABLE Kept RENAME TO Attachments"));
        for (const QString& said : env.desktop.messageTexts())
            EXPECT_FALSE(said.contains(QStringLiteral("no such"))) << said.toStdString();
        ASSERT_FALSE(env.desktop.messages.empty());
        // The message is the handler's own first line, a blank line, then a fixed explanation.
        EXPECT_EQ(env.desktop.lastMessage().text,
                  QLatin1String(c.failed)
                      + QStringLiteral("\n\nThe database could not be read. It may be damaged, or have been "
                                       "changed by another program."));
        EXPECT_EQ(env.desktop.lastMessage().icon, platform::Icon::Critical);
        EXPECT_TRUE(log.of(QStringLiteral("corvane.members")).contains(QStringLiteral("no such table")))
            << log.of(QStringLiteral("corvane.members")).toStdString();
        // No file was handed to the desktop to open.
        EXPECT_TRUE(env.desktop.opened.isEmpty());
        w->close();
        settle();
    }
}
// A version that is no whole number is said at once, before the question
// that a content search asks, and no earlier answer stays listed as if it
// were this search's.
TEST_F(FindWindow, AVersionThatIsNoWholeNumberIsRefusedFirstAndLeavesTheListEmpty)
{
    // Four rows, so each clean run shows four hits that the refused run must clear.
    for (const char* name : {"a.txt", "b.txt", "c.txt", "d.txt"}) attach(1, QString::fromLatin1(name), "phrase");
    frmFindInfo* w = open();
    for (const int mode : {1, 0}) { // content, summary
        // Every value must be refused: letters, a decimal, an empty string, 20 digits beyond the
        // 64-bit range (about 9.2e18), a fraction, and SQL text after a number.
        for (const char* typed : {"abc", "2.0", "", "99999999999999999999", "1.5", "2; DROP TABLE Attachments"}) {
            SCOPED_TRACE(testing::Message() << (mode == 1 ? "content: " : "summary: ") << typed);
            // Any-version first, so the clean run that fills the list is not refused itself.
            click(w->optSearchVersion[0]);
            contentFind(w, QStringLiteral("phrase"));
            ASSERT_EQ(w->lstViewResults->topLevelItemCount(), 4);

            click(w->optSearchSummary[mode]);
            click(w->optSearchVersion[1]);
            w->txtSpecifyVersion->setText(QString::fromLatin1(typed));
            env.desktop.messages.clear();
            env.desktop.unanswered = 0;
            click(w->cmdSearch);
            EXPECT_EQ(env.desktop.messageTexts(),
                      QStringList{QStringLiteral("The version \"%1\" is not a whole number.").arg(typed)});
            EXPECT_EQ(env.desktop.unanswered, 0) << "asked before the version was checked";
            EXPECT_EQ(headers(w->lstViewResults).size(), 3);
            EXPECT_EQ(w->lstViewResults->topLevelItemCount(), 0) << "earlier results still listed";
        }
    }
    // The table still holds its four rows, so none of the typed text ran as SQL.
    EXPECT_EQ(env.scalar(QStringLiteral("select count(*) from Attachments")).toInt(), 4);
}

TEST_F(FindWindow, SummarySearchListsWhatItsQuerySelects)
{
    // a and b have descriptions; c has "minutes" only in its content and no description, so a
    // summary search never lists it.
    const qint64 a = attach(1, QStringLiteral("a.txt"), "x", 1, QVariant(), QStringLiteral("Board minutes"));
    const qint64 b = attach(1, QStringLiteral("b.txt"), "x", 2, QVariant(), QStringLiteral("minutes"));
    attach(1, QStringLiteral("c.txt"), "minutes", 1);
    frmFindInfo* w = open();
    w->txtSearchString->setText(QStringLiteral("MINUTES"));
    // The default options are summary and contains, so "MINUTES" matches both descriptions
    // whatever their case.
    click(w->cmdSearch);
    EXPECT_TRUE(env.desktop.messages.empty()) << "no warning: nothing is scanned";
    EXPECT_EQ(headers(w->lstViewResults), (QStringList{"File Id", "File Name", "File Version"}));
    EXPECT_EQ(rows(w->lstViewResults), (QList<QStringList>{{QString::number(a), "a.txt", "1"},
                                                           {QString::number(b), "b.txt", "2"}}));
    // Exact keeps only the description equal to "minutes" once case is ignored.
    click(w->optSearchExactPhrase[0]);
    click(w->cmdSearch);
    EXPECT_EQ(rows(w->lstViewResults), (QList<QStringList>{{QString::number(b), "b.txt", "2"}}));

    // Accented letters are found whatever their case.
    const qint64 d = attach(1, QStringLiteral("d.txt"), "x", 1, QVariant(), QStringLiteral("ÉTÉ"));
    const qint64 e = attach(1, QStringLiteral("e.txt"), "x", 1, QVariant(), QStringLiteral("Réunion d'été"));
    w->txtSearchString->setText(QStringLiteral("été"));
    // Exact is still selected, so only the description "ÉTÉ" matches "été".
    click(w->cmdSearch);
    EXPECT_EQ(rows(w->lstViewResults), (QList<QStringList>{{QString::number(d), "d.txt", "1"}}));
    click(w->optSearchExactPhrase[1]);
    // Contains also takes "Réunion d'été".
    click(w->cmdSearch);
    EXPECT_EQ(rows(w->lstViewResults), (QList<QStringList>{{QString::number(d), "d.txt", "1"},
                                                           {QString::number(e), "e.txt", "1"}}));
}

TEST_F(FindWindow, DoubleClickOpensTheFoundFileThroughTheDesktop)
{
    // 35 bytes with a NUL and a 0xFF byte, so the copy must be written byte for byte, not as text.
    const QByteArray bytes("report with the phrase\0and binary \xff", 35);
    attach(1, QStringLiteral("report.bin"), bytes);
    frmFindInfo* w = open();
    contentFind(w, QStringLiteral("phrase"));
    ASSERT_EQ(w->lstViewResults->topLevelItemCount(), 1);
    // temp is removed after the search, so the double-click has to recreate it before writing its
    // copy.
    QDir(env.path(QStringLiteral("temp"))).removeRecursively();

    QTreeWidgetItem* row = w->lstViewResults->topLevelItem(0);
    const QPoint at = w->lstViewResults->visualItemRect(row).center();
    // A click, then a double-click, at the centre of the row, sent to the viewport as a user's
    // mouse would be.
    QTest::mouseClick(w->lstViewResults->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(w->lstViewResults->viewport(), Qt::LeftButton, {}, at);
    settle();

    const QString copy = env.path(QStringLiteral("temp/report.bin"));
    // The desktop is asked to open exactly one file: the copy in temp under the stored name.
    ASSERT_EQ(env.desktop.opened, QStringList{copy});
    EXPECT_EQ(readFile(copy), bytes);
}

// A found file deleted meanwhile is said to be gone and leaves the list;
// the other files found stay listed, and nothing is opened.
TEST_F(FindWindow, DoubleClickOnAFileDeletedMeanwhileSaysSoAndTakesItOffTheList)
{
    const qint64 a = attach(1, QStringLiteral("a.txt"), "phrase");
    const qint64 b = attach(1, QStringLiteral("b.txt"), "phrase");
    frmFindInfo* w = open();
    contentFind(w, QStringLiteral("phrase"));
    ASSERT_EQ(w->lstViewResults->topLevelItemCount(), 2);
    // The first listed row is deleted behind the window's back.
    env.exec(QStringLiteral("DELETE FROM Attachments WHERE AttachmentsId = %1").arg(a));
    env.desktop.messages.clear();
    emit w->lstViewResults->itemDoubleClicked(w->lstViewResults->topLevelItem(0), 0);
    settle();
    ASSERT_EQ(env.desktop.messages.size(), 1u);
    EXPECT_EQ(env.desktop.lastMessage().text,
              QStringLiteral("This file is no longer in the database: another window or program has deleted it. "
                             "It has been taken off the list."));
    EXPECT_TRUE(env.desktop.opened.isEmpty());
    // Only b is still listed; a's row was taken off.
    EXPECT_EQ(rows(w->lstViewResults), (QList<QStringList>{{QString::number(b), "b.txt", "1"}}));
}

// The copy a double-click writes into "temp" never writes through a link
// standing under its name, and steps aside from the search's own folder
// "Search" for an attachment of that name.
TEST_F(FindWindow, DoubleClickNeverWritesThroughALinkAndStepsAsideFromTheSearchFolder)
{
    // A file outside the environment, linked into temp under the name a copy would take.
    QTemporaryDir user;
    const QString theirs = writeFile(QDir(user.path()).filePath(QStringLiteral("thesis.docx")), "the user's thesis");
    QFile::link(theirs, env.path(QStringLiteral("temp/thesis.docx")));
    const struct {
        const char* stored;
        const char* copy;
    } cases[] = {
        {"thesis.docx", "temp/thesis (2).docx"},
        {"Search", "temp/Search (2)"},
    };
    for (const auto& c : cases) attach(1, QString::fromLatin1(c.stored), "the stored phrase");
    frmFindInfo* w = open();
    contentFind(w, QStringLiteral("phrase"));
    ASSERT_EQ(w->lstViewResults->topLevelItemCount(), 2);
    // Rows are expected in attach order, so row i belongs to cases[i].
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(cases[i].stored);
        env.desktop.messages.clear();
        env.desktop.opened.clear();
        emit w->lstViewResults->itemDoubleClicked(w->lstViewResults->topLevelItem(i), 0);
        settle();
        EXPECT_TRUE(env.desktop.messages.empty()) << env.desktop.lastMessage().text.toStdString();
        const QString copy = env.path(QString::fromLatin1(cases[i].copy));
        EXPECT_EQ(env.desktop.opened, QStringList{copy});
        EXPECT_EQ(readFile(copy), QByteArray("the stored phrase"));
    }
    // Afterwards the user's file is unchanged, the link is still a link, and Search is still a
    // folder.
    EXPECT_EQ(readFile(theirs), QByteArray("the user's thesis"));
    EXPECT_TRUE(QFileInfo(env.path(QStringLiteral("temp/thesis.docx"))).isSymLink());
    EXPECT_TRUE(QFileInfo(env.path(QStringLiteral("temp/Search"))).isDir());
}

TEST_F(FindWindow, CancelCloses)
{
    // QPointer turns null once the window is destroyed, so EXPECT_FALSE(w) shows that Cancel
    // deleted the window and did not just hide it.
    QPointer<frmFindInfo> w = open();
    click(w->cmdCancel);
    EXPECT_FALSE(w);
}

} // namespace
