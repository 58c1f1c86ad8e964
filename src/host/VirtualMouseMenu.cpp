/*
 * Builds a submenu of exclusive choices that plug or unplug the simulated mouse. Each choice is a
 * pair of functions: one asks the mouse whether the choice holds, the other applies it. The ticks
 * are only a picture of the mouse's state, taken when the menu is built and again at each opening.
 */
#include "VirtualMouseMenu.h"

#include "i18n/Translator.h"
#include "sim/Simulation.h"

#include <QActionGroup>
#include <QMenu>

namespace t3orb::host {

void addVirtualMouseMenu(QMenu &menu, sim::SimulatedMouse &mouse, Translator &translator) {
    using Link = sim::VirtualMouse::Link;
    QMenu *sub = menu.addMenu(translator.t(QStringLiteral("virtualMouse")));
    sub->setObjectName(QStringLiteral("virtualMouse"));
    auto *choices = new QActionGroup(sub);
    // Each choice says whether it holds now; the menu asks again each time it opens, since the
    // mouse also leaves and comes back by itself (after a firmware update).
    auto add = [&](const char *key, auto holds, auto apply) {
        QAction *action = sub->addAction(translator.t(QString::fromLatin1(key)));
        action->setObjectName(QString::fromLatin1(key));
        action->setCheckable(true);
        action->setChecked(holds(mouse));
        choices->addAction(action);
        // Listens to triggered, which only a person's choice emits, and not to toggled: the
        // refresh below calls setChecked and would otherwise plug the mouse in or out. The
        // functions are copied because they run after this function has returned; the mouse is
        // held by reference and must outlive the submenu.
        QObject::connect(action, &QAction::triggered, sub, [&mouse, apply] { apply(mouse); });
        QObject::connect(sub, &QMenu::aboutToShow, action,
                         [&mouse, action, holds] { action->setChecked(holds(mouse)); });
    };
    add(
        "virtualMouseUnplugged", [](sim::SimulatedMouse &m) { return !m.plugged(); },
        [](sim::SimulatedMouse &m) { m.unplug(); });
    add(
        "virtualMouseCable",
        [](sim::SimulatedMouse &m) { return m.plugged() && m.link() == Link::Cable; },
        [](sim::SimulatedMouse &m) { m.plugIn(Link::Cable); });
    add(
        "virtualMouseReceiver",
        [](sim::SimulatedMouse &m) { return m.plugged() && m.link() == Link::Receiver; },
        [](sim::SimulatedMouse &m) { m.plugIn(Link::Receiver); });
}

} // namespace t3orb::host
