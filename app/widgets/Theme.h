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
inline const QColor AccentActive{0x00, 0x52, 0xCC};   // hovered or pressed
inline const QColor AccentDisabled{0x12, 0x2B, 0x52}; // an accent button that cannot act now
inline const QColor TextDisabled{0x73, 0x73, 0x73};
inline const QColor Highlight{0, 102, 255, 102}; // rgba(0, 102, 255, 0.4)
inline const QColor Panel{0x1A, 0x1A, 0x1A};
inline const QColor PanelBorder{0x26, 0x26, 0x26};
// Secondary text (descriptions, units, mark numbers) and text of a control that is not chosen.
inline const QColor TextMuted{0x8C, 0x8C, 0x8C};
inline const QColor TextSoft{0xBF, 0xBF, 0xBF};
// Inputs and raised surfaces inside a panel, and the part of a track or switch that is off.
inline const QColor Field{0x0F, 0x0F, 0x0F};
inline const QColor Raised{0x24, 0x24, 0x24};
inline const QColor RaisedHover{0x2E, 0x2E, 0x2E};
inline const QColor Track{0x33, 0x33, 0x33};
inline const QColor TrackInactive{0x6B, 0x6B, 0x6B}; // a slider that is not the current one
inline const QColor FocusRing{0x4D, 0x94, 0xFF};
// Notices: what went well, wrong, is worth knowing or needs care.
inline const QColor Success{0x32, 0xAA, 0x70};
inline const QColor Error{0xEA, 0x5E, 0x56};
inline const QColor Warning{0xF5, 0xA6, 0x23};
inline const QColor Shadow{0, 0, 0, 140};

// Corner radii shared by the panels and the controls inside them.
inline constexpr int PanelRadius = 12;
inline constexpr int ControlRadius = 8;

// The root screen's own surfaces.
inline const QColor TopBarBorder{0x2B, 0x2B, 0x2B};
inline const QColor DialogShade{0, 0, 0, 140};            // the window behind a dialog
inline const QColor OverlayShade{0, 0, 0, 191};           // 75 % black over the blurred window
inline const QColor OverlayCard{20, 21, 24, 140};         // rgba(20, 21, 24, 0.55)
inline const QColor OverlayCardBorder{255, 255, 255, 20}; // rgba(255, 255, 255, 0.08)
inline const QColor OverlayText{255, 255, 255, 166};      // white at 65 %
inline const QColor DeepBlue{0x00, 0x47, 0xB3};
inline const QColor DeepBlueActive{0x00, 0x38, 0x8C}; // hovered or pressed

// The device screens' own shades.
inline const QColor Action{0x00, 0x6B, 0xEE};       // a system row's button, a pressed modifier key
inline const QColor ActionActive{0x00, 0x5C, 0xCC}; // hovered or pressed
inline const QColor Online{0x33, 0xC1, 0x69};       // the active profile's dot
inline const QColor TickPassed{255, 255, 255, 200}; // a slider mark the handle has passed
// The button picture: the label boxes, the lines to the mouse and their dots.
inline const QColor HotspotLine{0x46, 0x46, 0x46};
inline const QColor HotspotDot{0x4A, 0x4B, 0x50};
// A modifier key of the combination editor that is not pressed.
inline const QColor KeyOff{0x2D, 0x2D, 0x30};
inline const QColor KeyOffText{0x88, 0x88, 0x88};

// The macro editor.
inline const QColor LoopCardHot{0x0B, 0x1A, 0x33}; // a loop-mode card under the pointer
inline const QColor NameStepBox{0x14, 0x14, 0x14, 220};
inline const QColor MacroBody{0x12, 0x12, 0x12, 235};
inline const QColor NameTaken{0xFF, 0x4D, 0x4F};
inline const QColor Remove{0xE5, 0x48, 0x4D};    // removing an action, and recording
inline const QColor Recording{0x4A, 0x16, 0x18}; // the record button while it records
inline const QColor ReleaseMarker = Warning;     // the mark of a key or button release
inline const QColor DropBar{0x3B, 0x82, 0xF6};   // where a dragged macro row lands

// The home screen: the device card's default colours (a background gives its own), its shadow
// and sheen, and the menu buttons over the background.
inline const QColor DeviceCardFill{0x1A, 0x1A, 0x3A};
inline const QColor DeviceCardShimmer{0xE1, 0xBE, 0xE7};
inline const QColor CardShadow{0, 0, 0, 110};
inline const QColor CardSheen{255, 255, 255, 18};
inline const QColor MenuButtonFill{255, 255, 255, 20};
inline const QColor MenuButtonBorder{255, 255, 255, 40};

QPalette darkPalette();
QString styleSheet();

// Dark palette, style sheet and a font list whose Chinese member gives Simplified forms; the
// program uses nothing else.
void applyDarkTheme(QApplication &app);

} // namespace t3orb::theme
