/*
 * Ties a row of tab buttons to a stack of pages by position: an index means the same tab in the
 * fixed list, in the buttons and in the stack. A click goes through chooseTab, which shows the
 * page and then tells the context, while showPage changes only the view. A language change
 * retitles the buttons and then the placeholders, which copy the button texts. setPage can swap a
 * page later without moving the others.
 */
#include "SettingsTabs.h"

#include "DeviceStatusStrip.h"
#include "DpiScreen.h"
#include "PerformanceScreen.h"
#include "PlaceholderPage.h"
#include "SettingsTabButton.h"
#include "SystemScreen.h"

#include "context/DeviceContext.h"
#include "i18n/Translator.h"
#include "widgets/Theme.h"
#include "widgets/ThemeSheets.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace t3orb::ui {

namespace {
// `key` names the tab to callers and to the context; `titleKey` is looked up in the translator for
// the visible title.
struct Tab {
    QString key;
    QString titleKey;
    QString icon;
};

// The order here sets the order of the buttons, and the constructor must add its pages in the same
// order.
const QList<Tab> &tabs() {
    static const QList<Tab> list{
        {QStringLiteral("mousekey"), QStringLiteral("keySetting"),
         QStringLiteral("svgs/tab_mouse.svg")},
        {QStringLiteral("mousedpi"), QStringLiteral("dpiSetting"),
         QStringLiteral("svgs/tab_dpi.svg")},
        {QStringLiteral("mouseconfig"), QStringLiteral("performanceSetting"),
         QStringLiteral("svgs/tab_performance.svg")},
        {QStringLiteral("mousesetting"), QStringLiteral("otherSetting"),
         QStringLiteral("svgs/tab_config.svg")},
    };
    return list;
}
} // namespace

const QStringList &SettingsTabs::tabKeys() {
    // Derived from the tab list once, on first use, so keys and tabs cannot differ in order.
    static const QStringList keys = [] {
        QStringList list;
        for (const Tab &tab : tabs())
            list.append(tab.key);
        return list;
    }();
    return keys;
}

SettingsTabs::SettingsTabs(DeviceContext &context, Features features, QWidget *parent)
    : QWidget(parent), m_context(context), m_pages(new QStackedWidget(this)) {
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto *head = new QHBoxLayout;
    head->setContentsMargins(0, 0, 0, 0);
    head->setSpacing(4);
    for (int i = 0; i < tabs().size(); ++i) {
        auto *button = new SettingsTabButton(tabs()[i].key, tabs()[i].icon, this);
        // The key is captured by value, because the loop is long over when a click arrives.
        connect(button, &QAbstractButton::clicked, this,
                [this, key = tabs()[i].key] { chooseTab(key); });
        head->addWidget(button);
        m_tabs.append(button);
    }
    head->addStretch(1);
    m_strip = new DeviceStatusStrip(context, this);
    head->addWidget(m_strip);
    column->addLayout(head);

    auto *rule = new QFrame(this);
    rule->setFixedHeight(1);
    rule->setStyleSheet(theme::borderlessRuleStyle());
    column->addWidget(rule);
    column->addSpacing(20);

    // Every screen is made now and kept: switching only changes which one shows.
    auto *buttons = new PlaceholderPage(m_pages);
    m_dpi = new DpiScreen(context, features, m_pages);
    m_performance = new PerformanceScreen(context, features, m_pages);
    m_system = new SystemScreen(context, features, m_pages);
    // Pages listed here get their titles from retranslate, which uses the key's index unchecked,
    // so each key must be one of tabKeys().
    m_placeholders = {{QStringLiteral("mousekey"), buttons}};
    for (QWidget *page : {static_cast<QWidget *>(buttons), static_cast<QWidget *>(m_dpi),
                          static_cast<QWidget *>(m_performance), static_cast<QWidget *>(m_system)})
        m_pages->addWidget(page);
    column->addWidget(m_pages, 1);

    connect(&context.translator(), &Translator::languageChanged, this, &SettingsTabs::retranslate);
    // Needs the buttons and placeholders to exist, since it fills in the texts of both.
    retranslate();
    // The tabs open on the first one without telling the context: until the user chooses,
    // `currentTab` keeps what it was.
    showPage(0);
}

void SettingsTabs::retranslate() {
    for (int i = 0; i < m_tabs.size(); ++i) {
        const QString title = m_context.t(tabs()[i].titleKey);
        m_tabs[i]->setText(title);
        m_tabs[i]->setAccessibleName(title);
    }
    // Runs after the loop above, because it reads the titles just set on the buttons.
    for (auto placeholder = m_placeholders.cbegin(); placeholder != m_placeholders.cend();
         ++placeholder)
        placeholder.value()->setTitle(m_tabs[tabKeys().indexOf(placeholder.key())]->text());
}

void SettingsTabs::setPage(const QString &key, QWidget *page) {
    const int index = int(tabKeys().indexOf(key));
    // The page is taken over even for an unknown key, so the caller must not use it after the call
    // in that case.
    if (index < 0) {
        delete page;
        return;
    }
    // Noted before the swap, since inserting and removing pages can change the current index.
    const bool shown = m_pages->currentIndex() == index;
    QWidget *old = m_pages->widget(index);
    // For "mousedpi" the new page takes index 1 and pushes the old one to 2; removing the old one
    // then brings the later pages back to 2 and 3.
    m_pages->insertWidget(index, page);
    m_pages->removeWidget(old);
    // The placeholder, if this was one, is about to be deleted, and retranslate must not reach it
    // any more.
    m_placeholders.remove(key);
    // From here on the accessor for a replaced screen returns null instead of a deleted object.
    if (old == m_dpi)
        m_dpi = nullptr;
    if (old == m_performance)
        m_performance = nullptr;
    if (old == m_system)
        m_system = nullptr;
    // removeWidget only takes the page out of the stack, so it has to be deleted separately.
    delete old;
    if (shown)
        m_pages->setCurrentIndex(index);
}

void SettingsTabs::showPage(int index) {
    m_pages->setCurrentIndex(index);
    for (int i = 0; i < m_tabs.size(); ++i)
        m_tabs[i]->setChosen(i == index);
}

void SettingsTabs::chooseTab(const QString &key) {
    const int index = int(tabKeys().indexOf(key));
    if (index < 0)
        return;
    showPage(index);
    m_context.setCurrentTab(key);
}

QString SettingsTabs::shownTab() const {
    return tabKeys().value(m_pages->currentIndex());
}

SettingsTabButton *SettingsTabs::tabButton(const QString &key) const {
    // An unknown key gives index -1, for which value() returns null.
    return m_tabs.value(tabKeys().indexOf(key));
}

QWidget *SettingsTabs::page(const QString &key) const {
    return m_pages->widget(int(tabKeys().indexOf(key)));
}

} // namespace t3orb::ui
