#pragma once

#include "db/Folding.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace db {
class Connection;
}

// How names are filed under the letters of the explorers. The letters are
// data: the active rows of NodeInformation, each a prefix. A name (a
// member's or a user's last name, an event's name) is under every active
// prefix it begins with, compared without regard to case, accents or
// leading blanks: "Özdemir" and " olsen" are under O, "Été Festival" and
// " gala" under E and G.
namespace common::letters {

// The form in which names and prefixes are compared (db::comparisonForm:
// leading blanks dropped, accents taken off, case folded, ß, æ or ø spelled
// out), the one by which lists are also put in order.
using db::comparisonForm;

// The text without its leading blanks (tabs and no-break spaces too).
using db::withoutLeadingBlanks;

// Whether the name falls under the prefix.
bool fallsUnder(const QString& name, const QString& prefix);

// The active prefixes, in table order.
QStringList activePrefixes(db::Connection& connection);

// The LIKE pattern, quoted, that selects the names under the prefix whose
// first characters are plain: 'o%'. The database answers it from the index
// on the name column; Unusual below adds the names it cannot judge.
QString likePattern(const QString& prefix);

// Where the names of one explorer are kept. Fixed names of the program,
// never typed ones: they go into statements as they stand.
struct NameColumn {
    // The table, its key column and its name column, which an index leads.
    const char* table;
    const char* key;
    const char* name;
    // What the rows filed under the letters meet besides ("Active = 1"),
    // in the database's own dialect; empty when every row is filed.
    const char* condition;
};

// The rows whose names a LIKE on the comparison form cannot judge: those
// that begin with a blank, or with a letter beyond plain ASCII within the
// prefixes' length ("Özdemir", " olsen"). There are few in any table;
// their comparison forms decide.
class Unusual {
public:
    // Reads them for these prefixes.
    Unusual(db::Connection& connection, const NameColumn& column, const QStringList& prefixes);

    // The keys of the rows under the prefix that its LIKE pattern misses.
    QList<qint64> missedUnder(const QString& prefix) const;

private:
    struct Row {
        qint64 key;
        QString name;
        QString form;
    };
    QList<Row> m_rows;
};

// The condition that selects the rows under a prefix: `like` (a LIKE on the
// prefix's pattern) alone, or, when it misses some, those rows added by
// their keys: "(like) OR keyColumn IN (7, 12)".
QString withKeys(const QString& like, const QString& keyColumn, const QList<qint64>& keys);

// The keys of the rows under one prefix that its LIKE pattern misses, read
// on a connection of its own: for a list of the rows under the prefix.
QList<qint64> missedUnder(const NameColumn& column, const QString& prefix);

} // namespace common::letters
