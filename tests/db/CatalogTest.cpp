// The catalog: tables and columns read from the database as values, tables
// made and columns added from typed descriptions, names quoted in this one
// place and compared as the database compares them.

#include "db/Catalog.h"
#include "db/Connection.h"
#include "db/DateTime.h"
#include "db/Error.h"
#include "db/Recordset.h"
#include "db/Sql.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/TestDatabase.h"

#include <QDateTime>
#include <QStringList>
#include <gtest/gtest.h>

namespace {

using db::ColumnDescription;
using db::FieldType;
using db::TableDescription;
using testing_support::DbTest;

// Opens a fresh connection on the fixture's database before each test. Catalog objects are built
// over it inside each test.
class CatalogTest : public DbTest {
protected:
    void SetUp() override { connection.open(env.databasePath()); }

    // A record table as the layout's tabs have them: a counter key, the
    // record it belongs to, the day it was added and one text per field.
    static TableDescription recordTable(const QString& caption, const QStringList& fields)
    {
        // Only blanks are removed from the caption to form the key and date names, so "Medical
        // History" gives MedicalHistoryId and MedicalHistoryDate. Any other character in the
        // caption stays in those column names.
        QString k = caption;
        k.remove(QLatin1Char(' '));
        // A ColumnDescription is name, type, default text and required. The three fixed columns
        // come first, so caller fields start at index 3.
        TableDescription t{caption,
                           {{k + QStringLiteral("Id"), FieldType::Counter, {}, false},
                            {QStringLiteral("PersonalInformationId"), FieldType::Integer, {}, false},
                            {k + QStringLiteral("Date"), FieldType::DateTime, QStringLiteral("Date$()"), false}}};
        // Fields are optional text columns with no default, appended in the order given.
        for (const QString& f : fields) t.columns.push_back({f, FieldType::Text, {}, false});
        return t;
    }

    // Column names in declared order, so a whole layout can be compared in one check.
    static QStringList names(const TableDescription& t)
    {
        QStringList out;
        for (const ColumnDescription& c : t.columns) out << c.name;
        return out;
    }

    // Passes only if body throws a db::Error whose message contains part. Returning normally is
    // recorded as a failure. Other exception types are not caught here.
    void expectRefused(const std::function<void()>& body, const QString& part)
    {
        try {
            body();
            ADD_FAILURE() << "not refused";
        } catch (const db::Error& e) {
            EXPECT_TRUE(e.message().contains(part)) << e.message().toStdString();
        }
    }

    db::Connection connection;
};

TEST_F(CatalogTest, ARecordTableIsMadeAsDescribedAndReadBackAsValues)
{
    db::Catalog catalog(connection);
    catalog.createTable(recordTable(QStringLiteral("Medical History"), {QStringLiteral("Blood Type"), QStringLiteral("No")}));

    // Looking the table up with different letter case still finds it, and read->name gives the
    // name as it was created.
    const std::optional<TableDescription> read = catalog.table(QStringLiteral("MEDICAL history"));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->name, QStringLiteral("Medical History"));
    EXPECT_EQ(names(*read), (QStringList{"MedicalHistoryId", "PersonalInformationId", "MedicalHistoryDate", "Blood Type", "No"}));
    // Expected kinds in column order. The three fixed columns read back as Counter, Integer and
    // DateTime.
    const FieldType types[] = {FieldType::Counter, FieldType::Integer, FieldType::DateTime, FieldType::Text, FieldType::Text};
    for (size_t i = 0; i < read->columns.size(); ++i) EXPECT_EQ(read->columns[i].type, types[i]) << i;
    // Column lookup also ignores case, and the default comes back exactly as the description gave
    // it.
    EXPECT_EQ(read->column(QStringLiteral("medicalhistorydate"))->defaultValue, QStringLiteral("Date$()"));
    EXPECT_FALSE(read->column(QStringLiteral("Blood Type"))->required);
    // column returns nullptr for a name the table lacks.
    EXPECT_EQ(read->column(QStringLiteral("Phone")), nullptr);

