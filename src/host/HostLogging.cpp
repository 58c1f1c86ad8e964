/*
 * Defines the host's log category, with debug messages off by default.
 */
#include "HostLogging.h"

Q_LOGGING_CATEGORY(lcHost, "t3orb.host", QtInfoMsg)
