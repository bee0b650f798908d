// Lists ordered by a text column put texts in the order users read them:
// by the form names are filed under letters in (case, accents and leading
// blanks aside), texts of one form by the stored text.

#include "db/Connection.h"
#include "db/Folding.h"
#include "db/Recordset.h"
#include "db/Sql.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/TestDatabase.h"

#include <QRandomGenerator>
#include <QStringList>
#include <algorithm>
#include <gtest/gtest.h>
#include <sqlite3.h>

namespace {

using testing_support::DbTest;

class LetterOrderTest : public DbTest {
protected:
    void SetUp() override { connection.open(env.databasePath()); }

    // The column's values of every row, in the order of the program's
    // statement text, sorted as the explorers sort their lists.
    QVariantList ordered(const QString& table, const QString& column, const QString& direction)
    {
        QVariantList out;
        db::Recordset rs = connection.openRecordset(
            db::JetSql(QStringLiteral("SELECT %1.* FROM %1 ORDER BY %2 %3").arg(table, column, direction)));
        for (; !rs.eof(); rs.moveNext()) out << rs.value(column);
        return out;
    }

    db::Connection connection;
};

// (Through QStringView: QString::fromUtf16 would drop a leading U+FEFF.)
QVariant t(const char16_t* text) { return text ? QVariant(QStringView(text).toString()) : QVariant(); }

struct OrderCase {
    const char* column;    // of MemberInformation
    const char* direction; // ASC or DESC
    std::vector<QVariant> stored;   // in the order of insertion
    std::vector<QVariant> expected; // in the order listed
};

TEST_F(LetterOrderTest, TextsAreListedAsTheyAreFiledUnderLetters)
{
    const OrderCase cases[] = {
        // Accented names among the others, not after Z.
        {"LastName", "ASC", {t(u"Álvarez"), t(u"Arnold"), t(u"Ábrahám"), t(u"Adams"), t(u"Zeller")},
         {t(u"Ábrahám"), t(u"Adams"), t(u"Álvarez"), t(u"Arnold"), t(u"Zeller")}},
        {"LastName", "DESC", {t(u"Smith"), t(u"Sorensen"), t(u"Søren"), t(u"Šťastná")},
         {t(u"Šťastná"), t(u"Sorensen"), t(u"Søren"), t(u"Smith")}},
        // An accent late in a name, and one written as a letter and its mark.
        {"LastName", "ASC", {t(u"Müller"), t(u"Muller"), t(u"Mullen"), t(u"Mülheim")},
         {t(u"Mülheim"), t(u"Mullen"), t(u"Muller"), t(u"Müller")}},
        {"LastName", "ASC", {t(u"Amélie"), t(u"Ame\u0301lie"), t(u"Amelie"), t(u"Amel")},
         {t(u"Amel"), t(u"Amelie"), t(u"Ame\u0301lie"), t(u"Amélie")}},
        // Texts of one form by the stored text, whatever order they were written in.
        {"LastName", "ASC", {t(u"smith"), t(u"Smith"), t(u"SMITH")}, {t(u"SMITH"), t(u"Smith"), t(u"smith")}},
        {"LastName", "DESC", {t(u"SMITH"), t(u"Smith"), t(u"smith")}, {t(u"smith"), t(u"Smith"), t(u"SMITH")}},
        // Leading blanks aside.
        {"LastName", "ASC", {t(u"Baker"), t(u" Adams"), t(u"\tAllen"), t(u"  aaron"), t(u"\u00a0Abel")},
         {t(u"  aaron"), t(u"\u00a0Abel"), t(u" Adams"), t(u"\tAllen"), t(u"Baker")}},
        // Letters spelled out plainly: ß, Æ, Ø.
        {"LastName", "ASC", {t(u"Strauß"), t(u"Straße"), t(u"Strauss"), t(u"Strasse"), t(u"Strat")},
         {t(u"Strasse"), t(u"Straße"), t(u"Strat"), t(u"Strauss"), t(u"Strauß")}},
        {"LastName", "ASC", {t(u"Zulu"), t(u"Øster"), t(u"Æsir"), t(u"Oster"), t(u"Aesop"), t(u"Osborne")},
         {t(u"Æsir"), t(u"Aesop"), t(u"Osborne"), t(u"Oster"), t(u"Øster"), t(u"Zulu")}},
        // Characters that show nothing count for nothing: a soft hyphen, a
        // joiner, a byte order mark in front, a variation selector.
        {"LastName", "ASC", {t(u"Adzic"), t(u"Ad\u00ADler"), t(u"Adams"), t(u"\uFEFFAdkins"), t(u"Ad\u200Dz")},
         {t(u"Adams"), t(u"\uFEFFAdkins"), t(u"Ad\u00ADler"), t(u"Ad\u200Dz"), t(u"Adzic")}},
        {"LastName", "DESC", {t(u"Bo\uFE0Fb"), t(u"Boa"), t(u"Boc")}, {t(u"Boc"), t(u"Bo\uFE0Fb"), t(u"Boa")}},
        // Quotes and blanks inside count as themselves.
        {"LastName", "ASC", {t(u"Obrien"), t(u"O'Brien"), t(u"OBrien"), t(u"O Brien")},
         {t(u"O Brien"), t(u"O'Brien"), t(u"OBrien"), t(u"Obrien")}},
        // Null first, then empty text.
        {"LastName", "ASC", {t(u"b"), t(nullptr), t(u" "), t(u"")}, {t(nullptr), t(u""), t(u" "), t(u"b")}},
        // Digits in a text column keep the order they have as text...
        {"Zip", "ASC", {t(u"9"), t(u"85201"), t(u"10"), t(u"02134"), t(u"10-2"), t(u"100")},
         {t(u"02134"), t(u"10"), t(u"10-2"), t(u"100"), t(u"85201"), t(u"9")}},
        // ...numbers keep theirs...
        {"MemberTypeId", "ASC", {100, 9, -1, 10}, {qint64(-1), qint64(9), qint64(10), qint64(100)}},
        {"MemberTypeId", "DESC", {100, 9, -1, 10}, {qint64(100), qint64(10), qint64(9), qint64(-1)}},
    };
    for (const OrderCase& c : cases) {
        const QString column = QString::fromUtf8(c.column);
        SCOPED_TRACE(column.toStdString() + " " + c.direction);
        connection.run(QStringLiteral("DELETE FROM MemberInformation"));
        for (const QVariant& value : c.stored)
            connection.run(QStringLiteral("INSERT INTO MemberInformation (%1) VALUES (?)").arg(column), {value});
        const QVariantList listed = ordered(QStringLiteral("MemberInformation"), column, QString::fromUtf8(c.direction));
        EXPECT_EQ(listed, QVariantList(c.expected.begin(), c.expected.end()));
    }

    // ...and so do dates, in a date column and written as text.
    connection.run(QStringLiteral("DELETE FROM MeetingInfo"));
    const QDateTime dates[] = {QDateTime(QDate(2024, 12, 1), QTime(9, 0)), QDateTime(QDate(2023, 1, 15), QTime(0, 0)),
                               QDateTime(QDate(2024, 2, 29), QTime(23, 59)), QDateTime(QDate(2024, 12, 1), QTime(8, 30))};
    for (const QDateTime& date : dates)
        connection.run(QStringLiteral("INSERT INTO MeetingInfo (MeetingDate, MeetingSubject) VALUES (?, ?)"),
                       {date, date.toString(Qt::ISODate)});
    QVariantList chronological;
    for (const int i : {1, 2, 3, 0}) chronological << dates[i];
    EXPECT_EQ(ordered(QStringLiteral("MeetingInfo"), QStringLiteral("MeetingDate"), QStringLiteral("ASC")), chronological);
    QVariantList asText;
    for (const int i : {1, 2, 3, 0}) asText << dates[i].toString(Qt::ISODate);
    EXPECT_EQ(ordered(QStringLiteral("MeetingInfo"), QStringLiteral("MeetingSubject"), QStringLiteral("ASC")), asText);
}

// Texts of one form are equal for their own term: the next term decides,
// and the stored texts only break a tie that every term leaves, the first
// term's first.
TEST_F(LetterOrderTest, TextsOfOneFormLeaveTheDecisionToTheNextTerm)
{
    for (const char* const row : {"smith|Bob", "Smith|Zed", "Smith|ann", "SMITH|Ann", "smith|Ann"}) {
        const QStringList names = QString::fromUtf8(row).split(QLatin1Char('|'));
        connection.run(QStringLiteral("INSERT INTO MemberInformation (LastName, FirstName) VALUES (?, ?)"),
                       {names[0], names[1]});
    }
    const struct {
        const char* order;
        QStringList expected;
    } cases[] = {
        {"LastName, FirstName", {"SMITH|Ann", "Smith|ann", "smith|Ann", "smith|Bob", "Smith|Zed"}},
        {"LastName ASC, FirstName DESC", {"Smith|Zed", "smith|Bob", "SMITH|Ann", "Smith|ann", "smith|Ann"}},
        {"LastName DESC, FirstName", {"smith|Ann", "Smith|ann", "SMITH|Ann", "smith|Bob", "Smith|Zed"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.order);
        QStringList listed;
        for (db::Recordset rs = connection.openRecordset(
                 db::JetSql(QStringLiteral("SELECT * FROM MemberInformation ORDER BY ") + QString::fromUtf8(c.order)));
             !rs.eof(); rs.moveNext())
            listed << rs.text(QStringLiteral("LastName")) + QLatin1Char('|') + rs.text(QStringLiteral("FirstName"));
        EXPECT_EQ(listed, c.expected);
    }
}

// Texts take one of three ways through the letters order: plain ASCII is
// compared in place, Latin letters through a table of their forms, anything
// else through the form function. Whichever way a pair takes, it is ordered
// as its comparison forms are. Each group below is one form, the groups in
// ascending order.
TEST_F(LetterOrderTest, EveryWayThroughTheOrderGivesTheOrderOfTheForms)
{
    const std::vector<std::vector<const char16_t*>> groups = {
        {u"", u" ", u"\t", u"\u00a0", u"\u00AD", u"\uFEFF", u" \u200D "},
        {u"1", u" 1", u"\u00AD1"},
        {u"Adler", u"adler", u"ADLER", u"Ad\u00ADler", u"Ad\u200Dler", u"\uFEFFAdler", u" \u00ADAdler", u"\u00c1dler",
         u"A\u0301dler", u"Adle\u00ADr\u00AD"},
        {u"Adzic", u"Ad\u017ei\u0107", u"ADZIC"},
        {u"Aesir", u"\u00c6sir", u"\u00e6\u00ADsir"},
        {u"Bob", u"B\uFE0Fob", u"Bob\U000E0067", u"Bo\u3164b", u"\u00a0Bob"},
        {u"Strasse", u"Stra\u00dfe", u"STRA\u00ADSSE"},
        {u"Zoe", u"Zo\u00eb", u"Zoe\u0308", u"zo\u034Fe"},
        {u"\u03a9\u03bc\u03ad\u03b3\u03b1", u"\u03c9\u03bc\u03b5\u03b3\u03b1", u"\u03a9\u00AD\u03bc\u03ad\u03b3\u03b1"},
        {u"\u540d\u524d", u"\u540d\u200B\u524d"},
        {u"\U0001F600", u"\U0001F600\uFE0F"},
    };
    const auto sign = [](qint64 n) { return n < 0 ? -1 : (n > 0 ? 1 : 0); };
    for (size_t i = 0; i < groups.size(); ++i) {
        for (size_t j = 0; j < groups.size(); ++j) {
            for (const char16_t* a : groups[i]) {
                for (const char16_t* b : groups[j]) {
                    const QString x = QStringView(a).toString();
                    const QString y = QStringView(b).toString();
                    SCOPED_TRACE((x + QStringLiteral(" | ") + y).toStdString());
                    const int expected = sign(qint64(i) - qint64(j));
                    EXPECT_EQ(sign(db::comparisonForm(x).compare(db::comparisonForm(y))), expected);
                    const QVariant order = connection
                                               .query(QStringLiteral("SELECT CASE WHEN ?1 = ?2 COLLATE letters THEN 0 "
                                                                     "WHEN ?1 < ?2 COLLATE letters THEN -1 ELSE 1 END"),
                                                      {x, y})
                                               .value(0);
                    EXPECT_EQ(order.toInt(), expected);
                }
            }
        }
    }
}

// The database orders any texts exactly as their comparison forms (the
// letters' form) order them, ties by the stored text: plain ASCII, accents,
// marks written apart, blanks and invisible characters mixed at random.
TEST_F(LetterOrderTest, TheOrderIsTheOrderOfTheComparisonForms)
{
    const char16_t* const pieces[] = {u"a", u"A", u"b", u"Z", u"z", u"e", u"é", u"É", u"e\u0301", u"ß", u"ss", u"ø",
                                      u"Ø", u"o", u"æ", u"ae", u" ", u"\t", u"\u00a0", u"\uFEFF", u"'", u"1",
                                      u"9", u"-", u"ﬁ", u"名", u"ĳ", u"ŉ", u"ǅ", u"¨", u"ſ", u"İ", u"Þ", u"ı",
                                      u"\u0316", u"Ω", u"\U0001F600", u"\uFFFD", u"\u00AD",
                                      u"\u200D", u"\U000E0067"};
    QRandomGenerator random(38);
    QStringList names;
    for (int i = 0; i < 1200; ++i) {
        QString name;
        for (int n = int(random.bounded(7)); n > 0; --n)
            name += QStringView(pieces[random.bounded(int(std::size(pieces)))]);
        names << name;
    }
    connection.run(QStringLiteral("DELETE FROM MemberInformation"));
    {
        db::Transaction transaction(connection);
        for (const QString& name : std::as_const(names))
            connection.run(QStringLiteral("INSERT INTO MemberInformation (LastName) VALUES (?)"), {name});
        transaction.commit();
    }
    QStringList expected = names;
    std::stable_sort(expected.begin(), expected.end(), [](const QString& a, const QString& b) {
        const int forms = db::comparisonForm(a).compare(db::comparisonForm(b));
        return forms != 0 ? forms < 0 : a.toUtf8() < b.toUtf8();
    });
    QStringList listed;
    for (const QVariant& v : ordered(QStringLiteral("MemberInformation"), QStringLiteral("LastName"), QStringLiteral("ASC")))
        listed << v.toString();
    EXPECT_EQ(listed, expected);
    std::reverse(expected.begin(), expected.end());
    listed.clear();
    for (const QVariant& v : ordered(QStringLiteral("MemberInformation"), QStringLiteral("LastName"), QStringLiteral("DESC")))
        listed << v.toString();
    EXPECT_EQ(listed, expected);

    // The order lives on the program's connections only: a tool that knows
    // nothing of it still reads and writes the file.
    connection.close();
    sqlite3* tool = nullptr;
    ASSERT_EQ(sqlite3_open_v2(env.databasePath().toUtf8().constData(), &tool, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    char* error = nullptr;
    EXPECT_EQ(sqlite3_exec(tool,
                           "INSERT INTO MemberInformation (LastName) VALUES ('Tool');"
                           "SELECT * FROM MemberInformation ORDER BY LastName;",
                           nullptr, nullptr, &error),
              SQLITE_OK)
        << (error ? error : "");
    sqlite3_free(error);
    int naming = 0;
    const auto count = [](void* n, int, char**, char**) { return ++*static_cast<int*>(n), 0; };
    EXPECT_EQ(sqlite3_exec(tool, "SELECT name FROM sqlite_master WHERE sql LIKE '%letters%'", count, &naming, nullptr),
              SQLITE_OK);
    EXPECT_EQ(naming, 0);
    sqlite3_close_v2(tool);
}

} // namespace
