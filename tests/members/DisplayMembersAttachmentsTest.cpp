/*
 * Exercises the attachments tab of a member window: uploads through a faked open dialog or by
 * dropping files, the list of names and versions, and the pop-up menu's View, Save As and Delete
 * entries. The checks cover the Attachments table, the copies written under temp and the messages
 * shown. The fake desktop in env records messages, dialogs and opened paths, and it answers
 * dialogs from queues of files and Yes/No answers. So each test pushes its path or answer before
 * the click that consumes it. Version numbers run over every owner and match names by folded
 * spelling, so helpers read the database directly. Failure cases block a copy with folders, links,
 * permissions, mounts, a size limit or a trigger, and check that the target keeps its bytes.
 */
#include "db/DateTime.h"
#include "db/Folding.h"
#include "tests/members/ListTabFixture.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/Mounts.h"

#include <QCheckBox>
#include <QDir>
#include <QDragEnterEvent>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>
#include <QUrl>
#include <optional>
#include <unistd.h>

using namespace testing_support;
using platform::Answer;
using platform::Buttons;
using platform::Icon;

namespace {

// A list row as the tests compare it: the name from column 0 and the version from column 2. The
// date column is left out, so rows compare equal whatever time an upload was given.
struct Row {
    QString name;
    QString version;
    bool operator==(const Row&) const = default;
};

// Lets googletest print rows as "name vN" when a comparison of row vectors fails.
std::ostream& operator<<(std::ostream& os, const Row& r)
{
    return os << r.name.toStdString() << " v" << r.version.toStdString();
}

// The attachments tab of a record window, with files to pick and drop.
class AttachmentsTab : public ListTabTest {
protected:
    // Inserts a member with only a first and last name and returns the new key. It supplies second
    // owners, and a fresh owner for each case where one window per case is wanted.
    qint64 member(const QString& firstName)
    {
        return env.insert(QStringLiteral("MemberInformation"),
                          {{QStringLiteral("FirstName"), firstName}, {QStringLiteral("LastName"), QStringLiteral("Lee")}});
    }

    DisplayMembers* open(qint64 member) { return openWindow(member, QStringLiteral("Attachements")); }

    // A file outside the program's folder, as a user would pick or drop it.
    QString file(const QString& relative, const QByteArray& bytes)
    {
        const QString path = env.path(QStringLiteral("outside/") + relative);
        QDir().mkpath(QFileInfo(path).absolutePath());
        return writeFile(path, bytes);
    }

    // The open dialog takes the queued path as the user's pick, so the queue must be filled before
    // the click.
    void add(DisplayMembers* w, const QString& path)
    {
        env.desktop.files.push_back(path);
        click(w, "butAddAttachement");
    }

    // Collects the rows in the order the list shows them, so tests check sorting as well as
    // content.
    static std::vector<Row> rows(const DisplayMembers* w)
    {
        std::vector<Row> out;
        for (int i = 0; i < w->lstAttachement->topLevelItemCount(); ++i) {
            const QTreeWidgetItem* item = w->lstAttachement->topLevelItem(i);
            out.push_back({item->text(0), item->text(2)});
        }
        return out;
    }

    static QTreeWidgetItem* rowOf(const DisplayMembers* w, const QString& name, const QString& version)
    {
        for (int i = 0; i < w->lstAttachement->topLevelItemCount(); ++i) {
            QTreeWidgetItem* item = w->lstAttachement->topLevelItem(i);
            // A row matches only on both name and version. If none does, a non-fatal failure is
            // recorded and null is returned, and choose asserts on it before use.
            if (item->text(0) == name && item->text(2) == version) return item;
        }
        ADD_FAILURE() << "no row " << name.toStdString() << " v" << version.toStdString();
        return nullptr;
    }

    // Right-clicks the row and chooses the pop-up menu's entry.
    void choose(DisplayMembers* w, QTreeWidgetItem* item, QAction* entry)
    {
        ASSERT_TRUE(item);
        // The base class selects the row by its index and triggers the entry found by object name.
        // The menu must have closed afterwards, which shows the entry was taken.
        ListTabTest::choose(w->lstAttachement, w->lstAttachement->indexOfTopLevelItem(item), w->MnuViewOptions,
                            entry->objectName().toLatin1().constData());
        EXPECT_FALSE(w->MnuViewOptions->isVisible());
    }

    // A right-click below the rows; true when the pop-up menu opened.
    static bool rightClickBelowRows(DisplayMembers* w)
    {
        QWidget* viewport = w->lstAttachement->viewport();
        // The click lands 5 pixels above the viewport's bottom, below the rows these tests create,
        // so it selects nothing. settle runs pending events so the menu has a chance to open
        // before visibility is read.
        QTest::mouseClick(viewport, Qt::RightButton, {}, QPoint(viewport->width() / 2, viewport->height() - 5));
        settle();
        return w->MnuViewOptions->isVisible();
    }

    // Versions of a name over every owner, oldest row first.
    QList<qint64> versions(const QString& name)
    {
        QList<qint64> out;
        db::Connection c;
        c.open(env.databasePath());
        // Opens a separate connection, so it sees what the table holds rather than what the window
        // shows. folded() on both sides makes "Report.doc" and "report.doc" one name, and ordering
        // by key lists versions in insertion order.
        for (db::Recordset rs = c.query(QStringLiteral("select AttachmentVersion from Attachments "
                                                       "where folded(AttachmentsName) = folded(?) order by AttachmentsId"),
                                        {name});
             !rs.eof(); rs.moveNext())
            out << rs.value(0).toLongLong();
        return out;
    }

    qint64 stored() { return count(QStringLiteral("select count(*) from Attachments")); }

