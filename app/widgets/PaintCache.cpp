#include "PaintCache.h"

#include <QAbstractButton>
#include <QEvent>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QWidget>

namespace t3orb::ui {

namespace {

// What the widget's picture depends on besides the events it gets: what a program can change
// without sending the widget an event.
struct Look {
    QSize size;
    qreal ratio = 0;
    QString text;
    qint64 pictureKey = 0; // the icon's or the label's pixmap's
    int state = 0;

    bool operator==(const Look &) const = default;
};

Look lookOf(const QWidget *widget) {
    Look look;
    look.size = widget->size();
    look.ratio = widget->devicePixelRatioF();
    int state = (widget->isEnabled() ? 1 : 0) | (widget->hasFocus() ? 2 : 0) |
                (widget->underMouse() ? 4 : 0) | (widget->isActiveWindow() ? 8 : 0);
    if (const auto *button = qobject_cast<const QAbstractButton *>(widget)) {
        look.text = button->text();
        look.pictureKey = button->icon().cacheKey();
        state |= (button->isDown() ? 16 : 0) | (button->isChecked() ? 32 : 0);
    } else if (const auto *label = qobject_cast<const QLabel *>(widget)) {
        look.text = label->text();
        look.pictureKey = label->pixmap().cacheKey();
    }
    look.state = state;
    return look;
}

class PaintCache : public QObject {
public:
    explicit PaintCache(QWidget *widget) : QObject(widget), m_widget(widget) {
        widget->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (watched != m_widget)
            return false;
        if (event->type() != QEvent::Paint) {
            m_picture = QImage();
            return false;
        }
        if (m_rendering)
            return false; // the widget paints into the picture
        const Look look = lookOf(m_widget);
        if (m_picture.isNull() || look != m_look) {
            m_picture = QImage();
            makePictureSoon();
            return false; // this once, as usual
        }
        QPainter painter(m_widget);
        painter.drawImage(QPoint(), m_picture);
        return true;
    }

private:
    // After the paint that runs now: a widget painting itself within its own paint event would
    // be a recursive paint.
    void makePictureSoon() {
        if (m_pending)
            return;
        m_pending = true;
        QMetaObject::invokeMethod(
            this,
            [this] {
                m_pending = false;
                makePicture();
            },
            Qt::QueuedConnection);
    }

    void makePicture() {
        if (!m_widget->isVisible() || m_widget->size().isEmpty())
            return;
        const Look look = lookOf(m_widget);
        QImage picture((QSizeF(look.size) * look.ratio).toSize(),
                       QImage::Format_ARGB32_Premultiplied);
        picture.setDevicePixelRatio(look.ratio);
        picture.fill(Qt::transparent);
        m_rendering = true;
        m_widget->render(&picture, QPoint(), QRegion(), QWidget::RenderFlags());
        m_rendering = false;
        m_picture = picture;
        m_look = look;
    }

    QWidget *m_widget;
    QImage m_picture; // null while none is valid
    Look m_look;
    bool m_rendering = false;
    bool m_pending = false;
};

} // namespace

void keepPaintedPicture(QWidget *widget) {
    new PaintCache(widget);
}

} // namespace t3orb::ui
