/*
 * Defines the logging category behind the context code's lcContext messages.
 */
#include "ContextLogging.h"

Q_LOGGING_CATEGORY(lcContext, "t3orb.context")
