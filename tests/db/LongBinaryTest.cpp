// Long binary values: stored and read back byte for byte, in pieces, without
// holding whole files in memory, and never half-written.

#include "db/Connection.h"
#include "db/Error.h"
#include "db/Recordset.h"
#include "db/Sql.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/TestDatabase.h"

#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QRandomGenerator>
#include <QStorageInfo>
#include <atomic>
#include <gtest/gtest.h>
#include <malloc.h>
#include <optional>
#include <thread>

namespace {

using testing_support::DbTest;

// Fills whole 32-bit words with fillRange, then the last 0 to 3 bytes one at a time; e.g. 65537
// bytes give 16384 words and one more byte. The same seed always gives the same bytes.
QByteArray randomBytes(qint64 size, quint32 seed)
{
    QByteArray bytes(size, Qt::Uninitialized);
    QRandomGenerator generator(seed);
    const qint64 words = size / 4;
    generator.fillRange(reinterpret_cast<quint32*>(bytes.data()), words);
    for (qint64 i = words * 4; i < size; ++i) bytes[i] = char(generator.generate());
    return bytes;
}

#if defined(__SANITIZE_ADDRESS__)
// When true, PeakMemory::available() is false and the memory tests skip, because the figures would
// be the sanitizer allocator's.
constexpr bool kSanitized = true; // the sanitizer's allocator keeps freed memory a while
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif
#else
constexpr bool kSanitized = false;
#endif

// The highest resident memory of the process since reset(), from the kernel.
// A sanitized build's figures are its allocator's, not the program's.
class PeakMemory {
public:
    // Needs the Linux /proc/self/clear_refs file as well as an unsanitized build.
    static bool available() { return !kSanitized && QFile::exists(QStringLiteral("/proc/self/clear_refs")); }
    // Gives freed memory back with malloc_trim, then writes "5" to clear_refs so the kernel resets
    // VmHWM to the current resident size. The base recorded afterwards makes growth() the peak
    // above this point.
    void reset()
    {
        // Large blocks always come from the system and go back to it when
        // freed, so that a freed block does not hide a later one.
        static const bool fixed = mallopt(M_MMAP_THRESHOLD, 256 * 1024) == 1;
        Q_UNUSED(fixed);
        malloc_trim(0);
        QFile clear(QStringLiteral("/proc/self/clear_refs"));
        if (clear.open(QIODevice::WriteOnly)) clear.write("5");
        m_base = field("VmHWM");
    }
    // In bytes; e.g. a peak 3 MB above the level at reset gives 3145728.
    qint64 growth() const { return field("VmHWM") - m_base; }

private:
    // Reads a line such as "VmHWM:   20480 kB" from /proc/self/status and returns 20480 * 1024
    // bytes; it returns 0 when the file cannot be opened or the line is absent.
    static qint64 field(const char* name)
    {
        QFile status(QStringLiteral("/proc/self/status"));
        if (!status.open(QIODevice::ReadOnly)) return 0;
        for (const QByteArray& line : status.readAll().split('\n'))
            if (line.startsWith(name)) return line.mid(line.indexOf(':') + 1).trimmed().split(' ').first().toLongLong() * 1024;
        return 0;
    }
    qint64 m_base = 0;
};

constexpr qint64 kMB = 1024 * 1024;

class LongBinaryTest : public DbTest {
protected:
    // Each test opens its connection on the database that env provides.
    void SetUp() override { connection.open(env.databasePath()); }

    // Stores a file as a new attachment and returns its key.
    qint64 storeFile(const QString& path, const QString& name = QStringLiteral("f.bin"))
    {
        // setBlobFromFile only names the file; it is read when update runs, which is where a
        // missing or changed file fails in the tests below. The key is read after update, from the
        // new row the recordset stands on.
        db::Recordset rs = connection.openRecordset(db::JetSql(QStringLiteral("select * from Attachments")));
        rs.addNew();
        rs.setValue(QStringLiteral("AttachmentsName"), name);
        rs.setBlobFromFile(QStringLiteral("Attachments"), path);
        rs.update();
        return rs.value(QStringLiteral("AttachmentsId")).toLongLong();
    }

