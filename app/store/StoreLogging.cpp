/*
 * Defines the store's logging category, so its messages can be filtered by name.
 */
#include "StoreLogging.h"

Q_LOGGING_CATEGORY(lcStore, "t3orb.store")
