/*
 * Defines the logging category that the macro sources write under.
 */
#include "MacrosLogging.h"

Q_LOGGING_CATEGORY(lcMacros, "t3orb.macros")
