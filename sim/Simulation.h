#pragma once

#include "SimBackend.h"

namespace t3orb::sim {

// Attaches the virtual mice that `--simulate` shows: one T3ORB on its cable.
void attachSimulatedMice(SimBackend &backend);

} // namespace t3orb::sim
