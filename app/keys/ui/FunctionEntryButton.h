#pragma once

#include <QAbstractButton>
#include <QPoint>

#include <functional>

class QMimeData;
class QPainter;

namespace t3orb::ui {

// One function of a catalogue tab: its name (and shortcut beside it, in the commands tab) in a
// row or, for keyboard keys, a key cap. A click or Enter assigns it; dragging it carries its
// "keyCode" item to a hotspot.
class FunctionEntryButton : public QAbstractButton {
    Q_OBJECT
public:
    enum class Shape { Row, Cap };
    using Payload = std::function<QByteArray()>;

    FunctionEntryButton(Shape shape, Payload payload, QWidget *parent = nullptr);

    void setDetail(const QString &detail);
    QString detail() const { return m_detail; }
    void setHighlighted(bool highlighted);
    bool isHighlighted() const { return m_highlighted; }
    // The data a drag of this entry carries; the caller owns it.
    QMimeData *mimeData() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    void drawCapText(QPainter &painter, const QRectF &area) const;

    Shape m_shape;
    Payload m_payload;
    QString m_detail;
    bool m_highlighted = false;
    QPoint m_pressedAt;
};

} // namespace t3orb::ui
