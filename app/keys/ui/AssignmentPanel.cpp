/*
 * Builds the search box, the tab strip and the stack of pages, and keeps them in step with the
 * model. A tab click only tells the model; the open tab and page change when refresh() reads the
 * current tab back. Tab buttons and stacked pages share one index, the position in
 * ButtonScreenModel::tabs(), so pages have to be added and replaced at matching places.
 * retranslate() fills in the texts and ends in refresh(), and orderFocus() redoes the Tab order
 * after widgets are added or swapped.
 */
#include "AssignmentPanel.h"

#include "CombinationEditor.h"
#include "FunctionListPage.h"
#include "TipListPage.h"

#include "widgets/AccessibleRole.h"
#include "widgets/Painting.h"
#include "widgets/SideScroll.h"
#include "widgets/TabOrder.h"
#include "widgets/Theme.h"
#include "widgets/ThemeSheets.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace t3orb::ui {

namespace {
constexpr int Padding = 20;
// Shared by the tabs' size hint and the strip itself, so a tab fills the strip's height exactly.
constexpr int StripHeight = 40;
} // namespace

PanelTabButton::PanelTabButton(QWidget *parent) : QAbstractButton(parent) {
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    // A tab keeps its whole title: the row scrolls instead of squeezing its tabs.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAccessibleRole(this, QAccessible::PageTab);
    // Set here because setChosen(false) returns early on a new button and would leave the state
    // unannounced.
    setAccessibleSelected(this, false);
    QFont f = font();
    f.setPixelSize(14);
    setFont(f);
}

// refresh() calls this for all tabs each time; the early return keeps the unchanged ones from
// being laid out and painted again.
void PanelTabButton::setChosen(bool chosen) {
    if (chosen == m_chosen)
        return;
    m_chosen = chosen;
    setAccessibleSelected(this, chosen);
    QFont f = font();
    f.setBold(chosen);
    setFont(f);
    updateGeometry();
    update();
}

QSize PanelTabButton::sizeHint() const {
    // Measures a copy of the font in bold. A title 60 px wide in bold gives a tab of 68 by 40 px,
    // and the 8 px extra are the 4 px that the underline leaves free at each end.
    QFont f = font();
    f.setBold(true); // the same width chosen or not
    return QSize(QFontMetrics(f).horizontalAdvance(text()) + 8, StripHeight);
}

void PanelTabButton::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRect area = rect();
    if (showsFocus(*this))
        drawBorderedRect(painter, QRectF(area).adjusted(0, 4, 0, -6), 4, Qt::NoBrush,
                         theme::FocusRing);
    painter.setPen(m_chosen ? theme::Accent : (underMouse() ? theme::Text : theme::TextMuted));
    painter.drawText(area.adjusted(0, 0, 0, -2), Qt::AlignCenter | Qt::TextSingleLine, text());
    // QRect::bottom() is the last row inside, 39 for a 40 px tab, so the underline covers rows 38
    // and 39.
    if (m_chosen)
        painter.fillRect(QRect(area.left() + 4, area.bottom() - 1, area.width() - 8, 2),
                         theme::Accent);
}

// The two placeholders and the editor are created without a parent; the page stack takes ownership
// when they are added below.
AssignmentPanel::AssignmentPanel(ButtonScreenModel &model, QWidget *parent)
    : QFrame(parent), m_model(model), m_search(new QLineEdit(this)), m_strip(new QScrollArea(this)),
      m_pages(new QStackedWidget(this)), m_macros(new TipListPage), m_rapidFire(new TipListPage),
      m_combination(new CombinationEditor(model)) {
    setFixedWidth(Width);
    setObjectName(QStringLiteral("assignmentPanel"));
    // Everything inside lies on the panel's own surface.
    setStyleSheet(theme::assignmentPanelStyle());
    auto *column = new QVBoxLayout(this);
    // Leaves 340 - 20 - 12 = 308 px for the content.
    column->setContentsMargins(Padding, Padding, Padding - 8, Padding);
    column->setSpacing(12);

    m_search->setObjectName(QStringLiteral("search"));
    m_search->setFixedHeight(40);
    m_search->setClearButtonEnabled(true);
    connect(m_search, &QLineEdit::textChanged, &model, &ButtonScreenModel::typeSearch);
    column->addWidget(m_search);

    auto *strip = new QWidget;
    auto *row = new QHBoxLayout(strip);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(18);
    for (const Tab tab : ButtonScreenModel::tabs()) {
        auto *button = new PanelTabButton(strip);
        connect(button, &QAbstractButton::clicked, &model, [this, tab] { m_model.setTab(tab); });
        row->addWidget(button);
        m_tabButtons.append(button);
    }
    // Takes up the spare width, so the tabs stay together at the left when the strip is wider than
    // they need.
    row->addStretch(1);
    m_strip->setWidget(strip);
    m_strip->setWidgetResizable(true);
    m_strip->setFrameShape(QFrame::NoFrame);
    m_strip->setFixedHeight(StripHeight);
    m_strip->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_strip->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Tab goes to the tabs themselves; the strip scrolls to the one with the focus.
    m_strip->setFocusPolicy(Qt::NoFocus);
    makeSideScrolling(m_strip, theme::Panel);
    column->addWidget(m_strip);
    auto *rule = new QFrame(this);
    rule->setFixedHeight(1);
    rule->setStyleSheet(theme::ruleStyle());
    column->addWidget(rule);
    column->setSpacing(12);

    // The order matters twice: it has to match the first positions in tabs(), and functionPage()
    // uses the FunctionTab value as an index into m_functionPages.
    for (const keys::FunctionTab tab :
         {keys::FunctionTab::SystemKeys, keys::FunctionTab::KeyboardKeys,
          keys::FunctionTab::Commands}) {
        auto *page = new FunctionListPage(model, tab);
        connect(page, &FunctionListPage::built, this, &AssignmentPanel::orderFocus);
        m_pages->addWidget(page);
        m_functionPages.append(page);
    }
    m_pages->addWidget(m_macros);
    m_pages->addWidget(m_rapidFire);
    m_pages->addWidget(m_combination);
    column->addWidget(m_pages, 1);
    // Needs all tab buttons, pages and the editor in place, since it goes through each of them.
    retranslate();
    // Rows a page adds later (a new macro) would come last in the window's Tab order: put
    // them back in place whenever the focus comes into the panel.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) {
        if (now && isAncestorOf(now))
            orderFocus();
    });
    orderFocus();
}

