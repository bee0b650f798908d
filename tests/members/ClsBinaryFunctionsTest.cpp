#include "common/Database.h"
#include "db/Connection.h"
#include "db/Error.h"
#include "db/Recordset.h"
#include "members/ClsBinaryFunctions.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/TestEnv.h"

#include <QDir>
#include <QFile>
#include <QElapsedTimer>
#include <QHash>

#include <optional>
#include <thread>

using namespace testing_support;

namespace {

struct Found {
    QString id;
    QString name;
    QString version;
    bool operator==(const Found&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Found& f)
{
    return os << f.id.toStdString() << " " << f.name.toStdString() << " v" << f.version.toStdString();
}

class ContentSearch : public EnvTest {
protected:
    qint64 store(const QString& name, const QByteArray& bytes, int version = 1)
    {
        return env.insert(QStringLiteral("Attachments"), {{QStringLiteral("AttachmentsName"), name},
                                                          {QStringLiteral("AttachmentVersion"), version},
                                                          {QStringLiteral("MemberId"), 1},
                                                          {QStringLiteral("Attachments"), bytes}});
    }

    // The rows of a search, walked from the first as the search window does.
    std::vector<Found> search(const QString& phrase, const QString& sql = QStringLiteral("SELECT * FROM Attachments"))
    {
        ClsBinaryFunctions scan;
        db::Recordset found = scan.cmdOpendb(phrase, db::JetSql(sql));
        EXPECT_EQ(scan.Check1Value, 0);
        EXPECT_EQ(scan.Text2Text, phrase);
        std::vector<Found> rows;
        if (found.recordCount() > 0) found.moveFirst();
        for (; !found.eof(); found.moveNext())
            rows.push_back({found.text(QStringLiteral("DocumentId")), found.text(QStringLiteral("DocumentName")),
                            found.text(QStringLiteral("Version"))});
        return rows;
    }

    QStringList names(const std::vector<Found>& rows)
    {
        QStringList list;
        for (const Found& f : rows) list << f.name;
        return list;
    }

