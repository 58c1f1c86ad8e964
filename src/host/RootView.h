#pragma once

#include "Features.h"
#include "context/ui/OfflineOverlay.h"
#include "context/ui/TopBar.h"
#include "home/ui/HomeScreen.h"
#include "profiles/ui/ProfilePanel.h"
#include "settings/ui/SettingsTabs.h"

#include <QPointer>
#include <QWidget>

#include <memory>

class QLabel;
class QStackedLayout;

namespace t3orb {
class AppSession;
class AppSessionHost;
class DeviceContext;
class RootScreenModel;
} // namespace t3orb

namespace t3orb::host {

// What fills the main window: the home screen, or the device screens (top bar, side panel,
// settings tabs) while a mouse is open, with the offline overlay above both. Each page is made
// when it shows and destroyed when it goes, with everything it runs; a new session rebuilds all.
class RootView : public QWidget {
    Q_OBJECT
public:
    RootView(AppSessionHost &sessions, Features features, QWidget *parent = nullptr);
    ~RootView() override;

    RootScreenModel *model() const { return m_model.get(); }
    // The device context of the session shown; none between two sessions.
    DeviceContext *context() const;
    ui::HomeScreen *homeScreen() const { return m_home; }
    ui::SettingsTabs *settingsTabs() const { return m_tabs; }
    ui::TopBar *topBar() const { return m_topBar; }
    ui::ProfilePanel *profilePanel() const { return m_profiles; }
    ui::OfflineOverlay *overlay() const { return m_overlay; }

signals:
    // The page shown changed (home, device screens); for the benchmark and the tests.
    void pageShown();

private:
    void build(AppSession &session);
    void tearDown();
    void followPage();
    void showPage();
    QWidget *makeDeviceScreens();
    // The button screen with the macro and rapid-fire tabs in its panel.
    QWidget *makeButtonScreen(DeviceContext &context);

    AppSession *m_session = nullptr;
    Features m_features;
    std::unique_ptr<RootScreenModel> m_model;
    QStackedLayout *m_pages;
    QLabel *m_loading;
    QPointer<QWidget> m_page;
    QPointer<ui::HomeScreen> m_home;
    QPointer<ui::SettingsTabs> m_tabs;
    QPointer<ui::TopBar> m_topBar;
    QPointer<ui::ProfilePanel> m_profiles;
    QPointer<ui::OfflineOverlay> m_overlay;
    bool m_deviceShown = false;
    bool m_showPending = false;
};

} // namespace t3orb::host