void AssignmentPanel::orderFocus() {
    // Search, tabs, then the open page's content, as a person reads the panel.
    QWidget *last = placeTabOrderAfter(m_search, m_strip);
    // Each call continues from the widget the previous one returned. Hidden pages are chained too:
    // Qt skips hidden widgets on Tab, so switching pages needs no new order.
    for (int i = 0; i < m_pages->count(); ++i)
        last = placeTabOrderAfter(last, m_pages->widget(i));
}

// Null when the tab is not in the list, as value() accepts the -1 from indexOf().
PanelTabButton *AssignmentPanel::tabButton(Tab tab) const {
    return m_tabButtons.value(ButtonScreenModel::tabs().indexOf(tab));
}

QWidget *AssignmentPanel::page(Tab tab) const {
    return m_pages->widget(int(ButtonScreenModel::tabs().indexOf(tab)));
}

FunctionListPage *AssignmentPanel::functionPage(keys::FunctionTab tab) const {
    return m_functionPages.value(static_cast<int>(tab));
}

TipListPage *AssignmentPanel::listPage(Tab tab) const {
    return tab == Tab::Macros ? m_macros : tab == Tab::RapidFire ? m_rapidFire : nullptr;
}

// Does nothing for a null page, for the page already there, or for tabs other than macros and
// rapid-fire.
void AssignmentPanel::setTabPage(Tab tab, QWidget *page) {
    const int at = int(ButtonScreenModel::tabs().indexOf(tab));
    QWidget *old = m_pages->widget(at);
    if (!page || page == old || (tab != Tab::Macros && tab != Tab::RapidFire))
        return;
    // Inserting first and removing second keeps the later pages at their index: with the old page
    // at 3, it moves to 4, and its removal brings the pages behind it back.
    m_pages->insertWidget(at, page);
    m_pages->removeWidget(old);
    // retranslate() and listPage() still use these pointers, so they are cleared before the
    // placeholder is deleted.
    if (old == m_macros)
        m_macros = nullptr;
    if (old == m_rapidFire)
        m_rapidFire = nullptr;
    old->deleteLater();
    // Inserting and removing can shift the stack's current index, so it is set again from the
    // model.
    m_pages->setCurrentIndex(int(ButtonScreenModel::tabs().indexOf(m_model.currentTab())));
    orderFocus();
}

void AssignmentPanel::retranslate() {
    m_search->setPlaceholderText(m_model.text(QStringLiteral("search")));
    m_search->setAccessibleName(m_search->placeholderText());
    const QList<Tab> tabs = ButtonScreenModel::tabs();
    for (int i = 0; i < tabs.size(); ++i) {
        const QString title = m_model.text(ButtonScreenModel::tabTitleKey(tabs[i]));
        m_tabButtons[i]->setText(title);
        m_tabButtons[i]->setAccessibleName(title);
        m_tabButtons[i]->updateGeometry();
    }
    if (m_macros)
        m_macros->setTip(m_model.text(ButtonScreenModel::tabTipKey(Tab::Macros)));
    if (m_rapidFire)
        m_rapidFire->setTip(m_model.text(ButtonScreenModel::tabTipKey(Tab::RapidFire)));
    for (FunctionListPage *page : std::as_const(m_functionPages))
        page->retranslate();
    m_combination->retranslate();
    refresh();
}

void AssignmentPanel::refresh() {
    const int open = int(ButtonScreenModel::tabs().indexOf(m_model.currentTab()));
    for (int i = 0; i < m_tabButtons.size(); ++i)
        m_tabButtons[i]->setChosen(i == open);
    // The strip scrolls only when the open tab changes; other refreshes leave it where the user
    // scrolled it.
    if (m_pages->currentIndex() != open) {
        m_pages->setCurrentIndex(open);
        m_strip->ensureWidgetVisible(m_tabButtons[open], SideScrollEdge, 0);
    }
    m_combination->refresh();
}

void AssignmentPanel::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    drawBorderedRect(painter, rect(), theme::PanelRadius, theme::Panel, theme::PanelBorder);
}

} // namespace t3orb::ui