    // EXPECT, not ASSERT, so the recordset is returned even when no row was found.
    db::Recordset row(qint64 key)
    {
        db::Recordset rs = connection.openRecordset(db::JetSql(QStringLiteral("select * from Attachments where AttachmentsId = %1").arg(key)));
        EXPECT_FALSE(rs.eof());
        return rs;
    }

    // Reads a stored value back in every way there is and compares it.
    void expectStored(qint64 key, const QByteArray& bytes)
    {
        // Checks the value in five ways: not null, actualSize, SQL typeof and length, readBlob in
        // pieces, getChunk pieces, and the whole value.
        db::Recordset rs = row(key);
        EXPECT_FALSE(rs.isNull(QStringLiteral("Attachments")));
        EXPECT_EQ(rs.actualSize(QStringLiteral("Attachments")), bytes.size());
        // For 65536 bytes the database must give "blob65536"; an empty value must give "blob0",
        // not a null or a text.
        EXPECT_EQ(env.scalar(QStringLiteral("select typeof(Attachments) || length(Attachments) from Attachments "
                                            "where AttachmentsId = %1").arg(key)),
                  QVariant(QStringLiteral("blob%1").arg(bytes.size())));

        QBuffer copy;
        copy.open(QIODevice::WriteOnly);
        rs.readBlob(QStringLiteral("Attachments"), [&copy](QByteArrayView piece) { copy.write(piece.data(), piece.size()); });
        EXPECT_TRUE(copy.data() == bytes) << "readBlob into a device differs";

        // The 50 MB value is read in pieces of 3 MB plus 17 bytes, so pieces do not line up with
        // round sizes; smaller ones use 7 bytes, e.g. 65537 bytes as 9362 full pieces and one of 3
        // bytes.
        const qint64 piece = bytes.size() > kMB ? 3 * kMB + 17 : 7;
        QByteArray joined;
        for (qint64 at = 0; at < bytes.size(); at += piece)
            joined += rs.getChunk(QStringLiteral("Attachments"), at, piece);
        EXPECT_TRUE(joined == bytes) << "getChunk pieces differ";
        // A read starting at the value's end returns nothing.
        EXPECT_TRUE(rs.getChunk(QStringLiteral("Attachments"), bytes.size(), 10).isEmpty());

        const QVariant whole = rs.value(QStringLiteral("Attachments"));
        EXPECT_EQ(whole.typeId(), QMetaType::QByteArray);
        EXPECT_FALSE(whole.isNull());
        EXPECT_TRUE(whole.toByteArray() == bytes) << "value differs";
    }

