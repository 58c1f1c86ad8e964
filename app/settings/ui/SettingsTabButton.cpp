/*
 * Paints a tab by hand: icon and title centred as one group, a bar along the bottom edge while
 * chosen, and a focus ring. A click does not change the chosen state; the owner sets it through
 * setChosen, and it decides font weight, icon file, colours and what a screen reader is told.
 * Measuring and painting share the same constants and font helper, so they must be changed
 * together.
 */
#include "SettingsTabButton.h"

#include "widgets/AccessibleRole.h"
#include "widgets/Assets.h"
#include "widgets/Painting.h"
#include "widgets/Theme.h"

#include <QPainter>

namespace t3orb::ui {

namespace {
constexpr int IconSize = 20;
constexpr int IconGap = 8;
constexpr int SidePadding = 18;
constexpr int BarHeight = 2;

QFont titleFont(QFont font, bool chosen) {
    font.setPixelSize(15);
    font.setWeight(chosen ? QFont::DemiBold : QFont::Medium);
    return font;
}

// Turns "svgs/tab_dpi.svg" into "svgs/tab_dpi_active.svg"; a path without ".svg" comes back
// unchanged.
QString activeVariant(const QString &icon) {
    QString active = icon;
    return active.replace(QStringLiteral(".svg"), QStringLiteral("_active.svg"));
}
} // namespace

SettingsTabButton::SettingsTabButton(const QString &key, const QString &icon, QWidget *parent)
    : QAbstractButton(parent), m_key(key), m_icon(icon) {
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    // Makes Qt repaint when the mouse enters or leaves, which the hover colour in paintEvent
    // depends on.
    setAttribute(Qt::WA_Hover);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setAccessibleRole(this, QAccessible::PageTab);
    setAccessibleSelected(this, false);
}

void SettingsTabButton::setChosen(bool chosen) {
    if (m_chosen == chosen)
        return;
    m_chosen = chosen;
    setAccessibleSelected(this, chosen);
    updateGeometry();
    update();
}

QSize SettingsTabButton::sizeHint() const {
    // Measured in the chosen (bolder) weight, so choosing a tab never moves the others.
    const int textWidth = QFontMetrics(titleFont(font(), true)).horizontalAdvance(text());
    // A title 60 px wide gives 2 * 18 + 20 + 8 + 60 = 124 px.
    return {2 * SidePadding + IconSize + IconGap + textWidth, 52};
}

QSize SettingsTabButton::minimumSizeHint() const {
    return sizeHint();
}

void SettingsTabButton::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QFont font = titleFont(this->font(), m_chosen);
    const int textWidth = QFontMetrics(font).horizontalAdvance(text());
    const int contentWidth = IconSize + IconGap + textWidth;
    const qreal left = (width() - contentWidth) / 2.0;
    // The bar's height is left out whether or not the bar is drawn, so icon and title keep their
    // height when the tab is chosen.
    const qreal centreY = (height() - BarHeight) / 2.0;

    const QString location = m_chosen ? activeVariant(m_icon) : m_icon;
    const QPixmap icon = assets::pixmap(location, QSize(IconSize, IconSize), devicePixelRatioF());
    // Without an icon its space stays empty and the title keeps its place.
    if (!icon.isNull())
        painter.drawPixmap(QPointF(left, centreY - IconSize / 2.0), icon);

    painter.setFont(font);
    painter.setPen(m_chosen ? theme::Accent : underMouse() ? theme::Text : theme::TextSoft);
    painter.drawText(QRectF(left + IconSize + IconGap, 0, textWidth + 2, height() - BarHeight),
                     Qt::AlignVCenter | Qt::AlignLeft, text());

    if (m_chosen) {
        const qreal barWidth = width() * 0.8;
        painter.setPen(Qt::NoPen);
        painter.setBrush(theme::Accent);
        painter.drawRoundedRect(
            QRectF((width() - barWidth) / 2, height() - BarHeight, barWidth, BarHeight), 1, 1);
    }
    if (showsFocus(*this))
        drawFocusRing(painter, QRectF(rect()).adjusted(2, 4, -2, -4), 8);
}

} // namespace t3orb::ui
