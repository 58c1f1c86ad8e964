#pragma once

#include <QString>

namespace t3orb::tools {

// Renders every screen in `language` at the scale the process runs with (QT_SCALE_FACTOR) into
// `folder`, named "<scene>-<language>@<scale>x.png". Returns the number of pictures written, or
// -1 when a screen did not come up.
int renderScreens(const QString &folder, const QString &language, int scale);

} // namespace t3orb::tools