    QByteArray storedBytes(qint64 attachmentsId)
    {
        return env.scalar(QStringLiteral("select Attachments from Attachments where AttachmentsId = %1").arg(attachmentsId))
            .toByteArray();
    }
};

QByteArray pseudoRandomBytes(qsizetype size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    // The fixed seed gives the same content on every run, so a failure can be repeated. fillRange
    // writes whole 32-bit words, size / 4 of them.
    QRandomGenerator generator(20241);
    generator.fillRange(reinterpret_cast<quint32*>(bytes.data()), size / 4);
    return bytes;
}

QByteArray everyByteValue()
{
    QByteArray bytes;
    // Four rounds of 0 to 255 give 1024 bytes. The four extra bytes use an explicit length of 4,
    // because a plain C string would stop at the leading NUL. That makes 1028 bytes in all.
    for (int round = 0; round < 4; ++round)
        for (int b = 0; b < 256; ++b) bytes.append(char(b));
    return bytes + QByteArray("\0\r\n\x1a", 4);
}

// ---------------------------------------------------------------- round trips

TEST_F(AttachmentsTab, FilesComeBackByteForByteThroughViewAndSaveAs)
{
    // An empty file, every byte value, and a file of 6 MiB plus 3 bytes. These check that a size
    // which is not a round number, and bytes a text-mode copy could change, come back unchanged.
    const struct {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"empty.txt", QByteArray()},
        {"every byte.bin", everyByteValue()},
        {"large scan.pdf", pseudoRandomBytes(6 * 1024 * 1024 + 3)},
    };
    DisplayMembers* w = open(memberId);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString name = QString::fromUtf8(c.name);
        env.desktop.messages.clear();
        add(w, file(name, c.bytes));
        // An upload shows exactly one information message. Messages are cleared at the start of
        // each case, so this counts this upload's message alone.
        ASSERT_EQ(env.desktop.messages.size(), 1u);
        EXPECT_EQ(env.desktop.lastMessage().text, QStringLiteral("Attachment successfully uploaded"));
        EXPECT_EQ(env.desktop.lastMessage().title, QStringLiteral("Corvane"));
        EXPECT_EQ(env.desktop.lastMessage().icon, Icon::Information);

        QTreeWidgetItem* row = rowOf(w, name, QStringLiteral("1"));
        ASSERT_TRUE(row);
        // The first upload of a new name is version 1. The row's UserRole data holds its
        // AttachmentsId, which is used here to read the stored blob.
        EXPECT_EQ(storedBytes(row->data(0, Qt::UserRole).toLongLong()), c.bytes);

        choose(w, row, w->MnuView);
        const QString copy = env.path(QStringLiteral("temp/") + name);
        ASSERT_FALSE(env.desktop.opened.isEmpty());
        // View writes a copy under temp with the stored name and asks the desktop to open that
        // path. Paths are cleaned before comparing because their separators or dot segments may
        // differ.
        EXPECT_EQ(QDir::cleanPath(env.desktop.opened.last()), QDir::cleanPath(copy));
        EXPECT_EQ(readFile(copy), c.bytes);

        // Saved over a longer file, which ends up exactly the stored length.
        const QString target = writeFile(env.path(QStringLiteral("saved-") + name), QByteArray(7 * 1024 * 1024, 'x'));
        env.desktop.files.push_back(target);
        choose(w, rowOf(w, name, QStringLiteral("1")), w->MnuSaveAs);
        EXPECT_EQ(readFile(target), c.bytes);
    }
    // After the last case only its upload message remains, so View and Save As added none.
    EXPECT_EQ(env.desktop.messages.size(), 1u) << "view and save-as show nothing";
}

// ---------------------------------------------------------------- versions

TEST_F(AttachmentsTab, VersionsCountOverEveryOwner)
{
    const qint64 ann = memberId;
    const qint64 bob = member(QStringLiteral("Bob"));
    DisplayMembers* w = open(ann);
    add(w, file(QStringLiteral("1/a.doc"), "one"));
    add(w, file(QStringLiteral("2/a.doc"), "two"));
    // Two uploads of the same name give versions 1 and 2. By default the list shows only the
    // newest.
    EXPECT_EQ(rows(w), (std::vector<Row>{{QStringLiteral("a.doc"), QStringLiteral("2")}}));

    // A row for Bob's version 3 is inserted directly. Ann's next upload must then take 4, because
    // numbering takes the highest over all owners, not only Ann's rows.
    env.insert(QStringLiteral("Attachments"), {{QStringLiteral("AttachmentsName"), QStringLiteral("a.doc")},
                                               {QStringLiteral("AttachmentVersion"), 3},
                                               {QStringLiteral("MemberId"), bob}});
    add(w, file(QStringLiteral("3/a.doc"), "four"));
    EXPECT_EQ(versions(QStringLiteral("a.doc")), (QList<qint64>{1, 2, 3, 4}));
    EXPECT_EQ(rows(w), (std::vector<Row>{{QStringLiteral("a.doc"), QStringLiteral("4")}}));

    // Bob's first upload of the name continues the numbering; his list
    // shows his row only.
    DisplayMembers* b = open(bob);
    add(b, file(QStringLiteral("4/a.doc"), "five"));
    EXPECT_EQ(versions(QStringLiteral("a.doc")).last(), 5);
    // Clicking Check1 switches from newest-only to every version. Bob's list holds only his own
    // rows, newest version first.
    QTest::mouseClick(b->Check1, Qt::LeftButton);
    EXPECT_EQ(rows(b), (std::vector<Row>{{QStringLiteral("a.doc"), QStringLiteral("5")},
                                         {QStringLiteral("a.doc"), QStringLiteral("3")}}));
}

TEST_F(AttachmentsTab, NamesDifferingOnlyInCaseAreOneName)
{
    const struct {
        const char* first;
        const char* second;
    } cases[] = {
        {"Report.doc", "report.doc"},
        {"Émile.doc", "émile.doc"},
        {"ZOË.txt", "zoë.TXT"},
        {"O'Neil.doc", "o'neil.DOC"},
        // The accent typed apart from its letter, as a Mac names files.
        {"Café.doc", "CAFE\u0301.doc"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first);
        const QString first = QString::fromUtf8(c.first);
        const QString second = QString::fromUtf8(c.second);
        DisplayMembers* w = open(member(first));
        add(w, file(QStringLiteral("1/") + first, "first"));
        add(w, file(QStringLiteral("2/") + second, "second"));
        // Both spellings share one numbering, and versions() finds the same rows whichever
        // spelling it is given.
        EXPECT_EQ(versions(first), (QList<qint64>{1, 2}));
        EXPECT_EQ(versions(second), (QList<qint64>{1, 2}));
        // One name in the list of current versions, and its row opens the
        // newest version whichever spelling it shows.
        const std::vector<Row> listed = rows(w);
        ASSERT_EQ(listed.size(), 1u);
        EXPECT_EQ(listed[0].version, QStringLiteral("2"));
        // The row may show either spelling, so the names are compared after folding.
        EXPECT_EQ(db::folded(listed[0].name), db::folded(first));
        choose(w, rowOf(w, listed[0].name, QStringLiteral("2")), w->MnuView);
        ASSERT_FALSE(env.desktop.opened.isEmpty());
        EXPECT_EQ(readFile(env.desktop.opened.last()), QByteArray("second"));
        // Each case opens a window for its own new member. The previous window is closed before
        // the next one opens.
        w->closeForm();
    }
}

