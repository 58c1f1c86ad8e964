/*
 * Puts a slider with fractional positions behind an interface of whole numbers, with the value and
 * its unit as text beneath. The signals only report what the user did: m_value and the text change
 * in setValue alone, so the owner has to call it for a reported value to take effect.
 */
#include "UnitSlider.h"

#include "widgets/MarkedSlider.h"
#include "widgets/Theme.h"
#include "widgets/ThemeSheets.h"

#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace t3orb::ui {

UnitSlider::UnitSlider(int minimum, int maximum, QWidget *parent)
    : QWidget(parent), m_minimum(minimum), m_maximum(maximum), m_value(minimum),
      m_slider(new MarkedSlider(this)), m_text(new QLabel(this)) {
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    m_slider->setRange(minimum, maximum);
    m_slider->setMarks(
        {{double(minimum), QString::number(minimum)}, {double(maximum), QString::number(maximum)}});
    m_text->setStyleSheet(theme::textStyle(14, theme::Text, 600));
    column->addWidget(m_slider);
    column->addWidget(m_text);

    // Rounds to the nearest whole number: 7.6 is reported as 8.
    auto whole = [](double position) { return int(std::lround(position)); };
    connect(m_slider, &MarkedSlider::dragged, this,
            [this, whole](double position) { emit dragged(whole(position)); });
    connect(m_slider, &MarkedSlider::released, this,
            [this, whole](double position) { emit released(whole(position)); });
    connect(m_slider, &MarkedSlider::stepped, this, [this](int direction) {
        // Steps count from the last value set, not from the slider's position. In a range of 1 to
        // 20, a step up from 20 is clamped back to 20 and not reported.
        const int next = std::clamp(m_value + direction, m_minimum, m_maximum);
        if (next != m_value)
            emit stepped(next);
    });
}

void UnitSlider::setValue(int value, const QString &unit) {
    // Stored as given; only steps are clamped to the range.
    m_value = value;
    m_slider->setPosition(value);
    m_text->setText(QStringLiteral("%1 %2").arg(value).arg(unit));
}

QString UnitSlider::valueText() const {
    return m_text->text();
}

} // namespace t3orb::ui
