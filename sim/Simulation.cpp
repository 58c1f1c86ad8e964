#include "Simulation.h"

#include "VirtualMouse.h"

namespace t3orb::sim {

void attachSimulatedMice(SimBackend &backend) {
    backend.plug(std::make_shared<VirtualMouse>(VirtualMouse::Link::Cable));
}

} // namespace t3orb::sim
