#pragma once

#include <QWidget>

class QVariantAnimation;

namespace t3orb::ui {

// The label box of one button on the mouse picture: its assignment's name in a rounded box that
// grows to 1.1 while hovered, blue while selected or hovered. It takes focus, selects on a click,
// Enter or Space, moves the focus to the next or previous button with the arrow keys, and takes
// a dropped "keyCode" item.
class HotspotLabel : public QWidget {
    Q_OBJECT
public:
    static constexpr int Height = 40;
    static constexpr int Padding = 16;
    // Room around the box for the grown box and its glow.
    static constexpr int Margin = 6;
    static constexpr double HoverScale = 1.1;

    explicit HotspotLabel(int index, QWidget *parent = nullptr);

    int index() const { return m_index; }
    void setText(const QString &text);
    QString text() const { return m_text; }
    void setSelected(bool selected);
    bool isSelected() const { return m_selected; }
    // Hovered as the screen sees it (the pointer on the label or on its menu).
    void setHot(bool hot);
    bool isHot() const { return m_hot; }
    // The box's width for its text.
    int boxWidth() const;
    // The box in this widget's coordinates, before scaling.
    QRect boxRect() const;
    double scale() const { return m_scale; }

signals:
    void clicked();
    void entered();
    void left();
    void focused();
    void unfocused();
    void stepFocus(int direction);
    void dropped(const QByteArray &payload);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragLeaveEvent(QDragLeaveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    void growTo(double scale);
    void fitToText();

    int m_index;
    QString m_text;
    bool m_selected = false;
    bool m_hot = false;
    bool m_dragOver = false;
    double m_scale = 1.0;
    QVariantAnimation *m_grow;
};

} // namespace t3orb::ui
