#include "KeepFocus.h"

#include <QVariant>
#include <QWidget>

namespace t3orb::ui {

namespace {
// Set on a control whose focus waits on its parent.
constexpr char FocusParked[] = "t3orbFocusParked";
} // namespace

void setEnabledKeepingFocus(QWidget *control, bool enabled) {
    QWidget *parent = control->parentWidget();
    // The window's focus widget, not hasFocus(): the window may be behind a dialog just now.
    if (!enabled && parent && control->isEnabled() && control->window()->focusWidget() == control) {
        parent->setFocus(Qt::OtherFocusReason);
        control->setProperty(FocusParked, true);
    }
    control->setEnabled(enabled);
    if (enabled && control->property(FocusParked).toBool()) {
        control->setProperty(FocusParked, false);
        if (parent && parent->window()->focusWidget() == parent)
            control->setFocus(Qt::OtherFocusReason);
    }
}

} // namespace t3orb::ui
