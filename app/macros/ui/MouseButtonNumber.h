#pragma once

#include <Qt>

namespace t3orb::ui {

// A mouse button as macros number it ("0" the left button … "4" forward); -1 for one they do not
// know.
inline int mouseButtonNumber(Qt::MouseButton button) {
    switch (button) {
    case Qt::LeftButton:
        return 0;
    case Qt::MiddleButton:
        return 1;
    case Qt::RightButton:
        return 2;
    case Qt::BackButton:
        return 3;
    case Qt::ForwardButton:
        return 4;
    default:
        return -1;
    }
}

} // namespace t3orb::ui
