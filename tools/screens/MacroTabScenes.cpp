/*
 * Takes the button screen through the states of its macro tab and the rapid-fire tab, handing each
 * state to the `save` callback under a scene name. Sample macros are built from key and pause
 * actions and go into the device context's macro store, and the tab's model then shows them. Order
 * matters: the empty picture comes before the list is set, and the menu and batch scenes need the
 * rows that the list brings. The screen ends on the system keys tab with the selection set to -1.
 */
#include "MacroTabScenes.h"

#include "context/DeviceContext.h"
#include "keys/actions/ButtonScreenModel.h"
#include "keys/ui/AssignmentPanel.h"
#include "keys/ui/ButtonScreen.h"
#include "macros/MacroStore.h"
#include "macros/actions/MacroTabModel.h"
#include "macros/ui/MacroRow.h"
#include "macros/ui/MacroTab.h"
#include "widgets/Toast.h"

#include <QCoreApplication>
#include <QDeadlineTimer>

namespace t3orb::tools {

namespace {

// The id joins code and direction: `KeyQ` gives "KeyQ-1" for the press and "KeyQ-0" for the
// release.
MacroAction key(const QString &code, bool down) {
    MacroAction action;
    action.id = QStringLiteral("%1-%2").arg(code).arg(down);
    action.type = MacroAction::Key;
    action.webCode = code;
    action.action = down ? QStringLiteral("keydown") : QStringLiteral("keyup");
    return action;
}

MacroAction pause(qint64 ms) {
    MacroAction action;
    action.id = QStringLiteral("pause-%1").arg(ms);
    action.type = MacroAction::Pause;
    action.action = QStringLiteral("time");
    action.delay = ms;
    return action;
}

// Each code adds four actions: press, 30 ms, release, 50 ms. Three keys therefore make 12 actions,
// the last one a pause.
Macro macro(const QString &name, int loopMode, const QStringList &keys) {
    Macro m;
    m.name = name;
    m.type = loopMode;
    for (const QString &code : keys) {
        m.actions << key(code, true) << pause(30) << key(code, false) << pause(50);
    }
    return m;
}

// Lets the menu timers, layouts and animations run before a picture.
void settleFor(int ms) {
    QDeadlineTimer deadline(ms);
    while (!deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

} // namespace

void renderMacroTabScenes(ui::ButtonScreen &screen, QWidget &window, DeviceContext &context,
                          const std::function<void(const QString &scene)> &save) {
    using Tab = ButtonScreenModel::Tab;
    auto *macros = qobject_cast<ui::MacroTab *>(screen.panel()->page(Tab::Macros));
    if (!macros)
        return;
    for (ui::Toast *toast : ui::Toast::shownIn(&window))
        toast->close();
    ButtonScreenModel &buttons = screen.model();
    buttons.select(3);
    buttons.setTab(Tab::Macros);
    save(QStringLiteral("macros-empty"));

    MacroList list{
        macro(QStringLiteral("Quick build"), 0, {"KeyQ", "KeyE", "KeyF"}),
        macro(QStringLiteral("Reload cancel"), 2, {"KeyR", "Digit1"}),
        macro(QStringLiteral("连招 · Combo 1"), 3, {"KeyA", "KeyS", "KeyD", "KeyW"}),
        macro(QStringLiteral("Crouch jump"), 4, {"ControlLeft", "Space"}),
        macro(QStringLiteral("A very long macro name that needs cutting"), 0, {"KeyZ"}),
    };
    list[1].active = true;
    context.macro().setMacroList(list);
    macros->model().bind(1);
    // Running events first lets a toast raised by the binding appear, so that the loop below can
    // close it.
    settleFor(200);
    for (ui::Toast *toast : ui::Toast::shownIn(&window))
        toast->close();
    save(QStringLiteral("macros-list"));

    // The menu of the third row, opened by hovering its icon.
    if (macros->rows().size() > 2) {
        // The row's own signal stands in for a real pointer. The wait outlasts the opening delay
        // by 100 ms, so the menu's timer has time to fire.
        emit macros->rows()[2]->menuHovered(macros->rows()[2]->position());
        settleFor(MacroTabModel::MenuOpenDelayMs + 100);
        save(QStringLiteral("macros-menu"));
        emit macros->rows()[2]->menuLeft(macros->rows()[2]->position());
        settleFor(MacroTabModel::MenuCloseDelayMs + 100);
    }

    macros->model().setBatchMode(true);
    macros->model().toggleSelected(0);
    macros->model().toggleSelected(2);
    save(QStringLiteral("macros-batch"));
    macros->model().setBatchMode(false);

    buttons.setTab(Tab::RapidFire);
    save(QStringLiteral("rapidfire"));
    buttons.setTab(Tab::SystemKeys);
    buttons.select(-1);
}

} // namespace t3orb::tools
