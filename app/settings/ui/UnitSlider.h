#pragma once

#include <QWidget>

class QLabel;

namespace t3orb::ui {

class MarkedSlider;

// A whole-number slider of the performance screen with "value unit" beneath it
// ("8 milliseconds"). It shows what it is told and reports positions as whole numbers.
class UnitSlider : public QWidget {
    Q_OBJECT
public:
    UnitSlider(int minimum, int maximum, QWidget *parent = nullptr);

    void setValue(int value, const QString &unit);
    int value() const { return m_value; }
    QString valueText() const;
    MarkedSlider *slider() const { return m_slider; }

signals:
    void dragged(int value);
    void released(int value);
    // An arrow key: the value one step up or down, held in the range.
    void stepped(int value);

private:
    int m_minimum;
    int m_maximum;
    int m_value;
    MarkedSlider *m_slider;
    QLabel *m_text;
};

} // namespace t3orb::ui
