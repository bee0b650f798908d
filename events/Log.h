#pragma once

#include <QLoggingCategory>

// What the event windows log: failures that a window leaves silent toward
// the user, with the reason, never a password or a stored file's content.
Q_DECLARE_LOGGING_CATEGORY(lcEvents)
