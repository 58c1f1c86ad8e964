/*
 * Defines the logging category that protocol messages are filtered by.
 */
#include "ProtocolLogging.h"

Q_LOGGING_CATEGORY(lcProtocol, "t3orb.protocol")
