#pragma once

#include <QString>
#include <utility>

namespace db {

// A statement text in the Jet dialect the program's statements are written
// in ("Yes"/"No" as values, double quotes around texts, "DELETE * FROM"):
// the connection translates it before it runs. Made only on purpose, so
// that the compiler keeps the two dialects apart: SQLite's own statements,
// with their values bound, are plain strings.
class JetSql {
public:
    explicit JetSql(QString text) : m_text(std::move(text)) {}
    const QString& text() const { return m_text; }

private:
    QString m_text;
};

// Text that goes between single quotes in a statement: every single quote
// doubled, nothing else touched.
QString escapeText(const QString& value);

// The same, with the enclosing quotes: 'O''Brien'.
QString quoteText(const QString& value);

// A name that goes into a statement as an identifier (a table or a column
// named by the user): "Medical ""History""". Never square brackets, which
// cannot hold a "]". Tables and columns are made from typed names by the
// catalog (Catalog.h), which quotes them with this.
QString quoteIdentifier(const QString& name);

// The marks that the values bound to a statement of the program's own
// stand for, one for each of `count`: "?, ?, ?".
QString valueMarks(qsizetype count);

// A value that stands bare in a statement: it must be a whole number
// (an optional sign and digits, blanks around it allowed). Returns the
// number's text; throws InputError naming `what` otherwise.
QString wholeNumber(const QString& value, const QString& what);

// The statement texts of the program are written in the Jet dialect; this
// turns one into what SQLite takes, leaving text values untouched:
//   DELETE * FROM t ...            -> DELETE FROM t ...
//   DELETE t.col FROM t ...        -> DELETE FROM t ...
//   UPDATE t SET t.a = 1, t.b = 2  -> UPDATE t SET a = 1, b = 2
//   ... = yes / ... = No           -> ... = 1 / ... = 0 (where a value
//                                     stands: after a comparison, in VALUES
//                                     or IN lists, after DEFAULT; elsewhere
//                                     Yes and No are names)
//   ... <> "Root"                  -> ... <> 'Root'  (a double-quoted text
//                                     after a comparison is a value)
//   ORDER BY t.a, b DESC           -> ORDER BY t.a COLLATE letters,
//                                     b COLLATE letters DESC,
//                                     t.a COLLATE BINARY,
//                                     b COLLATE BINARY DESC (texts in the
//                                     order users read them, Folding.h;
//                                     the stored text breaks only a tie
//                                     that every term leaves)
QString translateJet(const QString& sql);

// A column default as the layout generator states it ("Date$()", "Now()",
// a number or a text) in SQLite's form, ready for DEFAULT.
QString translateJetDefault(const QString& defaultText);

} // namespace db