    // The record windows' own texts find it; the database fills key and day.
    const QDate today = QDate::currentDate();
    // The key and the date are left out so the counter and the column default fill them.
    env.exec("INSERT INTO [Medical History] (PersonalInformationId, [Blood Type], No) VALUES (7, 'A+', 'x')");
    // openRecordset takes the record windows' bracket-quoted JetSql text, unlike query, which
    // takes SQLite's own dialect.
    db::Recordset rs = connection.openRecordset(db::JetSql(QStringLiteral("select * from [Medical History] where PersonalInformationId=7")));
    ASSERT_FALSE(rs.eof());
    EXPECT_EQ(rs.value(QStringLiteral("MedicalHistoryId")), QVariant(qint64(1)));
    const QDateTime added = rs.value(QStringLiteral("MedicalHistoryDate")).toDateTime();
    EXPECT_TRUE(added.date() == today || added.date() == today.addDays(1));
    // The default gives a day with no time, so the time part is midnight.
    EXPECT_EQ(added.time(), QTime(0, 0));
    // The column named "No" is found by text() through its lower-case spelling.
    EXPECT_EQ(rs.text(QStringLiteral("no")), QStringLiteral("x"));
    // A counter key never comes back after its row is deleted.
    env.exec("delete * from [Medical History]");
    env.exec("INSERT INTO [Medical History] (PersonalInformationId) VALUES (8)");
    EXPECT_EQ(env.scalar("select MedicalHistoryId from [Medical History]"), QVariant(qint64(2)));
}

TEST_F(CatalogTest, ListsTheTablesAndDescribesEveryKindOfColumn)
{
    db::Catalog catalog(connection);
    // A view over MemberInformation checks that tables() and table() leave views out.
    connection.run(QStringLiteral("CREATE VIEW Members AS SELECT * FROM MemberInformation"));
    QStringList tables;
    for (const TableDescription& t : catalog.tables()) tables << t.name;
    EXPECT_TRUE(tables.contains(QStringLiteral("Personal Information")));
    EXPECT_FALSE(tables.contains(QStringLiteral("Members"))) << "a view";
    // SQLite's own sequence table is not listed as a table either.
    EXPECT_FALSE(tables.contains(QStringLiteral("sqlite_sequence")));
    EXPECT_FALSE(catalog.table(QStringLiteral("Members")));
    EXPECT_FALSE(catalog.table(QStringLiteral("No Such Table")));

    // Columns of the seeded MemberInformation table, with the kind each is expected to read back
    // as.
    const std::pair<const char*, FieldType> columns[] = {
        {"MemberId", FieldType::Counter},      {"LastName", FieldType::Text},
        {"MemberTypeId", FieldType::Integer},  {"Active", FieldType::YesNo},
    };
    const std::optional<TableDescription> members = catalog.table(QStringLiteral("memberinformation"));
    ASSERT_TRUE(members);
    for (const auto& [name, type] : columns) EXPECT_EQ(members->column(QString::fromUtf8(name))->type, type) << name;
    EXPECT_TRUE(members->column(QStringLiteral("Active"))->required);
    // The default for Active is given back as its text, "1".
    EXPECT_EQ(members->column(QStringLiteral("Active"))->defaultValue, QStringLiteral("1"));
    // The seeded Contributions and Attachments tables supply the Currency, Binary and "Now()"
    // default cases.
    EXPECT_EQ(catalog.table(QStringLiteral("Contributions"))->column(QStringLiteral("ContributionAmount"))->type,
              FieldType::Currency);
    EXPECT_EQ(catalog.table(QStringLiteral("Contributions"))->column(QStringLiteral("ContributionDate"))->defaultValue,
              QStringLiteral("Now()"));
    EXPECT_EQ(catalog.table(QStringLiteral("Attachments"))->column(QStringLiteral("Attachments"))->type, FieldType::Binary);
    // A table without a counter key has none.
    EXPECT_EQ(catalog.table(QStringLiteral("FieldInfo"))->column(QStringLiteral("TabId"))->type, FieldType::Integer);
}

TEST_F(CatalogTest, ColumnsAreAddedToATableThatExists)
{
    db::Catalog catalog(connection);
    catalog.createTable(recordTable(QStringLiteral("Contacts"), {QStringLiteral("Phone"), QStringLiteral("Fax")}));
    // This row exists before the column is added, so its new column starts out NULL.
    env.exec("INSERT INTO Contacts (PersonalInformationId, Phone) VALUES (1, '555')");
    // The table name is given in lower case and still finds Contacts.
    catalog.addColumn(QStringLiteral("contacts"), {QStringLiteral("Mobile"), FieldType::Text, {}, false});
    const std::optional<TableDescription> t = catalog.table(QStringLiteral("Contacts"));
    // The added column goes after every existing one.
    EXPECT_EQ(names(*t), (QStringList{"ContactsId", "PersonalInformationId", "ContactsDate", "Phone", "Fax", "Mobile"}));
    // coalesce turns the old row's NULL Mobile into "none", giving "555/none".
    EXPECT_EQ(env.scalar("select Phone || '/' || coalesce(Mobile, 'none') from Contacts"), QVariant("555/none"));
    // The database's own connection and any other see the new column at once.
    db::Recordset rs = connection.openRecordset(db::JetSql(QStringLiteral("select * from Contacts")));
    rs.setValue(QStringLiteral("Mobile"), QStringLiteral("666"));
    rs.update();
    EXPECT_EQ(env.scalar("select Mobile from Contacts"), QVariant("666"));
}

