#include "SideScroll.h"

#include <QEvent>
#include <QLinearGradient>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QWheelEvent>

namespace t3orb::ui {

namespace {

constexpr int FadeWidth = 28;

// Lies over the viewport, lets every click through, and paints the two fades.
class EdgeFades : public QWidget {
public:
    EdgeFades(QScrollArea *area, const QColor &background)
        : QWidget(area->viewport()), m_bar(area->horizontalScrollBar()), m_background(background) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        connect(m_bar, &QScrollBar::valueChanged, this, qOverload<>(&QWidget::update));
        connect(m_bar, &QScrollBar::rangeChanged, this, qOverload<>(&QWidget::update));
        area->viewport()->installEventFilter(this);
        resize(area->viewport()->size());
        raise();
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (event->type() == QEvent::Resize) {
            resize(static_cast<QWidget *>(watched)->size());
            raise();
        } else if (event->type() == QEvent::Wheel && m_bar->maximum() > 0) {
            auto *wheel = static_cast<QWheelEvent *>(event);
            const QPoint delta = wheel->angleDelta();
            const int steps = delta.x() != 0 ? delta.x() : delta.y();
            m_bar->setValue(m_bar->value() - steps / 2);
            return true;
        }
        return QWidget::eventFilter(watched, event);
    }

    void paintEvent(QPaintEvent *) override {
        QPainter painter(this);
        QColor clear = m_background;
        clear.setAlpha(0);
        if (m_bar->value() > m_bar->minimum()) {
            QLinearGradient left(0, 0, FadeWidth, 0);
            left.setColorAt(0, m_background);
            left.setColorAt(1, clear);
            painter.fillRect(QRect(0, 0, FadeWidth, height()), left);
        }
        if (m_bar->value() < m_bar->maximum()) {
            QLinearGradient right(width() - FadeWidth, 0, width(), 0);
            right.setColorAt(0, clear);
            right.setColorAt(1, m_background);
            painter.fillRect(QRect(width() - FadeWidth, 0, FadeWidth, height()), right);
        }
    }

private:
    QScrollBar *m_bar;
    QColor m_background;
};

} // namespace

void makeSideScrolling(QScrollArea *area, const QColor &background) {
    new EdgeFades(area, background);
}

} // namespace t3orb::ui
