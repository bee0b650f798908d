/*
 * Decides which names fall under a letter prefix by comparing comparison forms, and builds the SQL
 * that selects those rows. A LIKE pattern on the folded prefix covers names whose leading
 * characters are plain ASCII. Unusual reads the few rows with a blank or non-ASCII start that a
 * LIKE cannot judge, and missedUnder keeps those that belong under a prefix yet fail the plain
 * match. withKeys then adds those rows to the LIKE condition by key.
 */
#include "common/Letters.h"

#include "common/Database.h"
#include "common/Statements.h"
#include "db/Connection.h"
#include "db/Folding.h"
#include "db/Sql.h"

#include <QMap>
#include <QVariantList>
#include <algorithm>

namespace common::letters {

namespace {

// Whether the name begins with the pattern as LIKE compares them: plain
// ASCII letters without regard to case, every other character exactly.
bool likeMatches(const QString& name, const QString& pattern)
{
    // A name shorter than the pattern cannot begin with it; this also keeps name[i] in range
    // below.
    if (name.size() < pattern.size()) return false;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar a = name[i];
        const QChar b = pattern[i];
        if (a == b) continue;
        // A character at or above 128 must match exactly, so "Ö" never matches "o" here, though
        // its comparison form does.
        if (a.unicode() >= 128 || b.unicode() >= 128 || a.toLower() != b.toLower()) return false;
    }
    return true;
}

} // namespace

bool fallsUnder(const QString& name, const QString& prefix)
{
    // Both sides are folded the same way, so " Olsen" under "o" compares "olsen" with "o".
    return comparisonForm(name).startsWith(comparisonForm(prefix));
}

QStringList activePrefixes(db::Connection& connection)
{
    QStringList prefixes;
    for (db::Recordset rs = connection.openRecordset(statements::kActiveLetters); !rs.eof(); rs.moveNext())
        prefixes << rs.text(QStringLiteral("NodeName"));
    return prefixes;
}

QString likePattern(const QString& prefix)
{
    QString escaped;
    bool escapes = false;
    // Escaping works on the folded prefix: prefix "a_" gives 'a\_%' with ESCAPE '\'.
    for (const QChar c : comparisonForm(prefix)) {
        if (c == QLatin1Char('%') || c == QLatin1Char('_') || c == QLatin1Char('\\')) {
            escaped += QLatin1Char('\\');
            escapes = true;
        }
        escaped += c;
    }
    const QString pattern = db::quoteText(escaped + QLatin1Char('%'));
    return escapes ? pattern + QStringLiteral(" ESCAPE '\\'") : pattern;
}

Unusual::Unusual(db::Connection& connection, const NameColumn& column, const QStringList& prefixes)
{
    const QString name = QLatin1String(column.name);
    // Names that begin with a blank (or a control character), or with a
    // character beyond ASCII: two ranges of the name index.
    QStringList ranges = {name + QStringLiteral(" < '!'"), name + QStringLiteral(" >= char(128)")};
    QVariantList values;
    // For prefixes of several characters, also the names whose first
    // character is plain but a later one within the prefix is not.
    QMap<char16_t, qsizetype> longest;
    for (const QString& prefix : prefixes) {
        const QString form = comparisonForm(prefix);
        // Only a first character from '!' to '~' qualifies; blank and non-ASCII starts are already
        // in the two ranges above.
        if (form.size() > 1 && form[0] >= QLatin1Char('!') && form[0].unicode() < 127)
            longest[form[0].unicode()] = std::max(longest.value(form[0].unicode()), form.size());
    }
    for (auto it = longest.cbegin(); it != longest.cend(); ++it) {
        ranges << QStringLiteral("(%1 >= ? AND %1 < ? AND substr(%1, 2, ?) GLOB '*[^ -~]*')").arg(name);
        // Three values per range, bound in placeholder order: prefixes "mc" and "mac" give 'm',
        // 'n' and 2, so substr checks the second and third characters.
        values << QString(QChar(it.key())) << QString(QChar(char16_t(it.key() + 1))) << qlonglong(it.value() - 1);
    }

    const QString condition = QLatin1String(column.condition);
    // A given condition is joined by AND ahead of the parenthesized OR of the ranges, so it holds
    // for every range.
    db::Recordset rs = connection.query(QStringLiteral("SELECT %1, %2 FROM %3 WHERE %4(%5)")
                                            .arg(QLatin1String(column.key), name, QLatin1String(column.table),
                                                 condition.isEmpty() ? QString() : condition + QStringLiteral(" AND "),
                                                 ranges.join(QStringLiteral(" OR "))),
                                        values);
    for (; !rs.eof(); rs.moveNext()) {
        const QString text = rs.text(name);
        m_rows.append({rs.value(QLatin1String(column.key)).toLongLong(), text, comparisonForm(text)});
    }
}

QList<qint64> Unusual::missedUnder(const QString& prefix) const
{
    const QString form = comparisonForm(prefix);
    QList<qint64> keys;
    for (const Row& row : m_rows)
        if (!likeMatches(row.name, form) && row.form.startsWith(form)) keys << row.key;
    return keys;
}

QString withKeys(const QString& like, const QString& keyColumn, const QList<qint64>& keys)
{
    if (keys.isEmpty()) return like;
    QStringList numbers;
    for (const qint64 key : keys) numbers << QString::number(key);
    // The parentheses keep the LIKE and its ESCAPE clause together ahead of the OR; the keys are
    // digits, so they need no quoting.
    return QStringLiteral("(") + like + QStringLiteral(") OR ") + keyColumn + QStringLiteral(" IN (")
         + numbers.join(QStringLiteral(", ")) + QStringLiteral(")");
}

QList<qint64> missedUnder(const NameColumn& column, const QString& prefix)
{
    db::Connection connection = openConnection();
    const QList<qint64> missed = Unusual(connection, column, {prefix}).missedUnder(prefix);
    connection.close();
    return missed;
}

} // namespace common::letters
