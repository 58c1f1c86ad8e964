/*
 * Defines the logging category t3orb.backgrounds, under which messages can be filtered.
 */
#include "BackgroundsLogging.h"

Q_LOGGING_CATEGORY(lcBackgrounds, "t3orb.backgrounds")
