#pragma once

#include <QLoggingCategory>

// What the database layer logs: the text of a statement that failed and why
// (at debug level, off unless asked for: QT_LOGGING_RULES="corvane.db=true"),
// and failures it cannot hand on to a caller, such as a rollback that did
// not happen. Never a bound value, a password or a stored file's content.
Q_DECLARE_LOGGING_CATEGORY(lcDb)
