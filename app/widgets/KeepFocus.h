#pragma once

class QWidget;

namespace t3orb::ui {

// Enables or disables a control without sending the keyboard focus on a journey. Qt hands the
// focus of a control that is disabled to the next one in the tab chain, wherever that is: on the
// button screen a hotspot then lights up as if chosen. Here the focus waits on the control's
// parent instead and comes back when the control is enabled again (a Save that is off while it
// saves gets the focus back when it is done).
void setEnabledKeepingFocus(QWidget *control, bool enabled);

} // namespace t3orb::ui
