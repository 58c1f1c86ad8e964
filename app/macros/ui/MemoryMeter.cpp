/*
 * Keeps the last figures and strings it was given and paints them by hand, with no child widgets.
 * showUse stores the new state, then asks for a new layout and a repaint; sizeHint and paintEvent
 * work from that stored state alone. Both use the same constants and gaps, so a changed distance
 * in one must be matched in the other.
 */
#include "MemoryMeter.h"

#include "widgets/Theme.h"

#include <QPainter>

#include <algorithm>

namespace t3orb::ui {

namespace {
constexpr int TextHeight = 18;
constexpr int BarHeight = 4;
} // namespace

MemoryMeter::MemoryMeter(QWidget *parent) : QWidget(parent) {
    QFont f = font();
    f.setPixelSize(12);
    setFont(f);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void MemoryMeter::showUse(int usedBytes, int capacityBytes, bool fits, const QString &text,
                          const QString &fullText) {
    m_used = usedBytes;
    // At least 1, because paintEvent divides by it; a capacity of 0 or less would otherwise break
    // the share.
    m_capacity = std::max(1, capacityBytes);
    m_fits = fits;
    m_text = text;
    m_fullText = fullText;
    setAccessibleName(fits ? text : text + QStringLiteral(". ") + fullText);
    setToolTip(fits ? QString() : fullText);
    // The height depends on whether the list fits, so the layout must ask sizeHint again.
    updateGeometry();
    update();
}

QSize MemoryMeter::sizeHint() const {
    const int lines = m_fits ? 0 : 1;
    // 18 + 6 + 4 = 28 pixels when the list fits, and 22 more, 50 in all, with the sentence below.
    return QSize(200, TextHeight + 6 + BarHeight + lines * (TextHeight + 4));
}

void MemoryMeter::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(m_fits ? theme::TextMuted : theme::Error);
    painter.drawText(QRectF(0, 0, width(), TextHeight),
                     Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, m_text);
    const qreal share = std::clamp(qreal(m_used) / m_capacity, 0.0, 1.0);
    const QRectF track(0, TextHeight + 6, width(), BarHeight);
    painter.setPen(Qt::NoPen);
    painter.setBrush(theme::Track);
    painter.drawRoundedRect(track, BarHeight / 2.0, BarHeight / 2.0);
    if (share > 0) {
        painter.setBrush(m_fits ? theme::Accent : theme::Error);
        // A tiny share still gets 4 pixels, enough for both rounded ends: 1% of a 200 pixel track
        // would be 2.
        painter.drawRoundedRect(QRectF(track.left(), track.top(),
                                       std::max<qreal>(BarHeight, track.width() * share),
                                       BarHeight),
                                BarHeight / 2.0, BarHeight / 2.0);
    }
    if (!m_fits) {
        painter.setPen(theme::Error);
        const QRectF line(0, track.bottom() + 4, width(), TextHeight);
        painter.drawText(line, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                         fontMetrics().elidedText(m_fullText, Qt::ElideRight, width()));
    }
}

} // namespace t3orb::ui
