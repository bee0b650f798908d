// A recordset on no database: fields appended, rows added, then read and
// walked like the rows of any other recordset (the content scan returns one).

#include "db/Connection.h"
#include "db/DateTime.h"
#include "db/Error.h"
#include "db/Recordset.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/TestDatabase.h"

#include <QDateTime>
#include <QStringList>
#include <gtest/gtest.h>

namespace {

using db::FieldType;

// The result set of a content scan: one row per file found.
db::Recordset scanResult()
{
    // The three fields must be appended before any row is added, since appending after a row
    // throws (checked below); addFound and rows look values up by these names.
    db::Recordset rs = db::Recordset::inMemory();
    rs.appendField(QStringLiteral("DocumentId"), FieldType::Integer);
    rs.appendField(QStringLiteral("DocumentName"), FieldType::Text);
    rs.appendField(QStringLiteral("Version"), FieldType::Integer);
    return rs;
}

// addNew starts a row and update stores it; the recordset then stands on the stored row, which is
// what lets a test read back what it just added.
void addFound(db::Recordset& rs, const QVariant& id, const QVariant& name, const QVariant& version)
{
    rs.addNew();
    rs.setValue(QStringLiteral("DocumentId"), id);
    rs.setValue(QStringLiteral("DocumentName"), name);
    rs.setValue(QStringLiteral("Version"), version);
    rs.update();
}

// Walks from moveFirst to eof, so it always leaves the recordset at eof. The names are written in
// other cases ("documentname", "VERSION") because lookups ignore case. A null value reads as empty
// text, e.g. "7|Größe 'x'.pdf |".
QStringList rows(db::Recordset& rs)
{
    QStringList out;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext())
        out << rs.text(QStringLiteral("DocumentId")) + QLatin1Char('|') + rs.text(QStringLiteral("documentname"))
                   + QLatin1Char('|') + rs.text(QStringLiteral("VERSION"));
    return out;
}

TEST(InMemoryRecordset, RowsAddedAreReadInTheirOrder)
{
    db::Recordset rs = scanResult();
    EXPECT_TRUE(rs.isOpen());
    EXPECT_TRUE(rs.eof());
    EXPECT_EQ(rs.recordCount(), 0);
    EXPECT_EQ(rs.fieldCount(), 3);
    EXPECT_EQ(rs.fieldName(1), QStringLiteral("DocumentName"));

    // The id is a qint64 and the version a plain int; both come back as qint64 from the Integer
    // fields.
    addFound(rs, qint64(12), QStringLiteral("report.doc"), 2);
    EXPECT_EQ(rs.value(QStringLiteral("DocumentName")), QVariant(QStringLiteral("report.doc"))); // stands on the new row
    addFound(rs, 7, QStringLiteral("Größe 'x'.pdf "), QVariant());
    // The id is given as the text "40000"; the Integer field turns it into qint64 40000, as the
    // read after moveLast shows, while the empty name lists as "".
    addFound(rs, QStringLiteral("40000"), QString(), 1);
    EXPECT_EQ(rs.text(QStringLiteral("DocumentId")), QStringLiteral("40000"));
    EXPECT_EQ(rs.recordCount(), 3);
    EXPECT_EQ(rows(rs), (QStringList{"12|report.doc|2", "7|Größe 'x'.pdf |", "40000||1"}));

    // rows() left the recordset at eof, so it must be moved back before values can be read.
    rs.moveFirst();
    EXPECT_TRUE(rs.bof() == false);
    EXPECT_EQ(rs.value(0), QVariant(qint64(12)));
    rs.moveNext();
    EXPECT_TRUE(rs.isNull(QStringLiteral("Version")));
    rs.moveLast();
    EXPECT_EQ(rs.value(QStringLiteral("DocumentId")), QVariant(qint64(40000)));
    rs.movePrevious();
    EXPECT_EQ(rs.value(QStringLiteral("DocumentId")), QVariant(qint64(7)));
    // Copies share the rows.
    db::Recordset copy = rs;
    // Moving the copy also moves rs, which then reads 12: the copy shares the current row as well
    // as the rows.
    copy.moveFirst();
    EXPECT_EQ(rs.value(QStringLiteral("DocumentId")), QVariant(qint64(12)));
    // Closing one copy closes the other, and reading a closed recordset throws db::Error.
    rs.close();
    EXPECT_FALSE(copy.isOpen());
    EXPECT_THROW(copy.value(0), db::Error);
}

