/*
 * Fills one style sheet template with theme colours and returns it as a string. The rules run from
 * plain fields and buttons to those marked by the dynamic properties accent and danger, which
 * callers set on their buttons.
 */
#include "PageStyle.h"

#include "widgets/Theme.h"

namespace t3orb::ui {

QString macroPageStyleSheet() {
    // Order matters: among equally specific rules the later one wins. The plain danger colour
    // would therefore beat the general disabled colour, which is why danger has its own disabled
    // rule at the end.
    return QStringLiteral(
               "QLineEdit { background-color: %1; border: 1px solid %2; border-radius: 8px;"
               " padding: 0 12px; font-size: 14px; }"
               "QLineEdit:focus { border-color: %3; }"
               "QPushButton { background-color: %4; border: 1px solid %2; border-radius: 8px;"
               " padding: 0 8px; font-size: 13px; }"
               "QPushButton:hover, QPushButton:focus { border-color: %3; }"
               "QPushButton:disabled { color: %5; border-color: %2; }"
               "QPushButton[accent=\"true\"] { background-color: %3; border: none; }"
               "QPushButton[accent=\"true\"]:hover, QPushButton[accent=\"true\"]:focus"
               " { background-color: %6; }"
               "QPushButton[accent=\"true\"]:disabled { background-color: %7; color: %5; }"
               "QPushButton[danger=\"true\"] { color: %8; }"
               "QPushButton[danger=\"true\"]:hover, QPushButton[danger=\"true\"]:focus"
               " { border-color: %8; }"
               "QPushButton[danger=\"true\"]:disabled { color: %5; }")
        .arg(theme::Field.name(), theme::Track.name(), theme::Accent.name(), theme::Raised.name(),
             theme::TextDisabled.name(), theme::AccentActive.name(), theme::AccentDisabled.name(),
             theme::Error.name());
}

} // namespace t3orb::ui
