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
    auto add = [&](const char *key, bool checked, auto apply) {
        QAction *action = sub->addAction(translator.t(QString::fromLatin1(key)));
        action->setObjectName(QString::fromLatin1(key));
        action->setCheckable(true);
        action->setChecked(checked);
        choices->addAction(action);
        QObject::connect(action, &QAction::triggered, sub, [&mouse, apply] { apply(mouse); });
    };
    add("virtualMouseUnplugged", !mouse.plugged(), [](sim::SimulatedMouse &m) { m.unplug(); });
    add("virtualMouseCable", mouse.plugged() && mouse.link() == Link::Cable,
        [](sim::SimulatedMouse &m) { m.plugIn(Link::Cable); });
    add("virtualMouseReceiver", mouse.plugged() && mouse.link() == Link::Receiver,
        [](sim::SimulatedMouse &m) { m.plugIn(Link::Receiver); });
}

} // namespace t3orb::host