    db::Connection connection;
};

TEST_F(LongBinaryTest, ValuesComeBackByteForByte)
{
    // Empty, one byte, the sizes around 65536, and one 50 MB value.
    const qint64 sizes[] = {0, 1, 65535, 65536, 65537, 50 * kMB};
    quint32 seed = 1;
    for (qint64 size : sizes) {
        SCOPED_TRACE(size);
        // seed++ gives each size different bytes.
        const QByteArray bytes = randomBytes(size, seed++);
        const QString path = testing_support::writeFile(env.path(QStringLiteral("in.bin")), bytes);
        expectStored(storeFile(path), bytes);

        // In pieces, as many as it takes.
        db::Recordset rs = connection.openRecordset(db::JetSql(QStringLiteral("select * from Attachments")));
        rs.addNew();
        // 64 KiB pieces for the 50 MB value and 3-byte pieces otherwise; e.g. 65537 bytes take
        // 21846 pieces, the last of 2 bytes.
        const qint64 piece = size > kMB ? 64 * 1024 : 3;
        // With size 0 the loop below adds nothing, so one empty piece is appended; expectStored
        // then demands a non-null blob of length 0.
        if (size == 0) rs.appendChunk(QStringLiteral("Attachments"), QByteArray());
        for (qint64 at = 0; at < size; at += piece) rs.appendChunk(QStringLiteral("Attachments"), bytes.mid(at, piece));
        rs.update();
        expectStored(rs.value(QStringLiteral("AttachmentsId")).toLongLong(), bytes);

        // Whole, as a value.
        rs.addNew();
        // The same recordset, standing on the row just stored, starts another new row.
        rs.setValue(QStringLiteral("Attachments"), bytes);
        rs.update();
        expectStored(rs.value(QStringLiteral("AttachmentsId")).toLongLong(), bytes);
    }
}

TEST_F(LongBinaryTest, AStoredValueIsReplacedWhole)
{
    // A 300000-byte value replaced by a 1000-byte one must leave none of the old bytes behind.
    const qint64 key = storeFile(testing_support::writeFile(env.path(QStringLiteral("a.bin")), randomBytes(300000, 7)));
    const QByteArray shorter = randomBytes(1000, 8);
    db::Recordset rs = row(key);
    rs.setBlobFromFile(QStringLiteral("Attachments"), testing_support::writeFile(env.path(QStringLiteral("b.bin")), shorter));
    rs.update();
    EXPECT_EQ(rs.actualSize(QStringLiteral("Attachments")), shorter.size());
    expectStored(key, shorter);
    // Only a binary field takes a file; the name field refuses it.
    EXPECT_THROW(rs.setBlobFromFile(QStringLiteral("AttachmentsName"), env.path(QStringLiteral("b.bin"))), db::Error);
}

TEST_F(LongBinaryTest, AFileThatCannotBeReadWritesNothing)
{
    // Three files that cannot be read: one removed between setBlobFromFile and update, one never
    // made, and a folder. Each is tried on a new row and on the kept row.
    const QByteArray kept = randomBytes(5000, 3);
    const qint64 key = storeFile(testing_support::writeFile(env.path(QStringLiteral("kept.bin")), kept), "kept.bin");
    QDir(env.folder()).mkdir(QStringLiteral("a folder"));
    struct Case {
        const char* name;
        bool vanishes;
    };
    const Case cases[] = {{"vanished.bin", true}, {"never there.bin", false}, {"a folder", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = env.path(QString::fromUtf8(c.name));
        if (c.vanishes) testing_support::writeFile(path, randomBytes(200000, 4));
        for (bool adding : {true, false}) {
            db::Recordset rs = adding ? connection.openRecordset(db::JetSql(QStringLiteral("select * from Attachments"))) : row(key);
            if (adding) rs.addNew();
            rs.setValue(QStringLiteral("AttachmentsName"), QStringLiteral("changed"));
            rs.setBlobFromFile(QStringLiteral("Attachments"), path);
            // Removed only after setBlobFromFile has accepted it, so the failure comes when update
            // opens the file.
            if (c.vanishes) QFile::remove(path);
            try {
                rs.update();
                ADD_FAILURE() << "stored";
            } catch (const db::Error& e) {
                // The message names the file with the platform's separators.
                EXPECT_TRUE(e.message().contains(QDir::toNativeSeparators(path))) << e.message().toStdString();
            }
            // Drops the pending changes, the name "changed" among them.
            rs.cancelUpdate();
            // "1kept.bin" means one row whose name is unchanged.
            EXPECT_EQ(env.scalar("select count(*) || AttachmentsName from Attachments"), QVariant("1kept.bin"));
            expectStored(key, kept);
            // Writes the file again for the second pass, since this pass removed it.
            if (c.vanishes) testing_support::writeFile(path, randomBytes(200000, 4));
        }
    }
}

TEST_F(LongBinaryTest, RollingBackATransactionTakesStoredFilesWithIt)
{
    // A small stored file is not seen by other connections before the commit.
    const QString small = testing_support::writeFile(env.path(QStringLiteral("small.bin")), randomBytes(256 * 1024, 4));
    {
        // Ending the scope without commit rolls the transaction back.
        db::Transaction transaction(connection);
        storeFile(small);
        // env.scalar reads on another connection, which must not yet see the row.
        EXPECT_EQ(env.scalar("select count(*) from Attachments"), QVariant(qint64(0))) << "seen before it was committed";
    }
    EXPECT_EQ(env.scalar("select count(*) from Attachments"), QVariant(qint64(0)));
    // A file larger than the page cache: the write takes the file's exclusive
    // lock before it commits (readers wait for the commit then), and the
    // rollback still takes it away with the rest.
    const QString path = testing_support::writeFile(env.path(QStringLiteral("t.bin")), randomBytes(3 * kMB, 5));
    {
        db::Transaction transaction(connection);
        storeFile(path);
        // A row in another table, rolled back together with the stored file.
        connection.execute(db::JetSql(QStringLiteral("INSERT INTO MemberInformation (LastName) VALUES ('x')")));
    }
    EXPECT_EQ(env.scalar("select count(*) from Attachments"), QVariant(qint64(0)));
    EXPECT_EQ(env.scalar("select count(*) from MemberInformation"), QVariant(qint64(0)));
    // A failed row inside a caller's transaction leaves the caller's other writes alone.
    db::Transaction transaction(connection);
    connection.execute(db::JetSql(QStringLiteral("INSERT INTO MemberInformation (LastName) VALUES ('kept')")));
    // The caller's transaction is still open here; the failing row must not end it.
    db::Recordset rs = connection.openRecordset(db::JetSql(QStringLiteral("select * from Attachments")));
    rs.addNew();
    rs.setBlobFromFile(QStringLiteral("Attachments"), env.path(QStringLiteral("missing.bin")));
    EXPECT_THROW(rs.update(), db::Error);
    rs.cancelUpdate();
    // The commit keeps the 'kept' row even though the attachment row failed.
    transaction.commit();
    EXPECT_EQ(env.scalar("select count(*) from Attachments"), QVariant(qint64(0)));
    EXPECT_EQ(env.scalar("select LastName from MemberInformation"), QVariant("kept"));
}

// Shrinks a file to nothing as soon as this process has it open, as another
// program that rewrites the file while it is being stored would.
class Shrinker {
public:
    // The canonical path can be compared with the targets of the links in /proc/self/fd. The
    // thread polls them until one points at the file, truncates the file, and stops; after 20
    // seconds, or once stopped, it gives up.
    explicit Shrinker(const QString& path) : m_path(QFileInfo(path).canonicalFilePath())
    {
        m_thread = std::thread([this] {
            QElapsedTimer timer;
            timer.start();
            while (!m_stop && timer.elapsed() < 20000) {
                const QDir fds(QStringLiteral("/proc/self/fd"));
                for (const QString& fd : fds.entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)) {
                    if (QFileInfo(fds.filePath(fd)).symLinkTarget() == m_path) {
                        // Truncating while the file is being stored makes its read come up short.
                        QFile::resize(m_path, 0);
                        m_shrunk = true;
                        return;
                    }
                }
                std::this_thread::yield();
            }
        });
    }
    // Joins the thread, so it never outlives the members it reads.
    ~Shrinker() { stop(); }
    // Whether it shrank the file, once it has stopped looking: the write it
    // broke may fail before the flag is set.
    bool shrunk()
    {
        stop();
        return m_shrunk;
    }

private:
    void stop()
    {
        m_stop = true;
        if (m_thread.joinable()) m_thread.join();
    }

    QString m_path;
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_shrunk{false};
    std::thread m_thread;
};

TEST_F(LongBinaryTest, AWriteThatFailsAfterItsRowLeavesNoRowBehind)
{
    // Shrinker needs /proc/self/fd.
    if (!QFileInfo::exists(QStringLiteral("/proc/self/fd"))) GTEST_SKIP() << "no /proc/self/fd";
    const QByteArray kept = randomBytes(5000, 3);
    const qint64 key = storeFile(testing_support::writeFile(env.path(QStringLiteral("kept.bin")), kept), "kept.bin");
    const QString path = env.path(QStringLiteral("shrinking.bin"));
    // The stored file shrinks while being read, a trigger refuses the new row, or a trigger
    // refuses the change to the kept row.
    enum class Failure { Shrinks, TriggerOnInsert, TriggerOnUpdate };
    for (Failure failure : {Failure::Shrinks, Failure::TriggerOnInsert, Failure::TriggerOnUpdate}) {
        for (bool withinTransaction : {false, true}) {
            // The trace number is the failure times 10 plus the transaction flag; e.g.
            // TriggerOnUpdate inside a transaction gives 21.
            SCOPED_TRACE(int(failure) * 10 + withinTransaction);
            // 16 MB for the shrink case, so the read lasts long enough for the thread to find the
            // open file.
            testing_support::writeFile(path, randomBytes(failure == Failure::Shrinks ? 16 * kMB : 300000, 4));
            if (failure == Failure::TriggerOnInsert)
                connection.execute(db::JetSql(QStringLiteral("CREATE TRIGGER refuse AFTER INSERT ON Attachments "
                                                  "BEGIN SELECT RAISE(ABORT, 'refused by a trigger'); END")));
            if (failure == Failure::TriggerOnUpdate)
                connection.execute(db::JetSql(QStringLiteral("CREATE TRIGGER refuse AFTER UPDATE ON Attachments "
                                                  "BEGIN SELECT RAISE(ABORT, 'refused by a trigger'); END")));
            std::optional<db::Transaction> transaction;
            if (withinTransaction) transaction.emplace(connection);
            // A write before the failing row that must survive it.
            connection.execute(db::JetSql(QStringLiteral("INSERT INTO MemberInformation (LastName) VALUES ('kept')")));
            // The update case changes the kept row; the other two add a row.
            db::Recordset rs = failure == Failure::TriggerOnUpdate
                                   ? row(key)
                                   : connection.openRecordset(db::JetSql(QStringLiteral("select * from Attachments")));
            if (failure != Failure::TriggerOnUpdate) rs.addNew();
            rs.setValue(QStringLiteral("AttachmentsName"), QStringLiteral("new.bin"));
            rs.setBlobFromFile(QStringLiteral("Attachments"), path);
            {
                std::optional<Shrinker> shrinker;
                if (failure == Failure::Shrinks) shrinker.emplace(path);
                try {
                    rs.update();
                    ADD_FAILURE() << "stored";
                } catch (const db::Error& e) {
                    // A shrunk file is named by its path; a trigger's refusal carries the
                    // trigger's text.
                    EXPECT_TRUE(e.message().contains(failure == Failure::Shrinks ? QDir::toNativeSeparators(path)
                                                                                 : QStringLiteral("refused by a trigger")))
                        << e.message().toStdString();
                }
                if (shrinker) {
                    EXPECT_TRUE(shrinker->shrunk());
                }
            }
            // Drops the failed changes before committing the caller's transaction.
            rs.cancelUpdate();
            if (transaction) transaction->commit();
            // Removes the trigger so the next pass starts without it.
            connection.execute(db::JetSql(QStringLiteral("DROP TRIGGER IF EXISTS refuse")));
            EXPECT_EQ(env.scalar("select count(*) || AttachmentsName from Attachments"), QVariant("1kept.bin"));
            expectStored(key, kept);
            // The other writes stand, in the caller's transaction or not.
            EXPECT_EQ(env.scalar("select count(*) from MemberInformation where LastName = 'kept'"),
                      QVariant(qint64(1)));
            // Empties the table so each pass counts exactly one 'kept' row.
            connection.execute(db::JetSql(QStringLiteral("DELETE FROM MemberInformation")));
        }
    }
}

TEST_F(LongBinaryTest, TheStatedSizeLimitIsOneTheDatabaseHolds)
{
    // Skipped with under 4 GB free, since the largest file is near 1 GB.
    if (QStorageInfo(env.folder()).bytesAvailable() < 4LL * 1000 * 1000 * 1000) GTEST_SKIP() << "less than 4 GB free";
    // Files of these sizes, made sparse: only the last bytes are written.
    auto file = [&](qint64 size) {
        // Seeks to size - 3 and writes "END", so the file has exactly size bytes, all zero before
        // the last three.
        const QString path = env.path(QStringLiteral("large.bin"));
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.seek(size - 3);
        f.write("END");
        return path;
    };
    // The limit, formatted as in the message below.
    const qint64 limit = db::kLargestStoredFile;
    EXPECT_EQ(QLocale(QLocale::English).toString(limit), QStringLiteral("999,000,000"));
    // One billion bytes and limit + 1 are both refused, and neither leaves a row.
    for (qint64 size : {qint64(1000000000), limit + 1}) {
        SCOPED_TRACE(size);
        try {
            storeFile(file(size));
            ADD_FAILURE() << "stored";
        } catch (const db::Error& e) {
            EXPECT_TRUE(e.message().contains(QStringLiteral("is too large to be stored (the limit is 999,000,000 bytes)")))
                << e.message().toStdString();
        }
        EXPECT_EQ(env.scalar("select count(*) from Attachments"), QVariant(qint64(0)));
    }
    // A file of exactly the limit is stored.
    const qint64 key = storeFile(file(limit));
    db::Recordset rs = row(key);
    EXPECT_EQ(rs.actualSize(QStringLiteral("Attachments")), limit);
    // From limit - 4 only 4 bytes remain: a zero from the unwritten part, then "END".
    EXPECT_EQ(rs.getChunk(QStringLiteral("Attachments"), limit - 4, 10), QByteArray("\0END", 4));
}

TEST_F(LongBinaryTest, StoredFilesAreReadOnlyWhenAskedFor)
{
    if (!PeakMemory::available()) GTEST_SKIP() << "no figures of the program's own memory here";
    const qint64 size = 20 * kMB;
    const QString path = env.path(QStringLiteral("big.bin"));
    PeakMemory peak;
    QByteArray first;
    // Three 20 MB files; storing each must raise the peak by less than 10 MB.
    for (quint32 i = 0; i < 3; ++i) {
        {
            const QByteArray bytes = randomBytes(size, 100 + i);
            if (i == 0) first = bytes;
            testing_support::writeFile(path, bytes);
        }
        peak.reset();
        storeFile(path, QStringLiteral("big%1.bin").arg(i));
        EXPECT_LT(peak.growth(), size / 2) << "storing held the file in memory";
    }

    // A second connection; walking the three rows, names and sizes included, must stay under 8 MB,
    // so actualSize does not load the value.
    db::Connection reader;
    reader.open(env.databasePath());
    peak.reset();
    db::Recordset rs = reader.openRecordset(db::JetSql(QStringLiteral("select * from Attachments")));
    EXPECT_EQ(rs.recordCount(), 3);
    QStringList names;
    for (; !rs.eof(); rs.moveNext()) {
        names << rs.text(QStringLiteral("AttachmentsName"));
        EXPECT_EQ(rs.actualSize(QStringLiteral("Attachments")), size);
    }
    EXPECT_EQ(names, (QStringList{"big0.bin", "big1.bin", "big2.bin"}));
    EXPECT_LT(peak.growth(), 8 * kMB) << "reading the rows read the stored files";

    rs.moveFirst();
    QFile out(env.path(QStringLiteral("out.bin")));
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    peak.reset();
    // Streams the first stored file to disk in pieces, staying under 10 MB.
    rs.readBlob(QStringLiteral("Attachments"), [&out](QByteArrayView piece) { out.write(piece.data(), piece.size()); });
    EXPECT_LT(peak.growth(), size / 2) << "copying held the file in memory";
    out.close();
    EXPECT_TRUE(testing_support::readFile(out.fileName()) == first);
}

TEST_F(LongBinaryTest, NamesHoldingWordsOfSqlChangeNothing)
{
    // Whether a recordset can change rows, and whether it reads stored files
    // with its rows, never depends on the text inside a value.
    const char* const names[] = {"Union contract.pdf", "union dues.doc", "join me.pdf", "group by.txt", "having fun.doc",
                                 "a, b.doc", "select * from x.txt", "(draft).doc"};
    // Descending order puts the highest version first.
    const QString version = QStringLiteral("select * from Attachments where AttachmentsName = '%1' ORDER BY AttachmentVersion desc");
    for (const char* n : names) {
        SCOPED_TRACE(n);
        const QString name = QString::fromUtf8(n);
        // The filter matches no row yet; the recordset must still take a new row whatever words
        // the name holds.
        db::Recordset rs = connection.openRecordset(db::JetSql(QStringLiteral("select * from Attachments where AttachmentsName = '%1'")
                                                        .arg(db::escapeText(name))));
        rs.addNew();
        rs.setValue(QStringLiteral("AttachmentsName"), name);
        rs.setValue(QStringLiteral("AttachmentVersion"), 1);
        rs.update();
        // This recordset has ORDER BY and the name's words in its text, yet must still allow
        // changes.
        db::Recordset versions = connection.openRecordset(db::JetSql(version.arg(db::escapeText(name))));
        ASSERT_FALSE(versions.eof());
        versions.setValue(QStringLiteral("AttachmentDescription"), QStringLiteral("changed"));
        versions.update();
        EXPECT_EQ(env.scalar(QStringLiteral("select AttachmentDescription from Attachments where AttachmentsName = '%1'")
                                 .arg(db::escapeText(name))),
                  QVariant("changed"));
    }
    if (!PeakMemory::available()) GTEST_SKIP() << "no figures of the program's own memory here";
    // The upload of a new version reads the highest version, not every stored one.
    const qint64 size = 20 * kMB;
    const QString path = testing_support::writeFile(env.path(QStringLiteral("contract.pdf")), randomBytes(size, 11));
    PeakMemory peak;
    // Four uploads under one name, each opening the versions while a new row is pending; with
    // version 1 from the loop above they make versions 2 to 5.
    for (int i = 0; i < 4; ++i) {
        peak.reset();
        db::Transaction transaction(connection);
        db::Recordset attachments = connection.openRecordset(db::JetSql(QStringLiteral("select * from Attachments")));
        attachments.addNew();
        db::Recordset versions = connection.openRecordset(db::JetSql(version.arg(QStringLiteral("Union contract.pdf"))));
        attachments.setBlobFromFile(QStringLiteral("Attachments"), path);
        attachments.setValue(QStringLiteral("AttachmentsName"), QStringLiteral("Union contract.pdf"));
        // The versions recordset stands on the highest version, 1 on the first pass.
        attachments.setValue(QStringLiteral("AttachmentVersion"), versions.value(QStringLiteral("AttachmentVersion")).toLongLong() + 1);
        attachments.update();
        transaction.commit();
        EXPECT_LT(peak.growth(), size / 2) << "the upload read stored versions whole";
    }
    // The lower-case name finds the rows, so = on this column ignores case here.
    EXPECT_EQ(env.scalar("select max(AttachmentVersion) from Attachments where AttachmentsName = 'union contract.pdf'"),
              QVariant(qint64(5)));
}

TEST_F(LongBinaryTest, ValuesWrittenFromMemoryAreNotCopiedAgain)
{
    if (!PeakMemory::available()) GTEST_SKIP() << "no figures of the program's own memory here";
    const qint64 size = 20 * kMB;
    const QByteArray bytes = randomBytes(size, 9);
    PeakMemory peak;
    for (bool inPieces : {false, true}) {
        SCOPED_TRACE(inPieces);
        peak.reset();
        db::Recordset rs = connection.openRecordset(db::JetSql(QStringLiteral("select * from Attachments")));
        rs.addNew();
        if (inPieces) {
            // Twenty pieces of 1 MB each.
            for (qint64 at = 0; at < size; at += kMB) rs.appendChunk(QStringLiteral("Attachments"), bytes.mid(at, kMB));
        } else {
            rs.setValue(QStringLiteral("Attachments"), bytes);
        }
        rs.update();
        // Pieces are joined once (and the joined bytes may have room to
        // grow); the database takes the value from there.
        EXPECT_LT(peak.growth(), inPieces ? 2 * size : size / 2);
        // The whole 20 MB value was stored, whichever way it was written.
        EXPECT_EQ(rs.actualSize(QStringLiteral("Attachments")), size);
    }
}

} // namespace
