#pragma once

#include <QString>

namespace db {

// Text as the program compares it without regard to case: Unicode case
// folding, so that accented letters fold too ("ZOË" and "zoë", "Émile.doc"
// and "émile.doc" are one name). SQLite's own NOCASE folds only A to Z, so
// comparisons that must hold for every letter use this form, in the program
// and, through the database's folding function, in statements.
QString folded(const QString& text);

// The database's folding function: every connection the program opens knows
// `folded(x)`, which gives folded(x) for a text (NULL stays NULL, a number
// is taken as its text). Statements compare names with it on both sides:
//   ... WHERE folded(UserName) = folded('zoë')
//   ... GROUP BY folded(AttachmentsName)
// It lives only on the program's connections and never in the schema (no
// index, view or trigger names it), so that the sqlite3 shell and other
// tools still read and write the file.
inline constexpr const char* kFoldedFunction = "folded";

} // namespace db
