/*
 * Defines the lcMembers logging category that member code logs under.
 */
#include "members/Log.h"

Q_LOGGING_CATEGORY(lcMembers, "corvane.members")
