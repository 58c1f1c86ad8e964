#pragma once

#include <QString>

#include <functional>

class QWidget;

namespace t3orb {
class DeviceContext;
}

namespace t3orb::ui {
class ButtonScreen;
}

namespace t3orb::tools {

// The macro tab (empty, with macros and its menu, in batch mode) and the rapid-fire tab of the
// button screen; `save` takes a picture of the window under a scene name.
void renderMacroTabScenes(ui::ButtonScreen &screen, QWidget &window, DeviceContext &context,
                          const std::function<void(const QString &scene)> &save);

} // namespace t3orb::tools
