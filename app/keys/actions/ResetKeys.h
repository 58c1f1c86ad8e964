#pragma once

#include "protocol/MouseKey.h"

#include <QCoroTask>

#include <memory>

namespace t3orb {

class DeviceContext;
class MouseProtocol;

// Putting buttons back to the layout's defaults. Each runs the whole action: with a mouse, its
// first table leaves for the mouse, then the context and the current profile take the buttons in
// the same turn, so the mouse never waits for the disk. A button that played the rapid-fire macro
// alone takes the macro with it.

// Button `index` back to its default assignment.
QCoro::Task<void> resetSingleKey(DeviceContext &context, std::shared_ptr<MouseProtocol> mouse,
                                 int index);
// Every button back to its default; the rapid-fire key and its settings go.
QCoro::Task<void> resetAllMouseKeys(DeviceContext &context, std::shared_ptr<MouseProtocol> mouse);
// The layout's buttons onto the mouse and into the context and profile, followed by the macro
// list when a rapid-fire macro went (`fireKeyRemoved`).
QCoro::Task<void> restoreDefaultKeys(DeviceContext &context, std::shared_ptr<MouseProtocol> mouse,
                                     MouseKeyList keys, bool fireKeyRemoved);

} // namespace t3orb
