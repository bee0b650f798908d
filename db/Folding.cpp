#include "db/Folding.h"

namespace db {

QString folded(const QString& text) { return text.toCaseFolded(); }

} // namespace db
