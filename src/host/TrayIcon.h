#pragma once

#include <QObject>
#include <QSystemTrayIcon>

#include <functional>
#include <memory>
#include <vector>

class QAction;
class QMenu;

namespace t3orb::host {

// The notification-area icon: the way back to a hidden window and the only way to quit. Its
// menu holds one item, "quit", whose text follows the program's language (with --simulate, the
// virtual mouse's items come first).
class TrayIcon : public QObject {
    Q_OBJECT
public:
    explicit TrayIcon(const QString &iconFile = QStringLiteral(":/icons/favicon.png"),
                      QObject *parent = nullptr);
    ~TrayIcon() override;

    void show() { m_tray.show(); }

    // update_tray_language: builds a new one-item menu with the text for `lang` and puts it in
    // place of the old one.
    void updateTrayLanguage(const QString &lang);

    QSystemTrayIcon &trayIcon() { return m_tray; }
    QMenu *menu() const { return m_menu.get(); }
    QAction *quitAction() const;
    // Items put above "quit" each time the menu is built (in the language of that moment), in
    // the order they were added, a separator after each group.
    void addExtraItems(std::function<void(QMenu &)> add);

signals:
    void quitRequested();
    // A left click: the window comes back.
    void restoreRequested();

private:
    std::unique_ptr<QMenu> buildMenu(const QString &quitText);
    void replaceMenu(std::unique_ptr<QMenu> menu);
    void onActivated(QSystemTrayIcon::ActivationReason reason);

    QSystemTrayIcon m_tray;
    std::unique_ptr<QMenu> m_menu;
    QString m_quitText;
    std::vector<std::function<void(QMenu &)>> m_extraItems;
};

} // namespace t3orb::host
