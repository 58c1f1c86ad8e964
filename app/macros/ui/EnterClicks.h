#pragma once

class QAbstractButton;

namespace t3orb::ui {

// Makes Enter (and the keypad's Enter) click `button` as Space does, on the key's release. Qt's
// buttons outside a dialog take only Space, so a person who presses Enter on a focused button sees
// nothing happen.
void clickOnEnter(QAbstractButton *button);

} // namespace t3orb::ui
