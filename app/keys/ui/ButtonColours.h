#pragma once

#include <QColor>

// The button screen's own greys, which no other screen uses; the rest comes from the theme.
namespace t3orb::ui::buttoncolours {
inline const QColor LabelBorder{0x46, 0x46, 0x46};
inline const QColor Line{0x46, 0x46, 0x46};
inline const QColor Dot{0x4A, 0x4B, 0x50};
inline const QColor FlagOn{0x00, 0x6B, 0xEE};
inline const QColor FlagOff{0x2D, 0x2D, 0x30};
inline const QColor FlagOffText{0x88, 0x88, 0x88};
} // namespace t3orb::ui::buttoncolours