TEST_F(AttachmentsTab, DeletingOneVersionKeepsTheOthersAndFreesOnlyTheHighestNumber)
{
    DisplayMembers* w = open(memberId);
    for (const char* v : {"1", "2", "3"}) add(w, file(QStringLiteral("%1/a.doc").arg(QLatin1String(v)), v));

    // Current version only: the row stands for the newest upload.
    env.desktop.messages.clear();
    env.desktop.answers.push_back(Answer::Yes);
    // With three versions the single row shows version 3. The queued Yes answers the confirmation,
    // and the two recorded messages are the question and then the result.
    choose(w, rowOf(w, QStringLiteral("a.doc"), QStringLiteral("3")), w->MnuDeleteAttachment);
    ASSERT_EQ(env.desktop.messages.size(), 2u);
    const auto& ask = env.desktop.messages[0];
    EXPECT_EQ(ask.text, QStringLiteral("Warning you are about to delete the selected file\r\nDo you want to continue"));
    EXPECT_EQ(ask.title, QStringLiteral("Corvane Solo"));
    EXPECT_EQ(ask.buttons, Buttons::YesNo);
    EXPECT_EQ(ask.icon, Icon::None);
    const auto& done = env.desktop.messages[1];
    EXPECT_EQ(done.text, QStringLiteral("Attachment deleted"));
    EXPECT_EQ(done.title, QStringLiteral("Corvane Solo"));
    EXPECT_EQ(done.icon, Icon::Information);
    EXPECT_EQ(versions(QStringLiteral("a.doc")), (QList<qint64>{1, 2}));
    EXPECT_EQ(rows(w), (std::vector<Row>{{QStringLiteral("a.doc"), QStringLiteral("2")}}));

    // Deleting the highest version frees its number, so the next upload takes 3 again: the highest
    // remaining version plus one.
    add(w, file(QStringLiteral("again/a.doc"), "3 again"));
    EXPECT_EQ(versions(QStringLiteral("a.doc")), (QList<qint64>{1, 2, 3}));

    // Every version: deleting the lowest leaves a gap that stays.
    QTest::mouseClick(w->Check1, Qt::LeftButton);
    env.desktop.answers.push_back(Answer::Yes);
    // Deleting version 1 leaves 2 and 3, so the next upload gets 4. The gap at 1 is never filled.
    choose(w, rowOf(w, QStringLiteral("a.doc"), QStringLiteral("1")), w->MnuDeleteAttachment);
    add(w, file(QStringLiteral("more/a.doc"), "4"));
    EXPECT_EQ(versions(QStringLiteral("a.doc")), (QList<qint64>{2, 3, 4}));

    // No keeps everything.
    env.desktop.answers.push_back(Answer::No);
    // The No answer leaves every version in place.
    choose(w, rowOf(w, QStringLiteral("a.doc"), QStringLiteral("4")), w->MnuDeleteAttachment);
    EXPECT_EQ(versions(QStringLiteral("a.doc")), (QList<qint64>{2, 3, 4}));
}

TEST_F(AttachmentsTab, TheNewestOfANameIsTheVersionShownWhateverTheOrderOfItsKeys)
{
    // Rows carried over from older data: the highest version is not the
    // highest key, and the name's spelling differs in case.
    auto put = [&](const char* name, int version, const QByteArray& bytes) {
        return env.insert(QStringLiteral("Attachments"), {{QStringLiteral("AttachmentsName"), QString::fromUtf8(name)},
                                                          {QStringLiteral("AttachmentVersion"), version},
                                                          {QStringLiteral("Attachments"), bytes},
                                                          {QStringLiteral("MemberId"), memberId}});
    };
    // Keys and versions are out of step: version 3 has the middle key and version 2 the highest.
    // The name is spelled three ways.
    put("Émile.doc", 1, "one");
    const qint64 three = put("émile.doc", 3, "three");
    const qint64 two = put("ÉMILE.doc", 2, "two");

    DisplayMembers* w = open(memberId);
    ASSERT_EQ(w->lstAttachement->topLevelItemCount(), 1);
    QTreeWidgetItem* row = w->lstAttachement->topLevelItem(0);
    // The grouped row shows the highest version, 3, while its stored key is the highest key, which
    // belongs to version 2. View and Save As must still copy out version 3's bytes.
    ASSERT_EQ(row->text(2), QStringLiteral("3"));

    // View and Save As copy out the version the row shows.
    choose(w, row, w->MnuView);
    ASSERT_EQ(env.desktop.opened.size(), 1);
    EXPECT_EQ(readFile(env.desktop.opened.last()), QByteArray("three"));
    const QString target = env.path(QStringLiteral("saved.doc"));
    env.desktop.files.push_back(target);
    choose(w, w->lstAttachement->topLevelItem(0), w->MnuSaveAs);
    EXPECT_EQ(readFile(target), QByteArray("three"));

    // Delete deletes the row's key, the newest upload; the version shown
    // then is still 3, and is what View copies out.
    env.desktop.answers.push_back(Answer::Yes);
    // Delete removes the row's key, the version 2 row. Afterwards the row is rebuilt from the two
    // remaining rows and still shows 3.
    choose(w, w->lstAttachement->topLevelItem(0), w->MnuDeleteAttachment);
    EXPECT_EQ(count(QStringLiteral("select count(*) from Attachments where AttachmentsId = %1").arg(two)), 0);
    ASSERT_EQ(w->lstAttachement->topLevelItemCount(), 1);
    EXPECT_EQ(w->lstAttachement->topLevelItem(0)->text(2), QStringLiteral("3"));
    choose(w, w->lstAttachement->topLevelItem(0), w->MnuView);
    ASSERT_EQ(env.desktop.opened.size(), 2);
    EXPECT_EQ(readFile(env.desktop.opened.last()), QByteArray("three"));

    // The version shown deleted meanwhile: said, and the list read again;
    // no other version is copied out in its place.
    env.exec(QStringLiteral("delete from Attachments where AttachmentsId = %1").arg(three));
    env.desktop.messages.clear();
    env.desktop.opened.clear();
    choose(w, w->lstAttachement->topLevelItem(0), w->MnuView);
    ASSERT_EQ(env.desktop.messages.size(), 1u);
    EXPECT_TRUE(env.desktop.lastMessage().text.startsWith(QStringLiteral("This attachment is no longer in the database")));
    EXPECT_TRUE(env.desktop.opened.isEmpty());
    ASSERT_EQ(w->lstAttachement->topLevelItemCount(), 1);
    EXPECT_EQ(w->lstAttachement->topLevelItem(0)->text(2), QStringLiteral("1"));
}

