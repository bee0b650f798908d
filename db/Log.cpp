#include "db/Log.h"

// Statement texts hold what users typed: debug messages only when asked for.
Q_LOGGING_CATEGORY(lcDb, "corvane.db", QtInfoMsg)
