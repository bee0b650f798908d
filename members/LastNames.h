#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace db {
class Connection;
}

// How members are filed under the letters of the member explorer. The
// letters are data: the active rows of NodeInformation, each a prefix. A
// member is under every active prefix its last name begins with, compared
// without regard to case, accents or leading blanks: "Özdemir" and " olsen"
// are under O.
//
// A member is found only through these letters, so a last name under none
// of them is never stored (see refusal()).
namespace lastnames {

// The form in which last names and prefixes are compared: leading blanks
// dropped, accents and other marks taken off, then case folded as the
// program folds every name (db::folded), letters such as ß, æ or ø spelled
// out plainly.
QString comparisonForm(const QString& text);

// Whether the last name falls under the prefix.
bool fallsUnder(const QString& lastName, const QString& prefix);

// A typed last name as it is stored: without leading blanks.
QString typedForm(const QString& typed);

// The active prefixes, in table order.
QStringList activePrefixes(db::Connection& connection);

// Why this last name cannot be stored (it is empty, or under no active
// prefix, so the member could never be found again); empty when it can.
QString refusal(db::Connection& connection, const QString& lastName);

// The LIKE pattern, quoted, that selects the last names under the prefix
// whose first characters are plain: 'o%'. The database answers it from the
// last-name index; Unusual below adds the names it cannot judge.
QString likePattern(const QString& prefix);

// The active members whose last names a LIKE on the comparison form cannot
// judge: those that begin with a blank, or with a letter beyond plain ASCII
// within the prefixes' length ("Özdemir", " olsen"). There are few in any
// membership; their comparison forms decide.
class Unusual {
public:
    // Reads them for these prefixes.
    Unusual(db::Connection& connection, const QStringList& prefixes);

    // The members under the prefix that its LIKE pattern misses.
    QList<qint64> missedUnder(const QString& prefix) const;

private:
    struct Member {
        qint64 id;
        QString lastName;
        QString form;
    };
    QList<Member> m_members;
};

} // namespace lastnames
