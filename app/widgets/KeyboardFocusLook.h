#pragma once

class QApplication;
class QObject;

namespace t3orb::ui {

// Shows the focus look only while the person works with the keyboard: Tab, Backtab and the
// arrow keys switch it on, a mouse click switches it off. It keeps the windows' keyboard-focus
// mark (which Qt's style and showsFocus() read) and the focused widget's "keyFocus" property
// (which the style sheets use instead of :focus) to that, so a clicked button or a button that
// gets the focus back when a dialog closes does not look keyboard-focused.
// Returns the follower, which the application owns.
QObject *followKeyboardFocusLook(QApplication &app);

} // namespace t3orb::ui
