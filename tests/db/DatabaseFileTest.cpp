// The database file: made from the schema script without ever replacing a
// file, refused with a plain message when it is not a database, one file with
// nothing left beside it, and the rows it ships with.

#include "db/Connection.h"
#include "db/Error.h"
#include "db/Recordset.h"
#include "db/Sql.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/TestDatabase.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using testing_support::DbTest;

// Collects one column's text over every row. The recordset lives only for the loop.
QStringList column(db::Connection& c, const QString& sql, const QString& name)
{
    QStringList out;
    for (db::Recordset rs = c.openRecordset(db::JetSql(sql)); !rs.eof(); rs.moveNext()) out << rs.text(name);
    return out;
}

TEST(DatabaseFile, CreatingNeverReplacesAFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Corvane.mdb"));
    // A file that is not a database must make creation fail and keep its bytes.
    testing_support::writeFile(path, "precious, not a database");
    EXPECT_FALSE(db::createDatabase(path, testing_support::schemaScript()));
    EXPECT_EQ(testing_support::readFile(path), QByteArray("precious, not a database"));

    QFile::remove(path);
    // A file at the path plus ".new" is the user's own. Creating must leave it untouched.
    const QString besides = path + QStringLiteral(".new");
    testing_support::writeFile(besides, "a file of the user's");
    ASSERT_TRUE(db::createDatabase(path, testing_support::schemaScript()));
    EXPECT_EQ(testing_support::readFile(besides), QByteArray("a file of the user's"));
    QFile::remove(besides);
    // Creating onto an existing database returns false and changes no byte.
    const QByteArray made = testing_support::readFile(path);
    EXPECT_FALSE(db::createDatabase(path, testing_support::schemaScript()));
    EXPECT_EQ(testing_support::readFile(path), made);

    const QString folder = dir.filePath(QStringLiteral("folder.mdb"));
    // A folder with the database's name is refused, and its contents stay.
    QDir().mkpath(folder + QStringLiteral("/inside"));
    EXPECT_FALSE(db::createDatabase(folder, testing_support::schemaScript()));
    EXPECT_TRUE(QFileInfo(folder + QStringLiteral("/inside")).isDir());

    // A script that fails leaves nothing behind.
    const QString broken = dir.filePath(QStringLiteral("broken.mdb"));
    // The second CREATE repeats table t, so the script throws.
    EXPECT_THROW(db::createDatabase(broken, QStringLiteral("CREATE TABLE t (a); CREATE TABLE t (b);")), db::Error);
    // No broken.mdb or other leftover remains. The ".new" file was removed above.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"Corvane.mdb"});
    const QString nowhere = dir.filePath(QStringLiteral("no folder/Corvane.mdb"));
    try {
        db::createDatabase(nowhere, testing_support::schemaScript());
        ADD_FAILURE() << "created";
    } catch (const db::Error& e) {
        // The message names the path in native separators.
        EXPECT_TRUE(e.message().contains(QDir::toNativeSeparators(nowhere))) << e.message().toStdString();
    }
}

