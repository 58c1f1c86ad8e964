/*
 * Gives painted widgets a role and states for screen readers by keeping them as dynamic properties
 * on the widget and answering queries from there. setAccessibleRole() writes the role and has
 * roleFactory() installed, which builds a RoleAccessible for a widget that carries the role
 * property and leaves other objects to Qt. The selected and expanded setters go through
 * setState(), which stores the value and then raises an event if a client is listening.
 * RoleAccessible keeps no copy of these states: it reads the properties again at each query.
 */
#include "AccessibleRole.h"

#include <QAbstractButton>
#include <QAccessibleWidget>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QWidget>

namespace t3orb::ui {
namespace {

// The setters and RoleAccessible share these names. A property that was not set reads as an
// invalid QVariant, which means "not given" and is handled differently from false.
const char *const RoleProperty = "t3orbAccessibleRole";
const char *const SelectedProperty = "t3orbAccessibleSelected";
const char *const ExpandedProperty = "t3orbAccessibleExpanded";

// Roles whose choice is reported as selected. A radio button is also in the checkable group of
// state(), so it reports both selected and checked.
bool selectable(QAccessible::Role role) {
    return role == QAccessible::PageTab || role == QAccessible::RadioButton ||
           role == QAccessible::ListItem;
}

class RoleAccessible : public QAccessibleWidget, public QAccessibleValueInterface {
public:
    RoleAccessible(QWidget *widget, QAccessible::Role role) : QAccessibleWidget(widget, role) {}

    QString text(QAccessible::Text kind) const override {
        const auto *button = qobject_cast<const QAbstractButton *>(widget());
        if (kind == QAccessible::Value) {
            const QVariant text = widget()->property("valueText");
            if (text.isValid())
                return text.toString();
            // A drop-down shows its choice as its text.
            return button && role() == QAccessible::ComboBox ? button->text() : QString();
        }
        QString value = QAccessibleWidget::text(kind);
        // A combo box without a name stays nameless: its text is the current choice, which is
        // already reported as the value and would otherwise be read as the name too.
        if (kind == QAccessible::Name && value.isEmpty() && role() != QAccessible::ComboBox) {
            if (button)
                value = button->text();
        }
        return value;
    }

    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        const QWidget *w = widget();
        const QAccessible::Role r = role();
        const auto *button = qobject_cast<const QAbstractButton *>(w);
        const QVariant selected = w->property(SelectedProperty);
        // A value given with setAccessibleSelected() wins over the button's own check: given
        // false, a button reads as unchecked even while isChecked() is true.
        const bool on = selected.isValid() ? selected.toBool() : button && button->isChecked();
        if (selectable(r)) {
            state.selectable = true;
            state.selected = on;
        }
        if (r == QAccessible::RadioButton || r == QAccessible::CheckBox ||
            (button && button->isCheckable())) {
            state.checkable = true;
            state.checked = on;
        }
        const QVariant expanded = w->property(ExpandedProperty);
        // Without the property the control is not reported as expandable at all; with it, expanded
        // and collapsed are opposites.
        if (expanded.isValid()) {
            state.expandable = true;
            state.expanded = expanded.toBool();
            state.collapsed = !expanded.toBool();
        }
        return state;
    }

    // The cast matters because the result is a void pointer: the caller turns it straight back
    // into a QAccessibleValueInterface, and that second base does not start at the same address as
    // this object.
    void *interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::ValueInterface && role() == QAccessible::Slider)
            return static_cast<QAccessibleValueInterface *>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    // A slider's value is its widget's "position" within "minimum" and "maximum"; its text
    // is "valueText". The owner moves it (from the keys), so a screen reader only reads it.
    QVariant currentValue() const override { return widget()->property("position"); }
    void setCurrentValue(const QVariant &) override {}
    QVariant maximumValue() const override { return widget()->property("maximum"); }
    QVariant minimumValue() const override { return widget()->property("minimum"); }
    QVariant minimumStepSize() const override { return 0; }

    QStringList actionNames() const override {
        QStringList names = QAccessibleWidget::actionNames();
        if (role() != QAccessible::AlertMessage && role() != QAccessible::StaticText &&
            role() != QAccessible::Slider)
            names.prepend(pressAction());
        return names;
    }

    void doAction(const QString &name) override {
        if (name != pressAction()) {
            QAccessibleWidget::doAction(name);
            return;
        }
        if (!widget()->isEnabled())
            return;
        if (auto *button = qobject_cast<QAbstractButton *>(widget())) {
            button->click();
            return;
        }
        // Painted controls act on Space like a click; so does the action.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
        // sendEvent() delivers before it returns, so the events can live on the stack. The release
        // follows for widgets that act when the key is let go.
        QCoreApplication::sendEvent(widget(), &press);
        QCoreApplication::sendEvent(widget(), &release);
    }
};

// The class name is ignored, since the property alone decides. Null lets Qt go on to its other
// factories; a returned interface belongs to Qt's cache.
QAccessibleInterface *roleFactory(const QString &, QObject *object) {
    auto *widget = qobject_cast<QWidget *>(object);
    if (!widget)
        return nullptr;
    const QVariant role = widget->property(RoleProperty);
    if (!role.isValid())
        return nullptr;
    return new RoleAccessible(widget, static_cast<QAccessible::Role>(role.toInt()));
}

// Keeps a state in `property` and tells a listening screen reader when it turns.
void setState(QWidget *widget, const char *property, bool on, QAccessible::State changed) {
    const QVariant before = widget->property(property);
    widget->setProperty(property, on);
    // Writing the same value again is silent, but a first write is not: with no earlier value even
    // false raises an event. The property is stored before this test, so a screen reader started
    // later still finds the current state.
    if ((before.isValid() && before.toBool() == on) || !QAccessible::isActive())
        return;
    QAccessibleStateChangeEvent event(widget, changed);
    QAccessible::updateAccessibility(&event);
}

} // namespace

void setAccessibleRole(QWidget *widget, QAccessible::Role role) {
    // The static's initialiser runs once, so the factory is not installed again for each control.
    static const bool installed = [] {
        QAccessible::installFactory(roleFactory);
        return true;
    }();
    (void)installed;
    widget->setProperty(RoleProperty, static_cast<int>(role));
    // An interface made before the role was set (a screen reader that asked while the widget
    // was being built) would keep the old role: let the next question make a new one.
    if (QAccessible::isActive()) {
        // The query may itself create the interface. As the role property is already set, a new
        // one comes from roleFactory() and passes the cast below; one that Qt made earlier fails
        // it and is dropped.
        QAccessibleInterface *cached = QAccessible::queryAccessibleInterface(widget);
        if (cached && !dynamic_cast<RoleAccessible *>(cached))
            QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(cached));
    }
}

void setAccessibleSelected(QWidget *widget, bool selected) {
    QAccessible::State changed;
    // Both flags are named because state() derives selected and checked from this one property.
    changed.selected = true;
    changed.checked = true;
    setState(widget, SelectedProperty, selected, changed);
}

void setAccessibleExpanded(QWidget *widget, bool expanded) {
    QAccessible::State changed;
    changed.expanded = true;
    changed.collapsed = true;
    setState(widget, ExpandedProperty, expanded, changed);
}

void announce(QWidget *widget) {
    if (!QAccessible::isActive())
        return;
    // The event carries the widget and no text, so the accessible name has to be in place before
    // the call.
    QAccessibleEvent event(widget, QAccessible::Alert);
    QAccessible::updateAccessibility(&event);
}

} // namespace t3orb::ui
