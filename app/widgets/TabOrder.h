#pragma once

class QWidget;

namespace t3orb::ui {

// Puts every control inside `root` that Tab reaches right after `anchor` in the window's Tab
// order, keeping their order among themselves, and returns the last of them (or `anchor`).
// Qt orders Tab by when a widget was made, so content made later (a list built when it is
// first shown, rows added for new data) would otherwise come after everything else in the
// window instead of where it stands on the screen.
QWidget *placeTabOrderAfter(QWidget *anchor, QWidget *root);

} // namespace t3orb::ui
