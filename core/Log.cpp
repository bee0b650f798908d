/*
 * Defines the "corvane.core" logging category, which the main window's code logs under.
 */
#include "core/Log.h"

Q_LOGGING_CATEGORY(lcCore, "corvane.core")
