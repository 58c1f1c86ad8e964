#include "RootView.h"

#include "context/AppSession.h"
#include "context/DeviceContext.h"
#include "context/DeviceMonitor.h"
#include "context/actions/RootScreenModel.h"
#include "context/ui/OfflineOverlay.h"
#include "context/ui/TopBar.h"
#include "home/ui/HomeScreen.h"
#include "keys/actions/ButtonScreenModel.h"
#include "keys/ui/AssignmentPanel.h"
#include "keys/ui/ButtonScreen.h"
#include "macros/ui/MacroOverlay.h"
#include "macros/ui/MacroTab.h"
#include "macros/ui/RapidFireTab.h"
#include "profiles/ui/ProfilePanel.h"
#include "settings/ui/SettingsTabs.h"
#include "widgets/Theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QStackedLayout>
#include <QTimer>
#include <QVBoxLayout>

namespace t3orb::host {

namespace {
constexpr int MainAreaPadding = 12;
} // namespace

RootView::RootView(AppSessionHost &sessions, Features features, QWidget *parent)
    : QWidget(parent), m_features(std::move(features)) {
    m_pages = new QStackedLayout(this);
    m_loading = new QLabel(QStringLiteral("Loading..."), this);
    m_loading->setObjectName(QStringLiteral("loadingText"));
    m_loading->setAlignment(Qt::AlignCenter);
    m_pages->addWidget(m_loading);

    connect(&sessions, &AppSessionHost::sessionEnding, this, &RootView::tearDown);
    connect(&sessions, &AppSessionHost::sessionReplaced, this, &RootView::build);
    build(sessions.session());
}

RootView::~RootView() {
    tearDown();
}

DeviceContext *RootView::context() const {
    return m_session ? &m_session->context() : nullptr;
}

void RootView::build(AppSession &session) {
    tearDown();
    m_session = &session;
    // One set of features for the screens and the context under them (tests switch parts on).
    session.context().features = m_features;
    m_model =
        std::make_unique<RootScreenModel>(session.context(), session.navigation(), m_features);
    connect(m_model.get(), &RootScreenModel::changed, this, &RootView::followPage);
    connect(m_model.get(), &RootScreenModel::restartRequested, &session,
            &AppSession::requestRestart);
    m_overlay = new ui::OfflineOverlay(session.context(), *m_model, this);
    showPage();
}

// Everything made on the session goes before it does.
void RootView::tearDown() {
    m_pages->setCurrentWidget(m_loading);
    delete m_page;
    delete m_overlay;
    m_model.reset();
    m_session = nullptr;
}

// Pages change from the event loop: the click that asks for it may come from the page itself.
void RootView::followPage() {
    if (m_showPending)
        return;
    m_showPending = true;
    QTimer::singleShot(0, this, [this] {
        m_showPending = false;
        showPage();
    });
}

void RootView::showPage() {
    if (!m_model)
        return;
    const bool device = m_model->page() == RootScreenModel::Page::Device;
    if (m_page && device == m_deviceShown)
        return;
    // Called from the event loop, never from inside the old page: it can go at once.
    delete m_page;
    m_home = nullptr;
    m_tabs = nullptr;
    m_topBar = nullptr;
    // The home screen stops the shared device monitoring as it goes; the root screen's own
    // removal handler must keep hearing while the device screens show.
    m_session->monitor().startMonitoring();
    m_deviceShown = device;
    if (device) {
        m_page = makeDeviceScreens();
    } else {
        m_home = new ui::HomeScreen(*m_session, *m_model, m_features, this);
        m_page = m_home;
    }
    m_pages->addWidget(m_page);
    m_pages->setCurrentWidget(m_page);
    m_overlay->raise();
    emit pageShown();
}

QWidget *RootView::makeButtonScreen(DeviceContext &context) {
    auto *buttons = new ui::ButtonScreen(context);
    auto *macros = new ui::MacroTab(context);
    ButtonScreenModel &model = buttons->model();
    connect(&model, &ButtonScreenModel::groupsChanged, macros,
            [macros, &model] { macros->setKeyword(model.keyword()); });
    // The macro creator and editor cover the whole window, so they open from here.
    connect(macros, &ui::MacroTab::createRequested, this,
            [this, &context] { ui::openMacroCreator(this, context); });
    connect(macros, &ui::MacroTab::editRequested, this,
            [this, &context](int position) { ui::openMacroEditor(this, context, position); });
    buttons->panel()->setTabPage(ButtonScreenModel::Tab::Macros, macros);
    buttons->panel()->setTabPage(ButtonScreenModel::Tab::RapidFire, new ui::RapidFireTab(context));
    return buttons;
}

QWidget *RootView::makeDeviceScreens() {
    auto *screens = new QWidget(this);
    screens->setObjectName(QStringLiteral("deviceScreens"));
    DeviceContext &context = m_session->context();
    m_topBar = new ui::TopBar(context, *m_model, screens);

    m_profiles = new ui::ProfilePanel(context, screens);

    m_tabs = new ui::SettingsTabs(context, m_features, screens);
    m_tabs->setPage(QStringLiteral("mousekey"), makeButtonScreen(context));
    auto *mainArea = new QVBoxLayout;
    mainArea->setContentsMargins(MainAreaPadding, MainAreaPadding, MainAreaPadding,
                                 MainAreaPadding);
    mainArea->addWidget(m_tabs);

    auto *row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(m_profiles);
    row->addLayout(mainArea, 1);

    auto *column = new QVBoxLayout(screens);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(m_topBar);
    column->addLayout(row, 1);
    return screens;
}

} // namespace t3orb::host
