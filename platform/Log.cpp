/*
 * Defines lcPlatform, the logging category for the platform code.
 */
#include "platform/Log.h"

Q_LOGGING_CATEGORY(lcPlatform, "corvane.platform")