    QStringList scratchFiles() const
    {
        return QDir(env.path(QStringLiteral("temp/Search"))).entryList(QDir::Files | QDir::Hidden | QDir::System);
    }
};

TEST_F(ContentSearch, PhrasesAsTyped)
{
    store(QStringLiteral("minutes.txt"), "Minutes of the Annual General Meeting, held in March.");
    store(QStringLiteral("quote.txt"), "He said \"hello\" and left.");
    store(QStringLiteral("empty.txt"), "");
    store(QStringLiteral("edges.txt"), "budget ... final");
    store(QStringLiteral("wide.txt"), QByteArray("z\0a\0n\0y\0", 8)); // "zany" in 16-bit text
    store(QStringLiteral("stutter.txt"), "AAAB");
    store(QStringLiteral("utf8.txt"), "Le CAF\xc3\x89 du coin");
    store(QStringLiteral("western.txt"), "Caf\xe9 au lait"); // Windows-1252

    const struct {
        const char* phrase;
        QStringList found;
    } cases[] = {
        {"annual GENERAL meeting", {"minutes.txt"}},
        {"   Annual General   ", {"minutes.txt"}},
        {"\"general meeting\"", {"minutes.txt"}},
        {"  \"march.\"  ", {"minutes.txt"}},
        {"\"\"", {}},                                  // two double quotes, as they stand
        {"\"hello\"", {"quote.txt"}},                  // quotes removed: hello
        {"\"\"hello\"\"", {"quote.txt"}},              // one pair removed: "hello"
        {"", {"minutes.txt", "quote.txt", "empty.txt", "edges.txt", "wide.txt", "stutter.txt", "utf8.txt", "western.txt"}},
        {"   ", {"minutes.txt", "quote.txt", "empty.txt", "edges.txt", "wide.txt", "stutter.txt", "utf8.txt", "western.txt"}},
        {"BUDGET", {"edges.txt"}},                     // on the first byte
        {"Final", {"edges.txt"}},                      // on the last byte
        {"budget ... final!", {}},                     // one byte longer than the file
        {"zany", {}},                                  // not in the 16-bit text
        {"Z", {"wide.txt"}},                           // one character is
        {"aab", {"stutter.txt"}},                      // inside a failed attempt
        {"café", {"utf8.txt", "western.txt"}},         // accented letters in either case and encoding
        {"CAFÉ", {"utf8.txt", "western.txt"}},
        {"cafe", {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(names(search(QString::fromUtf8(c.phrase))), c.found) << '[' << c.phrase << ']';
        EXPECT_TRUE(scratchFiles().isEmpty()) << c.phrase;
    }
}

TEST_F(ContentSearch, RowsCarryKeyNameAndVersionInTheQuerysOrder)
{
    const qint64 v1 = store(QStringLiteral("Report.doc"), "draft: the phrase", 1);
    store(QStringLiteral("other.doc"), "nothing here", 1);
    const qint64 v2 = store(QStringLiteral("Report.doc"), "final: THE PHRASE", 2);
    const std::vector<Found> expected = {{QString::number(v2), "Report.doc", "2"}, {QString::number(v1), "Report.doc", "1"}};
    EXPECT_EQ(search(QStringLiteral("the phrase"),
                     QStringLiteral("SELECT * FROM Attachments ORDER BY AttachmentVersion DESC")),
              expected);
    EXPECT_TRUE(scratchFiles().isEmpty());

    // A query without rows, and one whose rows hold nothing.
    EXPECT_TRUE(search(QStringLiteral("the phrase"), QStringLiteral("SELECT * FROM Attachments WHERE MemberId = 99")).empty());
    EXPECT_TRUE(search(QStringLiteral("absent")).empty());
}

// Large files reach the scan in pieces; a phrase is found across their
// seams as anywhere else.
TEST_F(ContentSearch, LargeFilesAreScannedToTheirLastByte)
{
    QByteArray across(5 * 1024 * 1024 / 2, 'x');
    across.replace(1024 * 1024 - 3, 6, "Needle");
    QByteArray atEnd(5 * 1024 * 1024 / 2, 'x');
    atEnd.replace(atEnd.size() - 6, 6, "NEEDLE");
    QByteArray nearly(5 * 1024 * 1024 / 2, 'x');
    nearly.replace(1024 * 1024 - 3, 5, "Needl");
    store(QStringLiteral("across.bin"), across);
    store(QStringLiteral("nearly.bin"), nearly);
    store(QStringLiteral("end.bin"), atEnd);
    EXPECT_EQ(names(search(QStringLiteral("needle"))), (QStringList{"across.bin", "end.bin"}));
    EXPECT_TRUE(scratchFiles().isEmpty());
}

TEST_F(ContentSearch, TheResultStandsOnItsLastRowAndNamesAreNotPadded)
{
    store(QStringLiteral("a.txt"), "x");
    store(QStringLiteral("b.txt"), "x");
    ClsBinaryFunctions scan;
    db::Recordset found = scan.cmdOpendb(QStringLiteral("x"), db::JetSql(QStringLiteral("SELECT * FROM Attachments")));
    ASSERT_EQ(found.recordCount(), 2);
    EXPECT_EQ(found.text(QStringLiteral("DocumentName")), QStringLiteral("b.txt"));
    EXPECT_EQ(found.fieldCount(), 3);
    EXPECT_EQ(found.fieldName(0), QStringLiteral("DocumentId"));
    EXPECT_EQ(found.fieldName(1), QStringLiteral("DocumentName"));
    EXPECT_EQ(found.fieldName(2), QStringLiteral("Version"));
}

TEST_F(ContentSearch, ScratchCopiesStayPlainNamesInsideTheSearchFolderWhichIsCreatedWhenMissing)
{
    QDir(env.path(QStringLiteral("temp"))).removeRecursively();
    store(QStringLiteral("../../escape.txt"), "secret phrase");
    store(QStringLiteral("C:\\Users\\x\\evil.txt"), "secret phrase");
    store(QString(), "secret phrase");
    EXPECT_EQ(names(search(QStringLiteral("secret"))), (QStringList{"../../escape.txt", "C:\\Users\\x\\evil.txt", ""}));
    EXPECT_TRUE(QDir(env.path(QStringLiteral("temp/Search"))).exists());
    EXPECT_TRUE(scratchFiles().isEmpty());
    EXPECT_FALSE(QFile::exists(env.path(QStringLiteral("../escape.txt"))));
    EXPECT_FALSE(QFile::exists(env.path(QStringLiteral("escape.txt"))));
}

// A file that cannot be copied is passed over and named, with why; the
// files after it are still searched. A failure of the search as a whole
// reaches the caller. Neither leaves a scratch copy.
TEST_F(ContentSearch, AFailureLeavesNoScratchCopyAndOneFileStopsNothing)
{
    const qint64 big = store(QStringLiteral("a.txt"), QByteArray(100000, 'x') + "phrase");
    store(QStringLiteral("b.txt"), "phrase");
    ClsBinaryFunctions scan;
#if defined(Q_OS_UNIX)
    {
        FileSizeLimit limit(1000); // the disk fills up part way through the copy
        const db::Recordset found =
            scan.cmdOpendb(QStringLiteral("phrase"), db::JetSql(QStringLiteral("SELECT * FROM Attachments")));
        EXPECT_EQ(found.recordCount(), 1);
        EXPECT_EQ(found.text(QStringLiteral("DocumentName")), QStringLiteral("b.txt"));
    }
    ASSERT_EQ(scan.unreadFiles().size(), 1u);
    EXPECT_EQ(scan.unreadFiles()[0].id, QVariant(big));
    EXPECT_EQ(scan.unreadFiles()[0].name, QStringLiteral("a.txt"));
    EXPECT_EQ(scan.unreadFiles()[0].version, QVariant(1));
    EXPECT_TRUE(scan.unreadFiles()[0].reason.contains(QStringLiteral("a.txt\" could not be written")))
        << scan.unreadFiles()[0].reason.toStdString();
    EXPECT_TRUE(scratchFiles().isEmpty());
#endif
    EXPECT_THROW(scan.cmdOpendb(QStringLiteral("phrase"), db::JetSql(QStringLiteral("SELECT * FROM NoSuchTable"))), db::Error);
    EXPECT_TRUE(scratchFiles().isEmpty());

    // A database that another program holds is no one file's failure: every
    // file after it would wait as long again, so the search stops at once.
    struct ShortWaits {
        ShortWaits() { db::setBusyTimeout(300); }
        ~ShortWaits()
        {
            // Waits that ran out keep later ones short for as long again.
            std::this_thread::sleep_for(std::chrono::milliseconds(450));
            db::setBusyTimeout(10000);
        }
    } shortWaits;
    std::optional<ExclusiveLock> otherProgram;
    scan.beforeReading = [&](const QVariant&) {
        if (!otherProgram) otherProgram.emplace(env.databasePath());
    };
    QElapsedTimer timer;
    timer.start();
    EXPECT_THROW(scan.cmdOpendb(QStringLiteral("phrase"), db::JetSql(QStringLiteral("SELECT * FROM Attachments"))),
                 db::BusyError);
    EXPECT_LT(timer.elapsed(), 1000) << "the search waited once per file";
    otherProgram.reset();
    EXPECT_TRUE(scratchFiles().isEmpty());
}

// The query's rows are read first, the stored files one by one after: a
// file deleted in between (by another window or program) is passed over
// without a word, and every other file is searched and listed.
TEST_F(ContentSearch, AFileDeletedMeanwhileIsPassedOver)
{
    const struct {
        const char* what;
        const char* deleted;
        // Before the reading of which file it is deleted.
        const char* when;
    } cases[] = {
        {"the file about to be read", "b.txt", "b.txt"},
        {"a file still to come", "c.txt", "a.txt"},
        {"the first file", "a.txt", "a.txt"},
        {"the last file", "c.txt", "c.txt"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        env.exec(QStringLiteral("DELETE FROM Attachments"));
        QHash<QString, qint64> ids;
        for (const char* name : {"a.txt", "b.txt", "c.txt"})
            ids[QLatin1String(name)] = store(QLatin1String(name), QByteArray(70000, 'x') + "the phrase");
        ClsBinaryFunctions scan;
        scan.beforeReading = [&](const QVariant& id) {
            if (id.toLongLong() != ids[QLatin1String(c.when)]) return;
            db::Connection other = common::openConnection();
            other.run(QStringLiteral("DELETE FROM Attachments WHERE AttachmentsId = ?"), {ids[QLatin1String(c.deleted)]});
            other.close();
        };
        db::Recordset found =
            scan.cmdOpendb(QStringLiteral("phrase"), db::JetSql(QStringLiteral("SELECT * FROM Attachments")));
        QStringList listed;
        if (found.recordCount() > 0) found.moveFirst();
        for (; !found.eof(); found.moveNext()) listed << found.text(QStringLiteral("DocumentName"));
        QStringList expected{"a.txt", "b.txt", "c.txt"};
        expected.removeOne(QLatin1String(c.deleted));
        EXPECT_EQ(listed, expected);
        EXPECT_TRUE(scan.unreadFiles().empty());
        EXPECT_TRUE(scratchFiles().isEmpty());
    }
}

// A stored name that fills the file system's limit, whose scratch copy must
// step aside from what stands under it, is shortened to fit.
TEST_F(ContentSearch, AScratchCopyThatStepsAsideFitsTheFileSystem)
{
    const QString longName = QString(251, QLatin1Char('n')) + QStringLiteral(".txt");
    const QString wideName = QString(125, QChar(0x00e9)) + QStringLiteral(".txt");
    store(longName, "the phrase");
    store(wideName, "the phrase");
    store(QStringLiteral("other.txt"), "the phrase");
    // Folders stay in the search's folder when it is emptied.
    QDir(env.path(QStringLiteral("temp/Search"))).mkdir(longName);
    QDir(env.path(QStringLiteral("temp/Search"))).mkdir(wideName);
    ClsBinaryFunctions scan;
    const db::Recordset found =
        scan.cmdOpendb(QStringLiteral("phrase"), db::JetSql(QStringLiteral("SELECT * FROM Attachments")));
    EXPECT_EQ(found.recordCount(), 3);
    EXPECT_TRUE(scan.unreadFiles().empty());
    EXPECT_TRUE(scratchFiles().isEmpty());
}

// What stands in the search's folder under a stored name (here a folder)
// is not the search's: its copy goes beside it, and it stays.
TEST_F(ContentSearch, WhatStandsUnderAStoredNameIsNeitherWrittenOverNorDeleted)
{
    store(QStringLiteral("a.txt"), "phrase");
    QDir().mkpath(env.path(QStringLiteral("temp/Search/a.txt/inside")));
    EXPECT_EQ(names(search(QStringLiteral("phrase"))), QStringList{"a.txt"});
    EXPECT_TRUE(QDir(env.path(QStringLiteral("temp/Search/a.txt/inside"))).exists());
    EXPECT_TRUE(scratchFiles().isEmpty());
}

TEST_F(ContentSearch, ACopyLeftByASearchThatWasKilledGoesAtTheNextSearchAndAtStartUp)
{
    // What a search ended from outside leaves: part of a copy.
    const QString left = env.path(QStringLiteral("temp/Search/half written.doc"));
    writeFile(left, "part of a stored file");
    writeFile(env.path(QStringLiteral("temp/Search/.hidden")), "x");
    QDir().mkpath(env.path(QStringLiteral("temp/Search/kept folder")));
    store(QStringLiteral("other.txt"), "nothing to find");
    EXPECT_TRUE(search(QStringLiteral("phrase")).empty());
    EXPECT_TRUE(scratchFiles().isEmpty());
    EXPECT_TRUE(QDir(env.path(QStringLiteral("temp/Search/kept folder"))).exists());

    writeFile(left, "part of a stored file");
    env.mainWindow();
    EXPECT_TRUE(scratchFiles().isEmpty());
}

TEST_F(ContentSearch, TheUnusedMembersStoreFetchAndViewAFile)
{
    const QString source = writeFile(env.path(QStringLiteral("notes.txt")), QByteArray("line one\nline two"));
    ClsBinaryFunctions files;
    db::Connection connection;
    connection.open(env.databasePath());
    db::Recordset attachments = connection.openRecordset(db::JetSql(QStringLiteral("select * from Attachments")));

    bool newVersion = true;
    EXPECT_TRUE(files.UpLoadBinary(QStringLiteral("notes.txt"), source, attachments, newVersion, QStringLiteral("4"),
                                   QStringLiteral("board notes")));
    EXPECT_FALSE(newVersion);
    // The highest version plus one, also when a lower version was deleted.
    store(QStringLiteral("notes.txt"), "v5", 5);
    env.exec(QStringLiteral("DELETE FROM Attachments WHERE AttachmentVersion = 1"));
    EXPECT_TRUE(files.UpLoadBinary(QStringLiteral("notes.txt"), source, attachments, newVersion, QStringLiteral("4"),
                                   QString()));
    EXPECT_TRUE(newVersion);
    const qint64 id = env.scalar(QStringLiteral("select AttachmentsId from Attachments where AttachmentVersion = 6")).toLongLong();
    ASSERT_GT(id, 0);
    EXPECT_EQ(env.scalar(QStringLiteral("select PersonalInformationId from Attachments where AttachmentsId = %1").arg(id)),
              QVariant(4));

    db::Recordset row = connection.openRecordset(db::JetSql(QStringLiteral("select * from Attachments where AttachmentsId = %1").arg(id)));
    EXPECT_TRUE(files.DownLoadDoc(row, env.path(QStringLiteral("fetched.txt"))));
    EXPECT_EQ(readFile(env.path(QStringLiteral("fetched.txt"))), QByteArray("line one\nline two"));
    EXPECT_FALSE(files.DownLoadDoc(row, env.path(QStringLiteral("no such folder/fetched.txt"))));

    files.ViewDocument(QString::number(id));
    EXPECT_EQ(env.desktop.opened, QStringList{env.path(QStringLiteral("temp/notes.txt"))});
    EXPECT_THROW(files.ViewDocument(QStringLiteral("1 or 1=1")), db::InputError);
}

} // namespace
