#pragma once

class QColor;
class QScrollArea;

namespace t3orb::ui {

// Makes a row that scrolls sideways without a scroll bar easy to read and to use: its edges fade
// into `background` where more lies beyond them behind an arrow that scrolls it further, and the
// mouse wheel scrolls it sideways.
void makeSideScrolling(QScrollArea *area, const QColor &background);

} // namespace t3orb::ui
