#pragma once

#include <QWidget>

class QVariantAnimation;

namespace t3orb::ui {

// A busy indicator: an accent arc turning on a faint ring. It turns only while visible.
class Spinner : public QWidget {
    Q_OBJECT
public:
    explicit Spinner(QWidget *parent = nullptr, int diameter = 24);

    bool isSpinning() const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    int m_diameter;
    qreal m_angle = 0;
    QVariantAnimation *m_turn;
};

} // namespace t3orb::ui
