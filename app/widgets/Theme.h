#pragma once

#include <QColor>
#include <QPalette>
#include <QString>

class QApplication;

namespace t3orb::theme {

// The colours every screen shares. Screens take them from here (or from the palette and the
// style sheet), never spell them out again.
inline const QColor Page{0x00, 0x00, 0x00};
inline const QColor Text{0xFF, 0xFF, 0xFF};
inline const QColor Accent{0x00, 0x66, 0xFF};
inline const QColor AccentActive{0x00, 0x52, 0xCC}; // hovered or pressed
inline const QColor Highlight{0, 102, 255, 102};    // rgba(0, 102, 255, 0.4)
inline const QColor Panel{0x1A, 0x1A, 0x1A};
inline const QColor PanelBorder{0x26, 0x26, 0x26};

QPalette darkPalette();
QString styleSheet();

// Dark palette, style sheet and a font list whose Chinese member gives Simplified forms; the
// program uses nothing else.
void applyDarkTheme(QApplication &app);

} // namespace t3orb::theme
