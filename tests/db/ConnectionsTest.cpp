// Several connections at once, writers meeting each other's locks, and
// transactions.

#include "db/Connection.h"
#include "db/Error.h"
#include "db/Recordset.h"
#include "db/Sql.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/TestDatabase.h"

#include <QElapsedTimer>
#include <QStringList>
#include <chrono>
#include <functional>
#include <future>
#include <gtest/gtest.h>
#include <optional>
#include <thread>

namespace {

using testing_support::DbTest;

// Fixture on DbTest. `env` gives the database path and answers direct queries, so the checks made
// through `count` do not go through any Connection under test.
class ConnectionsTest : public DbTest {
protected:
    // Each call opens a separate db::Connection on the same file. This lets a test put readers and
    // writers on independent connections that meet each other's locks.
    db::Connection opened()
    {
        db::Connection c;
        c.open(env.databasePath());
        return c;
    }
    // The table name is joined to the SQL without quoting, so it must be a plain name. The count
    // comes from env, outside every connection the test holds.
    qint64 count(const char* table) { return env.scalar(QStringLiteral("select count(*) from ") + QLatin1String(table)).toLongLong(); }
};

// The writes the program makes, each on the given connection.
const std::pair<const char*, std::function<void(db::Connection&)>> kWrites[] = {
    {"statement", [](db::Connection& c) { c.execute(db::JetSql(QStringLiteral("INSERT INTO MemberInformation (LastName) VALUES ('Stmt')"))); }},
    {"recordset row",
     [](db::Connection& c) {
         // Adds one row named "Row" through a recordset over the whole table. The next two writes
         // act on the last row, so they reach this one.
         db::Recordset rs = c.openRecordset(db::JetSql(QStringLiteral("select * from MemberInformation")));
         rs.addNew();
         rs.setValue(QStringLiteral("LastName"), QStringLiteral("Row"));
         rs.update();
     }},
    {"recordset edit",
     [](db::Connection& c) {
         // Sets City on the last row, which is "Row" when the writes run in list order. Later
         // checks rely on this.
         db::Recordset rs = c.openRecordset(db::JetSql(QStringLiteral("select * from MemberInformation")));
         rs.moveLast();
         rs.setValue(QStringLiteral("City"), QStringLiteral("Mesa"));
         rs.updateBatch();
     }},
    {"recordset delete",
     [](db::Connection& c) {
         // Deletes the last row, the one just edited. After all the writes, only "Stmt" remains of
         // the rows they added.
         db::Recordset rs = c.openRecordset(db::JetSql(QStringLiteral("select * from MemberInformation")));
         rs.moveLast();
         rs.deleteCurrent();
     }},
    {"transaction",
     [](db::Connection& c) {
         // Both inserts belong to one guard and appear together at commit. This write also adds
         // the single MemberInterest row that later checks count.
         db::Transaction t(c);
         c.execute(db::JetSql(QStringLiteral("INSERT INTO MemberInterest (Interest) VALUES ('x')")));
         c.execute(db::JetSql(QStringLiteral("INSERT INTO Contributions (ContributionNotes) VALUES ('y')")));
         t.commit();
     }},
};

// Open recordsets in three states must not block the writer: fully read, only counted, and not yet
// read.
TEST_F(ConnectionsTest, OneWritesWhileOthersHaveRecordsetsOpen)
{
    // Rows are seeded through env before any connection opens, so every connection starts from the
    // same three rows.
    for (const char* name : {"Adams", "Baker", "Smith"}) env.insert("MemberInformation", {{"LastName", name}});
    db::Connection reader = opened();
    db::Connection other = opened();
    db::Connection writer = opened();
    // Reading the first row puts this recordset in the fully read state that the snapshot check
    // below depends on.
    db::Recordset read = reader.openRecordset(db::JetSql(QStringLiteral("select * from MemberInformation")));
    ASSERT_FALSE(read.eof()); // rows read
    // Of Adams, Baker and Smith, only Smith matches. This recordset is asked for its count and
    // never walked.
    db::Recordset counted = other.openRecordset(db::JetSql(QStringLiteral("select * from MemberInformation where LastName like 's%'")));
    EXPECT_EQ(counted.recordCount(), 1); // only counted
    // Nothing is read from this recordset until after the writes, so its first read sees them.
    db::Recordset pending = other.openRecordset(db::JetSql(QStringLiteral("select * from MemberInterest"))); // nothing read yet

    // The writes run in list order. The edit and delete depend on "Row" having been added just
    // before them.
    for (const auto& [name, write] : kWrites) {
        SCOPED_TRACE(name);
        QElapsedTimer timer;
        timer.start();
        // A failed write is recorded and the loop goes on, so the timing check and the later
        // writes still run.
        try {
            write(writer);
        } catch (const db::Error& e) {
            ADD_FAILURE() << e.message().toStdString();
        }
        // Two seconds is far more than an uncontended write needs. Going past it means the write
        // waited on one of the open recordsets.
        EXPECT_LT(timer.elapsed(), 2000) << "the writer waited for a reader";
    }
    // The snapshot that was read stays as it was; new reads see the writes.
    EXPECT_EQ(read.recordCount(), 3);
    // Walks the old snapshot again from the first row. It must list the seeded names in order,
    // without "Stmt".
    QStringList names;
    for (read.moveFirst(); !read.eof(); read.moveNext()) names << read.text(QStringLiteral("LastName"));
    EXPECT_EQ(names, (QStringList{"Adams", "Baker", "Smith"}));
    // MemberInterest was empty when this recordset opened. The transaction write added one row
    // before the recordset's first read, so it counts 1.
    EXPECT_EQ(pending.recordCount(), 1);
    // 3 seeded rows plus "Stmt" make 4. "Row" was added and then deleted.
    EXPECT_EQ(reader.openRecordset(db::JetSql(QStringLiteral("select * from MemberInformation"))).recordCount(), 4);
    // Only "Row" got City Mesa, and the delete removed it, so a fresh query finds 0.
    EXPECT_EQ(reader.openRecordset(db::JetSql(QStringLiteral("select * from MemberInformation where City = 'Mesa'"))).recordCount(), 0);
}

// A recordset's count and the number of rows walked must match its query even when another
// connection inserts in between.
TEST_F(ConnectionsTest, ACountAgreesWithTheRowsWalkedWhateverOthersWrite)
{
    // Six rows make the limit and offset cases tell apart.
    for (const char* name : {"Adams", "Baker", "Carter", "Dunn", "Ellis", "Fox"}) env.insert("MemberInformation", {{"LastName", name}});
    db::Connection reader = opened();
    db::Connection writer = opened();
    // Each query comes with its expected row count. With six rows, "limit 2 offset 5" skips five
    // and leaves 1. The count(*) query yields one row.
    const std::pair<const char*, qint64> cases[] = {
        {"select * from MemberInformation", 6},
        {"select LastName, City from MemberInformation where Active = Yes", 6},
        {"select * from MemberInformation order by LastName limit 2", 2},
        {"select LastName from MemberInformation order by LastName desc limit 2 offset 5", 1},
        {"select count(*) as n from MemberInformation", 1},
    };
    // Per case: count, insert "Gray" from the writer, walk, count again. "Gray" is then deleted so
    // the next case starts from six rows.
    for (const auto& [sql, rows] : cases) {
        SCOPED_TRACE(sql);
        db::Recordset rs = reader.openRecordset(db::JetSql(QString::fromUtf8(sql)));
        EXPECT_EQ(rs.recordCount(), rows);
        // The insert lands after the count but before the walk. It must show up in neither.
        writer.execute(db::JetSql(QStringLiteral("INSERT INTO MemberInformation (LastName) VALUES ('Gray')")));
        qint64 walked = 0;
        for (; !rs.eof(); rs.moveNext()) ++walked;
        EXPECT_EQ(walked, rows);
        EXPECT_EQ(rs.recordCount(), rows);
        writer.execute(db::JetSql(QStringLiteral("DELETE FROM MemberInformation WHERE LastName = 'Gray'")));
    }
    // A count that is all the caller asks for is the database's own.
    EXPECT_EQ(reader.countRows(db::JetSql(QStringLiteral("select * from [MemberInformation] Where [LastName] like 'c%' and Active = yes"))), 1);
    // countRows respects the limit: 6 rows with "limit 4" gives 4.
    EXPECT_EQ(reader.countRows(db::JetSql(QStringLiteral("select * from MemberInformation order by LastName limit 4"))), 4);
}


// Another writer (a thread with a connection of its own) holds the write
// lock for a while, then commits.
class LockHolder {
public:
    // The thread opens its own connection, starts a transaction and inserts a row, which takes the
    // write lock. It signals, sleeps for `milliseconds`, then commits. The constructor returns
    // only after the signal, so `elapsed()` measures from when the lock is held.
    LockHolder(const QString& path, int milliseconds)
    {
        std::promise<void> locked;
        std::future<void> isLocked = locked.get_future();
        // `path` and `milliseconds` are captured by value. `locked` is captured by reference and
        // used only for the signal that the constructor waits on.
        m_thread = std::thread([path, milliseconds, &locked] {
            db::Connection c;
            c.open(path);
            db::Transaction t(c);
            c.execute(db::JetSql(QStringLiteral("INSERT INTO EventInformation (EventName) VALUES ('held')")));
            // The signal comes after the insert, so the lock is already held when the constructor
            // returns.
            locked.set_value();
            std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
            t.commit();
        });
        isLocked.wait();
        // The timer starts only once the lock is held. Thread start-up therefore never counts
        // toward the holding time.
        m_timer.start();
    }
    // Joining makes the end of scope wait for the commit. The next holder or check then sees its
    // row.
    ~LockHolder() { m_thread.join(); }
    qint64 elapsed() const { return m_timer.elapsed(); }

private:
    std::thread m_thread;
    QElapsedTimer m_timer;
};

// A busy timeout of 1000 ms spreads the loaders far enough apart that one wait and two waits can
// be told apart.
TEST_F(ConnectionsTest, ABusyDatabaseIsSaidToBeBusyAndAWindowWaitsForItOnce)
{
    // A wait long enough that one wait and two never overlap, however busy
    // the machine running the test is.
    db::setBusyTimeout(1000);
    // The lock sits in an optional so `reset` can release it partway through the test.
    std::optional<testing_support::ExclusiveLock> otherProgram(std::in_place, env.databasePath());
    // A window opening: several loaders, each on a connection of its own.
    const char* const loaders[] = {"SELECT * FROM MemberInformation WHERE MemberId = 1", "SELECT * FROM MemberInterest",
                                   "SELECT * FROM Contributions WHERE (MemberId =1)", "SELECT * FROM EventInformation"};
    QElapsedTimer timer;
    timer.start();
    // Each loader opens a new connection and reads. Every one must fail with a busy error rather
    // than a "cannot be read" error.
    for (const char* sql : loaders) {
        SCOPED_TRACE(sql);
        try {
            db::Connection c;
            c.open(env.databasePath());
            // Calling eof forces an actual read, so the lock is met even if opening the recordset
            // alone does not read.
            c.openRecordset(db::JetSql(QString::fromUtf8(sql))).eof();
            // Reaching this line means the read got past the exclusive lock, which this test
            // treats as a failure.
            ADD_FAILURE() << "read";
        } catch (const db::Error& e) {
            EXPECT_TRUE(dynamic_cast<const db::BusyError*>(&e)) << e.message().toStdString();
            EXPECT_TRUE(e.message().contains(QStringLiteral("busy")) && e.message().contains(QStringLiteral("try again")))
                << e.message().toStdString();
            EXPECT_FALSE(e.message().contains(QStringLiteral("cannot be read"))) << e.message().toStdString();
        }
    }
    // The first loader must wait out about the full 1000 ms timeout. The 50 ms slack allows for
    // timer precision.
    EXPECT_GE(timer.elapsed(), 950) << "the first loader did not wait";
    // Four loaders each waiting 1000 ms would take about 4000 ms. Staying under 1900 ms means only
    // the first waited.
    EXPECT_LT(timer.elapsed(), 1900) << "the wait was repeated";
    // Releases the exclusive lock.
    otherProgram.reset();
    // Once the other program is done, reading works again at once...
    db::Connection c = opened();
    // A new connection reads at once, finding the table still empty.
    EXPECT_EQ(c.openRecordset(db::JetSql(QStringLiteral("select * from MemberInformation"))).recordCount(), 0);
    // ... and a later lock is waited for again.
    std::this_thread::sleep_for(std::chrono::milliseconds(1100));
    {
        // The holder keeps its lock for 200 ms. The insert must block until that lock is gone.
        LockHolder other(env.databasePath(), 200);
        c.execute(db::JetSql(QStringLiteral("INSERT INTO MemberInformation (LastName) VALUES ('waited')")));
        // At least 150 ms passed before the insert got through. The scope end then joins the
        // holder.
        EXPECT_GE(other.elapsed(), 150);
    }
    // Sets the timeout back to 10000 ms, the value the other tests here also return to.
    db::setBusyTimeout(10000);
}

TEST_F(ConnectionsTest, AWriterWaitsForAnotherWritersLock)
{
    // Two seeded rows. The final check expects them followed only by "Stmt".
    for (const char* name : {"Adams", "Baker"}) env.insert("MemberInformation", {{"LastName", name}});
    db::Connection writer = opened();
    // Counts the holders so far. Each one commits one EventInformation row.
    int held = 0;
    for (const auto& [name, write] : kWrites) {
        SCOPED_TRACE(name);
        // Each write meets a fresh holder that keeps the lock for 300 ms, joined at the end of its
        // iteration.
        LockHolder other(env.databasePath(), 300);
        ++held;
        // Reading goes on while the lock is held.
        db::Recordset rs = writer.openRecordset(db::JetSql(QStringLiteral("select * from EventInformation")));
        // Only the rows of earlier, committed holders are visible: held - 1. The current holder's
        // row is uncommitted.
        EXPECT_EQ(rs.recordCount(), held - 1);
        // The read finished within 200 ms, well before the 300 ms lock ended, so reading did not
        // wait.
        EXPECT_LT(other.elapsed(), 200);
        try {
            write(writer);
        } catch (const db::Error& e) {
            ADD_FAILURE() << e.message().toStdString();
        }
        // The write finished no sooner than 250 ms into the 300 ms hold, so it blocked until near
        // the commit.
        EXPECT_GE(other.elapsed(), 250) << "the write did not wait for the lock";
    }
    // One row per holder, five in all.
    EXPECT_EQ(count("EventInformation"), held);
    // The single MemberInterest row comes from the transaction write.
    EXPECT_EQ(count("MemberInterest"), 1);
    EXPECT_EQ(env.scalar("select group_concat(LastName || coalesce(City, ''), ',') from "
                         "(select * from MemberInformation order by MemberId)"),
              QVariant("Adams,Baker,Stmt")); // "Row" was added, changed, then deleted
}

// An upload as the windows make it: within one guard, the highest stored
// version of the name is read and the next one written.
qint64 storeVersion(db::Connection& c, const QString& name, const std::function<void()>& beforeCommit = {})
{
    // The guard covers reading the highest version and writing the next. The test below expects a
    // second upload to wait for it.
    db::Transaction transaction(c);
    // The name is escaped before it goes into the quoted literal.
    db::Recordset versions = c.openRecordset(db::JetSql(
        QStringLiteral("select * from Attachments where AttachmentsName = '%1' ORDER BY AttachmentVersion desc")
            .arg(db::escapeText(name))));
    // With no stored row the version is 1. Otherwise it is the highest plus one, so a stored 3
    // gives 4.
    const qint64 version = versions.eof() ? 1 : versions.value(QStringLiteral("AttachmentVersion")).toLongLong() + 1;
    db::Recordset attachments = c.openRecordset(db::JetSql(QStringLiteral("select * from Attachments")));
    attachments.addNew();
    attachments.setValue(QStringLiteral("AttachmentsName"), name);
    attachments.setValue(QStringLiteral("AttachmentVersion"), version);
    // The 100000-byte blob makes the write more than a trivial row.
    attachments.setValue(QStringLiteral("Attachments"), QByteArray(100000, 'v'));
    attachments.update();
    // The hook runs after the row is written but before commit. This lets a caller keep the guard
    // open at that point.
    if (beforeCommit) beforeCommit();
    transaction.commit();
    return version;
}

// Two uploads of one name must get consecutive versions. Each connection takes the holding role
// once.
TEST_F(ConnectionsTest, TwoUploadsOfOneNameNeverGetOneVersion)
{
    // Starts the versions at 3. The names below differ from it and from each other only in case,
    // yet the test expects them to share one version sequence.
    env.insert("Attachments", {{"AttachmentsName", "Minutes.doc"}, {"AttachmentVersion", 3}});
    db::Connection first = opened();
    db::Connection second = opened();
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        // Round 0 lets the first connection hold the lock. Round 1 swaps the roles.
        db::Connection& holder = round == 0 ? first : second;
        db::Connection& other = round == 0 ? second : first;
        // One upload holds the write lock while the other starts.
        std::promise<void> holding;
        std::future<void> isHolding = holding.get_future();
        std::promise<void> release;
        // The future is shared so the hook, which runs inside the holder thread, can wait on it.
        std::shared_future<void> released = release.get_future().share();
        qint64 held = 0;
        // The holder writes its version, signals, then waits inside the hook with the transaction
        // still open.
        std::thread thread([&] {
            held = storeVersion(holder, QStringLiteral("minutes.DOC"), [&] {
                holding.set_value();
                released.wait();
            });
        });
        // Wait until the holder has written but not committed.
        isHolding.wait();
        // The release comes from its own thread, because the main thread is about to block inside
        // storeVersion.
        std::thread releaser([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            release.set_value();
        });
        // This upload must wait for the holder's commit and only then read the highest version.
        const qint64 started = storeVersion(other, QStringLiteral("MINUTES.doc"));
        releaser.join();
        thread.join();
        EXPECT_NE(held, started);
        // Round 0 gives held 4 and started 5. Round 1 gives held 6 and started 7.
        EXPECT_EQ(started, held + 1) << "the later upload read the highest version before the other committed";
    }
    // The seeded 3 followed by the four uploads.
    EXPECT_EQ(env.scalar("select group_concat(AttachmentVersion, ',') from "
                         "(select AttachmentVersion from Attachments order by AttachmentVersion)"),
              QVariant("3,4,5,6,7"));
}

