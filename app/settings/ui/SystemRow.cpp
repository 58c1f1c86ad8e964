/*
 * Shows one row of the system model as a painted box with name, tip and button. showRow overwrites
 * all texts, the tip's colour and the button's state, so it can be called again after each change.
 * A click on the button is passed on as the row's own signal, and the owner decides what it does.
 */
#include "SystemRow.h"

#include "widgets/Painting.h"
#include "widgets/Theme.h"
#include "widgets/ThemeSheets.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace t3orb::ui {

namespace {
// Works on a copy, so the theme's colour passed in stays as it is.
QColor halfStrength(QColor colour) {
    colour.setAlphaF(0.5);
    return colour;
}
} // namespace

SystemRow::SystemRow(QWidget *parent)
    : QWidget(parent), m_name(new QLabel(this)), m_tips(new QLabel(this)),
      m_button(new QPushButton(this)) {
    // The box is drawn in paintEvent instead of coming from a style sheet.
    setAttribute(Qt::WA_StyledBackground, false);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(24, 20, 24, 20);
    row->setSpacing(24);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(8);
    m_name->setStyleSheet(theme::clearTextStyle(16, {}, 700));
    m_name->setWordWrap(true);
    m_tips->setWordWrap(true);
    texts->addWidget(m_name);
    texts->addWidget(m_tips);
    row->addLayout(texts, 1);

    m_button->setMinimumSize(148, 40);
    m_button->setCursor(Qt::PointingHandCursor);
    m_button->setStyleSheet(theme::systemRowButtonStyle());
    row->addWidget(m_button, 0, Qt::AlignVCenter);
    connect(m_button, &QPushButton::clicked, this, &SystemRow::clicked);
}

void SystemRow::showRow(const SystemScreenModel::Row &row, SystemScreenModel::Tone tone) {
    m_name->setText(row.name);
    m_tips->setText(row.tips);
    // Accent and Full have colours of their own; any other tone gets the text colour at half
    // opacity.
    m_tipColor = tone == SystemScreenModel::Tone::Accent ? theme::Accent
                 : tone == SystemScreenModel::Tone::Full ? theme::Text
                                                         : halfStrength(theme::Text);
    // The tip's style depends on the tone, so it is set here on each call and not in the
    // constructor.
    m_tips->setStyleSheet(theme::clearTextStyle(14, m_tipColor));
    m_button->setText(row.btn);
    m_button->setAccessibleName(row.btn);
    // The button's text does not name its row, so the row's name is added as the description.
    m_button->setAccessibleDescription(row.name);
    // Any status other than exactly "normal", an empty one included, disables the button.
    m_button->setEnabled(row.status == u"normal");
    setAccessibleName(row.name);
}

void SystemRow::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    drawBorderedRect(painter, rect(), theme::PanelRadius, theme::Panel, theme::PanelBorder);
}

} // namespace t3orb::ui
