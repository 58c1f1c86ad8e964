#pragma once

#include <QString>

namespace t3orb::ui {

// The assignment panel makes every widget inside it transparent; the macro and rapid-fire tabs
// give their fields and buttons back the surfaces the other tabs show.
QString macroPageStyleSheet();

} // namespace t3orb::ui
