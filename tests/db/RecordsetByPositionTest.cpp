#include "db/Connection.h"
#include "db/Error.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// A value read by position is the value of that column, also where two
// columns of the result share a name (a join of two tables with the same
// column, or repeated aliases).
TEST(RecordsetByPosition, ReadsTheColumnAtThatPositionEvenWhenNamesRepeat)
{
    QTemporaryDir folder;
    const QString path = QDir(folder.path()).filePath(QStringLiteral("t.mdb"));
    ASSERT_TRUE(db::createDatabase(path, QStringLiteral("CREATE TABLE t (a TEXT); INSERT INTO t VALUES ('x');")));
    db::Connection connection;
    connection.open(path);
    db::Recordset rs = connection.openRecordset(db::JetSql(QStringLiteral("select a, 'second' as A, 3 as b from t")));
    ASSERT_FALSE(rs.eof());
    EXPECT_EQ(rs.value(0).toString(), QStringLiteral("x"));
    EXPECT_EQ(rs.value(1).toString(), QStringLiteral("second"));
    EXPECT_EQ(rs.value(2).toLongLong(), 3);
    EXPECT_EQ(rs.value(QStringLiteral("A")).toString(), QStringLiteral("x")); // by name: the first of that name
    EXPECT_THROW(rs.value(3), db::Error);
    connection.close();
}

} // namespace
