// What the database layer logs: a failing statement's text (when asked
// for), never its bound values; rollbacks that fail where no caller hears.

#include "db/Connection.h"
#include "db/Error.h"
#include "db/Log.h"
#include "db/Recordset.h"
#include "db/Sql.h"
#include "tests/support/LogCapture.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/TestDatabase.h"

#include <QStringList>
#include <functional>
#include <optional>
#include <gtest/gtest.h>

namespace {

using testing_support::DbTest;

// Every message logged under corvane.db while it lives, with its level; the
// category's messages on, as QT_LOGGING_RULES="corvane.db=true" turns them on.
class CapturedLog {
public:
    QString text() const { return m_log.of(QStringLiteral("corvane.db")); }

private:
    testing_support::LogCapture m_log{QStringLiteral("corvane.db=true")};
};

class LogTest : public DbTest {
protected:
    void SetUp() override { connection.open(env.databasePath()); }
    db::Connection connection;
};

TEST_F(LogTest, AFailingStatementIsLoggedByItsTextWithoutItsValues)
{
    const QString hash = QStringLiteral("$argon2id$v=19$m=65536,t=2,p=1$c2VjcmV0c2FsdA$notTheRealHashButSecret");
    const QString password = QStringLiteral("Tr0ub4dor&3");
    env.insert(QStringLiteral("Security"), {{"SecurityId", 7}, {"UserName", "zoe"}});
    struct Case {
        const char* what;
        std::function<void()> fail;
        QString logged; // the statement's text as it must appear
    };
    const Case cases[] = {
        {"bound values",
         [&] {
             connection.run(QStringLiteral("INSERT INTO Security (SecurityId, UserName, UserPassword) VALUES (?, ?, ?)"),
                            {7, password, hash});
         },
         QStringLiteral("INSERT INTO Security (SecurityId, UserName, UserPassword) VALUES (?, ?, ?)")},
        {"a recordset's new row",
         [&] {
             db::Recordset rs = connection.openRecordset(db::JetSql(QStringLiteral("select * from Security")));
             rs.addNew();
             rs.setValue(QStringLiteral("SecurityId"), 7);
             rs.setValue(QStringLiteral("UserName"), password);
             rs.setValue(QStringLiteral("UserPassword"), hash);
             rs.update();
         },
         QStringLiteral("INSERT INTO \"Security\" (\"SecurityId\", \"UserName\", \"UserPassword\") VALUES (?, ?, ?)")},
        {"a statement that is refused before it runs",
         [&] { connection.query(QStringLiteral("SELECT * FROM Security WHERE UserNam = ?"), {password}); },
         QStringLiteral("SELECT * FROM Security WHERE UserNam = ?")},
        {"the program's statement text",
         [&] { connection.execute(db::JetSql(QStringLiteral("delete * from NoSuchTable where Id = 3"))); },
         QStringLiteral("delete from NoSuchTable where Id = 3")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CapturedLog log;
        QString shown;
        try {
            c.fail();
            ADD_FAILURE() << "ran";
        } catch (const db::Error& e) {
            shown = e.message();
        }
        EXPECT_TRUE(log.text().contains(QStringLiteral("debug: ")));
        EXPECT_TRUE(log.text().contains(c.logged)) << log.text().toStdString();
        // With why it failed, as the user is told.
        EXPECT_TRUE(log.text().contains(shown)) << log.text().toStdString();
        EXPECT_FALSE(log.text().contains(password)) << log.text().toStdString();
        EXPECT_FALSE(log.text().contains(QStringLiteral("notTheRealHash"))) << log.text().toStdString();
    }
    // Nothing is logged unless asked for.
    QLoggingCategory::setFilterRules(QString());
    EXPECT_FALSE(lcDb().isDebugEnabled());
    EXPECT_TRUE(lcDb().isWarningEnabled());
}

// A rollback that fails in a guard's destructor cannot be thrown: it is
// logged as a warning, in a transaction and in a savepoint alike.
TEST_F(LogTest, ARollbackThatFailsIsLogged)
{
    const struct {
        const char* what;
        const char* endedMeanwhile; // what ended the guard's transaction or savepoint behind its back
        int depth;
    } cases[] = {
        {"transaction", "ROLLBACK", 1},
        {"savepoint", "RELEASE corvane_scope_1", 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CapturedLog log;
        {
            db::Transaction outer(connection);
            {
                std::optional<db::Transaction> inner;
                if (c.depth == 2) inner.emplace(connection);
                connection.run(QString::fromUtf8(c.endedMeanwhile));
            }
            if (c.depth == 2) outer.commit();
        }
        EXPECT_TRUE(log.text().contains(QStringLiteral("warning: "))) << log.text().toStdString();
        EXPECT_TRUE(log.text().contains(QStringLiteral("ROLLBACK"))) << log.text().toStdString();
        // The connection goes on working.
        EXPECT_FALSE(connection.inTransaction());
        EXPECT_EQ(connection.run(QStringLiteral("UPDATE NodeInformation SET NodeActive = 1 WHERE NodeName = 'A'")), 1);
    }
}

} // namespace
