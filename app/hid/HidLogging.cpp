/*
 * Defines the category that the HID code logs to, "t3orb.hid".
 */
#include "HidLogging.h"

Q_LOGGING_CATEGORY(lcHid, "t3orb.hid")
