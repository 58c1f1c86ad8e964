/*
 * Defines the logging category that settings messages are filtered by.
 */
#include "SettingsLogging.h"

Q_LOGGING_CATEGORY(lcSettings, "t3orb.settings")