TEST_F(CatalogTest, NamesTheDatabaseWouldRefuseAreRefusedWithAMessage)
{
    db::Catalog catalog(connection);
    catalog.createTable(recordTable(QStringLiteral("Contacts"), {QStringLiteral("Phone")}));
    // A view holds the name "Old Contacts", so a new table may not take a view's name either.
    connection.run(QStringLiteral("CREATE VIEW \"Old Contacts\" AS SELECT * FROM Contacts"));
    // The word that every name-clash message must contain.
    const QString taken = QStringLiteral("already");
    // Taken: names compare without regard to case, as the database compares them.
    expectRefused([&] { catalog.createTable(recordTable(QStringLiteral("CONTACTS"), {})); }, taken);
    expectRefused([&] { catalog.createTable(recordTable(QStringLiteral("old contacts"), {})); }, taken);
    expectRefused([&] { catalog.createTable(recordTable(QStringLiteral("MemberInformation"), {})); }, taken);
    // Column clashes with Phone and with the ContactsId key, each spelt in another case.
    expectRefused([&] { catalog.addColumn(QStringLiteral("Contacts"), {QStringLiteral("phone"), FieldType::Text, {}, false}); }, taken);
    expectRefused([&] { catalog.addColumn(QStringLiteral("Contacts"), {QStringLiteral("CONTACTSID"), FieldType::Text, {}, false}); }, taken);
    // The field PersonalInformationID repeats a fixed column in another case inside one
    // description, so it is refused as "twice".
    expectRefused([&] { catalog.createTable(recordTable(QStringLiteral("Visits"), {QStringLiteral("PersonalInformationID")})); },
                  QStringLiteral("twice"));
    // Names the database keeps for itself.
    for (const char* reserved : {"sqlite_stat1", "SQLITE_mine", "sqlite_sequence"}) {
        SCOPED_TRACE(reserved);
        // Names beginning sqlite_ in any letter case are refused as "reserved". This holds even
        // for sqlite_sequence, which already exists.
        expectRefused([&] { catalog.createTable(recordTable(QString::fromUtf8(reserved), {})); }, QStringLiteral("reserved"));
    }
    // An empty table name and an empty column name are both refused with a message mentioning
    // "name".
    expectRefused([&] { catalog.createTable({QString(), {{QStringLiteral("a"), FieldType::Text, {}, false}}}); }, QStringLiteral("name"));
    expectRefused([&] { catalog.addColumn(QStringLiteral("Contacts"), {QString(), FieldType::Text, {}, false}); }, QStringLiteral("name"));
    // Adding to a table that does not exist names that table in the message.
    expectRefused([&] { catalog.addColumn(QStringLiteral("Nowhere"), {QStringLiteral("x"), FieldType::Text, {}, false}); },
                  QStringLiteral("Nowhere"));
    // A counter column cannot be added to a table that already exists.
    expectRefused([&] { catalog.addColumn(QStringLiteral("Contacts"), {QStringLiteral("Key"), FieldType::Counter, {}, false}); },
                  QStringLiteral("counter"));
    // Nothing of the refused tables was made.
    QStringList tables;
    for (const TableDescription& t : catalog.tables()) tables << t.name;
    EXPECT_FALSE(tables.contains(QStringLiteral("Visits")));
    EXPECT_EQ(names(*catalog.table(QStringLiteral("Contacts"))),
              (QStringList{"ContactsId", "PersonalInformationId", "ContactsDate", "Phone"}));
}