TEST_F(AttachmentsTab, ANameWithAQuoteIsStoredVersionedViewedAndDeleted)
{
    DisplayMembers* w = open(memberId);
    // The quote checks the name through insert, versioning by folded name, the temp copy and
    // delete.
    const QString name = QStringLiteral("O'Brien's notes.txt");
    add(w, file(QStringLiteral("1/") + name, "first"));
    add(w, file(QStringLiteral("2/") + name, "second"));
    EXPECT_EQ(rows(w), (std::vector<Row>{{name, QStringLiteral("2")}}));

    choose(w, rowOf(w, name, QStringLiteral("2")), w->MnuView);
    EXPECT_EQ(readFile(env.path(QStringLiteral("temp/") + name)), QByteArray("second"));

    env.desktop.answers.push_back(Answer::Yes);
    choose(w, rowOf(w, name, QStringLiteral("2")), w->MnuDeleteAttachment);
    // Deleting version 2 makes version 1 the shown row again.
    EXPECT_EQ(rows(w), (std::vector<Row>{{name, QStringLiteral("1")}}));
}

// ---------------------------------------------------------------- the list

TEST_F(AttachmentsTab, ListsEveryVersionOrTheNewestOfEachName)
{
    const qint64 ann = memberId;
    const qint64 bob = member(QStringLiteral("Bob"));
    const QDateTime jan(QDate(2026, 1, 2), QTime(10, 0));
    const QDateTime mar(QDate(2026, 3, 4), QTime(11, 30));
    auto put = [&](const char* name, int version, const QDateTime& when, qint64 owner) {
        // Rows are inserted directly so dates and versions can be set. In the b.doc rows the later
        // date goes with the lower version.
        return env.insert(QStringLiteral("Attachments"), {{QStringLiteral("AttachmentsName"), QLatin1String(name)},
                                                          {QStringLiteral("AttachmentVersion"), version},
                                                          {QStringLiteral("AttachmentsDate"), when},
                                                          {QStringLiteral("MemberId"), owner}});
    };
    put("b.doc", 1, mar, ann);
    const qint64 newestB = put("b.doc", 2, jan, ann);
    put("a.doc", 1, jan, ann);
    put("c.doc", 1, jan, ann);
    put("a.doc", 5, jan, bob);
    // This row names its owner in PersonalInformationId and not MemberId. Ann's lists never show
    // it, so the list does not pick up rows through that column.
    env.insert(QStringLiteral("Attachments"), {{QStringLiteral("AttachmentsName"), QStringLiteral("a.doc")},
                                               {QStringLiteral("AttachmentVersion"), 6},
                                               {QStringLiteral("PersonalInformationId"), ann}});

    DisplayMembers* w = open(ann);
    QTreeWidget* list = w->lstAttachement;
    ASSERT_EQ(list->columnCount(), 3);
    EXPECT_EQ(list->headerItem()->text(0), QStringLiteral("Attachment Name"));
    EXPECT_EQ(list->headerItem()->text(1), QStringLiteral("Date Added"));
    EXPECT_EQ(list->headerItem()->text(2), QStringLiteral("Version Number"));

    // Checked at open: one row per name, names descending, each column the
    // largest of the name's rows.
    EXPECT_TRUE(w->Check1->isChecked());
    // Grouped rows are sorted by name descending, and each column is the largest of that name's
    // rows. Bob's a.doc version 5 and the version 6 row are not Ann's by MemberId, so her a.doc
    // shows version 1.
    EXPECT_EQ(rows(w), (std::vector<Row>{{QStringLiteral("c.doc"), QStringLiteral("1")},
                                         {QStringLiteral("b.doc"), QStringLiteral("2")},
                                         {QStringLiteral("a.doc"), QStringLiteral("1")}}));
    const QTreeWidgetItem* b = list->topLevelItem(1);
    // b.doc shows mar, the later date, from its version 1 row, together with version 2 and that
    // row's key. The columns are taken independently.
    EXPECT_EQ(b->text(1), db::displayText(mar));
    EXPECT_EQ(b->data(0, Qt::UserRole).toString(), QString::number(newestB));

    QTest::mouseClick(w->Check1, Qt::LeftButton);
    // With every version shown, names are ascending and versions descending within a name. Each
    // row carries its own date, so b.doc version 2 now shows jan.
    EXPECT_EQ(rows(w), (std::vector<Row>{{QStringLiteral("a.doc"), QStringLiteral("1")},
                                         {QStringLiteral("b.doc"), QStringLiteral("2")},
                                         {QStringLiteral("b.doc"), QStringLiteral("1")},
                                         {QStringLiteral("c.doc"), QStringLiteral("1")}}));
    EXPECT_EQ(list->topLevelItem(1)->text(1), db::displayText(jan));

    QTest::mouseClick(w->Check1, Qt::LeftButton);
    EXPECT_EQ(rows(w).size(), 3u);
}

TEST_F(AttachmentsTab, RightClickOpensTheMenuOnlyOverAListWithRows)
{
    DisplayMembers* w = open(memberId);
    // With no rows, a right-click opens no menu.
    EXPECT_FALSE(rightClickBelowRows(w));

    QStringList entries;
    for (QAction* a : w->MnuViewOptions->actions()) entries << (a->isSeparator() ? QStringLiteral("-") : a->text());
    EXPECT_EQ(entries, (QStringList{QStringLiteral("Save As"), QStringLiteral("-"), QStringLiteral("View"),
                                    QStringLiteral("Delete Attachment")}));

    add(w, file(QStringLiteral("a.doc"), "a"));
    w->lstAttachement->clearSelection();
    // With rows present, a click below them opens the menu while nothing is selected.
    ASSERT_TRUE(rightClickBelowRows(w)); // below the rows: nothing selected
    env.desktop.messages.clear();
    env.desktop.answers.push_back(Answer::Yes);
    QTest::mouseClick(w->MnuViewOptions, Qt::LeftButton, {},
                      w->MnuViewOptions->actionGeometry(w->MnuDeleteAttachment).center());
    settle();
    // The first message is the delete confirmation, answered Yes. The second says nothing was
    // selected, and the one stored row remains.
    ASSERT_EQ(env.desktop.messages.size(), 2u);
    EXPECT_EQ(env.desktop.messages[1].text, QStringLiteral("Nothing selected"));
    EXPECT_EQ(env.desktop.messages[1].title, QStringLiteral("Corvane"));
    EXPECT_EQ(env.desktop.messages[1].icon, Icon::Information);
    EXPECT_EQ(stored(), 1);
}

