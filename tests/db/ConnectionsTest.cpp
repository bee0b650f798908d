// Several connections at once, writers meeting each other's locks, and
// transactions.

#include "db/Connection.h"
#include "db/Error.h"
#include "db/Recordset.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/TestDatabase.h"

#include <QElapsedTimer>
#include <QStringList>
#include <chrono>
#include <functional>
#include <future>
#include <gtest/gtest.h>
#include <thread>

namespace {

using testing_support::DbTest;

class ConnectionsTest : public DbTest {
protected:
    db::Connection opened()
    {
        db::Connection c;
        c.open(env.databasePath());
        return c;
    }
    qint64 count(const char* table) { return env.scalar(QStringLiteral("select count(*) from ") + QLatin1String(table)).toLongLong(); }
};

// The writes the program makes, each on the given connection.
const std::pair<const char*, std::function<void(db::Connection&)>> kWrites[] = {
    {"statement", [](db::Connection& c) { c.execute(QStringLiteral("INSERT INTO MemberInformation (LastName) VALUES ('Stmt')")); }},
    {"recordset row",
     [](db::Connection& c) {
         db::Recordset rs = c.openRecordset(QStringLiteral("select * from MemberInformation"));
         rs.addNew();
         rs.setValue(QStringLiteral("LastName"), QStringLiteral("Row"));
         rs.update();
     }},
    {"recordset edit",
     [](db::Connection& c) {
         db::Recordset rs = c.openRecordset(QStringLiteral("select * from MemberInformation"));
         rs.moveLast();
         rs.setValue(QStringLiteral("City"), QStringLiteral("Mesa"));
         rs.updateBatch();
     }},
    {"recordset delete",
     [](db::Connection& c) {
         db::Recordset rs = c.openRecordset(QStringLiteral("select * from MemberInformation"));
         rs.moveLast();
         rs.deleteCurrent();
     }},
    {"transaction",
     [](db::Connection& c) {
         db::Transaction t(c);
         c.execute(QStringLiteral("INSERT INTO MemberInterest (Interest) VALUES ('x')"));
         c.execute(QStringLiteral("INSERT INTO Contributions (ContributionNotes) VALUES ('y')"));
         t.commit();
     }},
};

TEST_F(ConnectionsTest, OneWritesWhileOthersHaveRecordsetsOpen)
{
    for (const char* name : {"Adams", "Baker", "Smith"}) env.insert("MemberInformation", {{"LastName", name}});
    db::Connection reader = opened();
    db::Connection other = opened();
    db::Connection writer = opened();
    db::Recordset read = reader.openRecordset(QStringLiteral("select * from MemberInformation"));
    ASSERT_FALSE(read.eof()); // rows read
    db::Recordset counted = other.openRecordset(QStringLiteral("select * from MemberInformation where LastName like 's%'"));
    EXPECT_EQ(counted.recordCount(), 1); // only counted
    db::Recordset pending = other.openRecordset(QStringLiteral("select * from MemberInterest")); // nothing read yet

    for (const auto& [name, write] : kWrites) {
        SCOPED_TRACE(name);
        QElapsedTimer timer;
        timer.start();
        try {
            write(writer);
        } catch (const db::Error& e) {
            ADD_FAILURE() << e.message().toStdString();
        }
        EXPECT_LT(timer.elapsed(), 2000) << "the writer waited for a reader";
    }
    // The snapshot that was read stays as it was; new reads see the writes.
    EXPECT_EQ(read.recordCount(), 3);
    QStringList names;
    for (read.moveFirst(); !read.eof(); read.moveNext()) names << read.text(QStringLiteral("LastName"));
    EXPECT_EQ(names, (QStringList{"Adams", "Baker", "Smith"}));
    EXPECT_EQ(pending.recordCount(), 1);
    EXPECT_EQ(reader.openRecordset(QStringLiteral("select * from MemberInformation")).recordCount(), 4);
    EXPECT_EQ(reader.openRecordset(QStringLiteral("select * from MemberInformation where City = 'Mesa'")).recordCount(), 0);
}

// Another writer (a thread with a connection of its own) holds the write
// lock for a while, then commits.
class LockHolder {
public:
    LockHolder(const QString& path, int milliseconds)
    {
        std::promise<void> locked;
        std::future<void> isLocked = locked.get_future();
        m_thread = std::thread([path, milliseconds, &locked] {
            db::Connection c;
            c.open(path);
            db::Transaction t(c);
            c.execute(QStringLiteral("INSERT INTO EventInformation (EventName) VALUES ('held')"));
            locked.set_value();
            std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
            t.commit();
        });
        isLocked.wait();
        m_timer.start();
    }
    ~LockHolder() { m_thread.join(); }
    qint64 elapsed() const { return m_timer.elapsed(); }

private:
    std::thread m_thread;
    QElapsedTimer m_timer;
};

TEST_F(ConnectionsTest, AWriterWaitsForAnotherWritersLock)
{
    for (const char* name : {"Adams", "Baker"}) env.insert("MemberInformation", {{"LastName", name}});
    db::Connection writer = opened();
    int held = 0;
    for (const auto& [name, write] : kWrites) {
        SCOPED_TRACE(name);
        LockHolder other(env.databasePath(), 300);
        ++held;
        // Reading goes on while the lock is held.
        db::Recordset rs = writer.openRecordset(QStringLiteral("select * from EventInformation"));
        EXPECT_EQ(rs.recordCount(), held - 1);
        EXPECT_LT(other.elapsed(), 200);
        try {
            write(writer);
        } catch (const db::Error& e) {
            ADD_FAILURE() << e.message().toStdString();
        }
        EXPECT_GE(other.elapsed(), 250) << "the write did not wait for the lock";
    }
    EXPECT_EQ(count("EventInformation"), held);
    EXPECT_EQ(count("MemberInterest"), 1);
    EXPECT_EQ(env.scalar("select group_concat(LastName || coalesce(City, ''), ',') from "
                         "(select * from MemberInformation order by MemberId)"),
              QVariant("Adams,Baker,Stmt")); // "Row" was added, changed, then deleted
}

TEST_F(ConnectionsTest, ATransactionUndoesEverythingUnlessCommitted)
{
    db::Connection c = opened();
    const QString file = testing_support::writeFile(env.path(QStringLiteral("f.bin")), QByteArray(200000, 'x'));
    for (bool commit : {false, true}) {
        SCOPED_TRACE(commit);
        db::Transaction t(c);
        EXPECT_TRUE(c.inTransaction());
        c.execute(QStringLiteral("INSERT INTO MemberInformation (LastName) VALUES ('a')"));
        db::Recordset rs = c.openRecordset(QStringLiteral("select * from Attachments"));
        rs.addNew();
        rs.setBlobFromFile(QStringLiteral("Attachments"), file);
        rs.update();
        c.execute(QStringLiteral("delete * from NodeInformation"));
        if (commit) t.commit();
    }
    EXPECT_FALSE(c.inTransaction());
    EXPECT_EQ(count("MemberInformation"), 1);
    EXPECT_EQ(count("Attachments"), 1);
    EXPECT_EQ(count("NodeInformation"), 0);
}

TEST_F(ConnectionsTest, ATransactionWithinATransactionDoesNothingOfItsOwn)
{
    db::Connection c = opened();
    for (bool outerCommits : {false, true}) {
        SCOPED_TRACE(outerCommits);
        db::Transaction outer(c);
        c.execute(QStringLiteral("INSERT INTO MemberInformation (LastName) VALUES ('outer')"));
        {
            db::Transaction committed(c);
            c.execute(QStringLiteral("INSERT INTO MemberInformation (LastName) VALUES ('committed')"));
            committed.commit();
        }
        {
            db::Transaction abandoned(c);
            c.execute(QStringLiteral("INSERT INTO MemberInformation (LastName) VALUES ('abandoned')"));
        }
        EXPECT_TRUE(c.inTransaction());
        if (outerCommits) outer.commit();
    }
    EXPECT_EQ(env.scalar("select group_concat(LastName, ',') from (select LastName from MemberInformation order by MemberId)"),
              QVariant("outer,committed,abandoned"));
}

TEST_F(ConnectionsTest, ClosingTheConnectionEndsItsTransaction)
{
    db::Connection c = opened();
    {
        db::Transaction t(c);
        c.execute(QStringLiteral("INSERT INTO MemberInformation (LastName) VALUES ('lost')"));
        c.close();
        EXPECT_THROW(t.commit(), db::Error);
    }
    c.open(env.databasePath());
    EXPECT_FALSE(c.inTransaction());
    {
        db::Transaction t(c); // a transaction of its own again
        c.execute(QStringLiteral("INSERT INTO MemberInformation (LastName) VALUES ('undone')"));
    }
    EXPECT_EQ(count("MemberInformation"), 0);
}

} // namespace
