#pragma once

class QMenu;

namespace t3orb {
class Translator;
namespace sim {
class SimulatedMouse;
}
} // namespace t3orb

namespace t3orb::host {

// The tray's submenu for the virtual mouse of --simulate: unplug it, or plug it in by its cable
// or behind its 2.4 GHz receiver, so that a person without the mouse can see the offline state,
// the reconnect and the receiver's screens. The choice that holds now is checked.
void addVirtualMouseMenu(QMenu &menu, sim::SimulatedMouse &mouse, Translator &translator);

} // namespace t3orb::host