TEST_F(ConnectionsTest, ATransactionUndoesEverythingUnlessCommitted)
{
    db::Connection c = opened();
    // A 200000-byte file is written once and stored as a blob in both rounds.
    const QString file = testing_support::writeFile(env.path(QStringLiteral("f.bin")), QByteArray(200000, 'x'));
    // The first round never commits. The second commits.
    for (bool commit : {false, true}) {
        SCOPED_TRACE(commit);
        db::Transaction t(c);
        EXPECT_TRUE(c.inTransaction());
        c.execute(db::JetSql(QStringLiteral("INSERT INTO MemberInformation (LastName) VALUES ('a')")));
        db::Recordset rs = c.openRecordset(db::JetSql(QStringLiteral("select * from Attachments")));
        rs.addNew();
        rs.setBlobFromFile(QStringLiteral("Attachments"), file);
        rs.update();
        c.execute(db::JetSql(QStringLiteral("delete * from NodeInformation")));
        // Without commit, the guard's scope end undoes the insert, the blob row and the delete.
        if (commit) t.commit();
    }
    // Only the committed round's changes remain: one member, one attachment, and NodeInformation
    // emptied by its delete.
    EXPECT_FALSE(c.inTransaction());
    EXPECT_EQ(count("MemberInformation"), 1);
    EXPECT_EQ(count("Attachments"), 1);
    EXPECT_EQ(count("NodeInformation"), 0);
}

