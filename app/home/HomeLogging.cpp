/*
 * Defines the logging category that the home screen's messages go to.
 */
#include "HomeLogging.h"

Q_LOGGING_CATEGORY(lcHome, "t3orb.home")
