#pragma once

#include <QColor>
#include <QWidget>

namespace t3orb::ui {

// The battery indicator of the status strip: a painted battery outline (with the charge as a
// fill bar, or a bolt on the cable) and the text, both in the colour the charge level gives.
class BatteryView : public QWidget {
    Q_OBJECT
public:
    explicit BatteryView(QWidget *parent = nullptr);

    // level as the mouse reports it; chargingText is the `charging` text of the language.
    void setState(int level, int chargeFlag, bool wired, const QString &chargingText);
    const QString &text() const { return m_text; }
    const QColor &color() const { return m_color; }
    bool showsBolt() const { return m_wired; }
    double fillShare() const { return m_fill; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_text;
    QColor m_color;
    bool m_wired = false;
    double m_fill = 0;
};

} // namespace t3orb::ui
