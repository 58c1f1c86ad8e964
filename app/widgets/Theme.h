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

// The root screen's own surfaces.
inline const QColor TopBarBorder{0x2B, 0x2B, 0x2B};
inline const QColor OverlayShade{0, 0, 0, 191};          // 75 % black over the blurred window
inline const QColor OverlayCard{20, 21, 24, 140};        // rgba(20, 21, 24, 0.55)
inline const QColor OverlayCardBorder{255, 255, 255, 20}; // rgba(255, 255, 255, 0.08)
inline const QColor OverlayText{255, 255, 255, 166};     // white at 65 %
inline const QColor DeepBlue{0x00, 0x47, 0xB3};
inline const QColor DeepBlueActive{0x00, 0x38, 0x8C}; // hovered or pressed

QPalette darkPalette();
QString styleSheet();

// Dark palette, style sheet and a font list whose Chinese member gives Simplified forms; the
// program uses nothing else.
void applyDarkTheme(QApplication &app);

} // namespace t3orb::theme