TEST(DatabaseFile, WhatIsNoDatabaseIsRefusedByName)
{
    QTemporaryDir dir;
    // Each case describes what to place at the path, if anything, before trying to open it.
    struct Case {
        const char* name;
        QByteArray content; // empty: see `kind`
        const char* kind;   // "missing", "folder", "empty" or "file"
    };
    const Case cases[] = {
        {"missing.mdb", {}, "missing"},
        {"folder.mdb", {}, "folder"},
        {"empty.mdb", {}, "empty"},
        {"text.mdb", "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=C:\\x\r\nnot a database at all, just text\r\n", "file"},
        {"short.mdb", "SQLite format 3", "file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = dir.filePath(QString::fromUtf8(c.name));
        const QString kind = QString::fromUtf8(c.kind);
        // "missing" places nothing.
        if (kind == QLatin1String("folder")) QDir().mkpath(path);
        if (kind == QLatin1String("empty") || kind == QLatin1String("file")) testing_support::writeFile(path, c.content);
        db::Connection connection;
        try {
            // Either opening or the first read may throw. Both count as refusal.
            connection.open(path);
            connection.openRecordset(db::JetSql(QStringLiteral("select * from NodeInformation"))).eof();
            ADD_FAILURE() << "opened";
        } catch (const db::Error& e) {
            // The refusal names the path in native separators.
            EXPECT_TRUE(e.message().contains(QDir::toNativeSeparators(path))) << e.message().toStdString();
        }
        EXPECT_FALSE(connection.isOpen());
        if (kind == QLatin1String("empty") || kind == QLatin1String("file")) {
            // Refusing leaves the file's bytes as they were.
            EXPECT_EQ(testing_support::readFile(path), c.content); // left as it was
        }
        // A missing path stays missing. Every other path still exists.
        EXPECT_EQ(QFileInfo::exists(path), kind != QLatin1String("missing"));
    }
    // Three files: empty, text and short. The folder is not a file.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 3);
}

class DatabaseFileTest : public DbTest {};

TEST_F(DatabaseFileTest, NothingIsLeftBesideTheFile)
{
    // The folder's files before any work, checked below to be only the database.
    const QStringList before = QDir(env.folder()).entryList(QDir::Files);
    {
        db::Connection a, b;
        a.open(env.databasePath());
        b.open(env.databasePath());
        // A 300000-byte blob written on `a` while `b` is open.
        db::Recordset rs = a.openRecordset(db::JetSql(QStringLiteral("select * from Attachments")));
        rs.addNew();
        rs.setValue(QStringLiteral("Attachments"), QByteArray(300000, 'x'));
        rs.update();
        {
            db::Transaction t(b);
            b.execute(db::JetSql(QStringLiteral("INSERT INTO MemberInformation (LastName) VALUES ('x')")));
            // The failed insert throws. The guard ends uncommitted, undoing 'x'.
            EXPECT_THROW(b.execute(db::JetSql(QStringLiteral("INSERT INTO NoSuchTable VALUES (1)"))), db::Error);
        } // rolled back
        db::Recordset open = b.openRecordset(db::JetSql(QStringLiteral("select * from MemberInformation")));
        EXPECT_TRUE(open.eof());
        // Only `a` is closed; `b` and the recordsets go out of scope unclosed.
        a.close();
        // b and the recordsets go without a close.
    }
    // No journal or other file remains beside the database.
    EXPECT_EQ(QDir(env.folder()).entryList(QDir::Files), before);
    EXPECT_EQ(before, QStringList{"Corvane.mdb"});
}

TEST_F(DatabaseFileTest, PagesAreSixtyFourKilobytes)
{
    EXPECT_EQ(env.scalar("PRAGMA page_size"), QVariant(qint64(65536)));
    EXPECT_EQ(env.scalar("PRAGMA journal_mode"), QVariant("delete"));
}

TEST_F(DatabaseFileTest, ItShipsTheRowsTheProgramNeedsAndNoOthers)
{
    db::Connection c;
    c.open(env.databasePath());
    QStringList letters;
    for (char l = 'A'; l <= 'Z'; ++l) letters << QString(QLatin1Char(l));
    // The active nodes are named A to Z, in that order.
    EXPECT_EQ(column(c, QStringLiteral("select * from NodeInformation Where NodeActive = 1"), QStringLiteral("NodeName")), letters);
    EXPECT_GE(c.openRecordset(db::JetSql(QStringLiteral("select * from MemberType"))).recordCount(), 3);
    EXPECT_GE(c.openRecordset(db::JetSql(QStringLiteral("select * from CategoryInfo Where CategoryActive = Yes"))).recordCount(), 3);
    EXPECT_EQ(column(c, QStringLiteral("select * from TabInfo"), QStringLiteral("TabNam")), QStringList{"Personal Information"});
    // The first tab's fields, each with its label beside its box, one below the other.
    db::Recordset f = c.openRecordset(db::JetSql(QStringLiteral(
        "SELECT FieldInfo.*, TabInfo.TabNam, TabInfo.TabDescription FROM FieldInfo INNER JOIN TabInfo ON "
        "FieldInfo.TabId = TabInfo.TabId where FieldEdit = 1 ORDER BY FieldDisplayOrder")));
    QStringList fields;
    // Starting at -1000 lets any first top above -700 pass the spacing check.
    int lastTop = -1000;
    for (; !f.eof(); f.moveNext()) {
        fields << f.text(QStringLiteral("FieldName"));
        // Each flag records whether that column's text parsed as an integer.
        bool ok[5];
        const int fieldLeft = f.text(QStringLiteral("fieldLeft")).toInt(&ok[0]);
        const int fieldTop = f.text(QStringLiteral("fieldTop")).toInt(&ok[1]);
        const int labelLeft = f.text(QStringLiteral("labelLeft")).toInt(&ok[2]);
        const int labelTop = f.text(QStringLiteral("labelTop")).toInt(&ok[3]);
        const int width = f.text(QStringLiteral("fieldWidth")).toInt(&ok[4]);
        for (bool b : ok) EXPECT_TRUE(b);
        EXPECT_EQ(labelTop, fieldTop);
        // This requires labelLeft + width <= fieldLeft. For example, label at 100 with width 1200
        // needs the box at 1300 or more.
        EXPECT_LT(labelLeft + width, fieldLeft + 1) << "the label overlaps its box";
        // Each field sits more than 300 below the previous one.
        EXPECT_GT(fieldTop, lastTop + 300);
        lastTop = fieldTop;
        EXPECT_FALSE(f.isNull(QStringLiteral("FieldDescription")));
        EXPECT_FALSE(f.isNull(QStringLiteral("TabDescription")));
    }
    EXPECT_EQ(fields, (QStringList{"First Name", "Middle Name", "Last Name"}));
    // These tables ship with no rows.
    for (const char* table : {"MemberInformation", "Security", "[Personal Information]", "Attachments", "EventInformation",
                              "ObjectTbl", "Resources", "ReferenceInfo", "MeetingInfo"}) {
        SCOPED_TRACE(table);
        EXPECT_EQ(c.openRecordset(db::JetSql(QStringLiteral("select * from ") + QLatin1String(table))).recordCount(), 0);
    }
}

TEST_F(DatabaseFileTest, TablesNamedByUsersAreQuotedAsIdentifiers)
{
    db::Connection c;
    c.open(env.databasePath());
    // The names contain brackets, quotes, a dot, keywords and a literal-breaking string, and each
    // must work as a table name.
    const char* const names[] = {"Tab ]x", "Say \"hi\"", "[Weird]", "a.b", "select", "Yes", "x' or '1'='1",
                                 "Medical History"};
    // The field name holds ], " and ', so every quote style is exercised.
    const QString field = QStringLiteral("Field ]\"'x");
    for (const char* n : names) {
        const QString name = QString::fromUtf8(n);
        SCOPED_TRACE(n);
        const QString table = db::quoteIdentifier(name);
        // The key column is named name + "Id" and autoincrements.
        c.execute(db::JetSql(QStringLiteral("CREATE TABLE %1 (%2 INTEGER PRIMARY KEY AUTOINCREMENT, PersonalInformationId INTEGER, %3 TEXT)")
                      .arg(table, db::quoteIdentifier(name + QStringLiteral("Id")), db::quoteIdentifier(field))));
        db::Recordset rs = c.openRecordset(db::JetSql(QStringLiteral("select * from ") + table));
        rs.addNew();
        rs.setValue(QStringLiteral("PersonalInformationId"), 7);
        rs.setValue(field, name);
        rs.updateBatch();
        // The new row's generated key is read back after the insert: 1 in a new table.
        EXPECT_EQ(rs.value(name + QStringLiteral("Id")), QVariant(qint64(1)));
        db::Recordset again = c.openRecordset(db::JetSql(QStringLiteral("select * from %1 where PersonalInformationId=7").arg(table)));
        ASSERT_FALSE(again.eof());
        EXPECT_EQ(again.text(field), name);
        again.setValue(field, QStringLiteral("changed"));
        again.updateBatch();
        EXPECT_EQ(column(c, QStringLiteral("select * from ") + table, field), QStringList{"changed"});
        again.deleteCurrent();
        EXPECT_EQ(c.openRecordset(db::JetSql(QStringLiteral("select * from ") + table)).recordCount(), 0);
    }
    // The stored name is the bare text, with no quoting in it.
    EXPECT_EQ(env.scalar("select count(*) from sqlite_master where type = 'table' and name = 'Tab ]x'"), QVariant(qint64(1)));
}

TEST_F(DatabaseFileTest, AConnectionSeesColumnsAddedByAnother)
{
    db::Connection a, b;
    a.open(env.databasePath());
    b.open(env.databasePath());
    // Checked first on `a`, before `b` adds the column.
    EXPECT_FALSE(a.openRecordset(db::JetSql(QStringLiteral("select * from [Personal Information]"))).hasField(QStringLiteral("Phone")));
    b.execute(db::JetSql(QStringLiteral("ALTER TABLE [Personal Information] ADD COLUMN Phone TEXT")));
    // A recordset opened after the change sees Phone and can write to it.
    db::Recordset rs = a.openRecordset(db::JetSql(QStringLiteral("select * from [Personal Information]")));
    EXPECT_TRUE(rs.hasField(QStringLiteral("Phone")));
    rs.addNew();
    rs.setValue(QStringLiteral("Phone"), QStringLiteral("555"));
    rs.update();
    EXPECT_EQ(env.scalar("select Phone from [Personal Information]"), QVariant("555"));
}

} // namespace
