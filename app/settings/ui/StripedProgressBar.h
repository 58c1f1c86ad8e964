#pragma once

#include <QWidget>

class QVariantAnimation;

namespace t3orb::ui {

// The update's progress: a rounded track filled to the value with accent stripes that drift
// while the bar is busy and visible.
class StripedProgressBar : public QWidget {
    Q_OBJECT
public:
    explicit StripedProgressBar(QWidget *parent = nullptr);

    int value() const { return m_value; }
    void setValue(int percent);
    bool busy() const { return m_busy; }
    void setBusy(bool busy);
    bool isDrifting() const;

    QSize sizeHint() const override { return {360, 12}; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void followState();

    int m_value = 0;
    bool m_busy = false;
    qreal m_phase = 0;
    QVariantAnimation *m_drift;
};

} // namespace t3orb::ui
