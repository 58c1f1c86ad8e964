#pragma once

#include <QCoroTask>

#include <memory>

namespace t3orb {

class DeviceContext;
class MouseProtocol;

// The whole factory reset: the rapid-fire key and its settings go, the context and the current
// profile take the layout's defaults (buttons, configuration, DPI tables), and the mouse gets the
// configuration, the lighting and the buttons, in that order. The configuration leaves for the
// mouse before anything is written to disk.
QCoro::Task<void> restoreFactorySettings(DeviceContext &context,
                                         std::shared_ptr<MouseProtocol> mouse);

} // namespace t3orb
