#pragma once

#include "Features.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QWidget>

class QStackedWidget;

namespace t3orb {
class DeviceContext;
}

namespace t3orb::ui {

class DeviceStatusStrip;
class DpiScreen;
class PerformanceScreen;
class PlaceholderPage;
class SettingsTabButton;
class SystemScreen;

// What fills the main area while a mouse is open: a row of four tabs (buttons, DPI,
// performance, system) with the device status strip at its right end, over the four settings
// screens. All four screens are made at once and kept, so each keeps its state while another
// tab is shown; choosing a tab tells the device context (`currentTab`).
class SettingsTabs : public QWidget {
    Q_OBJECT
public:
    SettingsTabs(DeviceContext &context, Features features, QWidget *parent = nullptr);

    // The tab keys, in order.
    static const QStringList &tabKeys();

    // Puts `page` in the place of the tab's screen, which is deleted; screens of other folders
    // come in this way. An unknown key is ignored (and `page` deleted).
    void setPage(const QString &key, QWidget *page);

    // Shows the tab's screen and makes it the context's current tab; an unknown key is ignored.
    void chooseTab(const QString &key);
    QString shownTab() const;

    SettingsTabButton *tabButton(const QString &key) const;
    QWidget *page(const QString &key) const;
    DpiScreen *dpiScreen() const { return m_dpi; }
    PerformanceScreen *performanceScreen() const { return m_performance; }
    SystemScreen *systemScreen() const { return m_system; }
    DeviceStatusStrip *statusStrip() const { return m_strip; }

private:
    void showPage(int index);
    void retranslate();

    DeviceContext &m_context;
    QList<SettingsTabButton *> m_tabs;
    QStackedWidget *m_pages;
    DpiScreen *m_dpi;
    PerformanceScreen *m_performance;
    SystemScreen *m_system;
    QHash<QString, PlaceholderPage *> m_placeholders;
    DeviceStatusStrip *m_strip;
};

} // namespace t3orb::ui
