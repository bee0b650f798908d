// Text comes back from the database exactly as it was stored, whatever
// character it starts with: values, names and messages alike.

#include "db/Catalog.h"
#include "db/Connection.h"
#include "db/Error.h"
#include "db/Folding.h"
#include "db/Recordset.h"
#include "db/Sql.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/TestDatabase.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace {

using testing_support::DbTest;

class StoredTextTest : public DbTest {
protected:
    void SetUp() override { connection.open(env.databasePath()); }
    db::Connection connection;
};

// Written as UTF-16 literals and made into texts through QStringView:
// QString::fromUtf8 and QString::fromUtf16 both take a leading U+FEFF for a
// byte-order mark and drop it before the test ever began.
const char16_t* const kTexts[] = {
    u"\uFEFFMesa",          // a byte-order mark before a name
    u"\uFEFF",              // the mark alone
    u"\uFEFF\uFEFFMesa",    // two of them
    u"Me\uFEFFsa",          // inside
    u"Mesa\uFEFF",          // at the end
    u"\uFEFF Arizona ",     // with blanks on both sides
    u"Arizona ",            // a trailing blank
    u"\uFEFFO'Brien \"50%\"", // quotes and a percent sign
    u"\uFEFF\u00c9mile",    // and an accented letter
    u"\u200BZero width",    // other invisible characters
};

QString text(const char16_t* t) { return QStringView(t).toString(); }

TEST_F(StoredTextTest, ValuesComeBackAsStored)
{
    ASSERT_EQ(text(kTexts[0]).size(), 5);
    for (const char16_t* t : kTexts) {
        const QString value = text(t);
        SCOPED_TRACE(value.toStdString());
        connection.run(QStringLiteral("DELETE FROM MemberInformation"));
        // Written through a recordset, a bound value and a statement of the program's texts.
        db::Recordset added = connection.openRecordset(db::JetSql(QStringLiteral("select * from MemberInformation")));
        added.addNew();
        added.setValue(QStringLiteral("LastName"), value);
        added.update();
        EXPECT_EQ(added.value(QStringLiteral("LastName")), QVariant(value)); // as read back after writing
        const qint64 key = added.value(QStringLiteral("MemberId")).toLongLong();
        connection.run(QStringLiteral("UPDATE MemberInformation SET City = ? WHERE MemberId = ?"), {value, key});
        connection.execute(db::JetSql(QStringLiteral("UPDATE MemberInformation SET MemberInformation.State = %1 "
                                                     "WHERE (MemberInformation.MemberId=%2);")
                                          .arg(db::quoteText(value))
                                          .arg(key)));

        // Read as a table's rows, as a query's columns and as an expression.
        db::Recordset rows = connection.openRecordset(db::JetSql(QStringLiteral("select * from MemberInformation")));
        db::Recordset columns = connection.query(QStringLiteral("SELECT LastName, City, State FROM MemberInformation"));
        for (const char* column : {"LastName", "City", "State"}) {
            EXPECT_EQ(rows.value(QLatin1String(column)), QVariant(value)) << column;
            EXPECT_EQ(columns.value(QLatin1String(column)), QVariant(value)) << column;
            EXPECT_EQ(rows.text(QLatin1String(column)), value) << column;
        }
        EXPECT_EQ(connection.query(QStringLiteral("SELECT LastName || '' AS Joined FROM MemberInformation")).value(0),
                  QVariant(value));
        // The folding function gives what the program's folding gives.
        EXPECT_EQ(connection.query(QStringLiteral("SELECT folded(?)"), {value}).value(0), QVariant(db::folded(value)));
        EXPECT_EQ(connection.query(QStringLiteral("SELECT count(*) FROM MemberInformation WHERE folded(City) = ?"),
                                   {db::folded(value)})
                      .value(0),
                  QVariant(qint64(1)));
    }
}

TEST_F(StoredTextTest, NamesAndMessagesComeBackAsStored)
{
    db::Catalog catalog(connection);
    for (const char16_t* t : kTexts) {
        const QString name = text(t);
        SCOPED_TRACE(name.toStdString());
        const QString table = QStringLiteral("T") + name;
        connection.run(QStringLiteral("CREATE TABLE %1 (Id INTEGER PRIMARY KEY, %2 TEXT)")
                           .arg(db::quoteIdentifier(table), db::quoteIdentifier(name)));
        connection.run(QStringLiteral("INSERT INTO %1 (%2) VALUES ('x')")
                           .arg(db::quoteIdentifier(table), db::quoteIdentifier(name)));
        // The catalog reads both names as they were made.
        const std::optional<db::TableDescription> described = catalog.table(table);
        ASSERT_TRUE(described);
        EXPECT_EQ(described->name, table);
        ASSERT_EQ(described->columns.size(), 2u);
        EXPECT_EQ(described->columns[1].name, name);
        // A column's name, in a recordset that can write and in one that cannot.
        db::Recordset rows = connection.query(QStringLiteral("SELECT * FROM %1").arg(db::quoteIdentifier(table)));
        EXPECT_EQ(rows.fieldName(1), name);
        EXPECT_EQ(rows.value(name), QVariant(QStringLiteral("x")));
        rows.setValue(name, QStringLiteral("y"));
        rows.update();
        db::Recordset read = connection.query(QStringLiteral("SELECT %1 FROM %2")
                                                  .arg(db::quoteIdentifier(name), db::quoteIdentifier(table)));
        EXPECT_EQ(read.fieldName(0), name);
        EXPECT_EQ(read.value(name), QVariant(QStringLiteral("y")));
        // The database's message names the missing table as it was written.
        const QString missing = name + QStringLiteral(" missing");
        try {
            connection.query(QStringLiteral("SELECT * FROM %1").arg(db::quoteIdentifier(missing)));
            ADD_FAILURE() << "ran";
        } catch (const db::Error& e) {
            EXPECT_TRUE(e.message().contains(QStringLiteral(": ") + missing)) << e.message().toStdString();
        }
    }
}

} // namespace
