/*
 * Places a title and a description beside a switch, using the label makers of the panels. The row
 * neither stores nor forwards the switch's state; callers reach the switch through toggle().
 */
#include "SwitchRow.h"

#include "SettingPanel.h"

#include "widgets/ToggleSwitch.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace t3orb::ui {

SwitchRow::SwitchRow(QWidget *parent)
    : QWidget(parent), m_title(makeTitleLabel(this, 14)), m_description(makeDescriptionLabel(this)),
      m_switch(new ToggleSwitch(this)) {
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(24);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(4);
    texts->addWidget(m_title);
    texts->addWidget(m_description);
    row->addLayout(texts, 1);
    row->addWidget(m_switch, 0, Qt::AlignVCenter);
}

void SwitchRow::setTexts(const QString &title, const QString &description) {
    m_title->setText(title);
    m_description->setText(description);
    // The visible title is a separate label, so the switch is given the same text as its name for
    // screen readers.
    m_switch->setAccessibleName(title);
}

QString SwitchRow::title() const {
    return m_title->text();
}

} // namespace t3orb::ui