// A reading transaction takes no write lock: a writer on another connection
// begins at once, and the reader's rows are read while it writes.
TEST_F(ConnectionsTest, AReadingTransactionLeavesTheWriteLockToOthers)
{
    // One seeded row.
    env.insert("MemberInformation", {{"LastName", "Adams"}});
    // A short timeout makes any lock wait fail quickly with an error, caught below.
    db::setBusyTimeout(300);
    db::Connection reader = opened();
    db::Connection writer = opened();
    try {
        // A reading guard takes no write lock, so the writing guard on the other connection starts
        // at once.
        db::Transaction reading(reader, db::Transaction::For::Reading);
        EXPECT_EQ(reader.openRecordset(db::JetSql(QStringLiteral("select * from MemberInformation"))).recordCount(), 1);
        db::Transaction writing(writer);
        writer.execute(db::JetSql(QStringLiteral("INSERT INTO MemberInformation (LastName) VALUES ('Baker')")));
        // The reader still counts 1, because Baker is uncommitted.
        EXPECT_EQ(reader.openRecordset(db::JetSql(QStringLiteral("select * from MemberInformation"))).recordCount(), 1);
        reading.commit();
        writing.commit();
    } catch (const db::Error& e) {
        ADD_FAILURE() << e.message().toStdString();
    }
    db::setBusyTimeout(10000);
    // Both guards have committed, so Adams and Baker are both stored.
    EXPECT_EQ(count("MemberInformation"), 2);
}