// ---------------------------------------------------------------- dialogs

TEST_F(AttachmentsTab, CancellingEitherDialogWritesNothing)
{
    DisplayMembers* w = open(memberId);

    // An empty string as the dialog's answer stands for a cancelled dialog. The request records
    // whether the dialog was for saving, its title and its filter.
    env.desktop.files.push_back(QString());
    QTest::mouseClick(w->butAddAttachement, Qt::LeftButton);
    ASSERT_EQ(env.desktop.dialogs.size(), 1u);
    EXPECT_FALSE(env.desktop.dialogs[0].save);
    EXPECT_EQ(env.desktop.dialogs[0].request.title, QStringLiteral("OPEN FILE"));
    EXPECT_EQ(env.desktop.dialogs[0].request.filter,
              QStringLiteral("All files (*.*)|*.*|DOC files (*.doc)|*.doc|PDF files (*.pdf)|*.pdf"));
    EXPECT_TRUE(env.desktop.messages.empty());
    EXPECT_EQ(stored(), 0);

    add(w, file(QStringLiteral("a.doc"), "a"));
    // The program folder is listed before Save As is cancelled, so any file written there would
    // show as a difference.
    const QStringList before = QDir(env.folder()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    env.desktop.files.push_back(QString());
    choose(w, rowOf(w, QStringLiteral("a.doc"), QStringLiteral("1")), w->MnuSaveAs);
    // The save dialog proposes the stored name, under what the open dialog left.
    const auto& save = env.desktop.dialogs.back();
    EXPECT_TRUE(save.save);
    // The save dialog proposes the stored name and carries the same title as the open dialog.
    EXPECT_EQ(save.request.fileName, QStringLiteral("a.doc"));
    EXPECT_EQ(save.request.title, QStringLiteral("OPEN FILE"));
    EXPECT_EQ(QDir(env.folder()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), before);
    EXPECT_EQ(stored(), 1);
}

// ---------------------------------------------------------------- dropping files

TEST_F(AttachmentsTab, DroppedFilesAreEachStoredAsTheirOwnVersion)
{
    DisplayMembers* w = open(memberId);
    add(w, file(QStringLiteral("earlier/b.txt"), "b1"));
    env.desktop.messages.clear();

    // b.txt was uploaded earlier, so the dropped b.txt becomes version 2, while a.txt and c.txt
    // start at 1. A successful drop shows no message.
    dropFiles(w, {file(QStringLiteral("a.txt"), "a"), file(QStringLiteral("b.txt"), "b2"), file(QStringLiteral("c.txt"), "c")});
    EXPECT_TRUE(env.desktop.messages.empty()) << "a drop shows no message";
    EXPECT_EQ(versions(QStringLiteral("a.txt")), QList<qint64>{1});
    EXPECT_EQ(versions(QStringLiteral("b.txt")), (QList<qint64>{1, 2}));
    EXPECT_EQ(versions(QStringLiteral("c.txt")), QList<qint64>{1});
    EXPECT_EQ(rows(w), (std::vector<Row>{{QStringLiteral("c.txt"), QStringLiteral("1")},
                                         {QStringLiteral("b.txt"), QStringLiteral("2")},
                                         {QStringLiteral("a.txt"), QStringLiteral("1")}}));
}

TEST_F(AttachmentsTab, ADropStopsAtTheFirstEntryThatCannotBeStored)
{
    // The folder must exist for the "is a folder" case, while gone.txt is never created.
    const QString folder = env.path(QStringLiteral("outside/Photos"));
    QDir().mkpath(folder);
    const struct {
        const char* what;
        QString middle;
        const char* says;
    } cases[] = {
        {"a folder", folder, "is a folder"},
        {"a vanished file", env.path(QStringLiteral("outside/gone.txt")), "was not found"},
        {"a database error", file(QStringLiteral("bad.txt"), "bad"), "disk is full"},
    };
    // The trigger aborts any insert named bad.txt with the given text. It stays for all three
    // cases, and only that name is refused.
    env.exec(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON Attachments WHEN NEW.AttachmentsName = 'bad.txt' "
                            "BEGIN SELECT RAISE(ABORT, 'disk is full'); END"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        env.exec(QStringLiteral("delete from Attachments"));
        DisplayMembers* w = open(memberId);
        env.desktop.messages.clear();

        // Each case puts its failing entry in the middle of three. Only the first file is stored,
        // the third is not tried, and one message gives the reason and the count.
        dropFiles(w, {file(QStringLiteral("first.txt"), "1"), c.middle, file(QStringLiteral("last.txt"), "3")});
        EXPECT_EQ(stored(), 1);
        EXPECT_EQ(versions(QStringLiteral("first.txt")), QList<qint64>{1});
        EXPECT_EQ(rows(w), (std::vector<Row>{{QStringLiteral("first.txt"), QStringLiteral("1")}}));
        ASSERT_EQ(env.desktop.messages.size(), 1u);
        EXPECT_TRUE(env.desktop.lastMessage().text.contains(QLatin1String(c.says))) << env.desktop.lastMessage().text.toStdString();
        EXPECT_TRUE(env.desktop.lastMessage().text.contains(QLatin1String("1 of the 3 dropped files was stored")));
        EXPECT_EQ(env.desktop.lastMessage().title, QStringLiteral("Corvane Solo"));
        // Closing the window and settling the events ends it before the next case opens a new one.
        w->closeForm();
        settle();
    }
}

TEST_F(AttachmentsTab, DataWithoutAFileListIsRefusedWithTheDragMessage)
{
    DisplayMembers* w = open(memberId);
    auto* text = new QMimeData;
    text->setText(QStringLiteral("some dragged text"));
    // Plain text and a web link carry no local file list. Both are refused with the same message
    // and nothing is stored.
    drop(w, text);
    auto* web = new QMimeData;
    web->setUrls({QUrl(QStringLiteral("https://example.org/a.pdf"))});
    drop(w, web);

    ASSERT_EQ(env.desktop.messages.size(), 2u);
    for (const auto& shown : env.desktop.messages) {
        EXPECT_EQ(shown.text, QStringLiteral("Currently you can't drag and drop straight from that application\r\n"
                                             "Try dragging and dropping from the desktop then to Orbisane."));
        EXPECT_EQ(shown.title, QStringLiteral("Corvane Solo"));
        EXPECT_EQ(shown.icon, Icon::Information);
    }
    EXPECT_EQ(stored(), 0);
}

// ---------------------------------------------------------------- failures

TEST_F(AttachmentsTab, AStoredNameNeverWritesOutsideTemp)
{
    const qint64 ann = memberId;
    const struct {
        const char* stored;
        const char* copy;
    } cases[] = {
        {"../../escape.txt", "escape.txt"},
        {"../Corvane.mdb", "Corvane.mdb"},
        {"letters/june.txt", "june.txt"},
        {"..\\win.txt", "win.txt"},
        {"..", "attachment"},
    };
    for (const auto& c : cases) {
        // The blob's content is the stored name itself, so each copy can be checked against its
        // case.
        const QString source = file(QStringLiteral("x.bin"), QByteArray(c.stored));
        db::Connection connection;
        connection.open(env.databasePath());
        db::Recordset rs = connection.openRecordset(db::JetSql(QStringLiteral("select * from Attachments")));
        rs.addNew();
        rs.setValue(QStringLiteral("AttachmentsName"), QString::fromUtf8(c.stored));
        rs.setValue(QStringLiteral("AttachmentVersion"), 1);
        rs.setValue(QStringLiteral("MemberId"), ann);
        rs.setBlobFromFile(QStringLiteral("Attachments"), source);
        rs.update();
    }
    // The database file's bytes are read before any View. Afterwards they must be unchanged, so no
    // copy landed on the database.
    const QByteArray database = readFile(env.databasePath());
    DisplayMembers* w = open(ann);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        choose(w, rowOf(w, QString::fromUtf8(c.stored), QStringLiteral("1")), w->MnuView);
        const QString copy = env.path(QStringLiteral("temp/") + QLatin1String(c.copy));
        ASSERT_FALSE(env.desktop.opened.isEmpty());
        EXPECT_EQ(QDir::cleanPath(env.desktop.opened.last()), QDir::cleanPath(copy));
        EXPECT_EQ(readFile(copy), QByteArray(c.stored));

        // "Save As" proposes the plain name too.
        env.desktop.files.push_back(QString());
        choose(w, rowOf(w, QString::fromUtf8(c.stored), QStringLiteral("1")), w->MnuSaveAs);
        EXPECT_EQ(env.desktop.dialogs.back().request.fileName, QLatin1String(c.copy));
    }
    // None of the escaping names wrote anything outside temp, neither beside the program folder
    // nor in a letters folder.
    EXPECT_FALSE(QFile::exists(env.path(QStringLiteral("escape.txt"))));
    EXPECT_FALSE(QFile::exists(env.path(QStringLiteral("../escape.txt"))));
    EXPECT_FALSE(QFile::exists(env.path(QStringLiteral("letters"))));
    EXPECT_EQ(readFile(env.databasePath()), database);
}

