/*
 * Defines the logging category under which the translation code reports.
 */
#include "I18nLogging.h"

Q_LOGGING_CATEGORY(lcI18n, "t3orb.i18n")
