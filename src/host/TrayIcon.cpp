#include "TrayIcon.h"

#include "HostIdentity.h"
#include "TrayLanguage.h"

#include <QAction>
#include <QCursor>
#include <QImage>
#include <QMenu>
#include <QPixmap>

#include <cstdio>

namespace t3orb::host {

namespace {
const QString QuitId = QStringLiteral("quit");
} // namespace

TrayIcon::TrayIcon(const QString &iconFile, QObject *parent) : QObject(parent) {
    m_menu = buildMenu(DefaultTrayQuitText);
    m_tray.setToolTip(ProductName);
    m_tray.setContextMenu(m_menu.get());
    connect(&m_tray, &QSystemTrayIcon::activated, this, &TrayIcon::onActivated);

    const QImage picture(iconFile);
    if (picture.isNull()) {
        // The path named is the icon's place in the source tree, whatever file was tried.
        std::fputs("⚠️ 无法加载图标 icons/favicon.png\n", stderr);
        std::fflush(stderr);
    } else {
        m_tray.setIcon(QIcon(QPixmap::fromImage(picture)));
    }
}

TrayIcon::~TrayIcon() {
    m_tray.setContextMenu(nullptr);
}

QAction *TrayIcon::quitAction() const {
    for (QAction *action : m_menu->actions()) {
        if (action->objectName() == QuitId)
            return action;
    }
    return nullptr;
}

void TrayIcon::addExtraItems(std::function<void(QMenu &)> add) {
    m_extraItems.push_back(std::move(add));
    replaceMenu(buildMenu(m_quitText));
}

std::unique_ptr<QMenu> TrayIcon::buildMenu(const QString &quitText) {
    m_quitText = quitText;
    auto menu = std::make_unique<QMenu>();
    for (const auto &add : m_extraItems) {
        add(*menu);
        menu->addSeparator();
    }
    auto *quit = menu->addAction(quitText);
    quit->setObjectName(QuitId);
    connect(quit, &QAction::triggered, this, &TrayIcon::quitRequested);
    return menu;
}

void TrayIcon::updateTrayLanguage(const QString &lang) {
    replaceMenu(buildMenu(trayQuitText(lang)));
}

void TrayIcon::replaceMenu(std::unique_ptr<QMenu> menu) {
    m_tray.setContextMenu(menu.get());
    // The old menu may be open right now: let it close before it goes.
    m_menu.release()->deleteLater();
    m_menu = std::move(menu);
}

void TrayIcon::onActivated(QSystemTrayIcon::ActivationReason reason) {
    if (reason != QSystemTrayIcon::Trigger)
        return;
    emit restoreRequested();
    // A left click opens the menu too, as a right click does.
    m_menu->popup(QCursor::pos());
}

} // namespace t3orb::host
