#pragma once

#include <QAbstractButton>

class QPropertyAnimation;

namespace t3orb::ui {

// An on/off switch: a pill whose knob slides to the right and turns the track accent when on.
// Checkable; Space or Enter flips it like a click. The knob slides only while the switch is
// visible; a hidden switch just jumps to its state.
class ToggleSwitch : public QAbstractButton {
    Q_OBJECT
    Q_PROPERTY(qreal knob READ knob WRITE setKnob)
public:
    explicit ToggleSwitch(QWidget *parent = nullptr);

    QSize sizeHint() const override;
    qreal knob() const { return m_knob; }
    void setKnob(qreal share);

protected:
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    void follow(bool checked);

    qreal m_knob = 0; // 0 off … 1 on
    bool m_hovered = false;
    QPropertyAnimation *m_slide;
};

} // namespace t3orb::ui