TEST(InMemoryRecordset, ValuesAreConvertedAsFieldsOfTheDatabaseConvertThem)
{
    db::Recordset rs = db::Recordset::inMemory();
    rs.appendField(QStringLiteral("When"), FieldType::DateTime);
    rs.appendField(QStringLiteral("Done"), FieldType::YesNo);
    rs.appendField(QStringLiteral("Amount"), FieldType::Currency);
    rs.appendField(QStringLiteral("Bytes"), FieldType::Binary);
    rs.addNew();
    // The text is read as month/day/year with a 12-hour clock: "9:05 PM" becomes 21:05 on 14
    // December 2026.
    rs.setValue(QStringLiteral("When"), QStringLiteral("12/14/2026 9:05 PM"));
    rs.setValue(QStringLiteral("Done"), true);
    // A Currency field turns the text "12.50" into the double 12.5.
    rs.setValue(QStringLiteral("Amount"), QStringLiteral("12.50"));
    rs.setValue(QStringLiteral("Bytes"), QByteArray("\0\1\2", 3));
    rs.update();
    EXPECT_EQ(rs.value(QStringLiteral("When")), QVariant(QDateTime(QDate(2026, 12, 14), QTime(21, 5))));
    EXPECT_EQ(rs.value(QStringLiteral("Done")), QVariant(true));
    EXPECT_EQ(rs.value(QStringLiteral("Amount")), QVariant(12.5));
    EXPECT_EQ(rs.value(QStringLiteral("Bytes")), QVariant(QByteArray("\0\1\2", 3)));
    EXPECT_EQ(rs.actualSize(QStringLiteral("Bytes")), 3);
    // Asks for 5 bytes from offset 1 of a 3-byte value and gets only the 2 that remain.
    EXPECT_EQ(rs.getChunk(QStringLiteral("Bytes"), 1, 5), QByteArray("\1\2", 2));

    // A value that does not fit is refused and the row stays as it was.
    rs.addNew();
    // The refused value throws InputError; cancelUpdate drops the unfinished row, so one row
    // remains.
    EXPECT_THROW(rs.setValue(QStringLiteral("When"), QStringLiteral("tomorrow")), db::InputError);
    rs.cancelUpdate();
    EXPECT_EQ(rs.recordCount(), 1);
}

TEST(InMemoryRecordset, RowsAreChangedAndDeletedInMemory)
{
    db::Recordset rs = scanResult();
    // Rows with ids 1 to 4, each at version 1.
    for (int i = 1; i <= 4; ++i) addFound(rs, i, QStringLiteral("f%1").arg(i), 1);
    rs.moveFirst();
    rs.moveNext();
    rs.setValue(QStringLiteral("Version"), 5);
    rs.update();
    rs.moveNext();
    // After the third row is deleted the recordset stands on no row, so reading throws until it
    // moves; moveNext then lands on f4.
    rs.deleteCurrent();
    EXPECT_THROW(rs.value(0), db::Error);
    rs.moveNext();
    EXPECT_EQ(rs.text(QStringLiteral("DocumentName")), QStringLiteral("f4"));
    EXPECT_EQ(rs.recordCount(), 3);
    EXPECT_EQ(rows(rs), (QStringList{"1|f1|1", "2|f2|5", "4|f4|1"}));
}

TEST(InMemoryRecordset, FieldsComeFirstAndOnlyOnARecordsetOfItsOwn)
{
    db::Recordset rs = scanResult();
    // "documentid" clashes with "DocumentId" because field names are compared ignoring case.
    EXPECT_THROW(rs.appendField(QStringLiteral("documentid"), FieldType::Text), db::Error); // the name is taken
    EXPECT_THROW(rs.setValue(QStringLiteral("Nothing"), 1), db::Error);
    addFound(rs, 1, QStringLiteral("a"), 1);
    EXPECT_THROW(rs.appendField(QStringLiteral("Late"), FieldType::Text), db::Error);
    EXPECT_EQ(rs.fieldCount(), 3);

    testing_support::TestDatabase env;
    db::Connection connection;
    connection.open(env.databasePath());
    // A recordset opened on a stored table cannot take extra fields.
    db::Recordset stored = connection.openRecordset(db::JetSql(QStringLiteral("select * from MemberType")));
    EXPECT_THROW(stored.appendField(QStringLiteral("Extra"), FieldType::Text), db::Error);
}

} // namespace