TEST_F(ConnectionsTest, AnInnerScopeThatFailsUndoesItsOwnPartAndNothingElse)
{
    db::Connection c = opened();
    // The name goes into the SQL unescaped, so callers pass only names without quotes.
    auto add = [&](const char* name) {
        c.execute(db::JetSql(QStringLiteral("INSERT INTO MemberInformation (LastName) VALUES ('%1')").arg(QLatin1String(name))));
    };
    auto names = [&] {
        return env.scalar("select group_concat(LastName, ',') from (select LastName from MemberInformation order by MemberId)");
    };
    // The same nesting runs twice, and only the second round commits the outer guard.
    for (bool outerCommits : {false, true}) {
        SCOPED_TRACE(outerCommits);
        db::Transaction outer(c);
        add("outer");
        {
            // "committed" is kept. The inner guard holding "abandoned within" ends without commit,
            // which undoes only that insert.
            db::Transaction committed(c);
            add("committed");
            {
                db::Transaction abandonedWithin(c);
                add("abandoned within");
            }
            committed.commit();
        }
        {
            // This guard ends without commit. That undoes its own insert and "committed within",
            // even though the inner guard committed.
            db::Transaction abandoned(c);
            add("abandoned");
            {
                db::Transaction committedWithin(c);
                add("committed within");
                committedWithin.commit();
            }
        }
        // The bad table throws. The guard's scope end undoes "failed", and the catch keeps the
        // outer guard going.
        try {
            db::Transaction failed(c);
            add("failed");
            c.execute(db::JetSql(QStringLiteral("INSERT INTO NoSuchTable VALUES (1)")));
            failed.commit();
        } catch (const db::Error&) {
        }
        add("after");
        // The outer guard is still open after the inner failure.
        EXPECT_TRUE(c.inTransaction());
        if (outerCommits) outer.commit();
    }
    EXPECT_FALSE(c.inTransaction());
    // Round 1 left nothing. Round 2 kept outer, committed and after, in that order.
    EXPECT_EQ(names(), QVariant("outer,committed,after"));
}

TEST_F(ConnectionsTest, ClosingTheConnectionEndsItsTransaction)
{
    db::Connection c = opened();
    {
        db::Transaction t(c);
        c.execute(db::JetSql(QStringLiteral("INSERT INTO MemberInformation (LastName) VALUES ('lost')")));
        // Closing the connection ends its transaction, so the later commit has nothing to commit
        // and throws.
        c.close();
        EXPECT_THROW(t.commit(), db::Error);
    }
    // A reopened connection starts outside any transaction.
    c.open(env.databasePath());
    EXPECT_FALSE(c.inTransaction());
    {
        // This guard ends without commit, so "undone" is removed as well.
        db::Transaction t(c); // a transaction of its own again
        c.execute(db::JetSql(QStringLiteral("INSERT INTO MemberInformation (LastName) VALUES ('undone')")));
    }
    // Neither "lost" nor "undone" remains.
    EXPECT_EQ(count("MemberInformation"), 0);
}

} // namespace
