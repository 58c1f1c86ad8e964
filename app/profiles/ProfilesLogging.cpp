/*
 * Defines the logging category that the profile code logs under.
 */
#include "ProfilesLogging.h"

Q_LOGGING_CATEGORY(lcProfiles, "t3orb.profiles")
