#pragma once

class QApplication;
class QObject;

namespace t3orb::ui {

// Makes Enter act like Space on every button-like control of the program: a focused push button,
// tab, heading or entry is clicked by Return or the keypad's Enter. Qt leaves Enter to a dialog's
// default button and ignores it on a push button outside a dialog, so a keyboard user pressing
// Enter on "Create" got nothing. Check boxes and switches keep Space only (Enter belongs to the
// dialog there). Returns the filter, which the application owns.
QObject *clickButtonsOnEnter(QApplication &app);

} // namespace t3orb::ui
