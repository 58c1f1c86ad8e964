#include "SystemRow.h"

#include "widgets/Theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace t3orb::ui {

namespace {
// The system screen's own button blue, a shade apart from the accent.
const QColor RowButton{0x00, 0x6B, 0xEE};
const QColor RowButtonHover{0x00, 0x5C, 0xCC};

QColor halfStrength(QColor colour) {
    colour.setAlphaF(0.5);
    return colour;
}
} // namespace

SystemRow::SystemRow(QWidget *parent)
    : QWidget(parent), m_name(new QLabel(this)), m_tips(new QLabel(this)),
      m_button(new QPushButton(this)) {
    setAttribute(Qt::WA_StyledBackground, false);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(24, 20, 24, 20);
    row->setSpacing(24);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(8);
    m_name->setStyleSheet(
        QStringLiteral("font-size: 16px; font-weight: 700; background: transparent;"));
    m_name->setWordWrap(true);
    m_tips->setWordWrap(true);
    texts->addWidget(m_name);
    texts->addWidget(m_tips);
    row->addLayout(texts, 1);

    m_button->setMinimumSize(148, 40);
    m_button->setCursor(Qt::PointingHandCursor);
    m_button->setStyleSheet(
        QStringLiteral("QPushButton { background-color: %1; color: white; border: none; "
                       "border-radius: 8px; padding: 8px 20px; font-size: 14px; }"
                       "QPushButton:hover, QPushButton:pressed { background-color: %2; }"
                       "QPushButton:focus { border: 2px solid %3; }"
                       "QPushButton:disabled { background-color: %4; color: %5; }")
            .arg(RowButton.name(), RowButtonHover.name(), theme::FocusRing.name(),
                 halfStrength(RowButton).name(QColor::HexArgb),
                 halfStrength(theme::Text).name(QColor::HexArgb)));
    row->addWidget(m_button, 0, Qt::AlignVCenter);
    connect(m_button, &QPushButton::clicked, this, &SystemRow::clicked);
}

void SystemRow::showRow(const SystemScreenModel::Row &row, SystemScreenModel::Tone tone) {
    m_name->setText(row.name);
    m_tips->setText(row.tips);
    m_tipColor = tone == SystemScreenModel::Tone::Accent ? theme::Accent
                 : tone == SystemScreenModel::Tone::Full ? theme::Text
                                                         : halfStrength(theme::Text);
    m_tips->setStyleSheet(QStringLiteral("font-size: 14px; color: %1; background: transparent;")
                              .arg(m_tipColor.name(QColor::HexArgb)));
    m_button->setText(row.btn);
    m_button->setAccessibleName(row.btn);
    m_button->setAccessibleDescription(row.name);
    m_button->setEnabled(row.status == u"normal");
    setAccessibleName(row.name);
}

void SystemRow::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(theme::Panel);
    painter.setPen(QPen(theme::PanelBorder, 1));
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), theme::PanelRadius,
                            theme::PanelRadius);
}

} // namespace t3orb::ui
