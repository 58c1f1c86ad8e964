/*
 * Paints each hotspot's two connector segments and its dot, with moving dashes for the lit ones.
 * The setters store the hotspots, the origin and the lit set and ask for a repaint. A looping
 * animation feeds m_dashOffset, and runDashes() starts or stops it whenever the lit set changes or
 * the widget is shown.
 */
#include "HotspotLinks.h"

#include "widgets/Theme.h"

#include <QPainter>
#include <QVariantAnimation>

namespace t3orb::ui {

HotspotLinks::HotspotLinks(QWidget *parent)
    : QWidget(parent), m_dashes(new QVariantAnimation(this)) {
    // This widget lies over the picture, so the mouse has to reach what is beneath it.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_TranslucentBackground);
    m_dashes->setStartValue(0.0);
    // A falling offset moves the dashes from a segment's start towards its end, here 40 px in each
    // run.
    m_dashes->setEndValue(-40.0);
    m_dashes->setDuration(DashRunMs);
    m_dashes->setLoopCount(-1);
    connect(m_dashes, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        m_dashOffset = value.toDouble();
        update();
    });
}

void HotspotLinks::setHotspots(const QList<keys::Hotspot> &hotspots) {
    m_hotspots = hotspots;
    update();
}

void HotspotLinks::setBoxOrigin(QPoint origin) {
    m_origin = origin;
    update();
}

void HotspotLinks::setLit(const QSet<int> &indexes) {
    if (indexes == m_lit)
        return;
    m_lit = indexes;
    runDashes();
    update();
}

bool HotspotLinks::dashesRunning() const {
    return m_dashes->state() == QAbstractAnimation::Running;
}

// Leaves a running animation alone, so the dashes don't restart when the lit set changes from one
// hotspot to another.
void HotspotLinks::runDashes() {
    const bool wanted = isVisible() && !m_lit.isEmpty();
    if (wanted && !dashesRunning())
        m_dashes->start();
    else if (!wanted && dashesRunning())
        m_dashes->stop();
}

void HotspotLinks::showEvent(QShowEvent *event) {
    runDashes();
    QWidget::showEvent(event);
}

void HotspotLinks::hideEvent(QHideEvent *event) {
    // m_lit stays as it is, so showEvent() can start the dashes again.
    m_dashes->stop();
    QWidget::hideEvent(event);
}

void HotspotLinks::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(m_origin);
    for (const keys::Hotspot &spot : std::as_const(m_hotspots)) {
        const bool lit = m_lit.contains(spot.index);
        QPen pen(lit ? theme::Accent : theme::HotspotLine, 1);
        // Qt's default square cap would lengthen each dash at both ends and narrow the gaps.
        pen.setCapStyle(Qt::FlatCap);
        if (lit) {
            // 8 on, 10 off; the pattern is counted in pen widths.
            pen.setDashPattern({8, 10});
            pen.setDashOffset(m_dashOffset);
        }
        painter.setPen(pen);
        for (const keys::HotspotSegment *segment : {&spot.line1, &spot.line2}) {
            // Whole pixels keep the thin lines sharp: a start of (12.4, 30.6) becomes (12, 31).
            const QPointF start(qRound(segment->start.x()), qRound(segment->start.y()));
            const int length = qRound(segment->length);
            if (length <= 0)
                continue;
            // The segment is drawn along the x axis and turned about its start, clockwise for
            // positive degrees. save() and restore() keep that turn away from the next segment and
            // the dot.
            painter.save();
            painter.translate(start);
            painter.rotate(segment->rotation);
            // Half a pixel down, so the 1 px stroke covers one row of pixels.
            painter.drawLine(QPointF(0, 0.5), QPointF(length, 0.5));
            painter.restore();
        }
        painter.setPen(Qt::NoPen);
        painter.setBrush(lit ? theme::Accent : theme::HotspotDot);
        // This is the top left corner of the dot's square, not its centre.
        const QPointF dot(qRound(spot.dot.x()), qRound(spot.dot.y()));
        painter.drawEllipse(QRectF(dot, QSizeF(keys::DotSize, keys::DotSize)));
    }
}

} // namespace t3orb::ui
