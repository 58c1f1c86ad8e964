#pragma once

#include "widgets/Card.h"

class QLabel;

namespace t3orb::ui {

class MarkedSlider;
class NumberField;

// One DPI level on the DPI screen: its colour dot and number, its slider with the marks and its
// number field. The current level's card carries the highlight border, an accent slider and a
// check badge in its lower right corner. The card only shows; DpiScreen wires it to the model.
class DpiLevelCard : public Card {
    Q_OBJECT
public:
    explicit DpiLevelCard(int level, QWidget *parent = nullptr);

    int level() const { return m_level; }
    MarkedSlider *slider() const { return m_slider; }
    NumberField *field() const { return m_field; }

    void setColor(const QString &color);
    void setCurrent(bool current);
    bool isCurrent() const { return m_current; }
    // Highlighted while the pointer is over it, or while its slider is dragged.
    void setInUse(bool inUse);
    bool isHovered() const { return m_hovered; }

signals:
    void clicked();
    void hoverChanged(bool hovered);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    void refreshHighlight();

    int m_level;
    bool m_current = false;
    bool m_inUse = false;
    bool m_hovered = false;
    QLabel *m_dot;
    QLabel *m_number;
    MarkedSlider *m_slider;
    NumberField *m_field;
};

} // namespace t3orb::ui