// What stands in "temp" under the name and is no earlier copy (a folder, a
// link) is left as it is: the copy goes beside it, and a link is never
// written through to the file it leads to.
TEST_F(AttachmentsTab, AViewGoesBesideAFolderOrALinkUnderItsName)
{
    const QString outside = file(QStringLiteral("mine/report.doc"), "the user's own report");
    const struct {
        const char* what;
        std::function<void(const QString&)> block;
        std::function<void(const QString&)> unblock;
    } cases[] = {
        {"a folder in the way", [](const QString& p) { QDir().mkpath(p + QStringLiteral("/inside")); },
         [](const QString& p) { QDir(p).removeRecursively(); }},
        {"a link to the user's file", [&](const QString& p) { QFile::link(outside, p); },
         [](const QString& p) { QFile::remove(p); }},
        {"a link to where the user has no file",
         [&](const QString& p) { QFile::link(outside + QStringLiteral(".new"), p); },
         [](const QString& p) { QFile::remove(p); }},
    };
    DisplayMembers* w = open(memberId);
    add(w, file(QStringLiteral("report.doc"), "the stored report"));
    const QString copy = env.path(QStringLiteral("temp/report.doc"));
    // With the name taken, the copy goes under the same name with " (2)" before the extension.
    const QString beside = env.path(QStringLiteral("temp/report (2).doc"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.block(copy);
        env.desktop.messages.clear();
        env.desktop.opened.clear();
        choose(w, rowOf(w, QStringLiteral("report.doc"), QStringLiteral("1")), w->MnuView);
        EXPECT_TRUE(env.desktop.messages.empty()) << env.desktop.lastMessage().text.toStdString();
        EXPECT_EQ(env.desktop.opened, QStringList{beside});
        EXPECT_EQ(readFile(beside), QByteArray("the stored report"));
        // The linked file keeps its content, and the link to a missing path must not create that
        // path.
        EXPECT_EQ(readFile(outside), QByteArray("the user's own report"));
        EXPECT_FALSE(QFileInfo::exists(outside + QStringLiteral(".new")));
        c.unblock(copy);
        // The blocker and the copy beside it are removed, so the next case again gets "(2)".
        QFile::remove(beside);
    }
}

// A way to keep the copy in "temp" from being replaced: it blocks the copy
// at `copy` until what it returns is let go, which frees the copy and
// removes it. When this computer cannot block it so, it says why in `whyNot`.
struct CopyBlock {
    const char* name;
    // The shared_ptr holds a null pointer but has a custom deleter, which runs when the last owner
    // lets go. That deleter is what releases the block.
    std::function<std::shared_ptr<void>(const QString& copy, const QString& folder, QString& whyNot)> block;
};

std::ostream& operator<<(std::ostream& os, const CopyBlock& c) { return os << c.name; }

const CopyBlock kCopyBlocks[] = {
    {"ReadOnly",
     [](const QString& p, const QString&, QString& whyNot) {
         // Running as root ignores the read-only bit, so the test is skipped there.
         if (geteuid() == 0) whyNot = QStringLiteral("root writes over a read-only file all the same");
         writeFile(p, "old copy");
         QFile::setPermissions(p, QFile::ReadOwner);
         return std::shared_ptr<void>(nullptr, [p](void*) {
             // Write permission is restored before the remove, so the file can be removed and the
             // folder left clean.
             QFile::setPermissions(p, QFile::ReadOwner | QFile::WriteOwner);
             QFile::remove(p);
         });
     }},
#if defined(Q_OS_LINUX)
    // Another file mounted over the copy: it cannot be replaced, as a copy
    // open in its program cannot be on Windows.
    {"HeldByAnotherProgram",
     [](const QString& p, const QString& folder, QString& whyNot) {
         writeFile(p, "old copy");
         // Bind-mounts another file from the given folder over the copy. If the mount fails, why()
         // gives the reason, and the test is skipped.
         auto held = std::make_shared<ScopedMount>(
             ScopedMount::bind(writeFile(QDir(folder).filePath(QStringLiteral("held")), "held"), p));
         if (!held->mounted()) whyNot = held->why();
         // The deleter holds the mount and keeps it in place until release, then unmounts it and
         // removes the copy.
         return std::shared_ptr<void>(nullptr, [p, held](void*) {
             held->unmount();
             QFile::remove(p);
         });
     }},
#endif
};

class ACopyInTempThatCannotBeReplaced : public AttachmentsTab, public ::testing::WithParamInterface<CopyBlock> {};

TEST_P(ACopyInTempThatCannotBeReplaced, IsReportedAndTheStoredFileKept)
{
    DisplayMembers* w = open(memberId);
    add(w, file(QStringLiteral("report.doc"), "the stored report"));
    // Row 0 is the only row; its key is used later to check that the stored blob is unchanged.
    const qint64 id = w->lstAttachement->topLevelItem(0)->data(0, Qt::UserRole).toLongLong();
    const QString copy = env.path(QStringLiteral("temp/report.doc"));
    QString whyNot;
    std::shared_ptr<void> blocked = GetParam().block(copy, env.folder(), whyNot);
    // The block was built before the skip check, so a skipped test still releases it when it goes
    // out of scope.
    if (!whyNot.isEmpty()) GTEST_SKIP() << "not possible on this computer: " << whyNot.toStdString();

    env.desktop.messages.clear();
    env.desktop.opened.clear();
    choose(w, rowOf(w, QStringLiteral("report.doc"), QStringLiteral("1")), w->MnuView);
    ASSERT_EQ(env.desktop.messages.size(), 1u);
    EXPECT_TRUE(env.desktop.lastMessage().text.contains(QLatin1String("could not be replaced")))
        << env.desktop.lastMessage().text.toStdString();
    EXPECT_EQ(env.desktop.lastMessage().icon, Icon::Critical);
    // A copy that cannot be replaced is reported as a critical error. Nothing is opened, since the
    // old copy would show stale content.
    EXPECT_TRUE(env.desktop.opened.isEmpty());
    EXPECT_EQ(storedBytes(id), QByteArray("the stored report"));

    // Once the copy is free again, the same window views it.
    blocked.reset();
    choose(w, rowOf(w, QStringLiteral("report.doc"), QStringLiteral("1")), w->MnuView);
    EXPECT_EQ(readFile(copy), QByteArray("the stored report"));
}

// Each instance is named after its blocking method, such as ReadOnly.
INSTANTIATE_TEST_SUITE_P(AttachmentsTab, ACopyInTempThatCannotBeReplaced, ::testing::ValuesIn(kCopyBlocks),
                         [](const ::testing::TestParamInfo<CopyBlock>& info) { return std::string(info.param.name); });

TEST_F(AttachmentsTab, ASaveAsThatFailsSaysSoAndWhy)
{
    const struct {
        const char* what;
        // The lambda sets up the failure and returns the path the user picks in the save dialog.
        std::function<QString(DisplayMembers*)> target; // prepares the failure; the path the user picks
        const char* starts;
        const char* says;
        bool dialogShown;
    } cases[] = {
        {"a folder in the way",
         [&](DisplayMembers*) {
             QDir().mkpath(env.path(QStringLiteral("taken.doc")));
             return env.path(QStringLiteral("taken.doc"));
         },
         "The file was not saved.", "a folder of that name is in the way", true},
        {"a folder that does not exist",
         [&](DisplayMembers*) { return env.path(QStringLiteral("no such folder/a.doc")); }, "The file was not saved.",
         "could not be written", true},
        {"an attachment deleted meanwhile",
         [&](DisplayMembers*) {
             env.exec(QStringLiteral("delete * from Attachments"));
             return env.path(QStringLiteral("never.doc"));
         },
         "This attachment is no longer in the database", "another window or program has deleted it", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        env.exec(QStringLiteral("delete * from Attachments"));
        DisplayMembers* w = open(memberId);
        add(w, file(QStringLiteral("a.doc"), "a"));
        const QString target = c.target(w);
        env.desktop.messages.clear();
        env.desktop.dialogs.clear();
        env.desktop.files.push_back(target);
        choose(w, rowOf(w, QStringLiteral("a.doc"), QStringLiteral("1")), w->MnuSaveAs);
        EXPECT_EQ(env.desktop.dialogs.size(), c.dialogShown ? 1u : 0u);
        ASSERT_EQ(env.desktop.messages.size(), 1u);
        EXPECT_TRUE(env.desktop.lastMessage().text.startsWith(QLatin1String(c.starts)))
            << env.desktop.lastMessage().text.toStdString();
        EXPECT_TRUE(env.desktop.lastMessage().text.contains(QLatin1String(c.says)))
            << env.desktop.lastMessage().text.toStdString();
        EXPECT_EQ(env.desktop.lastMessage().title, QStringLiteral("Corvane Solo"));
        // In no case does a file appear at the target.
        EXPECT_FALSE(QFileInfo(target).isFile());
        // The queue is cleared because the third case never consumes its queued path, which would
        // otherwise answer the next dialog.
        env.desktop.files.clear();
        w->closeForm();
        settle();
    }
}

TEST_F(AttachmentsTab, NothingSelectedForSaveAsIsSaid)
{
    DisplayMembers* w = open(memberId);
    add(w, file(QStringLiteral("a.doc"), "a"));
    w->lstAttachement->clearSelection();
    ASSERT_TRUE(rightClickBelowRows(w));
    env.desktop.messages.clear();
    QTest::mouseClick(w->MnuViewOptions, Qt::LeftButton, {}, w->MnuViewOptions->actionGeometry(w->MnuSaveAs).center());
    settle();
    ASSERT_EQ(env.desktop.messages.size(), 1u);
    EXPECT_TRUE(env.desktop.lastMessage().text.contains(QLatin1String("No attachment is selected")));
    // The only dialog is the upload's open dialog, so Save As with nothing selected opened no save
    // dialog.
    EXPECT_TRUE(env.desktop.dialogs.size() == 1u); // only the open dialog of the upload
}

TEST_F(AttachmentsTab, AViewThatNoProgramOpensSaysWhereTheCopyIs)
{
    DisplayMembers* w = open(memberId);
    add(w, file(QStringLiteral("plan.xyz"), "the plan"));
    // The fake desktop now fails to open files. The copy must still be written, and the message
    // gives its native path so the user can find it.
    env.desktop.failShellOpen = true;
    env.desktop.messages.clear();
    choose(w, rowOf(w, QStringLiteral("plan.xyz"), QStringLiteral("1")), w->MnuView);
    const QString copy = env.path(QStringLiteral("temp/plan.xyz"));
    EXPECT_EQ(readFile(copy), QByteArray("the plan"));
    ASSERT_EQ(env.desktop.messages.size(), 1u);
    const QString said = env.desktop.lastMessage().text;
    EXPECT_TRUE(said.contains(QLatin1String("No program"))) << said.toStdString();
    EXPECT_TRUE(said.contains(QDir::toNativeSeparators(copy))) << said.toStdString();
}

#if defined(Q_OS_UNIX)
// A small file written out on a disk without room for it, and a Save As
// onto the program's own database: each says why, and the file that stood
// at the target keeps its bytes. The window and the database go on working.
TEST_F(AttachmentsTab, ACopyOutThatCannotBeWrittenSaysWhyAndLeavesTheTargetAsItWas)
{
    DisplayMembers* w = open(memberId);
    add(w, file(QStringLiteral("note.txt"), "7 bytes"));
    // An earlier copy already stands in temp. A View that fails must leave it as it was.
    const QString copy = writeFile(env.path(QStringLiteral("temp/note.txt")), "an earlier copy");
    const struct {
        const char* what;
        // A pointer to member picks the entry for each case, and w->*c.entry reads it from the
        // window.
        QAction* DisplayMembers::*entry;
        QString target; // picked in the save dialog, or the copy in "temp"
        bool diskFull;
        const char* says;
    } cases[] = {
        {"Save As on a full disk", &DisplayMembers::MnuSaveAs, file(QStringLiteral("mine.txt"), "the user's own file"),
         true, "mine.txt"},
        {"View on a full disk", &DisplayMembers::MnuView, copy, true, "note.txt"},
        {"Save As onto the database", &DisplayMembers::MnuSaveAs, env.databasePath(), false,
         "the program's own database"},
        {"Save As onto its journal", &DisplayMembers::MnuSaveAs, env.databasePath() + QStringLiteral("-journal"), false,
         "the program's own database"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const bool stood = QFileInfo::exists(c.target);
        const QByteArray before = readFile(c.target);
        env.desktop.messages.clear();
        env.desktop.opened.clear();
        // Only Save As consumes a queued path. View writes to the fixed copy in temp.
        if (c.entry == &DisplayMembers::MnuSaveAs) env.desktop.files.push_back(c.target);
        {
            // The limit exists only inside these braces. It covers this entry's write and is gone
            // before the checks read files.
            std::optional<FileSizeLimit> limit;
            if (c.diskFull) limit.emplace(3);
            choose(w, rowOf(w, QStringLiteral("note.txt"), QStringLiteral("1")), w->*c.entry);
        }
        ASSERT_EQ(env.desktop.messages.size(), 1u);
        EXPECT_TRUE(env.desktop.lastMessage().text.contains(QLatin1String(c.says)))
            << env.desktop.lastMessage().text.toStdString();
        EXPECT_EQ(env.desktop.lastMessage().icon, Icon::Critical);
        // Whether the target existed and what it held are both unchanged. Nothing is opened.
        EXPECT_EQ(QFileInfo::exists(c.target), stood);
        EXPECT_EQ(readFile(c.target), before);
        EXPECT_TRUE(env.desktop.opened.isEmpty());
        env.desktop.files.clear();
    }
    // After all the failures temp holds only note.txt, hidden files included, so no partial or
    // temporary file was left behind.
    EXPECT_EQ(QDir(env.path(QStringLiteral("temp"))).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("note.txt")});
    env.desktop.messages.clear();
    // With the limit gone, View writes over the earlier copy with the 7 stored bytes and shows no
    // message.
    choose(w, rowOf(w, QStringLiteral("note.txt"), QStringLiteral("1")), w->MnuView);
    EXPECT_EQ(readFile(copy), QByteArray("7 bytes"));
    EXPECT_TRUE(env.desktop.messages.empty());
}
#endif

TEST_F(AttachmentsTab, AFailedUploadSaysWhyAndStoresNothing)
{
    env.exec(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON Attachments WHEN NEW.AttachmentsName = 'bad.txt' "
                            "BEGIN SELECT RAISE(ABORT, 'disk is full'); END"));
    const struct {
        const char* what;
        QString path;
        const char* says;
    } cases[] = {
        {"a vanished file", env.path(QStringLiteral("outside/gone.txt")), "was not found"},
        {"a database error", file(QStringLiteral("bad.txt"), "bad"), "disk is full"},
    };
    DisplayMembers* w = open(memberId);
    add(w, file(QStringLiteral("kept.txt"), "kept"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        env.desktop.messages.clear();
        // Each failed upload shows one message giving its reason. kept.txt stays the only stored
        // row and the only listed row.
        add(w, c.path);
        ASSERT_EQ(env.desktop.messages.size(), 1u);
        EXPECT_TRUE(env.desktop.lastMessage().text.startsWith(QLatin1String("The attachment could not be stored.")));
        EXPECT_TRUE(env.desktop.lastMessage().text.contains(QLatin1String(c.says)));
        EXPECT_EQ(stored(), 1);
        EXPECT_EQ(rows(w), (std::vector<Row>{{QStringLiteral("kept.txt"), QStringLiteral("1")}}));
    }
    // The window goes on working.
    add(w, file(QStringLiteral("later.txt"), "later"));
    EXPECT_EQ(stored(), 2);
}

} // namespace
