#pragma once

#include <QList>
#include <QString>
#include <QWidget>

namespace t3orb::ui {

// A painted horizontal slider over positions `minimum` to `maximum` (by default 0 to 100, the
// scale the screen models speak). The owner decides what a position means: it sets the thumb,
// the marks (a dot on the track and a number beneath) and the text of the value bubble, and
// hears presses, drags, releases and keyboard steps. The slider never moves its own thumb, so
// what it shows is always the model's state.
class MarkedSlider : public QWidget {
    Q_OBJECT
    // What a screen reader reads of it.
    Q_PROPERTY(double minimum READ minimum)
    Q_PROPERTY(double maximum READ maximum)
    Q_PROPERTY(double position READ position)
    Q_PROPERTY(QString valueText READ valueText)
public:
    struct Mark {
        double position;
        QString label;
    };

    explicit MarkedSlider(QWidget *parent = nullptr);

    void setRange(double minimum, double maximum);
    double minimum() const { return m_minimum; }
    double maximum() const { return m_maximum; }
    void setPosition(double position);
    double position() const { return m_position; }
    void setMarks(const QList<Mark> &marks);
    const QList<Mark> &marks() const { return m_marks; }
    // Accent track and thumb, or grey for a slider that is not the one in use.
    void setActive(bool active);
    bool isActive() const { return m_active; }
    // The text of the bubble above the thumb, shown while dragging or hovering the thumb. A
    // slider without one keeps no room for it.
    void setValueText(const QString &text);
    const QString &valueText() const { return m_valueText; }
    bool valueTextShown() const;
    bool isDragging() const { return m_dragging; }

    // Where a position sits and which position a point is at, in widget coordinates.
    QPointF thumbCentre() const;
    QPointF pointAt(double position) const;
    double positionAt(qreal x) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    void pressed(double position);
    void dragged(double position);
    void released(double position);
    // One per arrow key press: +1 right or up, -1 left or down.
    void stepped(int direction);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    QRectF trackRect() const;
    bool overThumb(QPointF point) const;
    qreal bubbleHeight() const;
    qreal labelsHeight() const;

    double m_minimum = 0;
    double m_maximum = 100;
    double m_position = 0;
    QList<Mark> m_marks;
    bool m_active = true;
    QString m_valueText;
    bool m_dragging = false;
    bool m_thumbHovered = false;
};

} // namespace t3orb::ui
