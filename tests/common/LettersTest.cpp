#include "common/Letters.h"

#include "common/Database.h"
#include "db/Connection.h"
#include "tests/support/TestEnv.h"

#include <QMap>
#include <QSet>

using namespace testing_support;
namespace letters = common::letters;

namespace {

TEST(Letters, ANameFallsUnderAPrefixWithoutRegardToCaseAccentsOrLeadingBlanks)
{
    const struct {
        const char* name;
        const char* prefix;
        bool under;
    } cases[] = {
        {"Özdemir", "O", true},
        {"émile", "E", true},
        {"Ørsted", "o", true},
        {"Łukasz", "L", true},
        {"Æbelø", "Ae", true},
        {"Straße", "strass", true},
        {"\u0130nce", "i", true},       // a capital I with a dot
        {"e\u0301mile", "Em", true},    // an accent typed as its own character
        {"\uff33mith", "S", true},      // a wide letter
        {"  olsen", "O", true},
        {"\u00a0\tNash", "n", true},    // a no-break space and a tab
        {"Evans", "\u00c9", true},      // the prefix's accent does not count either
        {"Mčkay", "Mc", true},
        {"McKay", "Mč", true},
        {"'t Hooft", "T", false},
        {"'t Hooft", "'", true},
        {"O'Brien", "O'", true},
        {"Oz", "Ö'", false},
        {"", "A", false},
        {"Smith", "", true},
        {"Борис", "б", true},
        {"Σοφία", "ς", true},           // a final sigma is a sigma
        // Characters that show nothing count for nothing, in names and prefixes.
        {"S\u00ADmith", "Sm", true},     // a soft hyphen
        {"\uFEFFOlsen", "o", true},      // a byte order mark in front
        {"\u00AD\u00D6zdemir", "O", true},
        {"Mc\u200DKay", "McK", true},    // a joiner
        {"Smith", "S\u00ADm", true},
        {"\u00AD", "S", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " under " + c.prefix);
        EXPECT_EQ(letters::fallsUnder(QString::fromUtf8(c.name), QString::fromUtf8(c.prefix)), c.under);
    }
}

// The names of every explorer are filed alike: a LIKE on the prefix, which
// the name index answers, and the few rows it cannot judge, added by their
// keys, select exactly the rows whose names fall under the prefix.
TEST(Letters, EachExplorersNamesAreSelectedUnderExactlyThePrefixesTheyFallUnder)
{
    TestEnv env;
    const struct {
        letters::NameColumn column;
        const char* index;
    } sources[] = {
        {{"MemberInformation", "MemberId", "LastName", "Active = 1"}, "MemberInformationLastName"},
        {{"EventInformation", "EventIdentification", "EventName", "Active = 1"}, "EventInformationEventName"},
        {{"Security", "SecurityId", "UserLastName", ""}, "SecurityUserLastName"},
    };
    const char* const names[] = {
        "Olsen", " olsen", "\u00d6zdemir", "\u00d8rsted", "O'Brien", "\u00c9t\u00e9 Festival", "evans", " gala",
        "Gala", "\tGrand Ball", "M\u010dkay", "McKay", "Macy", "\u00c6bel\u00f8", "aegis", "'t Hooft", "Stra\u00dfe",
        "\u015apring Fair", "spa day", "S\u00ADpa", "\uFEFFOlsen", "M\u200Dc Kay", "100% Club", "100 Club", "_under", "\u0411\u043e\u0440\u0438\u0441", "",
    };
    const QStringList prefixes = {"O", "o'", "E", "\u00c9", "G", "M", "Mc", "Ae", "'", "S", "Sp", "Str",
                                  "100%", "_", "\u0431", "Z"};

    for (const auto& source : sources) {
        const letters::NameColumn& c = source.column;
        const QString table = QLatin1String(c.table);
        const QString key = QLatin1String(c.key);
        const QString name = QLatin1String(c.name);
        const QString condition = QLatin1String(c.condition);
        SCOPED_TRACE(table.toStdString());

        // Every name once filed, and, where rows must be active to be filed,
        // once more in an inactive row; a row without a name too.
        QMap<qint64, QString> filed;
        for (const char* n : names) {
            const QString text = QString::fromUtf8(n);
            filed.insert(env.insert(table, {{name, text}}), text);
            if (!condition.isEmpty()) env.insert(table, {{name, text}, {QStringLiteral("Active"), false}});
        }
        env.insert(table, {{name, QVariant()}});

        db::Connection connection = common::openConnection();
        const letters::Unusual unusual(connection, c, prefixes);
        const QString active = condition.isEmpty() ? QString() : QStringLiteral(" AND ") + condition;
        for (const QString& prefix : prefixes) {
            SCOPED_TRACE(prefix.toStdString());
            const QString like = name + QStringLiteral(" LIKE ") + letters::likePattern(prefix);
            QSet<qint64> selected;
            for (db::Recordset rs = connection.query(QStringLiteral("SELECT %1 FROM %2 WHERE (%3)%4")
                                                         .arg(key, table,
                                                              letters::withKeys(like, key, unusual.missedUnder(prefix)),
                                                              active));
                 !rs.eof(); rs.moveNext())
                selected.insert(rs.value(0).toLongLong());
            QSet<qint64> expected;
            for (auto it = filed.cbegin(); it != filed.cend(); ++it)
                if (letters::fallsUnder(it.value(), prefix)) expected.insert(it.key());
            EXPECT_EQ(selected, expected);

            // The LIKE alone is a search of the name index, not a scan.
            db::Recordset plan = connection.query(
                QStringLiteral("EXPLAIN QUERY PLAN SELECT count(*) FROM %1 WHERE %2%3").arg(table, like, active));
            const QString detail = plan.text(QStringLiteral("detail"));
            EXPECT_TRUE(detail.startsWith(QStringLiteral("SEARCH")) && detail.contains(QLatin1String(source.index)))
                << detail.toStdString();
        }
        connection.close();
    }
}

} // namespace
