#pragma once

class QColor;
class QScrollArea;

namespace t3orb::ui {

// Makes a row that scrolls sideways without a scroll bar easy to read and to use: its edges fade
// into `background` where more lies beyond them behind an arrow that scrolls it further, and the
// mouse wheel scrolls it sideways.
void makeSideScrolling(QScrollArea *area, const QColor &background);

// How much of each end an arrow and its fade cover: what must be scrolled past to see an item
// whole.
inline constexpr int SideScrollEdge = 52;

} // namespace t3orb::ui
