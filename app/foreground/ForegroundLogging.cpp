/*
 * Defines the logging category under which foreground messages are filtered.
 */
#include "ForegroundLogging.h"

Q_LOGGING_CATEGORY(lcForeground, "t3orb.foreground")
