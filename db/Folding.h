#pragma once

#include <QString>

namespace db {

// Text as the program compares it without regard to case: Unicode case
// folding, so that accented letters fold too ("ZOË" and "zoë", "Émile.doc"
// and "émile.doc" are one name). SQLite's own NOCASE folds only A to Z, so
// comparisons that must hold for every letter use this form, in the program
// and, through the database's folding function, in statements.
QString folded(const QString& text);

} // namespace db
