/*
 * Puts a submenu of profiles into the tray menu and keeps it current. The tray runs the registered
 * builder whenever it builds its menu; the builder creates the submenu, fills it once and fills it
 * again before each opening. Each filling throws the old rows away and asks the session host for
 * its present context, so a replaced session is picked up at the next opening.
 */
#include "TrayProfileItems.h"

#include "HostLogging.h"
#include "TrayIcon.h"

#include "context/AppSession.h"
#include "context/DeviceContext.h"
#include "i18n/Translator.h"
#include "profiles/actions/ProfilePanelModel.h"
#include "profiles/actions/ProfileProgramsModel.h"
#include "profiles/actions/SwitchProfile.h"

#include <QActionGroup>
#include <QMenu>
#include <QPointer>
#include <QSignalBlocker>

namespace t3orb::host {

namespace {

void fillProfiles(QMenu &menu, DeviceContext &context, Translator &translator) {
    menu.clear();
    // The choices of the last opening go with their actions.
    qDeleteAll(menu.findChildren<QActionGroup *>(Qt::FindDirectChildrenOnly));
    const bool open = context.deviceStatus() && context.connectedMouse();
    // The rows as the store holds them now (the connect sequence loaded the mouse's list).
    const ProfilePanelModel panel(context);
    // The group is exclusive by default, so ticking one row unticks the others. It belongs to the
    // menu, which is why clear() leaves it behind and it is deleted separately above.
    auto *choices = new QActionGroup(&menu);
    // A session, and its context with it, can be replaced while these rows still exist; the
    // guarded pointer then turns null and a click does nothing.
    const QPointer<DeviceContext> alive(&context);
    for (qsizetype i = 0; i < panel.rows().size(); ++i) {
        QAction *row = menu.addAction(panel.rows()[i].name);
        row->setCheckable(true);
        row->setChecked(panel.rows()[i].active);
        row->setEnabled(open && !panel.busy());
        choices->addAction(row);
        QObject::connect(row, &QAction::triggered, &menu, [alive, index = int(i)] {
            if (alive)
                alive->work().start(switchProfile(*alive, index), lcHost(),
                                    "switching the profile from the tray");
        });
    }
    if (panel.rows().isEmpty())
        menu.addAction(translator.t(QStringLiteral("toBeConnected")))->setEnabled(false);
    menu.addSeparator();
    QAction *follow = menu.addAction(translator.t(QStringLiteral("followPrograms")));
    follow->setObjectName(QStringLiteral("followPrograms"));
    follow->setCheckable(true);
    ProfileProgramsModel programs(context);
    follow->setChecked(programs.following());
    // Connected only after the tick is set, so that filling the menu does not itself write the
    // setting.
    QObject::connect(follow, &QAction::toggled, &menu, [alive, follow](bool on) {
        // The tick shows what holds: a change the store refused goes back.
        if (!alive || !ProfileProgramsModel(*alive).setFollowing(on)) {
            // Without the blocker, putting the tick back would emit toggled again and ask for a
            // second change.
            const QSignalBlocker quiet(follow);
            follow->setChecked(!on);
        }
    });
}

} // namespace

void addTrayProfiles(TrayIcon &tray, AppSessionHost &sessions, Translator &translator) {
    tray.addExtraItems([&sessions, &translator](QMenu &menu) {
        QMenu *profiles = menu.addMenu(translator.t(QStringLiteral("trayProfiles")));
        profiles->setObjectName(QStringLiteral("trayProfiles"));
        QObject::connect(profiles, &QMenu::aboutToShow, profiles,
                         [profiles, &sessions, &translator] {
                             fillProfiles(*profiles, sessions.session().context(), translator);
                         });
        fillProfiles(*profiles, sessions.session().context(), translator);
    });
}

} // namespace t3orb::host
