/*
 * Defines the one logging category that the simulation's warnings and notices go through.
 */
#include "SimLogging.h"

Q_LOGGING_CATEGORY(lcSim, "t3orb.sim")
