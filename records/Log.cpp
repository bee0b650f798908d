/*
 * Defines the Qt logging category lcRecords, through which the record layout code reports its
 * warnings.
 */
#include "records/Log.h"

// Logging rules switch this category's messages on or off by this name.
Q_LOGGING_CATEGORY(lcRecords, "corvane.records")
