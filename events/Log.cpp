/*
 * Defines the lcEvents category, logged under the name corvane.events.
 */
#include "events/Log.h"

Q_LOGGING_CATEGORY(lcEvents, "corvane.events")
