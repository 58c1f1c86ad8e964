/*
 * Defines the log category by which firmware messages can be filtered.
 */
#include "FirmwareLogging.h"

Q_LOGGING_CATEGORY(lcFirmware, "t3orb.firmware")
