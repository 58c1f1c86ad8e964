#pragma once

#include <QAccessible>

class QWidget;

namespace t3orb::ui {

// Tells assistive technology what a painted control is. Qt names every QAbstractButton a push
// button and a plain QWidget a filler; a control that is a page tab, a radio button, a heading
// that folds, or a notice needs its own role and the states that go with it (selected, checked,
// expanded), or a screen reader cannot say what it is or which one is chosen.
//
// Call setAccessibleRole() in the control's constructor; it installs the program's
// accessibility factory the first time. The states are read live from the widget: a checkable
// QAbstractButton's check, or the values given with setAccessibleSelected() and
// setAccessibleExpanded(), which also tell a listening screen reader that the state changed.
// A control with a role gets the "press" action: a click for a button, Space for other widgets.
// A slider reads its value from the widget's properties "position", "minimum", "maximum" and
// "valueText".
void setAccessibleRole(QWidget *widget, QAccessible::Role role);
void setAccessibleSelected(QWidget *widget, bool selected);
void setAccessibleExpanded(QWidget *widget, bool expanded);

// Tells a screen reader to read `widget` out now: an alert with its accessible name (a notice
// that appeared, a result of a change).
void announce(QWidget *widget);

} // namespace t3orb::ui
