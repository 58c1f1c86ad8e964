#pragma once

class QAbstractButton;
class QApplication;
class QObject;

namespace t3orb::ui {

// Makes Enter act like Space on the program's button-like controls: a focused push button, tab,
// heading or entry is clicked by Return or the keypad's Enter. Qt leaves Enter to a dialog's
// default button and ignores it on a push button outside a dialog, so a keyboard user pressing
// Enter on "Create" got nothing. As with Space, the click comes with the key's release and only
// for a press made on the same control: an Enter that opened or moved something does not click
// the control the focus lands on. Check boxes and switches keep Space only (Enter belongs to a
// dialog's default button there) unless clickOnEnter() asks for it. Returns the filter, which
// the application owns.
QObject *clickButtonsOnEnter(QApplication &app);

// Lets Enter click `button` too where it can be checked (a choice in a group without a default
// button, such as the macro editor's loop modes).
void clickOnEnter(QAbstractButton *button);

} // namespace t3orb::ui
