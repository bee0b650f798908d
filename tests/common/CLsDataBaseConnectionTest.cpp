// The data-access class: one recordset per open connection, closed with it.

#include "common/CLsDataBaseConnection.h"
#include "db/Error.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/TestEnv.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <gtest/gtest.h>

namespace {

using testing_support::EnvTest;

// The query every letter test reads: the fixture's NodeInformation rows, named A to Z, of which
// only rows with NodeActive = 1 come back.
const QString kLetters = QStringLiteral("select * from NodeInformation Where NodeActive = 1");

// Collects NodeName from the recordset's current row to its end, advancing the recordset it is
// given.
QStringList names(db::Recordset rs)
{
    QStringList out;
    for (; !rs.eof(); rs.moveNext()) out << rs.text(QStringLiteral("NodeName"));
    return out;
}

// The single letters A to Z in order, leaving out each letter found in `without`; alphabet("CKQ")
// gives 23 letters, A, B, D and so on, without C, K or Q.
QStringList alphabet(const QString& without = QString())
{
    QStringList out;
    for (char l = 'A'; l <= 'Z'; ++l)
        if (!without.contains(QLatin1Char(l))) out << QString(QLatin1Char(l));
    return out;
}

class CLsDataBaseConnectionTest : public EnvTest {};

TEST_F(CLsDataBaseConnectionTest, OneRecordsetBetweenTwoCloses)
{
    CLsDataBaseConnection connection;
    // With every letter active, the query yields all 26 rows.
    db::Recordset first = connection.CreateRecordset(db::JetSql(kLetters));
    EXPECT_EQ(first.recordCount(), 26);
    // A second one while the connection is open is refused; the first stays.
    EXPECT_THROW(connection.CreateRecordset(db::JetSql(kLetters)), db::Error);
    EXPECT_TRUE(first.isOpen());
    EXPECT_EQ(first.text(QStringLiteral("NodeName")), QStringLiteral("A"));

    // After DbClose the same instance may open a new recordset.
    connection.DbClose();
    db::Recordset second = connection.CreateRecordset(db::JetSql(QStringLiteral("select * from MemberType")));
    EXPECT_TRUE(second.isOpen());
    EXPECT_FALSE(second.eof());
    connection.DbClose();

    // The explorers count every letter on one instance, closing after each.
    CLsDataBaseConnection counts;
    // One instance is reused: each pass opens, counts and closes before the next CreateRecordset,
    // which would be refused otherwise; no active member's LastName is expected to contain any
    // letter.
    for (const QString& letter : alphabet()) {
        db::Recordset rs = counts.CreateRecordset(db::JetSql(
            QStringLiteral("select * from [MemberInformation] Where [LastName] like '%1%' and Active = yes").arg(letter)));
        EXPECT_EQ(rs.recordCount(), 0);
        counts.DbClose();
    }
}

TEST_F(CLsDataBaseConnectionTest, ClosingClosesTheRecordsetsObtainedBefore)
{
    CLsDataBaseConnection connection;
    db::Recordset read = connection.CreateRecordset(db::JetSql(kLetters));
    ASSERT_FALSE(read.eof());
    connection.DbClose();
    db::Recordset unread = connection.CreateRecordset(db::JetSql(kLetters));
    connection.DbClose();
    // Both the recordset read from and the one never read are closed by DbClose, so every access
    // to either throws db::Error.
    for (db::Recordset* rs : {&read, &unread}) {
        EXPECT_FALSE(rs->isOpen());
        EXPECT_THROW(rs->eof(), db::Error);
        EXPECT_THROW(rs->moveNext(), db::Error);
        EXPECT_THROW(rs->recordCount(), db::Error);
        EXPECT_THROW(rs->value(QStringLiteral("NodeName")), db::Error);
    }
    // Closing a closed connection is refused.
    EXPECT_THROW(connection.DbClose(), db::Error);
    // A recordset outlives an instance released without DbClose.
    db::Recordset kept;
    {
        CLsDataBaseConnection local;
        // `kept` is filled inside the scope and read only after `local` is destroyed.
        kept = local.CreateRecordset(db::JetSql(kLetters));
    }
    EXPECT_EQ(names(kept), alphabet());
}

TEST_F(CLsDataBaseConnectionTest, AnEmptyResultIsAtItsEndAtOnce)
{
    CLsDataBaseConnection connection;
    db::Recordset rs = connection.CreateRecordset(db::JetSql(QStringLiteral("select * from MemberInformation where LastName like 'Q%'")));
    // With no rows, eof and bof are both true at once, and moving or reading a field throws.
    EXPECT_TRUE(rs.eof());
    EXPECT_TRUE(rs.bof());
    EXPECT_EQ(rs.recordCount(), 0);
    EXPECT_THROW(rs.moveNext(), db::Error);
    EXPECT_THROW(rs.value(QStringLiteral("LastName")), db::Error);
    connection.DbClose();
}

TEST_F(CLsDataBaseConnectionTest, OnlyActiveLettersComeBackInTableOrder)
{
    {
        CLsDataBaseConnection connection;
        EXPECT_EQ(names(connection.CreateRecordset(db::JetSql(kLetters))), alphabet());
        connection.DbClose();
    }
    // Only NodeActive = 1 counts: 0, NULL and 2 all drop out, so C, K and Q are expected to
    // vanish.
    env.exec("UPDATE NodeInformation SET NodeActive = 0 WHERE NodeName = 'C'");
    env.exec("UPDATE NodeInformation SET NodeActive = NULL WHERE NodeName = 'K'");
    env.exec("UPDATE NodeInformation SET NodeActive = 2 WHERE NodeName = 'Q'");
    // A row changed later keeps its place in the table.
    env.exec("UPDATE NodeInformation SET NodeName = 'Mc' WHERE NodeName = 'M'");
    CLsDataBaseConnection connection;
    QStringList expected = alphabet(QStringLiteral("CKQ"));
    // Mc takes M's place in the expected list, so the order follows the table and not the names.
    expected.replace(expected.indexOf(QStringLiteral("M")), QStringLiteral("Mc"));
    EXPECT_EQ(names(connection.CreateRecordset(db::JetSql(kLetters))), expected);
    connection.DbClose();
}

TEST_F(CLsDataBaseConnectionTest, FailuresReachTheCaller)
{
    {
        CLsDataBaseConnection connection;
        // An unknown table makes CreateRecordset throw rather than hand back a recordset.
        EXPECT_THROW(connection.CreateRecordset(db::JetSql(QStringLiteral("select * from NoSuchTable"))), db::Error);
    }
    // Once the database file is moved away, opening must fail with an error that names the missing
    // path in native separators, and the file must not be created again.
    QFile::rename(env.databasePath(), env.path(QStringLiteral("moved.mdb")));
    CLsDataBaseConnection connection;
    try {
        connection.CreateRecordset(db::JetSql(kLetters));
        ADD_FAILURE() << "opened";
    } catch (const db::Error& e) {
        EXPECT_TRUE(e.message().contains(QDir::toNativeSeparators(env.databasePath()))) << e.message().toStdString();
    }
    EXPECT_FALSE(QFile::exists(env.databasePath())); // not made anew
}

} // namespace
