/*
 * Shows one catalogue tab as foldable groups of function entries, built when the page is first
 * shown. Headings, bodies and entries are kept in parallel lists indexed like the model's full
 * group list; a search only hides widgets, so a position stays valid whatever is filtered. Clicks
 * go to the model by position, and its groupsChanged signal leads to refresh(), which sets
 * visibility, folding and highlight. build() runs first, then retranslate() for the texts, then
 * refresh(), as the placing of key caps needs both texts and visibility.
 */
#include "FunctionListPage.h"

#include "FunctionEntryButton.h"

#include "widgets/AccessibleRole.h"
#include "widgets/Painting.h"
#include "widgets/Theme.h"
#include "widgets/ThemeSheets.h"

#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QVBoxLayout>

namespace t3orb::ui {

namespace {
constexpr int CapColumns = 4;
constexpr int Gap = 6;
// The room a key's name has inside one cap of the fixed-width panel (a cap is about 68 px wide);
// a longer name ("PrintScreen", "Backspace") gets a cap two columns wide.
constexpr int CapTextRoom = 52;
} // namespace

FunctionListPage::FunctionListPage(ButtonScreenModel &model, keys::FunctionTab tab, QWidget *parent)
    : QWidget(parent), m_model(model), m_tab(tab), m_tip(new QLabel(this)),
      m_scroll(new QScrollArea(this)) {
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    m_tip->setWordWrap(true);
    m_tip->setStyleSheet(theme::tipTextStyle());
    column->addWidget(m_tip);
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Tab goes to the headings and entries themselves (the list scrolls to each); the list
    // itself would be a stop that says and does nothing.
    m_scroll->setFocusPolicy(Qt::NoFocus);
    column->addWidget(m_scroll, 1);
    // May arrive before the page is built; refresh() then returns at once, and build() catches up
    // with the model's state later.
    connect(&model, &ButtonScreenModel::groupsChanged, this, &FunctionListPage::refresh);
    retranslate();
}

void FunctionListPage::showEvent(QShowEvent *event) {
    // Creating the entries here spares their widgets for a tab that is never opened.
    build();
    QWidget::showEvent(event);
}

void FunctionListPage::build() {
    if (m_built)
        return;
    // Set before the work is done because retranslate() and refresh(), called at the end, return
    // early while it is false.
    m_built = true;
    auto *content = new QWidget;
    m_column = new QVBoxLayout(content);
    m_column->setContentsMargins(0, 0, 8, 0);
    m_column->setSpacing(4);
    // The handlers below capture plain indexes into this list, and retranslate() and refresh() use
    // the same ones unchecked. Its groups and entries must therefore keep their number and order
    // once the page is built.
    const keys::FunctionGroupList &groups = m_model.groups(m_tab);
    const bool caps = m_tab == keys::FunctionTab::KeyboardKeys;
    for (qsizetype g = 0; g < groups.size(); ++g) {
        auto *heading = new GroupHeading(content);
        connect(heading, &QAbstractButton::clicked, this,
                [this, g] { m_model.toggleGroup(m_tab, g); });
        m_column->addWidget(heading);
        m_headings.append(heading);

        auto *body = new QWidget(content);
        auto *grid = new QGridLayout(body);
        grid->setContentsMargins(0, 2, 0, 8);
        grid->setHorizontalSpacing(Gap);
        grid->setVerticalSpacing(caps ? Gap : 0);
        QList<FunctionEntryButton *> entries;
        for (qsizetype e = 0; e < groups[g].keycodes.size(); ++e) {
            const ButtonScreenModel::EntryPosition position{g, e};
            auto *entry = new FunctionEntryButton(
                caps ? FunctionEntryButton::Shape::Cap : FunctionEntryButton::Shape::Row,
                [this, position] { return m_model.dragPayload(m_tab, position); }, body);
            connect(entry, &QAbstractButton::clicked, this,
                    [this, position] { m_model.clickEntry(m_tab, position); });
            // Rows get their grid cell once and for all. Caps are placed by placeCaps() at each
            // refresh, since their cells depend on which ones are shown.
            if (!caps)
                grid->addWidget(entry, int(e), 0);
            entries.append(entry);
        }
        if (caps) {
            // Equal stretch keeps the four columns equally wide, even when a search leaves a
            // single cap in the group.
            for (int c = 0; c < CapColumns; ++c)
                grid->setColumnStretch(c, 1);
        }
        m_column->addWidget(body);
        m_bodies.append(body);
        m_entries.append(entries);
    }
    // Takes up the spare height, so that folded or few groups stay at the top.
    m_column->addStretch(1);
    m_scroll->setWidget(content);
    retranslate();
    // Sent last, when texts, visibility and cap positions are already in place for whoever
    // listens.
    emit built();
}

FunctionEntryButton *
FunctionListPage::entryButton(ButtonScreenModel::EntryPosition position) const {
    // Before the page is built m_entries is empty, so every position gives null. An entry index
    // out of range gives null too, through value().
    if (position.group < 0 || position.group >= m_entries.size())
        return nullptr;
    return m_entries[position.group].value(position.entry);
}

int FunctionListPage::shownGroupCount() const {
    int shown = 0;
    // isHidden() asks for the heading's own flag. isVisible() would count none while the page
    // itself is not on screen.
    for (const GroupHeading *heading : m_headings)
        shown += !heading->isHidden();
    return shown;
}

void FunctionListPage::retranslate() {
    m_tip->setText(m_model.text(ButtonScreenModel::tabTipKey(
        m_tab == keys::FunctionTab::SystemKeys     ? ButtonScreenModel::Tab::SystemKeys
        : m_tab == keys::FunctionTab::KeyboardKeys ? ButtonScreenModel::Tab::KeyboardKeys
                                                   : ButtonScreenModel::Tab::Commands)));
    // The constructor comes through here with only the tip to translate; build() calls again once
    // there are entries.
    if (!m_built)
        return;
    const keys::FunctionGroupList &groups = m_model.groups(m_tab);
    for (qsizetype g = 0; g < groups.size(); ++g) {
        const QString heading = m_model.text(groups[g].name);
        m_headings[g]->setText(heading);
        m_headings[g]->setAccessibleName(heading);
        for (qsizetype e = 0; e < groups[g].keycodes.size(); ++e) {
            const keys::FunctionEntry &entry = groups[g].keycodes[e];
            FunctionEntryButton *button = m_entries[g][e];
            button->setText(m_model.entryText(m_tab, entry));
            button->setDetail(m_model.entryDetail(m_tab, entry));
            const QString detail = button->detail();
            // The detail is only painted, so a screen reader learns of it through the name: "Copy"
            // with the detail "Ctrl+C" becomes "Copy (Ctrl+C)".
            button->setAccessibleName(detail.isEmpty()
                                          ? button->text()
                                          : button->text() + QStringLiteral(" (") + detail + u')');
        }
    }
    // New texts have new widths, so the caps have to be placed again, and refresh() does that.
    refresh();
}

void FunctionListPage::refresh() {
    if (!m_built)
        return;
    const keys::FunctionGroupList &groups = m_model.groups(m_tab);
    const QList<keys::FilteredGroup> &shown = m_model.shownGroups(m_tab);
    const std::optional<ButtonScreenModel::EntryPosition> highlighted = m_model.highlighted(m_tab);
    // The model lists only what the search kept, by position in the full list. This is spread into
    // a flag per widget first: if only group 1 is kept with entries 0 and 4, groupShown[1] and
    // entryShown[1][0] and [4] turn true and the rest stay false.
    QList<bool> groupShown(groups.size(), false);
    QList<QList<bool>> entryShown;
    for (const keys::FunctionGroup &group : groups)
        entryShown.append(QList<bool>(group.keycodes.size(), false));
    for (const keys::FilteredGroup &kept : shown) {
        groupShown[kept.position] = true;
        for (const qsizetype e : kept.entryPositions)
            entryShown[kept.position][e] = true;
    }
    for (qsizetype g = 0; g < groups.size(); ++g) {
        m_headings[g]->setVisible(groupShown[g]);
        m_headings[g]->setExpanded(groups[g].show);
        // A folded group keeps its heading, so it can be opened again; the body needs the group to
        // be both kept and unfolded.
        m_bodies[g]->setVisible(groupShown[g] && groups[g].show);
        for (qsizetype e = 0; e < m_entries[g].size(); ++e) {
            FunctionEntryButton *entry = m_entries[g][e];
            entry->setVisible(entryShown[g][e]);
            entry->setHighlighted(highlighted &&
                                  *highlighted == ButtonScreenModel::EntryPosition{g, e});
        }
        // Has to come after the loop above, as placeCaps() reads which entries are hidden.
        if (m_tab == keys::FunctionTab::KeyboardKeys)
            placeCaps(g);
    }
}

// Lays out a group's shown caps row by row, a long name taking two columns, so a search leaves
// no holes and no name touches its border.
void FunctionListPage::placeCaps(qsizetype group) {
    // The cast holds because build() gives each body a QGridLayout.
    auto *grid = static_cast<QGridLayout *>(m_bodies[group]->layout());
    int row = 0;
    int column = 0;
    for (FunctionEntryButton *entry : m_entries[group]) {
        // Frees the old cell before a new one is given. The entry remains a child of the body, so
        // a hidden one merely has no place in the grid.
        grid->removeWidget(entry);
        // Tests the entry's own flag, so the caps of a folded group are placed as well and stand
        // ready when it opens.
        if (entry->isHidden())
            continue;
        const int span =
            entry->fontMetrics().horizontalAdvance(entry->text()) > CapTextRoom ? 2 : 1;
        // A cap that does not fit in the rest of the row starts the next one. After three single
        // caps column is 3, and a double one (3 + 2 > 4) goes to columns 0 and 1 of the new row,
        // leaving the fourth column empty.
        if (column + span > CapColumns) {
            ++row;
            column = 0;
        }
        grid->addWidget(entry, row, column, 1, span);
        column += span;
    }
}

GroupHeading::GroupHeading(QWidget *parent) : QAbstractButton(parent) {
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    QFont f = font();
    f.setPixelSize(13);
    f.setBold(true);
    setFont(f);
    // A button that folds its group: a screen reader says whether the group is open.
    setAccessibleRole(this, QAccessible::Button);
    // setExpanded() returns early while the state is unchanged, so the starting state has to be
    // announced here.
    setAccessibleExpanded(this, m_expanded);
}

void GroupHeading::setExpanded(bool expanded) {
    if (expanded == m_expanded)
        return;
    m_expanded = expanded;
    setAccessibleExpanded(this, expanded);
    update();
}

QSize GroupHeading::sizeHint() const {
    // The 40 px cover the margins paintEvent() keeps around the text, 4 on the left and 28 on the
    // right, where the chevron stands.
    return QSize(fontMetrics().horizontalAdvance(text()) + 40, 34);
}

void GroupHeading::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF area = borderOutline(rect());
    if (showsFocus(*this))
        drawBorderedRect(painter, rect(), 6, Qt::NoBrush, theme::FocusRing);
    painter.setPen(underMouse() ? theme::Text : theme::TextSoft);
    painter.drawText(area.adjusted(4, 0, -28, 0), Qt::AlignLeft | Qt::AlignVCenter, text());
    // The chevron: down while unfolded, right while folded.
    const QPointF c(area.right() - 14, area.center().y());
    QPainterPath chevron;
    if (m_expanded) {
        chevron.moveTo(c + QPointF(-4, -2));
        chevron.lineTo(c + QPointF(0, 2));
        chevron.lineTo(c + QPointF(4, -2));
    } else {
        chevron.moveTo(c + QPointF(-2, -4));
        chevron.lineTo(c + QPointF(2, 0));
        chevron.lineTo(c + QPointF(-2, 4));
    }
    painter.setPen(QPen(theme::TextMuted, 1.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(chevron);
}

} // namespace t3orb::ui
