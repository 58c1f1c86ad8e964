/*
 * Builds the program-wide look from the shared colour constants and installs it on the
 * application. applyDarkTheme() is the entry point: it sets the base style, then the palette, font
 * and style sheet, and last hands the application to two keyboard helpers. The palette and the
 * sheet draw on the same constants, so a colour role changed in one usually needs the same change
 * in the other. Where both set a property, the sheet wins.
 */
#include "Theme.h"

#include "EnterClicks.h"
#include "KeyboardFocusLook.h"

#include <QApplication>
#include <QFont>
#include <QStyleFactory>

namespace t3orb::theme {

namespace {
// Opaque colours become "#rrggbb"; others carry their alpha as a fraction with two significant
// digits, so Highlight, with alpha 102 of 255, gives "rgba(0, 102, 255, 0.4)".
QString css(const QColor &colour) {
    if (colour.alpha() == 255)
        return colour.name();
    return QStringLiteral("rgba(%1, %2, %3, %4)")
        .arg(colour.red())
        .arg(colour.green())
        .arg(colour.blue())
        .arg(colour.alphaF(), 0, 'g', 2);
}
} // namespace

QPalette darkPalette() {
    QPalette palette;
    for (const auto role : {QPalette::Window, QPalette::Base, QPalette::Button})
        palette.setColor(role, Page);
    palette.setColor(QPalette::AlternateBase, Panel);
    palette.setColor(QPalette::ToolTipBase, Panel);
    for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText,
                            QPalette::ToolTipText, QPalette::BrightText, QPalette::HighlightedText})
        palette.setColor(role, Text);
    palette.setColor(QPalette::PlaceholderText, TextMuted);
    palette.setColor(QPalette::Highlight, Accent);
    palette.setColor(QPalette::Link, Accent);
    palette.setColor(QPalette::Mid, PanelBorder);
    palette.setColor(QPalette::Dark, PanelBorder);
    // setColor() without a group fills the active, inactive and disabled groups alike, so these
    // disabled shades must come after the loop above or it would overwrite them.
    for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(QPalette::Disabled, role, TextDisabled);
    return palette;
}

// One arg() call takes at most nine strings here, so %10 and %11 are filled by a second. Each call
// serves the lowest numbers still present: if the sheet stopped using one number, every later
// colour would shift by one.
QString styleSheet() {
    return QStringLiteral(R"(
QWidget { background-color: %1; color: %2; }
QFrame[panel="true"] { background-color: %3; border: 1px solid %4; border-radius: 8px; }
QPushButton { background-color: %3; border: 1px solid %4; border-radius: 6px; padding: 6px 16px; }
QPushButton:hover { border-color: %6; }
QPushButton[accent="true"] { background-color: %5; border: none; }
QPushButton[accent="true"]:hover, QPushButton[accent="true"]:pressed { background-color: %7; }
QPushButton:disabled { color: %10; border-color: %4; }
QPushButton[accent="true"]:disabled { background-color: %11; color: %10; }
QCheckBox::indicator:checked, QRadioButton::indicator:checked { background-color: %5; }
QMenu { background-color: %3; border: 1px solid %4; }
QMenu::item:selected { background-color: %5; }
QToolTip { background-color: %3; color: %2; border: 1px solid %4; }
QScrollBar:vertical { background: transparent; width: 6px; margin: 0; }
QScrollBar::handle:vertical { background-color: %8; border-radius: 3px; min-height: 40px; }
QScrollBar::handle:vertical:hover { background-color: %9; }
QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: 0; }
QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical { background: transparent; }
)")
        .arg(css(Page), css(Text), css(Panel), css(PanelBorder), css(Accent), css(Highlight),
             css(AccentActive), css(Track), css(TrackInactive))
        .arg(css(TextDisabled), css(AccentDisabled));
}

void applyDarkTheme(QApplication &app) {
    // Fusion draws the same everywhere and follows the palette fully.
    if (QStyle *fusion = QStyleFactory::create(QStringLiteral("Fusion")))
        app.setStyle(fusion);
    // Comes after setStyle(), since a change of application style can reset the palette.
    app.setPalette(darkPalette());
    // Starting from the current font keeps its size and weight; only the families are replaced.
    QFont font = app.font();
    // Latin text first; then the Simplified Chinese forms, which the system's locale might
    // otherwise replace with Japanese ones.
    font.setFamilies({QStringLiteral("Noto Sans"), QStringLiteral("DejaVu Sans"),
                      QStringLiteral("Noto Sans CJK SC"), QStringLiteral("Microsoft YaHei")});
    app.setFont(font);
    app.setStyleSheet(styleSheet());
    ui::followKeyboardFocusLook(app);
    ui::clickButtonsOnEnter(app);
}

} // namespace t3orb::theme
