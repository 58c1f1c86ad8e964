/*
 * Lays two arrows and two fades over the viewport of a scroll area and moves its horizontal bar.
 * Arrow clicks and the wheel only set the bar's value; the bar's signals, and resizes of the
 * viewport, then lead to follow, which places the arrows and shows each only where more lies. The
 * fades are painted beside the arrows that are visible, so both depend on the bar alone.
 */
#include "SideScroll.h"

#include "Theme.h"

#include <QAbstractButton>
#include <QEvent>
#include <QLinearGradient>
#include <QPainter>
#include <QPolygonF>
#include <QScrollArea>
#include <QScrollBar>
#include <QWheelEvent>

namespace t3orb::ui {

namespace {

constexpr int ArrowWidth = 22;
// 52 - 22 - 2 = 28 px of fade, which leaves 2 px of the edge clear.
constexpr int FadeWidth = SideScrollEdge - ArrowWidth - 2;

// The end of the row that says "more lies this way": a chevron on the row's own background; a
// click scrolls half a row further. Pointer only: keyboard focus scrolls the row by itself.
class SideArrow : public QAbstractButton {
public:
    SideArrow(Qt::Edge edge, const QColor &background, QWidget *parent)
        : QAbstractButton(parent), m_edge(edge), m_background(background) {
        setFocusPolicy(Qt::NoFocus);
        setCursor(Qt::PointingHandCursor);
        setAttribute(Qt::WA_Hover);
    }

protected:
    void paintEvent(QPaintEvent *) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.fillRect(rect(), m_background);
        QPen pen(underMouse() ? theme::Text : theme::TextMuted, 1.6);
        pen.setCapStyle(Qt::RoundCap);
        pen.setJoinStyle(Qt::RoundJoin);
        painter.setPen(pen);
        const QPointF centre = QRectF(rect()).center();
        // The sign mirrors the chevron: its ends lie 2.5 px right of the centre and its tip 2.5 px
        // left for the left edge, the other way round for the right.
        const qreal reach = m_edge == Qt::LeftEdge ? 2.5 : -2.5;
        painter.drawPolyline(QPolygonF{centre + QPointF(reach, -5), centre - QPointF(reach, 0),
                                       centre + QPointF(reach, 5)});
    }

private:
    Qt::Edge m_edge;
    QColor m_background;
};

// Lies over the viewport, lets every click through, paints the two fades and places the arrows.
class EdgeFades : public QWidget {
public:
    // The arrows are children of the viewport and not of this widget, because ignoring the mouse
    // extends to a widget's children and would make them dead to clicks.
    EdgeFades(QScrollArea *area, const QColor &background)
        : QWidget(area->viewport()), m_bar(area->horizontalScrollBar()), m_background(background),
          m_left(new SideArrow(Qt::LeftEdge, background, area->viewport())),
          m_right(new SideArrow(Qt::RightEdge, background, area->viewport())) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        connect(m_bar, &QScrollBar::valueChanged, this, &EdgeFades::follow);
        // Content that grows or shrinks can change which side has more without moving the value.
        connect(m_bar, &QScrollBar::rangeChanged, this, &EdgeFades::follow);
        connect(m_left, &QAbstractButton::clicked, this, [this] { scrollBy(-1); });
        connect(m_right, &QAbstractButton::clicked, this, [this] { scrollBy(1); });
        area->viewport()->installEventFilter(this);
        // The filter hears only later resizes, so the present size is taken over by hand.
        resize(area->viewport()->size());
        follow();
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (event->type() == QEvent::Resize) {
            resize(static_cast<QWidget *>(watched)->size());
            follow();
        } else if (event->type() == QEvent::Wheel && m_bar->maximum() > 0) {
            auto *wheel = static_cast<QWheelEvent *>(event);
            const QPoint delta = wheel->angleDelta();
            // A sideways delta wins over an upright one. A usual wheel notch of 120 moves the row
            // by 60 px, to the left when turned up.
            const int steps = delta.x() != 0 ? delta.x() : delta.y();
            m_bar->setValue(m_bar->value() - steps / 2);
            // Swallowed, so the scroll area does not handle the same turn again. When nothing can
            // scroll, the event passes on.
            return true;
        }
        return QWidget::eventFilter(watched, event);
    }

    void paintEvent(QPaintEvent *) override {
        QPainter painter(this);
        QColor clear = m_background;
        clear.setAlpha(0);
        if (m_left->isVisible()) {
            // The fade runs from solid at the arrow's inner edge, x = 22, to clear at x = 50.
            QLinearGradient left(ArrowWidth, 0, ArrowWidth + FadeWidth, 0);
            left.setColorAt(0, m_background);
            left.setColorAt(1, clear);
            painter.fillRect(QRect(ArrowWidth, 0, FadeWidth, height()), left);
        }
        if (m_right->isVisible()) {
            // In a row 300 px wide the fade covers 250 to 278 and the arrow the rest.
            const int from = width() - ArrowWidth - FadeWidth;
            QLinearGradient right(from, 0, from + FadeWidth, 0);
            right.setColorAt(0, clear);
            right.setColorAt(1, m_background);
            painter.fillRect(QRect(from, 0, FadeWidth, height()), right);
        }
    }

private:
    void follow() {
        m_left->setGeometry(0, 0, ArrowWidth, height());
        m_right->setGeometry(width() - ArrowWidth, 0, ArrowWidth, height());
        m_left->setVisible(m_bar->value() > m_bar->minimum());
        m_right->setVisible(m_bar->value() < m_bar->maximum());
        // The order matters: this widget rises above the row's content, then the arrows above the
        // fades.
        raise();
        m_left->raise();
        m_right->raise();
        update();
    }

    void scrollBy(int direction) {
        // A 300 px row moves by (300 - 44) / 2 = 128 px. At least 1 px keeps a very narrow row
        // moving, and the bar limits the value to its range.
        m_bar->setValue(m_bar->value() + direction * qMax(1, (width() - 2 * ArrowWidth) / 2));
    }

    QScrollBar *m_bar;
    QColor m_background;
    SideArrow *m_left;
    SideArrow *m_right;
};

} // namespace

void makeSideScrolling(QScrollArea *area, const QColor &background) {
    // The viewport is the parent and deletes the object with itself.
    new EdgeFades(area, background);
}

} // namespace t3orb::ui