TEST_F(CatalogTest, NamesTheDatabaseTellsApartAreTablesAndColumnsOfTheirOwn)
{
    // The database folds the letters A to Z and nothing else: a trailing
    // blank, an accented capital or the long s make another name.
    struct Case {
        const char* a;
        const char* b;
        bool same;
    };
    // Only ASCII letter case is folded: "sqlite_x" and "SQLITE_X" match. A precomposed and a
    // decomposed accented letter differ, and so does a name with a soft hyphen inside it.
    const Case cases[] = {
        {"Contacts", "CONTACTS", true},   {"Contacts", "Contacts ", false}, {"Contacts", " Contacts", false},
        {"Security", "\u017Fecurity", false}, {"Zo\u00EB", "ZO\u00CB", false}, {"Caf\u00E9", "Cafe\u0301", false},
        {"No\u00ADtes", "Notes", false},  {"sqlite_x", "SQLITE_X", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " / " + c.b);
        EXPECT_EQ(db::sameIdentifier(QString::fromUtf8(c.a), QString::fromUtf8(c.b)), c.same);
    }
    // A name is reserved when it starts with "sqlite_" under ASCII case folding. A long s, a
    // leading blank, or "sqlite" without the underscore does not make it reserved.
    const struct {
        const char* name;
        bool reserved;
    } prefixes[] = {{"sqlite_x", true}, {"SQLite_Notes", true}, {"\u017Fqlite_notes", false}, {" sqlite_notes", false},
                    {"sqlite", false}};
    for (const auto& n : prefixes) {
        SCOPED_TRACE(n.name);
        EXPECT_EQ(db::reservedIdentifier(QString::fromUtf8(n.name)), n.reserved);
    }

    // Each is made beside the other, as the database makes it.
    db::Catalog catalog(connection);
    // Names that differ by the rule above are each created as separate tables, and each reads back
    // exactly as written. The long-s "sqlite" name is allowed because it is not reserved.
    for (const char* name : {"Contacts", "Contacts ", "\u017Fecurity", "\u017Fqlite_notes", "Zo\u00EB", "ZO\u00CB"}) {
        SCOPED_TRACE(name);
        EXPECT_NO_THROW(catalog.createTable(recordTable(QString::fromUtf8(name), {QStringLiteral("Phone")})));
        ASSERT_TRUE(catalog.table(QString::fromUtf8(name)));
        EXPECT_EQ(catalog.table(QString::fromUtf8(name))->name, QString::fromUtf8(name));
    }
    // "Phone " with a trailing blank becomes a column beside Phone.
    catalog.addColumn(QStringLiteral("Contacts"), {QStringLiteral("Phone "), FieldType::Text, {}, false});
    EXPECT_EQ(names(*catalog.table(QStringLiteral("Contacts"))),
              (QStringList{"ContactsId", "PersonalInformationId", "ContactsDate", "Phone", "Phone "}));
}

TEST_F(CatalogTest, AnyTypedNameIsQuotedAsAName)
{
    db::Catalog catalog(connection);
    // Captions full of brackets, quotes, dots, keywords, non-ASCII text and SQL fragments. Each
    // one becomes a table name and also a column in that table.
    const char* const captions[] = {"Tab ]x", "Say \"hi\"", "[Weird]", "a.b", "select", "Yes", "x' or '1'='1", "Ünïcödé 名前",
                                    "drop table MemberInformation; --"};
    // A field name mixing a closing bracket, a double quote and a single quote.
    const QString field = QStringLiteral("Field ]\"'x");
    for (const char* c : captions) {
        const QString caption = QString::fromUtf8(c);
        SCOPED_TRACE(c);
        catalog.createTable(recordTable(caption, {field}));
        catalog.addColumn(caption, {caption, FieldType::Text, {}, false});
        const std::optional<TableDescription> t = catalog.table(caption);
        ASSERT_TRUE(t);
        EXPECT_EQ(t->name, caption);
        // mid(3) skips the three fixed columns, leaving the field and the caption column in the
        // order they were added.
        EXPECT_EQ(names(*t).mid(3), (QStringList{field, caption}));
        // quoteIdentifier builds the names for a statement the test writes itself, while the
        // values go in as bound values.
        connection.run(QStringLiteral("INSERT INTO %1 (PersonalInformationId, %2) VALUES (?, ?)")
                           .arg(db::quoteIdentifier(caption), db::quoteIdentifier(field)),
                       {1, caption});
        EXPECT_EQ(connection.query(QStringLiteral("SELECT * FROM %1").arg(db::quoteIdentifier(caption))).text(field), caption);
    }
    // MemberInformation is still present and still empty, so the "drop table" caption was only
    // ever used as a name.
    EXPECT_EQ(env.scalar("select count(*) from MemberInformation"), QVariant(qint64(0)));
    EXPECT_TRUE(catalog.table(QStringLiteral("MemberInformation")));
}

} // namespace
